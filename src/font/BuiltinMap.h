#pragma once

#include <cstdint>

#include "text/Utf8Table.h"

namespace qv::detail {

// The built-in map from code points to the codes of a font in the specified
// format: ASCII to its byte, U+FF61-U+FF9F to 0xA1-0xDF, JIS X 0208 and the
// Windows code page's row 13 to their JIS codes (through the Unicode to
// Shift_JIS table), and U+00A0-U+00FF to 1A20-1A7F (but for the seven
// places that hold other characters: ¤ ¦ ´ ¸ ¼ ½ ¾, drawn by the extra
// glyphs or, for ´, its JIS glyph). A code point has at most
// two codes, best first: a Latin-1 character that JIS X 0208 has (× ÷ ° ±
// ...) keeps its JIS glyph, so that a Japanese text in UTF-8 lays out as its
// Shift_JIS conversion does; its 1A20-1A7F glyph comes second.
struct BuiltinCodes {
  std::int32_t code[2];
  int count;
};
BuiltinCodes BuiltinCodesOf(char32_t cp);

// The JIS code of a Shift_JIS pair from the table.
std::int32_t JisCodeOfPair(std::uint16_t pair);

// Calls f(cp, code) for every pair of the map, a code point's codes best
// first.
template <typename F>
void ForEachBuiltinCode(F&& f) {
  for (char32_t cp = 0x20; cp < 0x7F; ++cp) f(cp, static_cast<std::int32_t>(cp));
  for (char32_t cp = 0xA0; cp <= 0xFF; ++cp) {
    const BuiltinCodes codes = BuiltinCodesOf(cp);
    for (int k = 0; k < codes.count; ++k) f(cp, codes.code[k]);
  }
  for (std::size_t j = 0; j < kUnicodeToShiftJisCount; ++j) {
    const char32_t cp = kUnicodeToShiftJis[j].codePoint;
    if (cp > 0xFF && (cp < 0xFF61 || cp > 0xFF9F))
      f(cp, JisCodeOfPair(kUnicodeToShiftJis[j].shiftJis));
  }
  for (char32_t cp = 0xFF61; cp <= 0xFF9F; ++cp)
    f(cp, static_cast<std::int32_t>(cp - 0xFF61 + 0xA1));
}

// The advance of a glyph read under a code of that format: 18 for single
// bytes and the Latin-1 glyphs 1A20-1A7F, 34 for the double-byte codes.
std::int32_t BuiltinCodeAdvance(std::int32_t code);

}  // namespace qv::detail
