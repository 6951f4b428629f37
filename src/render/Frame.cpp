/*
 * Collects one frame's texts as plain float arrays: a record per text with its matrix, colour and
 * line width, and streams of line segments that refer to their record by index. Reset begins a
 * frame; then each text is added as a record and its segments are streamed right after, because
 * the Stream methods use the index of the newest record. If an Add method returns false there is
 * no new record, and streaming would attach the segments to the text before it. Stream 1 takes
 * depth-tested texts, stream 0 the others.
 */
#include "render/Frame.h"

#include <algorithm>
#include <utility>

#include "qv/TextBlock.h"
#include "qv/VelString.h"
#include "text/GlyphPlacement.h"

namespace qv::render {
namespace {

// The matrix is stored column by column, and v is a point, with an implied w of 1.
void Multiply(const Mat4& m, const Vec3& v, float out[4]) {
  for (int r = 0; r < 4; ++r)
    out[r] = m.m[r] * v.x + m.m[4 + r] * v.y + m.m[8 + r] * v.z + m.m[12 + r];
}

// The point of a w x h box that align names, from its lower-left corner.
void AlignPoint(GlRenderer::LabelAlign align, float w, float h, float& x, float& y) {
  using Align = GlRenderer::LabelAlign;
  // Both axes start at the middle, so a case sets only the axis it moves: kLeft leaves the label
  // centred vertically.
  float fx = 0.5f;
  float fy = 0.5f;
  switch (align) {
    case Align::kCenter:
      break;
    case Align::kBottomLeft:
      fx = 0, fy = 0;
      break;
    case Align::kLeft:
      fx = 0;
      break;
    case Align::kBottom:
      fy = 0;
      break;
    case Align::kTopLeft:
      fx = 0, fy = 1;
      break;
    case Align::kTop:
      fy = 1;
      break;
    case Align::kTopRight:
      fx = 1, fy = 1;
      break;
    case Align::kRight:
      fx = 1;
      break;
    case Align::kBottomRight:
      fx = 1, fy = 0;
      break;
  }
  x = fx * w;
  y = fy * h;
}

}  // namespace

// Returns room for count floats, which the caller must fill, as it may hold values from an earlier
// frame. The pointer holds only until the next Grow, which may move the data.
float* FloatStream::Grow(std::size_t count) {
  if (m_size + count > m_capacity) {
    // Doubling keeps repeated growth cheap. From 100 with 90 used, 30 more give 200, and 300 more
    // give 390.
    m_capacity = std::max(m_capacity * 2, m_size + count);
    auto bigger = std::make_unique<float[]>(m_capacity);
    std::copy(m_data.get(), m_data.get() + m_size, bigger.get());
    m_data = std::move(bigger);
  }
  float* p = m_data.get() + m_size;
  m_size += count;
  return p;
}

void FloatStream::Append(const float* p, std::size_t count) {
  std::copy(p, p + count, Grow(count));
}

void Frame::Reset(int width, int height, float ratio, std::size_t maxTexts) {
  m_width = width;
  m_height = height;
  m_ratio = ratio;
  m_maxTexts = maxTexts;
  records.clear();
  retainedDraws.clear();
  for (FloatStream& s : stream) {
    s.Clear();
    // Every stream opens with the pad segment, so texts' segments start after it.
    s.Append(StreamSegment::kPad, StreamSegment::kFloats);
  }
  pending = GlRenderer::FrameStats{};
}

bool Frame::AddRecord(const float* column0, const float* column1, const float* column3,
                      const Style& style) {
  // The limit is checked before anything is written, so a dropped text leaves only its count
  // behind.
  if (Texts() >= m_maxTexts) {
    ++pending.droppedTexts;
    return false;
  }
  // New floats are zero, so those of the record not set below stay zero.
  records.resize(records.size() + kFloatsPerText, 0.0f);
  float* r = records.data() + records.size() - kFloatsPerText;
  std::copy(column0, column0 + 4, r);
  std::copy(column1, column1 + 4, r + 4);
  std::copy(column3, column3 + 4, r + 8);
  std::copy(style.color, style.color + 4, r + 12);
  r[16] = style.width * m_ratio;
  return true;
}

// The matrix's third column is skipped: it only multiplies z, which flat text does not have.
bool Frame::AddTextRecord(const Mat4& mvp, const Style& style) {
  return AddRecord(mvp.m, mvp.m + 4, mvp.m + 12, style);
}

// The label's matrix moves the projected anchor by pixelsPerUnit pixels per
// unit, in clip space (times w), so the shader draws labels and texts alike.
bool Frame::AddLabelRecord(float w, float h, const Vec3& anchor, const Mat4& viewProjection,
                           float pixelsPerUnit, const Style& style, Align align) {
  float clip[4];
  Multiply(viewProjection, anchor, clip);
  // Written as a negation so that a NaN is refused too, along with anchors behind the eye. These
  // are not counted as dropped.
  if (!(clip[3] > 0.0f)) return false;
  float ax = 0;
  float ay = 0;
  AlignPoint(align, w, h, ax, ay);
  // Clip space is 2 wide, hence the 2. The factor w cancels in the perspective divide, so the
  // label keeps its pixel size at any distance.
  const float sx = 2 * pixelsPerUnit * m_ratio / static_cast<float>(m_width) * clip[3];
  const float sy = 2 * pixelsPerUnit * m_ratio / static_cast<float>(m_height) * clip[3];
  const float column0[4] = {sx, 0, 0, 0};
  const float column1[4] = {0, sy, 0, 0};
  const float column3[4] = {clip[0] - ax * sx, clip[1] - ay * sy, clip[2], clip[3]};
  return AddRecord(column0, column1, column3, style);
}

bool Frame::AddScreenRecord(float w, float h, float x, float y, float pixelsPerUnit,
                            const Style& style, Align align) {
  float ax = 0;
  float ay = 0;
  AlignPoint(align, w, h, ax, ay);
  const auto width = static_cast<float>(m_width);
  const auto height = static_cast<float>(m_height);
  const float sx = 2 * pixelsPerUnit * m_ratio / width;
  const float sy = 2 * pixelsPerUnit * m_ratio / height;
  // Window y grows down from the top; GL's grows up from the bottom.
  const float column0[4] = {sx, 0, 0, 0};
  const float column1[4] = {0, sy, 0, 0};
  // With ratio 1 in a window 800 wide, x = 400 gives 0, the middle. As w is 1, the divide changes
  // nothing.
  const float column3[4] = {2 * x * m_ratio / width - 1 - ax * sx,
                            1 - 2 * y * m_ratio / height - ay * sy, 0, 1};
  return AddRecord(column0, column1, column3, style);
}

// The per-segment path, read straight from the strokes: a handful of
// instructions each.
void Frame::StreamText(const VelString& text, bool depthTest) {
  const std::uint32_t strokes = text.GetStrokeCount();
  auto stroke = [&text](std::size_t i) -> const VelStrokeChar& {
    return text.GetStroke(static_cast<std::uint32_t>(i));
  };
  // Counting first allows a single Grow, so p stays valid through the whole loop.
  std::size_t segments = 0;
  for (std::uint32_t i = 0; i < strokes; ++i) segments += stroke(i).GetNumSegments();
  float* p = stream[depthTest ? 1 : 0].Grow(segments * StreamSegment::kFloats);
  const auto index = static_cast<float>(Texts() - 1);
  detail::ForEachPlacedGlyph(
      strokes, stroke, text.GetHeight(),
      [&p, index](const Segment2i* s, std::uint32_t count, float x, float y) {
        for (const Segment2i* end = s + count; s != end; ++s, p += StreamSegment::kFloats)
          StreamSegment::Write(p, x + static_cast<float>(s->x1), y + static_cast<float>(s->y1),
                               index, x + static_cast<float>(s->x2), y + static_cast<float>(s->y2));
      });
}

void Frame::StreamVertices(const std::vector<float>& vertices, bool depthTest) {
  float* p = stream[depthTest ? 1 : 0].Grow(vertices.size());
  const auto index = static_cast<float>(Texts() - 1);
  std::copy(vertices.begin(), vertices.end(), p);
  // Stamps the newest record's index on each segment, over whatever the source had there. The
  // vertices must be whole segments.
  for (float* end = p + vertices.size(); p < end; p += StreamSegment::kFloats)
    p[StreamSegment::kText] = index;
}

// Blocks take the general path, through a buffer kept from frame to frame,
// so a block drawn every frame allocates nothing.
void Frame::StreamBlock(const TextBlock& block, bool depthTest) {
  // Cleared first because the block appends to what is there.
  m_vertices.clear();
  block.AppendLineVertices(m_vertices);
  StreamVertices(m_vertices, depthTest);
}

void Frame::StreamBound(float w, float h, bool depthTest) {
  // The first corner is repeated so that edge i always runs from corner i to i + 1.
  const float corners[5][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
  m_vertices.resize(4 * StreamSegment::kFloats);
  for (std::size_t i = 0; i < 4; ++i)
    StreamSegment::Write(&m_vertices[i * StreamSegment::kFloats], corners[i][0], corners[i][1], 0,
                         corners[i + 1][0], corners[i + 1][1]);
  StreamVertices(m_vertices, depthTest);
}

// Drops every queued draw of this handle and keeps the others in order.
void Frame::ForgetRetained(GlRenderer::TextHandle handle) {
  retainedDraws.erase(
      std::remove_if(retainedDraws.begin(), retainedDraws.end(),
                     [handle](const RetainedDraw& d) { return d.handle == handle; }),
      retainedDraws.end());
}

}  // namespace qv::render
