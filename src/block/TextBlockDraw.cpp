// Immediate-mode drawing of text blocks: all the block's segments in one
// GL_LINES primitive. The only file of the blocks that uses the GL, built
// only with QVSTROKE_LEGACY_GL.
#include "block/BlockSegments.h"

#if QVSTROKE_LEGACY_GL
#include <GL/gl.h>

#include "text/ImmediateMode.h"

namespace qv {
namespace {

// Stands in for a missing position and for missing angles alike, as both are Vec3.
constexpr Vec3 kOrigin{0.0f, 0.0f, 0.0f};

// Called by ForEachSegment once per segment; GL_LINES takes vertices in pairs, so sending exactly
// two keeps separate strokes unconnected.
void SendLine(float x1, float y1, float x2, float y2) {
  glVertex3f(x1, y1, 0.0f);
  glVertex3f(x2, y2, 0.0f);
}

}  // namespace

void TextBlock::Draw() const { Draw(kOrigin, kOrigin, 1.0f); }
void TextBlock::Draw(const Vec3& position) const { Draw(position, kOrigin, 1.0f); }
void TextBlock::Draw(const Vec3& position, const Vec3& angles) const {
  Draw(position, angles, 1.0f);
}

void TextBlock::Draw(const Vec3& position, const Vec3& angles, float scale) const {
  glPushMatrix();
  // Must come before glBegin, since GL rejects matrix calls until glEnd; the push and pop give the
  // caller its matrix back.
  detail::ApplyPlacement(position, angles, scale);
  glBegin(GL_LINES);
  ForEachSegment(SendLine);
  glEnd();
  glPopMatrix();
}

void TextBlock::Draw(const Mat4& matrix) const {
  glPushMatrix();
  // Read as 16 floats in column-major order and multiplied onto the current matrix, so the
  // caller's own transform still applies, after this one.
  glMultMatrixf(matrix.m);
  glBegin(GL_LINES);
  ForEachSegment(SendLine);
  glEnd();
  glPopMatrix();
}

void TextBlock::DrawBound() const { DrawBound(kOrigin, kOrigin, 1.0f); }
void TextBlock::DrawBound(const Vec3& position) const { DrawBound(position, kOrigin, 1.0f); }
void TextBlock::DrawBound(const Vec3& position, const Vec3& angles) const {
  DrawBound(position, angles, 1.0f);
}

void TextBlock::DrawBound(const Vec3& position, const Vec3& angles, float scale) const {
  glPushMatrix();
  detail::ApplyPlacement(position, angles, scale);
  // The size Place stored: two horizontal lines with a lineGap of 6 are 2 * 40 - 6 = 74 high.
  detail::DrawFrame(m_width, m_height);
  glPopMatrix();
}

void TextBlock::DrawBound(const Mat4& matrix) const {
  glPushMatrix();
  glMultMatrixf(matrix.m);
  detail::DrawFrame(m_width, m_height);
  glPopMatrix();
}

}  // namespace qv

#endif  // QVSTROKE_LEGACY_GL
