#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qv::detail {

// A generated table of character sequences keyed by code point: the
// sequence of codePoint is pool[start] on, length characters.
struct SequenceEntry {
  char32_t codePoint;
  std::uint16_t start;
  std::uint8_t length;
};

// The sequence of cp in a table sorted by code point, or an empty view.
inline std::u32string_view FindSequence(const SequenceEntry* table, std::size_t count,
                                        const char32_t* pool, char32_t cp) {
  const SequenceEntry* end = table + count;
  const SequenceEntry* e = std::lower_bound(
      table, end, cp, [](const SequenceEntry& s, char32_t c) { return s.codePoint < c; });
  if (e == end || e->codePoint != cp) return {};
  return {pool + e->start, e->length};
}

}  // namespace qv::detail
