/*
 * Builds the matrix that carries flat text to clip space, with element (row, column) stored at m[4
 * * column + row]. TextToClip multiplies its factors from the last applied to the first, so a
 * point is centred, scaled, turned about Y, turned about X, moved away from the eye, projected and
 * then shifted. Reordering the products changes the picture.
 */
#include "Camera.h"

#include <cmath>

namespace qvweb {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfFieldOfView = 15.0f * kPi / 180.0f;

qv::Mat4 Identity() { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }

qv::Mat4 Translation(float x, float y, float z) {
  qv::Mat4 m = Identity();
  m.m[12] = x;
  m.m[13] = y;
  m.m[14] = z;
  return m;
}

qv::Mat4 Scaling(float s) {
  qv::Mat4 m = Identity();
  m.m[0] = m.m[5] = m.m[10] = s;
  return m;
}

// Rotation by degrees about axis 0 (X) or 1 (Y).
qv::Mat4 Rotation(int axis, float degrees) {
  const float a = degrees * kPi / 180.0f;
  const float c = std::cos(a);
  const float s = std::sin(a);
  qv::Mat4 m = Identity();
  if (axis == 0) {
    m.m[5] = c;
    m.m[6] = s;
    m.m[9] = -s;
    m.m[10] = c;
  } else {
    m.m[0] = c;
    m.m[2] = -s;
    m.m[8] = s;
    m.m[10] = c;
  }
  return m;
}

}  // namespace

qv::Mat4 Multiply(const qv::Mat4& a, const qv::Mat4& b) {
  qv::Mat4 r{};
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.m[4 * k + row] * b.m[4 * c + k];
      r.m[4 * c + row] = sum;
    }
  return r;
}

qv::Mat4 TextToClip(const View& view, int width, int height, float textWidth, float textHeight) {
  // The scene is in device pixels; the eye stands where the screen plane
  // z = 0 fills the viewport's height exactly.
  const float w = static_cast<float>(width > 0 ? width : 1);
  // Zero or negative sizes count as 1, which keeps the divisions by w and h finite.
  const float h = static_cast<float>(height > 0 ? height : 1);
  // At this depth half the height spans 15 degrees: for h = 600 it is about 1120, and y = 300
  // lands on clip-space 1, the top edge.
  const float distance = h / 2.0f / std::tan(kHalfFieldOfView);
  const float nearZ = distance / 8.0f;
  const float farZ = distance * 8.0f;
  const float f = 1.0f / std::tan(kHalfFieldOfView);
  qv::Mat4 projection{};
  projection.m[0] = f * h / w;
  projection.m[5] = f;
  projection.m[10] = (farZ + nearZ) / (nearZ - farZ);
  // Clip w becomes -z, so a shift multiplied in on the left scales with w and survives the divide
  // unchanged: 40 pixels on a width of 800 is 0.1 at every depth.
  projection.m[11] = -1.0f;
  projection.m[14] = 2.0f * farZ * nearZ / (nearZ - farZ);

  // The shift moves the picture on the screen, in clip space.
  qv::Mat4 m = Multiply(Translation(2.0f * view.shiftX / w, 0.0f, 0.0f), projection);
  m = Multiply(m, Translation(0.0f, 0.0f, -distance));
  m = Multiply(m, Rotation(0, view.turnX));
  m = Multiply(m, Rotation(1, view.turnY));
  m = Multiply(m, Scaling(view.pixelsPerUnit));
  // Centring is applied first, so the turns and the scaling pivot on the text's middle rather than
  // its corner.
  return Multiply(m, Translation(-textWidth / 2.0f, -textHeight / 2.0f, 0.0f));
}

}  // namespace qvweb
