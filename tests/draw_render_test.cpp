// Drawing for real, off-screen on Mesa's llvmpipe through EGL, and checking
// where the pixels land. Skips when no EGL display can be had.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGl.h"
#include "TestUtil.h"

namespace {

using qv::Vec3;
using qv::VelString;

// Draws into an off-screen window at one font unit per pixel and checks the pixels against
// positions worked out on the CPU. StrokesOf and BoundOf compute the lines a text should give, a
// Placement carries them from the text's frame to the window, and ExpectExactly compares them with
// the image in both directions. SetUp makes a fresh context for each test, so GL state changed by
// one does not reach the next. The last test reads GL state back instead of pixels.
constexpr int kWidth = 256;
constexpr int kHeight = 160;

struct Point {
  double x;
  double y;
};
struct Line {
  Point a;
  Point b;
};
// Maps the text's own frame (font units) to window pixels.
using Placement = std::function<Point(double x, double y)>;

class DrawRenderTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    font_ = new qv::VelFontMap;
    ASSERT_TRUE(font_->CreateFontMapInternal());
  }
  static void TearDownTestSuite() { delete font_; }

  void SetUp() override {
    std::string error;
    gl_ = qvtools::HeadlessGl::Create(kWidth, kHeight, qvtools::GlProfile::kCompatibility, error);
    if (!gl_) QVTEST_GL_UNAVAILABLE(error);
    // One font unit per pixel, window origin at the bottom left; the half
    // pixel puts integer coordinates on pixel centres.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, 0, kHeight, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // This offset sits in the modelview matrix, so the tests' own transforms multiply onto it;
    // Draw must build on the current matrix for the pixels to land right.
    glTranslatef(0.5f, 0.5f, 0.0f);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
  }

  static VelString Text(const std::string& bytes) { return VelString(bytes, *font_); }

  // The segments of every glyph of text, where the text's frame puts them:
  // line k at (2 + pen X, height - 34 (k + 1)).
  static std::vector<Line> StrokesOf(const VelString& text, const Placement& place) {
    std::vector<Line> lines;
    double penX = 0;
    // The last line rests on 0, so a text of height 68 has its first line at 34 and its second at
    // 0.
    double lineY = text.GetHeight() - 34;
    for (std::uint32_t i = 0; i < text.GetStrokeCount(); ++i) {
      const qv::VelStrokeChar& c = text.GetStroke(i);
      if (c.IsNewline()) {
        penX = 0;
        lineY -= 34;
        continue;
      }
      for (const qv::Segment2i& s : qvtest::Segments(c))
        lines.push_back(
            {place(2 + penX + s.x1, lineY + s.y1), place(2 + penX + s.x2, lineY + s.y2)});
      // Follows the layout's own advances; the two spaces of a tab each count 18 and add no lines.
      penX += c.IsMultibyteChar() ? 34 : 18;
    }
    return lines;
  }

  static std::vector<Line> BoundOf(const VelString& text, const Placement& place) {
    const double w = text.GetWidth();
    const double h = text.GetHeight();
    return {{place(0, 0), place(w, 0)},
            {place(w, 0), place(w, h)},
            {place(w, h), place(0, h)},
            {place(0, h), place(0, 0)}};
  }

  // Points outside the image count as unlit, so callers may probe around a midpoint at the edge
  // without checking first.
  static bool Lit(const qvtools::RgbaImage& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width && y < image.height && image.AtWindow(x, y)[0] > 127;
  }

  // Every lit pixel lies on one of lines, and the middle of every line is lit.
  static void ExpectExactly(const qvtools::RgbaImage& image, const std::vector<Line>& lines) {
    // Without lines the nearest distance would stay at 1e9 and every lit pixel would be reported
    // as stray.
    ASSERT_FALSE(lines.empty());
    int lit = 0;
    int stray = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        if (!Lit(image, x, y)) continue;
        ++lit;
        double best = 1e9;
        for (const Line& l : lines) best = std::min(best, Distance({double(x), double(y)}, l));
        // One pixel of tolerance allows for the rounding of slanted lines to the pixel grid.
        if (best > 1.0) {
          // Reports the first five positions only, while stray goes on counting for the total
          // below.
          if (++stray <= 5) ADD_FAILURE() << "stray pixel at (" << x << ", " << y << ")";
        }
      }
    EXPECT_EQ(stray, 0) << "of " << lit << " lit pixels";
    for (const Line& l : lines) {
      // Stray pixels alone would not reveal a missing line, so the middle of each is looked for,
      // in a 3 x 3 block because both rounding and rasterizing can shift it by a pixel.
      const int mx = static_cast<int>(std::lround((l.a.x + l.b.x) / 2));
      const int my = static_cast<int>(std::lround((l.a.y + l.b.y) / 2));
      bool near = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) near = near || Lit(image, mx + dx, my + dy);
      EXPECT_TRUE(near) << "nothing drawn near (" << mx << ", " << my << ")";
    }
  }

  static double Distance(Point p, const Line& l) {
    const double dx = l.b.x - l.a.x;
    const double dy = l.b.y - l.a.y;
    const double len2 = dx * dx + dy * dy;
    // A line of zero length would divide by zero; t = 0 measures to its single point instead.
    double t = len2 == 0 ? 0 : ((p.x - l.a.x) * dx + (p.y - l.a.y) * dy) / len2;
    // Keeps the nearest point between the two ends, so pixels beyond an end are not excused by the
    // line's extension.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (l.a.x + t * dx), p.y - (l.a.y + t * dy));
  }

  static qv::VelFontMap* font_;
  std::unique_ptr<qvtools::HeadlessGl> gl_;
};
qv::VelFontMap* DrawRenderTest::font_ = nullptr;

