#pragma once

// The texts (and the font) the drawing and export benchmarks share.
#include <string>

#include "qv/VelFontMap.h"

namespace qvbench {

// The built-in font, loaded once.
inline const qv::VelFontMap& BuiltinFont() {
  static const qv::VelFontMap font = [] {
    qv::VelFontMap f;
    f.CreateFontMapInternal();
    return f;
  }();
  return font;
}

constexpr int kLines = 40;
constexpr int kPerLine = 50;

// 40 lines of 50 characters (or lines of perLine); with kana, a third of
// them hiragana and the rest ASCII, else ASCII alone.
inline std::string LinesText(bool kana, int lines = kLines, int perLine = kPerLine) {
  std::string text;
  for (int line = 0; line < lines; ++line) {
    if (line) text += '\n';
    for (int j = 0; j < perLine; ++j) {
      if (kana && (line + j) % 3 == 0) {
        text += '\x82';
        text += static_cast<char>(0x9F + (line * 7 + j) % 83);
      } else {
        text += static_cast<char>('!' + (line * 31 + j) % 94);
      }
    }
  }
  return text;
}

}  // namespace qvbench
