// Vertex export: the geometry Draw() sends to the GL, as plain floats for
// vertex buffers.
#include <cmath>

// SSE2 is part of every x86-64 target; QVSTROKE_NO_SIMD builds the plain loop.
#if !defined(QVSTROKE_NO_SIMD) && (defined(__SSE2__) || defined(_M_X64))
#include <emmintrin.h>
#define QVSTROKE_SSE2 1  // NOLINT(cppcoreguidelines-macro-usage): tested by #if
#else
#define QVSTROKE_SSE2 0  // NOLINT(cppcoreguidelines-macro-usage)
#endif

#include "qv/VelString.h"
#include "text/GlyphPlacement.h"

namespace qv {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Calls f(segments, count, x, y) for every glyph with segments, (x, y) being
// its cell origin in the text's frame, in the order Draw() draws them.
template <typename F>
void ForEachGlyph(const std::vector<VelStrokeChar>& strokes, float height, F&& f) {
  detail::ForEachPlacedGlyph(
      strokes.size(), [&strokes](std::size_t i) -> const VelStrokeChar& { return strokes[i]; },
      height, f);
}

// Calls f(x1, y1, x2, y2) for every segment, in the text's frame.
template <typename F>
void ForEachSegment(const std::vector<VelStrokeChar>& strokes, float height, F&& f) {
  ForEachGlyph(strokes, height, [&f](const Segment2i* s, std::uint32_t count, float x, float y) {
    for (const Segment2i* end = s + count; s != end; ++s) {
      f(x + static_cast<float>(s->x1), y + static_cast<float>(s->y1), x + static_cast<float>(s->x2),
        y + static_cast<float>(s->y2));
    }
  });
}

std::size_t CountSegments(const std::vector<VelStrokeChar>& strokes) {
  std::size_t n = 0;
  for (const VelStrokeChar& stroke : strokes) n += stroke.GetNumSegments();
  return n;
}

// Grows out by count floats and returns where they go.
float* Grow(std::vector<float>& out, std::size_t count) {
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

inline float* PutTriangle(float* p, float ax, float ay, float bx, float by, float cx, float cy) {
  return Put(Put(Put(p, ax, ay), bx, by), cx, cy);
}

}  // namespace

void VelString::AppendLineVertices(std::vector<float>& out) const {
  float* p = Grow(out, 6 * CountSegments(m_strokes));
#if QVSTROKE_SSE2
  // The hot path of the export: two stores per segment instead of six.
  static_assert(sizeof(Segment2i) == 4 * sizeof(std::int32_t), "x1, y1, x2, y2 packed");
  ForEachGlyph(
      m_strokes, m_height, [&p](const Segment2i* s, std::uint32_t count, float x, float y) {
        const __m128 origin = _mm_setr_ps(x, y, x, y);
        for (const Segment2i* end = s + count; s != end; ++s, p += 6) {
          // f = (x1, y1, x2, y2); u = (0, 0, x2, y2).
          const __m128 f = _mm_add_ps(
              _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s))), origin);
          const __m128 u = _mm_shuffle_ps(_mm_setzero_ps(), f, _MM_SHUFFLE(3, 2, 0, 0));
          _mm_storeu_ps(p, _mm_shuffle_ps(f, u, _MM_SHUFFLE(2, 1, 1, 0)));  // x1, y1, 0, x2
          _mm_storel_pi(reinterpret_cast<__m64*>(p + 4),
                        _mm_shuffle_ps(u, u, _MM_SHUFFLE(0, 0, 1, 3)));
        }
      });
#else
  ForEachSegment(m_strokes, m_height,
                 [&p](float x1, float y1, float x2, float y2) { p = Put(Put(p, x1, y1), x2, y2); });
#endif
}

void VelString::AppendLineVertices(std::vector<float>& out, const Mat4& matrix) const {
  float* p = Grow(out, 6 * CountSegments(m_strokes));
  const Transform t(matrix);
  ForEachSegment(m_strokes, m_height, [&p, &t](float x1, float y1, float x2, float y2) {
    p = t.Put(t.Put(p, x1, y1), x2, y2);
  });
}

void VelString::AppendBoundVertices(std::vector<float>& out) const {
  float* p = Grow(out, 12);
  p = Put(p, 0.0f, 0.0f);
  p = Put(p, m_width, 0.0f);
  p = Put(p, m_width, m_height);
  Put(p, 0.0f, m_height);
}

void VelString::AppendBoundVertices(std::vector<float>& out, const Mat4& matrix) const {
  const Transform t(matrix);
  float* p = Grow(out, 12);
  p = t.Put(p, 0.0f, 0.0f);
  p = t.Put(p, m_width, 0.0f);
  p = t.Put(p, m_width, m_height);
  t.Put(p, 0.0f, m_height);
}

void VelString::AppendTriangleVertices(std::vector<float>& out, float width, bool roundCaps) const {
  if (!(width > 0.0f)) return;
  const std::size_t perSegment = roundCaps ? kRoundCapVertices : kSquareCapVertices;
  float* p = Grow(out, 3 * perSegment * CountSegments(m_strokes));
  const float half = width / 2.0f;

  // The half disc's rim directions, from +normal round to -normal through
  // the outward direction, as (along, across) factors.
  float rimAlong[kRoundCapTriangles + 1];
  float rimAcross[kRoundCapTriangles + 1];
  for (int i = 0; i <= kRoundCapTriangles; ++i) {
    const float angle = kPi * static_cast<float>(i) / kRoundCapTriangles;
    rimAlong[i] = std::sin(angle);
    rimAcross[i] = std::cos(angle);
  }

  ForEachSegment(m_strokes, m_height, [&](float x1, float y1, float x2, float y2) {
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
    for (int i = 0; i < kRoundCapTriangles; ++i) {
      const float s0 = rimAlong[i];
      const float c0 = rimAcross[i];
      const float s1 = rimAlong[i + 1];
      const float c1 = rimAcross[i + 1];
      p = PutTriangle(p, bx, by, bx + ux * s0 - nx * c0, by + uy * s0 - ny * c0,
                      bx + ux * s1 - nx * c1, by + uy * s1 - ny * c1);
    }
    for (int i = 0; i < kRoundCapTriangles; ++i) {
      const float s0 = rimAlong[i];
      const float c0 = rimAcross[i];
      const float s1 = rimAlong[i + 1];
      const float c1 = rimAcross[i + 1];
      p = PutTriangle(p, ax, ay, ax - ux * s0 + nx * c0, ay - uy * s0 + ny * c0,
                      ax - ux * s1 + nx * c1, ay - uy * s1 + ny * c1);
    }
  });
}

}  // namespace qv