Placement Moved(double dx, double dy) {
  return [=](double x, double y) { return Point{x + dx, y + dy}; };
}

TEST_F(DrawRenderTest, StrokesLandInTheirCellsOnEveryLine) {
  // ASCII, a kanji and a tab over two lines: 2 + 18 + 34 + 36 + 18 units wide.
  const VelString text = Text("A\x88\x9F\tB\n\x82\xA0Z");
  text.Draw(Vec3{20, 30, 0});
  ExpectExactly(gl_->ReadPixels(), StrokesOf(text, Moved(20, 30)));
}

TEST_F(DrawRenderTest, BoundLandsOnTheRectangle) {
  const VelString text = Text("A\nBC");  // 36 x 68
  text.DrawBound(Vec3{20, 30, 0});
  const qvtools::RgbaImage image = gl_->ReadPixels();
  ExpectExactly(image, BoundOf(text, Moved(20, 30)));
  EXPECT_TRUE(Lit(image, 20, 30));
  // The opposite corner: 20 + 36 = 56 and 30 + 68 = 98.
  EXPECT_TRUE(Lit(image, 56, 98));
}

TEST_F(DrawRenderTest, StrokesStayInsideTheBound) {
  const VelString text = Text("\x88\x9F\x88\xA0\nAg|\n_W");
  text.Draw(Vec3{40, 20, 0});
  const qvtools::RgbaImage image = gl_->ReadPixels();
  int lit = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (Lit(image, x, y)) {
        ++lit;
        EXPECT_TRUE(x >= 40 && x <= 40 + text.GetWidth() && y >= 20 && y <= 20 + text.GetHeight())
            << "(" << x << ", " << y << ") is outside the bound";
      }
  // A blank image would pass the loop above, so some pixels must be lit.
  EXPECT_GT(lit, 50);
}

TEST_F(DrawRenderTest, QuarterTurnAboutZTurnsTheBaselineToPlusY) {
  const VelString text = Text("ABCD");
  text.Draw(Vec3{100, 10, 0}, Vec3{0, 0, 90});
  // (x, y) in the text's frame lands at (-y, x) around the position.
  ExpectExactly(gl_->ReadPixels(), StrokesOf(text, [](double x, double y) {
                  return Point{100 - y, 10 + x};
                }));
}

TEST_F(DrawRenderTest, ScaleAndMatrixPlaceTheText) {
  const VelString text = Text("Hi\n\x82\xA0");
  text.Draw(Vec3{10, 12, 0}, Vec3{0, 0, 0}, 2.0f);
  // The scale stretches the margin and line spacing as well: the first glyph's origin, (2, 34) in
  // the text, lands at (14, 80).
  ExpectExactly(gl_->ReadPixels(), StrokesOf(text, [](double x, double y) {
                  return Point{10 + 2 * x, 12 + 2 * y};
                }));

  // Each picture needs an empty window, or the strokes of the one before would remain in it.
  glClear(GL_COLOR_BUFFER_BIT);
  text.Draw(Vec3{50, 40, 0});
  const qvtools::RgbaImage byPosition = gl_->ReadPixels();
  glClear(GL_COLOR_BUFFER_BIT);
  text.Draw(qv::Mat4{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 50, 40, 0, 1}});
  EXPECT_TRUE(byPosition.pixels == gl_->ReadPixels().pixels);
}

TEST_F(DrawRenderTest, MatrixStackAndStateAreAsBefore) {
  // Sets up a matrix, colour and line width that differ from the defaults, so that a draw which
  // reset them would be noticed.
  glTranslatef(3, 4, 5);
  glRotatef(30, 0, 0, 1);
  // The stack starts at depth 1, so this makes it 2, the depth expected before each draw.
  glPushMatrix();
  glScalef(2, 2, 2);
  glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
  glLineWidth(3.0f);
  const VelString text = Text("A\n\x82\xA0\tB");
  const Vec3 p{1, 2, 3};
  const qv::Mat4 m{{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1}};
  const std::vector<std::function<void()>> draws{[&] { text.Draw(); },
                                                 [&] { text.Draw(p); },
                                                 [&] { text.Draw(p, p); },
                                                 [&] { text.Draw(p, p, 2.0f); },
                                                 [&] { text.Draw(m); },
                                                 [&] { text.DrawBound(); },
                                                 [&] { text.DrawBound(p); },
                                                 [&] { text.DrawBound(p, p); },
                                                 [&] { text.DrawBound(p, p, 2.0f); },
                                                 [&] { text.DrawBound(m); }};
  for (std::size_t i = 0; i < draws.size(); ++i) {
    SCOPED_TRACE("form " + std::to_string(i));
    GLfloat before[16];
    GLfloat after[16];
    GLint depthBefore = 0;
    GLint depthAfter = 0;
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    draws[i]();
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    // Also catches a stack overflow or underflow, which GL reports only through its error flag.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(depthAfter, depthBefore);
    EXPECT_EQ(depthBefore, 2);
    // Exact equality is fair here, since a pop brings back the saved matrix without any
    // arithmetic.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(after[k], before[k]) << "element " << k;
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[1], 0.5f);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 3.0f);
  }
}

}  // namespace
