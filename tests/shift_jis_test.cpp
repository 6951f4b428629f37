// Layout converts Shift_JIS pairs to JIS X 0208 codes; checked here for every
// lead byte and trail byte against a table made from standard codecs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "TestUtil.h"

namespace {

// A font whose only glyph is code, so that layout succeeds exactly when the
// pair converts to code.
TEST(ShiftJisTest, EveryPairConvertsAsTheCodecsSay) {
  std::ifstream table(QVSTROKE_TEST_DATA "/sjis-to-jis.txt");
  ASSERT_TRUE(table.is_open());
  std::string line;
  int pairs = 0;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    const unsigned sjis = std::stoul(line.substr(0, 4), nullptr, 16);
    const std::string jis = line.substr(5, 4);
    const qv::VelFontMap font = qvtest::FontFrom(jis + " \x22\xB0\x4D\n");
    const char text[] = {static_cast<char>(sjis >> 8), static_cast<char>(sjis & 0xFF), 0};
    qv::VelString s;
    EXPECT_NO_THROW(s.SetStr(text, font)) << line;
    EXPECT_EQ(s.GetStrokeCount(), 1u) << line;
    ++pairs;
  }
  EXPECT_EQ(pairs, 60 * 188);
}

TEST(ShiftJisTest, LeadBytesAreExactlyTheShiftJisRanges) {
  // With a font holding every code, a lead byte swallows the next byte and
  // gives one double-byte stroke; any other byte gives a single-byte one.
  std::ostringstream all;
  for (int code = 0; code <= 0xFFFF; ++code) all << std::hex << code << " \x22\xB0\x4D\n";
  const qv::VelFontMap font = qvtest::FontFrom(all.str());
  for (int b = 1; b < 256; ++b) {
    if (b == '\n' || b == '\r' || b == '\t') continue;
    const char bytes[] = {static_cast<char>(b), 'A', 0};
    const qv::VelString s(bytes, font);
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    ASSERT_EQ(s.GetStrokeCount(), lead ? 1u : 2u) << std::hex << b;
    EXPECT_EQ(s.GetStroke(0).IsMultibyteChar(), lead) << std::hex << b;
    EXPECT_EQ(s.GetWidth(), lead ? 34.0f : 36.0f) << std::hex << b;
  }
}

}  // namespace
