#pragma once

#include <cstddef>
#include <cstdint>

namespace qv::detail {

// The generated substitutes (scripts/make-substitute-table.py says where each
// comes from): the candidates of codePoint are kSubstitutePool[start] on,
// length of them, best first.
struct SubstituteEntry {
  char32_t codePoint;
  std::uint16_t start;
  std::uint8_t length;
};

extern const std::size_t kSubstituteCount;
extern const SubstituteEntry kSubstitutes[];  // sorted by code point
extern const char32_t kSubstitutePool[];

}  // namespace qv::detail
