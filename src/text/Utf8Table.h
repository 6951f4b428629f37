#pragma once

#include <cstddef>
#include <cstdint>

namespace qv::detail {

// One JIS X 0208 character: its Unicode code point and its Shift_JIS pair
// (lead byte x 256 + trail byte).
struct UnicodeToShiftJis {
  std::uint32_t codePoint;
  std::uint16_t shiftJis;
};

// Sorted by code point, each code point once; generated at build time.
extern const std::size_t kUnicodeToShiftJisCount;
extern const UnicodeToShiftJis kUnicodeToShiftJis[];

// The same pairs sorted by Shift_JIS pair, each pair once, with the code
// point the JIS mapping gives it (the Windows or other form only where JIS
// has none).
extern const std::size_t kShiftJisToUnicodeCount;
extern const UnicodeToShiftJis kShiftJisToUnicode[];

}  // namespace qv::detail
