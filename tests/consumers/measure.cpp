// A consumer of the installed or embedded library: lays out a Japanese text
// (Shift_JIS bytes) with the built-in font and checks its measures. Exits
// non-zero, naming the first wrong number, when anything differs.
#include <cstdio>
#include <string>

#include "qv/qvstroke.h"

namespace {

int failures = 0;

void Expect(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "consumer: wrong %s\n", what);
    ++failures;
  }
}

}  // namespace

int main() {
  if (!qv::VelDefaultFont::Initialize()) {
    std::fprintf(stderr, "consumer: the built-in font did not load\n");
    return 1;
  }

  // "日本語", a tab, half-width "ｶﾅ", a line feed, then "ABC".
  const char* const text = "\x93\xfa\x96\x7b\x8c\xea\t\xb6\xc5\nABC";
  const qv::VelString laidOut(text);
  // Line 1: three double-byte characters (34 each), a tab (36) and two
  // single-byte kana (18 each) = 174; line 2: 3 x 18 = 54. Two lines of 34.
  Expect(laidOut.GetWidth() == 174.0f, "width");
  Expect(laidOut.GetHeight() == 68.0f, "height");
  // 3 + 2 (the tab's two spaces) + 2 + 1 (line break) + 3.
  Expect(laidOut.GetStrokeCount() == 11, "stroke count");
  if (laidOut.GetStrokeCount() == 11) {
    Expect(laidOut.GetStroke(0).IsMultibyteChar() && laidOut.GetStroke(0).GetNumSegments() > 0,
           "first kanji");
    Expect(laidOut.GetStroke(3).GetNumSegments() == 0, "tab");
    Expect(laidOut.GetStroke(5).IsSinglebyteChar() && laidOut.GetStroke(5).GetNumSegments() > 0,
           "half-width kana");
    Expect(laidOut.GetStroke(7).IsNewline(), "line break");
    const qv::VelStrokeChar& a = laidOut.GetStroke(8);
    Expect(a.GetNumSegments() == 3, "segment count of A");
    if (a.GetNumSegments() == 3) {
      const qv::Segment2i& s = a.GetSegment(0);
      Expect(s.x1 == 0 && s.y1 == 3 && s.x2 == 7 && s.y2 == 28, "first segment of A");
    }
  }

  // The same text with a font of the consumer's own gives the same measures.
  qv::VelFontMap font;
  Expect(font.CreateFontMapInternal(), "load of an own font");
  const qv::VelString again(std::string(text), font);
  Expect(again.GetWidth() == 174.0f && again.GetHeight() == 68.0f, "measures with an own font");

  // The library's exception crosses into the consumer and is caught by type:
  // a lead byte before a line feed names the absent code 0x23EB.
  std::string message;
  try {
    qv::VelString broken("\x82\n");
  } catch (const qv::VelException& e) {
    message = e.message;
  }
  Expect(message == "Charcode(0x23eb) is not found.", "exception message");

  if (failures == 0) std::printf("consumer: 174 x 68, 11 strokes, as expected\n");
  return failures == 0 ? 0 : 1;
}
