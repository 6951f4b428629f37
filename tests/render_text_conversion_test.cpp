// The UTF-8 to Shift_JIS conversion of qvstroke-render.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ShiftJis.h"

namespace {

// Runs Utf8ToShiftJis over a table of texts that must convert to exactly the expected bytes, then
// over inputs it must refuse with an error naming the cause. Each table row's name becomes the
// suffix of its test's name.
struct Conversion {
  const char* name;
  std::string utf8;
  std::string sjis;
};
// Keeps the test names that ctest sees free of raw bytes.
void PrintTo(const Conversion& c, std::ostream* os) { *os << c.name; }

class ShiftJisConversionTest : public testing::TestWithParam<Conversion> {};

TEST_P(ShiftJisConversionTest, Converts) {
  std::string sjis;
  std::string error;
  ASSERT_TRUE(qvrender::Utf8ToShiftJis(GetParam().utf8, sjis, error)) << error;
  EXPECT_EQ(sjis, GetParam().sjis);
}

// Lengths change both ways: half-width katakana goes from three bytes to the single byte B1, while
// each kanji goes from three bytes to two.
INSTANTIATE_TEST_SUITE_P(
    Texts, ShiftJisConversionTest,
    testing::Values(Conversion{"Ascii", "A b\\~\n\t\r", "A b\\~\n\t\r"},
                    Conversion{"Hiragana", "\xE3\x81\x82", "\x82\xA0"},
                    Conversion{"HalfWidthKatakana", "\xEF\xBD\xB1", "\xB1"},
                    Conversion{"Kanji", "\xE4\xBA\x9C\xE6\xBC\xA2", "\x88\x9F\x8A\xBF"},
                    Conversion{"Empty", "", ""}),
    [](const testing::TestParamInfo<Conversion>& info) { return std::string(info.param.name); });

TEST(ShiftJisConversion, NamesTheCharacterItLacks) {
  std::string sjis;
  std::string error;
  // F0 9F 98 80 is well-formed and decodes to U+1F600, so the error must name the code point
  // instead of blaming the encoding.
  EXPECT_FALSE(qvrender::Utf8ToShiftJis("ab\xF0\x9F\x98\x80", sjis, error));
  EXPECT_NE(error.find("U+1F600"), std::string::npos) << error;
  // ED A0 80 would decode to U+D800, which UTF-8 forbids.
  EXPECT_FALSE(qvrender::Utf8ToShiftJis("\xED\xA0\x80", sjis, error));  // a surrogate
  EXPECT_NE(error.find("not valid UTF-8"), std::string::npos) << error;
  // E3 announces three bytes, but only two are there.
  EXPECT_FALSE(qvrender::Utf8ToShiftJis("a\xE3\x81", sjis, error));  // cut short
  EXPECT_NE(error.find("not valid UTF-8"), std::string::npos) << error;
}

}  // namespace
