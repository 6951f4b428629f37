// Text blocks: line breaking by the Japanese rules, alignment, vertical
// placement, and equality with VelString where the two must agree.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "TestUtil.h"

namespace {

using Range = std::pair<std::uint32_t, std::uint32_t>;
using Ranges = std::vector<Range>;

using qvtest::ShiftJis;

const qv::VelFontMap& Builtin() { return qvtest::BuiltinFont(); }

Ranges LineRanges(const qv::TextBlock& block) {
  Ranges out;
  for (std::uint32_t k = 0; k < block.GetLineCount(); ++k) out.push_back(block.GetLineRange(k));
  return out;
}

qv::TextBlockOptions Wrap(float width, qv::LineBreaking level = qv::LineBreaking::kStrict) {
  qv::TextBlockOptions o;
  o.maxLineLength = width;
  o.lineBreaking = level;
  return o;
}

// Hand-worked: a double-byte character is 2 bytes and 34 units, a single-byte
// one 1 byte and 18 units; a line takes what fits in the width, then the
// rules move the break back.
struct WrapCase {
  const char* name;
  const char* utf8;
  float width;
  qv::LineBreaking level;
  Ranges expected;
};

const WrapCase kWrapCases[] = {
    // 102 > 100: two per line.
    {"plain kana", "あいうえお", 100, qv::LineBreaking::kStrict, {{0, 4}, {4, 8}, {8, 10}}},
    // 」 may not start a line: い goes with it.
    {"closing bracket", "あい」うえ", 70, qv::LineBreaking::kStrict, {{0, 2}, {2, 6}, {6, 10}}},
    {"closing bracket, anywhere",
     "あい」うえ",
     70,
     qv::LineBreaking::kAnywhere,
     {{0, 4}, {4, 8}, {8, 10}}},
    // 「 may not end a line: it goes down with い.
    {"opening bracket", "あ「いう", 70, qv::LineBreaking::kStrict, {{0, 2}, {2, 6}, {6, 8}}},
    {"opening bracket, normal",
     "あ「いう",
     70,
     qv::LineBreaking::kNormal,
     {{0, 2}, {2, 6}, {6, 8}}},
    {"opening bracket, anywhere", "あ「いう", 70, qv::LineBreaking::kAnywhere, {{0, 4}, {4, 8}}},
    {"full stop", "あい。", 70, qv::LineBreaking::kStrict, {{0, 2}, {2, 6}}},
    {"comma, normal", "あい、", 70, qv::LineBreaking::kNormal, {{0, 2}, {2, 6}}},
    {"question mark", "あい？", 70, qv::LineBreaking::kNormal, {{0, 2}, {2, 6}}},
    {"middle dot", "アイ・", 70, qv::LineBreaking::kNormal, {{0, 2}, {2, 6}}},
    {"wave dash", "あい〜", 70, qv::LineBreaking::kNormal, {{0, 2}, {2, 6}}},
    // Small kana, ー and 々: kept from the line start by kStrict only.
    {"small kana", "あいっう", 70, qv::LineBreaking::kStrict, {{0, 2}, {2, 6}, {6, 8}}},
    {"small kana, normal", "あいっう", 70, qv::LineBreaking::kNormal, {{0, 4}, {4, 8}}},
    {"small katakana, normal", "アイャウ", 70, qv::LineBreaking::kNormal, {{0, 4}, {4, 8}}},
    {"prolonged sound mark", "アイーウ", 70, qv::LineBreaking::kStrict, {{0, 2}, {2, 6}, {6, 8}}},
    {"prolonged sound mark, normal", "アイーウ", 70, qv::LineBreaking::kNormal, {{0, 4}, {4, 8}}},
    {"iteration mark", "人人々", 70, qv::LineBreaking::kStrict, {{0, 2}, {2, 6}}},
    {"iteration mark, normal", "人人々", 70, qv::LineBreaking::kNormal, {{0, 4}, {4, 6}}},
    // Other iteration marks stay prohibited at kNormal.
    {"kana iteration mark, normal", "あいゝ", 70, qv::LineBreaking::kNormal, {{0, 2}, {2, 6}}},
    // Half-width: 18 each, one byte each.
    {"half-width stop", "ｱｲｳ｡", 54, qv::LineBreaking::kStrict, {{0, 2}, {2, 4}}},
    {"half-width small kana, normal", "ｱｲｳｯ", 54, qv::LineBreaking::kNormal, {{0, 3}, {3, 4}}},
    {"ASCII closing parenthesis", "あい)", 70, qv::LineBreaking::kStrict, {{0, 2}, {2, 5}}},
    // ―― and …… are never split; anywhere does split them.
    {"leaders", "あ……", 70, qv::LineBreaking::kStrict, {{0, 2}, {2, 6}}},
    {"dashes", "あ――", 70, qv::LineBreaking::kNormal, {{0, 2}, {2, 6}}},
    {"leaders, anywhere", "あ……", 70, qv::LineBreaking::kAnywhere, {{0, 4}, {4, 6}}},
    // A number keeps its unit.
    {"full-width percent", "あ１％", 70, qv::LineBreaking::kStrict, {{0, 2}, {2, 6}}},
    {"degrees Celsius", "あ３℃", 70, qv::LineBreaking::kNormal, {{0, 2}, {2, 6}}},
    // ASCII words are whole; the space at the wrap is dropped.
    {"words", "ab cdef", 80, qv::LineBreaking::kStrict, {{0, 2}, {3, 7}}},
    {"words, anywhere", "ab cdef", 80, qv::LineBreaking::kAnywhere, {{0, 2}, {3, 7}}},
    {"version number", "あいv1.2", 100, qv::LineBreaking::kStrict, {{0, 4}, {4, 8}}},
    {"ASCII percent", "あい10%", 100, qv::LineBreaking::kAnywhere, {{0, 4}, {4, 7}}},
    {"word after kana", "あいうabc", 140, qv::LineBreaking::kStrict, {{0, 6}, {6, 9}}},
    // A word longer than the line breaks at the last letter that fits.
    {"long word", "abcdefgh", 80, qv::LineBreaking::kStrict, {{0, 4}, {4, 8}}},
    {"long word after a space",
     "a bcdefghij",
     80,
     qv::LineBreaking::kStrict,
     {{0, 1}, {2, 6}, {6, 10}, {10, 11}}},
    // Spaces at a wrap are dropped on both sides, also several.
    {"spaces at the wrap", "ab   cd", 54, qv::LineBreaking::kStrict, {{0, 2}, {5, 7}}},
    // Too narrow for anything: one character per line.
    {"narrow", "あいう", 10, qv::LineBreaking::kStrict, {{0, 2}, {2, 4}, {4, 6}}},
};

TEST(TextBlockWrap, FollowsTheRulesOfEachLevel) {
  for (const WrapCase& c : kWrapCases) {
    const qv::TextBlock block(ShiftJis(c.utf8), Wrap(c.width, c.level), Builtin());
    EXPECT_EQ(LineRanges(block), c.expected) << c.name;
  }
}

// Each character of the rule lists, one at a time: "あい" then the
// character, wrapped at 70, breaks after あ when the character may not start
// a line, after い when it may.
Ranges AfterKana(const std::string& c, qv::LineBreaking level) {
  const std::string text = ShiftJis("あい") + c;
  return LineRanges(qv::TextBlock(text, Wrap(70, level), Builtin()));
}

std::vector<std::string> Characters(const char* utf8) {
  const std::string sjis = ShiftJis(utf8);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < sjis.size();) {
    const auto b = static_cast<unsigned char>(sjis[i]);
    const std::size_t n = (b >= 0x81 && b <= 0x9F) || b >= 0xE0 ? 2 : 1;
    out.push_back(sjis.substr(i, n));
    i += n;
  }
  return out;
}

