// Texts past 2^24 font units, where a float sum of advances or lines would
// drift: extents and vertex places must be the exact integers, rounded once.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TestUtil.h"

namespace {

// A: the minus (1,16)-(13,16).
const qv::VelFontMap& Fixture() {
  static const qv::VelFontMap font = qvtest::FontFrom("0041 \x22\xB0\x4D\n");
  return font;
}

float Exact(std::int64_t units) { return static_cast<float>(units); }

TEST(LongText, WidthAndLastGlyphPlaceAreExact) {
  constexpr std::int64_t kCount = 2000000;
  const qv::VelString s(std::string(kCount, 'A'), Fixture());
  ASSERT_EQ(s.GetStrokeCount(), kCount);
  EXPECT_EQ(s.GetWidth(), 36000000.0f);  // a float sum gives 35,728,272
  EXPECT_EQ(s.GetHeight(), 34.0f);

  std::vector<float> v;
  s.AppendLineVertices(v);
  ASSERT_EQ(v.size(), static_cast<std::size_t>(kCount) * 6);
  // The last glyph's cell starts at 2 + 18 x 1,999,999.
  const std::int64_t cell = 2 + 18 * (kCount - 1);
  const std::vector<float> last(v.end() - 6, v.end());
  EXPECT_EQ(last, (std::vector<float>{Exact(cell + 1), 16, 0, Exact(cell + 13), 16, 0}));
}

TEST(LongText, HeightIsExact) {
  // Two line feeds in a row are one break.
  constexpr std::int64_t kBreaks = 1000000;
  const qv::VelString s("A" + std::string(2 * kBreaks, '\n') + "A", Fixture());
  EXPECT_EQ(s.GetHeight(), Exact(34 * (kBreaks + 1)));
  EXPECT_EQ(s.GetWidth(), 18.0f);

  // Line k's cells are at height - 34 (k + 1), from the height as stored
  // (34,000,034 rounded to a float); the offsets below it are exact.
  std::vector<float> v;
  s.AppendLineVertices(v);
  ASSERT_EQ(v.size(), 12u);
  const double height = s.GetHeight();
  EXPECT_EQ(v[1], static_cast<float>(height - 34 + 16));
  EXPECT_EQ(v[7], static_cast<float>(height - 34 * (kBreaks + 1) + 16));
}

}  // namespace
