#pragma once

// The walk over a block's segments that drawing and the vertex export share.
#include "qv/TextBlock.h"

namespace qv {

template <typename F>
void TextBlock::ForEachSegment(F&& f) const {
  for (std::size_t i = 0; i < m_glyphs.size(); ++i) {
    const PlacedGlyph& g = m_glyphs[i];
    const Segment2i* s = m_segments.data() + m_glyphSegments[i].first;
    const Segment2i* const end = s + m_glyphSegments[i].second;
    if (g.quarterTurns == 0 && g.scaleX == 1.0f) {
      // VelString's sums, so unwrapped blocks give its vertices exactly.
      for (; s != end; ++s)
        f(g.x + static_cast<float>(s->x1), g.y + static_cast<float>(s->y1),
          g.x + static_cast<float>(s->x2), g.y + static_cast<float>(s->y2));
    } else if (g.quarterTurns == 0) {
      for (; s != end; ++s)
        f(g.x + g.scaleX * static_cast<float>(s->x1), g.y + static_cast<float>(s->y1),
          g.x + g.scaleX * static_cast<float>(s->x2), g.y + static_cast<float>(s->y2));
    } else {
      // Turned clockwise: glyph X runs down, glyph Y right.
      for (; s != end; ++s)
        f(g.x + static_cast<float>(s->y1), g.y - g.scaleX * static_cast<float>(s->x1),
          g.x + static_cast<float>(s->y2), g.y - g.scaleX * static_cast<float>(s->x2));
    }
  }
}

}  // namespace qv
