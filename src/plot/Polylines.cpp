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

// Writes the runs of one glyph's segments at p, their starts and lines to
// out; place(p, gx, gy) writes the point of glyph grid point (gx, gy) at p
// and returns p + 3. Returns the end of what it wrote.
template <typename Place>
float* AppendGlyph(detail::RunCache& cache, const Segment2i* s, std::uint32_t count,
                   std::uint32_t line, float* p, Polylines& out, Place&& place) {
  const detail::RunsView runs = cache.Get(s, count);
  const float* const base = out.points.data();
  std::uint32_t step = 0;
  for (std::uint32_t r = 0; r < runs.runs; ++r) {
    const std::uint32_t end = runs.runEnds[r];
    out.starts.push_back(static_cast<std::uint32_t>((p - base) / 3));
    out.lines.push_back(line);
    const std::uint32_t begin = runs.steps[step];
    const Segment2i& a = s[begin >> 1];
    if ((begin & 1) != 0)
      p = place(p, a.x2, a.y2);
    else
      p = place(p, a.x1, a.y1);
    if (a.x1 == a.x2 && a.y1 == a.y2 && end == step + 1) {  // a lone dot: one point
      step = end;
      continue;
    }
    for (; step != end; ++step) {
      const std::uint32_t k = runs.steps[step];
      const Segment2i& g = s[k >> 1];
      p = (k & 1) != 0 ? place(p, g.x1, g.y1) : place(p, g.x2, g.y2);
    }
  }
  return p;
}

// Room for the polylines of segments segments (a run of n segments has at
// most n + 1 points); Finish gives back what was not used.
float* Reserve(Polylines& out, std::size_t segments) {
  const std::size_t old = out.points.size();
  out.points.resize(old + 6 * segments);
  out.starts.reserve(out.starts.size() + segments);
  out.lines.reserve(out.lines.size() + segments);
  return out.points.data() + old;
}
void Finish(Polylines& out, const float* p) {
  out.points.resize(static_cast<std::size_t>(p - out.points.data()));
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
  const std::uint32_t glyphs = block.GetGlyphCount();
  detail::RunCache cache(glyphs);
  float* p = Reserve(out, block.GetSegmentCount());
  for (std::uint32_t i = 0; i < glyphs; ++i) {
    const auto [segments, count] = block.GetGlyphSegments(i);
    if (count == 0) continue;
    const PlacedGlyph& g = block.GetGlyph(i);
    p = AppendGlyph(cache, segments, count, g.line, p, out,
                    [&g, &put](float* q, std::int32_t gx, std::int32_t gy) {
                      const BlockPoint b = Place(g, gx, gy);
                      return put(q, b.x, b.y);
                    });
  }
  Finish(out, p);
}

template <typename Put>
void AppendText(const VelString& text, Polylines& out, Put&& put) {
  const std::uint32_t strokes = text.GetStrokeCount();
  std::size_t segments = 0;
  for (std::uint32_t i = 0; i < strokes; ++i) segments += text.GetStroke(i).GetNumSegments();
  detail::RunCache cache(strokes);
  float* p = Reserve(out, segments);
  const double top = static_cast<double>(text.GetHeight()) - detail::kLinePitch;
  detail::ForEachPlacedGlyph(
      strokes,
      [&text](std::size_t i) -> const VelStrokeChar& {
        return text.GetStroke(static_cast<std::uint32_t>(i));
      },
      text.GetHeight(),
      [&](const Segment2i* s, std::uint32_t count, float x, float y) {
        const auto line = static_cast<std::uint32_t>(
            std::lround((top - static_cast<double>(y)) / detail::kLinePitch));
        p = AppendGlyph(cache, s, count, line, p, out,
                        [x, y, &put](float* q, std::int32_t gx, std::int32_t gy) {
                          return put(q, x + static_cast<float>(gx), y + static_cast<float>(gy));
                        });
      });
  Finish(out, p);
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
