#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>

#include "TestUtil.h"

using qv::VelFontMap;

namespace {

// The key set of the built-in font, as inclusive ranges.
const char* const kRanges =
    "0020-007E 00A1-00DF 1A20-1A7F 2121-217E 2221-2241 224A-2250 225C-226A 2272-227A 227E "
    "2321-233E 2341-235B 2361-237A 2421-2473 2521-2576 2621-2638 2641-2658 2661-267A 2721-277E "
    "2821-2840 2846-287A 2921-2936 2C24-2C6F 2D21-2D56 2D5F-2D7E 2E21-2E34 3021-307E 3121-317E "
    "3221-327E 3321-337E 3421-347E 3521-357E 3621-367E 3721-377E 3821-387E 3921-397E 3A21-3A7E "
    "3B21-3B7E 3C21-3C7E 3D21-3D7E 3E21-3E7E 3F21-3F7E 4021-407E 4121-417E 4221-427E 4321-437E "
    "4421-447E 4521-457E 4621-467E 4721-477E 4821-487E 4921-497E 4A21-4A7E 4B21-4B7E 4C21-4C7E "
    "4D21-4D7E 4E21-4E7E 4F21-4F66 4F68-4F7A 4F7C-4F7D 5021-507E 5121-517E 5221-527E 5321-537E "
    "5421-547E 5521-557E 5621-567E 5721-577E 5821-587E 5921-597E 5A21-5A7E 5B21-5B7E 5C21-5C7E "
    "5D21-5D7E 5E21-5E7E 5F21-5F7E 6021-607E 6121-617E 6221-627E 6321-637E 6421-647E 6521-657E "
    "6621-662B 6633-663E 6645-664A 6656-6665 6669-667E 6721-6727 672C-6737 673D-6744 674E-6754 "
    "6763-676B 676F-6775 6825-682B 6832-6838 683D 6852-6859 685D-6860 6867-686A 6876-6878 "
    "6922-6923 692C-6932 693A-6943 6948-697E 6A21-6A23 6A2C-6A33 6A3E-6A43 6A4E-6A57 6A62-6A68 "
    "6A6D-6A6E 6A72-6A7E 6B21-6B22 6B28-6B29 6B34-6B67 6B6C-6B7E 6C21-6C26 6C29-6C2B 6C34-6C35 "
    "6C48-6C56 6C5D-6C64 6C6B-6C7E 6D21-6D31 6D34-6D47 6D51-6D56 6D5C-6D65 6D68-6D77 6D7D-6D7E "
    "6E21-6E24 6E30-6E37 6E3C-6E3D 6E41-6E49 6E4D-6E53 6E6C-6E79 6F22-6F23 6F2E-6F31 6F39-6F3C "
    "6F40-6F46 6F49-6F4B 6F51-6F69 6F6E-6F6F 6F73-6F7B 7028-7035 703B-703C 7042-7044 7047-7057 "
    "705E-7063 7066-7067 7078-707E 7121-7128 712B-712E 7134-7141 7145-7151 7156-7166 716B-7175 "
    "717D-717E 7221-7222 7228-7232 7237-7240 7243-7244 724D-7258 7263-7264 726A-726B 7328-7329 "
    "733A-733C 7341-7343 734D-7354 7360-7361 7366-7368 736B-7377 737B-737E 7421-7426";

std::set<std::int32_t> ExpectedCodes() {
  std::set<std::int32_t> codes;
  std::istringstream in(kRanges);
  std::string range;
  while (in >> range) {
    const int first = std::stoi(range.substr(0, 4), nullptr, 16);
    const int last = range.size() > 4 ? std::stoi(range.substr(5, 4), nullptr, 16) : first;
    for (int c = first; c <= last; ++c) codes.insert(c);
  }
  return codes;
}

class BuiltinFontTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    font_ = new VelFontMap;
    ASSERT_TRUE(font_->CreateFontMapInternal());
  }
  static void TearDownTestSuite() { delete font_; }
  static VelFontMap* font_;
};
VelFontMap* BuiltinFontTest::font_ = nullptr;

