// Character classes by code point: the same as the single-byte and JIS
// classes wherever a Japanese text could be read either way, and the
// characters the UTF-8 reader relies on.
#include <gtest/gtest.h>

#include "CodePointUtil.h"
#include "block/CharClass.h"
#include "font/WideTable.h"

namespace {

using qv::detail::CharClassOf;
using qv::detail::CodePointClass;
using qv::detail::kNoEnd;
using qv::detail::kNoStart;

TEST(CodePointClass, SingleBytesClassAsTheirCodePoints) {
  for (char32_t cp = 0; cp < 0x80; ++cp)
    EXPECT_EQ(CodePointClass(cp), CharClassOf(static_cast<std::int32_t>(cp), false)) << cp;
  for (char32_t cp = 0xFF61; cp <= 0xFF9F; ++cp)
    EXPECT_EQ(CodePointClass(cp), CharClassOf(static_cast<std::int32_t>(cp - 0xFF61 + 0xA1), false))
        << std::hex << cp;
}

// IsWideCodePoint answers for every code point as the table of wide ranges
// says, its shortcuts (below the first range, between the first two)
// included: U+231A is wide, U+1EA0 is not.
TEST(WideCodePoints, EveryCodePointAsTheTableOfRanges) {
  using qv::detail::IsWideCodePoint;
  using qv::detail::kWideRangeCount;
  using qv::detail::kWideRanges;
  std::size_t k = 0;  // the first range that does not end before cp
  std::size_t wide = 0;
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    while (k < kWideRangeCount && kWideRanges[k].last < cp) ++k;
    const bool expected = k < kWideRangeCount && kWideRanges[k].first <= cp;
    wide += expected;
    if (IsWideCodePoint(cp) != expected) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(cp);
      break;
    }
  }
  EXPECT_GT(wide, 100000u);  // CJK ideographs among them
  EXPECT_TRUE(IsWideCodePoint(0x231A));
  EXPECT_FALSE(IsWideCodePoint(0x1EA0));
}

// Every character of the Basic Multilingual Plane that converts to a
// Shift_JIS pair the built-in font draws classes as that pair's JIS code.
TEST(CodePointClass, EveryDrawnJisCharacterClassesAsItsCode) {
  int compared = 0;
  for (char32_t cp = 0x80; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::int32_t jis = qvtest::BuiltinJisCode(cp);
    if (jis < 0) continue;
    ++compared;
    EXPECT_EQ(CodePointClass(cp), CharClassOf(jis, true)) << std::hex << "U+" << cp;
  }
  EXPECT_GT(compared, 6400);  // the font's JIS X 0208 and row 13 glyphs
}

TEST(CodePointClass, WhatTheUtf8ReaderNeeds) {
  constexpr std::uint16_t kNoBreak = kNoStart | kNoEnd;
  constexpr std::uint16_t kBreakBits = 0xFF;
  for (char32_t cp : {0xA0, 0x202F, 0x2060, 0xFEFF, 0x2011, 0x2007})
    EXPECT_EQ(CodePointClass(cp) & kNoBreak, kNoBreak) << std::hex << cp;
  EXPECT_EQ(CodePointClass(0x200B) & kBreakBits, 0);
  EXPECT_EQ(CodePointClass(0x3000), CharClassOf(0x2121, true));  // full-width space
}

TEST(CodePointClass, OtherCharactersHaveTheirOwn) {
  using qv::detail::CellShift;
  using qv::detail::CellShiftOf;
  using qv::detail::Orientation;
  using qv::detail::OrientationOf;
  struct Case {
    char32_t cp;
    std::uint16_t breakBits;
    Orientation orientation;
  };
  const Case cases[] = {
      {0xE9, 0, Orientation::kRotated},                       // é: a Latin letter
      {0x153, 0, Orientation::kRotated},                      // œ
      {0xA9, 0, Orientation::kUpright},                       // ©: upright in vertical text
      {0x20B9F, 0, Orientation::kUpright},                    // 𠮟: an ideograph
      {0xD55C, 0, Orientation::kUpright},                     // 한
      {0x2013, qv::detail::kNoStart, Orientation::kRotated},  // en dash
      {0x201E, kNoEnd, Orientation::kRotated},                // „ opens
      {0x203A, qv::detail::kNoStart, Orientation::kRotated},  // › closes
      {0x20AC, 0, Orientation::kRotated},                     // € is a prefix: no class
      {0x1F600, 0, Orientation::kUpright},                    // an emoji
      {0x110000, 0, Orientation::kRotated},                   // no code point
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodePointClass(c.cp) & 0xFF, c.breakBits) << std::hex << c.cp;
    EXPECT_EQ(OrientationOf(CodePointClass(c.cp)), c.orientation) << std::hex << c.cp;
  }
  // Small kana outside JIS X 0208 move in their cell as the JIS ones do.
  EXPECT_EQ(CellShiftOf(CodePointClass(0x31F0)), CellShift::kSmallKana);  // ㇰ
  EXPECT_EQ(CellShiftOf(CodePointClass(0x3041)), CellShift::kSmallKana);  // ぁ
}

}  // namespace