TEST(TextBlockWrap, EveryListedCharacterFollowsItsRule) {
  const auto pushed = [](const std::string& c) {
    return Ranges{{0, 2}, {2, static_cast<std::uint32_t>(4 + c.size())}};
  };
  const auto kept = [](const std::string& c) {
    return Ranges{{0, 4}, {4, static_cast<std::uint32_t>(4 + c.size())}};
  };
  // May not start a line, at kStrict and kNormal.
  for (const std::string& c :
       Characters("）〕］｝〉》」』】’”｣‐〜？！・：；･。．｡、，､ヽヾゝゞ)]},.!?:;%")) {
    EXPECT_EQ(AfterKana(c, qv::LineBreaking::kStrict), pushed(c)) << c;
    EXPECT_EQ(AfterKana(c, qv::LineBreaking::kNormal), pushed(c)) << c;
    EXPECT_EQ(AfterKana(c, qv::LineBreaking::kAnywhere), kept(c)) << c;
  }
  // May not start a line at kStrict only.
  for (const std::string& c :
       Characters("々ーｰぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶｧｨｩｪｫｬｭｮｯ")) {
    EXPECT_EQ(AfterKana(c, qv::LineBreaking::kStrict), pushed(c)) << c;
    EXPECT_EQ(AfterKana(c, qv::LineBreaking::kNormal), kept(c)) << c;
  }
  // May not end a line: "あ", the character, "い" breaks before it.
  for (const std::string& c : Characters("（〔［｛〈《「『【‘“｢([{")) {
    const std::string text = ShiftJis("あ") + c + ShiftJis("いう");
    const auto after = static_cast<std::uint32_t>(2 + c.size() + 2);
    EXPECT_EQ(LineRanges(qv::TextBlock(text, Wrap(70), Builtin())),
              (Ranges{{0, 2}, {2, after}, {after, after + 2}}))
        << c;
  }
  // Kanji, kana and letters may start a line.
  for (const std::string& c : Characters("漢あアｱA")) {
    EXPECT_EQ(AfterKana(c, qv::LineBreaking::kStrict), kept(c)) << c;
  }
}

