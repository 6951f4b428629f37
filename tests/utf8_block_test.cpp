// Text blocks laid out from UTF-8 through a font chain: code points, fonts
// and offsets of the glyphs, line breaks, what is replaced and counted, and
// equality with the Shift_JIS block of the same Japanese text.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CodePointUtil.h"
#include "TestUtil.h"
#include "text/Utf8Encode.h"
#include "unicode/Normalization.h"

namespace {

using Range = std::pair<std::uint32_t, std::uint32_t>;
using Ranges = std::vector<Range>;

qv::TextBlockOptions Options() { return qv::TextBlockOptions{}; }

qv::TextBlockOptions Wrap(float width, qv::LineBreaking level = qv::LineBreaking::kStrict) {
  qv::TextBlockOptions o;
  o.maxLineLength = width;
  o.lineBreaking = level;
  return o;
}

Ranges LineRanges(const qv::TextBlock& block) {
  Ranges out;
  for (std::uint32_t k = 0; k < block.GetLineCount(); ++k) out.push_back(block.GetLineRange(k));
  return out;
}

std::vector<float> Vertices(const qv::TextBlock& block) {
  std::vector<float> out;
  block.AppendLineVertices(out);
  return out;
}

// One glyph as the tests name it.
struct Expected {
  char32_t codePoint;
  std::uint32_t font;
  std::uint32_t byteOffset;
  float x;
};

std::vector<Expected> Glyphs(const qv::TextBlock& block) {
  std::vector<Expected> out;
  for (std::uint32_t i = 0; i < block.GetGlyphCount(); ++i) {
    const qv::PlacedGlyph& g = block.GetGlyph(i);
    out.push_back({g.codePoint, g.font, g.byteOffset, g.x});
  }
  return out;
}

bool operator==(const Expected& a, const Expected& b) {
  return a.codePoint == b.codePoint && a.font == b.font && a.byteOffset == b.byteOffset &&
         a.x == b.x;
}
std::ostream& operator<<(std::ostream& os, const Expected& e) {
  return os << "{U+" << std::hex << static_cast<unsigned>(e.codePoint) << std::dec << ", font "
            << e.font << ", byte " << e.byteOffset << ", x " << e.x << "}";
}

// The UTF-8 of one code point.
std::string Utf8(char32_t cp) {
  std::string out;
  qv::detail::AppendUtf8(cp, out);
  return out;
}

// A user font in the extended format, from text.
std::shared_ptr<const qv::CodePointFont> FontOf(const std::string& text) {
  auto font = std::make_shared<qv::CodePointFont>();
  font->Load(std::string_view(text));
  return font;
}

// ---- code points, fonts, offsets ----------------------------------------

struct GlyphCase {
  const char* name;
  const char* utf8;
  std::vector<Expected> expected;
};

// The built-in font alone: advances 18 for narrow glyphs, 34 for wide ones,
// each cell 2 units past the pen.
const GlyphCase kGlyphCases[] = {
    {"ASCII", "Ab", {{U'A', 0, 0, 2}, {U'b', 0, 1, 20}}},
    {"Latin-1 letters", "\xC3\xA9\xC3\x9F", {{0xE9, 0, 0, 2}, {0xDF, 0, 2, 20}}},
    {"kana and kanji", "\xE3\x81\x82\xE6\xBC\xA2", {{0x3042, 0, 0, 2}, {0x6F22, 0, 3, 36}}},
    {"half-width katakana",
     "\xEF\xBD\xB1"
     "a",
     {{0xFF71, 0, 0, 2}, {U'a', 0, 3, 20}}},
    // A Latin-1 sign JIS X 0208 has: narrow beside a Latin letter, wide
    // beside kana (see ambiguous_width_test.cpp).
    {"JIS sign from Latin-1 in Latin text",
     "\xC3\x97"
     "a",
     {{0xD7, 0, 0, 2}, {U'a', 0, 2, 20}}},
    {"JIS sign from Latin-1 in Japanese text",
     "\xC3\x97\xE3\x81\x82",
     {{0xD7, 0, 0, 2}, {0x3042, 0, 2, 36}}},
    {"row 13", "\xE2\x91\xA0", {{0x2460, 0, 0, 2}}},
    {"tab is two spaces", "\ta", {{U' ', 0, 0, 2}, {U' ', 0, 0, 20}, {U'a', 0, 1, 38}}},
    {"full-width space",
     "\xE3\x80\x80"
     "a",
     {{0x3000, 0, 0, 2}, {U'a', 0, 3, 36}}},
    // Variation selectors and U+200B: no glyph, no room.
    {"variation selector",
     "\xE8\x91\x9B\xF3\xA0\x84\x80"
     "a",
     {{0x845B, 0, 0, 2}, {U'a', 0, 7, 36}}},
    {"text variation selector",
     "a\xEF\xB8\x8E"
     "b",
     {{U'a', 0, 0, 2}, {U'b', 0, 4, 20}}},
    {"zero-width space",
     "a\xE2\x80\x8B"
     "b",
     {{U'a', 0, 0, 2}, {U'b', 0, 4, 20}}},
    {"word joiner",
     "a\xE2\x81\xA0"
     "b",
     {{U'a', 0, 0, 2}, {U'b', 0, 4, 20}}},
    {"byte order mark",
     "\xEF\xBB\xBF"
     "a",
     {{U'a', 0, 3, 2}}},
    // No font draws these: the replacement, once per character.
    {"emoji",
     "\xF0\x9F\x98\x80"
     "a",
     {{U'?', 0, 0, 2}, {U'a', 0, 4, 20}}},
    {"control",
     "\x01"
     "a",
     {{U'?', 0, 0, 2}, {U'a', 0, 1, 20}}},
    // Ill-formed: one replacement per maximal subpart.
    {"overlong",
     "\xC0\xAF"
     "a",
     {{U'?', 0, 0, 2}, {U'?', 0, 1, 20}, {U'a', 0, 2, 38}}},
    {"surrogate", "\xED\xA0\x80", {{U'?', 0, 0, 2}, {U'?', 0, 1, 20}, {U'?', 0, 2, 38}}},
    {"truncated",
     "\xE3\x81"
     "A",
     {{U'?', 0, 0, 2}, {U'A', 0, 2, 20}}},
};

TEST(Utf8Block, GlyphsHaveTheirCodePointsFontsAndOffsets) {
  for (const GlyphCase& c : kGlyphCases) {
    SCOPED_TRACE(c.name);
    const qv::TextBlock block = qv::TextBlock::FromUtf8(c.utf8, Options());
    EXPECT_EQ(Glyphs(block), c.expected);
  }
}

TEST(Utf8Block, EveryCharacterIsDrawnAsItselfAmongThousandsOfOthers) {
  // Every character the built-in font draws by itself (with an advance,
  // left alone by NFC and by what comes before it), once each, then twice a
  // letter with a mark over it, a mark alone and a stand-in: a character's
  // glyph is its own each time, whatever was drawn before it.
  const std::shared_ptr<const qv::CodePointFont> font = qv::FontChain::GetBuiltinFont();
  std::vector<char32_t> chars;
  for (const char32_t cp : font->GetCodePoints())
    if (cp != U'\t' && font->GetGlyph(cp)->advance > 0 && qv::detail::IsStableNfc({{cp, 0}}))
      chars.push_back(cp);
  ASSERT_GT(chars.size(), 5000u);
  const std::u32string probe = U"x\u0301 \u0301\u2011";
  std::vector<char32_t> drawn = chars;
  for (int k = 0; k < 2; ++k) {
    chars.insert(chars.end(), probe.begin(), probe.end());
    drawn.insert(drawn.end(), {U'x', 0x301, U' ', 0x301, U'-'});
  }
  std::string text;
  for (const char32_t cp : chars) qv::detail::AppendUtf8(cp, text);
  const qv::TextBlock block = qv::TextBlock::FromUtf8(text, Options());
  std::vector<char32_t> got;
  for (std::uint32_t i = 0; i < block.GetGlyphCount(); ++i)
    got.push_back(block.GetGlyph(i).codePoint);
  EXPECT_EQ(got, drawn);
  EXPECT_EQ(block.GetSubstitutedCount(), 2u);
  EXPECT_EQ(block.GetReplacedCount(), 0u);
  // The mark after the space stands alone, a narrow cell wide; the one
  // after the letter over it.
  const std::uint32_t last = block.GetGlyphCount() - 1;
  EXPECT_EQ(block.GetGlyph(last).x - block.GetGlyph(last - 1).x, 18.0f);
  EXPECT_LT(block.GetGlyph(last - 3).x - block.GetGlyph(last - 4).x, 18.0f);
}

TEST(Utf8Block, NulIsAReplacedCharacterNotTheEnd) {
  const qv::TextBlock block = qv::TextBlock::FromUtf8(std::string_view("a\0b", 3), Options());
  EXPECT_EQ(Glyphs(block),
            (std::vector<Expected>{{U'a', 0, 0, 2}, {U'?', 0, 1, 20}, {U'b', 0, 2, 38}}));
  EXPECT_EQ(block.GetReplacedCount(), 1u);
  EXPECT_EQ(block.GetFirstReplacedOffset(), 1u);
}

TEST(Utf8Block, Latin1TakesTheFontsLatin1GlyphsAndJisSignsTheirJisGlyphsWhenWide) {
  // © ß ÿ at 1A29, 1A5F, 1A7F; × and ° at 1A57 and 1A30 too, and, wide,
  // their JIS X 0208 glyphs.
  const std::string text = "\xC2\xA9\xC3\x9F\xC3\xBF\xC3\x97\xC2\xB0";
  const qv::TextBlock block = qv::TextBlock::FromUtf8(text, Options());
  ASSERT_EQ(block.GetGlyphCount(), 5u);
  const std::int32_t codes[] = {0x1A29, 0x1A5F, 0x1A7F, 0x1A57, 0x1A30};
  for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(block.GetGlyph(i).code, codes[i]) << i;
  EXPECT_EQ(block.GetWidth(), 5 * 18);
  EXPECT_EQ(block.GetReplacedCount(), 0u);
  qv::TextBlockOptions wide;
  wide.ambiguousWidth = qv::AmbiguousWidth::kWide;
  const qv::TextBlock jis = qv::TextBlock::FromUtf8(text, wide);
  const std::int32_t jisCodes[] = {0x1A29, 0x1A5F, 0x1A7F, 0x215F, 0x216B};
  for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(jis.GetGlyph(i).code, jisCodes[i]) << i;
  EXPECT_EQ(jis.GetWidth(), 3 * 18 + 2 * 34);
}

TEST(Utf8Block, Latin1PlacesHoldingOtherCharactersAreNotTakenForTheirPlace) {
  // 1A24 draws the euro sign, 1A3D the oe ligature...: ¤ ¦ ¸ ¼ ½ ¾ take
  // their own glyphs from the extra glyphs, and € Š š ž Œ œ Ÿ draw under
  // their own code points.
  const std::string utf8 = "\xC2\xA4\xC2\xA6\xC2\xB8\xC2\xBC\xC2\xBD\xC2\xBE";
  const qv::TextBlock others = qv::TextBlock::FromUtf8(utf8, Options());
  EXPECT_EQ(others.GetReplacedCount(), 0u);
  EXPECT_EQ(others.GetSubstitutedCount(), 0u);
  EXPECT_EQ(Glyphs(others), (std::vector<Expected>{{0xA4, 0, 0, 2},
                                                   {0xA6, 0, 2, 20},
                                                   {0xB8, 0, 4, 38},
                                                   {0xBC, 0, 6, 56},
                                                   {0xBD, 0, 8, 74},
                                                   {0xBE, 0, 10, 92}}));
  // Not one of them draws the glyph of its 1A20-1A7F place.
  qv::CodePointFont extra;
  ASSERT_TRUE(extra.Load(QVSTROKE_EXTRA_FONT_TEXT));
  const qv::CodePointFont& builtin = *qv::FontChain::GetBuiltinFont();
  for (const char32_t cp : std::u32string_view(U"\u00A4\u00A6\u00B8\u00BC\u00BD\u00BE")) {
    const auto mine = builtin.GetGlyph(cp);
    const auto theirs = extra.GetGlyph(cp);
    ASSERT_TRUE(mine && theirs) << std::hex << cp;
    EXPECT_NE(mine->code, 0x1A20 + static_cast<std::int32_t>(cp - 0xA0)) << std::hex << cp;
    EXPECT_EQ(std::vector<qv::Segment2i>(mine->segments, mine->segments + mine->segmentCount),
              std::vector<qv::Segment2i>(theirs->segments, theirs->segments + theirs->segmentCount))
        << std::hex << cp;
  }
  // The font file alone, through the same map, draws none of the six: its
  // glyphs at their places are other letters.
  const qv::CodePointFont plain(qvtest::BuiltinFont());
  for (const char32_t cp : std::u32string_view(U"\u00A4\u00A6\u00B8\u00BC\u00BD\u00BE"))
    EXPECT_FALSE(plain.HasGlyph(cp)) << std::hex << cp;
  EXPECT_TRUE(plain.HasGlyph(0xA5));
  const qv::TextBlock own = qv::TextBlock::FromUtf8(
      "\xE2\x82\xAC\xC5\xA0\xC5\xA1\xC5\xBE\xC5\x92\xC5\x93\xC5\xB8", Options());
  EXPECT_EQ(own.GetReplacedCount(), 0u);
  EXPECT_EQ(own.GetGlyphCount(), 7u);
}

TEST(Utf8Block, EveryLatin1CharacterIsDrawnAsItself) {
  std::string utf8;
  for (char32_t cp = 0xA0; cp <= 0xFF; ++cp) qv::detail::AppendUtf8(cp, utf8);
  const qv::TextBlock block = qv::TextBlock::FromUtf8(utf8, Options());
  EXPECT_EQ(block.GetReplacedCount(), 0u);
  EXPECT_EQ(block.GetSubstitutedCount(), 0u);
  EXPECT_EQ(block.GetFirstReplacedOffset(), std::string_view::npos);
  ASSERT_EQ(block.GetGlyphCount(), 96u);
  for (std::uint32_t i = 0; i < 96; ++i) EXPECT_EQ(block.GetGlyph(i).codePoint, 0xA0 + i) << i;
}

// ---- canonical equivalence -------------------------------------------------

TEST(Utf8Block, ComposedAndDecomposedTextDrawTheSameSegments) {
  struct Case {
    const char* composed;
    const char* decomposed;
  };
  const Case cases[] = {
      {"caf\xC3\xA9", "cafe\xCC\x81"},  // é
      {"\xC3\x85", "A\xCC\x8A"},        // Å
      {"\xC3\x85", "\xE2\x84\xAB"},     // the angstrom sign
      {"\xC3\xB1"
       "a",
       "n\xCC\x83"
       "a"},                                         // ñ
      {"\xC3\xA7\xC3\xBC", "c\xCC\xA7u\xCC\x88"},    // ç ü
      {"\xE3\x81\x8C", "\xE3\x81\x8B\xE3\x82\x99"},  // が as か + the voiced mark
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decomposed);
    const qv::TextBlock a = qv::TextBlock::FromUtf8(c.composed, Options());
    const qv::TextBlock b = qv::TextBlock::FromUtf8(c.decomposed, Options());
    ASSERT_EQ(a.GetGlyphCount(), b.GetGlyphCount());
    EXPECT_EQ(Vertices(a), Vertices(b));
    EXPECT_EQ(a.GetWidth(), b.GetWidth());
    EXPECT_EQ(b.GetReplacedCount(), 0u);
    for (std::uint32_t i = 0; i < a.GetGlyphCount(); ++i)
      EXPECT_EQ(a.GetGlyph(i).codePoint, b.GetGlyph(i).codePoint);
  }
  // The composite starts at its base letter and its line ends after the mark.
  const qv::TextBlock block = qv::TextBlock::FromUtf8("e\xCC\x81x", Options());
  EXPECT_EQ(Glyphs(block), (std::vector<Expected>{{0xE9, 0, 0, 2}, {U'x', 0, 3, 20}}));
  EXPECT_EQ(LineRanges(block), (Ranges{{0, 4}}));
}