TEST_F(BuiltinFontTest, KeySetIsExactlyTheRangeList) {
  const std::set<std::int32_t> expected = ExpectedCodes();
  ASSERT_EQ(expected.size(), 6974u);
  std::size_t found = 0;
  for (std::int32_t code = -1; code <= 0xFFFF; ++code) {
    const bool present = font_->GetStrokeScript(code) != nullptr;
    EXPECT_EQ(present, expected.count(code) == 1) << std::hex << code;
    found += present;
  }
  EXPECT_EQ(found, 6974u);
}

TEST_F(BuiltinFontTest, AbsentAndPresentProbes) {
  for (std::int32_t code : {0x7F, 0xA0, 0xE0, 0x7427})
    EXPECT_EQ(font_->GetStrokeScript(code), nullptr) << std::hex << code;
  for (std::int32_t code : {0x20, 0x7E, 0xA1, 0xDF, 0x1A20, 0x1A7F, 0x2121, 0x7426})
    EXPECT_NE(font_->GetStrokeScript(code), nullptr) << std::hex << code;
}

TEST_F(BuiltinFontTest, TellingRows) {
  EXPECT_EQ(*font_->GetStrokeScript(0x41), "\x21\xA3\x67\xDC\x6E\xC3\x24\xAC\x4B");
  EXPECT_EQ(*font_->GetStrokeScript(0x22), "\x26\xB7\xDD\x2B\xD7");
  EXPECT_EQ(*font_->GetStrokeScript(0x2D), "\x22\xB0\x4D");
  EXPECT_EQ(*font_->GetStrokeScript(0x4C), "\x21\xA3\x4E\x22\xDC");
  for (std::int32_t code : {0x20, 0x1A20, 0x2121, 0x2922})
    EXPECT_EQ(*font_->GetStrokeScript(code), "!~");
}

TEST_F(BuiltinFontTest, GlyphsStayInTheCellAndOnlyTheBlanksAreEmpty) {
  const std::set<std::int32_t> blanks = {0x20, 0x1A20, 0x2121, 0x2922};
  int minX = 99, maxX = -1, minY = 99, maxY = -1;
  std::uint32_t most = 0;
  for (std::int32_t code : ExpectedCodes()) {
    qv::VelStrokeChar c;
    c.Create(code, code > 0xFF, *font_);
    EXPECT_EQ(c.GetNumSegments() == 0, blanks.count(code) == 1) << std::hex << code;
    most = std::max(most, c.GetNumSegments());
    for (const qv::Segment2i& s : qvtest::Segments(c)) {
      minX = std::min({minX, s.x1, s.x2});
      maxX = std::max({maxX, s.x1, s.x2});
      minY = std::min({minY, s.y1, s.y2});
      maxY = std::max({maxY, s.y1, s.y2});
    }
  }
  EXPECT_EQ(minX, 0);
  EXPECT_EQ(maxX, 29);
  EXPECT_EQ(minY, 0);
  EXPECT_EQ(maxY, 31);
  EXPECT_LE(most, 40u);
}

TEST_F(BuiltinFontTest, TableIsTheFontTextByteForByte) {
  VelFontMap fromFile;
  ASSERT_TRUE(fromFile.CreateFontMap(QVSTROKE_FONT_TEXT));
  for (std::int32_t code = -1; code <= 0xFFFF; ++code) {
    const std::string* a = font_->GetStrokeScript(code);
    const std::string* b = fromFile.GetStrokeScript(code);
    ASSERT_EQ(a == nullptr, b == nullptr) << std::hex << code;
    if (a) {
      ASSERT_EQ(*a, *b) << std::hex << code;
    }
  }
}

TEST_F(BuiltinFontTest, LoadingTwiceGivesTheSameEntries) {
  VelFontMap again;
  ASSERT_TRUE(again.CreateFontMapInternal());
  ASSERT_TRUE(again.CreateFontMapInternal());
  for (std::int32_t code : ExpectedCodes())
    ASSERT_EQ(*again.GetStrokeScript(code), *font_->GetStrokeScript(code));
  EXPECT_EQ(again.GetStrokeScript(-1), nullptr);
}

TEST_F(BuiltinFontTest, InternalLoadReplacesEarlierContent) {
  VelFontMap font = qvtest::FontFrom("7427 AB\n-1 CD\n");
  ASSERT_TRUE(font.CreateFontMapInternal());
  EXPECT_EQ(font.GetStrokeScript(0x7427), nullptr);
  EXPECT_EQ(font.GetStrokeScript(-1), nullptr);
}

}  // namespace
