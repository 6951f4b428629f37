// Text blocks: line breaking by the Japanese rules, alignment, vertical
// placement, and equality with VelString where the two must agree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "TestUtil.h"
#include "text/ShiftJis.h"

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
    // A break after them is allowed: あ―― fits 110, い goes down alone.
    {"after dashes", "あ――い", 110, qv::LineBreaking::kStrict, {{0, 6}, {6, 8}}},
    {"after leaders", "あ……い", 110, qv::LineBreaking::kStrict, {{0, 6}, {6, 8}}},
    {"after two-dot leaders", "あ‥‥い", 110, qv::LineBreaking::kNormal, {{0, 6}, {6, 8}}},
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
    // Spaces past the end do not count toward the fit: "a bc" is 72, its
    // spaces 108, and the break after them is taken, not the one after a.
    {"spaces past the end", "a bc  d", 72, qv::LineBreaking::kStrict, {{0, 4}, {6, 7}}},
    {"spaces past the end, kana", "あい  う", 70, qv::LineBreaking::kStrict, {{0, 4}, {6, 8}}},
    // An opening bracket does not end a line through the spaces after it.
    {"opening bracket before spaces",
     "あい「  うえ",
     120,
     qv::LineBreaking::kStrict,
     {{0, 4}, {4, 10}, {10, 12}}},
    {"opening bracket before spaces, normal",
     "あい「  abcdef",
     120,
     qv::LineBreaking::kNormal,
     {{0, 4}, {4, 10}, {10, 14}}},
    {"opening bracket before spaces, anywhere",
     "あい「  うえ",
     120,
     qv::LineBreaking::kAnywhere,
     {{0, 6}, {8, 12}}},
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
    const std::size_t n = qv::detail::IsShiftJisLeadByte(b) ? 2 : 1;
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
       Characters("）〕］｝〉》」』】’”｣‐〜？！・：；･。．｡、，､゛゜ﾞﾟヽヾゝゞ)]},.!?:;%")) {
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

TEST(TextBlockAlign, AlignsAHangingLineByItsLengthWithoutTheStop) {
  // あいう (102) fits 110 and 。 hangs: the line is aligned as 102 long and
  // the stop stands past the aligned end, widening the frame.
  struct Case {
    qv::TextAlign align;
    float offset;
    float width;
  };
  const Case cases[] = {{qv::TextAlign::kStart, 0, 136},
                        {qv::TextAlign::kCenter, 4, 140},
                        {qv::TextAlign::kEnd, 8, 144}};
  for (const Case& c : cases) {
    qv::TextBlockOptions o = Wrap(110);
    o.hangingPunctuation = true;
    o.align = c.align;
    const qv::TextBlock block(ShiftJis("あいう。"), o, Builtin());
    ASSERT_EQ(LineRanges(block), (Ranges{{0, 8}})) << c.offset;
    EXPECT_EQ(GlyphX(block),
              (std::vector<float>{c.offset + 2, c.offset + 36, c.offset + 70, c.offset + 104}))
        << c.offset;
    EXPECT_EQ(block.GetWidth(), c.width) << c.offset;
  }
  // 13 あ (442) and a hanging 。 at 450, end-aligned: 8 in, 8 + 476 wide.
  qv::TextBlockOptions o = Wrap(450);
  o.hangingPunctuation = true;
  o.align = qv::TextAlign::kEnd;
  std::string text;
  for (int i = 0; i < 13; ++i) text += ShiftJis("あ");
  const qv::TextBlock block(text + ShiftJis("。"), o, Builtin());
  EXPECT_EQ(block.GetLineCount(), 1u);
  EXPECT_EQ(block.GetGlyph(0).x, 10.0f);
  EXPECT_EQ(block.GetGlyph(13).x, 8 + 442 + 2.0f);
  EXPECT_EQ(block.GetWidth(), 484.0f);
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
    for (const char* code : {"0020", "002E", "0031", "0032", "0033", "0034", "0041", "0076", "2422",
                             "2123", "2421", "2129", "2156", "213C", "3021"})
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
  // ぁ (right and up, (6, 8)), ？ (centred, as it is), 「 and ー (turned), A (turned,
  // advance 18). Cells from the top: 34 each, the last 18; height 188.
  const qv::TextBlock block(ShiftJis("あ。ぁ？「ーA"), Vertical(), OneSegmentFont());
  EXPECT_EQ(block.GetWidth(), 34.0f);
  EXPECT_EQ(block.GetHeight(), 6 * 34.0f + 18);
  // Upright in the cell whose top is T: (2 + gx, T - 34 + gy). Turned: the
  // glyph's X runs down from T - 2, its Y right from 1: (1 + gy, T - 2 - gx).
  EXPECT_EQ(LineVertices(block), (std::vector<float>{
                                     3,  190, 0, 7,  197, 0,  // あ, T 222
                                     19, 176, 0, 23, 183, 0,  // 。, T 188, moved (16, 20)
                                     9,  130, 0, 13, 137, 0,  // ぁ, T 154, moved (6, 8)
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

TEST(TextBlockVertical, TabsAreTwoTurnedSpaces18Apart) {
  // A tab in a column: two space glyphs, turned, the second 18 below the
  // first; 36 along the column.
  const qv::TextBlock block("\t", Vertical(), OneSegmentFont());
  EXPECT_EQ(block.GetHeight(), 36.0f);
  ASSERT_EQ(block.GetGlyphCount(), 2u);
  for (std::uint32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(block.GetGlyph(i).code, 0x20) << i;
    EXPECT_EQ(block.GetGlyph(i).quarterTurns, 1) << i;
    EXPECT_EQ(block.GetGlyph(i).byteOffset, 0u) << i;
  }
  EXPECT_EQ(LineVertices(block), (std::vector<float>{3, 33, 0, 10, 29, 0,  // T 36
                                                     3, 15, 0, 10, 11, 0}));
  // Horizontal: 18 apart, then the next character 36 on.
  const qv::TextBlock line("\tA", qv::TextBlockOptions{}, OneSegmentFont());
  EXPECT_EQ(GlyphX(line), (std::vector<float>{2, 20, 38}));
}

TEST(TextBlockVertical, SmallKanaStandInTheUpperRightOfTheirCell) {
  // In the built-in font, the ink of each small kana and stop has its
  // centre above and right of the centre of its cell in the column.
  for (const std::string& c : Characters("ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ、。，．")) {
    const qv::TextBlock block(c, Vertical(), Builtin());
    ASSERT_EQ(block.GetHeight(), 34.0f) << c;
    const std::vector<float> v = LineVertices(block);
    ASSERT_FALSE(v.empty()) << c;
    float x0 = v[0], x1 = v[0], y0 = v[1], y1 = v[1];
    for (std::size_t i = 0; i < v.size(); i += 3) {
      x0 = std::min(x0, v[i]);
      x1 = std::max(x1, v[i]);
      y0 = std::min(y0, v[i + 1]);
      y1 = std::max(y1, v[i + 1]);
    }
    EXPECT_GT((x0 + x1) / 2, 17.0f) << c;
    EXPECT_GT((y0 + y1) / 2, 17.0f) << c;
    // Still inside the column's cell.
    EXPECT_GE(x0, 0.0f) << c;
    EXPECT_LE(x1, 34.0f) << c;
    EXPECT_GE(y0, 0.0f) << c;
    EXPECT_LE(y1, 34.0f) << c;
  }
  // Full-size kana stay where they are: あ's glyph at (2, 0).
  const qv::TextBlock a(ShiftJis("あ"), Vertical(), Builtin());
  EXPECT_EQ(a.GetGlyph(0).x, 2.0f);
  EXPECT_EQ(a.GetGlyph(0).y, 0.0f);
}

TEST(TextBlockVertical, EverySingleByteCharacterIsTurned) {
  // ASCII and half-width katakana alike, the space too, 18 along the column.
  for (int b = 0x20; b <= 0xDF; ++b) {
    if (b >= 0x7F && b <= 0xA0) continue;
    const std::string text(1, static_cast<char>(b));
    const qv::TextBlock block(text, Vertical(0), Builtin());
    ASSERT_EQ(block.GetGlyphCount(), 1u) << b;
    EXPECT_EQ(block.GetGlyph(0).quarterTurns, 1) << b;
    EXPECT_EQ(block.GetHeight(), 18.0f) << b;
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
  // "12" between kana: one upright cell of 34, the two digits narrowed to
  // 34 / 36.
  const qv::TextBlock pair(ShiftJis("あ12あ"), Vertical(), OneSegmentFont());
  EXPECT_EQ(pair.GetHeight(), 3 * 34.0f);
  ASSERT_EQ(pair.GetGlyphCount(), 4u);
  const float scale = 34.0f / 36.0f;
  for (std::uint32_t i = 1; i <= 2; ++i) {
    const qv::PlacedGlyph& g = pair.GetGlyph(i);
    EXPECT_EQ(g.quarterTurns, 0);
    EXPECT_FLOAT_EQ(g.scaleX, scale);
    EXPECT_FLOAT_EQ(g.x, scale * (18.0f * static_cast<float>(i - 1) + 2));
    EXPECT_EQ(g.y, 34.0f);  // the cell below the first あ
  }
  const std::vector<float> v = LineVertices(pair);
  ASSERT_EQ(v.size(), 4 * 6u);
  EXPECT_FLOAT_EQ(v[6], scale * 3);  // the first digit's (1, 2) at x = scale (2 + 1)
  EXPECT_FLOAT_EQ(v[9], scale * 7);
  EXPECT_EQ(v[7], 36.0f);
  EXPECT_EQ(pair.GetLineRange(0), Range(0, 6));

  // One digit is centred, unscaled: x = (34 - 18) / 2 + 2.
  const qv::TextBlock one("1", Vertical(), OneSegmentFont());
  EXPECT_EQ(one.GetGlyph(0).x, 10.0f);
  EXPECT_EQ(one.GetGlyph(0).scaleX, 1.0f);

  // Three digits, more than combineDigits: turned one by one, 18 each.
  const qv::TextBlock three("123", Vertical(), OneSegmentFont());
  EXPECT_EQ(three.GetHeight(), 54.0f);
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(three.GetGlyph(i).quarterTurns, 1);
  // combineDigits 3 combines them; 0 and below turn a pair.
  EXPECT_EQ(qv::TextBlock("123", Vertical(3), OneSegmentFont()).GetHeight(), 34.0f);
  for (const int off : {0, -1}) {
    const qv::TextBlock b("12", Vertical(off), OneSegmentFont());
    EXPECT_EQ(b.GetHeight(), 36.0f) << off;
    EXPECT_EQ(b.GetGlyph(0).quarterTurns, 1) << off;
  }
  // Horizontal text never combines.
  EXPECT_EQ(qv::TextBlock("12", qv::TextBlockOptions{}, OneSegmentFont()).GetWidth(), 36.0f);
}

TEST(TextBlockVertical, OneWordOneOrientation) {
  // Each case: the text, and per glyph whether it stands upright in a
  // combined cell. A word of digits alone combines; digits inside any other
  // ASCII word are turned with their letters.
  struct Case {
    const char* utf8;
    std::vector<int> upright;
    float height;
  };
  const Case cases[] = {
      {"v1.2", {0, 0, 0, 0}, 4 * 18},       {"A4あ", {0, 0, 0}, 2 * 18 + 34},
      {"A12A", {0, 0, 0, 0}, 4 * 18},       {"1A", {0, 0}, 2 * 18},
      {"12 3", {1, 1, 0, 1}, 34 + 18 + 34},  // the space is a glyph too
      {"12あ3", {1, 1, 0, 1}, 3 * 34},      {"あ12\n34", {0, 1, 1, 1, 1}, 68},
  };
  for (const Case& c : cases) {
    const std::string text = ShiftJis(c.utf8);
    const qv::TextBlock block(text, Vertical(), OneSegmentFont());
    ASSERT_EQ(block.GetGlyphCount(), c.upright.size()) << c.utf8;
    for (std::uint32_t i = 0; i < block.GetGlyphCount(); ++i) {
      const qv::PlacedGlyph& g = block.GetGlyph(i);
      const bool inCell = g.quarterTurns == 0 && g.code < 0x80;
      EXPECT_EQ(inCell, c.upright[i] != 0) << c.utf8 << " glyph " << i;
    }
    EXPECT_EQ(block.GetHeight(), c.height) << c.utf8;
  }
}

TEST(TextBlockVertical, WrapsColumnsByTheSameRules) {
  qv::TextBlockOptions o = Vertical();
  o.maxLineLength = 70;
  const qv::TextBlock block(ShiftJis("あい」うえ"), o, Builtin());
  EXPECT_EQ(LineRanges(block), (Ranges{{0, 2}, {2, 6}, {6, 10}}));
  EXPECT_EQ(block.GetWidth(), 3 * 34.0f);
  EXPECT_EQ(block.GetHeight(), 68.0f);
  // A combined pair is one unit of 34: it is not split, even where one
  // turned digit (18) would fit and the other not.
  o.maxLineLength = 20;
  EXPECT_EQ(LineRanges(qv::TextBlock("12", o, Builtin())), (Ranges{{0, 2}}));
  o.combineDigits = 0;
  EXPECT_EQ(LineRanges(qv::TextBlock("12", o, Builtin())), (Ranges{{0, 1}, {1, 2}}));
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

// Every glyph of the built-in font as the one segment (1, 2)-(5, 9): the
// space has ink too, so the places of spaces and tabs show in the vertices.
const qv::VelFontMap& InkedFont() {
  static const qv::VelFontMap font = [] {
    std::string text;
    char record[16];
    for (std::int32_t code = 0; code <= 0xFFFF; ++code)
      if (Builtin().GetStrokeScript(code) != nullptr) {
        std::snprintf(record, sizeof record, "%04X ", static_cast<unsigned>(code));
        text += std::string(record) + "\x22\xA2\x65\xC9\n";
      }
    return qvtest::FontFrom(text);
  }();
  return font;
}

TEST(TextBlockEquality, UnwrappedStartAlignedDrawsWhatVelStringDraws) {
  for (const qv::VelFontMap* font : {&Builtin(), &InkedFont()})
    for (const std::string& text : MixedTexts()) {
      const qv::VelString s(text, *font);
      const qv::TextBlock b(text, qv::TextBlockOptions{}, *font);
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

TEST(TextBlockLineGap, SpacesLinesAndColumnsApart) {
  const std::string text = ShiftJis("あ\nい\nう");
  qv::TextBlockOptions o;
  o.lineGap = 10;
  // Lines 44 apart, the frame ending at the last line: 34 + 2 x 44.
  const qv::TextBlock rows(text, o, Builtin());
  EXPECT_EQ(rows.GetHeight(), 122.0f);
  EXPECT_EQ(rows.GetWidth(), 34.0f);
  const float ys[] = {88, 44, 0};
  for (std::uint32_t k = 0; k < 3; ++k) EXPECT_EQ(rows.GetGlyph(k).y, ys[k]) << k;
  // Columns 44 apart from the right.
  o.writingMode = qv::WritingMode::kVertical;
  const qv::TextBlock columns(text, o, Builtin());
  EXPECT_EQ(columns.GetWidth(), 122.0f);
  EXPECT_EQ(columns.GetHeight(), 34.0f);
  const float xs[] = {90, 46, 2};
  for (std::uint32_t k = 0; k < 3; ++k) EXPECT_EQ(columns.GetGlyph(k).x, xs[k]) << k;
  // One line has no gap; wrapped lines get it too.
  EXPECT_EQ(qv::TextBlock(ShiftJis("あ"), o, Builtin()).GetWidth(), 34.0f);
  o = Wrap(40);
  o.lineGap = 6;
  EXPECT_EQ(qv::TextBlock(ShiftJis("あい"), o, Builtin()).GetHeight(), 74.0f);
  // No gap, a negative one, NaN and infinity add nothing.
  for (const float gap : {0.0f, -20.0f, std::nanf(""), HUGE_VALF}) {
    qv::TextBlockOptions g;
    g.lineGap = gap;
    const qv::TextBlock b(text, g, Builtin());
    EXPECT_EQ(b.GetHeight(), 102.0f) << gap;
    EXPECT_EQ(b.GetGlyph(0).y, 68.0f) << gap;
  }
}

TEST(TextBlock, GlyphReferencesStayWhileTheBlockLives) {
  const qv::TextBlock block(ShiftJis("あいう\nえお"), Wrap(70), Builtin());
  const qv::PlacedGlyph& first = block.GetGlyph(0);
  const qv::PlacedGlyph& last = block.GetGlyph(block.GetGlyphCount() - 1);
  const qv::PlacedGlyph firstCopy = first;
  const qv::PlacedGlyph lastCopy = last;
  // Const calls, and copies made of the block, leave them as they were.
  std::vector<float> out;
  block.AppendLineVertices(out);
  block.AppendTriangleVertices(out, 2.0f);
  block.AppendBoundVertices(out);
  EXPECT_EQ(block.GetLineRange(0), Range(0, 4));
  const qv::TextBlock copy = block;
  EXPECT_EQ(&block.GetGlyph(0), &first);
  EXPECT_EQ(&block.GetGlyph(block.GetGlyphCount() - 1), &last);
  EXPECT_EQ(first.code, firstCopy.code);
  EXPECT_EQ(first.x, firstCopy.x);
  EXPECT_EQ(last.y, lastCopy.y);
  EXPECT_EQ(last.line, lastCopy.line);
  EXPECT_NE(&copy.GetGlyph(0), &first);  // a copy has glyphs of its own
  EXPECT_EQ(copy.GetGlyph(0).x, first.x);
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
