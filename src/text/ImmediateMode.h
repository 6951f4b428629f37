#pragma once
// The fixed-function placement and frame that VelString and TextBlock draw
// with, so both place a text the same way. Only for the files built with
// QVSTROKE_LEGACY_GL.
#include <GL/gl.h>

#include "qv/Types.h"

namespace qv::detail {

// The transform of Draw(position, angles, scale): moved to position, turned
// about Z, then Y, then X (degrees), scaled by scale.
inline void ApplyPlacement(const Vec3& position, const Vec3& angles, float scale) {
  glTranslatef(position.x, position.y, position.z);
  glRotatef(angles.z, 0.0f, 0.0f, 1.0f);
  glRotatef(angles.y, 0.0f, 1.0f, 0.0f);
  glRotatef(angles.x, 1.0f, 0.0f, 0.0f);
  glScalef(scale, scale, scale);
}

// The frame (0, 0)-(width, height) as one GL_LINE_LOOP.
inline void DrawFrame(float width, float height) {
  glBegin(GL_LINE_LOOP);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glVertex3f(width, 0.0f, 0.0f);
  glVertex3f(width, height, 0.0f);
  glVertex3f(0.0f, height, 0.0f);
  glEnd();
}

}  // namespace qv::detail
