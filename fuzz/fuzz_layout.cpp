// Lays out arbitrary bytes with the built-in font (as the default font) and
// with a font made from the input, and checks the strokes and extents
// against a walk of the bytes done here.
//
// Input: one byte n; the next n bytes are a font text, the rest is the text
// to lay out (with the built-in font, the whole input after the first byte is
// laid out too).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "qv/VelDefaultFont.h"
#include "qv/VelException.h"
#include "qv/VelFontMap.h"
#include "qv/VelString.h"
#include "text/Metrics.h"
#include "text/ShiftJis.h"

namespace {

using Kind = qv::VelStrokeChar::CHAR_TYPES;

// Shift_JIS pair to JIS X 0208 code, derived here a second way from the code
// tables' rule (two JIS rows per lead byte, the trail byte picking odd or
// even row) so that the fuzzer checks the library's conversion instead of
// repeating it.
std::int32_t Jis(unsigned s1, unsigned s2) {
  unsigned row = (s1 <= 0x9F ? s1 - 0x81 : s1 - 0xC1) * 2 + 0x21;
  unsigned cell;
  if (s2 >= 0x9F) {
    ++row;
    cell = s2 - 0x7E;
  } else {
    cell = s2 < 0x7F ? s2 - 0x1F : s2 - 0x20;
  }
  return static_cast<std::int32_t>((row & 0xFF) * 256 + (cell & 0xFF));
}

std::string NotFound(std::int32_t code) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04x", static_cast<unsigned>(code));
  return std::string("Charcode(0x") + digits + ") is not found.";
}

struct Expectation {
  std::vector<Kind> kinds;
  std::vector<std::int32_t> codes;  // of each stroke; unused for line breaks
  float width = 0;
  float height = 0;
  std::string error;  // the message layout must throw, or empty
};

// Walks text up to its first NUL as the layout rules say, stopping at the
// first glyph the font cannot give.
Expectation Expect(const std::string& text, const qv::VelFontMap& font) {
  Expectation e;
  const char* bytes = text.c_str();
  const std::size_t len = std::strlen(bytes);
  long pen = 0, widest = 0, breaks = 0;
  const auto glyph = [&](std::int32_t code) {
    if (!font.HasBuffer())
      e.error = "Font is not initialized.";
    else if (font.GetStrokeScript(code) == nullptr)
      e.error = NotFound(code);
    return e.error.empty();
  };
  for (std::size_t pos = 0; pos < len;) {
    const auto b = static_cast<unsigned char>(bytes[pos]);
    if (qv::detail::IsShiftJisLeadByte(b)) {
      const std::int32_t code = Jis(b, static_cast<unsigned char>(bytes[pos + 1]));
      if (!glyph(code)) break;
      e.kinds.push_back(qv::VelStrokeChar::CHAR_MULTIBYTE);
      e.codes.push_back(code);
      pen += qv::detail::kDoubleAdvance;
      pos += 2;
    } else if (qv::detail::IsLineBreakByte(b)) {
      e.kinds.push_back(qv::VelStrokeChar::CHAR_NEWLINE);
      e.codes.push_back(-1);
      ++breaks;
      pen = 0;
      pos +=
          pos + 1 < len && qv::detail::IsLineBreakByte(static_cast<unsigned char>(bytes[pos + 1]))
              ? 2
              : 1;
    } else if (b == '\t') {
      if (!glyph(0x20)) break;
      e.kinds.insert(e.kinds.end(), 2, qv::VelStrokeChar::CHAR_SINGLEBYTE);
      e.codes.insert(e.codes.end(), 2, 0x20);
      pen += qv::detail::kTabAdvance;
      ++pos;
    } else {
      if (!glyph(b)) break;
      e.kinds.push_back(qv::VelStrokeChar::CHAR_SINGLEBYTE);
      e.codes.push_back(b);
      pen += qv::detail::kSingleAdvance;
      ++pos;
    }
    widest = std::max(widest, pen);
  }
  e.width = static_cast<float>(widest);
  e.height = e.kinds.empty() ? 0.0f : static_cast<float>(qv::detail::kLinePitch * (1 + breaks));
  return e;
}

// Checks s against e; each glyph must be exactly the font's glyph of its code.
void Check(const qv::VelString& s, const Expectation& e, const qv::VelFontMap& font) {
  QV_FUZZ_CHECK(s.GetStrokeCount() == e.kinds.size());
  QV_FUZZ_CHECK(s.GetWidth() == e.width);
  QV_FUZZ_CHECK(s.GetHeight() == e.height);
  for (std::uint32_t i = 0; i < s.GetStrokeCount(); ++i) {
    const qv::VelStrokeChar& c = s.GetStroke(i);
    QV_FUZZ_CHECK(c.GetCharType() == e.kinds[i]);
    qv::VelStrokeChar own;
    if (!c.IsNewline()) own.Create(e.codes[i], c.IsMultibyteChar(), font);
    QV_FUZZ_CHECK(c.GetNumSegments() == own.GetNumSegments());
    for (std::uint32_t k = 0; k < c.GetNumSegments(); ++k) {
      const qv::Segment2i& g = c.GetSegment(k);
      QV_FUZZ_CHECK(g.x1 >= 0 && g.x1 <= 29 && g.x2 >= 0 && g.x2 <= 29);
      QV_FUZZ_CHECK(g.y1 >= 0 && g.y1 <= 31 && g.y2 >= 0 && g.y2 <= 31);
      const qv::Segment2i& o = own.GetSegment(k);
      QV_FUZZ_CHECK(g.x1 == o.x1 && g.y1 == o.y1 && g.x2 == o.x2 && g.y2 == o.y2);
    }
  }
}

// Lays text out with SetStr (which keeps the partial result of a failure)
// and with the constructor (which must throw the same message).
void LayOut(const std::string& text, const qv::VelFontMap* font) {
  const qv::VelFontMap& used = font ? *font : qv::VelDefaultFont::GetFont();
  const Expectation e = Expect(text, used);
  // Start from a filled text: SetStr must discard it.
  qv::VelString s("A\nB");
  std::string error;
  try {
    if (font)
      s.SetStr(text, *font);
    else
      s.SetStr(text);
  } catch (const qv::VelException& x) {
    error = x.message;
  }
  QV_FUZZ_CHECK(error == e.error);
  Check(s, e, used);

  std::string ctorError;
  try {
    const qv::VelString t = font ? qv::VelString(text.c_str(), *font) : qv::VelString(text.c_str());
    Check(t, e, used);
  } catch (const qv::VelException& x) {
    ctorError = x.message;
  }
  QV_FUZZ_CHECK(ctorError == e.error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool initialized = qv::VelDefaultFont::Initialize();
  QV_FUZZ_CHECK(initialized && qv::VelDefaultFont::IsInitialized());
  if (size == 0) return 0;
  const std::size_t fontSize = std::min<std::size_t>(data[0], size - 1);
  const char* bytes = reinterpret_cast<const char*>(data + 1);

  LayOut(std::string(bytes, size - 1), nullptr);

  std::istringstream fontText(std::string(bytes, fontSize));
  qv::VelFontMap font;
  QV_FUZZ_CHECK(font.CreateFontMap(fontText));
  LayOut(std::string(bytes + fontSize, size - 1 - fontSize), &font);
  return 0;
}
