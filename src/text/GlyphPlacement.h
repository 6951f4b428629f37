#pragma once
// Where each laid-out glyph sits in its text's frame: the one placement rule
// that drawing, the vertex export and the renderer share.
#include <cstddef>
#include <cstdint>

#include "qv/Types.h"
#include "qv/VelStrokeChar.h"
#include "text/Metrics.h"

namespace qv::detail {

// Calls f(segments, count, x, y) for every glyph with segments among the
// strokeCount strokes that stroke(i) gives, (x, y) being its cell origin in
// the text's frame, in the order Draw() draws them: the first line's cells
// at height - 34, each line 34 below. Pen and line are counted exactly
// (integers, doubles) and converted per glyph, so places stay exact in texts
// of any length.
template <typename Stroke, typename F>
void ForEachPlacedGlyph(std::size_t strokeCount, Stroke&& stroke, float height, F&& f) {
  double lineY = static_cast<double>(height) - kLinePitch;
  std::int64_t penX = kGlyphOffsetX;
  for (std::size_t i = 0; i < strokeCount; ++i) {
    const VelStrokeChar& c = stroke(i);
    if (c.IsNewline()) {
      lineY -= kLinePitch;
      penX = kGlyphOffsetX;
      continue;
    }
    if (const std::uint32_t count = c.GetNumSegments(); count != 0)
      f(&c.GetSegment(0), count, static_cast<float>(penX), static_cast<float>(lineY));
    penX += Advance(c.IsMultibyteChar());
  }
}

}  // namespace qv::detail
