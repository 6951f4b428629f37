#pragma once

#include <cstdint>

#include "qv/Export.h"

namespace qv {

/// One straight stroke from (x1, y1) to (x2, y2) in font units: the glyph
/// cell is 30 units wide (X 0-29) and 32 high (Y 0-31), Y growing upward.
struct Segment2i {
  std::int32_t x1;
  std::int32_t y1;
  std::int32_t x2;
  std::int32_t y2;
};

/// Three floats. Used as a position (translation in the caller's units) and
/// as rotation angles in degrees about the X, Y and Z axes.
struct Vec3 {
  float x;
  float y;
  float z;
};

/// A 4 x 4 matrix in the element order the GL matrix multiply takes
/// (column-major: m[4 * c + r] is row r of column c). Handed to the GL
/// unchanged.
struct Mat4 {
  float m[16];
};

// Matrices for the GL conventions (a right-handed eye space looking down
// -Z, clip depth -1 to 1), each what the like-named fixed-function call
// multiplies onto its stack. Angles are in degrees, as in Vec3. A parameter
// that makes a matrix singular (zero extents, zNear == zFar, eye == centre,
// up along the line of sight) gives infinities or NaN in it.

/// The identity.
QV_API Mat4 Identity() noexcept;
/// a * b: b applied first, then a (so Projection() * View() * Model()).
QV_API Mat4 operator*(const Mat4& a, const Mat4& b) noexcept;
/// Moves by (x, y, z).
QV_API Mat4 Translate(float x, float y, float z) noexcept;
/// Scales each axis by its factor.
QV_API Mat4 Scale(float x, float y, float z) noexcept;
/// Scales all three axes by s.
QV_API Mat4 Scale(float s) noexcept;
/// Turns by degrees about the X, Y or Z axis, counter-clockwise as seen from
/// the positive end of the axis.
QV_API Mat4 RotateX(float degrees) noexcept;
QV_API Mat4 RotateY(float degrees) noexcept;
QV_API Mat4 RotateZ(float degrees) noexcept;
/// Parallel projection of the box left..right, bottom..top, -zNear..-zFar
/// onto clip space (glOrtho).
QV_API Mat4 Ortho(float left, float right, float bottom, float top, float zNear,
                  float zFar) noexcept;
/// Perspective projection with a vertical field of view of fovyDegrees and
/// width / height = aspect; zNear and zFar are positive distances
/// (gluPerspective).
QV_API Mat4 Perspective(float fovyDegrees, float aspect, float zNear, float zFar) noexcept;
/// The view from eye towards centre with up pointing up on screen
/// (gluLookAt).
QV_API Mat4 LookAt(const Vec3& eye, const Vec3& centre, const Vec3& up) noexcept;

}  // namespace qv
