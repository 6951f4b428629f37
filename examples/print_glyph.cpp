// Prints the strokes of each character of a text, laid out with the built-in
// font or with a font file given by --font FILE.
#include <cstdio>
#include <cstring>
#include <string>

#include "qv/qvstroke.h"

int main(int argc, char** argv) {
  const char* fontPath = nullptr;
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--font") == 0 && i + 1 < argc) {
      fontPath = argv[++i];
    } else {
      if (!text.empty()) text += ' ';
      text += argv[i];
    }
  }
  if (text.empty()) text = "A";

  const bool loaded =
      fontPath ? qv::VelDefaultFont::Initialize(fontPath) : qv::VelDefaultFont::Initialize();
  if (!loaded) {
    if (fontPath)
      std::fprintf(stderr, "print_glyph: cannot read font file %s\n", fontPath);
    else
      std::fprintf(stderr, "print_glyph: cannot build the built-in font\n");
    return 2;
  }
  try {
    const qv::VelString laidOut(text);
    std::printf("text: %.0f x %.0f font units, %u strokes\n", laidOut.GetWidth(),
                laidOut.GetHeight(), laidOut.GetStrokeCount());
    for (std::uint32_t i = 0; i < laidOut.GetStrokeCount(); ++i) {
      const qv::VelStrokeChar& c = laidOut.GetStroke(i);
      const char* kind = c.IsNewline()         ? "line break"
                         : c.IsMultibyteChar() ? "double-byte"
                                               : "single-byte";
      std::printf("stroke %u: %s, %u segments\n", i, kind, c.GetNumSegments());
      for (std::uint32_t k = 0; k < c.GetNumSegments(); ++k) {
        const qv::Segment2i& s = c.GetSegment(k);
        std::printf("  (%d, %d)-(%d, %d)\n", s.x1, s.y1, s.x2, s.y2);
      }
    }
  } catch (const qv::VelException& e) {
    std::fprintf(stderr, "print_glyph: %s\n", e.message.c_str());
    return 1;
  }
  return 0;
}
