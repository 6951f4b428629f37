#pragma once
// The renderer tests' context, fixture and helpers: llvmpipe through EGL, in
// a 3.3 core, an OpenGL ES 3 and a compatibility context, 256 x 256 pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "GlCalls.h"
#include "HeadlessGl.h"
#include "TestUtil.h"
#include "qv/qvstroke.h"

namespace qvtest {

using qv::GlRenderer;
using qvtools::GlProfile;
using qvtools::HeadlessGl;
using TestGl = qvtools::GlCalls;

constexpr int kSize = 256;

// The texts here use the built-in font as the default font.
inline const bool kFontLoaded = qv::VelDefaultFont::Initialize();

// Font units to clip space: scale pixels per unit, the text's origin on the
// centre of pixel (x, y); depth 0 (window depth 0.5).
inline qv::Mat4 PixelMatrix(float scale, int x, int y) {
  return {{2 * scale / kSize, 0, 0, 0, 0, 2 * scale / kSize, 0, 0, 0, 0, 1, 0,
           2 * (x + 0.5f) / kSize - 1, 2 * (y + 0.5f) / kSize - 1, 0, 1}};
}

// A one-character text whose glyph is the given segments (font units, the
// cell's origin at (2, 0) in the text's frame); the glyph's further segments
// go back and forth over the last one, joined end to end, which must draw
// as if it were there once.
inline qv::VelString Glyph(std::initializer_list<qv::Segment2i> segments) {
  qv::VelString text("W");
  qv::VelStrokeChar& c = text.GetStroke(0);
  std::uint32_t i = 0;
  for (const qv::Segment2i& s : segments) c.GetSegment(i++) = s;
  const qv::Segment2i last = *(segments.end() - 1);
  for (bool back = true; i < c.GetNumSegments(); ++i, back = !back)
    c.GetSegment(i) = back ? qv::Segment2i{last.x2, last.y2, last.x1, last.y1} : last;
  return text;
}

// Red, 0-255, at window (x, y).
inline int Red(const qvtools::RgbaImage& image, int x, int y) { return image.AtWindow(x, y)[0]; }
// Green, likewise.
inline int Green(const qvtools::RgbaImage& image, int x, int y) { return image.AtWindow(x, y)[1]; }

// Expects the outline of the rectangle from window (x0, y0) to (x1, y1),
// drawn about a pixel wide, lit along the middle of each side, and dark 3
// pixels outside each side (and inside, when nothing else is drawn there).
// Returns how many sides lay in the window to be checked.
inline int ExpectRectangleOutline(const qvtools::RgbaImage& image, float x0, float y0, float x1,
                                  float y1, bool emptyInside = true) {
  const auto at = [](float v) { return static_cast<int>(std::floor(v)); };
  const float mx = (x0 + x1) / 2;
  const float my = (y0 + y1) / 2;
  const struct {
    const char* side;
    float x, y, dx, dy;  // the side's middle, and the way out
  } sides[] = {{"bottom", mx, y0, 0, -1},
               {"top", mx, y1, 0, 1},
               {"left", x0, my, -1, 0},
               {"right", x1, my, 1, 0}};
  int checked = 0;
  for (const auto& s : sides) {
    if (at(s.x) < 4 || at(s.y) < 4 || at(s.x) >= kSize - 4 || at(s.y) >= kSize - 4) continue;
    ++checked;
    int lit = 0;  // across the line, which may fall between two pixels
    for (int d = -1; d <= 1; ++d)
      lit = std::max(lit, Red(image, at(s.x + d * s.dx), at(s.y + d * s.dy)));
    EXPECT_GT(lit, 120) << s.side << " side";
    EXPECT_EQ(Red(image, at(s.x + 3 * s.dx), at(s.y + 3 * s.dy)), 0) << "outside the " << s.side;
    if (emptyInside) {
      EXPECT_EQ(Red(image, at(s.x - 3 * s.dx), at(s.y - 3 * s.dy)), 0) << "inside the " << s.side;
    }
  }
  return checked;
}

// The smallest window rectangle holding every pixel whose red is above
// threshold: x0, y0, x1, y1 inclusive; x1 < 0 when there is none.
struct Box {
  int x0 = kSize, y0 = kSize, x1 = -1, y1 = -1;
};
inline Box InkBox(const qvtools::RgbaImage& image, int threshold = 127) {
  Box b;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (Red(image, x, y) > threshold) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
      }
  return b;
}

// How many pixels have red above threshold.
inline int LitPixels(const qvtools::RgbaImage& image, int threshold = 127) {
  int lit = 0;
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) lit += image.pixels[i] > threshold;
  return lit;
}

