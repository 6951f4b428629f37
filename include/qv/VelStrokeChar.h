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
/// runs out). Moving takes the other character's segments, leaving it
/// without any; the characters of a VelString keep theirs in storage their
/// text owns, so moving one of them out copies its segments instead
/// (std::bad_alloc; the source is then unchanged).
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
  VelStrokeChar(const VelStrokeChar& other);
  // Moving may copy (see above), so it is not noexcept.
  VelStrokeChar(VelStrokeChar&& other);  // NOLINT(performance-noexcept-move-constructor)
  VelStrokeChar& operator=(const VelStrokeChar& other);
  VelStrokeChar& operator=(VelStrokeChar&& other);  // NOLINT(performance-noexcept-move-constructor)
  ~VelStrokeChar() {
    if (m_owned) Release();
  }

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
    m_size = 0;
    m_type = CHAR_NEWLINE;
  }

  /// Removes all segments; the kind is unchanged. Never fails.
  void Clear() noexcept { m_size = 0; }

  CHAR_TYPES GetCharType() const noexcept { return m_type; }
  bool IsSinglebyteChar() const noexcept { return m_type == CHAR_SINGLEBYTE; }
  bool IsMultibyteChar() const noexcept { return m_type == CHAR_MULTIBYTE; }
  bool IsNewline() const noexcept { return m_type == CHAR_NEWLINE; }

  /// Number of segments (0 for a space or a line break).
  std::uint32_t GetNumSegments() const noexcept { return m_size; }

  /// Segment index of the glyph. Precondition: index < GetNumSegments()
  /// (checked by an assertion in debug builds only). The reference stays
  /// valid until this character is next changed or destroyed.
  const Segment2i& GetSegment(std::uint32_t index) const {
    assert(index < m_size && "VelStrokeChar::GetSegment: index out of range");
    return m_data[index];
  }
  Segment2i& GetSegment(std::uint32_t index) {
    assert(index < m_size && "VelStrokeChar::GetSegment: index out of range");
    return m_data[index];
  }

 private:
  friend class VelString;

  // Room for n segments at m_data, from fresh owned storage when what is
  // there is smaller; the segments are then gone. Throws std::bad_alloc
  // (the character is then unchanged).
  void MakeRoom(std::uint32_t n);
  // Copies n segments into this character's storage (the kind is the
  // caller's). Throws std::bad_alloc (the character is then unchanged).
  void Assign(const Segment2i* segments, std::uint32_t n);
  void Release() noexcept;

  // The segments: m_size of them at m_data, which has room for m_capacity.
  // The storage is the character's own (m_owned, freed with it) or a slice
  // of the segment buffer of the VelString that holds the character.
  Segment2i* m_data = nullptr;
  std::uint32_t m_size = 0;
  std::uint32_t m_capacity = 0;
  CHAR_TYPES m_type = CHAR_SINGLEBYTE;
  bool m_owned = false;
};

}  // namespace qv
