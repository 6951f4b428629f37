// The three.js package's layout module: what it hands the objects is the
// library's own block, segment for segment, with the neighbours the capsule
// shader needs, the line gap and the replaced characters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "StrokeLayout.h"
#include "qv/qvstroke.h"

namespace {

using qvthree::kFloatsPerSegment;
using qvthree::kNoNeighbour;

class ThreeLayoutTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(qv::VelDefaultFont::Initialize()); }
  // Lays utf8 out with the default chain.
  static qvthree::Layout LayOut(std::string_view utf8, const qv::TextBlockOptions& options = {}) {
    return qvthree::LayOut(utf8, options, qv::FontChain());
  }
};

qv::TextBlockOptions Options(qv::WritingMode mode, float wrap) {
  qv::TextBlockOptions options;
  options.writingMode = mode;
  options.maxLineLength = wrap;
  return options;
}

TEST_F(ThreeLayoutTest, SegmentsAreTheBlocksVertexExport) {
  // UTF-8 for 縦書き、ABC。 and the same in Shift_JIS.
  const std::string utf8 =
      "\xE7\xB8\xA6\xE6\x9B\xB8\xE3\x81\x8D\xE3\x80\x81"
      "ABC\xE3\x80\x82";
  const std::string sjis =
      "\x8F\x63\x8F\x91\x82\xAB\x81\x41"
      "ABC\x81\x42";
  for (const auto mode : {qv::WritingMode::kHorizontal, qv::WritingMode::kVertical}) {
    const qv::TextBlockOptions options = Options(mode, 80);
    const qv::TextBlock block(sjis, options);
    std::vector<float> vertices;
    block.AppendLineVertices(vertices);
    const qvthree::Layout layout = LayOut(utf8, options);
    ASSERT_EQ(layout.error, "");
    EXPECT_EQ(layout.width, block.GetWidth());
    EXPECT_EQ(layout.height, block.GetHeight());
    EXPECT_EQ(layout.lines, block.GetLineCount());
    EXPECT_GT(layout.lines, 1u);
    ASSERT_EQ(layout.segments.size() / kFloatsPerSegment, vertices.size() / 6);
    for (std::size_t i = 0; i < vertices.size() / 6; ++i) {
      const float* s = &layout.segments[i * kFloatsPerSegment];
      const float* v = &vertices[i * 6];
      EXPECT_EQ((std::vector<float>{s[0], s[1], s[2], s[3]}),
                (std::vector<float>{v[0], v[1], v[3], v[4]}))
          << "segment " << i;
    }
  }
}

TEST_F(ThreeLayoutTest, NeighboursAreTheSegmentsSharingAnEnd) {
  // ロ is one closed stroke: each of its segments joins the ones before and
  // after it; 二 is two strokes that share no point.
  const qvthree::Layout layout = LayOut("\xE3\x83\xAD\xE4\xBA\x8C");
  ASSERT_EQ(layout.error, "");
  const std::size_t count = layout.segments.size() / kFloatsPerSegment;
  std::size_t joined = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const float* s = &layout.segments[i * kFloatsPerSegment];
    const bool before = i > 0 && s[-6] == s[0] && s[-5] == s[1];
    const bool after = i + 1 < count && s[8] == s[2] && s[9] == s[3];
    EXPECT_EQ(s[4], before ? s[-8] : kNoNeighbour) << "segment " << i;
    EXPECT_EQ(s[5], before ? s[-7] : kNoNeighbour) << "segment " << i;
    EXPECT_EQ(s[6], after ? s[10] : kNoNeighbour) << "segment " << i;
    EXPECT_EQ(s[7], after ? s[11] : kNoNeighbour) << "segment " << i;
    joined += before + after;
  }
  EXPECT_GE(joined, 4u);             // ロ's corners
  EXPECT_LT(joined, 2 * count - 2);  // 二's strokes stand apart
}

TEST_F(ThreeLayoutTest, LineGapMovesEachLineAwayFromTheLast) {
  // Three lines (columns): the last stays, the one before it moves by the
  // gap, the first by twice the gap; the frame grows by two gaps.
  const std::string text = "A\nB\nC";
  for (const auto mode : {qv::WritingMode::kHorizontal, qv::WritingMode::kVertical}) {
    const bool vertical = mode == qv::WritingMode::kVertical;
    qv::TextBlockOptions options = Options(mode, 0);
    const qvthree::Layout tight = LayOut(text, options);
    options.lineGap = 10;
    const qvthree::Layout wide = LayOut(text, options);
    ASSERT_EQ(tight.lines, 3u);
    EXPECT_EQ(wide.width, tight.width + (vertical ? 20 : 0));
    EXPECT_EQ(wide.height, tight.height + (vertical ? 0 : 20));
    ASSERT_EQ(wide.segments.size(), tight.segments.size());
    // The letters' first segments, in text order (A, B, C).
    std::vector<float> shifts;
    for (std::size_t i = 0; i < tight.segments.size(); i += kFloatsPerSegment) {
      const int k = vertical ? 0 : 1;
      const float shift = wide.segments[i + k] - tight.segments[i + k];
      EXPECT_EQ(wide.segments[i + 1 - k], tight.segments[i + 1 - k]);  // along the line
      if (shifts.empty() || shifts.back() != shift) shifts.push_back(shift);
    }
    EXPECT_EQ(shifts, (std::vector<float>{20, 10, 0})) << "vertical " << vertical;
  }
}