inline std::unique_ptr<HeadlessGl> MakeContext(GlProfile profile, std::string& error) {
  return HeadlessGl::Create(kSize, kSize, profile, error);
}

// No EGL is a skip on a developer's machine and a failure where drawing is
// required (CI).
#define REQUIRE_CONTEXT(gl, error) \
  if (!(gl)) QVTEST_GL_UNAVAILABLE(error)

class RendererTest : public testing::TestWithParam<GlProfile> {
 public:
  void SetUp() override {
    std::string error;
    gl_ = MakeContext(GetParam(), error);
    REQUIRE_CONTEXT(gl_, error);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderer_ = std::make_unique<GlRenderer>(&HeadlessGl::GetProcAddress);
    ASSERT_TRUE(renderer_->IsReady()) << renderer_->GetError();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  void TearDown() override { renderer_.reset(); }

  // Clears, draws text with style under matrix, reads the picture back.
  qvtools::RgbaImage Render(const qv::VelString& text, const qv::Mat4& matrix,
                            const GlRenderer::StrokeStyle& style) {
    glClear(GL_COLOR_BUFFER_BIT);
    renderer_->Begin(kSize, kSize);
    renderer_->Add(text, matrix, style);
    renderer_->End();
    return gl_->ReadPixels();
  }

  // The picture now, and a cleared one to draw the next into.
  qvtools::RgbaImage TakePicture() {
    qvtools::RgbaImage image = gl_->ReadPixels();
    glClear(GL_COLOR_BUFFER_BIT);
    return image;
  }

  static GlRenderer::StrokeStyle White(float width) {
    GlRenderer::StrokeStyle s;
    std::fill(s.color, s.color + 4, 1.0f);
    s.width = width;
    return s;
  }

  std::unique_ptr<HeadlessGl> gl_;
  std::unique_ptr<GlRenderer> renderer_;
};

// The ways a text reaches the renderer, for tables over them.
enum class Path { kAdd, kBound, kLabel, kScreen, kRetained };

inline const char* PathName(Path path) {
  switch (path) {
    case Path::kAdd:
      return "Add";
    case Path::kBound:
      return "AddBound";
    case Path::kLabel:
      return "AddLabel";
    case Path::kScreen:
      return "AddScreen";
    default:
      return "AddRetained";
  }
}

// Queues text by path so that its frame's origin lands on window pixel
// (x, y) (its centre, for Add and AddBound), pixelsPerUnit pixels per unit:
// Add and AddBound through PixelMatrix, the label at that point with its
// lower-left corner there, the screen text likewise. kRetained uploads the
// text and returns the handle (the caller releases it).
// z is the clip depth (AddScreen has none: its depth is always 0).
template <typename Text>
GlRenderer::TextHandle Queue(GlRenderer& renderer, Path path, const Text& text, float pixelsPerUnit,
                             int x, int y, const GlRenderer::StrokeStyle& style, float z = 0) {
  qv::Mat4 m = PixelMatrix(pixelsPerUnit, x, y);
  m.m[14] = z;
  const qv::Mat4 identity = PixelMatrix(kSize / 2.0f, kSize / 2, kSize / 2);
  using Align = GlRenderer::LabelAlign;
  switch (path) {
    case Path::kAdd:
      renderer.Add(text, m, style);
      return 0;
    case Path::kBound:
      renderer.AddBound(text, m, style);
      return 0;
    case Path::kLabel: {
      // identity takes (x / 128 - 1, y / 128 - 1) to window (x + 0.5, y + 0.5).
      const float u = static_cast<float>(x) / (kSize / 2.0f) - 1;
      const float v = static_cast<float>(y) / (kSize / 2.0f) - 1;
      renderer.AddLabel(text, {u, v, z}, identity, pixelsPerUnit, style, Align::kBottomLeft);
      return 0;
    }
    case Path::kScreen:
      renderer.AddScreen(text, static_cast<float>(x) + 0.5f, static_cast<float>(kSize - y) - 0.5f,
                         pixelsPerUnit, style, Align::kBottomLeft);
      return 0;
    default: {
      const GlRenderer::TextHandle handle = renderer.Upload(text);
      renderer.AddRetained(handle, m, style);
      return handle;
    }
  }
}

// The test name of a context.
inline const char* ContextName(const testing::TestParamInfo<GlProfile>& info) {
  switch (info.param) {
    case GlProfile::kCore33:
      return "Core33";
    case GlProfile::kGles3:
      return "Gles3";
    default:
      return "Compatibility";
  }
}

}  // namespace qvtest
