// GlRenderer's promises on every path a text takes (streamed, retained,
// label, screen, bound; texts and blocks): depth testing, each text's own
// record however many there are, the bytes a frame sends, bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "RendererFixture.h"

namespace {

using qv::GlRenderer;
using qvtest::Glyph;
using qvtest::Green;
using qvtest::kSize;
using qvtest::LitPixels;
using qvtest::Path;
using qvtest::PathName;
using qvtest::PixelMatrix;
using qvtest::Queue;
using qvtest::Red;
using qvtest::RendererTest;
using TestGl = qvtools::GlCalls;

// Clears colour, and depth to 1 except the window's right half (x >= 128),
// cleared to near.
void ClearWithNearRightHalf(const TestGl& t, float near) {
  glClear(GL_COLOR_BUFFER_BIT);
  t.ClearDepthf(1.0f);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(kSize / 2, 0, kSize, kSize);
  t.ClearDepthf(near);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

// Lit pixels left and right of the window's middle.
void CountHalves(const qvtools::RgbaImage& image, int& left, int& right) {
  left = 0;
  right = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) (x < kSize / 2 ? left : right) += Red(image, x, y) > 127;
}

// Draws text by path across both halves, at clip depth z (window depth
// (z + 1) / 2), against a right half cleared to near.
template <typename Text>
void CheckDepth(RendererTest& test, GlRenderer& renderer, const Text& text) {
  const TestGl t;
  const struct {
    const char* name;
    bool depthTest;
    float near;  // the right half's depth
    float z;     // the text's clip depth
    bool rightShows;
  } cases[] = {
      {"in front of nearer geometry, no depth test", false, 0.25f, 0, true},
      {"behind nearer geometry", true, 0.25f, 0, false},
      {"at the same depth (GL_LEQUAL)", true, 0.5f, 0, true},
      {"farther than the text's own z", true, 0.6f, 0.5f, false},
      {"in front at its own z", true, 0.8f, 0.5f, true},
  };
  for (const Path path : {Path::kAdd, Path::kBound, Path::kLabel, Path::kScreen, Path::kRetained}) {
    for (const auto& c : cases) {
      if (path == Path::kScreen && c.z != 0) continue;  // screen texts lie at depth 0
      SCOPED_TRACE(testing::Message() << PathName(path) << ": " << c.name);
      ClearWithNearRightHalf(t, c.near);
      GlRenderer::StrokeStyle style = RendererTest::White(2);
      style.depthTest = c.depthTest;
      renderer.Begin();
      const GlRenderer::TextHandle handle = Queue(renderer, path, text, 1.5f, 40, 100, style, c.z);
      renderer.End();
      renderer.Release(handle);
      int left = 0;
      int right = 0;
      CountHalves(test.TakePicture(), left, right);
      EXPECT_GT(left, 30);
      EXPECT_EQ(right > 30, c.rightShows) << right << " lit on the right";
    }
  }

  // The text writes no depth: a second one behind the first, where it
  // overlaps it, still shows.
  for (const Path path : {Path::kAdd, Path::kBound, Path::kLabel, Path::kScreen, Path::kRetained}) {
    SCOPED_TRACE(testing::Message() << PathName(path) << ": no depth writes");
    ClearWithNearRightHalf(t, 1.0f);
    GlRenderer::StrokeStyle style = RendererTest::White(2);
    style.depthTest = true;
    renderer.Begin();
    const GlRenderer::TextHandle first = Queue(renderer, path, text, 1.5f, 40, 100, style, -0.5f);
    renderer.End();
    std::fill(style.color, style.color + 3, 0.0f);
    style.color[1] = 1;
    renderer.Begin();
    const GlRenderer::TextHandle second = Queue(renderer, path, text, 1.5f, 40, 100, style, 0.5f);
    renderer.End();
    renderer.Release(first);
    renderer.Release(second);
    const qvtools::RgbaImage image = test.TakePicture();
    int green = 0;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4)
      green += image.pixels[i] < 5 && image.pixels[i + 1] > 250;  // the second's, not white
    EXPECT_GT(green, 60);
  }
}

TEST_P(RendererTest, EveryPathIsDepthTestedAsItsStyleSays) {
  {
    SCOPED_TRACE("text");
    CheckDepth(*this, *renderer_, qv::VelString("HHHHHH"));
  }
  {
    SCOPED_TRACE("block");
    CheckDepth(*this, *renderer_, qv::TextBlock("HHHHHH", {}));
  }
}