TEST(Utf8Block, LatinExtendedAAndEuropeanPunctuationDrawWithoutReplacement) {
  std::vector<char32_t> cps;
  for (char32_t cp = 0x100; cp <= 0x17F; ++cp) cps.push_back(cp);
  for (char32_t cp : {0x20AC, 0x2013, 0x201A, 0x201E, 0x2039, 0x203A, 0x2022, 0x2122})
    cps.push_back(cp);
  std::uint32_t composes = 0;
  for (const char32_t cp : cps) {
    SCOPED_TRACE(static_cast<unsigned>(cp));
    const qv::TextBlock block = qv::TextBlock::FromUtf8(Utf8(cp), Options());
    ASSERT_EQ(block.GetGlyphCount(), 1u);
    EXPECT_EQ(block.GetGlyph(0).codePoint, cp);
    EXPECT_EQ(block.GetReplacedCount(), 0u);
    EXPECT_GT(block.GetSegmentCount(), 0u);
    // The decomposed spelling draws the same.
    std::u32string parts;
    qv::detail::AppendCanonicalDecomposition(cp, parts);
    if (parts.size() < 2) continue;
    ++composes;
    std::string spelled;
    for (const char32_t part : parts) spelled += Utf8(part);
    EXPECT_EQ(Vertices(qv::TextBlock::FromUtf8(spelled, Options())), Vertices(block));
  }
  EXPECT_EQ(composes, 108u);
}

