#pragma once

#include <cstdint>

namespace qv::detail {

// Lead bytes of Shift_JIS double-byte characters, the encoding the built-in
// font serves; 0xA1-0xDF between the two ranges are half-width katakana.
inline bool IsShiftJisLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The bytes that break a line of a text: CR and LF (two in a row make one
// break).
inline bool IsLineBreakByte(unsigned char b) { return b == '\r' || b == '\n'; }

// The JIS X 0208 code (row byte x 256 + cell byte) of a Shift_JIS pair. Any
// trail byte is converted, with byte arithmetic (modulo 256), so every pair
// gives a code in 0-0xFFFF.
inline std::int32_t ShiftJisToJis(unsigned char s1, unsigned char s2) {
  const auto row =
      static_cast<std::uint8_t>(2 * (s1 - (s1 <= 0x9F ? 0x70 : 0xB0)) - (s2 < 0x9F ? 1 : 0));
  const auto cell = static_cast<std::uint8_t>(s2 - (s2 < 0x7F ? 0x1F : s2 < 0x9F ? 0x20 : 0x7E));
  return row * 256 + cell;
}

}  // namespace qv::detail
