#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "qv/CodePointFont.h"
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

/// The chains the objects lay their texts out with, by number: 0 is the
/// built-in font alone; each font file read makes a chain of its own, that
/// font ahead of the built-in one.
class FontTable {
 public:
  FontTable();
  /// Reads bytes as a font file of any format qv::CodePointFont::Import
  /// knows (told apart by the bytes; name, the file's name without folder
  /// and extension, names a font whose file gives none, and a Hershey
  /// font's set). Returns the new chain's number (1 or more), or 0 with
  /// Error() saying why. Throws only std::bad_alloc.
  int Load(std::string_view bytes, std::string_view name);
  /// Why the last Load returned 0; "" after one that did not.
  const std::string& Error() const noexcept { return error_; }
  /// Chain number id; the built-in font's (0) for a number Load never gave.
  const qv::FontChain& Chain(int id) const noexcept;
  /// The font read from a file at the head of chain id; null for 0 and for
  /// a number Load never gave.
  const qv::CodePointFont* Font(int id) const noexcept;

 private:
  std::vector<qv::FontChain> chains_;
  std::vector<std::shared_ptr<const qv::CodePointFont>> fonts_;  // null for chain 0
  std::string error_;
};

/// Lays utf8 out as TextBlock::FromUtf8 does with options and chain.
/// Throws only std::bad_alloc and std::length_error (a text of 4 GiB or
/// more).
Layout LayOut(std::string_view utf8, const qv::TextBlockOptions& options,
              const qv::FontChain& chain);

}  // namespace qvthree