TEST(Utf8Block, MarksNfcLeavesApartKeepTheTextsOrderAndBytes) {
  // q + acute + dot below: no composite; NFC would put the dot first, the
  // block keeps the text's order, each mark drawn over the q (centred on
  // its ink, X 0-12) on its own bytes.
  const qv::TextBlock q = qv::TextBlock::FromUtf8("q\xCC\x81\xCC\xA3", Options());
  EXPECT_EQ(Glyphs(q),
            (std::vector<Expected>{{U'q', 0, 0, 2}, {0x301, 0, 1, 1}, {0x323, 0, 3, 1}}));
  EXPECT_EQ(q.GetReplacedCount(), 0u);
  EXPECT_EQ(q.GetWidth(), 18);
  EXPECT_EQ(LineRanges(q), (Ranges{{0, 5}}));
  // a-macron + dot below: NFC would make a-dot-below + macron out of the one
  // a-macron; the text's own a-macron is drawn, the dot below it.
  const qv::TextBlock a = qv::TextBlock::FromUtf8(
      "\xC4\x81\xCC\xA3"
      "b",
      Options());
  EXPECT_EQ(Glyphs(a),
            (std::vector<Expected>{{0x101, 0, 0, 2}, {0x323, 0, 2, 2}, {U'b', 0, 4, 20}}));
  EXPECT_EQ(a.GetReplacedCount(), 0u);
}

// Every Jōyō and Jinmeiyō kanji of the committed list draws, none
// replaced: with the form the list names, itself (among them the kanji
// composed for the built-in font) or the substitute Japanese writing uses,
// counted as substituted.
TEST(Utf8Block, JoyoAndJinmeiyoKanjiDrawAsTheListSays) {
  std::ifstream in(QVSTROKE_TEST_DATA "/joyo-jinmeiyo.txt");
  ASSERT_TRUE(in);
  std::string text;
  std::vector<std::pair<char32_t, std::string>> listed;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string code, character, list, form;
    ASSERT_TRUE(fields >> code >> character >> list >> form) << line;
    text += character;
    listed.emplace_back(static_cast<char32_t>(std::stoul(code.substr(2), nullptr, 16)), form);
  }
  ASSERT_EQ(listed.size(), 2136u + 863u);
  const qv::TextBlock block = qv::TextBlock::FromUtf8(text, Options());
  ASSERT_EQ(block.GetGlyphCount(), listed.size());
  std::uint32_t substituted = 0;
  for (std::uint32_t i = 0; i < listed.size(); ++i) {
    const auto& [cp, form] = listed[i];
    const char32_t drawn = block.GetGlyph(i).codePoint;
    EXPECT_EQ(drawn, static_cast<char32_t>(std::stoul(form.substr(2), nullptr, 16)))
        << std::hex << cp;
    if (drawn == cp) continue;
    ++substituted;
    // Every kanji of JIS X 0208 draws as itself: only kanji without a
    // Shift_JIS code take a substitute.
    EXPECT_LT(qvtest::JisCode(cp), 0) << std::hex << cp;
  }
  EXPECT_EQ(block.GetSubstitutedCount(), substituted);
  EXPECT_EQ(block.GetReplacedCount(), 0u);
  EXPECT_EQ(block.GetFirstReplacedOffset(), std::string_view::npos);
  EXPECT_EQ(substituted, 4u + 105u);
  // The examples of the text Japanese users write: 𠮟 塡 剝 頰 → 叱 填 剥 頬,
  // 髙 﨑 鷗 → 高 崎 鴎.
  const qv::TextBlock names = qv::TextBlock::FromUtf8(
      "\xF0\xA0\xAE\x9F\xE5\xA1\xA1\xE5\x89\x9D\xE9\xA0\xB0"
      "\xE9\xAB\x99\xEF\xA8\x91\xE9\xB7\x97",
      Options());
  EXPECT_EQ(names.GetReplacedCount(), 0u);
  EXPECT_EQ(names.GetSubstitutedCount(), 7u);
  const char32_t forms[] = {0x53F1, 0x586B, 0x5265, 0x982C, 0x9AD8, 0x5D0E, 0x9D0E};
  ASSERT_EQ(names.GetGlyphCount(), 7u);
  for (std::uint32_t i = 0; i < 7; ++i) EXPECT_EQ(names.GetGlyph(i).codePoint, forms[i]) << i;
  // The text's own character stays reachable through the offset.
  EXPECT_EQ(names.GetGlyph(1).byteOffset, 4u);
}

