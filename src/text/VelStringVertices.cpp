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
#include "text/VertexWriter.h"

namespace qv {
namespace {

using detail::Grow;
using detail::Transform;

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
  ForEachSegment(m_strokes, m_height, [&p](float x1, float y1, float x2, float y2) {
    p = detail::Put(detail::Put(p, x1, y1), x2, y2);
  });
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
  detail::AppendBound(out, m_width, m_height);
}

void VelString::AppendBoundVertices(std::vector<float>& out, const Mat4& matrix) const {
  detail::AppendBound(out, m_width, m_height, matrix);
}

void VelString::AppendTriangleVertices(std::vector<float>& out, float width, bool roundCaps) const {
  detail::AppendTriangleBands(out, width, roundCaps, CountSegments(m_strokes),
                              [this](auto&& f) { ForEachSegment(m_strokes, m_height, f); });
}

}  // namespace qv
