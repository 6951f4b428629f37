// A small 3-D scene drawn with qv::GlRenderer in an OpenGL 3.3 core-profile
// context: three boxes on a floor and the axes, seen in perspective, each
// named by a label that faces the screen at a fixed pixel size. The
// wireframes are bounding rectangles laid onto the boxes' faces.
//   labels_3d OUT.png
#include <GL/gl.h>

#include <cmath>
#include <iostream>
#include <string>

#include "HeadlessGl.h"
#include "qv/qvstroke.h"

namespace {

qv::Mat4 Multiply(const qv::Mat4& a, const qv::Mat4& b) {
  qv::Mat4 out{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k) out.m[4 * c + r] += a.m[4 * k + r] * b.m[4 * c + k];
  return out;
}

// A camera at eye looking at the origin, Y up, 50 degrees, aspect 4:3.
qv::Mat4 ViewProjection(const qv::Vec3& eye) {
  const float len = std::sqrt(eye.x * eye.x + eye.y * eye.y + eye.z * eye.z);
  const qv::Vec3 f{-eye.x / len, -eye.y / len, -eye.z / len};
  qv::Vec3 s{f.z * -1.0f, 0, f.x};  // f x (0, 1, 0)
  const float sl = std::sqrt(s.x * s.x + s.z * s.z);
  s = {s.x / sl, 0, s.z / sl};
  const qv::Vec3 u{s.y * f.z - s.z * f.y, s.z * f.x - s.x * f.z, s.x * f.y - s.y * f.x};
  const qv::Mat4 view{{s.x, u.x, -f.x, 0, s.y, u.y, -f.y, 0, s.z, u.z, -f.z, 0,
                       -(s.x * eye.x + s.y * eye.y + s.z * eye.z),
                       -(u.x * eye.x + u.y * eye.y + u.z * eye.z),
                       f.x * eye.x + f.y * eye.y + f.z * eye.z, 1}};
  const float t = 1.0f / std::tan(25.0f * 3.14159265f / 180.0f);
  const float n = 0.1f;
  const float fa = 100.0f;
  const qv::Mat4 projection{{t * 3 / 4, 0, 0, 0, 0, t, 0, 0, 0, 0, -(fa + n) / (fa - n), -1, 0, 0,
                             -2 * fa * n / (fa - n), 0}};
  return Multiply(projection, view);
}

// Takes the rectangle (0, 0)-(w, h) onto the face at corner spanned by a and b.
qv::Mat4 Face(float w, float h, const qv::Vec3& corner, const qv::Vec3& a, const qv::Vec3& b) {
  return {{a.x / w, a.y / w, a.z / w, 0, b.x / h, b.y / h, b.z / h, 0, 0, 0, 0, 0, corner.x,
           corner.y, corner.z, 1}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: labels_3d OUT.png\n";
    return 2;
  }
  qv::VelDefaultFont::Initialize();
  const int width = 640;
  const int height = 480;
  std::string error;
  const auto gl = qvtools::HeadlessGl::Create(width, height, qvtools::GlProfile::kCore33, error);
  qv::GlRenderer renderer(&qvtools::HeadlessGl::GetProcAddress);
  if (!gl || !renderer.IsReady()) {
    std::cerr << "labels_3d: " << (gl ? renderer.GetError() : error) << "\n";
    return 1;
  }
  const qv::Mat4 vp = ViewProjection({6, 4.5f, 8});
  const qv::VelString frame("#");  // only its bounding rectangle is drawn
  const float w = frame.GetWidth();
  const float h = frame.GetHeight();

  qv::GlRenderer::StrokeStyle edges;
  edges.color[0] = edges.color[1] = edges.color[2] = 0.35f;
  edges.width = 1.5f;
  qv::GlRenderer::StrokeStyle label;
  label.color[2] = 0.6f;
  label.width = 1.5f;

  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  renderer.Begin(width, height);
  const struct {
    qv::Vec3 at;
    float size;
    const char* name;
  } boxes[] = {{{-2.5f, 0, -1}, 1.5f, "Box A"},
               {{0.5f, 0, -2}, 2.0f, "Box B (2 m)"},
               {{0, 0, 1.5f}, 1.0f, "Box C"}};
  for (const auto& b : boxes) {
    const float s = b.size;
    const qv::Vec3 x{s, 0, 0};
    const qv::Vec3 y{0, s, 0};
    const qv::Vec3 z{0, 0, s};
    const qv::Vec3 at = b.at;
    const qv::Vec3 top{at.x, at.y + s, at.z};
    for (const qv::Mat4& f : {Face(w, h, at, x, z), Face(w, h, top, x, z), Face(w, h, at, x, y),
                              Face(w, h, {at.x, at.y, at.z + s}, x, y)})
      renderer.AddBound(frame, Multiply(vp, f), edges);
    renderer.AddLabel(qv::VelString(b.name), {at.x + s / 2, at.y + s + 0.4f, at.z + s / 2}, vp,
                      1.0f, label);
  }
  // The axes: rectangles squeezed flat, and their names at the ends.
  const char* names[] = {"X", "Y", "Z"};
  for (int i = 0; i < 3; ++i) {
    qv::Vec3 axis{i == 0 ? 4.0f : 0, i == 1 ? 4.0f : 0, i == 2 ? 4.0f : 0};
    qv::GlRenderer::StrokeStyle style = edges;
    style.color[0] = i == 0 ? 0.8f : 0;
    style.color[1] = i == 1 ? 0.6f : 0;
    style.color[2] = i == 2 ? 0.8f : 0;
    style.width = 2.5f;
    renderer.AddBound(frame, Multiply(vp, Face(w, h, {0, 0, 0}, axis, {0, 0, 0})), style);
    renderer.AddLabel(qv::VelString(names[i]), {axis.x * 1.08f, axis.y * 1.08f, axis.z * 1.08f}, vp,
                      1.2f, style);
  }
  renderer.End();

  if (!qvtools::WritePng(argv[1], gl->ReadPixels(), error)) {
    std::cerr << "labels_3d: " << error << "\n";
    return 1;
  }
  std::cout << argv[1] << ": " << width << " x " << height << "\n";
  return 0;
}