// ---- equality with the Shift_JIS block ---------------------------------

void ExpectSameLayout(const qv::TextBlock& utf8, const qv::TextBlock& sjis) {
  ASSERT_EQ(utf8.GetGlyphCount(), sjis.GetGlyphCount());
  EXPECT_EQ(utf8.GetWidth(), sjis.GetWidth());
  EXPECT_EQ(utf8.GetHeight(), sjis.GetHeight());
  EXPECT_EQ(utf8.GetLineCount(), sjis.GetLineCount());
  for (std::uint32_t i = 0; i < utf8.GetGlyphCount(); ++i) {
    const qv::PlacedGlyph& a = utf8.GetGlyph(i);
    const qv::PlacedGlyph& b = sjis.GetGlyph(i);
    EXPECT_EQ(a.code, b.code) << i;
    EXPECT_EQ(a.x, b.x) << i;
    EXPECT_EQ(a.y, b.y) << i;
    EXPECT_EQ(a.line, b.line) << i;
    EXPECT_EQ(a.quarterTurns, b.quarterTurns) << i;
    EXPECT_EQ(a.scaleX, b.scaleX) << i;
  }
  EXPECT_EQ(Vertices(utf8), Vertices(sjis));
}

TEST(Utf8Block, JapaneseTextLaysOutAsItsShiftJisConversion) {
  // Japanese text, with the signs JIS X 0208 shares with Latin-1 and the
  // Greek and Cyrillic letters among Japanese characters (wide there); and,
  // last, the signs alone, which are wide only by the option.
  const char* texts[] = {
      "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。",
      "「ＡＢＣ」と、ｶﾀｶﾅ 123 abc def―― ……100%、30℃。",
      "縦書き１２３と12と1234、（括弧）〜ー々っ",
      "line one\r\nline two\rline three\nです\t。",
      "記号×÷°±§¨´¶と¥、￥～〜−‖∥①Ⅱ㈱。α線とβ崩壊、ロシア語のМосква、温度25°Cで“引用”",
      "×÷°±§¨´¶ ¥ ￥ ～ 〜 − ‖ ∥ ①Ⅱ㈱ αβγ Москва “quote”",
  };
  const std::size_t japanese = std::size(texts) - 1;
  qv::TextBlockOptions vertical;
  vertical.writingMode = qv::WritingMode::kVertical;
  qv::TextBlockOptions verticalWrapped = vertical;
  verticalWrapped.maxLineLength = 140;
  qv::TextBlockOptions hanging = Wrap(150, qv::LineBreaking::kNormal);
  hanging.hangingPunctuation = true;
  hanging.align = qv::TextAlign::kCenter;
  const qv::TextBlockOptions options[] = {
      Options(), Wrap(100), Wrap(170, qv::LineBreaking::kAnywhere),
      hanging,   vertical,  verticalWrapped};
  for (std::size_t k = 0; k < std::size(texts); ++k) {
    const char* text = texts[k];
    std::string sjis;
    ASSERT_EQ(qv::ConvertUtf8ToShiftJis(text, sjis).replaced, 0u) << text;
    for (qv::TextBlockOptions o : options) {
      SCOPED_TRACE(text);
      for (const qv::AmbiguousWidth width :
           {qv::AmbiguousWidth::kAuto, qv::AmbiguousWidth::kWide}) {
        if (width == qv::AmbiguousWidth::kAuto && k >= japanese) continue;
        o.ambiguousWidth = width;
        ExpectSameLayout(qv::TextBlock::FromUtf8(text, o),
                         qv::TextBlock(sjis, o, qvtest::BuiltinFont()));
      }
    }
  }
}

// ---- line breaks ---------------------------------------------------------

struct BreakCase {
  const char* name;
  std::string utf8;
  Ranges expected;
};

TEST(Utf8Block, LineBreaksFollowUnicode) {
  const BreakCase cases[] = {
      {"LF", "ab\ncd", {{0, 2}, {3, 5}}},
      {"CR LF is one", "ab\r\ncd", {{0, 2}, {4, 6}}},
      {"LF LF keeps a blank line", "ab\n\ncd", {{0, 2}, {3, 3}, {4, 6}}},
      {"CR CR keeps a blank line", "ab\r\rcd", {{0, 2}, {3, 3}, {4, 6}}},
      {"LF CR is two", "ab\n\rcd", {{0, 2}, {3, 3}, {4, 6}}},
      {"NEL",
       "ab\xC2\x85"
       "cd",
       {{0, 2}, {4, 6}}},
      {"line separator",
       "ab\xE2\x80\xA8"
       "cd",
       {{0, 2}, {5, 7}}},
      {"paragraph separator",
       "ab\xE2\x80\xA9"
       "cd",
       {{0, 2}, {5, 7}}},
      {"ending in a break", "ab\n", {{0, 2}, {3, 3}}},
      {"only breaks", "\r\n\n", {{0, 0}, {2, 2}, {3, 3}}},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    const qv::TextBlock block = qv::TextBlock::FromUtf8(c.utf8, Options());
    EXPECT_EQ(LineRanges(block), c.expected);
    EXPECT_EQ(block.GetReplacedCount(), 0u);
  }
}

TEST(Utf8Block, ZeroWidthSpaceAllowsABreakAndNoBreakSpacesDoNot) {
  // Words of five letters (90 units) in a line of 100.
  EXPECT_EQ(LineRanges(qv::TextBlock::FromUtf8("abcde\xE2\x80\x8B"
                                               "fghij",
                                               Wrap(100))),
            (Ranges{{0, 5}, {8, 13}}));
  // Without it the word breaks at the last letter that fits.
  EXPECT_EQ(LineRanges(qv::TextBlock::FromUtf8("abcdefghij", Wrap(100))),
            (Ranges{{0, 5}, {5, 10}}));
  // Kanji may break anywhere, but not at a no-break space.
  const std::string kanji = "\xE6\xBC\xA2\xE6\xBC\xA2";  // 漢漢
  EXPECT_EQ(LineRanges(qv::TextBlock::FromUtf8(kanji + " " + kanji, Wrap(90))),
            (Ranges{{0, 6}, {7, 13}}));
  for (const char* glue : {"\xC2\xA0", "\xE2\x80\xAF", "\xE2\x81\xA0"}) {
    SCOPED_TRACE(glue);
    const std::string text = kanji + glue + kanji;
    const qv::TextBlock block = qv::TextBlock::FromUtf8(text, Wrap(90));
    // 漢 | 漢<glue>漢 | 漢: the glue holds its neighbours together.
    ASSERT_EQ(block.GetLineCount(), 3u);
    EXPECT_EQ(block.GetLineRange(1).first, 3u);
    EXPECT_EQ(block.GetLineRange(1).second, text.size() - 3);
  }
}

