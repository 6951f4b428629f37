// GlRenderer on real pixels: llvmpipe through EGL, in a 3.3 core, an OpenGL
// ES 3 and a compatibility context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RendererFixture.h"

namespace {

using qv::GlRenderer;
using qvtest::Glyph;
using qvtest::kSize;
using qvtest::MakeContext;
using qvtest::PixelMatrix;
using qvtest::Red;
using qvtest::RendererTest;
using qvtools::GlProfile;
using qvtools::HeadlessGl;
using TestGl = qvtools::GlCalls;

TEST_P(RendererTest, ReportsItsApi) {
  // The fixture is parameterised by context profile, so this body runs once per context, and the
  // ES flag must be set for the ES 3 parameter alone.
  EXPECT_EQ(renderer_->IsEs(), GetParam() == GlProfile::kGles3);
  // glGetString returns unsigned characters, so the cast is what lets the string be compared as
  // text.
  EXPECT_EQ(renderer_->GetGlVersion(), reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  EXPECT_TRUE(renderer_->GetError().empty());
}

TEST_P(RendererTest, HorizontalStrokeIsItsWidthAcross) {
  const qv::VelString line = Glyph({{0, 0, 20, 0}});
  // Both widths are odd. The stroke's axis runs through the centre of row 100, at 100.5, so a
  // width of 5 covers 98.0 to 103.0 and its edges fall on pixel boundaries. An even width would
  // leave a half-covered row on each side.
  for (const float width : {1.0f, 5.0f}) {
    SCOPED_TRACE(width);
    // The stroke runs along row 100 from x 40 + 4 * 2 to 40 + 4 * 22.
    const qvtools::RgbaImage image = Render(line, PixelMatrix(4, 40, 100), White(width));
    // The three columns lie well inside the stroke's 48 to 128, clear of the round ends, so each
    // crosses the full band.
    for (const int x : {60, 80, 110}) {
      int lit = 0;
      int partial = 0;
      for (int y = 90; y <= 110; ++y) {
        // Every row is sorted into full, partial or dark. For width 5, rows 98 to 102 count as
        // full and no row may count as partial.
        lit += Red(image, x, y) > 250;
        partial += Red(image, x, y) > 5 && Red(image, x, y) <= 250;
      }
      EXPECT_EQ(lit, static_cast<int>(width)) << "at x " << x;
      EXPECT_EQ(partial, 0) << "at x " << x;
    }
    // The count alone would accept a band shifted up or down; this pins it to row 100.
    EXPECT_GT(Red(image, 80, 100), 250);
  }
}

TEST_P(RendererTest, EdgesCarryIntermediateCoverage) {
  // A slanted stroke crosses pixels partly.
  const qvtools::RgbaImage image =
      Render(Glyph({{0, 0, 29, 11}}), PixelMatrix(6, 10, 40), White(3));
  // Partial takes red values from 21 to 234 and full takes 235 upwards, so near-black and
  // near-white rounding is kept out of the partial count.
  int partial = 0;
  int full = 0;
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    partial += image.pixels[i] > 20 && image.pixels[i] < 235;
    full += image.pixels[i] >= 235;
  }
  // The stroke is about 31 units long at 6 pixels a unit, roughly 186 pixels by 3, so some 550
  // pixels of area stand behind this bound of 300.
  EXPECT_GT(full, 300);
  EXPECT_GT(partial, 150);  // about one pixel per column on each side
}

TEST_P(RendererTest, StrokeEndsAreRound) {
  // Ends at window (40 + 4 * 2, 100) and (40 + 4 * 22, 100) = (48..128, 100),
  // 9 pixels wide: radius 4.5.
  const qvtools::RgbaImage image =
      Render(Glyph({{0, 0, 20, 0}}), PixelMatrix(4, 40, 100), White(9));
  // This point is 4 pixels from the end, half a pixel inside the radius of 4.5, so its coverage is
  // already full.
  EXPECT_GT(Red(image, 128 + 4, 100), 250);    // on the axis past the end: inside the cap
  EXPECT_GT(Red(image, 128, 100 + 4), 250);    // above the end: inside the band
  // The corner is 4 across and 4 up, 5.66 pixels from the end, which is beyond the radius and its
  // half-pixel ramp.
  EXPECT_EQ(Red(image, 128 + 4, 100 + 4), 0);  // the corner a square cap would fill
  EXPECT_EQ(Red(image, 48 - 4, 100 - 4), 0);
  EXPECT_GT(Red(image, 48 - 3, 100 - 3), 0);  // 4.24 from the end: the edge's ramp
  EXPECT_LT(Red(image, 48 - 3, 100 - 3), 250);
}

TEST_P(RendererTest, JoinsAreBlendedOnce) {
  // An L at half alpha: at the corner the two capsules overlap fully.
  GlRenderer::StrokeStyle style = White(5);
  // Half alpha makes double blending visible: over black one layer gives about 128, while two
  // layers would give 0.75 of white, about 191.
  style.color[3] = 0.5f;
  const qvtools::RgbaImage image =
      Render(Glyph({{0, 0, 20, 0}, {20, 0, 20, 20}}), PixelMatrix(4, 40, 60), style);
  // Pixel (88, 60) is halfway along the first stroke, far from the corner at x 128, and serves as
  // the reference for a single layer.
  const int middle = Red(image, 40 + 4 * 12, 60);
  EXPECT_NEAR(middle, 128, 2);
  for (const int d : {0, 1, 2}) {
    // The offsets walk diagonally from (128, 60) to (126, 62). All three points are within 2.5
    // pixels of both axes, so both capsules cover them.
    EXPECT_NEAR(Red(image, 40 + 4 * 22 - d, 60 + d), middle, 1) << "at the join, offset " << d;
    // Pixel (128, 100) is halfway up the second stroke, where that capsule alone covers it.
    EXPECT_NEAR(Red(image, 40 + 4 * 22, 60 + 40), middle, 1) << "up the second stroke";
  }
}

TEST_P(RendererTest, WidthBelowOnePixelFadesAlpha) {
  const qv::VelString line = Glyph({{0, 0, 20, 0}});
  const int full = Red(Render(line, PixelMatrix(4, 40, 100), White(1)), 80, 100);
  // A quarter-pixel width is drawn one pixel wide at a quarter of the alpha: 255 * 0.25 is 63.75,
  // hence the expected 64.
  const int faded = Red(Render(line, PixelMatrix(4, 40, 100), White(0.25f)), 80, 100);
  EXPECT_GT(full, 250);
  EXPECT_NEAR(faded, 64, 2);
  // Width 0 is the end of the same fade and must give no trace at all, not a thinnest line.
  const int none = Red(Render(line, PixelMatrix(4, 40, 100), White(0)), 80, 100);
  EXPECT_EQ(none, 0);
}

TEST_P(RendererTest, DepthTestLetsNearerGeometryHideTheText) {
  const TestGl t;
  const qv::VelString line = Glyph({{0, 0, 20, 0}});
  for (const bool depthTest : {false, true}) {
    SCOPED_TRACE(depthTest);
    // Something at window depth 0.25, nearer than the text (0.5), over the
    // right half of the stroke.
    glClear(GL_COLOR_BUFFER_BIT);
    // The whole depth buffer is cleared to far first, then the scissored part to near. In the
    // other order the full clear would wipe out the near region.
    t.ClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // The near region starts at x 90, which splits the stroke's 48 to 128. The box reaches past
    // the window's right edge, so everything from 90 on is included.
    glScissor(90, 0, kSize, kSize);
    t.ClearDepthf(0.25f);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The scissor must be off before drawing, or it would cut away the left part of the stroke and
    // the left label whatever the depth test did.
    glDisable(GL_SCISSOR_TEST);
    GlRenderer::StrokeStyle style = White(3);
    style.depthTest = depthTest;
    renderer_->Begin(kSize, kSize);
    renderer_->Add(line, PixelMatrix(4, 40, 100), style);
    // Labels anchored at clip depth 0 (window depth 0.5): tested there as a
    // whole, left of the nearer region and inside it.
    const qv::Mat4 identity = PixelMatrix(kSize / 2.0f, kSize / 2, kSize / 2);
    // An anchor of -0.6 lands at 128.5 - 0.6 * 128 = 51.7, left of x 90, and +0.6 lands near 205,
    // right of it. Both share one height, so a single band of rows serves to look for both
    // strokes.
    renderer_->AddLabel(line, {-0.6f, -0.6f, 0}, identity, 1.5f, style);
    renderer_->AddLabel(line, {0.6f, -0.6f, 0}, identity, 1.5f, style);
    renderer_->End();
    const qvtools::RgbaImage image = gl_->ReadPixels();
    EXPECT_GT(Red(image, 60, 100), 250);  // in front of the far depth
    // Pixel (110, 100) is inside the near region: the stroke shows there without the depth test
    // and is hidden with it.
    EXPECT_EQ(Red(image, 110, 100) > 250, !depthTest);
    // The labels' anchors land at window (51.7, 51.7) and (205, 51.7); their
    // strokes run 17 units (25.5 pixels) below, around row 26.
    int leftLabel = 0;
    int rightLabel = 0;
    for (int x = 0; x < kSize; ++x) {
      int lit = 0;
      // A column counts as lit if any row from 22 to 30 is bright, so the result does not hang on
      // the exact row the label's stroke falls on.
      for (int y = 22; y <= 30; ++y) lit = std::max(lit, Red(image, x, y));
      (x < 90 ? leftLabel : rightLabel) += lit > 127;
    }
    // A label's stroke is 20 units at 1.5 pixels a unit, about 30 columns, so more than 20 means
    // that it was drawn and not merely touched.
    EXPECT_GT(leftLabel, 20);
    EXPECT_EQ(rightLabel > 20, !depthTest) << rightLabel;
  }
}

TEST_P(RendererTest, LabelKeepsItsPixelSizeAtAnyDistance) {
  // A perspective camera at the origin looking down -Z (90 degrees).
  const float n = 0.1f;
  // The matrix below is stored by columns. Its -1 makes w equal to -z, so a point at distance d is
  // divided by d; at 90 degrees the x and y scales are 1.
  const float f = 100.0f;
  const qv::Mat4 viewProjection{
      {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n), 0}};
  const qv::VelString text("Hi!");
  int boxes[2][4];
  for (int k = 0; k < 2; ++k) {
    // The anchor's x grows with the distance, and x / w is 0.25 in both rounds: 0.5 / 2 and 10 /
    // 40. The label therefore has the same window position and only its distance differs.
    const float distance = k == 0 ? 2.0f : 40.0f;
    glClear(GL_COLOR_BUFFER_BIT);
    renderer_->Begin(kSize, kSize);
    // Anchors at a quarter of the view right of the centre: window x 160.
    renderer_->AddLabel(text, {distance * 0.25f, 0, -distance}, viewProjection, 1.5f, White(1.5f));
    renderer_->End();
    const qvtools::RgbaImage image = gl_->ReadPixels();
    // The box starts inside out, with minima at kSize and maxima at -1, so the first lit pixel
    // sets all four sides and an untouched box can be told by its negative maximum.
    int box[4] = {kSize, kSize, -1, -1};
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (Red(image, x, y) > 127) {
          box[0] = std::min(box[0], x);
          box[1] = std::min(box[1], y);
          box[2] = std::max(box[2], x);
          box[3] = std::max(box[3], y);
        }
    // Stopping here keeps an inside-out box from being stored and compared as if it were a real
    // extent.
    ASSERT_GE(box[2], 0) << "nothing drawn at distance " << distance;
    std::copy(box, box + 4, boxes[k]);
    // The glyphs' extent sits inside the 1.5 x (54 x 34) box around (160, 128).
    EXPECT_GE(box[0], 160 - 41);
    // Half of 1.5 * 54 is 40.5 and half of 1.5 * 34 is 25.5, rounded up to the 41 and 26 used for
    // the sides.
    EXPECT_LE(box[2], 160 + 41);
    EXPECT_GE(box[1], 128 - 26);
    EXPECT_LE(box[3], 128 + 26);
  }
  // The sides must agree exactly: a size that shrank with distance would be 20 times smaller in
  // the second round.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(boxes[0][i], boxes[1][i]) << "box side " << i;
}