TEST(TextBlockWrap, PushesOutAsManyCharactersAsNeeded) {
  // あいう。 fits 136 but 」 does not: neither 」 nor 。 may start the line,
  // so う goes down with both.
  const qv::TextBlock block(ShiftJis("あいう。」え"), Wrap(136), Builtin());
  EXPECT_EQ(LineRanges(block), (Ranges{{0, 4}, {4, 12}}));
}

TEST(TextBlockWrap, HangsStopsAndCommasPastTheLineEnd) {
  qv::TextBlockOptions o = Wrap(102);
  const std::string text = ShiftJis("あいう。え");
  EXPECT_EQ(LineRanges(qv::TextBlock(text, o, Builtin())), (Ranges{{0, 4}, {4, 10}}));
  o.hangingPunctuation = true;
  const qv::TextBlock hung(text, o, Builtin());
  EXPECT_EQ(LineRanges(hung), (Ranges{{0, 8}, {8, 10}}));
  EXPECT_EQ(hung.GetWidth(), 136.0f);  // the stop stands past 102
  // A stop that a closing bracket follows cannot hang: the bracket would
  // start the next line.
  EXPECT_EQ(LineRanges(qv::TextBlock(ShiftJis("あいう。」"), o, Builtin())),
            (Ranges{{0, 4}, {4, 10}}));
  // Nor one after spaces that already fill the line: え、お and a space are
  // 120 of 102.
  EXPECT_EQ(LineRanges(qv::TextBlock(ShiftJis("え、お ．"), o, Builtin())),
            (Ranges{{0, 4}, {4, 9}}));
  // Only stops and commas hang.
  EXPECT_EQ(LineRanges(qv::TextBlock(ShiftJis("あいう」え"), o, Builtin())),
            (Ranges{{0, 4}, {4, 10}}));
}

TEST(TextBlockWrap, AllProhibitedTextStillBreaks) {
  // No break is allowed anywhere: each line takes what fits.
  for (const auto level :
       {qv::LineBreaking::kStrict, qv::LineBreaking::kNormal, qv::LineBreaking::kAnywhere}) {
    const qv::TextBlock block(ShiftJis("」」」」」"), Wrap(70, level), Builtin());
    EXPECT_EQ(LineRanges(block), (Ranges{{0, 4}, {4, 8}, {8, 10}}));
  }
  const qv::TextBlock opening(ShiftJis("「「「「"), Wrap(70), Builtin());
  EXPECT_EQ(LineRanges(opening), (Ranges{{0, 4}, {4, 8}}));
}

TEST(TextBlockWrap, LineBreaksInsideWrappedText) {
  // CR LF is one break; the paragraphs wrap on their own.
  const qv::TextBlock block(ShiftJis("あいう\r\nえお\n\nか\n"), Wrap(70), Builtin());
  EXPECT_EQ(LineRanges(block), (Ranges{{0, 4}, {4, 6}, {8, 12}, {14, 16}, {17, 17}}));
  EXPECT_EQ(block.GetHeight(), 5 * 34.0f);
  // A paragraph of spaces alone is an empty line.
  EXPECT_EQ(LineRanges(qv::TextBlock("ab\n   \ncd", Wrap(70), Builtin())),
            (Ranges{{0, 2}, {3, 3}, {7, 9}}));
}

