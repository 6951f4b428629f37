// The core-profile example's picture, drawn from exported vertices, matches
// the fixed-function rendering of the same text pixel for pixel.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>
#include <string>

#include "CoreProfileLines.h"
#include "HeadlessGl.h"
#include "TestUtil.h"

namespace {

// Draws each of three texts twice, first with the fixed-function Draw in a compatibility context
// and then with RenderWithCoreProfile, and compares the two images byte by byte. Both passes get
// the same model matrix, kProjection and 256 x 128 window, so only the drawing path differs. The
// texts bring in rotation, unequal scaling, tabs and line breaks.
constexpr int kWidth = 256;
constexpr int kHeight = 128;

// Window pixels = font units, integer coordinates on pixel centres.
const qv::Mat4 kProjection{{2.0f / kWidth, 0, 0, 0, 0, 2.0f / kHeight, 0, 0, 0, 0, -0.01f, 0,
                            -1 + 1.0f / kWidth, -1 + 1.0f / kHeight, 0, 1}};

bool FixedFunction(const qv::VelString& text, const qv::Mat4& model, qvtools::RgbaImage& image,
                   std::string& error) {
  // The context belongs to this function and ends on return, so the pixels have to be read before
  // that.
  const std::unique_ptr<qvtools::HeadlessGl> gl =
      qvtools::HeadlessGl::Create(kWidth, kHeight, qvtools::GlProfile::kCompatibility, error);
  if (!gl) return false;
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(kProjection.m);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(1, 1, 1);
  text.Draw(model);
  image = gl->ReadPixels();
  return true;
}

std::size_t Lit(const qvtools::RgbaImage& image) {
  std::size_t n = 0;
  // Drawing is white on black, so the red byte of each four-byte pixel tells whether it is lit.
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) n += image.pixels[i] > 127;
  return n;
}

TEST(CoreProfile, PixelsMatchTheFixedFunctionRendering) {
  qv::VelFontMap font;
  ASSERT_TRUE(font.CreateFontMapInternal());
  const struct {
    const char* utf8;
    qv::Mat4 model;
  } cases[] = {
      {"Hello, GL 3.3", {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 40, 0, 1}}},
      {"\u6F22\u5B57\n\tkana \uFF76\uFF85",
       {{0.96f, 0.28f, 0, 0, -0.28f, 0.96f, 0, 0, 0, 0, 1, 0, 30, 8, 0, 1}}},
      {"2x\nbig", {{2, 0, 0, 0, 0, 1.5f, 0, 0, 0, 0, 1, 0, 10, 5, 0, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::string sjis;
    ASSERT_EQ(qv::ConvertUtf8ToShiftJis(c.utf8, sjis).replaced, 0u);
    const qv::VelString text(sjis, font);
    qvtools::RgbaImage fixed, core;
    std::string error;
    if (!FixedFunction(text, c.model, fixed, error)) QVTEST_GL_UNAVAILABLE(error);
    ASSERT_TRUE(
        qvexample::RenderWithCoreProfile(text, c.model, kProjection, kWidth, kHeight, core, error))
        << error;
    // Two blank images would also agree, so the reference must show something first.
    EXPECT_GT(Lit(fixed), 200u);
    std::size_t differing = 0;
    // Counts bytes, not pixels: white against opaque black adds three.
    for (std::size_t i = 0; i < fixed.pixels.size(); ++i)
      differing += fixed.pixels[i] != core.pixels[i];
    EXPECT_EQ(differing, 0u) << "of " << Lit(fixed) << " lit pixels";
  }
}

}  // namespace
