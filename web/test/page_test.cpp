// The page's own code, under node: the text box's conversion and the
// camera.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "Camera.h"
#include "PageText.h"
#include "qv/qvstroke.h"

namespace {

class PageTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(qv::VelDefaultFont::Initialize()); }
};

TEST_F(PageTest, TextReplacesAndCountsWhatTheFontCannotDraw) {
  // A, an emoji, B, a hangul syllable, a control character (no glyph), C, the
  // emoji again, an ill-formed byte, a line break and a kanji.
  const std::string_view utf8(
      "A\xF0\x9F\x98\x80"
      "B\xED\x95\x9C\x01"
      "C\xF0\x9F\x98\x80\xFF\n\xE6\xBC\xA2",
      20);
  const qvweb::PageText t = qvweb::LayOutPageText(utf8, qv::TextBlockOptions{}, qv::FontChain());
  EXPECT_EQ(t.replaced, 5u);
  EXPECT_EQ(t.missing, "\xF0\x9F\x98\x80\xED\x95\x9C\x01\xEF\xBF\xBD");
  EXPECT_EQ(t.block.GetLineCount(), 2u);
  EXPECT_EQ(t.block.GetGlyphCount(), 9u);
  // Past Shift_JIS: Latin-1, the euro sign, Latin Extended-A and a Jōyō
  // kanji by its substitute all draw; a '?' of the text is no replacement.
  const qvweb::PageText clean =
      qvweb::LayOutPageText("\xC3\xA9 \xC3\x9F \xE2\x82\xAC \xF0\xA0\xAE\x9F \xC5\x92 ?",
                            qv::TextBlockOptions{}, qv::FontChain());
  EXPECT_EQ(clean.replaced, 0u);
  EXPECT_EQ(clean.missing, "");
  EXPECT_EQ(clean.block.GetSubstitutedCount(), 1u);
}

// A font file of two letters, H and I, 1,000 units to the em.
constexpr std::string_view kFontFile =
    "<svg xmlns=\"http://www.w3.org/2000/svg\"><font horiz-adv-x=\"600\">"
    "<font-face font-family=\"Two\" units-per-em=\"1000\"/>"
    "<glyph unicode=\"H\" d=\"M100 0V700M500 0V700M100 350H500\"/>"
    "<glyph unicode=\"I\" horiz-adv-x=\"200\" d=\"M100 0V700\"/></font></svg>";

TEST_F(PageTest, AFontFileLeadsTheChainUntilCleared) {
  qvweb::PageFonts fonts;
  EXPECT_EQ(fonts.Font(), nullptr);
  EXPECT_EQ(fonts.Chain().GetFontCount(), 1u);
  ASSERT_TRUE(fonts.Load(kFontFile, "two"));
  ASSERT_NE(fonts.Font(), nullptr);
  EXPECT_EQ(fonts.Font()->GetName(), "Two");
  EXPECT_EQ(fonts.Error(), "");
  // H and I from the file, 19.2 and 6.4 units; the kanji built in.
  const qvweb::PageText t =
      qvweb::LayOutPageText("HI\xE6\xBC\xA2", qv::TextBlockOptions{}, fonts.Chain());
  ASSERT_EQ(t.block.GetGlyphCount(), 3u);
  EXPECT_EQ(t.block.GetGlyph(0).font, 0u);
  EXPECT_EQ(t.block.GetGlyph(2).font, 1u);
  EXPECT_FLOAT_EQ(t.block.GetWidth(), 19.2f + 6.4f + 34);
  // A file that is no font changes nothing and says why.
  EXPECT_FALSE(fonts.Load("not a font", "x"));
  EXPECT_EQ(fonts.Error().rfind("not a font of a known format", 0), 0u) << fonts.Error();
  EXPECT_EQ(fonts.Font()->GetName(), "Two");
  // The next file that is a font leads; a font without a name of its own
  // takes the file's.
  ASSERT_TRUE(fonts.Load("[0041]\n0,0;6,9\n", "mine"));
  EXPECT_EQ(fonts.Error(), "");
  EXPECT_EQ(fonts.Font()->GetName(), "mine");
  EXPECT_EQ(fonts.Font()->GetFormat(), qv::FontFormat::kLibreCad);
  EXPECT_EQ(fonts.Chain().GetFontCount(), 2u);
  fonts.Clear();
  EXPECT_EQ(fonts.Font(), nullptr);
  EXPECT_EQ(fonts.Chain().GetFontCount(), 1u);
  EXPECT_EQ(&fonts.Chain().GetFont(0), qv::FontChain::GetBuiltinFont().get());
}

// Where m takes (x, y, 0) in normalized device coordinates.
std::pair<float, float> Project(const qv::Mat4& m, float x, float y) {
  const float cx = m.m[0] * x + m.m[4] * y + m.m[12];
  const float cy = m.m[1] * x + m.m[5] * y + m.m[13];
  const float w = m.m[3] * x + m.m[7] * y + m.m[15];
  return {cx / w, cy / w};
}

TEST_F(PageTest, UnturnedTextIsPixelsPerUnitAtTheCentre) {
  // 800 x 600 pixels, 2 pixels per unit, a 100 x 50 text moved 40 px right.
  const qv::Mat4 m = qvweb::TextToClip({0, 0, 2, 40}, 800, 600, 100, 50);
  const auto [x0, y0] = Project(m, 0, 0);
  const auto [x1, y1] = Project(m, 100, 50);
  EXPECT_NEAR(x0, (40 - 100) / 400.0f, 1e-5f);
  EXPECT_NEAR(y0, -50 / 300.0f, 1e-5f);
  EXPECT_NEAR(x1, (40 + 100) / 400.0f, 1e-5f);
  EXPECT_NEAR(y1, 50 / 300.0f, 1e-5f);
}

TEST_F(PageTest, TurnsAreAboutTheScreensAxes) {
  // A quarter turn about Y sets the text edge-on: every point on the
  // vertical line through the centre; about X, on the horizontal one.
  const qv::Mat4 aboutY = qvweb::TextToClip({0, 90, 2, 0}, 800, 600, 100, 50);
  const qv::Mat4 aboutX = qvweb::TextToClip({90, 0, 2, 0}, 800, 600, 100, 50);
  for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {100.0f, 50.0f}, {20.0f, 40.0f}}) {
    EXPECT_NEAR(Project(aboutY, x, y).first, 0.0f, 1e-5f);
    EXPECT_NEAR(Project(aboutX, x, y).second, 0.0f, 1e-5f);
  }
}

}  // namespace