TEST(TextBlockWrap, UnwrappedLinesKeepTheirSpaces) {
  const qv::TextBlock block("  ab  \ncd", qv::TextBlockOptions{}, Builtin());
  EXPECT_EQ(LineRanges(block), (Ranges{{0, 6}, {7, 9}}));
  EXPECT_EQ(block.GetWidth(), 6 * 18.0f);
  // No length, a negative one, NaN and infinity do not wrap; centred in the
  // longest line, not in an infinite one.
  for (const float width : {0.0f, -5.0f, std::nanf(""), HUGE_VALF}) {
    qv::TextBlockOptions o = Wrap(width);
    o.align = qv::TextAlign::kCenter;
    const qv::TextBlock b("  ab  \ncd", o, Builtin());
    EXPECT_EQ(LineRanges(b), (Ranges{{0, 6}, {7, 9}})) << width;
    EXPECT_EQ(b.GetWidth(), 6 * 18.0f) << width;
    EXPECT_EQ(b.GetGlyph(6).x, 2 + 36.0f) << width;  // c, 36 in from 108
  }
}

// Glyph x of every glyph, in order.
std::vector<float> GlyphX(const qv::TextBlock& block) {
  std::vector<float> out;
  for (std::uint32_t i = 0; i < block.GetGlyphCount(); ++i) out.push_back(block.GetGlyph(i).x);
  return out;
}

TEST(TextBlockAlign, WithinTheLongestLineOrTheLineLength) {
  qv::TextBlockOptions o;
  o.align = qv::TextAlign::kEnd;
  // Lines of 36 and 72: the short one moves by 36, then by 18 when centred.
  EXPECT_EQ(GlyphX(qv::TextBlock("ab\nabcd", o, Builtin())),
            (std::vector<float>{38, 56, 2, 20, 38, 56}));
  o.align = qv::TextAlign::kCenter;
  const qv::TextBlock centred("ab\nabcd", o, Builtin());
  EXPECT_EQ(GlyphX(centred), (std::vector<float>{20, 38, 2, 20, 38, 56}));
  EXPECT_EQ(centred.GetWidth(), 72.0f);

  // Wrapped at 100: あい (68) and う (34), centred in 100.
  o.maxLineLength = 100;
  const qv::TextBlock wrapped(ShiftJis("あいう"), o, Builtin());
  EXPECT_EQ(GlyphX(wrapped), (std::vector<float>{18, 52, 35}));
  EXPECT_EQ(wrapped.GetWidth(), 100.0f);
  o.align = qv::TextAlign::kEnd;
  EXPECT_EQ(GlyphX(qv::TextBlock(ShiftJis("あいう"), o, Builtin())),
            (std::vector<float>{34, 68, 68}));
  // A hanging stop stands past the end; the rest of its line is flush.
  o.maxLineLength = 102;
  o.hangingPunctuation = true;
  const qv::TextBlock hung(ShiftJis("あいう。え"), o, Builtin());
  EXPECT_EQ(GlyphX(hung), (std::vector<float>{2, 36, 70, 104, 70}));
  EXPECT_EQ(hung.GetWidth(), 136.0f);
}

TEST(TextBlockAlign, AlongColumnsWhenVertical) {
  qv::TextBlockOptions o;
  o.writingMode = qv::WritingMode::kVertical;
  o.align = qv::TextAlign::kEnd;
  // Columns of 34 and 68 (height 68): the short one starts 34 lower.
  const qv::TextBlock block(ShiftJis("あ\nいう"), o, Builtin());
  ASSERT_EQ(block.GetGlyphCount(), 3u);
  EXPECT_EQ(block.GetGlyph(0).y, 0.0f);
  EXPECT_EQ(block.GetGlyph(1).y, 34.0f);
  EXPECT_EQ(block.GetGlyph(2).y, 0.0f);
}

