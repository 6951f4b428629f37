// Vertex export of text blocks, in VelString's formats.
#include "block/BlockSegments.h"
#include "text/VertexWriter.h"

namespace qv {

void TextBlock::AppendLineVertices(std::vector<float>& out) const {
  float* p = detail::Grow(out, 6 * static_cast<std::size_t>(m_segmentTotal));
  ForEachSegment([&p](float x1, float y1, float x2, float y2) {
    p = detail::Put(detail::Put(p, x1, y1), x2, y2);
  });
}

void TextBlock::AppendLineVertices(std::vector<float>& out, const Mat4& matrix) const {
  float* p = detail::Grow(out, 6 * static_cast<std::size_t>(m_segmentTotal));
  const detail::Transform t(matrix);
  ForEachSegment(
      [&p, &t](float x1, float y1, float x2, float y2) { p = t.Put(t.Put(p, x1, y1), x2, y2); });
}

void TextBlock::AppendBoundVertices(std::vector<float>& out) const {
  detail::AppendBound(out, m_width, m_height);
}

void TextBlock::AppendBoundVertices(std::vector<float>& out, const Mat4& matrix) const {
  detail::AppendBound(out, m_width, m_height, matrix);
}

void TextBlock::AppendTriangleVertices(std::vector<float>& out, float width, bool roundCaps) const {
  detail::AppendTriangleBands(out, width, roundCaps, m_segmentTotal,
                              [this](auto&& f) { ForEachSegment(f); });
}

}  // namespace qv
