// The three.js package's layout module: what it hands the objects is the
// library's own block, segment for segment, with the neighbours the capsule
// shader needs, the line gap and the replaced characters.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "StrokeLayout.h"
#include "qv/qvstroke.h"

namespace {

using qvthree::kFloatsPerSegment;
using qvthree::kNoNeighbour;

class ThreeLayoutTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(qv::VelDefaultFont::Initialize()); }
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
    const qvthree::Layout layout = qvthree::LayOut(utf8, options, 0);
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
  const qvthree::Layout layout = qvthree::LayOut("\xE3\x83\xAD\xE4\xBA\x8C", {}, 0);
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
    const qvthree::Layout tight = qvthree::LayOut(text, Options(mode, 0), 0);
    const qvthree::Layout wide = qvthree::LayOut(text, Options(mode, 0), 10);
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
  // Not finite or not above 0: no gap.
  for (const float gap :
       {-5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    EXPECT_EQ(qvthree::LayOut(text, {}, gap).height, 3 * 34.0f) << gap;
  }
}

TEST_F(ThreeLayoutTest, ReplacedCharactersAreCountedAndNamed) {
  // A, an emoji, B, a hangul syllable, C, the emoji again.
  const qvthree::Layout layout = qvthree::LayOut(
      "A\xF0\x9F\x98\x80"
      "B\xED\x95\x9C"
      "C\xF0\x9F\x98\x80",
      {}, 0);
  EXPECT_EQ(layout.error, "");
  EXPECT_EQ(layout.replaced, 3u);
  EXPECT_EQ(layout.missing, "\xF0\x9F\x98\x80\xED\x95\x9C");
  EXPECT_EQ(layout.width, 6 * 18.0f);  // each replaced by one '?'
  EXPECT_FALSE(layout.segments.empty());
}

TEST(ThreeLayoutNoFont, AnEmptyFontIsTheLayoutsError) {
  const qvthree::Layout layout = qvthree::LayOut("A", {}, 0);
  EXPECT_EQ(layout.error, "Font is not initialized.");
  EXPECT_TRUE(layout.segments.empty());
  EXPECT_EQ(layout.width, 0.0f);
}

}  // namespace
