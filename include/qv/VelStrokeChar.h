#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

#include "qv/Export.h"
#include "qv/Types.h"

namespace qv {

class VelFontMap;

/// One laid-out character: its kind and the line segments of its glyph on
/// the 30 x 32 cell, in the order the glyph's stroke script produced them.
/// A value type: copying copies the segments (std::bad_alloc when memory
/// runs out).
///
/// Threads: a VelStrokeChar belongs to one thread at a time; Create only
/// reads the font.
struct QV_API VelStrokeChar {
  /// The kind of a laid-out character.
  enum CHAR_TYPES {
    CHAR_SINGLEBYTE = 1,  ///< glyph of a single-byte character (advance 18)
    CHAR_MULTIBYTE = 2,   ///< glyph of a double-byte character (advance 34)
    CHAR_NEWLINE = 3      ///< line break; never has segments
  };

  /// No segments, kind CHAR_SINGLEBYTE.
  VelStrokeChar() = default;

  /// Replaces the segments and kind with the glyph of code in font.
  /// Throws VelException:
  ///   "Font is not initialized." when the font holds no entries (this
  ///   character is left as it was);
  ///   "Charcode(0x007f) is not found." when code is absent (this character
  ///   is then left without segments, its kind set from multibyte).
  /// Script bytes outside the stroke alphabet are skipped. std::bad_alloc
  /// leaves the segments decoded so far.
  void Create(std::int32_t code, bool multibyte, const VelFontMap& font);

  /// Removes all segments and makes this a line break. Never fails.
  void CreateNewline() noexcept {
    m_segments.clear();
    m_type = CHAR_NEWLINE;
  }

  /// Removes all segments; the kind is unchanged. Never fails.
  void Clear() noexcept { m_segments.clear(); }

  CHAR_TYPES GetCharType() const noexcept { return m_type; }
  bool IsSinglebyteChar() const noexcept { return m_type == CHAR_SINGLEBYTE; }
  bool IsMultibyteChar() const noexcept { return m_type == CHAR_MULTIBYTE; }
  bool IsNewline() const noexcept { return m_type == CHAR_NEWLINE; }

  /// Number of segments (0 for a space or a line break).
  std::uint32_t GetNumSegments() const noexcept {
    return static_cast<std::uint32_t>(m_segments.size());
  }

  /// Segment index of the glyph. Precondition: index < GetNumSegments()
  /// (checked by an assertion in debug builds only). The reference stays
  /// valid until this character is next changed or destroyed.
  const Segment2i& GetSegment(std::uint32_t index) const {
    assert(index < m_segments.size() && "VelStrokeChar::GetSegment: index out of range");
    return m_segments[index];
  }
  Segment2i& GetSegment(std::uint32_t index) {
    assert(index < m_segments.size() && "VelStrokeChar::GetSegment: index out of range");
    return m_segments[index];
  }

 private:
  std::vector<Segment2i> m_segments;
  CHAR_TYPES m_type = CHAR_SINGLEBYTE;
};

}  // namespace qv
