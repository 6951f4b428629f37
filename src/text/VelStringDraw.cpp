// Immediate-mode drawing of laid-out texts. Only the current matrix is
// touched, and every push has its pop. Built only with QVSTROKE_LEGACY_GL.
#include "qv/VelString.h"

#if QVSTROKE_LEGACY_GL
#include <GL/gl.h>

#include "text/ImmediateMode.h"
#include "text/Metrics.h"

namespace qv {
namespace {

constexpr Vec3 kOrigin{0.0f, 0.0f, 0.0f};

}  // namespace

void VelString::Draw() const { Draw(kOrigin, kOrigin, 1.0f); }
void VelString::Draw(const Vec3& position) const { Draw(position, kOrigin, 1.0f); }
void VelString::Draw(const Vec3& position, const Vec3& angles) const {
  Draw(position, angles, 1.0f);
}

void VelString::Draw(const Vec3& position, const Vec3& angles, float scale) const {
  glPushMatrix();
  SetTransform(position, angles, scale);
  glTranslatef(detail::kGlyphOffsetX, m_height - detail::kLinePitch, 0.0f);
  DrawStringMain();
  glPopMatrix();
}

void VelString::Draw(const Mat4& matrix) const {
  glPushMatrix();
  SetTransform(matrix);
  glTranslatef(detail::kGlyphOffsetX, m_height - detail::kLinePitch, 0.0f);
  DrawStringMain();
  glPopMatrix();
}

void VelString::DrawBound() const { DrawBound(kOrigin, kOrigin, 1.0f); }
void VelString::DrawBound(const Vec3& position) const { DrawBound(position, kOrigin, 1.0f); }
void VelString::DrawBound(const Vec3& position, const Vec3& angles) const {
  DrawBound(position, angles, 1.0f);
}

void VelString::DrawBound(const Vec3& position, const Vec3& angles, float scale) const {
  glPushMatrix();
  SetTransform(position, angles, scale);
  DrawBoundMain();
  glPopMatrix();
}

void VelString::DrawBound(const Mat4& matrix) const {
  glPushMatrix();
  SetTransform(matrix);
  DrawBoundMain();
  glPopMatrix();
}

void VelString::SetTransform(const Vec3& position, const Vec3& angles, float scale) {
  detail::ApplyPlacement(position, angles, scale);
}

void VelString::SetTransform(const Mat4& matrix) { glMultMatrixf(matrix.m); }

void VelString::DrawStringMain() const {
  glPushMatrix();  // the start of the current line
  for (const VelStrokeChar& stroke : m_strokes) {
    switch (stroke.GetCharType()) {
      case VelStrokeChar::CHAR_NEWLINE:
        glPopMatrix();
        glTranslated(0.0, -detail::kLinePitch, 0.0);
        glPushMatrix();
        break;
      case VelStrokeChar::CHAR_SINGLEBYTE:
        DrawChar(stroke);
        glTranslated(detail::kSingleAdvance, 0.0, 0.0);
        break;
      case VelStrokeChar::CHAR_MULTIBYTE:
        DrawChar(stroke);
        glTranslated(detail::kDoubleAdvance, 0.0, 0.0);
        break;
    }
  }
  glPopMatrix();
}

void VelString::DrawChar(const VelStrokeChar& stroke) {
  glBegin(GL_LINES);
  const std::uint32_t count = stroke.GetNumSegments();
  for (std::uint32_t i = 0; i < count; ++i) {
    const Segment2i& s = stroke.GetSegment(i);
    glVertex3i(s.x1, s.y1, 0);
    glVertex3i(s.x2, s.y2, 0);
  }
  glEnd();
}

void VelString::DrawBoundMain() const { detail::DrawFrame(m_width, m_height); }

}  // namespace qv

#endif  // QVSTROKE_LEGACY_GL
