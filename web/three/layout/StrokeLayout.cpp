#include "StrokeLayout.h"

#include <algorithm>
#include <cmath>

#include "PageText.h"
#include "qv/VelException.h"
#include "text/Metrics.h"

namespace qvthree {
namespace {

// The line (column) a segment stands on, from where it lies: every glyph's
// strokes stay inside its line's band of the pitch.
std::uint32_t LineOf(const float* s, const qv::TextBlock& block, bool vertical) {
  const float across =
      vertical ? block.GetWidth() - (s[0] + s[2]) / 2 : block.GetHeight() - (s[1] + s[3]) / 2;
  const float line = std::floor(across / static_cast<float>(qv::detail::kLinePitch));
  return static_cast<std::uint32_t>(
      std::clamp(line, 0.0f, static_cast<float>(block.GetLineCount() - 1)));
}

// Moves the lines apart by gap each, keeping the frame's corner at (0, 0):
// the first line (the top one, or the right column) moves furthest.
void SpreadLines(Layout& out, const qv::TextBlock& block, bool vertical, float gap) {
  const std::uint32_t last = block.GetLineCount() - 1;
  for (std::size_t i = 0; i < out.segments.size(); i += kFloatsPerSegment) {
    float* s = &out.segments[i];
    const float shift = gap * static_cast<float>(last - LineOf(s, block, vertical));
    for (int k = vertical ? 0 : 1; k < kFloatsPerSegment; k += 2) {
      if (s[k] != kNoNeighbour) s[k] += shift;
    }
  }
  (vertical ? out.width : out.height) += gap * static_cast<float>(last);
}

// Fills in each segment's neighbours (see kFloatsPerSegment) from the block's
// line vertices (6 floats per segment).
void AddSegments(const std::vector<float>& vertices, std::vector<float>& out) {
  const std::size_t count = vertices.size() / 6;
  out.resize(count * kFloatsPerSegment);
  auto at = [&](std::size_t i, int k) { return vertices[i * 6 + k]; };
  for (std::size_t i = 0; i < count; ++i) {
    float* s = &out[i * kFloatsPerSegment];
    s[0] = at(i, 0), s[1] = at(i, 1), s[2] = at(i, 3), s[3] = at(i, 4);
    const bool before = i > 0 && at(i - 1, 3) == s[0] && at(i - 1, 4) == s[1];
    const bool after = i + 1 < count && at(i + 1, 0) == s[2] && at(i + 1, 1) == s[3];
    s[4] = before ? at(i - 1, 0) : kNoNeighbour;
    s[5] = before ? at(i - 1, 1) : kNoNeighbour;
    s[6] = after ? at(i + 1, 3) : kNoNeighbour;
    s[7] = after ? at(i + 1, 4) : kNoNeighbour;
  }
}

}  // namespace

Layout LayOut(std::string_view utf8, const qv::TextBlockOptions& options, float lineGap) {
  Layout out;
  const qvweb::PageText text = qvweb::PreparePageText(utf8);
  out.replaced = text.replaced;
  out.missing = text.missing;
  qv::TextBlock block;
  try {
    block = qv::TextBlock(text.shiftJis, options);
  } catch (const qv::VelException& e) {
    out.error = e.message;
    return out;
  }
  std::vector<float> vertices;
  block.AppendLineVertices(vertices);
  AddSegments(vertices, out.segments);
  out.width = block.GetWidth();
  out.height = block.GetHeight();
  out.lines = block.GetLineCount();
  const bool vertical = options.writingMode == qv::WritingMode::kVertical;
  if (std::isfinite(lineGap) && lineGap > 0.0f && out.lines > 1) {
    SpreadLines(out, block, vertical, lineGap);
  }
  return out;
}

}  // namespace qvthree
