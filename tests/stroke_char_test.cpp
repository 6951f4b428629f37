#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "TestUtil.h"

using qv::Segment2i;
using qv::VelStrokeChar;
using qvtest::Decode;
using qvtest::FontFrom;
using qvtest::Segments;
using qvtest::ThrownMessage;

namespace {

struct DecodeCase {
  const char* name;
  std::string script;
  std::vector<Segment2i> segments;
};

// Test parameters print as their name; gtest would otherwise dump the raw
// object bytes, padding and string internals included.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, Segments) { EXPECT_EQ(Decode(GetParam().script), GetParam().segments); }

INSTANTIATE_TEST_SUITE_P(
    Scripts, DecodeTest,
    testing::Values(
        DecodeCase{"DoubleQuote", "\x26\xB7\xDD\x2B\xD7", {{5, 23, 5, 29}, {9, 29, 9, 23}}},
        DecodeCase{"Space", "!~", {}}, DecodeCase{"Minus", "\x22\xB0\x4D", {{1, 16, 13, 16}}},
        DecodeCase{"CapitalL", "\x21\xA3\x4E\x22\xDC", {{0, 3, 14, 3}, {1, 3, 1, 28}}},
        DecodeCase{"CapitalA",
                   "\x21\xA3\x67\xDC\x6E\xC3\x24\xAC\x4B",
                   {{0, 3, 7, 28}, {7, 28, 14, 3}, {3, 12, 11, 12}}},
        DecodeCase{"Slanted", "\x21\x65\xCA", {{0, 0, 5, 10}}},
        DecodeCase{"ReservedBytesSkipped", "\x21\x27\xA1\x5C\x7F\x4E", {{0, 1, 14, 1}}},
        DecodeCase{"EveryIgnoredByteSkipped",
                   std::string("\x00\x27\x5C\x5D\x7F\x80\x9F\xA0\xE0\xFF", 10) + "\x21\x4E",
                   {{0, 0, 14, 0}}},
        DecodeCase{"PenStartsAtOrigin", "\xC5", {{0, 0, 0, 5}}},
        DecodeCase{"ZeroLength", "\x40", {{0, 0, 0, 0}}},
        DecodeCase{
            "AlphabetEnds",
            "\x26\x28\x3F\xBF\x7E\xA1\x60\x7D\x5B\x5E\x5F\xC0\xDF",
            // move X 5, 6, 29; move Y 31, 0, 1; next X 0, 29;
            // draw X 27, 28, 29; draw Y 0, 31
            {{29, 1, 27, 1}, {27, 1, 28, 1}, {28, 1, 29, 1}, {29, 1, 29, 0}, {29, 0, 29, 31}}},
        DecodeCase{"NextXThenDrawX", "\x70\x45", {{0, 0, 5, 0}}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// The stroke alphabet written out byte range by byte range, as the font
// format defines it. Every byte of 0x00-0xFF is decoded between a pen set
// beforehand and a final draw, so whatever the byte does (move, set the next
// X, draw, nothing) shows in the segments, also for the bytes whose point a
// later byte overwrites before anything is drawn.
enum class Does { kNothing, kMoveX, kMoveY, kNextX, kDrawX, kDrawY };
struct AlphabetRange {
  int first;
  int last;
  Does does;
  int firstValue;  // the coordinate of the byte first
};
constexpr AlphabetRange kAlphabet[] = {
    {0x21, 0x26, Does::kMoveX, 0},  {0x28, 0x3F, Does::kMoveX, 6}, {0x7E, 0x7E, Does::kMoveY, 0},
    {0xA1, 0xBF, Does::kMoveY, 1},  {0x60, 0x7D, Does::kNextX, 0}, {0x40, 0x5B, Does::kDrawX, 0},
    {0x5E, 0x5F, Does::kDrawX, 28}, {0xC0, 0xDF, Does::kDrawY, 0},
};

// What a script of the pen at (x, y), one byte doing does with value v, and a
// final draw down to y = e decodes to. Built by return, not by assigning to
// an empty vector, which GCC 12 at -O3 warns about wrongly (-Wnonnull).
std::vector<Segment2i> Expected(Does does, int x, int y, int v, int e) {
  switch (does) {
    case Does::kMoveX:
      return {{v, y, v, e}};
    case Does::kMoveY:
      return {{x, v, x, e}};
    case Does::kNextX:
      return {{x, y, v, e}};
    case Does::kDrawX:
      return {{x, y, v, y}, {v, y, v, e}};
    case Does::kDrawY:
      return {{x, y, x, v}, {x, v, x, e}};
    case Does::kNothing:
      break;
  }
  return {{x, y, x, e}};
}

TEST(StrokeAlphabetTest, EveryByteReachesASegment) {
  // Two pens and final draws, so that no value passes by equalling the pen.
  const struct {
    const char* prefix;  // sets the pen to (x, y)
    int x;
    int y;
    char draw;  // draws to Y endY
    int endY;
  } pens[] = {{"\x2B\xA6", 9, 6, '\xD4', 20}, {"\x36\xB9", 20, 25, '\xC3', 3}};
  for (int b = 0; b < 256; ++b) {
    if (b == 0x20 || (b >= 0x09 && b <= 0x0D)) continue;  // white space ends a script
    Does does = Does::kNothing;
    int v = 0;
    for (const AlphabetRange& r : kAlphabet) {
      if (b >= r.first && b <= r.last) {
        does = r.does;
        v = r.firstValue + (b - r.first);
      }
    }
    for (const auto& pen : pens) {
      const std::vector<Segment2i> expected = Expected(does, pen.x, pen.y, v, pen.endY);
      const std::string script = std::string(pen.prefix) + static_cast<char>(b) + pen.draw;
      EXPECT_EQ(Decode(script), expected) << "byte 0x" << std::hex << b << " after a pen at ("
                                          << std::dec << pen.x << ", " << pen.y << ")";
    }
  }
}

TEST(StrokeCharTest, DefaultIsEmptySingleByte) {
  VelStrokeChar c;
  EXPECT_EQ(c.GetCharType(), VelStrokeChar::CHAR_SINGLEBYTE);
  EXPECT_TRUE(c.IsSinglebyteChar());
  EXPECT_FALSE(c.IsMultibyteChar());
  EXPECT_FALSE(c.IsNewline());
  EXPECT_EQ(c.GetNumSegments(), 0u);
}

TEST(StrokeCharTest, EmptyFontThrowsAndKeepsTheEarlierGlyph) {
  const qv::VelFontMap font = FontFrom("0041 \x22\xB0\x4D\n");
  VelStrokeChar c;
  c.Create(0x41, true, font);
  const qv::VelFontMap empty;
  EXPECT_EQ(ThrownMessage([&] { c.Create(0x41, false, empty); }), "Font is not initialized.");
  EXPECT_EQ(Segments(c), (std::vector<Segment2i>{{1, 16, 13, 16}}));
  EXPECT_TRUE(c.IsMultibyteChar());
}

TEST(StrokeCharTest, MissingCodeMessages) {
  const qv::VelFontMap font = FontFrom("0020 !~\n");
  const struct {
    std::int32_t code;
    const char* message;
  } cases[] = {
      {0x7F, "Charcode(0x007f) is not found."},     {0x2422, "Charcode(0x2422) is not found."},
      {0x12345, "Charcode(0x12345) is not found."}, {0, "Charcode(0x0000) is not found."},
      {-1, "Charcode(0xffffffff) is not found."},   {INT_MIN, "Charcode(0x80000000) is not found."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ThrownMessage([&] { VelStrokeChar().Create(c.code, false, font); }), c.message);
  }
}

TEST(StrokeCharTest, MissingCodeLeavesEmptyCharOfTheFlaggedKind) {
  const qv::VelFontMap font = FontFrom("0041 \x22\xB0\x4D\n");
  VelStrokeChar c;
  c.Create(0x41, false, font);
  EXPECT_THROW(c.Create(0x7F, true, font), qv::VelException);
  EXPECT_EQ(c.GetNumSegments(), 0u);
  EXPECT_EQ(c.GetCharType(), VelStrokeChar::CHAR_MULTIBYTE);
  EXPECT_THROW(c.Create(0x7F, false, font), qv::VelException);
  EXPECT_EQ(c.GetCharType(), VelStrokeChar::CHAR_SINGLEBYTE);
}

TEST(StrokeCharTest, EmptyScriptGivesNoSegmentsAndTheFlaggedKind) {
  const qv::VelFontMap font = FontFrom("0041\n");
  VelStrokeChar c;
  c.Create(0x41, true, font);
  EXPECT_EQ(c.GetNumSegments(), 0u);
  EXPECT_TRUE(c.IsMultibyteChar());
}

TEST(StrokeCharTest, FontWithOnlyMinusOneCountsAsInitialized) {
  const qv::VelFontMap font = FontFrom("zz\n");
  EXPECT_EQ(ThrownMessage([&] { VelStrokeChar().Create(0x41, false, font); }),
            "Charcode(0x0041) is not found.");
}

TEST(StrokeCharTest, CodeIsLookedUpUnchangedWhateverTheFlag) {
  const qv::VelFontMap font = FontFrom("2422 \x22\xB0\x4D\n");
  VelStrokeChar c;
  c.Create(0x2422, false, font);
  EXPECT_TRUE(c.IsSinglebyteChar());
  EXPECT_EQ(c.GetNumSegments(), 1u);
}

TEST(StrokeCharTest, NewlineAndClear) {
  const qv::VelFontMap font = FontFrom("0041 \x22\xB0\x4D\n");
  VelStrokeChar c;
  c.Create(0x41, false, font);
  c.CreateNewline();
  EXPECT_EQ(c.GetNumSegments(), 0u);
  EXPECT_TRUE(c.IsNewline());
  c.Clear();
  EXPECT_TRUE(c.IsNewline());

  c.Create(0x41, true, font);
  c.Clear();
  EXPECT_EQ(c.GetNumSegments(), 0u);
  EXPECT_TRUE(c.IsMultibyteChar());
}

TEST(StrokeCharTest, CopiesAreIndependent) {
  const qv::VelFontMap font = FontFrom("0041 \x22\xB0\x4D\n");
  VelStrokeChar a;
  a.Create(0x41, true, font);
  VelStrokeChar b = a;
  a.CreateNewline();
  EXPECT_EQ(Segments(b), (std::vector<Segment2i>{{1, 16, 13, 16}}));
  EXPECT_TRUE(b.IsMultibyteChar());
  b.GetSegment(0).x1 = 7;
  VelStrokeChar c;
  c = b;
  EXPECT_EQ(c.GetSegment(0).x1, 7);
}

#ifndef NDEBUG
TEST(StrokeCharDeathTest, SegmentBeyondTheCountAsserts) {
  VelStrokeChar c;
  EXPECT_DEATH((void)c.GetSegment(0), "index out of range");
}
#endif

}  // namespace
