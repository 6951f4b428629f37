// The matrix helpers of Types.h, in Mat4's column-major order.
#include <cmath>

#include "qv/Types.h"

namespace qv {
namespace {

constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.0f;

// m[4 * column + row] = value, on the identity.
Mat4 WithDiagonal(float x, float y, float z) {
  Mat4 m{};
  m.m[0] = x;
  m.m[5] = y;
  m.m[10] = z;
  m.m[15] = 1;
  return m;
}

// The rotation by degrees in the plane of axes i and j (i towards j).
Mat4 Rotation(float degrees, int i, int j) {
  const float c = std::cos(degrees * kRadiansPerDegree);
  const float s = std::sin(degrees * kRadiansPerDegree);
  Mat4 m = Identity();
  m.m[4 * i + i] = c;
  m.m[4 * i + j] = s;
  m.m[4 * j + i] = -s;
  m.m[4 * j + j] = c;
  return m;
}

Vec3 Minus(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Normalised(const Vec3& v) {
  const float length = std::sqrt(Dot(v, v));
  return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

Mat4 Identity() noexcept { return WithDiagonal(1, 1, 1); }

Mat4 operator*(const Mat4& a, const Mat4& b) noexcept {
  Mat4 p{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k) p.m[4 * c + r] += a.m[4 * k + r] * b.m[4 * c + k];
  return p;
}

Mat4 Translate(float x, float y, float z) noexcept {
  Mat4 m = Identity();
  m.m[12] = x;
  m.m[13] = y;
  m.m[14] = z;
  return m;
}

Mat4 Scale(float x, float y, float z) noexcept { return WithDiagonal(x, y, z); }

Mat4 Scale(float s) noexcept { return WithDiagonal(s, s, s); }

Mat4 RotateX(float degrees) noexcept { return Rotation(degrees, 1, 2); }

Mat4 RotateY(float degrees) noexcept { return Rotation(degrees, 2, 0); }

Mat4 RotateZ(float degrees) noexcept { return Rotation(degrees, 0, 1); }

Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar) noexcept {
  Mat4 m = WithDiagonal(2 / (right - left), 2 / (top - bottom), -2 / (zFar - zNear));
  m.m[12] = -(right + left) / (right - left);
  m.m[13] = -(top + bottom) / (top - bottom);
  m.m[14] = -(zFar + zNear) / (zFar - zNear);
  return m;
}

Mat4 Perspective(float fovyDegrees, float aspect, float zNear, float zFar) noexcept {
  const float f = 1 / std::tan(fovyDegrees * kRadiansPerDegree / 2);
  Mat4 m = WithDiagonal(f / aspect, f, (zFar + zNear) / (zNear - zFar));
  m.m[11] = -1;
  m.m[14] = 2 * zFar * zNear / (zNear - zFar);
  m.m[15] = 0;
  return m;
}

Mat4 LookAt(const Vec3& eye, const Vec3& centre, const Vec3& up) noexcept {
  const Vec3 f = Normalised(Minus(centre, eye));
  const Vec3 s = Normalised(Cross(f, up));
  const Vec3 u = Cross(s, f);
  return {{s.x, u.x, -f.x, 0, s.y, u.y, -f.y, 0, s.z, u.z, -f.z, 0, -Dot(s, eye), -Dot(u, eye),
           Dot(f, eye), 1}};
}

}  // namespace qv
