#pragma once

// Writing vertex positions (x, y, z = 0) into float arrays: the vertex
// export of texts and text blocks.
#include <cmath>
#include <cstddef>
#include <vector>

#include "qv/Types.h"
#include "qv/VelString.h"

namespace qv::detail {

// Grows out by count floats and returns where they go.
inline float* Grow(std::vector<float>& out, std::size_t count) {
  const std::size_t old = out.size();
  out.resize(old + count);
  return out.data() + old;
}

inline float* Put(float* p, float x, float y) {
  p[0] = x;
  p[1] = y;
  p[2] = 0.0f;
  return p + 3;
}

// A vertex (x, y, 0) under a matrix. The affine case, by far the usual one,
// skips the division by w (which is exactly 1 there).
class Transform {
 public:
  // The matrix is copied: a pointer into the caller's could alias the output
  // and keep the compiler from holding the elements in registers.
  explicit Transform(const Mat4& m) : m_(m), affine_(m.m[3] == 0 && m.m[7] == 0 && m.m[15] == 1) {}

  float* Put(float* p, float x, float y) const {
    const float* a = m_.m;
    const float tx = a[0] * x + a[4] * y + a[12];
    const float ty = a[1] * x + a[5] * y + a[13];
    const float tz = a[2] * x + a[6] * y + a[14];
    if (affine_) {
      p[0] = tx;
      p[1] = ty;
      p[2] = tz;
    } else {
      const float w = a[3] * x + a[7] * y + a[15];
      p[0] = tx / w;
      p[1] = ty / w;
      p[2] = tz / w;
    }
    return p + 3;
  }

 private:
  Mat4 m_;
  bool affine_;
};

// The bounding rectangle (0, 0)-(width, height) as a line loop: 12 floats.
inline void AppendBound(std::vector<float>& out, float width, float height) {
  float* p = Grow(out, 12);
  p = Put(p, 0.0f, 0.0f);
  p = Put(p, width, 0.0f);
  p = Put(p, width, height);
  Put(p, 0.0f, height);
}

inline void AppendBound(std::vector<float>& out, float width, float height, const Mat4& matrix) {
  const Transform t(matrix);
  float* p = Grow(out, 12);
  p = t.Put(p, 0.0f, 0.0f);
  p = t.Put(p, width, 0.0f);
  p = t.Put(p, width, height);
  t.Put(p, 0.0f, height);
}

inline float* PutTriangle(float* p, float ax, float ay, float bx, float by, float cx, float cy) {
  return Put(Put(Put(p, ax, ay), bx, by), cx, cy);
}

// Appends each of the segments that forEachSegment(f) hands to
// f(x1, y1, x2, y2) as a band of triangles width wide, with the caps and
// vertex counts of VelString::AppendTriangleVertices.
template <typename ForEach>
void AppendTriangleBands(std::vector<float>& out, float width, bool roundCaps, std::size_t segments,
                         ForEach&& forEachSegment) {
  constexpr int kCapTriangles = VelString::kRoundCapTriangles;
  constexpr std::size_t kSquareVertices = VelString::kSquareCapVertices;
  constexpr std::size_t kRoundVertices = VelString::kRoundCapVertices;
  constexpr float kPi = 3.14159265358979323846f;
  if (!(width > 0.0f)) return;
  const std::size_t perSegment = roundCaps ? kRoundVertices : kSquareVertices;
  float* p = Grow(out, 3 * perSegment * segments);
  const float half = width / 2.0f;

  // The half disc's rim directions, from +normal round to -normal through
  // the outward direction, as (along, across) factors.
  float rimAlong[kCapTriangles + 1];
  float rimAcross[kCapTriangles + 1];
  for (int i = 0; i <= kCapTriangles; ++i) {
    const float angle = kPi * static_cast<float>(i) / kCapTriangles;
    rimAlong[i] = std::sin(angle);
    rimAcross[i] = std::cos(angle);
  }

  forEachSegment([&](float x1, float y1, float x2, float y2) {
    // Unit direction d and normal n (d turned left); a point has d = +X.
    float dx = x2 - x1;
    float dy = y2 - y1;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > 0.0f) {
      dx /= length;
      dy /= length;
    } else {
      dx = 1.0f;
      dy = 0.0f;
    }
    const float nx = -dy * half;
    const float ny = dx * half;
    float ax = x1;
    float ay = y1;
    float bx = x2;
    float by = y2;
    if (!roundCaps) {
      ax -= dx * half;
      ay -= dy * half;
      bx += dx * half;
      by += dy * half;
    }
    // The band: right-back, right-front, left-front and right-back,
    // left-front, left-back (counter-clockwise).
    p = PutTriangle(p, ax - nx, ay - ny, bx - nx, by - ny, bx + nx, by + ny);
    p = PutTriangle(p, ax - nx, ay - ny, bx + nx, by + ny, ax + nx, ay + ny);
    if (!roundCaps) return;
    // Front cap around b, outward +d, from -n to +n; back cap around a,
    // outward -d, from +n to -n. Each a fan of counter-clockwise triangles.
    const float ux = dx * half;
    const float uy = dy * half;
    for (int i = 0; i < kCapTriangles; ++i) {
      const float s0 = rimAlong[i];
      const float c0 = rimAcross[i];
      const float s1 = rimAlong[i + 1];
      const float c1 = rimAcross[i + 1];
      p = PutTriangle(p, bx, by, bx + ux * s0 - nx * c0, by + uy * s0 - ny * c0,
                      bx + ux * s1 - nx * c1, by + uy * s1 - ny * c1);
    }
    for (int i = 0; i < kCapTriangles; ++i) {
      const float s0 = rimAlong[i];
      const float c0 = rimAcross[i];
      const float s1 = rimAlong[i + 1];
      const float c1 = rimAcross[i + 1];
      p = PutTriangle(p, ax, ay, ax - ux * s0 + nx * c0, ay - uy * s0 + ny * c0,
                      ax - ux * s1 + nx * c1, ay - uy * s1 + ny * c1);
    }
  });
}

}  // namespace qv::detail
