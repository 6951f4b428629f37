#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "block/LineBreaker.h"
#include "qv/Types.h"

namespace qv::detail {

// A glyph as a reader found it: its code, its character's first byte, its
// segments in the block's flat list, and, from UTF-8, the chain's font and
// the code point drawn.
struct FoundGlyph {
  std::int32_t code;
  std::uint32_t byteOffset;
  std::uint32_t firstSegment;
  std::uint32_t segmentCount;
  std::uint32_t font;
  char32_t codePoint;
};

// What a reader makes of a text, for placing: its units, their glyphs and
// its lines.
struct BlockText {
  std::vector<BlockUnit> units;
  std::vector<FoundGlyph> found;  // per glyph
  std::vector<BlockLine> lines;
};

// The first reservation of a block's flat segment list, per byte of text:
// the built-in font averages about 6 segments per byte of Japanese text.
constexpr std::size_t kSegmentsPerByte = 8;

// Makes room for more segments in the flat list. Appending reserves exactly
// what it appends; growing here first keeps the growth geometric, from a
// guess by the text's length.
inline void ReserveSegments(std::vector<Segment2i>& segments, std::size_t more,
                            std::size_t textBytes) {
  const std::size_t size = segments.size();
  if (segments.capacity() - size < more)
    segments.reserve(
        std::max({2 * segments.capacity(), size + more, kSegmentsPerByte * textBytes}));
}

}  // namespace qv::detail