TEST_P(RendererTest, RetainedTextsKeepTheirOwnRecords) {
  // Streamed and retained texts, the same retained text twice, in rows of
  // their own, each in its own colour and each depth setting; after 0 or 40
  // texts drawn with width 0 (nothing), so that the records go by both
  // paths.
  const qv::VelString line = Glyph({{0, 0, 20, 0}});
  const GlRenderer::TextHandle a = renderer_->Upload(line);
  const GlRenderer::TextHandle b = renderer_->Upload(Glyph({{0, 0, 20, 0}, {20, 0, 20, 4}}));
  const struct {
    GlRenderer::TextHandle handle;  // 0: streamed
    int row;
    float red;
    bool depthTest;
  } texts[] = {
      {0, 30, 0.2f, false}, {a, 60, 0.4f, false}, {0, 90, 0.5f, true},
      {b, 120, 0.6f, true}, {a, 150, 0.8f, true}, {b, 180, 1.0f, false},
  };
  for (const int fillers : {0, 40}) {
    SCOPED_TRACE(testing::Message() << fillers << " texts before");
    renderer_->Begin();
    for (int i = 0; i < fillers; ++i) renderer_->Add(line, PixelMatrix(1, 0, 0), White(0));
    for (const auto& t : texts) {
      GlRenderer::StrokeStyle style = White(3);
      style.color[0] = t.red;
      style.depthTest = t.depthTest;
      const qv::Mat4 m = PixelMatrix(4, 40, t.row);
      if (t.handle == 0) {
        renderer_->Add(line, m, style);
      } else {
        renderer_->AddRetained(t.handle, m, style);
      }
    }
    renderer_->End();
    EXPECT_EQ(renderer_->GetFrameStats().drawCalls, 2 + 4);
    const qvtools::RgbaImage image = TakePicture();
    for (const auto& t : texts) {
      // The stroke runs from x 48 to 128 on its row, 3 pixels wide.
      EXPECT_NEAR(Red(image, 88, t.row), std::lround(255 * t.red), 1) << "row " << t.row;
      EXPECT_EQ(Red(image, 88, t.row + 4), 0) << "above row " << t.row;
      EXPECT_EQ(Red(image, 48 - 4, t.row), 0) << "left of row " << t.row;
    }
  }
  renderer_->Release(a);
  renderer_->Release(b);
}

TEST_P(RendererTest, EachOfHundredsOfTextsKeepsItsRecord) {
  // Records go 128 to a row of the record texture; counts around and past
  // whole rows leave every kind of last row. Text i: a short stroke in a
  // 12-pixel cell of a 21 x 21 grid, in a colour of its own.
  const qv::VelString dash = Glyph({{0, 0, 6, 0}});
  for (const int count : {33, 127, 128, 129, 256, 300, 441}) {
    SCOPED_TRACE(testing::Message() << count << " texts");
    renderer_->Begin();
    for (int i = 0; i < count; ++i) {
      GlRenderer::StrokeStyle style = White(3);
      style.color[0] = static_cast<float>(i % 17 + 1) / 17;
      style.color[1] = static_cast<float>(i / 17 + 1) / 27;
      renderer_->Add(dash, PixelMatrix(1, 2 + 12 * (i % 21), 4 + 12 * (i / 21)), style);
    }
    renderer_->End();
    EXPECT_EQ(renderer_->GetFrameStats().drawCalls, 1);
    const qvtools::RgbaImage image = TakePicture();
    for (int i = 0; i < count; ++i) {
      // The stroke runs from x + 2 to x + 8 of its cell.
      const int x = 2 + 12 * (i % 21) + 5;
      const int y = 4 + 12 * (i / 21);
      EXPECT_NEAR(Red(image, x, y), std::lround(255.0 * (i % 17 + 1) / 17), 1) << "text " << i;
      EXPECT_NEAR(Green(image, x, y), std::lround(255.0 * (i / 17 + 1) / 27), 1) << "text " << i;
    }
  }
}

TEST_P(RendererTest, FrameSendsItsRecordsAndPaddedStreamsExactly) {
  // A stream holds a pad, its segments, and pads up to a whole instance of
  // four plus one more: 24 bytes each. A record is 80 bytes.
  auto streamBytes = [](std::size_t segments) -> std::size_t {
    return segments == 0 ? 0 : (1 + 4 * ((segments + 3) / 4) + 1) * 24;
  };
  const GlRenderer::TextHandle retained = renderer_->Upload(qv::VelString("retained"));
  for (int plain = 0; plain <= 9; ++plain) {
    for (const int tested : {0, 1, 3, 4, 6}) {
      SCOPED_TRACE(testing::Message() << plain << " + " << tested << " dashes");
      const qv::VelString plainText(std::string(static_cast<std::size_t>(plain), '-'));
      const qv::VelString testedText(std::string(static_cast<std::size_t>(tested), '-'));
      std::vector<float> v;
      plainText.AppendLineVertices(v);
      const std::size_t plainSegments = v.size() / 6;
      v.clear();
      testedText.AppendLineVertices(v);
      const std::size_t testedSegments = v.size() / 6;
      GlRenderer::StrokeStyle depth = White(1);
      depth.depthTest = true;
      renderer_->Begin();
      renderer_->Add(plainText, PixelMatrix(1, 10, 10), White(1));
      renderer_->Add(testedText, PixelMatrix(1, 10, 50), depth);
      renderer_->AddRetained(retained, PixelMatrix(1, 10, 90), White(1));
      renderer_->End();
      const std::size_t texts = (plain > 0) + (tested > 0) + 1;
      const GlRenderer::FrameStats& stats = renderer_->GetFrameStats();
      EXPECT_EQ(stats.bytesUploaded,
                texts * 80 + streamBytes(plainSegments) + streamBytes(testedSegments));
      EXPECT_EQ(stats.drawCalls, static_cast<int>((plain > 0) + (tested > 0) + 1));
    }
  }
  renderer_->Release(retained);
}

