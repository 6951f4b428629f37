#include "font/BuiltinMap.h"

#include <algorithm>

#include "text/Metrics.h"
#include "text/ShiftJis.h"

namespace qv::detail {
namespace {

constexpr char32_t kLatin1First = 0xA0;
constexpr std::int32_t kLatin1Codes = 0x1A20;  // U+00A0-U+00FF in order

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
  if (cp >= kLatin1First && cp <= 0xFF)
    codes.code[codes.count++] = kLatin1Codes + static_cast<std::int32_t>(cp - kLatin1First);
  return codes;
}

std::int32_t BuiltinCodeAdvance(std::int32_t code) {
  const bool latin1 = code >= kLatin1Codes && code < kLatin1Codes + 0x60;
  return code <= 0xFF || latin1 ? kSingleAdvance : kDoubleAdvance;
}

}  // namespace qv::detail
