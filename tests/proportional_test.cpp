// TextBlockOptions::proportional: the built-in cell's narrow glyphs advance
// by their ink and two bearings of 2, a glyph without ink by 10; wide
// glyphs, half-width katakana and fonts of other grids keep their advances;
// a text and its Shift_JIS conversion lay out alike; fixed pitch stays the
// default.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TestUtil.h"

namespace {

using Fonts = std::vector<std::shared_ptr<const qv::CodePointFont>>;

qv::TextBlockOptions Proportional(qv::WritingMode mode = qv::WritingMode::kHorizontal) {
  qv::TextBlockOptions o;
  o.proportional = true;
  o.writingMode = mode;
  return o;
}

// The left and right of a glyph's ink on its grid.
std::pair<std::int32_t, std::int32_t> InkX(const qv::CodePointGlyph& g) {
  std::int32_t left = 1 << 20, right = -(1 << 20);
  for (std::uint32_t k = 0; k < g.segmentCount; ++k) {
    left = std::min({left, g.segments[k].x1, g.segments[k].x2});
    right = std::max({right, g.segments[k].x1, g.segments[k].x2});
  }
  return {left, right};
}

TEST(Proportional, IllicitStopsLookingTypewritten) {
  const qv::TextBlock fixed = qv::TextBlock::FromUtf8("illicit", {});
  EXPECT_EQ(fixed.GetWidth(), 7 * 18.0f) << "fixed pitch is the default";
  const qv::TextBlock block = qv::TextBlock::FromUtf8("illicit", Proportional());
  EXPECT_EQ(block.GetWidth(), 98.0f);  // i and l 13, c 17, t 16
  const float pens[] = {0, 13, 26, 39, 52, 69, 82};
  const qv::CodePointFont& font = *qv::FontChain::GetBuiltinFont();
  for (std::uint32_t i = 0; i < 7; ++i) {
    const qv::PlacedGlyph& g = block.GetGlyph(i);
    EXPECT_EQ(g.x + static_cast<float>(InkX(*font.GetGlyph(g.codePoint)).first), pens[i] + 2)
        << "glyph " << i << ": its ink a bearing past its pen";
  }
}

TEST(Proportional, EachNarrowGlyphAdvancesByItsInkAndTwoBearings) {
  const qv::CodePointFont& font = *qv::FontChain::GetBuiltinFont();
  // Every printable ASCII character and a few narrow letters beyond it.
  std::vector<char32_t> cps;
  for (char32_t cp = 0x21; cp < 0x7F; ++cp) cps.push_back(cp);
  for (const char32_t cp : {U'\u00E9', U'\u0141', U'\u00DF'}) cps.push_back(cp);
  for (const char32_t cp : cps) {
    SCOPED_TRACE(static_cast<unsigned>(cp));
    const qv::CodePointGlyph glyph = *font.GetGlyph(cp);
    ASSERT_EQ(glyph.advance, 18);
    std::string utf8;
    if (cp < 0x80) {
      utf8 = std::string(1, static_cast<char>(cp));
    } else {
      utf8 += static_cast<char>(0xC0 | (cp >> 6));
      utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    }
    const qv::TextBlock block = qv::TextBlock::FromUtf8(utf8 + utf8, Proportional());
    const auto [left, right] = InkX(glyph);
    EXPECT_EQ(block.GetWidth(), 2.0f * static_cast<float>(right - left + 4));
    EXPECT_EQ(block.GetGlyph(0).x + static_cast<float>(left), 2.0f);
    EXPECT_EQ(block.GetGlyph(1).x - block.GetGlyph(0).x, static_cast<float>(right - left + 4));
  }
}

TEST(Proportional, SpacesTabsWideGlyphsAndOtherGridsKeepTheirRule) {
  struct Case {
    const char* name;
    const char* utf8;
    float width;
  };
  const Case cases[] = {
      {"a space, no ink: 10", "  ", 20},
      {"a tab: two spaces", "\t", 20},
      {"the no-break space", "\xC2\xA0", 10},
      {"wide glyphs keep 34", "\xE3\x81\x82\xEF\xBC\xA1", 68},
      {"half-width katakana keep 18", "\xEF\xBD\xB1\xEF\xBD\xB2\xEF\xBD\xB0\xEF\xBD\xA5", 72},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(qv::TextBlock::FromUtf8(c.utf8, Proportional()).GetWidth(), c.width);
    std::string sjis;
    if (qv::ConvertUtf8ToShiftJis(c.utf8, sjis).replaced == 0) {
      EXPECT_EQ(qv::TextBlock(sjis, Proportional(), qvtest::BuiltinFont()).GetWidth(), c.width)
          << "from Shift_JIS";
    }
  }
  // A font of another grid advances by its own advances.
  auto fine = std::make_shared<qv::CodePointFont>();
  fine->SetGlyph(U'i', {{0, 0, 0, 500}}, 600);
  fine->SetUnitsPerEm(1000);
  const qv::FontChain chain(Fonts{fine, qv::FontChain::GetBuiltinFont()});
  EXPECT_FLOAT_EQ(qv::TextBlock::FromUtf8("ii", Proportional(), chain).GetWidth(), 38.4f);
  // A font on the built-in grid is set in the built-in cell, proportionally
  // too, when its glyph has the narrow advance.
  auto cell = std::make_shared<qv::CodePointFont>();
  cell->SetGlyph(U'i', {{5, 3, 5, 20}}, 18);
  cell->SetGlyph(U'j', {{5, 3, 5, 20}}, 12);
  const qv::TextBlock own =
      qv::TextBlock::FromUtf8("iij", Proportional(), qv::FontChain(Fonts{cell}));
  EXPECT_EQ(own.GetGlyph(1).x, 4.0f + 2 - 5);
  EXPECT_EQ(own.GetWidth(), 4 + 4 + 12.0f) << "an advance of its own is kept";
  // The half-width forms U+FF61-U+FFEF keep their cell, up to both ends.
  const struct {
    char32_t cp;
    const char* utf8;
    float width;
  } edges[] = {{0xFF60, "\xEF\xBD\xA0", 4},
               {0xFF61, "\xEF\xBD\xA1", 18},
               {0xFFEF, "\xEF\xBF\xAF", 18},
               {0xFFF0, "\xEF\xBF\xB0", 4}};
  for (const auto& e : edges) {
    auto half = std::make_shared<qv::CodePointFont>();
    half->SetGlyph(e.cp, {{5, 3, 5, 20}}, 18);
    EXPECT_EQ(
        qv::TextBlock::FromUtf8(e.utf8, Proportional(), qv::FontChain(Fonts{half})).GetWidth(),
        e.width)
        << std::hex << static_cast<unsigned>(e.cp);
  }
}

TEST(Proportional, ShiftJisAndUtf8LayOutAlike) {
  // ASCII, digits, a tab, kana, half-width katakana, kanji and a stop, in
  // rows and columns, wrapped and not.
  const char* utf8 =
      "illicit 0123\tWord, \xE3\x81\x82\xEF\xBD\xB1\xE6\xBC\xA2\xE3\x80\x82"
      "A4 v1.2 12\nminimum!";
  const std::string sjis = qvtest::ShiftJis(utf8);
  for (const qv::WritingMode mode : {qv::WritingMode::kHorizontal, qv::WritingMode::kVertical}) {
    for (const float wrap : {0.0f, 120.0f}) {
      SCOPED_TRACE(testing::Message()
                   << "vertical " << (mode == qv::WritingMode::kVertical) << ", wrap " << wrap);
      qv::TextBlockOptions o = Proportional(mode);
      o.maxLineLength = wrap;
      o.hangingPunctuation = true;
      o.ambiguousWidth = qv::AmbiguousWidth::kWide;
      const qv::TextBlock a = qv::TextBlock::FromUtf8(utf8, o);
      const qv::TextBlock b(sjis, o, qvtest::BuiltinFont());
      ASSERT_EQ(a.GetGlyphCount(), b.GetGlyphCount());
      EXPECT_EQ(a.GetWidth(), b.GetWidth());
      EXPECT_EQ(a.GetHeight(), b.GetHeight());
      EXPECT_EQ(a.GetLineCount(), b.GetLineCount());
      for (std::uint32_t i = 0; i < a.GetGlyphCount(); ++i) {
        EXPECT_EQ(a.GetGlyph(i).x, b.GetGlyph(i).x) << i;
        EXPECT_EQ(a.GetGlyph(i).y, b.GetGlyph(i).y) << i;
        EXPECT_EQ(a.GetGlyph(i).scaleX, b.GetGlyph(i).scaleX) << i;
      }
      EXPECT_EQ(qvtest::LineVertices(a), qvtest::LineVertices(b));
      // and proportionally narrower than at fixed pitch
      qv::TextBlockOptions fixed = o;
      fixed.proportional = false;
      const qv::TextBlock f(sjis, fixed, qvtest::BuiltinFont());
      if (mode == qv::WritingMode::kHorizontal && wrap == 0) {
        EXPECT_LT(a.GetWidth(), f.GetWidth());
      }
    }
  }
}

TEST(Proportional, WrapsAlignsAndTurnsByTheNewAdvances) {
  // illicit 98, the space 10: two words fit in 210, not in 200.
  qv::TextBlockOptions o = Proportional();
  o.maxLineLength = 210;
  o.align = qv::TextAlign::kCenter;
  const qv::TextBlock two = qv::TextBlock::FromUtf8("illicit illicit illicit", o);
  ASSERT_EQ(two.GetLineCount(), 2u);
  EXPECT_EQ(two.GetLineRange(0), std::make_pair(0u, 15u));
  EXPECT_EQ(two.GetGlyph(0).x, (210 - 206) / 2.0f);
  EXPECT_EQ(two.GetGlyph(15).x, (210 - 98) / 2.0f);
  o.maxLineLength = 200;
  EXPECT_EQ(qv::TextBlock::FromUtf8("illicit illicit illicit", o).GetLineCount(), 3u);
  // In a column, turned letters follow one another by their advances.
  const qv::TextBlock column =
      qv::TextBlock::FromUtf8("il", Proportional(qv::WritingMode::kVertical));
  EXPECT_EQ(column.GetHeight(), 26.0f);
  EXPECT_EQ(column.GetGlyph(0).y - column.GetGlyph(1).y, 13.0f);
  // Digits in one cell stand side by side by their own advances, centred.
  const qv::TextBlock digits =
      qv::TextBlock::FromUtf8("11", Proportional(qv::WritingMode::kVertical));
  const auto [left, right] = InkX(*qv::FontChain::GetBuiltinFont()->GetGlyph(U'1'));
  const float advance = static_cast<float>(right - left + 4);
  ASSERT_LE(2 * advance, 34);
  ASSERT_EQ(digits.GetGlyphCount(), 2u);
  EXPECT_EQ(digits.GetGlyph(0).x + static_cast<float>(left), (34 - 2 * advance) / 2 + 2);
  EXPECT_EQ(digits.GetGlyph(1).x - digits.GetGlyph(0).x, advance);
  EXPECT_EQ(digits.GetGlyph(0).scaleX, 1.0f);
}

}  // namespace
