// Characters drawn both narrow and wide (Greek and Cyrillic letters, § ° ±
// × ÷, quotes...): the wide forms a code-point font keeps, and the rule of
// TextBlockOptions::ambiguousWidth that chooses between them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestUtil.h"
#include "qv/qvstroke.h"

namespace {

qv::TextBlockOptions With(qv::AmbiguousWidth width) {
  qv::TextBlockOptions o;
  o.ambiguousWidth = width;
  return o;
}

// For each glyph, whether it is its character's wide form: the JIS glyph
// (a code of the JIS rows) of a character that is not wide itself.
std::string WideMarks(const qv::TextBlock& block) {
  std::string out;
  for (std::uint32_t i = 0; i < block.GetGlyphCount(); ++i) {
    const qv::PlacedGlyph& g = block.GetGlyph(i);
    const bool jis =
        g.code >= 0x2121 && g.code <= 0x7E7E && g.code != static_cast<int>(g.codePoint);
    out += jis ? 'W' : 'n';
  }
  return out;
}

struct AutoCase {
  const char* text;
  const char* wide;  // per glyph: W its wide form, n not
};

// The automatic rule: a stretch (up to spaces, line breaks and wide
// characters) takes the wide forms when a wide character stands next to it
// and the font has a wide form of its every Greek and Cyrillic letter.
const AutoCase kAutoCases[] = {
    {"αβγ", "nnn"},                    // Greek alone
    {"α線", "WW"},                     // beside a kanji
    {"線α", "WW"},                     // after one
    {"25°C", "nnnn"},                  // Latin text
    {"25°Cです", "nnWnWW"},            // the stretch 25°C touches で
    {"温度25°C", "WWnnWn"},            // and here 度
    {"25°C です", "nnnnnWW"},          // a space between: Latin text
    {"Ελληνικά 日本", "nnnnnnnnnWW"},  // ά has no JIS form, and a space
    {"ロシア語のМосква", "WWWWWWWWWWW"},
    {"ウクライナのКиїв", "WWWWWWnnnn"},  // ї has no JIS form: all narrow
    {"「λόγος」", "WnnnnnW"},            // ό has none
    {"ｶﾀｶﾅ×", "nnnnW"},                  // half-width katakana are Japanese
    {"日本\n×", "WWn"},                  // a line break ends the stretch
    {"日本\xC2\xA0×", "WWnn"},           // so does a no-break space
    {"日本\xE2\x80\x8B×", "WWn"},        // and a zero-width space
    {"日\xEF\xB8\x80×", "WW"},           // a variation selector does not
    {"×÷±§¶¨´", "nnnnnnn"},              // the Latin-1 signs JIS has, alone
    {"“Hi”と", "WnnWW"},                 // quotes JIS has
    {"α線 α", "WWnn"},                   // one letter both ways in a text,
    {"× 日×", "nnWW"},                   // in either order
};

TEST(AmbiguousWidth, AutomaticTakesTheWideFormsInJapaneseTextOnly) {
  for (const AutoCase& c : kAutoCases) {
    SCOPED_TRACE(c.text);
    const qv::TextBlock block = qv::TextBlock::FromUtf8(c.text, qv::TextBlockOptions{});
    EXPECT_EQ(WideMarks(block), c.wide);
    EXPECT_EQ(block.GetReplacedCount(), 0u);
    // A wide form advances as a double-byte character, a narrow one about
    // as a Latin letter.
    for (std::uint32_t i = 0; i + 1 < block.GetGlyphCount(); ++i) {
      const qv::PlacedGlyph& g = block.GetGlyph(i);
      const qv::PlacedGlyph& next = block.GetGlyph(i + 1);
      if (next.line != g.line || c.wide[i] != 'W') continue;
      EXPECT_EQ(next.x - g.x, 34.0f) << i;
    }
  }
}

struct FixedCase {
  const char* text;
  const char* narrow;
  const char* wide;
};

TEST(AmbiguousWidth, NarrowAndWideHoldWhateverTheText) {
  // The kana and kanji are JIS glyphs whatever the option; the letters and
  // signs drawn both ways follow it.
  const FixedCase cases[] = {{"α線", "nW", "WW"},
                             {"αβγ", "nnn", "WWW"},
                             {"°です", "nWW", "WWW"},
                             {"Москва", "nnnnnn", "WWWWWW"},
                             {"×÷±§", "nnnn", "WWWW"}};
  for (const FixedCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WideMarks(qv::TextBlock::FromUtf8(c.text, With(qv::AmbiguousWidth::kNarrow))),
              c.narrow);
    EXPECT_EQ(WideMarks(qv::TextBlock::FromUtf8(c.text, With(qv::AmbiguousWidth::kWide))), c.wide);
  }
  // Narrow: a Greek word advances by its own letters' advances, as much as
  // a Latin word of as many letters or a little more.
  const qv::TextBlock greek = qv::TextBlock::FromUtf8("αβγδε", With(qv::AmbiguousWidth::kNarrow));
  const qv::TextBlock latin = qv::TextBlock::FromUtf8("abcde", qv::TextBlockOptions{});
  const qv::TextBlock jis = qv::TextBlock::FromUtf8("αβγδε", With(qv::AmbiguousWidth::kWide));
  EXPECT_EQ(greek.GetWidth(), latin.GetWidth());
  EXPECT_EQ(jis.GetWidth(), 5 * 34);
}

