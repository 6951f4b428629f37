#include "font/BuiltinMap.h"

#include <algorithm>

#include "text/Metrics.h"
#include "text/ShiftJis.h"

namespace qv::detail {
namespace {

constexpr char32_t kLatin1First = 0xA0;
constexpr std::int32_t kLatin1Codes = 0x1A20;  // U+00A0-U+00FF in order

// Seven places of 1A20-1A7F hold other characters than the U+00A0-U+00FF
// ones they stand for: 1A24 is the euro sign, 1A26 S with caron, 1A34 s
// with caron, 1A38 z with caron, 1A3C and 1A3D the ligatures OE and oe,
// 1A3E Y with diaeresis (those come from the extra glyphs under their own
// code points). The characters of these places do not take their glyphs;
// the extra glyphs draw ¤ ¦ ¸ ¼ ½ ¾, and ´ has its JIS X 0208 glyph.
constexpr bool HoldsAnotherCharacter(char32_t cp) {
  return cp == 0xA4 || cp == 0xA6 || cp == 0xB4 || cp == 0xB8 || (cp >= 0xBC && cp <= 0xBE);
}

// The Shift_JIS pair of cp in the table, or 0.
std::uint16_t TablePair(char32_t cp) {
  const UnicodeToShiftJis* end = kUnicodeToShiftJis + kUnicodeToShiftJisCount;
  const UnicodeToShiftJis* it =
      std::lower_bound(kUnicodeToShiftJis, end, cp,
                       [](const UnicodeToShiftJis& e, char32_t c) { return e.codePoint < c; });
  return it != end && it->codePoint == cp ? it->shiftJis : 0;
}

}  // namespace

std::int32_t JisCodeOfPair(std::uint16_t pair) {
  return ShiftJisToJis(static_cast<unsigned char>(pair >> 8), static_cast<unsigned char>(pair));
}

BuiltinCodes BuiltinCodesOf(char32_t cp) {
  BuiltinCodes codes{{0, 0}, 0};
  if (cp >= 0x20 && cp < 0x7F) {
    codes.code[codes.count++] = static_cast<std::int32_t>(cp);
    return codes;
  }
  if (cp >= 0xFF61 && cp <= 0xFF9F) {
    codes.code[codes.count++] = static_cast<std::int32_t>(cp - 0xFF61 + 0xA1);
    return codes;
  }
  if (cp < 0xA0) return codes;
  if (const std::uint16_t pair = TablePair(cp); pair != 0)
    codes.code[codes.count++] = JisCodeOfPair(pair);
  if (cp >= kLatin1First && cp <= 0xFF && !HoldsAnotherCharacter(cp))
    codes.code[codes.count++] = kLatin1Codes + static_cast<std::int32_t>(cp - kLatin1First);
  return codes;
}

std::int32_t BuiltinCodeAdvance(std::int32_t code) {
  const bool latin1 = code >= kLatin1Codes && code < kLatin1Codes + 0x60;
  return code <= 0xFF || latin1 ? kSingleAdvance : kDoubleAdvance;
}

}  // namespace qv::detail
