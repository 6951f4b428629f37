// What a block draws for a character no font of the chain draws as it
// stands: a stand-in (a substitute form, a space or hyphen), its letter and
// marks, or the replacement; and combining marks that compose with nothing,
// drawn over their letter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CodePointUtil.h"
#include "qv/qvstroke.h"

namespace {

using Range = std::pair<std::uint32_t, std::uint32_t>;

std::vector<char32_t> CodePoints(const qv::TextBlock& block) {
  std::vector<char32_t> out;
  for (std::uint32_t i = 0; i < block.GetGlyphCount(); ++i)
    out.push_back(block.GetGlyph(i).codePoint);
  return out;
}

// A user font with one glyph a code point: a mark, advance 0, or a letter.
std::shared_ptr<const qv::CodePointFont> FontWith(
    const std::vector<std::pair<char32_t, int>>& glyphs) {
  auto font = std::make_shared<qv::CodePointFont>();
  for (const auto& [cp, advance] : glyphs) {
    if (advance == 0)
      font->SetGlyph(cp, {{6, 0, 8, 2}}, 0);  // a mark below, at the built-in marks' place
    else
      font->SetGlyph(cp, {{0, 3, 14, 3}, {0, 3, 0, 21}, {14, 3, 14, 21}}, advance);
  }
  return font;
}

TEST(Fallbacks, CompatibilityIdeographsTakeTheirUnifiedFormsSubstitutes) {
  // 蠟 (U+F927) is 蠟 (U+881F), which the font lacks and Japanese writes 蝋
  // (U+874B): two steps, one substitute. The rest of the fifteen the same.
  const char32_t listed[] = {0xF927, 0xF93D, 0xF93F, 0xF94D,  0xF96F,  0xF98B,  0xF98C, 0xF99B,
                             0xF9A1, 0xF9FA, 0xFA2E, 0x2F807, 0x2F830, 0x2F863, 0x2F882};
  std::string text;
  for (const char32_t cp : listed) text += qvtest::Utf8Of(cp);
  const qv::TextBlock block = qv::TextBlock::FromUtf8(text, qv::TextBlockOptions{});
  EXPECT_EQ(block.GetReplacedCount(), 0u);
  EXPECT_EQ(block.GetSubstitutedCount(), std::size(listed));
  ASSERT_EQ(block.GetGlyphCount(), std::size(listed));
  EXPECT_EQ(block.GetGlyph(0).codePoint, char32_t{0x874B});
  for (std::uint32_t i = 0; i < block.GetGlyphCount(); ++i) {
    EXPECT_NE(block.GetGlyph(i).codePoint, listed[i]);
    EXPECT_NE(block.GetGlyph(i).codePoint, U'?');
  }
}

TEST(Fallbacks, NonBreakingHyphenAndFigureDashStandInByTheHyphen) {
  const qv::TextBlock block = qv::TextBlock::FromUtf8("a\u2011b\u2012c", qv::TextBlockOptions{});
  EXPECT_EQ(CodePoints(block), (std::vector<char32_t>{U'a', U'-', U'b', U'-', U'c'}));
  EXPECT_EQ(block.GetSubstitutedCount(), 2u);
  EXPECT_EQ(block.GetReplacedCount(), 0u);
  EXPECT_EQ(block.GetWidth(), 5 * 18);
}

TEST(Fallbacks, ALetterNoFontDrawsComposedIsDrawnAsItsLetterAndMarks) {
  // A user font with the a, and another with the dot below as a mark: no
  // font draws ạ, so it is drawn as the one's a and the other's dot, over
  // it, one character (neither substituted nor replaced).
  const qv::FontChain chain({FontWith({{U'a', 18}}), FontWith({{0x323, 0}})});
  for (const char* text : {"\u1EA1", "a\u0323"}) {
    SCOPED_TRACE(text);
    const qv::TextBlock block = qv::TextBlock::FromUtf8(text, qv::TextBlockOptions{}, chain);
    EXPECT_EQ(CodePoints(block), (std::vector<char32_t>{U'a', 0x323}));
    EXPECT_EQ(block.GetGlyph(0).font, 0u);
    EXPECT_EQ(block.GetGlyph(1).font, 1u);
    EXPECT_EQ(block.GetGlyph(1).byteOffset, 0u);
    // Centred on the a's ink (X 0-14), as the built-in marks are drawn.
    EXPECT_EQ(block.GetGlyph(1).x, block.GetGlyph(0).x);
    EXPECT_EQ(block.GetGlyph(1).y, block.GetGlyph(0).y);
    EXPECT_EQ(block.GetReplacedCount() + block.GetSubstitutedCount(), 0u);
    EXPECT_EQ(block.GetWidth(), 18);
    EXPECT_EQ(block.GetLineRange(0), (Range{0, 3}));
  }
  // A mark the chain draws with an advance is no mark to draw over a
  // letter: ạ is replaced, and the strict message names the text's own
  // characters.
  const qv::FontChain spacing({FontWith({{U'a', 18}, {0x323, 18}, {U'?', 18}})});
  EXPECT_EQ(qv::TextBlock::FromUtf8("\u1EA1", qv::TextBlockOptions{}, spacing).GetReplacedCount(),
            1u);
  qv::TextBlockOptions strict;
  strict.throwOnMissing = true;
  EXPECT_EQ(qvtest::ThrownMessage([&] { qv::TextBlock::FromUtf8("a\u1EA1", strict, spacing); }),
            "U+1EA1 at byte 1 is not in the font chain.");
  EXPECT_EQ(qvtest::ThrownMessage([&] { qv::TextBlock::FromUtf8("aa\u0323", strict, spacing); }),
            "U+0061 U+0323 at byte 1 is not in the font chain.");
  EXPECT_EQ(qvtest::ThrownMessage([&] { qv::TextBlock::FromUtf8("aa\u0323", strict, chain); }), "");
}

TEST(Fallbacks, TheBuiltinMarksDrawLettersTheFontHasNotComposed) {
  // Ӑ (U+04D0, А + breve) and ӧ (о + diaeresis): the built-in Cyrillic and
  // its marks; the breve over the capital stands above it.
  const qv::TextBlock block = qv::TextBlock::FromUtf8("\u04D0\u04E7", qv::TextBlockOptions{});
  EXPECT_EQ(CodePoints(block), (std::vector<char32_t>{0x410, 0x306, 0x43E, 0x308}));
  EXPECT_EQ(block.GetReplacedCount(), 0u);
  EXPECT_GT(block.GetGlyph(1).y, block.GetGlyph(0).y);
  EXPECT_EQ(block.GetGlyph(3).y, block.GetGlyph(2).y);
  EXPECT_EQ(block.GetWidth(), 2 * 18);
  qv::TextBlockOptions strict;
  strict.throwOnMissing = true;
  EXPECT_EQ(qvtest::ThrownMessage([&] { qv::TextBlock::FromUtf8("\u04D0", strict); }), "");
  // The letter takes the width its text asks for: А and о wide, as JIS has them.
  qv::TextBlockOptions wide;
  wide.ambiguousWidth = qv::AmbiguousWidth::kWide;
  const qv::TextBlock wideBlock = qv::TextBlock::FromUtf8("\u04D0\u04E7", wide);
  EXPECT_EQ(CodePoints(wideBlock), (std::vector<char32_t>{0x410, 0x306, 0x43E, 0x308}));
  EXPECT_EQ(wideBlock.GetWidth(), 2 * 34);
  EXPECT_EQ(wideBlock.GetGlyph(2).x - wideBlock.GetGlyph(0).x, 34);
}

TEST(Fallbacks, MarksThatComposeWithNothingStandOverTheCharacterBefore) {
  // Russian stress: а + acute, no composed letter in Unicode. The acute is
  // drawn over the а, on its own bytes, in the а's cell and line.
  const qv::TextBlock stress = qv::TextBlock::FromUtf8("да\u0301р", qv::TextBlockOptions{});
  EXPECT_EQ(CodePoints(stress), (std::vector<char32_t>{0x434, 0x430, 0x301, 0x440}));
  EXPECT_EQ(stress.GetGlyph(2).byteOffset, 4u);
  EXPECT_EQ(stress.GetGlyph(2).x, stress.GetGlyph(1).x);
  EXPECT_EQ(stress.GetGlyph(3).x, stress.GetGlyph(1).x + 18);
  EXPECT_EQ(stress.GetReplacedCount(), 0u);
  // Over a kanji, centred on its ink; over a capital, raised above it.
  const qv::TextBlock kanji = qv::TextBlock::FromUtf8("\u4E00\u0301", qv::TextBlockOptions{});
  EXPECT_GT(kanji.GetGlyph(1).x, kanji.GetGlyph(0).x + 4);
  const qv::TextBlock capital = qv::TextBlock::FromUtf8("Q\u0301", qv::TextBlockOptions{});
  EXPECT_GT(capital.GetGlyph(1).y, capital.GetGlyph(0).y);
  // A horn stands at the letter's upper right: raised with a capital's top.
  const qv::TextBlock horn = qv::TextBlock::FromUtf8("Q\u031B q\u031B", qv::TextBlockOptions{});
  ASSERT_EQ(horn.GetGlyphCount(), 5u);
  EXPECT_EQ(horn.GetGlyph(1).y - horn.GetGlyph(0).y, 28.0f - 21.0f);
  EXPECT_EQ(horn.GetGlyph(4).y, horn.GetGlyph(3).y);
  // q's ink ends at X 12, one short of the o's the horn is drawn for.
  EXPECT_EQ(horn.GetGlyph(4).x, horn.GetGlyph(3).x - 1);
  // With nothing before it to stand on (a paragraph's start, a space), a
  // mark takes a narrow cell of its own.
  const qv::TextBlock alone =
      qv::TextBlock::FromUtf8("\u0301x \u0301\n\u0301", qv::TextBlockOptions{});
  EXPECT_EQ(CodePoints(alone), (std::vector<char32_t>{0x301, U'x', U' ', 0x301, 0x301}));
  EXPECT_EQ(alone.GetGlyph(1).x, alone.GetGlyph(0).x + 18);
  EXPECT_EQ(alone.GetGlyph(3).x, alone.GetGlyph(2).x + 18);
  EXPECT_EQ(alone.GetLineCount(), 2u);
}

TEST(Fallbacks, MarksTurnWithTheirLetterInColumnsAndKeepDigitsApart) {
  qv::TextBlockOptions vertical;
  vertical.writingMode = qv::WritingMode::kVertical;
  // A Latin letter is turned in a column; its mark turns with it: the
  // mark's offset up from the letter is to the right, along it downwards.
  const qv::TextBlock turned = qv::TextBlock::FromUtf8("Q\u0301", vertical);
  ASSERT_EQ(turned.GetGlyphCount(), 2u);
  const qv::TextBlock flat = qv::TextBlock::FromUtf8("Q\u0301", qv::TextBlockOptions{});
  EXPECT_EQ(turned.GetGlyph(1).quarterTurns, 1);
  EXPECT_EQ(turned.GetGlyph(1).x - turned.GetGlyph(0).x, flat.GetGlyph(1).y - flat.GetGlyph(0).y);
  EXPECT_EQ(turned.GetGlyph(0).y - turned.GetGlyph(1).y, flat.GetGlyph(1).x - flat.GetGlyph(0).x);
  // A kanji stands upright in a column, and its mark over it as over it in
  // a line (raised over 十's top).
  const qv::TextBlock upright = qv::TextBlock::FromUtf8("\u5341\u0301", vertical);
  const qv::TextBlock line = qv::TextBlock::FromUtf8("\u5341\u0301", qv::TextBlockOptions{});
  ASSERT_GT(line.GetGlyph(1).y, line.GetGlyph(0).y);
  ASSERT_EQ(upright.GetGlyphCount(), 2u);
  EXPECT_EQ(upright.GetGlyph(1).quarterTurns, 0);
  EXPECT_EQ(upright.GetGlyph(1).x - upright.GetGlyph(0).x, line.GetGlyph(1).x - line.GetGlyph(0).x);
  EXPECT_EQ(upright.GetGlyph(1).y - upright.GetGlyph(0).y, line.GetGlyph(1).y - line.GetGlyph(0).y);
  // Two digits share a cell upright; one with a mark is set as a letter.
  const qv::TextBlock digits = qv::TextBlock::FromUtf8(
      "\u3042"
      "12"
      "\u3042",
      vertical);
  const qv::TextBlock marked = qv::TextBlock::FromUtf8(
      "\u3042"
      "12\u0301"
      "\u3042",
      vertical);
  EXPECT_EQ(digits.GetGlyph(1).quarterTurns, 0);
  EXPECT_LT(digits.GetGlyph(1).scaleX, 1.0f);
  EXPECT_EQ(marked.GetGlyph(1).quarterTurns, 1);
  EXPECT_EQ(marked.GetGlyph(1).scaleX, 1.0f);
  EXPECT_EQ(marked.GetGlyphCount(), 5u);
}

}  // namespace