TEST_P(RendererTest, BoundsOutlineTheirWholeFrame) {
  qv::TextBlockOptions vertical;
  vertical.writingMode = qv::WritingMode::kVertical;
  qv::TextBlockOptions wrapped;
  wrapped.maxLineLength = 100;
  const qv::VelString text("Wide text\nx");
  const qv::TextBlock block("wide block, lines", wrapped);
  const qv::TextBlock column("\x8f\x63\x8f\x91\x82\xab", vertical);  // tate-gaki
  const struct {
    const char* name;
    float width;
    float height;
    std::function<void(GlRenderer&, const qv::Mat4&)> add;
  } cases[] = {
      {"text", text.GetWidth(), text.GetHeight(),
       [&](GlRenderer& r, const qv::Mat4& m) { r.AddBound(text, m, White(1)); }},
      {"block", block.GetWidth(), block.GetHeight(),
       [&](GlRenderer& r, const qv::Mat4& m) { r.AddBound(block, m, White(1)); }},
      {"vertical block", column.GetWidth(), column.GetHeight(),
       [&](GlRenderer& r, const qv::Mat4& m) { r.AddBound(column, m, White(1)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.width, c.height);
    renderer_->Begin();
    c.add(*renderer_, PixelMatrix(1, 20, 20));
    renderer_->End();
    EXPECT_EQ(qvtest::ExpectRectangleOutline(TakePicture(), 20.5f, 20.5f, 20.5f + c.width,
                                             20.5f + c.height),
              4);
  }
}

}  // namespace

TEST_P(RendererTest, NothingBehindTheEyeIsDrawn) {
  // A camera at the origin looking down -Z. Behind it, a projected point
  // would land mirrored in the view; the renderer draws none of it.
  const qv::Mat4 viewProjection = qv::Perspective(90, 1, 0.1f, 100);
  const qv::VelString text("HHHH");
  const qv::TextBlock block("HHHH", {});
  for (const float z : {-5.0f, 5.0f}) {
    SCOPED_TRACE(z < 0 ? "in front" : "behind");
    const qv::Mat4 mvp = viewProjection * qv::Translate(-1, -0.5f, z) * qv::Scale(0.02f);
    renderer_->Begin();
    renderer_->Add(text, mvp, White(2));
    renderer_->AddBound(block, mvp, White(2));
    renderer_->AddLabel(text, {0, 0.5f, z}, viewProjection, 1.5f, White(2));
    renderer_->End();
    const qvtools::RgbaImage image = TakePicture();
    if (z < 0) {
      EXPECT_GT(LitPixels(image), 200);
    } else {
      EXPECT_EQ(LitPixels(image, 0), 0);
      EXPECT_EQ(renderer_->GetFrameStats().droppedTexts, 0u);  // skipped, not dropped
    }
  }
  // A matrix negated whole gives every point the same place on screen and
  // a negative w: behind the eye, where the GL would clip it all.
  qv::Mat4 behind = PixelMatrix(2, 20, 100);
  for (float& e : behind.m) e = -e;
  renderer_->Begin();
  renderer_->Add(text, behind, White(2));
  renderer_->Add(block, behind, White(2));
  renderer_->AddBound(text, behind, White(2));
  renderer_->AddLabel(text, {0, 0, 0}, behind, 1.5f, White(2));
  renderer_->End();
  EXPECT_EQ(LitPixels(TakePicture(), 0), 0);
  // A label behind the eye is skipped whole: nothing is sent for it.
  renderer_->Begin();
  renderer_->AddLabel(text, {0, 0, 0}, behind, 1.5f, White(2));
  renderer_->AddLabel(block, {0, 0, 0}, behind, 1.5f, White(2));
  renderer_->End();
  EXPECT_EQ(renderer_->GetFrameStats().bytesUploaded, 0u);
  EXPECT_EQ(renderer_->GetFrameStats().drawCalls, 0);
}

TEST_P(RendererTest, TextsBeyondTheFrameLimitAreDroppedAndCounted) {
  const std::size_t limit = renderer_->GetMaxTextsPerFrame();
  EXPECT_GE(limit, 65536u);
  // Bounds of width 0: four segments each that draw nothing, so the frame
  // costs little however many texts it has.
  const qv::VelString text("x");
  GlRenderer::StrokeStyle none = White(0);
  renderer_->Begin();
  for (std::size_t i = 0; i < limit + 3; ++i) renderer_->AddBound(text, PixelMatrix(1, 0, 0), none);
  renderer_->Add(text, PixelMatrix(2, 20, 100), White(2));  // beyond too: not drawn
  renderer_->End();
  const GlRenderer::FrameStats& stats = renderer_->GetFrameStats();
  EXPECT_EQ(stats.droppedTexts, 4u);
  EXPECT_EQ(stats.segments, 4 * limit);
  EXPECT_EQ(LitPixels(TakePicture(), 0), 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