TEST_P(RendererTest, RetainedTextDrawsLikeStreamedWithoutUpload) {
  // The text has two lines and both one-byte and two-byte characters, so the retained copy is
  // checked on more than a single plain run.
  const qv::VelString text("Retained\n\x8a\xbf\x8e\x9a");
  const qv::Mat4 m = PixelMatrix(2, 10, 100);
  const qvtools::RgbaImage streamed = Render(text, m, White(1.5f));
  // The figures are copied, because they are compared after a later frame has been counted.
  const GlRenderer::FrameStats streamedStats = renderer_->GetFrameStats();
  const GlRenderer::TextHandle handle = renderer_->Upload(text);
  // 0 is the handle that stands for a failed upload.
  ASSERT_NE(handle, 0u);
  // Without this clear the retained text would be blended over what was drawn before, and partly
  // covered edge pixels would come out brighter than in the streamed picture.
  glClear(GL_COLOR_BUFFER_BIT);
  renderer_->Begin(kSize, kSize);
  renderer_->AddRetained(handle, m, White(1.5f));
  renderer_->End();
  // Every byte must match, edge coverage included: both routes have to hand the shader the same
  // segments and the same record.
  EXPECT_EQ(gl_->ReadPixels().pixels, streamed.pixels);
  const GlRenderer::FrameStats stats = renderer_->GetFrameStats();
  EXPECT_EQ(stats.drawCalls, 1);
  EXPECT_EQ(stats.segments, streamedStats.segments);
  EXPECT_LE(stats.bytesUploaded, 256u);  // one text record, no segments
  // A segment is 24 bytes, six floats, and the streamed frame carries the text's record on top of
  // its segments, so it must exceed the bare segment data.
  EXPECT_GT(streamedStats.bytesUploaded, stats.segments * 24);
  renderer_->Release(handle);
  // A released handle is still accepted by AddRetained but adds nothing: the frame makes no draw
  // call and raises no GL error.
  renderer_->Begin(kSize, kSize);
  renderer_->AddRetained(handle, m, White(1.5f));
  renderer_->End();
  EXPECT_EQ(renderer_->GetFrameStats().drawCalls, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(RendererTest, ManyTextsTakeOneDrawPerDepthSetting) {
  const qv::VelString text("label 0123");
  const qv::Mat4 identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
  renderer_->Begin(kSize, kSize);
  for (int i = 0; i < 1000; ++i) {
    // Widths cycle through 1 to 3 and green through seven shades, so differing styles must not
    // split a batch. Only the depth setting may.
    GlRenderer::StrokeStyle style = White(1 + i % 3);
    style.color[1] = static_cast<float>(i % 7) / 7;
    // Odd texts are depth tested and even ones are not, 500 of each, interleaved so that a
    // renderer drawing in order of arrival would need far more than two calls.
    style.depthTest = i % 2 == 1;
    renderer_->AddLabel(text, {static_cast<float>(i % 40) / 20 - 1, 0, 0}, identity, 0.5f, style);
  }
  // The outline joins the batch of its own depth setting and must not cost a third draw call.
  renderer_->AddBound(text, PixelMatrix(1, 5, 5), White(1));
  renderer_->End();
  const GlRenderer::FrameStats& stats = renderer_->GetFrameStats();
  EXPECT_EQ(stats.drawCalls, 2);
  std::vector<float> v;
  text.AppendLineVertices(v);
  // Six floats make a segment, its two end points with three coordinates each. The 4 added are the
  // sides of the outline.
  EXPECT_EQ(stats.segments, 1000 * v.size() / 6 + 4);
  EXPECT_EQ(stats.droppedTexts, 0u);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(RendererTest, UnwrappedBlockDrawsLikeItsVelString) {
  const char* text = "Block\n\x8f\x63\x8f\x91\x82\xab\ttab";  // Block / tate-gaki / tab
  const qv::VelString string(text);
  const qv::TextBlock block(text, qv::TextBlockOptions{});
  const qv::Mat4 m = PixelMatrix(2, 10, 100);
  const qvtools::RgbaImage expected = Render(string, m, White(1.5f));
  glClear(GL_COLOR_BUFFER_BIT);
  renderer_->Begin(kSize, kSize);
  renderer_->Add(block, m, White(1.5f));
  // The block and its outline share one frame here. The outline's colour is white too, so it can
  // only brighten pixels that the text left dark or partly covered.
  renderer_->AddBound(block, m, White(1));
  renderer_->End();
  const qvtools::RgbaImage withBound = gl_->ReadPixels();
  glClear(GL_COLOR_BUFFER_BIT);
  renderer_->Begin(kSize, kSize);
  renderer_->Add(block, m, White(1.5f));
  renderer_->End();
  // The block's picture without the outline must equal the string's byte for byte, which also
  // makes it a fair base for the comparison with the outline below.
  EXPECT_EQ(gl_->ReadPixels().pixels, expected.pixels);
  // The frame adds its outline, (0, 0)-(width, height) at 2 pixels a unit
  // from the centre of pixel (10, 100), and takes nothing away.
  for (std::size_t i = 0; i < expected.pixels.size(); i += 4)
    ASSERT_GE(withBound.pixels[i], expected.pixels[i]) << "pixel " << i / 4;
  EXPECT_GE(qvtest::ExpectRectangleOutline(withBound, 10.5f, 100.5f, 10.5f + 2 * block.GetWidth(),
                                           100.5f + 2 * block.GetHeight(), false),
            3);

  // The third route, an uploaded block, is held to the same picture as the streamed string.
  const GlRenderer::TextHandle handle = renderer_->Upload(block);
  ASSERT_NE(handle, 0u);
  glClear(GL_COLOR_BUFFER_BIT);
  renderer_->Begin(kSize, kSize);
  renderer_->AddRetained(handle, m, White(1.5f));
  renderer_->End();
  EXPECT_EQ(gl_->ReadPixels().pixels, expected.pixels);
  renderer_->Release(handle);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(RendererTest, VerticalBlockIsLitAlongItsSegmentsOnly) {
  qv::TextBlockOptions options;
  options.writingMode = qv::WritingMode::kVertical;
  options.maxLineLength = 102;  // three cells a column
  // tate-gaki no moji: five characters, two columns.
  const qv::TextBlock block("\x8f\x63\x8f\x91\x82\xab\x82\xcc\x95\xb6", options);
  // Three cells to a column split five characters into 3 and 2. In vertical writing GetLineCount
  // counts the columns.
  ASSERT_EQ(block.GetLineCount(), 2u);
  const qv::Mat4 m = PixelMatrix(2, 60, 40);
  glClear(GL_COLOR_BUFFER_BIT);
  renderer_->Begin(kSize, kSize);
  renderer_->Add(block, m, White(2));
  renderer_->End();
  const qvtools::RgbaImage image = gl_->ReadPixels();

  // Every segment's middle is lit.
  std::vector<float> v;
  block.AppendLineVertices(v);
  ASSERT_FALSE(v.empty());
  // Each segment takes six floats: x, y, z of its start, then x, y, z of its end. The z values at
  // offsets 2 and 5 are not needed here.
  for (std::size_t i = 0; i < v.size(); i += 6) {
    // The middle is (start + end) / 2 units, and at 2 pixels a unit the factors cancel. A segment
    // from x 10 to x 20 has its middle at pixel 60 + 30 = 90.
    const int x = 60 + static_cast<int>(std::lround(v[i] + v[i + 3]));  // 2 px per unit, halved
    const int y = 40 + static_cast<int>(std::lround(v[i + 1] + v[i + 4]));
    EXPECT_GT(Red(image, x, y), 100) << "segment " << i / 6 << " at " << x << ", " << y;
  }
  // Nothing is lit outside the block's frame (2 px per unit, 2 px margin).
  const int right = 60 + static_cast<int>(2 * block.GetWidth()) + 2;
  const int top = 40 + static_cast<int>(2 * block.GetHeight()) + 2;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // The limits 58 and 38 are the origin (60, 40) less the same margin of 2 pixels, which
      // leaves room for half the stroke's width and its soft edge.
      if (x < 58 || x > right || y < 38 || y > top) {
        // ASSERT ends the test at the first stray pixel, where EXPECT could report thousands.
        ASSERT_EQ(Red(image, x, y), 0) << "at " << x << ", " << y;
      }
    }
  }
}

TEST_P(RendererTest, EverySegmentIsDrawnWhateverTheirNumber) {
  // Segments go to the shader in fixed-size groups; texts of 1 to 9 strokes
  // leave every remainder, and each stroke's middle must be lit, streamed
  // and retained.
  for (int count = 1; count <= 9; ++count) {
    SCOPED_TRACE(count);
    const qv::VelString text(std::string(static_cast<std::size_t>(count), '-'));
    std::vector<float> v;
    text.AppendLineVertices(v);
    // Each dash must give at least one segment; otherwise the counts would not run through the
    // remainders this test is after.
    ASSERT_GE(v.size() / 6, static_cast<std::size_t>(count));
    const qv::Mat4 m = PixelMatrix(1, 10, 100);
    // One upload serves the retained round of this count and is released at the end of the loop,
    // so the next count starts with its own.
    const GlRenderer::TextHandle handle = renderer_->Upload(text);
    for (const bool retained : {false, true}) {
      glClear(GL_COLOR_BUFFER_BIT);
      renderer_->Begin(kSize, kSize);
      if (retained) {
        renderer_->AddRetained(handle, m, White(3));
      } else {
        renderer_->Add(text, m, White(3));
      }
      renderer_->End();
      // The statistic counts real segments only: a group filled up to its fixed size must not
      // raise it.
      EXPECT_EQ(renderer_->GetFrameStats().segments, v.size() / 6);
      const qvtools::RgbaImage image = gl_->ReadPixels();
      for (std::size_t i = 0; i < v.size(); i += 6) {
        // At one pixel a unit the halving stays, unlike in a picture at two pixels a unit.
        const auto x = static_cast<int>(std::lround(10 + (v[i] + v[i + 3]) / 2));
        const auto y = static_cast<int>(std::lround(100 + (v[i + 1] + v[i + 4]) / 2));
        EXPECT_GT(Red(image, x, y), 200) << "segment " << i / 6 << (retained ? ", retained" : "");
      }
    }
    renderer_->Release(handle);
  }
}

TEST_P(RendererTest, EachOfManyTextsKeepsItsMatrixAndColour) {
  // Few texts and many take different routes to the shader; each text of a
  // grid of strokes must come out where its matrix puts it, in its colour.
  const qv::VelString line = Glyph({{0, 0, 20, 0}});
  // 3 texts fit the uniform array, which takes up to 32 records; 100 texts need the record
  // texture.
  for (const int count : {3, 100}) {
    SCOPED_TRACE(count);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer_->Begin(kSize, kSize);
    for (int i = 0; i < count; ++i) {
      GlRenderer::StrokeStyle style = White(3);
      // The shades run from 1 / count to 1, so the first text is not black and neighbours differ.
      // With 100 texts the step is 2.55, wider than the tolerance of 1 below.
      style.color[0] = static_cast<float>(i + 1) / static_cast<float>(count);
      // Ten texts go to a row, in cells of 25 pixels. Text 42 sits in column 2 of row 4, so its
      // origin is (50, 110).
      renderer_->Add(line, PixelMatrix(1, 25 * (i % 10), 10 + 25 * (i / 10)), style);
    }
    renderer_->End();
    EXPECT_EQ(renderer_->GetFrameStats().drawCalls, 1);
    const qvtools::RgbaImage image = gl_->ReadPixels();
    for (int i = 0; i < count; ++i) {
      const int expected = static_cast<int>(std::lround(255.0 * (i + 1) / count));
      // The stroke runs from 2 to 22 in its cell, and 12 is its middle. Text 42 of 100 is read at
      // (62, 110) and expected at 255 * 43 / 100, rounded to 110.
      EXPECT_NEAR(Red(image, 25 * (i % 10) + 12, 10 + 25 * (i / 10)), expected, 1) << "text " << i;
      // Four rows up is clear of a stroke 3 pixels wide, so a text drawn with a neighbour's matrix
      // or width would show.
      EXPECT_EQ(Red(image, 25 * (i % 10) + 12, 10 + 25 * (i / 10) + 4), 0) << "above text " << i;
    }
  }
}

// Every piece of state End() touches, set to something else than what it
// sets, and read back.
struct StateProbe {
  // A state added here has to be added to Read(), operator== and operator<< as well, since each of
  // them lists the fields by hand.
  GLint program, vao, arrayBuffer, unpackBuffer, activeTexture, texture0, alignment, rowLength,
      skipRows, skipPixels, blendSrcRgb, blendDstRgb, blendSrcAlpha, blendDstAlpha, eqRgb, eqAlpha,
      depthFunc;
  GLboolean depthMask, blend, depthTest, cullFace;

  static StateProbe Read(const TestGl& t) {
    // Zeroing first gives a defined value to any field whose query fails, because a failing glGet
    // leaves its output untouched.
    StateProbe s{};
    glGetIntegerv(GL_CURRENT_PROGRAM, &s.program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &s.vao);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.arrayBuffer);
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &s.unpackBuffer);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &s.activeTexture);
    // The 2D texture binding belongs to the active unit, so unit 0 must be selected to read it.
    // The active unit has been saved just before and is put back after, which keeps the probe from
    // changing what it measures.
    t.ActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture0);
    t.ActiveTexture(static_cast<GLenum>(s.activeTexture));
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &s.alignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &s.rowLength);
    glGetIntegerv(GL_UNPACK_SKIP_ROWS, &s.skipRows);
    glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &s.skipPixels);
    glGetIntegerv(GL_BLEND_SRC_RGB, &s.blendSrcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &s.blendDstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &s.blendSrcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &s.blendDstAlpha);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &s.eqRgb);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &s.eqAlpha);
    glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
    s.blend = glIsEnabled(GL_BLEND);
    s.depthTest = glIsEnabled(GL_DEPTH_TEST);
    s.cullFace = glIsEnabled(GL_CULL_FACE);
    return s;
  }
  bool operator==(const StateProbe& o) const {
    return program == o.program && vao == o.vao && arrayBuffer == o.arrayBuffer &&
           unpackBuffer == o.unpackBuffer && activeTexture == o.activeTexture &&
           texture0 == o.texture0 && alignment == o.alignment && rowLength == o.rowLength &&
           skipRows == o.skipRows && skipPixels == o.skipPixels && blendSrcRgb == o.blendSrcRgb &&
           blendDstRgb == o.blendDstRgb && blendSrcAlpha == o.blendSrcAlpha &&
           blendDstAlpha == o.blendDstAlpha && eqRgb == o.eqRgb && eqAlpha == o.eqAlpha &&
           depthFunc == o.depthFunc && depthMask == o.depthMask && blend == o.blend &&
           depthTest == o.depthTest && cullFace == o.cullFace;
  }
};