// A font whose glyphs are all the segment (1, 2)-(5, 9).
const qv::VelFontMap& OneSegmentFont() {
  static const qv::VelFontMap font = [] {
    std::string text;
    for (const char* code : {"0020", "0031", "0032", "0033", "0041", "2422", "2123", "2421", "2129",
                             "2156", "213C", "3021"})
      text += std::string(code) + " \x22\xA2\x65\xC9\n";
    return qvtest::FontFrom(text);
  }();
  return font;
}

std::vector<float> LineVertices(const qv::TextBlock& block) {
  std::vector<float> out;
  block.AppendLineVertices(out);
  return out;
}

qv::TextBlockOptions Vertical(int combineDigits = 2) {
  qv::TextBlockOptions o;
  o.writingMode = qv::WritingMode::kVertical;
  o.combineDigits = combineDigits;
  return o;
}

TEST(TextBlockVertical, PlacesEachClassInItsCell) {
  // One column, top to bottom: あ (upright), 。 (to the upper right),
  // ぁ (right and up), ？ (centred, as it is), 「 and ー (turned), A (turned,
  // advance 18). Cells from the top: 34 each, the last 18; height 188.
  const qv::TextBlock block(ShiftJis("あ。ぁ？「ーA"), Vertical(), OneSegmentFont());
  EXPECT_EQ(block.GetWidth(), 34.0f);
  EXPECT_EQ(block.GetHeight(), 6 * 34.0f + 18);
  // Upright in the cell whose top is T: (2 + gx, T - 34 + gy). Turned: the
  // glyph's X runs down from T - 2, its Y right from 1: (1 + gy, T - 2 - gx).
  EXPECT_EQ(LineVertices(block), (std::vector<float>{
                                     3,  190, 0, 7,  197, 0,  // あ, T 222
                                     19, 176, 0, 23, 183, 0,  // 。, T 188, moved (16, 20)
                                     6,  125, 0, 10, 132, 0,  // ぁ, T 154, moved (3, 3)
                                     3,  88,  0, 7,  95,  0,  // ？, T 120
                                     3,  83,  0, 10, 79,  0,  // 「, T 86, turned
                                     3,  49,  0, 10, 45,  0,  // ー, T 52, turned
                                     3,  15,  0, 10, 11,  0,  // A, T 18, turned
                                 }));
  const int turns[] = {0, 0, 0, 0, 1, 1, 1};
  for (std::uint32_t i = 0; i < block.GetGlyphCount(); ++i) {
    EXPECT_EQ(block.GetGlyph(i).quarterTurns, turns[i]) << i;
    EXPECT_EQ(block.GetGlyph(i).byteOffset, 2 * i) << i;
  }
}

TEST(TextBlockVertical, ColumnsRunRightToLeft) {
  const qv::TextBlock block(ShiftJis("あ\nあ\nあ"), Vertical(), OneSegmentFont());
  EXPECT_EQ(block.GetWidth(), 3 * 34.0f);
  EXPECT_EQ(block.GetHeight(), 34.0f);
  EXPECT_EQ(LineVertices(block), (std::vector<float>{71, 2, 0, 75, 9, 0,  // column 0
                                                     37, 2, 0, 41, 9, 0,  // column 1
                                                     3, 2, 0, 7, 9, 0}));
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(block.GetGlyph(i).line, i);
}

