#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "qv/FontChain.h"
#include "qv/TextBlock.h"

namespace qvthree {

/// Floats per segment in Layout::segments: the segment (x1, y1, x2, y2), the
/// far end of the segment before it when that one ends where this one starts,
/// and the far end of the segment after it when that one starts where this
/// one ends; kNoNeighbour in both coordinates otherwise. The capsule shader
/// reads the neighbours so that where two strokes overlap at a join, only the
/// one covering a pixel more draws it.
constexpr int kFloatsPerSegment = 8;
constexpr float kNoNeighbour = -1e9f;

/// One text laid out for the three.js objects: its segments in the block's
/// frame ((0, 0) to (width, height), font units, Y up) and what went wrong.
struct Layout {
  std::vector<float> segments;  ///< kFloatsPerSegment per segment, in glyph order
  float width = 0.0f;
  float height = 0.0f;
  std::uint32_t lines = 0;
  /// Characters no font of the chain draws, drawn as its replacement:
  /// counted each time they occur (each ill-formed piece of UTF-8 too), and
  /// each once in UTF-8, in order of appearance (an ill-formed piece as
  /// U+FFFD).
  std::uint32_t replaced = 0;
  std::string missing;
  /// The layout's exception message, or "" (the layout is then empty).
  std::string error;
};

/// Lays utf8 out as TextBlock::FromUtf8 does with options and chain.
/// Throws only std::bad_alloc and std::length_error (a text of 4 GiB or
/// more).
Layout LayOut(std::string_view utf8, const qv::TextBlockOptions& options,
              const qv::FontChain& chain);

}  // namespace qvthree