// The test framework prints both probes through this operator when they differ. The flags are cast
// to int because a GLboolean is an unsigned char and would print as a raw character.
std::ostream& operator<<(std::ostream& os, const StateProbe& s) {
  return os << "program " << s.program << " vao " << s.vao << " array " << s.arrayBuffer
            << " unpack " << s.unpackBuffer << " active " << s.activeTexture << " tex0 "
            << s.texture0 << " align " << s.alignment << " row " << s.rowLength << " skip "
            << s.skipRows << "," << s.skipPixels << " blend " << s.blendSrcRgb << ","
            << s.blendDstRgb << "," << s.blendSrcAlpha << "," << s.blendDstAlpha << " eq "
            << s.eqRgb << "," << s.eqAlpha << " depth " << s.depthFunc << "/" << int(s.depthMask)
            << " enabled " << int(s.blend) << int(s.depthTest) << int(s.cullFace);
}

// Sets every probed state to a value of its own.
void SetUnusualState(const TestGl& t, bool es) {
  // The two APIs accept different version lines, and an ES fragment shader also needs a default
  // float precision.
  const std::string header =
      es ? "#version 300 es\nprecision mediump float;\n" : "#version 330 core\n";
  const std::string vs = header + "void main() { gl_Position = vec4(0.0); }\n";
  const std::string fs = header + "out vec4 c; void main() { c = vec4(1.0); }\n";
  const GLuint program = t.Program(vs, fs, {});
  // ASSERT can be used here because the function returns void; it leaves this helper only, not the
  // test that called it.
  ASSERT_NE(program, 0u);
  t.UseProgram(program);
  GLuint vao = 0;
  GLuint buffers[2] = {0, 0};
  GLuint texture = 0;
  t.GenVertexArrays(1, &vao);
  t.BindVertexArray(vao);
  t.GenBuffers(2, buffers);
  t.BindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  // While a pixel unpack buffer is bound, texture uploads take their pointer as an offset into it.
  // A renderer that did not unbind it would read its records from here, and one that did not bind
  // it again would fail the comparison.
  t.BindBuffer(GL_PIXEL_UNPACK_BUFFER, buffers[1]);
  t.BufferData(GL_PIXEL_UNPACK_BUFFER, 64, nullptr, GL_STREAM_DRAW);
  glGenTextures(1, &texture);
  t.ActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Unit 3 stays active while the texture sits on unit 0, so both the active unit and unit 0's
  // binding must be put back separately.
  t.ActiveTexture(GL_TEXTURE3);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Row length and skips alter how every texture upload reads memory, so these values would also
  // garble the record texture if the renderer kept them.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 7);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 2);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 3);
  // Four different factors, and two different equations below, show a restore that mixes up colour
  // and alpha or source and destination.
  t.BlendFuncSeparate(GL_ONE, GL_ZERO, GL_DST_COLOR, GL_SRC_COLOR);
  t.BlendEquationSeparate(GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT);
  glDepthFunc(GL_GREATER);
  // Depth writes are on and blending is off here, the reverse of what drawing text uses, so a
  // forgotten restore of either is seen.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

TEST_P(RendererTest, EndRestoresEveryStateItTouches) {
  const TestGl t;
  const qv::VelString text("state");
  // This upload comes before the snapshot, so whatever it does to the state cannot affect the
  // comparison. Upload's own restoring is checked further down.
  const GlRenderer::TextHandle handle = renderer_->Upload(text);
  SetUnusualState(t, GetParam() == GlProfile::kGles3);
  // Errors raised while the unusual state was set must surface here and not be blamed on the
  // renderer at the end.
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  const StateProbe before = StateProbe::Read(t);
  for (const bool depthTest : {false, true}) {
    GlRenderer::StrokeStyle style = White(2);
    style.depthTest = depthTest;
    renderer_->Begin(kSize, kSize);
    renderer_->Add(text, PixelMatrix(2, 10, 10), style);
    renderer_->AddRetained(handle, PixelMatrix(2, 10, 60), style);
    renderer_->End();
    EXPECT_EQ(StateProbe::Read(t), before);
    // The streamed text takes one draw and the retained one another, as their segments come from
    // different buffers.
    EXPECT_EQ(renderer_->GetFrameStats().drawCalls, 2);
  }
  const GlRenderer::TextHandle second = renderer_->Upload(text);
  EXPECT_EQ(StateProbe::Read(t), before) << "after Upload";
  renderer_->Release(second);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // The opt-out leaves the renderer's own state bound, which the probe sees.
  renderer_->SetRestoreState(false);
  // This is the control for the checks above: it shows that the renderer does change these states
  // and that the probe notices.
  renderer_->Begin(kSize, kSize);
  renderer_->Add(text, PixelMatrix(2, 10, 10), White(2));
  renderer_->End();
  const StateProbe after = StateProbe::Read(t);
  EXPECT_NE(after.program, before.program);
  EXPECT_NE(after.vao, before.vao);
  EXPECT_EQ(after.blend, GL_TRUE);
  // The last text drawn was not depth tested, so the test the caller had enabled is left off.
  EXPECT_EQ(after.depthTest, GL_FALSE);
}

TEST_P(RendererTest, EveryStateIsRestoredOnBothRecordPaths) {
  // Up to 32 texts pass their records in a uniform array; more go through
  // the record texture, which binds a texture to unit 0 and sets the unpack
  // state. Every frame below must leave the caller's state as it was, in
  // every mix of streamed and retained, depth-tested and not.
  const TestGl t;
  const qv::VelString text("state");
  const qv::TextBlock block("block", {});
  const GlRenderer::TextHandle handle = renderer_->Upload(text);
  SetUnusualState(t, GetParam() == GlProfile::kGles3);
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  const StateProbe before = StateProbe::Read(t);
  // 32 is the last count for the uniform array and 33 the first for the texture. With 128 records
  // to a texture row, 129 starts a second row and 300 a third.
  for (const int texts : {1, 2, 32, 33, 129, 300}) {
    for (const bool retained : {false, true}) {
      SCOPED_TRACE(testing::Message() << texts << " texts" << (retained ? ", retained" : ""));
      renderer_->Begin(kSize, kSize);
      for (int i = 0; i < texts; ++i) {
        GlRenderer::StrokeStyle style = White(2);
        // Texts 1, 4, 7 and so on are depth tested, so every frame of two or more texts mixes both
        // settings.
        style.depthTest = i % 3 == 1;
        // The positions wrap to stay in the window: x runs from 5 to 204, and y takes seven rows
        // from 5 to 185, as % and * are applied from left to right.
        const qv::Mat4 m = PixelMatrix(1, 5 + i % 200, 5 + i % 7 * 30);
        // In the retained rounds the even texts use the handle and the odd ones are streamed, with
        // a block at 9, 19 and so on. In the other rounds every fifth text is a block.
        if (retained && i % 2 == 0) {
          renderer_->AddRetained(handle, m, style);
        } else if (i % 5 == 4) {
          renderer_->Add(block, m, style);
        } else {
          renderer_->Add(text, m, style);
        }
      }
      renderer_->End();
      EXPECT_EQ(StateProbe::Read(t), before);
      // The number of draws depends on the mix, so this asks only that the frame drew something;
      // an empty frame would restore its state trivially.
      EXPECT_GE(renderer_->GetFrameStats().drawCalls, 1);
    }
  }
  for (const bool isBlock : {false, true}) {
    const GlRenderer::TextHandle uploaded =
        isBlock ? renderer_->Upload(block) : renderer_->Upload(text);
    EXPECT_NE(uploaded, 0u);
    EXPECT_EQ(StateProbe::Read(t), before) << "after Upload" << (isBlock ? " of a block" : "");
    renderer_->Release(uploaded);
  }
  renderer_->Release(handle);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Each RendererTest runs once for each of the three profiles, and the profile is what GetParam()
// returns.
INSTANTIATE_TEST_SUITE_P(Contexts, RendererTest,
                         testing::Values(GlProfile::kCore33, GlProfile::kGles3,
                                         GlProfile::kCompatibility),
                         qvtest::ContextName);

TEST(RendererRefusal, OldOrMissingContextsAreRefusedWithAMessage) {
  // Mesa gives its newest version for any request; its override variables,
  // read when the first context is made, bring back the old ones.
  const struct {
    GlProfile profile;
    const char* variable;
    const char* version;
    const char* found;
  } cases[] = {
      {GlProfile::kGles2, "MESA_GLES_VERSION_OVERRIDE", "2.0", "OpenGL ES 2.0"},
      {GlProfile::kCompatibility, "MESA_GL_VERSION_OVERRIDE", "2.1", "2.1"},
  };
  // Both variables are set before either context is made: a variable set inside the second loop
  // would come after the first context and go unread.
  for (const auto& c : cases) setenv(c.variable, c.version, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.found);
    std::string error;
    const std::unique_ptr<HeadlessGl> gl = MakeContext(c.profile, error);
    REQUIRE_CONTEXT(gl, error);
    const GlRenderer renderer(&HeadlessGl::GetProcAddress);
    EXPECT_FALSE(renderer.IsReady());
    // rfind with position 0 tests for a prefix, since the driver may add its own text after the
    // version number.
    EXPECT_EQ(renderer.GetGlVersion().rfind(c.found, 0), 0u) << renderer.GetGlVersion();
    // An ES version string already begins with "OpenGL ES", while a desktop one begins with the
    // bare number, so the message puts "OpenGL " before the latter only.
    EXPECT_EQ(renderer.GetError(),
              "found " + std::string(c.profile == GlProfile::kGles2 ? "" : "OpenGL ") +
                  renderer.GetGlVersion() + "; the renderer needs OpenGL 3.3 or OpenGL ES 3.0");
    // Refusing a context must not leave an error behind for the caller to find.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  for (const auto& c : cases) unsetenv(c.variable);

  // A null loader is refused before any version can be read, and has a message of its own.
  const GlRenderer none(nullptr);
  EXPECT_FALSE(none.IsReady());
  EXPECT_EQ(none.GetError(), "no OpenGL: cannot load a function loader");
}

TEST(RendererRefusal, CallsOnARefusedRendererDoNothing) {
  GlRenderer renderer(nullptr);
  const qv::VelString text("x");
  const qv::Mat4 m = PixelMatrix(1, 0, 0);
  // No context is made here, so each call must return without reaching the GL.
  renderer.Begin(10, 10);
  renderer.Add(text, m, {});
  renderer.AddLabel(text, {0, 0, 0}, m, 1, {});
  // A refused renderer hands out 0, the handle of no text.
  EXPECT_EQ(renderer.Upload(text), 0u);
  renderer.End();
  EXPECT_EQ(renderer.GetFrameStats().drawCalls, 0);
}

#if QVSTROKE_LEGACY_GL
// In a compatibility context Draw() and the renderer at one pixel light the
// same pixels, under the same matrix.
TEST(RendererCompatibility, LitPixelsCoincideWithDraw) {
  std::string error;
  const std::unique_ptr<HeadlessGl> gl = MakeContext(GlProfile::kCompatibility, error);
  REQUIRE_CONTEXT(gl, error);
  GlRenderer renderer(&HeadlessGl::GetProcAddress);
  ASSERT_TRUE(renderer.IsReady()) << renderer.GetError();
  std::string sjis;
  // The text is written in UTF-8 and converted because VelString takes Shift-JIS.
  qv::ConvertUtf8ToShiftJis("Mixed\n\u6F22\u5B57 \u304B\u306A", sjis);
  const qv::VelString text(sjis);
  const qv::Mat4 m = PixelMatrix(2, 20, 80);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // With both fixed-function matrices at identity, the matrix passed to Draw() is the only
  // transform, as it is for the renderer.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3f(1, 1, 1);
  text.Draw(m);
  const qvtools::RgbaImage fixed = gl->ReadPixels();
  glClear(GL_COLOR_BUFFER_BIT);
  GlRenderer::StrokeStyle style;
  std::fill(style.color, style.color + 4, 1.0f);
  // One pixel is also the GL's default line width, which the fixed-function drawing uses.
  style.width = 1;
  renderer.Begin(kSize, kSize);
  renderer.Add(text, m, style);
  renderer.End();
  const qvtools::RgbaImage shaded = gl->ReadPixels();
  // Each path's lit pixels lie on the other's strokes (within a pixel).
  auto near = [](const qvtools::RgbaImage& image, int x, int y) {
    // The brightest pixel of the 3 x 3 neighbourhood is taken, so two rasterisers that round a
    // line to adjacent pixels still agree.
    int best = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) best = std::max(best, Red(image, x + dx, y + dy));
    return best;
  };
  int fixedLit = 0;
  int fixedMissed = 0;
  int shadedLit = 0;
  int shadedMissed = 0;
  int same = 0;
  // The outermost pixels are left out so that the neighbourhood never reaches outside the image.
  for (int y = 1; y < kSize - 1; ++y)
    for (int x = 1; x < kSize - 1; ++x) {
      const bool f = Red(fixed, x, y) > 127;
      const bool s = Red(shaded, x, y) > 127;
      fixedLit += f;
      shadedLit += s;
      same += f && s;
      // A miss is a pixel lit in one picture with nothing lit within one pixel in the other. It is
      // counted both ways, so neither missing nor extra strokes pass.
      fixedMissed += f && near(shaded, x, y) <= 127;
      shadedMissed += s && near(fixed, x, y) <= 127;
    }
  // Two blank pictures would have no misses at all; this makes sure that there is text to compare.
  EXPECT_GT(fixedLit, 500);
  EXPECT_EQ(fixedMissed, 0);
  EXPECT_EQ(shadedMissed, 0);
  // Beyond lying close, at least 80 percent of the fixed-function pixels must coincide exactly: of
  // 500 lit, more than 400.
  EXPECT_GT(same, fixedLit * 8 / 10) << "of " << fixedLit << " and " << shadedLit;
}
// The matrix helpers are what the fixed-function calls of the same names
// multiply onto the matrix stack (glFrustum standing in for the perspective
// of the same field of view).
TEST(RendererCompatibility, MatrixHelpersAreTheFixedFunctionMatrices) {
  std::string error;
  const std::unique_ptr<HeadlessGl> gl = MakeContext(GlProfile::kCompatibility, error);
  REQUIRE_CONTEXT(gl, error);
  const double n = 0.5;
  const double f = 40;
  // glFrustum takes the near plane's edges, not an angle. Half of the 70 degree field is 35, so
  // the top edge is 0.5 * tan(35 degrees), about 0.35, and the sides are 1.5 times that.
  const double top = n * std::tan(35 * 3.14159265358979 / 180);
  const struct {
    const char* name;
    qv::Mat4 helper;
    std::function<void()> calls;
  } cases[] = {
      {"Translate", qv::Translate(1, -2, 3), [] { glTranslatef(1, -2, 3); }},
      {"Scale", qv::Scale(2, 3, -4), [] { glScalef(2, 3, -4); }},
      {"RotateX", qv::RotateX(33), [] { glRotatef(33, 1, 0, 0); }},
      {"RotateY", qv::RotateY(-71), [] { glRotatef(-71, 0, 1, 0); }},
      {"RotateZ", qv::RotateZ(120), [] { glRotatef(120, 0, 0, 1); }},
      {"Ortho", qv::Ortho(-3, 5, -1, 7, 0.5f, 20), [] { glOrtho(-3, 5, -1, 7, 0.5, 20); }},
      {"Perspective", qv::Perspective(70, 1.5f, 0.5f, 40),
       [&] { glFrustum(-top * 1.5, top * 1.5, -top, top, n, f); }},
      {"a product", qv::Translate(1, 2, 3) * qv::RotateZ(30) * qv::Scale(2),
       [] {
         // Each call multiplies onto the right of the current matrix, so the calls stand in the
         // same order as the factors of the product.
         glTranslatef(1, 2, 3);
         glRotatef(30, 0, 0, 1);
         glScalef(2, 2, 2);
       }},
  };
  // The projection calls go onto the modelview stack too, so one stack can be read back for every
  // case.
  glMatrixMode(GL_MODELVIEW);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The calls multiply onto what is there, so each case must start from the identity.
    glLoadIdentity();
    c.calls();
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // GL returns its matrix by columns, so comparing element by element also proves that Mat4 uses
    // the same layout and not its transpose.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(c.helper.m[i], m[i], 1e-5f) << "element " << i;
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
#endif  // QVSTROKE_LEGACY_GL

}  // namespace
