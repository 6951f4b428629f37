#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qv/Config.h"
#include "qv/Export.h"
#include "qv/Types.h"
#include "qv/VelStrokeChar.h"

namespace qv {

class VelFontMap;

/// A text laid out once into stroke characters and measured, then drawn any
/// number of times with OpenGL. A value type: copying copies the strokes
/// (std::bad_alloc when memory runs out); moving takes them, leaving the
/// other text empty, and never fails.
///
/// Texts are byte strings up to their first NUL: ASCII and half-width
/// katakana (0xA1-0xDF) as single bytes, JIS X 0208 characters as Shift_JIS
/// byte pairs (lead bytes 0x81-0x9F and 0xE0-0xFC; a lead byte takes the next
/// byte whatever it is). CR and LF break lines (any two of them in a row make
/// one break); a tab draws as two spaces. Advances: 18 units per single-byte
/// character, 34 per double-byte one, 36 per tab; 34 units per line.
/// Width is the widest line's advance; height is 34 x (1 + line breaks), or 0
/// for the empty text.
///
/// Errors: besides VelException, every operation that lays out or adds
/// strokes may throw std::bad_alloc; the text then keeps the strokes stored
/// before.
///
/// The forms without a font use the default font (VelDefaultFont), creating it
/// empty on first use. Layout throws VelException when a glyph is missing or
/// the font is empty; the characters before the failing one stay laid out
/// (for SetStr), a constructor that throws makes no object. A VelString keeps
/// no link to its font: it can be drawn after the font is released.
///
/// Threads: a VelString belongs to one thread at a time; several threads may
/// lay out texts with one font at once while nobody changes that font.
/// Drawing needs a current GL context on the calling thread.
class QV_API VelString {
 public:
  /// The empty text: no strokes, 0 x 0.
  VelString() = default;
  /// Lays out text (NUL-terminated; nullptr is the empty text) with the
  /// default font. Throws VelException.
  explicit VelString(const char* text);
  explicit VelString(const std::string& text);
  /// Lays out text with font. Throws VelException.
  VelString(const char* text, const VelFontMap& font);
  VelString(const std::string& text, const VelFontMap& font);

  VelString(const VelString& other);
  VelString(VelString&& other) noexcept;
  VelString& operator=(const VelString& other);
  VelString& operator=(VelString&& other) noexcept;
  ~VelString() = default;

  /// Discards the current content and lays out text with the default font.
  /// Throws VelException; what was laid out before the failing character
  /// stays.
  void SetStr(const char* text);
  void SetStr(const std::string& text);
  /// Same, with font.
  void SetStr(const char* text, const VelFontMap& font);
  void SetStr(const std::string& text, const VelFontMap& font);

  /// Number of strokes: one per character and line break, two per tab.
  std::uint32_t GetStrokeCount() const noexcept {
    return static_cast<std::uint32_t>(m_strokes.size());
  }

  /// Stroke index. Throws std::out_of_range when index >= GetStrokeCount()
  /// (the object is unchanged). The reference stays valid until the text is
  /// next changed or destroyed.
  const VelStrokeChar& GetStroke(std::uint32_t index) const { return m_strokes.at(index); }
  VelStrokeChar& GetStroke(std::uint32_t index) { return m_strokes.at(index); }

  /// Appends a copy of stroke; width and height are not changed. Throws
  /// std::bad_alloc (the text is then unchanged).
  void AddStroke(const VelStrokeChar& stroke);

  /// Removes all strokes; width and height become 0.
  void Clear() noexcept {
    m_strokes.clear();
    m_segmentCount = 0;
    m_width = 0.0f;
    m_height = 0.0f;
  }

  /// Width in font units: the largest pen X reached on any line.
  float GetWidth() const noexcept { return m_width; }
  /// Height in font units: 34 per line.
  float GetHeight() const noexcept { return m_height; }

#if QVSTROKE_LEGACY_GL
  // The fixed-function drawing. A library built with QVSTROKE_LEGACY_GL off
  // (the default for the browser) has none of it: these members are not
  // declared there (see qv/Config.h); draw the exported vertices instead.

  /// Draws the text as GL_LINES in immediate mode under the current matrix,
  /// moved to position, rotated by angles (degrees; about Z, then Y, then X
  /// as seen from the scene), scaled by scale. The bounding rectangle spans
  /// (0, 0)-(width, height) in the text's frame; line k has its glyph cells
  /// at (2 + pen X, height - 34 (k + 1)). Sets no GL state but the current
  /// matrix, which it restores (at most two matrix-stack levels above the
  /// caller's). Precondition: a current GL context with the fixed-function
  /// pipeline on this thread, room for two more entries on the current
  /// matrix stack, and no glBegin/glEnd pair open. Reports no errors: a GL
  /// error, if any, stays in the GL error flag. Colour, line width and depth
  /// test are the caller's.
  void Draw() const;
  void Draw(const Vec3& position) const;
  void Draw(const Vec3& position, const Vec3& angles) const;
  void Draw(const Vec3& position, const Vec3& angles, float scale) const;
  /// Draws under current matrix x matrix instead.
  void Draw(const Mat4& matrix) const;