TEST(Utf8Block, AccentedLettersArePartOfTheirWords) {
  // "tr\xC3\xA8s bien": 4 + 1 + 4 characters of 18; the line of 100 takes
  // "tr\xC3\xA8s" whole and breaks at the space, not inside the word.
  EXPECT_EQ(LineRanges(qv::TextBlock::FromUtf8("tr\xC3\xA8s bien", Wrap(100))),
            (Ranges{{0, 5}, {6, 10}}));
  EXPECT_EQ(LineRanges(qv::TextBlock::FromUtf8("ab \xC5\x81\xC3\xB3"
                                               "d\xC5\xBA",
                                               Wrap(80))),
            (Ranges{{0, 2}, {3, 10}}));
  // A replaced wide character is no part of a word: a line may break on
  // either side of it.
  EXPECT_EQ(LineRanges(qv::TextBlock::FromUtf8("abc\xF0\x9F\x98\x80"
                                               "def",
                                               Wrap(60))),
            (Ranges{{0, 3}, {3, 7}, {7, 10}}));
  // Kanji and kana break anywhere, also next to Latin letters.
  EXPECT_EQ(LineRanges(qv::TextBlock::FromUtf8("\xC3\xA9\xE6\xBC\xA2\xE6\xBC\xA2", Wrap(60))),
            (Ranges{{0, 5}, {5, 8}}));
}

TEST(Utf8Block, SpacesAFontLacksAreDrawnAsSpacesAndCounted) {
  // EM SPACE, THIN SPACE, MEDIUM MATHEMATICAL SPACE: U+0020; NARROW NO-BREAK
  // SPACE: U+00A0.
  const qv::TextBlock block = qv::TextBlock::FromUtf8(
      "a\xE2\x80\x83"
      "b\xE2\x80\x89\xE2\x81\x9F\xE2\x80\xAF",
      Options());
  EXPECT_EQ(Glyphs(block), (std::vector<Expected>{{U'a', 0, 0, 2},
                                                  {U' ', 0, 1, 20},
                                                  {U'b', 0, 4, 38},
                                                  {U' ', 0, 5, 56},
                                                  {U' ', 0, 8, 74},
                                                  {0xA0, 0, 11, 92}}));
  EXPECT_EQ(block.GetSubstitutedCount(), 4u);
  EXPECT_EQ(block.GetReplacedCount(), 0u);
  // A font that draws the space itself wins.
  qv::FontChain chain;
  chain.Insert(0, FontOf("U+2003,34 !~ \n"));
  const qv::TextBlock own = qv::TextBlock::FromUtf8(
      "\xE2\x80\x83"
      "a",
      Options(), chain);
  EXPECT_EQ(Glyphs(own), (std::vector<Expected>{{0x2003, 0, 0, 2}, {U'a', 1, 3, 36}}));
  EXPECT_EQ(own.GetSubstitutedCount(), 0u);
}

TEST(Utf8Block, VariationSelectorStaysInItsCharactersRange) {
  // 葛 + VS17, then a line break: the selector's bytes are on line 0.
  const qv::TextBlock block = qv::TextBlock::FromUtf8("\xE8\x91\x9B\xF3\xA0\x84\x80\n", Options());
  EXPECT_EQ(LineRanges(block), (Ranges{{0, 7}, {8, 8}}));
  EXPECT_EQ(block.GetGlyphCount(), 1u);
  EXPECT_EQ(block.GetWidth(), 34);
  EXPECT_EQ(block.GetReplacedCount(), 0u);
  // At a paragraph's start it has its bytes to itself, on that line.
  const qv::TextBlock alone = qv::TextBlock::FromUtf8("a\n\xEF\xB8\x8F", Options());
  EXPECT_EQ(LineRanges(alone), (Ranges{{0, 1}, {2, 5}}));
  EXPECT_EQ(alone.GetGlyphCount(), 1u);
  EXPECT_EQ(alone.GetWidth(), 18);
}

// ---- replacement, counts, strict ------------------------------------------

TEST(Utf8Block, CountsReplacementsAndTheFirstOffset) {
  struct Case {
    std::string utf8;
    std::uint32_t replaced;
    std::size_t first;
  };
  const Case cases[] = {
      {"abc", 0, std::string_view::npos},
      {"", 0, std::string_view::npos},
      {"ab\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 2, 2},
      {"a\xC0\xAF", 2, 1},
      {"\xED\xA0\x80"
       "a",
       3, 0},
      {"\xE3\x81"
       "A\xFF",
       2, 0},
      {"\xF4\x90\x80\x80", 4, 0},  // above U+10FFFF
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    const qv::TextBlock block = qv::TextBlock::FromUtf8(c.utf8, Options());
    EXPECT_EQ(block.GetReplacedCount(), c.replaced);
    EXPECT_EQ(block.GetFirstReplacedOffset(), c.first);
    EXPECT_EQ(block.GetSubstitutedCount(), 0u);
    // Same count as the Shift_JIS conversion gives.
    std::string sjis;
    const qv::Utf8Conversion conversion = qv::ConvertUtf8ToShiftJis(c.utf8, sjis);
    EXPECT_EQ(conversion.replaced, c.replaced);
    EXPECT_EQ(conversion.firstReplaced, c.first);
  }
}

TEST(Utf8Block, StrictLayoutThrowsAtTheFirstMissingCharacter) {
  qv::TextBlockOptions strict;
  strict.throwOnMissing = true;
  EXPECT_EQ(qvtest::ThrownMessage([&] { qv::TextBlock::FromUtf8("ab\xF0\x9F\x98\x80z", strict); }),
            "U+1F600 at byte 2 is not in the font chain.");
  EXPECT_EQ(qvtest::ThrownMessage([&] { qv::TextBlock::FromUtf8("a\xE3\x81", strict); }),
            "Ill-formed UTF-8 at byte 1.");
  EXPECT_EQ(qvtest::ThrownMessage([&] { qv::TextBlock::FromUtf8("\xC3\xA9\xE6\xBC\xA2", strict); }),
            "");
}

TEST(Utf8Block, ReplacementIsSettable) {
  qv::FontChain chain;
  chain.SetReplacement(0x25A1);  // □, a JIS X 0208 glyph
  const qv::TextBlock block = qv::TextBlock::FromUtf8("a\xF0\x9F\x98\x80", Options(), chain);
  ASSERT_EQ(block.GetGlyphCount(), 2u);
  EXPECT_EQ(block.GetGlyph(1).codePoint, 0x25A1u);
  EXPECT_EQ(block.GetGlyph(1).code, 0x2222);
  EXPECT_EQ(block.GetWidth(), 18 + 34);
  EXPECT_EQ(block.GetReplacedCount(), 1u);

  chain.SetReplacement(0x1F600);
  EXPECT_EQ(
      qvtest::ThrownMessage([&] { qv::TextBlock::FromUtf8("\xF0\x9F\x98\x80", Options(), chain); }),
      "Replacement U+1F600 is not in the font chain.");
  // A text that needs no replacement does not need it drawn.
  EXPECT_EQ(qv::TextBlock::FromUtf8("abc", Options(), chain).GetGlyphCount(), 3u);
}

TEST(Utf8Block, EmptyChainDrawsNothing) {
  const qv::FontChain empty(std::vector<std::shared_ptr<const qv::CodePointFont>>{});
  EXPECT_EQ(qvtest::ThrownMessage([&] { qv::TextBlock::FromUtf8("a", Options(), empty); }),
            "Font is not initialized.");
  const qv::TextBlock breaks = qv::TextBlock::FromUtf8("\n\n", Options(), empty);
  EXPECT_EQ(breaks.GetLineCount(), 3u);
  EXPECT_EQ(breaks.GetGlyphCount(), 0u);
}

// ---- the chain ----------------------------------------------------------------

TEST(Utf8Block, UserFontAheadOfTheBuiltinWinsAndWhatItLacksFallsThrough) {
  // A user "A" (one stroke, advance 30) and a glyph the built-in font lacks.
  const auto user = FontOf("U+0041,30 !\xA1\xDE \nU+1F600 !\xA1^ \n");
  qv::FontChain chain;
  chain.Insert(0, user);
  const qv::TextBlock block = qv::TextBlock::FromUtf8(
      "AB\xF0\x9F\x98\x80"
      "A",
      Options(), chain);
  EXPECT_EQ(Glyphs(block),
            (std::vector<Expected>{
                {U'A', 0, 0, 2}, {U'B', 1, 1, 32}, {0x1F600, 0, 2, 50}, {U'A', 0, 6, 84}}));
  EXPECT_EQ(block.GetReplacedCount(), 0u);
  EXPECT_EQ(block.GetSegmentCount(),
            3u + qv::FontChain::GetBuiltinFont()->GetGlyph(U'B')->segmentCount);
  // The user A's one vertical stroke, not the built-in A's three.
  std::vector<float> v = Vertices(block);
  EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 6),
            (std::vector<float>{2, 1 + 0.0f, 0, 2, 30, 0}));
  // Built-in first: the built-in A wins.
  qv::FontChain builtinFirst;
  builtinFirst.Add(user);
  const qv::TextBlock other = qv::TextBlock::FromUtf8("A\xF0\x9F\x98\x80", Options(), builtinFirst);
  EXPECT_EQ(Glyphs(other), (std::vector<Expected>{{U'A', 0, 0, 2}, {0x1F600, 1, 1, 20}}));
}