TEST(TextBlockVertical, CombinesShortDigitRunsUpright) {
  // "12": one upright cell of 34, the two digits narrowed to 34 / 36.
  const qv::TextBlock pair("A12A", Vertical(), OneSegmentFont());
  EXPECT_EQ(pair.GetHeight(), 18 + 34 + 18.0f);
  ASSERT_EQ(pair.GetGlyphCount(), 4u);
  const float scale = 34.0f / 36.0f;
  for (std::uint32_t i = 1; i <= 2; ++i) {
    const qv::PlacedGlyph& g = pair.GetGlyph(i);
    EXPECT_EQ(g.quarterTurns, 0);
    EXPECT_FLOAT_EQ(g.scaleX, scale);
    EXPECT_FLOAT_EQ(g.x, scale * (18.0f * static_cast<float>(i - 1) + 2));
    EXPECT_EQ(g.y, 18.0f);  // the cell below the first A
  }
  const std::vector<float> v = LineVertices(pair);
  ASSERT_EQ(v.size(), 4 * 6u);
  EXPECT_FLOAT_EQ(v[6], scale * 3);  // the first digit's (1, 2) at x = scale (2 + 1)
  EXPECT_FLOAT_EQ(v[9], scale * 7);
  EXPECT_EQ(v[7], 20.0f);
  EXPECT_EQ(pair.GetLineRange(0), Range(0, 4));

  // One digit is centred, unscaled: x = (34 - 18) / 2 + 2.
  const qv::TextBlock one("1", Vertical(), OneSegmentFont());
  EXPECT_EQ(one.GetGlyph(0).x, 10.0f);
  EXPECT_EQ(one.GetGlyph(0).scaleX, 1.0f);

  // Three digits, more than combineDigits: turned one by one, 18 each.
  const qv::TextBlock three("123", Vertical(), OneSegmentFont());
  EXPECT_EQ(three.GetHeight(), 54.0f);
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(three.GetGlyph(i).quarterTurns, 1);
  // combineDigits 3 combines them; 0 turns a pair.
  EXPECT_EQ(qv::TextBlock("123", Vertical(3), OneSegmentFont()).GetHeight(), 34.0f);
  const qv::TextBlock off("12", Vertical(0), OneSegmentFont());
  EXPECT_EQ(off.GetHeight(), 36.0f);
  EXPECT_EQ(off.GetGlyph(0).quarterTurns, 1);
  // Horizontal text never combines.
  EXPECT_EQ(qv::TextBlock("12", qv::TextBlockOptions{}, OneSegmentFont()).GetWidth(), 36.0f);
}

TEST(TextBlockVertical, WrapsColumnsByTheSameRules) {
  qv::TextBlockOptions o = Vertical();
  o.maxLineLength = 70;
  const qv::TextBlock block(ShiftJis("あい」うえ"), o, Builtin());
  EXPECT_EQ(LineRanges(block), (Ranges{{0, 2}, {2, 6}, {6, 10}}));
  EXPECT_EQ(block.GetWidth(), 3 * 34.0f);
  EXPECT_EQ(block.GetHeight(), 68.0f);
  // A combined pair is one unit of 34: it is not split.
  o.maxLineLength = 40;
  EXPECT_EQ(LineRanges(qv::TextBlock("A12", o, Builtin())), (Ranges{{0, 1}, {1, 3}}));
}

// Texts of every kind VelString lays out: ASCII, half-width katakana, kana,
// kanji, tabs, spaces and every pairing of CR and LF.
std::vector<std::string> MixedTexts() {
  std::vector<std::string> texts = {
      "",
      "A",
      "\n",
      "\r\n\r\n",
      "\n\rA\r\r",
      "\tA\t\t",
      " a  b ",
      ShiftJis("\t\u65E5\u672C\u8A9E\r\nkana \uFF76\uFF85"),
      ShiftJis("「あいう」、。ー々\nテスト（１００％）"),
  };
  const char* const pieces[] = {"A",        "z",        " ",        "\t",   "\n",
                                "\r",       "\r\n",     "\xB1",     "\xDF", "\x82\xA0",
                                "\x88\x9F", "\x81\x75", "\x81\x42", "9"};
  std::mt19937 random(12);
  for (int t = 0; t < 200; ++t) {
    std::string text;
    const int n = static_cast<int>(random() % 40);
    for (int i = 0; i < n; ++i) text += pieces[random() % std::size(pieces)];
    texts.push_back(text);
  }
  return texts;
}

const qv::Mat4 kMatrix = {
    {0.36f, 0.48f, -0.8f, 0, -0.8f, 0.6f, 0, 0, 0.48f, 0.64f, 0.6f, 0, 12.5f, -7, 3, 1}};

TEST(TextBlockEquality, UnwrappedStartAlignedDrawsWhatVelStringDraws) {
  for (const std::string& text : MixedTexts()) {
    const qv::VelString s(text, Builtin());
    const qv::TextBlock b(text, qv::TextBlockOptions{}, Builtin());
    std::vector<float> expected;
    std::vector<float> actual;
    s.AppendLineVertices(expected);
    b.AppendLineVertices(actual);
    ASSERT_EQ(actual, expected) << text;
    EXPECT_EQ(b.GetWidth(), s.GetWidth()) << text;
    EXPECT_EQ(b.GetHeight(), s.GetHeight()) << text;
    EXPECT_EQ(b.GetLineCount(), static_cast<std::uint32_t>(s.GetHeight() / 34)) << text;
    expected.clear();
    actual.clear();
    s.AppendLineVertices(expected, kMatrix);
    b.AppendLineVertices(actual, kMatrix);
    EXPECT_EQ(actual, expected) << text;
    expected.clear();
    actual.clear();
    s.AppendTriangleVertices(expected, 1.5f, true);
    b.AppendTriangleVertices(actual, 1.5f, true);
    EXPECT_EQ(actual, expected) << text;
    expected.clear();
    actual.clear();
    s.AppendBoundVertices(expected, kMatrix);
    b.AppendBoundVertices(actual, kMatrix);
    EXPECT_EQ(actual, expected) << text;
  }
}

