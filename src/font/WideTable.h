#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace qv::detail {

// An inclusive range of code points.
struct CodePointRange {
  char32_t first;
  char32_t last;
};

// The wide and full-width code points (East Asian Width W and F), sorted,
// from the generated table (scripts/make-wide-table.py).
extern const std::size_t kWideRangeCount;
extern const CodePointRange kWideRanges[];

// Whether cp is wide in East Asian typesetting: such a glyph keyed by code
// point without an advance of its own advances as a double-byte one.
inline bool IsWideCodePoint(char32_t cp) {
  if (cp < kWideRanges[0].first) return false;  // Latin, Greek, Cyrillic...: at once
  // and the letters between the Hangul jamo and the first wide sign (Latin
  // Extended Additional, polytonic Greek, the punctuation of U+2000-U+2319)
  if (cp > kWideRanges[0].last && cp < kWideRanges[1].first) return false;
  const CodePointRange* end = kWideRanges + kWideRangeCount;
  const CodePointRange* it = std::lower_bound(
      kWideRanges, end, cp, [](const CodePointRange& r, char32_t c) { return r.last < c; });
  return it != end && it->first <= cp;
}

}  // namespace qv::detail