TEST(Utf8Block, FontWithItsOwnGridIsScaledToTheBlock) {
  auto big = std::make_shared<qv::CodePointFont>();
  big->SetGlyph(U'x', {{0, 0, 20, 60}}, 40);
  big->SetUnitsPerEm(64);
  qv::FontChain chain(std::vector<std::shared_ptr<const qv::CodePointFont>>{big});
  const qv::TextBlock block = qv::TextBlock::FromUtf8("xx", Options(), chain);
  EXPECT_EQ(block.GetWidth(), 40);   // two advances of 20
  EXPECT_EQ(block.GetHeight(), 32);  // an em: the font gives no metrics
  // From the pen and the baseline, 0.2 em above the line's foot.
  std::vector<float> v = Vertices(block);
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 6),
            (std::vector<float>{0, 6.4f, 0, 10, 36.4f, 0}));
  EXPECT_EQ(v[6], 20);
}

TEST(FontChain, DefaultHoldsTheBuiltinFontAlone) {
  const qv::FontChain chain;
  ASSERT_EQ(chain.GetFontCount(), 1u);
  EXPECT_EQ(&chain.GetFont(0), qv::FontChain::GetBuiltinFont().get());
  EXPECT_EQ(chain.GetReplacement(), U'?');
  EXPECT_EQ(chain.Find(U'A'), 0u);
  EXPECT_EQ(chain.Find(0x1F600), qv::FontChain::npos);
  EXPECT_THROW(chain.GetFont(1), std::out_of_range);
}

TEST(FontChain, InsertAndAddKeepTheirOrder) {
  qv::FontChain chain(std::vector<std::shared_ptr<const qv::CodePointFont>>{});
  const auto a = FontOf("U+0061 !\xA1\xDE \n");
  const auto b = FontOf("U+0061 !\xA1^ \nU+0062 !\xA1^ \n");
  chain.Add(b);
  chain.Insert(0, a);
  EXPECT_EQ(chain.Find(U'a'), 0u);
  EXPECT_EQ(chain.Find(U'b'), 1u);
  EXPECT_THROW(chain.Insert(3, a), std::out_of_range);
  EXPECT_EQ(chain.GetFontCount(), 2u);
  EXPECT_THROW(chain.Add(std::shared_ptr<const qv::CodePointFont>()), std::invalid_argument);
  chain.Clear();
  EXPECT_EQ(chain.GetFontCount(), 0u);
}

// ---- the code-point font and its format ------------------------------------

TEST(CodePointFont, ReadsCodePointRecordsWithTheirAdvances) {
  const auto font = FontOf(
      "* a comment\n"
      "\n"
      "U+00E9 !\xA1\xDE \n"      // narrow: 18
      "U+6F22 !\xA1\xDE \n"      // wide: 34
      "U+FF01 !\xA1\xDE \n"      // full-width: 34
      "U+1F600,25 !\xA1\xDE \n"  // its own
      "u+0041 !\xA1\xDE \n"      // not U+: an unreadable code record
      "U+10FFFF,0 !~ \n"
      "U+0042,1000 !\xA1\xDE\n"
      "U+0043 \n");  // no script: draws nothing
  struct Case {
    char32_t cp;
    std::int32_t advance;
    std::uint32_t segments;
  };
  const Case cases[] = {{0xE9, 18, 1},    {0x6F22, 34, 1}, {0xFF01, 34, 1}, {0x1F600, 25, 1},
                        {0x10FFFF, 0, 0}, {U'B', 1000, 1}, {U'C', 18, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.cp));
    const auto g = font->GetGlyph(c.cp);
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->advance, c.advance);
    EXPECT_EQ(g->segmentCount, c.segments);
    EXPECT_EQ(g->code, static_cast<std::int32_t>(c.cp));
  }
  EXPECT_EQ(font->GetGlyphCount(), 7u);
  EXPECT_FALSE(font->HasGlyph(U'A'));
}

TEST(CodePointFont, SkipsMalformedCodePointRecords) {
  const char* bad[] = {
      "U+041 !\xA1\xDE",      // three digits
      "U+0000041 !\xA1\xDE",  // seven
      "U+D800 !\xA1\xDE",     // a surrogate
      "U+110000 !\xA1\xDE",   // beyond Unicode
      "U+0041,1001 !\xA1\xDE", "U+0041, !\xA1\xDE", "U+0041;12 !\xA1\xDE",
      "U+0041,-1 !\xA1\xDE",   "U+ !\xA1\xDE",
  };
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    const auto font = FontOf(std::string(line) + "\nU+0042 !\xA1\xDE \n");
    EXPECT_EQ(font->GetGlyphCount(), 1u);
    EXPECT_TRUE(font->HasGlyph(U'B'));
  }
}

TEST(CodePointFont, CodedRecordsReachTheirCodePointsThroughTheBuiltinMap) {
  const auto font = FontOf(
      "0041 !\xA1\xDE \n"      // A
      "2422 !\xA1\xDE \n"      // あ
      "215F !\xA1\xDE \n"      // × (U+00D7) through JIS
      "1A69 !\xA1\xDE \n"      // é (U+00E9): no JIS code
      "1A77 !\xA1\xDE \n"      // ÷'s Latin-1 glyph: second to 2160, which this font lacks
      "00B1 !\xA1\xDE \n"      // ｱ
      "2121 !~ \n"             // U+3000
      "U+2422 !\xA1^ \n"       // keyed by code point, not the JIS code
      "2423 !\xA1\xDE \n"      // ぃ
      "U+3043,20 !\xA1^ \n");  // wins over the coded ぃ
  struct Case {
    char32_t cp;
    std::int32_t code;
    std::int32_t advance;
  };
  const Case cases[] = {{U'A', 0x41, 18},     {0x3042, 0x2422, 34}, {0xD7, 0x215F, 34},
                        {0xE9, 0x1A69, 18},   {0xF7, 0x1A77, 18},   {0xFF71, 0xB1, 18},
                        {0x3000, 0x2121, 34}, {0x2422, 0x2422, 18}, {0x3043, 0x3043, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.cp));
    const auto g = font->GetGlyph(c.cp);
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->code, c.code);
    EXPECT_EQ(g->advance, c.advance);
  }
  EXPECT_EQ(font->GetGlyphCount(), std::size(cases));
}