TEST(TextBlockEquality, GlyphsAreVelStringsStrokes) {
  // Two per tab, none per line break; the same codes in the same order.
  const std::string text = ShiftJis("a\t\u3042\r\nb");
  const qv::TextBlock b(text, qv::TextBlockOptions{}, Builtin());
  const std::int32_t codes[] = {0x61, 0x20, 0x20, 0x2422, 0x62};
  const std::uint32_t offsets[] = {0, 1, 1, 2, 6};
  const std::uint32_t lines[] = {0, 0, 0, 0, 1};
  ASSERT_EQ(b.GetGlyphCount(), 5u);
  for (std::uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(b.GetGlyph(i).code, codes[i]) << i;
    EXPECT_EQ(b.GetGlyph(i).byteOffset, offsets[i]) << i;
    EXPECT_EQ(b.GetGlyph(i).line, lines[i]) << i;
  }
  EXPECT_THROW(b.GetGlyph(5), std::out_of_range);
  EXPECT_THROW(b.GetLineRange(2), std::out_of_range);
  // The text ends at its first NUL.
  EXPECT_EQ(qv::TextBlock(std::string("ab\0cd", 5), qv::TextBlockOptions{}, Builtin()).GetWidth(),
            36.0f);
}

TEST(TextBlockErrors, SameMessagesAsVelString) {
  const qv::VelFontMap empty;
  const qv::TextBlockOptions o;
  EXPECT_EQ(qvtest::ThrownMessage([&] { qv::TextBlock("A", o, empty); }),
            "Font is not initialized.");
  // Line breaks need no glyph.
  EXPECT_EQ(qv::TextBlock("\n\r\n", o, empty).GetLineCount(), 3u);
  // The first missing glyph is reported, also when wrapping would drop it.
  const qv::VelFontMap font = qvtest::FontFrom("0041 \x22\xB0\x4D\n");
  EXPECT_EQ(qvtest::ThrownMessage([&] { qv::TextBlock("AA\x82\xA0 B", Wrap(10), font); }),
            "Charcode(0x2422) is not found.");
  EXPECT_EQ(qvtest::ThrownMessage([&] { qv::TextBlock("A ", Wrap(10), font); }),
            "Charcode(0x0020) is not found.");
  EXPECT_EQ(qvtest::ThrownMessage([&] { qv::TextBlock("A\x82", o, font); }),
            qvtest::ThrownMessage([&] { qv::VelString("A\x82", font); }));
}

TEST(TextBlockErrors, DefaultFontForms) {
  qv::VelDefaultFont::ReleaseBuffer();
  EXPECT_EQ(qvtest::ThrownMessage([] { qv::TextBlock("A", qv::TextBlockOptions{}); }),
            "Font is not initialized.");
  ASSERT_TRUE(qv::VelDefaultFont::Initialize());
  EXPECT_EQ(qv::TextBlock("AB", qv::TextBlockOptions{}).GetWidth(), 36.0f);
}

TEST(TextBlock, EmptyTextIsEmpty) {
  for (const qv::TextBlockOptions& o : {qv::TextBlockOptions{}, Wrap(50), Vertical()}) {
    const qv::TextBlock b("", o, Builtin());
    EXPECT_EQ(b.GetLineCount(), 0u);
    EXPECT_EQ(b.GetGlyphCount(), 0u);
    EXPECT_EQ(b.GetWidth(), 0.0f);
    EXPECT_EQ(b.GetHeight(), 0.0f);
    EXPECT_TRUE(LineVertices(b).empty());
  }
  const qv::TextBlock none;
  EXPECT_EQ(none.GetLineCount(), 0u);
}

}  // namespace