TEST_F(ThreeLayoutTest, ReplacedCharactersAreCountedAndNamed) {
  // A, an emoji, '?' (the text's own), B, a hangul syllable, C, NUL, the
  // emoji again, a lone continuation byte.
  const std::string_view text(
      "A\xF0\x9F\x98\x80?B\xED\x95\x9C"
      "C\0\xF0\x9F\x98\x80\x80",
      17);
  const qvthree::Layout layout = LayOut(text);
  EXPECT_EQ(layout.error, "");
  EXPECT_EQ(layout.replaced, 5u);
  EXPECT_EQ(layout.missing, std::string("\xF0\x9F\x98\x80\xED\x95\x9C\0\xEF\xBF\xBD", 11));
  EXPECT_EQ(layout.width, 9 * 18.0f);  // each replaced by one '?'
  EXPECT_FALSE(layout.segments.empty());
}

TEST_F(ThreeLayoutTest, AChainWithoutFontsIsTheLayoutsError) {
  const qvthree::Layout layout = qvthree::LayOut(
      "A", {}, qv::FontChain(std::vector<std::shared_ptr<const qv::CodePointFont>>()));
  EXPECT_EQ(layout.error, "Font is not initialized.");
  EXPECT_TRUE(layout.segments.empty());
  EXPECT_EQ(layout.width, 0.0f);
}

// A font file of two letters, H and I, 1,000 units to the em.
constexpr std::string_view kFontFile =
    "<svg xmlns=\"http://www.w3.org/2000/svg\"><font horiz-adv-x=\"600\">"
    "<font-face font-family=\"Two\" units-per-em=\"1000\"/>"
    "<glyph unicode=\"H\" d=\"M100 0V700M500 0V700M100 350H500\"/>"
    "<glyph unicode=\"I\" horiz-adv-x=\"200\" d=\"M100 0V700\"/></font></svg>";

TEST_F(ThreeLayoutTest, EachFontFileReadMakesAChainOfItsOwn) {
  qvthree::FontTable fonts;
  EXPECT_EQ(&fonts.Chain(0).GetFont(0), qv::FontChain::GetBuiltinFont().get());
  EXPECT_EQ(fonts.Font(0), nullptr);
  const int first = fonts.Load(kFontFile, "two");
  ASSERT_EQ(first, 1) << fonts.Error();
  EXPECT_EQ(fonts.Error(), "");
  ASSERT_NE(fonts.Font(first), nullptr);
  EXPECT_EQ(fonts.Font(first)->GetName(), "Two");
  EXPECT_EQ(fonts.Font(first)->GetGlyphCount(), 2u);
  // H and I from the file (19.2 and 6.4 font units), the kanji built in.
  const qvthree::Layout layout = qvthree::LayOut("HI\xE6\xBC\xA2", {}, fonts.Chain(first));
  ASSERT_EQ(layout.error, "");
  EXPECT_FLOAT_EQ(layout.width, 19.2f + 6.4f + 34);
  EXPECT_EQ(layout.replaced, 0u);
  // The built-in chain is not changed by it.
  EXPECT_EQ(LayOut("HI").width, 36.0f);
  EXPECT_EQ(qvthree::LayOut("HI", {}, fonts.Chain(0)).width, 36.0f);
  // A file that is no font: 0, the reason, and the chains as they were.
  EXPECT_EQ(fonts.Load("not a font", "x"), 0);
  EXPECT_EQ(fonts.Error().rfind("not a font of a known format", 0), 0u) << fonts.Error();
  EXPECT_EQ(fonts.Font(first)->GetName(), "Two");
  EXPECT_EQ(fonts.Load(kFontFile, "again"), 2);
  EXPECT_EQ(fonts.Error(), "");
  // A font without a name of its own takes the file's.
  ASSERT_EQ(fonts.Load("[0041]\n0,0;6,9\n", "mine"), 3);
  EXPECT_EQ(fonts.Font(3)->GetName(), "mine");
  EXPECT_EQ(fonts.Chain(3).GetFontCount(), 2u);
  EXPECT_EQ(fonts.Chain(2).GetFont(0).GetName(), "Two");
  // A number never given is the built-in chain, with no font of a file.
  for (const int id : {-1, 4, 1000}) {
    EXPECT_EQ(&fonts.Chain(id), &fonts.Chain(0)) << id;
    EXPECT_EQ(fonts.Font(id), nullptr) << id;
  }
}

}  // namespace