TEST(CodePointFont, VelFontMapKeepsReadingCodePointLinesAsBefore) {
  const qv::VelFontMap map = qvtest::FontFrom("U+0041 !\xA1\xDE \n0042 !\xA1\xDE \n");
  // "U+0041" has no readable number: the entry -1 with an empty script.
  ASSERT_NE(map.GetStrokeScript(-1), nullptr);
  EXPECT_EQ(*map.GetStrokeScript(-1), "");
  EXPECT_EQ(map.GetStrokeScript(0x41), nullptr);
  ASSERT_NE(map.GetStrokeScript(0x42), nullptr);
  // As a code-point font, the same map draws B (through the built-in map).
  const qv::CodePointFont font(map);
  EXPECT_TRUE(font.HasGlyph(U'B'));
  EXPECT_FALSE(font.HasGlyph(U'A'));
}

TEST(CodePointFont, BuiltinFontDrawsEveryBuiltinCodeItsMapReaches) {
  qv::CodePointFont kanji;
  ASSERT_TRUE(kanji.Load(QVSTROKE_KANJI_FONT_TEXT));
  ASSERT_GT(kanji.GetGlyphCount(), 0u);
  const qv::CodePointFont& font = *qv::FontChain::GetBuiltinFont();
  const qv::VelFontMap& map = qvtest::BuiltinFont();
  // Every code point the Shift_JIS conversion maps draws the glyph of its
  // code.
  std::vector<char32_t> checked;
  for (char32_t cp = 0x20; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::string utf8 = Utf8(cp);
    std::string sjis;
    if (qv::ConvertUtf8ToShiftJis(utf8, sjis).replaced != 0 || cp == 0x7F) continue;
    // Wide: the JIS glyph of a character drawn both ways (a Greek letter, ×).
    qv::TextBlockOptions wide;
    wide.ambiguousWidth = qv::AmbiguousWidth::kWide;
    const qv::TextBlock block = qv::TextBlock::FromUtf8(utf8, wide);
    if (qvtest::ThrownMessage([&] { qv::TextBlock(sjis, Options(), map); }) != "") {
      // A JIS code the font has no glyph for: a substitute or the
      // replacement, or one of the composed kanji.
      if (kanji.HasGlyph(cp)) {
        EXPECT_EQ(block.GetGlyph(0).codePoint, cp);
        EXPECT_EQ(block.GetReplacedCount() + block.GetSubstitutedCount(), 0u) << std::hex << cp;
        continue;
      }
      EXPECT_EQ(block.GetReplacedCount() + block.GetSubstitutedCount(), 1u) << std::hex << cp;
      EXPECT_FALSE(font.HasGlyph(cp)) << std::hex << cp;
      continue;
    }
    if (cp == 0x212B) {
      // The angstrom sign is Å (U+00C5) in NFC, drawn by its Latin-1 glyph,
      // not the JIS one its Shift_JIS conversion gives.
      EXPECT_EQ(block.GetGlyph(0).code, 0x1A45);
      checked.push_back(cp);
      continue;
    }
    const qv::TextBlock expected(sjis, Options(), map);
    ASSERT_EQ(block.GetGlyphCount(), expected.GetGlyphCount()) << std::hex << cp;
    if (expected.GetGlyphCount() == 0) continue;
    EXPECT_EQ(block.GetGlyph(0).code, expected.GetGlyph(0).code) << std::hex << cp;
    EXPECT_EQ(Vertices(block), Vertices(expected)) << std::hex << cp;
    EXPECT_EQ(block.GetWidth(), expected.GetWidth()) << std::hex << cp;
    checked.push_back(cp);
  }
  // And Latin-1 past that: every code point, ¤ ¦ ¸ ¼ ½ ¾ (whose places in
  // 1A20-1A7F hold € Š ž Œ œ Ÿ) and ´ (whose place holds š) from the extra
  // glyphs; then every glyph of the extra and kanji files as the file draws
  // it, the glyph of its code point (a character JIS X 0208 has keeps that
  // as its wide form, checked above); every other glyph is a Shift_JIS
  // character's or a Latin-1 place's.
  const std::u32string fromExtra = U"\u00A4\u00A6\u00B4\u00B8\u00BC\u00BD\u00BE";
  for (char32_t cp = 0xA0; cp <= 0xFF; ++cp) EXPECT_TRUE(font.HasGlyph(cp)) << std::hex << cp;
  qv::CodePointFont extra;
  ASSERT_TRUE(extra.Load(QVSTROKE_EXTRA_FONT_TEXT));
  for (const char32_t cp : fromExtra) EXPECT_TRUE(extra.HasGlyph(cp)) << std::hex << cp;
  std::size_t fromFiles = 0;
  std::size_t latin1Places = 0;
  for (const char32_t cp : font.GetCodePoints()) {
    const auto mine = font.GetGlyph(cp);
    const auto theirs = kanji.HasGlyph(cp) ? kanji.GetGlyph(cp) : extra.GetGlyph(cp);
    if (theirs.has_value()) {
      ++fromFiles;
      EXPECT_EQ(mine->advance, theirs->advance) << std::hex << cp;
      EXPECT_EQ(
          std::vector<qv::Segment2i>(mine->segments, mine->segments + mine->segmentCount),
          std::vector<qv::Segment2i>(theirs->segments, theirs->segments + theirs->segmentCount))
          << std::hex << cp;
      continue;
    }
    if (cp >= 0xA0 && cp <= 0xFF && !std::binary_search(checked.begin(), checked.end(), cp)) {
      ++latin1Places;
      EXPECT_EQ(mine->code, static_cast<std::int32_t>(0x1A20 + cp - 0xA0)) << std::hex << cp;
      continue;
    }
    EXPECT_TRUE(std::binary_search(checked.begin(), checked.end(), cp)) << std::hex << cp;
  }
  EXPECT_EQ(fromFiles, extra.GetGlyphCount() + kanji.GetGlyphCount());
  EXPECT_GT(latin1Places, 60u);
}

TEST(CodePointFont, SetGlyphReplacesAndChecksItsArguments) {
  qv::CodePointFont font;
  font.SetGlyph(U'b', {{1, 2, 3, 4}}, 18);
  font.SetGlyph(U'a', {{0, 0, 1, 1}, {1, 1, 2, 2}}, 20);
  font.SetGlyph(U'b', {}, 10);
  EXPECT_EQ(font.GetCodePoints(), (std::vector<char32_t>{U'a', U'b'}));
  EXPECT_EQ(font.GetGlyph(U'a')->segmentCount, 2u);
  EXPECT_EQ(font.GetGlyph(U'a')->segments[1].x2, 2);
  EXPECT_EQ(font.GetGlyph(U'b')->segmentCount, 0u);
  EXPECT_EQ(font.GetGlyph(U'b')->advance, 10);
  EXPECT_THROW(font.SetGlyph(0xD800, {}, 18), std::invalid_argument);
  EXPECT_THROW(font.SetGlyph(0x110000, {}, 18), std::invalid_argument);
  EXPECT_THROW(font.SetUnitsPerEm(0), std::invalid_argument);
  font.Clear();
  EXPECT_EQ(font.GetGlyphCount(), 0u);
  EXPECT_FALSE(font.GetGlyph(U'a').has_value());
}

