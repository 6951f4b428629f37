#pragma once
// The texts queued for one frame, with no GL: their records (matrix, colour,
// width) and their segments in the instance streams the shader reads.
#include <cstddef>
#include <memory>
#include <vector>

#include "qv/GlRenderer.h"
#include "render/Shaders.h"

namespace qv::render {

/// One segment of an instance stream: (x1, y1, text, x2, y2, 0), the layout
/// of AppendLineVertices with the text's record index in the first z. A
/// stream starts with a pad and ends with EndPads() more, so every segment
/// has neighbours and the last instance is filled with segments that draw
/// nothing (text -1).
struct StreamSegment {
  static constexpr std::size_t kFloats = 6;
  static constexpr std::size_t kBytes = kFloats * sizeof(float);
  static constexpr std::size_t kEndBytes = 3 * sizeof(float);  // offset of (x2, y2, 0)
  static constexpr std::size_t kText = 2;                      // where the index goes
  static constexpr float kPad[kFloats] = {0, 0, -1, 0, 0, 0};

  static void Write(float* p, float x1, float y1, float text, float x2, float y2) {
    p[0] = x1;
    p[1] = y1;
    p[kText] = text;
    p[3] = x2;
    p[4] = y2;
    p[5] = 0.0f;
  }
  /// Pads after count segments: the last instance's empty places and its
  /// neighbour.
  static constexpr std::size_t EndPads(std::size_t count) {
    return 1 + (kSegmentsPerInstance - count % kSegmentsPerInstance) % kSegmentsPerInstance;
  }
};

/// Floats appended frame after frame. Unlike std::vector::resize, growing
/// writes nothing: the caller fills what it grows by.
class FloatStream {
 public:
  float* Grow(std::size_t count);
  void Append(const float* p, std::size_t count);
  void Clear() noexcept { m_size = 0; }
  std::size_t size() const noexcept { return m_size; }
  const float* data() const noexcept { return m_data.get(); }

 private:
  std::unique_ptr<float[]> m_data;
  std::size_t m_size = 0;
  std::size_t m_capacity = 0;
};

/// What one frame queues: kFloatsPerText floats of record per text, and
/// segment streams for texts with and without depth test.
class Frame {
 public:
  static constexpr std::size_t kFloatsPerText = std::size_t{kTexelsPerText} * 4;
  using Style = GlRenderer::StrokeStyle;
  using Align = GlRenderer::LabelAlign;

  struct RetainedDraw {
    GlRenderer::TextHandle handle;
    std::size_t record;
    bool depthTest;
  };

  Frame() { Reset(1, 1, 1.0f, 0); }

  /// Empties the frame, for a viewport of width x height framebuffer pixels
  /// at ratio of them per window pixel, holding at most maxTexts texts.
  void Reset(int width, int height, float ratio, std::size_t maxTexts);

  /// Each appends the record of a text and returns false, counting it as
  /// dropped, when the frame is full (or a label's anchor is behind the
  /// eye, not counted). The text frame maps through mvp; a label's box
  /// (w x h font units) is placed at anchor projected by viewProjection; a
  /// screen text's at window pixel (x, y) from the top left.
  bool AddTextRecord(const Mat4& mvp, const Style& style);
  bool AddLabelRecord(float w, float h, const Vec3& anchor, const Mat4& viewProjection,
                      float pixelsPerUnit, const Style& style, Align align);
  bool AddScreenRecord(float w, float h, float x, float y, float pixelsPerUnit, const Style& style,
                       Align align);

  /// Queue segments for the last record.
  void StreamText(const VelString& text, bool depthTest);
  void StreamBlock(const TextBlock& block, bool depthTest);
  void StreamBound(float w, float h, bool depthTest);
  void AddRetainedDraw(GlRenderer::TextHandle handle, bool depthTest) {
    retainedDraws.push_back({handle, Texts() - 1, depthTest});
  }
  /// Forgets the draws of a released text.
  void ForgetRetained(GlRenderer::TextHandle handle);

  std::size_t Texts() const noexcept { return records.size() / kFloatsPerText; }
  int Width() const noexcept { return m_width; }
  int Height() const noexcept { return m_height; }

  std::vector<float> records;
  FloatStream stream[2];  // [depthTest]
  std::vector<RetainedDraw> retainedDraws;
  GlRenderer::FrameStats pending;

 private:
  // The record of a text drawn through the columns 0, 1 and 3 of a matrix
  // (the z column meets only z = 0).
  bool AddRecord(const float* column0, const float* column1, const float* column3,
                 const Style& style);
  void StreamVertices(const std::vector<float>& vertices, bool depthTest);

  int m_width = 1;
  int m_height = 1;
  float m_ratio = 1.0f;
  std::size_t m_maxTexts = 0;
  std::vector<float> m_vertices;  // a block's or a bound's, kept from frame to frame
};

}  // namespace qv::render