  /// Draws the bounding rectangle (0, 0)-(width, height) as a GL_LINE_LOOP
  /// under the same transforms as Draw.
  void DrawBound() const;
  void DrawBound(const Vec3& position) const;
  void DrawBound(const Vec3& position, const Vec3& angles) const;
  void DrawBound(const Vec3& position, const Vec3& angles, float scale) const;
  void DrawBound(const Mat4& matrix) const;
#endif

  /// Appends the text's segments to out as vertex positions for GL_LINES: two
  /// vertices per segment, three floats (x, y, z = 0) per vertex, in the text's
  /// own frame at exactly the places Draw() draws them (line k's glyph cells
  /// at (2 + pen X, height - 34 (k + 1))). Appends 6 floats per segment and
  /// nothing for a text without segments; what out held stays in front.
  void AppendLineVertices(std::vector<float>& out) const;
  /// Same, each vertex v taken to matrix x (v, 1) and divided by the
  /// resulting w (which is 1 for an affine matrix): where Draw(matrix) puts
  /// it relative to the current matrix. Precondition: w > 0 at every vertex.
  void AppendLineVertices(std::vector<float>& out, const Mat4& matrix) const;

  /// Appends the bounding rectangle's corners (0, 0), (width, 0),
  /// (width, height), (0, height), z = 0, in GL_LINE_LOOP order: 12 floats.
  void AppendBoundVertices(std::vector<float>& out) const;
  /// Same under matrix, as AppendLineVertices(out, matrix).
  void AppendBoundVertices(std::vector<float>& out, const Mat4& matrix) const;

  /// Appends each segment as a band of triangles width font units wide, for
  /// GL_TRIANGLES where wide lines are not available (core profiles, GLES),
  /// three floats per vertex (z = 0), in the frame of AppendLineVertices.
  /// Every triangle winds counter-clockwise seen from +Z (the side Draw()'s
  /// text is read from).
  /// - Square caps: the band is extended by width / 2 past both ends;
  ///   kSquareCapVertices (6, two triangles) per segment.
  /// - Round caps: the band ends in half discs of kRoundCapTriangles
  ///   triangles each; kRoundCapVertices (6 + 6 x kRoundCapTriangles) per
  ///   segment.
  /// A zero-length segment gives a width x width square (square caps) or a
  /// disc of diameter width (round caps, its band's two triangles then
  /// have no area) around its point. A width that is
  /// not greater than 0 (or NaN) appends nothing.
  void AppendTriangleVertices(std::vector<float>& out, float width, bool roundCaps = false) const;

  static constexpr int kRoundCapTriangles = 8;
  static constexpr int kSquareCapVertices = 6;
  static constexpr int kRoundCapVertices = 6 + 6 * kRoundCapTriangles;

 private:
  static void CreateStroke(const char* text, VelString& out);
  static void CreateStroke(const std::string& text, VelString& out);
  static void CreateStroke(const char* text, const VelFontMap& font, VelString& out);
  static void CreateStroke(const std::string& text, const VelFontMap& font, VelString& out);

  // The layout loop of CreateStroke: writes strokes from index 0 of out,
  // reusing what is there, and counts them in used.
  static void LayOut(const char* text, const VelFontMap& font, VelString& out, std::size_t& used);
  // Room for n strokes. The strokes move to the new list with their storage
  // (a plain vector growth would copy every glyph's segments). Throws
  // std::bad_alloc (the text is then unchanged).
  void ReserveStrokes(std::size_t n);
  // Moves the segments in use to a buffer with room for room (>= the count
  // in use); the strokes' slices must be set again. Throws std::bad_alloc
  // (the text is then unchanged).
  void Regrow(std::size_t room);
  // Room for n more segments, with done bytes of the text laid out and rest
  // to go; true when the buffer was replaced. Throws std::bad_alloc.
  bool MakeSegmentRoom(std::size_t n, std::size_t done, std::size_t rest);
  // Fits a buffer left more than an eighth empty (kept when that fails).
  void FitSegments() noexcept;
#if QVSTROKE_LEGACY_GL
  static void SetTransform(const Vec3& position, const Vec3& angles, float scale);
  static void SetTransform(const Mat4& matrix);
  void DrawStringMain() const;
  static void DrawChar(const VelStrokeChar& stroke);
  void DrawBoundMain() const;
#endif

  std::vector<VelStrokeChar> m_strokes;
  // The laid-out glyphs' segments, one glyph after another: each stroke
  // made by layout holds a slice of them (a stroke added or changed later
  // may own storage of its own instead). m_segmentCount are in use, of room
  // for m_segmentRoom.
  std::unique_ptr<Segment2i[]> m_segments;
  std::size_t m_segmentCount = 0;
  std::size_t m_segmentRoom = 0;
  float m_width = 0.0f;
  float m_height = 0.0f;
};

}  // namespace qv