TEST(AmbiguousWidth, NarrowLettersAreWordsThatWrapAtSpaces) {
  qv::TextBlockOptions o;
  o.maxLineLength = 120;
  o.lineBreaking = qv::LineBreaking::kAnywhere;
  // "αβ γδε" would fit 120 units; the narrow Greek word is not cut between
  // its letters but moves whole to the next line.
  const qv::TextBlock block = qv::TextBlock::FromUtf8("αβ γδεζηθ", o);
  using Range = std::pair<std::uint32_t, std::uint32_t>;
  ASSERT_EQ(block.GetLineCount(), 2u);
  EXPECT_EQ(block.GetLineRange(0), (Range{0, 4}));
  EXPECT_EQ(block.GetLineRange(1), (Range{5, 17}));
  // Wide, the letters break as kana do: three of 34 units a line.
  o.ambiguousWidth = qv::AmbiguousWidth::kWide;
  EXPECT_EQ(qv::TextBlock::FromUtf8("αβγδεζηθ", o).GetLineCount(), 3u);
}

TEST(AmbiguousWidth, TheFontThatDrawsTheCharacterDecides) {
  // A user font's own α, ahead of the built-in font, has no wide form: it
  // is drawn whatever the option, as it is.
  auto mine = std::make_shared<qv::CodePointFont>();
  mine->SetGlyph(U'α', {{0, 0, 10, 10}}, 20);
  qv::FontChain chain;
  chain.Insert(0, mine);
  const qv::TextBlock block =
      qv::TextBlock::FromUtf8("α線", With(qv::AmbiguousWidth::kWide), chain);
  ASSERT_EQ(block.GetGlyphCount(), 2u);
  EXPECT_EQ(block.GetGlyph(0).font, 0u);
  EXPECT_EQ(block.GetGlyph(0).code, static_cast<std::int32_t>(U'α'));
  EXPECT_EQ(block.GetGlyph(1).x - block.GetGlyph(0).x, 20.0f);
  // And a Greek letter it draws keeps a stretch narrow, as one without a
  // JIS form does.
  const qv::TextBlock mixed = qv::TextBlock::FromUtf8("βα線", qv::TextBlockOptions{}, chain);
  EXPECT_EQ(WideMarks(mixed), "nnW");
  // So do the letters of the Cyrillic Supplement and of Greek Extended.
  mine->SetGlyph(0x500, {{0, 0, 10, 10}}, 20);   // Ԁ
  mine->SetGlyph(0x1F00, {{0, 0, 10, 10}}, 20);  // ἀ
  for (const char* text : {"\u0500\u0436\u7DDA", "\u1F00\u0436\u7DDA"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(WideMarks(qv::TextBlock::FromUtf8(text, qv::TextBlockOptions{}, chain)), "nnW");
  }
  EXPECT_EQ(WideMarks(qv::TextBlock::FromUtf8("\u0436\u7DDA", qv::TextBlockOptions{}, chain)),
            "WW");
}

// ---- the wide forms of a code-point font -------------------------------

TEST(CodePointFont, KeepsAJisGlyphAsTheWideFormBesideANarrowOne) {
  // α: a JIS record (2641) and a code-point record; あ: both too, but it is
  // wide itself; β: the JIS record alone; °: its JIS (216B) and 1A30
  // records; ±: its JIS record alone.
  qv::CodePointFont font;
  ASSERT_TRUE(
      font.Load(std::string_view("2641 !\xA1\xDE\n"
                                 "U+03B1,18 !\xA1\xC9\n"
                                 "2422 !\xA1\xDE\n"
                                 "U+3042 #\xA1\xC9\n"
                                 "2642 !\xA1\xDE\n"
                                 "216B !\xA1\xDE\n"
                                 "1A30 !\xA1\xC9\n"
                                 "215E !\xA1\xDE\n")));
  const auto alpha = font.GetGlyph(U'α');
  const auto alphaWide = font.GetWideGlyph(U'α');
  ASSERT_TRUE(alpha && alphaWide);
  EXPECT_EQ(alpha->code, static_cast<std::int32_t>(U'α'));
  EXPECT_EQ(alpha->advance, 18);
  EXPECT_EQ(alphaWide->code, 0x2641);
  EXPECT_EQ(alphaWide->advance, 34);
  EXPECT_EQ(font.GetGlyph(U'あ')->code, static_cast<std::int32_t>(U'あ'));
  EXPECT_FALSE(font.GetWideGlyph(U'あ').has_value());
  EXPECT_EQ(font.GetGlyph(U'β')->code, 0x2642);
  EXPECT_FALSE(font.GetWideGlyph(U'β').has_value());
  EXPECT_EQ(font.GetGlyph(U'°')->code, 0x1A30);
  EXPECT_EQ(font.GetWideGlyph(U'°')->code, 0x216B);
  EXPECT_EQ(font.GetGlyph(U'±')->code, 0x215E);
  EXPECT_FALSE(font.GetWideGlyph(U'±').has_value());
  // A wide form is no code point of its own.
  EXPECT_EQ(font.GetGlyphCount(), 5u);
  // The same through VelFontMap's reading of the coded records.
  const qv::VelFontMap map = qvtest::FontFrom("216B !\xA1\xDE\n1A30 !\xA1\xC9\n");
  const qv::CodePointFont fromMap(map);
  EXPECT_EQ(fromMap.GetGlyph(U'°')->code, 0x1A30);
  EXPECT_EQ(fromMap.GetWideGlyph(U'°')->code, 0x216B);
}

TEST(CodePointFont, SetWideGlyphKeepsTheGlyphAndClearRemovesBoth) {
  qv::CodePointFont font;
  font.SetGlyph(U'×', {{0, 0, 4, 4}}, 18);
  font.SetWideGlyph(U'×', {{0, 0, 20, 20}, {20, 0, 0, 20}}, 34);
  font.SetWideGlyph(U'×', {{1, 1, 20, 20}, {20, 1, 1, 20}}, 34);  // replaced
  EXPECT_EQ(font.GetGlyph(U'×')->segmentCount, 1u);
  ASSERT_TRUE(font.GetWideGlyph(U'×').has_value());
  EXPECT_EQ(font.GetWideGlyph(U'×')->segments[0].x1, 1);
  EXPECT_EQ(font.GetWideGlyph(U'×')->advance, 34);
  font.SetGlyph(U'×', {{0, 0, 5, 5}}, 18);  // the wide form stays
  EXPECT_TRUE(font.GetWideGlyph(U'×').has_value());
  EXPECT_FALSE(font.GetWideGlyph(U'÷').has_value());
  EXPECT_THROW(font.SetWideGlyph(0xD800, {}, 34), std::invalid_argument);
  // Laid out: the wide form in Japanese text.
  qv::FontChain chain(
      {std::make_shared<const qv::CodePointFont>(font), qv::FontChain::GetBuiltinFont()});
  const qv::TextBlock block = qv::TextBlock::FromUtf8("3×4と", qv::TextBlockOptions{}, chain);
  EXPECT_EQ(block.GetGlyph(2).x - block.GetGlyph(1).x, 34.0f);
  EXPECT_EQ(block.GetGlyphSegments(1).second, 2u);
  // An ASCII letter's wide form is never drawn.
  qv::CodePointFont ascii;
  ascii.SetGlyph(U'x', {{0, 0, 4, 4}}, 18);
  ascii.SetWideGlyph(U'x', {{0, 0, 20, 20}}, 34);
  const qv::FontChain asciiChain(
      {std::make_shared<const qv::CodePointFont>(ascii), qv::FontChain::GetBuiltinFont()});
  const qv::TextBlock letter =
      qv::TextBlock::FromUtf8("3x4と", With(qv::AmbiguousWidth::kWide), asciiChain);
  EXPECT_EQ(letter.GetGlyph(2).x - letter.GetGlyph(1).x, 18.0f);
  font.Clear();
  EXPECT_FALSE(font.GetWideGlyph(U'×').has_value());
  EXPECT_EQ(font.GetGlyphCount(), 0u);
}

TEST(CodePointFont, BuiltinFontHasNarrowGreekCyrillicAndSignsWithTheirJisGlyphsWide) {
  const qv::CodePointFont& font = *qv::FontChain::GetBuiltinFont();
  for (const char32_t cp : std::u32string_view(U"ΑΩαωАЯаяЁё§¨°±´¶×÷¢£¥¬‘’“”†‡…‰′″‖‐")) {
    SCOPED_TRACE(static_cast<unsigned>(cp));
    const auto glyph = font.GetGlyph(cp);
    const auto wide = font.GetWideGlyph(cp);
    ASSERT_TRUE(glyph && wide);
    EXPECT_LE(glyph->advance, 24);
    EXPECT_EQ(wide->advance, 34);
    EXPECT_GE(wide->code, 0x2121);
  }
  // Kana, kanji and the full-width forms have one glyph, and so have the
  // signs JIS has that European text does not use narrow.
  for (const char32_t cp : std::u32string_view(U"あ漢Ａ※→∞—")) {
    EXPECT_TRUE(font.HasGlyph(cp));
    EXPECT_FALSE(font.GetWideGlyph(cp).has_value()) << static_cast<unsigned>(cp);
  }
}

}  // namespace