TEST(CodePointFont, LoadsFilesAndStreamsAndFailsOnWhatCannotBeRead) {
  qv::CodePointFont font;
  EXPECT_TRUE(font.Load(QVSTROKE_FONT_TEXT));
  EXPECT_TRUE(font.HasGlyph(0x3042));
  EXPECT_FALSE(font.Load("/nonexistent/font.txt"));
  EXPECT_EQ(font.GetGlyphCount(), 0u);
  EXPECT_TRUE(font.Load(QVSTROKE_FONT_TEXT));
  EXPECT_FALSE(font.Load(static_cast<const char*>(nullptr)));
  EXPECT_EQ(font.GetGlyphCount(), 0u);
  std::istringstream failed("U+0041 !\xA1\xDE \n");
  failed.setstate(std::ios::failbit);
  EXPECT_FALSE(font.Load(failed));
  std::istringstream ok("U+0041 !\xA1\xDE");  // no final LF
  EXPECT_TRUE(font.Load(ok));
  EXPECT_TRUE(font.HasGlyph(U'A'));
}

// The kanji whose JIS X 0208 glyph the font file lacks and that are
// composed for the built-in font draw as themselves, with the wide advance,
// placed as kanji of the font file are. The Shift_JIS path keeps to the
// font file's records: there they are not found.
TEST(Utf8Block, KanjiTheFontFileLacksDrawAsThemselves) {
  qv::CodePointFont composed;
  ASSERT_TRUE(composed.Load(QVSTROKE_KANJI_FONT_TEXT));
  const std::vector<char32_t> kanji = composed.GetCodePoints();
  ASSERT_GE(kanji.size(), 8u);
  std::string text, reference;
  for (char32_t cp : kanji) text += Utf8(cp), reference += Utf8(U'一');
  const qv::TextBlock block = qv::TextBlock::FromUtf8(text, Options());
  EXPECT_EQ(block.GetReplacedCount(), 0u);
  EXPECT_EQ(block.GetSubstitutedCount(), 0u);
  const qv::TextBlock placed = qv::TextBlock::FromUtf8(reference, Options());
  ASSERT_EQ(placed.GetGlyphCount(), kanji.size());
  std::vector<Expected> expected;
  for (std::uint32_t i = 0; i < kanji.size(); ++i)
    expected.push_back({kanji[i], 0, 3 * i, placed.GetGlyph(i).x});
  EXPECT_EQ(Glyphs(block), expected);
  for (std::uint32_t i = 0; i < block.GetGlyphCount(); ++i) {
    const auto glyph = qv::FontChain::GetBuiltinFont()->GetGlyph(kanji[i]);
    ASSERT_TRUE(glyph.has_value());
    EXPECT_EQ(glyph->advance, 34);
    EXPECT_GT(glyph->segmentCount, 3u) << std::hex << kanji[i];
  }
  EXPECT_EQ(block.GetWidth(), placed.GetWidth());

  std::string sjis;
  ASSERT_EQ(qv::ConvertUtf8ToShiftJis(text, sjis).replaced, 0u);
  ASSERT_EQ(sjis.size(), 2 * kanji.size());
  for (std::size_t i = 0; i < sjis.size(); i += 2) {
    const std::string message = qvtest::ThrownMessage(
        [&] { qv::TextBlock(sjis.substr(i, 2), Options(), qvtest::BuiltinFont()); });
    EXPECT_NE(message.find("not found."), std::string::npos) << i << ": " << message;
  }
}

// Each composed kanji keeps, unchanged, the strokes of the part it takes
// where its source kanji has it (the source's segments inside a box); so a
// glyph put under another of the eight code points shows.
TEST(CodePointFont, ComposedKanjiKeepTheStrokesOfTheirSources) {
  struct Case {
    char32_t kanji, source;
    int x0, y0, x1, y1;
  };
  const Case cases[] = {
      {U'錮', U'鋼', 0, 0, 10, 31},   // 金
      {U'釉', U'釈', 0, 0, 11, 31},   // 釆
      {U'頌', U'頒', 12, 0, 29, 31},  // 頁
      {U'頌', U'頒', 0, 19, 14, 31},  // 八
      {U'貪', U'貧', 0, 0, 29, 17},   // 貝
      {U'茉', U'茶', 0, 25, 29, 31},  // 艹
      {U'麒', U'麟', 0, 0, 13, 31},   // 鹿
      // The radicals of rows 69-6C in their places.
      {U'藏', U'茶', 0, 25, 29, 31},  // 艹
      {U'螟', U'蛇', 0, 0, 12, 31},   // 虫
      {U'衞', U'衛', 0, 0, 7, 31},    // 彳
      {U'衞', U'衛', 21, 0, 29, 31},  // 亍
      {U'袒', U'袖', 0, 0, 9, 31},    // 衤
      {U'覘', U'覗', 14, 0, 29, 31},  // 見
      {U'覊', U'羈', 0, 0, 29, 24},   // 革 馬 under 襾
      {U'豺', U'貌', 0, 0, 12, 31},   // 豸
      {U'貽', U'財', 0, 0, 11, 31},   // 貝
      {U'跖', U'路', 0, 0, 10, 31},   // 足
      // The radicals of rows 66-68 in their places.
      {U'罨', U'罪', 0, 24, 29, 31},  // 罒
      {U'翅', U'翔', 9, 0, 29, 31},   // 羽
      {U'耘', U'耕', 0, 0, 11, 31},   // 耒
      {U'腥', U'腸', 0, 0, 8, 31},    // 月
      {U'艘', U'船', 0, 0, 12, 31},   // 舟
      {U'蕈', U'茶', 0, 25, 29, 31},  // 艹
  };
  const qv::CodePointFont& font = *qv::FontChain::GetBuiltinFont();
  const auto strokes = [&](char32_t cp) {
    std::multiset<std::array<int, 4>> out;
    const auto glyph = font.GetGlyph(cp);
    if (!glyph) return out;
    for (std::uint32_t i = 0; i < glyph->segmentCount; ++i) {
      const qv::Segment2i& s = glyph->segments[i];
      out.insert(std::make_pair(s.x1, s.y1) < std::make_pair(s.x2, s.y2)
                     ? std::array<int, 4>{s.x1, s.y1, s.x2, s.y2}
                     : std::array<int, 4>{s.x2, s.y2, s.x1, s.y1});
    }
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(c.kanji));
    std::multiset<std::array<int, 4>> part;
    for (const auto& s : strokes(c.source))
      if (std::min(s[0], s[2]) >= c.x0 && std::max(s[0], s[2]) <= c.x1 &&
          std::min(s[1], s[3]) >= c.y0 && std::max(s[1], s[3]) <= c.y1)
        part.insert(s);
    ASSERT_FALSE(part.empty());
    const auto glyph = strokes(c.kanji);
    EXPECT_TRUE(std::includes(glyph.begin(), glyph.end(), part.begin(), part.end()));
    EXPECT_GT(glyph.size(), part.size()) << "the other part is missing";
  }
}

}  // namespace
