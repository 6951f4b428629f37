// GlRenderer's frame: the viewport it draws for, the device pixel ratio,
// texts in window pixels, calls out of order, moved-from and abandoned
// renderers, what a call copies and whose handles are whose.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "RendererFixture.h"

namespace {

using qv::GlRenderer;
using qvtest::Box;
using qvtest::Glyph;
using qvtest::InkBox;
using qvtest::kSize;
using qvtest::LitPixels;
using qvtest::Path;
using qvtest::PathName;
using qvtest::PixelMatrix;
using qvtest::Queue;
using qvtest::Red;
using qvtest::RendererTest;
using qvtools::GlProfile;
using Align = GlRenderer::LabelAlign;

// Font units to the clip space of a viewport of w x h pixels: scale pixels
// per unit, the text's origin on the centre of its pixel (x, y).
qv::Mat4 ViewportMatrix(float scale, int x, int y, int w, int h) {
  const auto fw = static_cast<float>(w);
  const auto fh = static_cast<float>(h);
  return {{2 * scale / fw, 0, 0, 0, 0, 2 * scale / fh, 0, 0, 0, 0, 1, 0,
           2 * (static_cast<float>(x) + 0.5f) / fw - 1, 2 * (static_cast<float>(y) + 0.5f) / fh - 1,
           0, 1}};
}

// Lit pixels (red above 250) in column x from y0 to y1.
int LitInColumn(const qvtools::RgbaImage& image, int x, int y0, int y1) {
  int lit = 0;
  for (int y = y0; y <= y1; ++y) lit += Red(image, x, y) > 250;
  return lit;
}

// The coverage summed down column x from y0 to y1, in pixels: a stroke's
// width across.
double CoverageInColumn(const qvtools::RgbaImage& image, int x, int y0, int y1) {
  double sum = 0;
  for (int y = y0; y <= y1; ++y) sum += Red(image, x, y) / 255.0;
  return sum;
}

TEST_P(RendererTest, BeginTakesTheViewportAndEndReportsAMismatch) {
  // A 3-pixel stroke along viewport row 32, from viewport x 24 to 64; with
  // the right size it is 3 pixels thick at viewport x 44.
  const qv::VelString line = Glyph({{0, 0, 20, 0}});
  const struct {
    int viewport[4];
    int beginWidth;  // 0: Begin()
    int beginHeight;
    bool mismatch;
  } cases[] = {
      {{0, 0, kSize, kSize}, 0, 0, false},    {{32, 16, 128, 64}, 0, 0, false},
      {{32, 16, 128, 64}, 128, 64, false},    {{0, 0, kSize, kSize}, 128, 128, true},
      {{0, 0, 128, 128}, kSize, kSize, true}, {{32, 16, 128, 64}, 128, 65, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "viewport " << c.viewport[0] << "," << c.viewport[1] << " " << c.viewport[2]
                 << "x" << c.viewport[3] << ", Begin " << c.beginWidth << "x" << c.beginHeight);
    glViewport(c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    if (c.beginWidth == 0) {
      renderer_->Begin();
    } else {
      renderer_->Begin(c.beginWidth, c.beginHeight);
    }
    renderer_->Add(line, ViewportMatrix(2, 20, 32, c.viewport[2], c.viewport[3]), White(3));
    renderer_->End();
    const GlRenderer::FrameStats& stats = renderer_->GetFrameStats();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(stats.viewport[i], c.viewport[i]) << "viewport " << i;
    EXPECT_EQ(stats.viewportMismatch, c.mismatch);
    const qvtools::RgbaImage image = TakePicture();
    const int x = c.viewport[0] + 44;
    const int y = c.viewport[1] + 32;
    if (!c.mismatch) {
      EXPECT_EQ(LitInColumn(image, x, y - 10, y + 10), 3);
      EXPECT_GT(Red(image, x, y), 250);
      EXPECT_EQ(Red(image, c.viewport[0] + 24 - 4, y), 0);  // the stroke starts where it should
    } else {
      EXPECT_NE(LitInColumn(image, x, y - 10, y + 10), 3);
    }
  }
  glViewport(0, 0, kSize, kSize);
}

TEST_P(RendererTest, DevicePixelRatioScalesWidthsLabelsAndScreenPlaces) {
  const qv::VelString line = Glyph({{0, 0, 20, 0}});
  const qv::VelString text("Hi");
  const qv::Mat4 identity = PixelMatrix(kSize / 2.0f, kSize / 2, kSize / 2);
  std::vector<float> v;
  text.AppendLineVertices(v);
  float left = 1e9f;
  float top = -1e9f;
  for (std::size_t i = 0; i < v.size(); i += 3) {
    left = std::min(left, v[i]);
    top = std::max(top, v[i + 1]);
  }
  int labelWidthAtOne = 0;
  for (const float ratio : {1.0f, 1.5f, 2.0f}) {
    for (const bool sized : {false, true}) {
      SCOPED_TRACE(testing::Message() << "ratio " << ratio << (sized ? ", sized" : ""));
      auto begin = [&] {
        if (sized) {
          renderer_->Begin(kSize, kSize, ratio);
        } else {
          renderer_->Begin(ratio);
        }
      };
      // Width 2 window pixels: 2 * ratio framebuffer pixels.
      begin();
      renderer_->Add(line, PixelMatrix(4, 40, 200), White(2));
      renderer_->End();
      EXPECT_NEAR(CoverageInColumn(TakePicture(), 80, 190, 210), 2 * ratio, 0.1);

      // A label of 2 window pixels per unit: 2 * ratio framebuffer pixels.
      begin();
      renderer_->AddLabel(text, {0, 0, 0}, identity, 2.0f, White(1));
      renderer_->End();
      const Box label = InkBox(TakePicture(), 64);
      ASSERT_GE(label.x1, 0);
      if (ratio == 1.0f) labelWidthAtOne = label.x1 - label.x0;
      EXPECT_NEAR(label.x1 - label.x0, ratio * static_cast<float>(labelWidthAtOne), 2);

      // The same text on screen, its box's top-left corner at window (30, 40).
      begin();
      renderer_->AddScreen(text, 30, 40, 2.0f, White(1));
      renderer_->End();
      const Box screen = InkBox(TakePicture(), 64);
      ASSERT_GE(screen.x1, 0);
      EXPECT_NEAR(screen.x1 - screen.x0, label.x1 - label.x0, 1);
      EXPECT_NEAR(screen.x0, ratio * (30 + 2 * left), 1.5);
      EXPECT_NEAR(screen.y1, kSize - ratio * (40 + 2 * (text.GetHeight() - top)), 1.5);
    }
  }
}

TEST_P(RendererTest, RatiosThatAreNotPositiveNumbersCountAsOne) {
  const qv::VelString text("Hi!");
  renderer_->Begin(kSize, kSize, 1.0f);
  renderer_->AddScreen(text, 20, 20, 2.0f, White(2));
  renderer_->End();
  const qvtools::RgbaImage one = TakePicture();
  ASSERT_GT(LitPixels(one), 50);
  for (const float ratio : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(ratio);
    renderer_->Begin(ratio);
    renderer_->AddScreen(text, 20, 20, 2.0f, White(2));
    renderer_->End();
    EXPECT_EQ(TakePicture().pixels, one.pixels);
  }
}

// The ink of text drawn 1.5 pixels per unit with its box's align point at
// window (128, 128), by AddScreen and AddLabel,
// lies where the point and the segments put it.
template <typename Text>
void CheckAlignments(RendererTest& test, GlRenderer& renderer, const Text& text) {
  const struct {
    Align align;
    float fx;  // the point, as fractions of the box from its lower-left corner
    float fy;
  } cases[] = {
      {Align::kCenter, 0.5f, 0.5f}, {Align::kBottomLeft, 0, 0}, {Align::kLeft, 0, 0.5f},
      {Align::kBottom, 0.5f, 0},    {Align::kTopLeft, 0, 1},    {Align::kTop, 0.5f, 1},
      {Align::kTopRight, 1, 1},     {Align::kRight, 1, 0.5f},   {Align::kBottomRight, 1, 0},
  };
  std::vector<float> v;
  text.AppendLineVertices(v);
  ASSERT_FALSE(v.empty());
  float ink[4] = {1e9f, 1e9f, -1e9f, -1e9f};  // the segments' extent
  for (std::size_t i = 0; i < v.size(); i += 3) {
    ink[0] = std::min(ink[0], v[i]);
    ink[1] = std::min(ink[1], v[i + 1]);
    ink[2] = std::max(ink[2], v[i]);
    ink[3] = std::max(ink[3], v[i + 1]);
  }
  const qv::Mat4 identity = PixelMatrix(kSize / 2.0f, kSize / 2, kSize / 2);
  for (const auto& c : cases) {
    for (const bool label : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << "align " << static_cast<int>(c.align) << (label ? ", label" : ", screen"));
      renderer.Begin();
      if (label) {
        // Lands at window (128, 128) under identity.
        renderer.AddLabel(text, {-0.5f / 128, -0.5f / 128, 0}, identity, 1.5f,
                          RendererTest::White(1), c.align);
      } else {
        renderer.AddScreen(text, 128, 128, 1.5f, RendererTest::White(1), c.align);
      }
      renderer.End();
      const Box b = InkBox(test.TakePicture(), 64);
      const float ax = c.fx * text.GetWidth();
      const float ay = c.fy * text.GetHeight();
      EXPECT_NEAR(b.x0, 128 + 1.5f * (ink[0] - ax), 1.5);
      EXPECT_NEAR(b.x1, 128 + 1.5f * (ink[2] - ax), 1.5);
      EXPECT_NEAR(b.y0, 128 + 1.5f * (ink[1] - ay), 1.5);
      EXPECT_NEAR(b.y1, 128 + 1.5f * (ink[3] - ay), 1.5);
    }
  }
}

TEST_P(RendererTest, ScreenTextsAndLabelsSitOnTheirAlignPoint) {
  {
    SCOPED_TRACE("text");
    CheckAlignments(*this, *renderer_, qv::VelString("Ab\nc"));
  }
  {
    SCOPED_TRACE("block");
    qv::TextBlockOptions options;
    options.maxLineLength = 70;
    CheckAlignments(*this, *renderer_, qv::TextBlock("Ab cd", options));
  }
}

TEST_P(RendererTest, TextsOutsideAFrameAreCountedNotDrawn) {
  const qv::VelString text("late");
  const qv::TextBlock block("late", {});
  const qv::Mat4 m = PixelMatrix(2, 20, 100);
  const GlRenderer::TextHandle handle = renderer_->Upload(text);
  ASSERT_NE(handle, 0u);
  auto queueAll = [&] {
    renderer_->Add(text, m, White(2));
    renderer_->AddBound(text, m, White(2));
    renderer_->AddLabel(text, {0, 0, 0}, m, 1, White(2));
    renderer_->AddScreen(text, 10, 10, 1, White(2));
    renderer_->AddRetained(handle, m, White(2));
    renderer_->Add(block, m, White(2));
    renderer_->AddBound(block, m, White(2));
    renderer_->AddLabel(block, {0, 0, 0}, m, 1, White(2));
    renderer_->AddScreen(block, 10, 10, 1, White(2));
  };
  constexpr std::size_t kQueued = 9;

  // Before the first Begin.
  queueAll();
  renderer_->End();
  EXPECT_EQ(renderer_->GetFrameStats().textsOutsideFrame, kQueued);
  EXPECT_EQ(renderer_->GetFrameStats().drawCalls, 0);
  EXPECT_EQ(LitPixels(TakePicture()), 0);

  // After End: not drawn by the next End, nor by a frame begun later.
  renderer_->Begin();
  renderer_->Add(text, m, White(2));
  renderer_->End();
  EXPECT_EQ(renderer_->GetFrameStats().textsOutsideFrame, 0u);
  const qvtools::RgbaImage one = TakePicture();
  EXPECT_GT(LitPixels(one), 20);
  queueAll();
  renderer_->End();
  EXPECT_EQ(renderer_->GetFrameStats().textsOutsideFrame, kQueued);
  EXPECT_EQ(renderer_->GetFrameStats().drawCalls, 0);
  EXPECT_EQ(LitPixels(TakePicture()), 0);
  queueAll();
  renderer_->Begin();
  renderer_->Add(text, m, White(2));
  renderer_->End();
  EXPECT_EQ(renderer_->GetFrameStats().textsOutsideFrame, kQueued);
  EXPECT_EQ(renderer_->GetFrameStats().drawCalls, 1);
  EXPECT_EQ(TakePicture().pixels, one.pixels);

  // End twice: the second has no frame.
  renderer_->End();
  EXPECT_EQ(renderer_->GetFrameStats().drawCalls, 0);
  EXPECT_EQ(renderer_->GetFrameStats().viewport[2], 0);
  renderer_->Release(handle);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(RendererTest, HugeBeginSizesAreSafe) {
  // End starts no frame from the sizes it was given, so none is cast back
  // from a float; the sizes are compared with the viewport as they are.
  const qv::VelString text("x");
  for (const int size : {INT_MAX, INT_MAX - 1, 16777217}) {
    SCOPED_TRACE(size);
    renderer_->Begin(1, size);
    renderer_->Add(text, PixelMatrix(2, 20, 100), White(2));
    renderer_->End();
    EXPECT_TRUE(renderer_->GetFrameStats().viewportMismatch);
    EXPECT_EQ(renderer_->GetFrameStats().viewport[3], kSize);
    renderer_->Begin(size, size);
    renderer_->End();
    EXPECT_TRUE(renderer_->GetFrameStats().viewportMismatch);
  }
  renderer_->Begin(kSize, kSize);
  renderer_->End();
  EXPECT_FALSE(renderer_->GetFrameStats().viewportMismatch);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(RendererTest, MovedFromRendererAnswersEveryCallSafely) {
  const qv::VelString text("moved");
  const qv::TextBlock block("moved", {});
  const qv::Mat4 m = PixelMatrix(2, 20, 100);
  const GlRenderer::TextHandle handle = renderer_->Upload(text);
  renderer_->Begin();
  renderer_->AddRetained(handle, m, White(2));
  renderer_->End();
  const qvtools::RgbaImage expected = TakePicture();
  ASSERT_GT(LitPixels(expected), 20);

  for (const bool assign : {false, true}) {
    SCOPED_TRACE(assign ? "move-assigned" : "move-constructed");
    GlRenderer& from = *renderer_;
    std::unique_ptr<GlRenderer> to;
    if (assign) {
      to = std::make_unique<GlRenderer>(nullptr);
      *to = std::move(from);
    } else {
      to = std::make_unique<GlRenderer>(std::move(from));
    }
    // The handle went with the objects.
    ASSERT_TRUE(to->IsReady());
    to->Begin();
    to->AddRetained(handle, m, White(2));
    to->End();
    EXPECT_EQ(TakePicture().pixels, expected.pixels);

    // NOLINTBEGIN(bugprone-use-after-move): what a moved-from renderer does
    EXPECT_FALSE(from.IsReady());
    EXPECT_EQ(from.GetError(), "moved from: this renderer's objects went with it");
    EXPECT_EQ(from.GetGlVersion(), "");
    EXPECT_FALSE(from.IsEs());
    EXPECT_EQ(from.GetMaxTextsPerFrame(), 0u);
    from.SetRestoreState(false);
    from.Begin();
    from.Begin(kSize, kSize, 2.0f);
    from.Add(text, m, White(2));
    from.Add(block, m, White(2));
    from.AddBound(text, m, White(2));
    from.AddBound(block, m, White(2));
    from.AddLabel(text, {0, 0, 0}, m, 1, White(2));
    from.AddLabel(block, {0, 0, 0}, m, 1, White(2));
    from.AddScreen(text, 1, 1, 1, White(2));
    from.AddScreen(block, 1, 1, 1, White(2));
    EXPECT_EQ(from.Upload(text), 0u);
    EXPECT_EQ(from.Upload(block), 0u);
    from.AddRetained(handle, m, White(2));
    from.Release(handle);
    from.End();
    EXPECT_EQ(from.GetFrameStats().drawCalls, 0);
    EXPECT_EQ(from.GetFrameStats().textsOutsideFrame, 0u);
    from.Abandon();
    EXPECT_EQ(LitPixels(TakePicture()), 0);
    // NOLINTEND(bugprone-use-after-move)

    // Back where the fixture keeps it, to be moved again.
    *renderer_ = std::move(*to);
    ASSERT_TRUE(renderer_->IsReady());
  }
  renderer_->Release(handle);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(RendererTest, AbandonedRendererSaysSo) {
  const qv::VelString text("gone");
  const GlRenderer::TextHandle handle = renderer_->Upload(text);
  renderer_->Abandon();
  EXPECT_FALSE(renderer_->IsReady());
  EXPECT_EQ(renderer_->GetError(), "abandoned: its GL objects were left to a lost context");
  renderer_->Begin();
  renderer_->Add(text, PixelMatrix(2, 20, 100), White(2));
  renderer_->AddRetained(handle, PixelMatrix(2, 20, 100), White(2));
  EXPECT_EQ(renderer_->Upload(text), 0u);
  renderer_->End();
  EXPECT_EQ(renderer_->GetFrameStats().drawCalls, 0);
  EXPECT_EQ(LitPixels(TakePicture()), 0);
}

// Each queueing call copies what it needs: the text may change or die
// before End.
template <typename Text, typename Change>
void CheckCopiedAtTheCall(RendererTest& test, GlRenderer& renderer, const Text& original,
                          Change change) {
  for (const Path path : {Path::kAdd, Path::kBound, Path::kLabel, Path::kScreen}) {
    SCOPED_TRACE(PathName(path));
    renderer.Begin();
    Queue(renderer, path, original, 2, 20, 100, RendererTest::White(2));
    renderer.End();
    const qvtools::RgbaImage expected = test.TakePicture();
    ASSERT_GT(LitPixels(expected), 20);

    auto text = std::make_unique<Text>(original);
    renderer.Begin();
    Queue(renderer, path, *text, 2, 20, 100, RendererTest::White(2));
    change(*text);
    text.reset();
    // Something else where the text was.
    const auto other = std::make_unique<Text>(original);
    change(*other);
    renderer.End();
    EXPECT_EQ(test.TakePicture().pixels, expected.pixels);
  }
}

TEST_P(RendererTest, QueueingCallsCopyTheirText) {
  {
    SCOPED_TRACE("text");
    CheckCopiedAtTheCall(*this, *renderer_, qv::VelString("Copy\nme"), [](qv::VelString& t) {
      t.GetStroke(0).GetSegment(0) = {0, 0, 29, 31};
      t = qv::VelString("other text, wider and longer");
    });
  }
  {
    SCOPED_TRACE("block");
    CheckCopiedAtTheCall(*this, *renderer_, qv::TextBlock("Copy me", {}),
                         [](qv::TextBlock& b) { b = qv::TextBlock("a wider, other block", {}); });
  }
}

TEST_P(RendererTest, HandlesBelongToTheRendererThatMadeThem) {
  const qv::VelString first("first");
  const qv::VelString second("second");
  const qv::Mat4 m = PixelMatrix(2, 20, 100);
  const GlRenderer::TextHandle a1 = renderer_->Upload(first);
  const GlRenderer::TextHandle a2 = renderer_->Upload(second);
  GlRenderer other(&qvtools::HeadlessGl::GetProcAddress);
  ASSERT_TRUE(other.IsReady());
  const GlRenderer::TextHandle b1 = other.Upload(first);
  EXPECT_NE(a1, a2);

  // The other renderer has no second text: the handle names nothing there,
  // and releasing it there frees nothing here.
  other.Begin();
  other.AddRetained(a2, m, White(2));
  other.End();
  EXPECT_EQ(other.GetFrameStats().drawCalls, 0);
  other.Release(a2);
  renderer_->Begin();
  renderer_->AddRetained(a2, m, White(2));
  renderer_->End();
  EXPECT_EQ(renderer_->GetFrameStats().drawCalls, 1);
  const qvtools::RgbaImage secondDrawn = TakePicture();

  // Releasing one's own leaves the other's of the same number.
  other.Release(b1);
  renderer_->Begin();
  renderer_->AddRetained(a1, m, White(2));
  renderer_->End();
  EXPECT_EQ(renderer_->GetFrameStats().drawCalls, 1);
  EXPECT_NE(TakePicture().pixels, secondDrawn.pixels);

  // Released handles are not given out again; unknown ones draw nothing;
  // a text with nothing to draw gets none.
  renderer_->Release(a1);
  renderer_->Release(a2);
  const GlRenderer::TextHandle a3 = renderer_->Upload(first);
  EXPECT_NE(a3, a1);
  EXPECT_NE(a3, a2);
  EXPECT_EQ(renderer_->Upload(qv::VelString("   ")), 0u);
  EXPECT_EQ(renderer_->Upload(qv::TextBlock("", {})), 0u);
  renderer_->Begin();
  renderer_->AddRetained(a1, m, White(2));
  renderer_->AddRetained(a3 + 1, m, White(2));
  renderer_->AddRetained(0, m, White(2));
  renderer_->End();
  EXPECT_EQ(renderer_->GetFrameStats().drawCalls, 0);
  renderer_->Release(a3);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
