// Polyline export of texts and text blocks: each glyph's segments chained
// into its fewest pen-down runs, placed where the line-vertex export puts them.
#include "qv/Polylines.h"

#include <cmath>

#include "plot/GlyphRuns.h"
#include "qv/TextBlock.h"
#include "qv/VelString.h"
#include "text/GlyphPlacement.h"
#include "text/Metrics.h"
#include "text/VertexWriter.h"

namespace qv {
namespace {

// Appends the runs of one glyph's segments to out; place(p, gx, gy) writes
// the point of glyph grid point (gx, gy) at p and returns p + 3.
template <typename Place>
void AppendGlyph(detail::RunCache& cache, const Segment2i* s, std::uint32_t count,
                 std::uint32_t line, Polylines& out, Place&& place) {
  const detail::GlyphRuns& runs = cache.Get(s, count);
  const std::size_t old = out.points.size();
  const std::size_t most = runs.steps.size() + runs.runEnds.size();
  out.points.resize(old + 3 * most);
  float* const first = out.points.data() + old;
  float* p = first;
  std::uint32_t step = 0;
  for (const std::uint32_t end : runs.runEnds) {
    out.starts.push_back(static_cast<std::uint32_t>((p - out.points.data()) / 3));
    out.lines.push_back(line);
    const std::uint32_t begin = runs.steps[step];
    const Segment2i& a = s[begin >> 1];
    if (begin & 1)
      p = place(p, a.x2, a.y2);
    else
      p = place(p, a.x1, a.y1);
    if (a.x1 == a.x2 && a.y1 == a.y2 && end == step + 1) {  // a dot: one point
      step = end;
      continue;
    }
    for (; step != end; ++step) {
      const std::uint32_t k = runs.steps[step];
      const Segment2i& g = s[k >> 1];
      p = (k & 1) ? place(p, g.x1, g.y1) : place(p, g.x2, g.y2);
    }
  }
  out.points.resize(old + static_cast<std::size_t>(p - first));
}

// The place of a glyph grid point in the block's frame, as PlacedGlyph says.
struct BlockPoint {
  float x, y;
};
inline BlockPoint Place(const PlacedGlyph& g, std::int32_t gx, std::int32_t gy) {
  if (g.quarterTurns == 0)
    return {g.x + g.scaleX * static_cast<float>(gx), g.y + static_cast<float>(gy)};
  return {g.x + static_cast<float>(gy), g.y - g.scaleX * static_cast<float>(gx)};
}

template <typename Put>
void AppendBlock(const TextBlock& block, Polylines& out, Put&& put) {
  detail::RunCache cache;
  out.points.reserve(out.points.size() + 6 * static_cast<std::size_t>(block.GetSegmentCount()));
  for (std::uint32_t i = 0, n = block.GetGlyphCount(); i < n; ++i) {
    const PlacedGlyph& g = block.GetGlyph(i);
    const auto [segments, count] = block.GetGlyphSegments(i);
    if (count == 0) continue;
    AppendGlyph(cache, segments, count, g.line, out,
                [&g, &put](float* p, std::int32_t gx, std::int32_t gy) {
                  const BlockPoint b = Place(g, gx, gy);
                  return put(p, b.x, b.y);
                });
  }
}

template <typename Put>
void AppendText(const VelString& text, Polylines& out, Put&& put) {
  detail::RunCache cache;
  const double top = static_cast<double>(text.GetHeight()) - detail::kLinePitch;
  detail::ForEachPlacedGlyph(
      text.GetStrokeCount(),
      [&text](std::size_t i) -> const VelStrokeChar& {
        return text.GetStroke(static_cast<std::uint32_t>(i));
      },
      text.GetHeight(),
      [&](const Segment2i* s, std::uint32_t count, float x, float y) {
        const auto line = static_cast<std::uint32_t>(
            std::lround((top - static_cast<double>(y)) / detail::kLinePitch));
        AppendGlyph(cache, s, count, line, out,
                    [x, y, &put](float* p, std::int32_t gx, std::int32_t gy) {
                      return put(p, x + static_cast<float>(gx), y + static_cast<float>(gy));
                    });
      });
}

}  // namespace

void AppendPolylines(const TextBlock& block, Polylines& out) {
  AppendBlock(block, out, [](float* p, float x, float y) { return detail::Put(p, x, y); });
}

void AppendPolylines(const TextBlock& block, Polylines& out, const Mat4& matrix) {
  const detail::Transform t(matrix);
  AppendBlock(block, out, [&t](float* p, float x, float y) { return t.Put(p, x, y); });
}

void AppendPolylines(const VelString& text, Polylines& out) {
  AppendText(text, out, [](float* p, float x, float y) { return detail::Put(p, x, y); });
}

void AppendPolylines(const VelString& text, Polylines& out, const Mat4& matrix) {
  const detail::Transform t(matrix);
  AppendText(text, out, [&t](float* p, float x, float y) { return t.Put(p, x, y); });
}

}  // namespace qv
