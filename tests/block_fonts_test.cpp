// Fonts of several grids in one block: every font at one em and on one
// baseline, 3 above the built-in cell's foot; the lines, in rows and
// columns, from the metrics of the font that leads the chain; kerning
// between two characters of one font; wrapping, alignment and hanging stops
// with advances that are not whole units and lines that are not 34 apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestUtil.h"

namespace {

using Fonts = std::vector<std::shared_ptr<const qv::CodePointFont>>;

constexpr float kFine = 32.0f / 1000.0f;  // block units per unit of a font of 1000 to the em

// A font of 1000 units to the em, drawn from the pen and its baseline: H
// (from the baseline up 700), g (down to -200), 漢 (upright in columns),
// the space, and H's twin at U+E000, which the built-in font lacks; H and g
// advance 600 (19.2 block units), 漢 1000 (32), the space 300.
std::shared_ptr<qv::CodePointFont> Fine(const qv::FontMetrics& metrics = {}) {
  auto font = std::make_shared<qv::CodePointFont>();
  const std::vector<qv::Segment2i> h = {{0, 0, 0, 700}, {0, 350, 500, 350}, {500, 0, 500, 700}};
  font->SetGlyph(U'H', h, 600);
  font->SetGlyph(0xE000, h, 600);
  font->SetGlyph(U'g', {{0, -200, 400, -200}, {400, -200, 400, 400}}, 600);
  font->SetGlyph(0x6F22, {{0, 0, 900, 800}}, 1000);
  font->SetGlyph(U' ', {}, 300);
  font->SetUnitsPerEm(1000);
  font->SetMetrics(metrics);
  return font;
}

qv::FontMetrics Metrics(int ascent, int descent, int lineHeight) {
  qv::FontMetrics m;
  m.ascent = ascent;
  m.descent = descent;
  m.lineHeight = lineHeight;
  return m;
}

qv::FontChain Chain(std::shared_ptr<const qv::CodePointFont> lead) {
  return qv::FontChain(Fonts{std::move(lead), qv::FontChain::GetBuiltinFont()});
}

// The extent of glyph i as drawn (PlacedGlyph's rule), in the block's frame.
struct Box {
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
};
Box InkOf(const qv::TextBlock& block, std::uint32_t i) {
  const qv::PlacedGlyph& g = block.GetGlyph(i);
  const auto [s, n] = block.GetGlyphSegments(i);
  Box box;
  const auto add = [&](std::int32_t gx, std::int32_t gy) {
    const float along = g.scale * g.scaleX;
    const float x = g.quarterTurns == 0 ? g.x + along * static_cast<float>(gx)
                                        : g.x + g.scale * static_cast<float>(gy);
    const float y = g.quarterTurns == 0 ? g.y + g.scale * static_cast<float>(gy)
                                        : g.y - along * static_cast<float>(gx);
    box.left = std::min(box.left, x);
    box.right = std::max(box.right, x);
    box.bottom = std::min(box.bottom, y);
    box.top = std::max(box.top, y);
  };
  for (std::uint32_t k = 0; k < n; ++k) {
    add(s[k].x1, s[k].y1);
    add(s[k].x2, s[k].y2);
  }
  return box;
}

// The index of the first glyph drawing cp.
std::uint32_t GlyphOf(const qv::TextBlock& block, char32_t cp) {
  for (std::uint32_t i = 0; i < block.GetGlyphCount(); ++i)
    if (block.GetGlyph(i).codePoint == cp) return i;
  ADD_FAILURE() << "no glyph of U+" << std::hex << static_cast<unsigned>(cp);
  return 0;
}

qv::TextBlockOptions Vertical() {
  qv::TextBlockOptions o;
  o.writingMode = qv::WritingMode::kVertical;
  return o;
}

// ---- one em, one baseline ------------------------------------------------------

TEST(BlockFonts, EveryFontStandsOnOneBaselineFromThePen) {
  // 日 and A of the built-in font stand on the baseline, 3 above their
  // cell's foot; H of the fine font has its foot there, whichever leads.
  struct Case {
    const char* name;
    qv::FontChain chain;
    float baseline;  // above the frame's foot: -descent of the lead
    float hPen;      // where H's pen is: past 日 and A
  };
  const Case cases[] = {
      {"built-in leads", qv::FontChain(Fonts{qv::FontChain::GetBuiltinFont(), Fine()}), 3.0f,
       34 + 18},
      {"the fine font leads", Chain(Fine()), 6.4f, 34 + 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const qv::TextBlock block = qv::TextBlock::FromUtf8(
        "\xE6\x97\xA5"
        "A\xEE\x80\x80",
        {}, c.chain);
    const qv::PlacedGlyph& day = block.GetGlyph(GlyphOf(block, 0x65E5));
    EXPECT_EQ(day.x, 2.0f) << "a glyph of the built-in grid stands 2 past its pen";
    EXPECT_FLOAT_EQ(day.y, c.baseline - 3) << "its cell's foot 3 below the baseline";
    const std::uint32_t h = GlyphOf(block, 0xE000);
    EXPECT_FLOAT_EQ(block.GetGlyph(h).x, c.hPen) << "a glyph of another grid stands at its pen";
    EXPECT_FLOAT_EQ(block.GetGlyph(h).y, c.baseline);
    EXPECT_FLOAT_EQ(InkOf(block, h).bottom, c.baseline);
    EXPECT_FLOAT_EQ(InkOf(block, GlyphOf(block, 0x65E5)).bottom, c.baseline);
    EXPECT_FLOAT_EQ(InkOf(block, GlyphOf(block, U'A')).bottom, c.baseline);
    EXPECT_EQ(block.GetGlyph(h).scale, kFine) << "one em: 1000 units are 32";
    EXPECT_FLOAT_EQ(block.GetWidth(), 34 + 18 + 600 * kFine);
  }
}

TEST(BlockFonts, RepeatedCodePointsFindTheirOwnFontsGlyphs) {
  // Code points 512 apart (A, U+0241, U+0441 с, U+0641, which no font
  // draws), over and over, in a chain of two fonts: each glyph is the one
  // the chain finds for it.
  auto own = std::make_shared<qv::CodePointFont>();
  own->SetGlyph(0x241, {{0, 0, 9, 9}}, 18);
  own->SetGlyph(U'?', {{1, 1, 8, 8}}, 18);
  const qv::FontChain chain(Fonts{own, qv::FontChain::GetBuiltinFont()});
  std::string text;
  for (int k = 0; k < 3; ++k)
    text +=
        "A\xC9\x81\xD1\x81\xD9\x81\xC9\x81"
        "A";
  const qv::TextBlock block = qv::TextBlock::FromUtf8(text, {}, chain);
  ASSERT_EQ(block.GetGlyphCount(), 18u);
  const char32_t drawn[] = {U'A', 0x241, 0x441, U'?', 0x241, U'A'};
  for (std::uint32_t i = 0; i < 18; ++i) {
    const qv::PlacedGlyph& g = block.GetGlyph(i);
    EXPECT_EQ(g.codePoint, drawn[i % 6]) << i;
    ASSERT_EQ(g.font, chain.Find(g.codePoint)) << i;
    const qv::CodePointGlyph glyph = *chain.GetFont(g.font).GetGlyph(g.codePoint);
    EXPECT_EQ(block.GetGlyphSegments(i).first, glyph.segments) << i;
  }
  EXPECT_EQ(block.GetReplacedCount(), 3u);
}

TEST(BlockFonts, TheBuiltinFontGivesItsCellsMetrics) {
  const qv::FontMetrics& m = qv::FontChain::GetBuiltinFont()->GetMetrics();
  EXPECT_EQ(m.ascent, 29);
  EXPECT_EQ(m.descent, -3);
  EXPECT_EQ(m.capHeight, 25);
  EXPECT_EQ(m.xHeight, 18);
  EXPECT_EQ(m.lineHeight, 34);
  // Its capitals are as tall as the cap height, from the baseline (y 3).
  const qv::CodePointGlyph h = *qv::FontChain::GetBuiltinFont()->GetGlyph(U'H');
  std::int32_t low = 99, high = -99;
  for (std::uint32_t k = 0; k < h.segmentCount; ++k) {
    low = std::min({low, h.segments[k].y1, h.segments[k].y2});
    high = std::max({high, h.segments[k].y1, h.segments[k].y2});
  }
  EXPECT_EQ(low, 3);
  EXPECT_EQ(high - low, *m.capHeight);
}

// ---- lines from the lead font ---------------------------------------------------

struct LineCase {
  const char* name;
  std::shared_ptr<const qv::CodePointFont> lead;
  float height;  // the line height, ascent and descent in block units
  float ascent;
  float descent;
};

std::shared_ptr<const qv::CodePointFont> CellFont(const qv::FontMetrics& metrics) {
  auto font = std::make_shared<qv::CodePointFont>();
  font->SetGlyph(U'x', {{0, 0, 10, 10}}, 18);
  font->SetMetrics(metrics);
  return font;
}

std::vector<LineCase> LineCases() {
  qv::FontMetrics odd;  // a descent above 0, an ascent below it, no line height
  odd.descent = 100;
  odd.ascent = -50;
  odd.lineHeight = 0;
  return {
      {"the built-in font", qv::FontChain::GetBuiltinFont(), 34, 29, -3},
      {"another grid, no metrics: 0.8 and 0.2 em", Fine(), 32, 25.6f, -6.4f},
      {"another grid, its metrics", Fine(Metrics(900, -300, 1500)), 48, 28.8f, -9.6f},
      {"another grid, metrics out of range", Fine(odd), 25.6f, 25.6f, 0},
      {"the built-in grid, no metrics: the cell's", CellFont({}), 34, 29, -3},
      {"the built-in grid, its metrics", CellFont(Metrics(30, -5, 40)), 40, 30, -5},
  };
}

TEST(BlockLines, TheLeadFontsMetricsGovernTheLines) {
  for (const LineCase& c : LineCases()) {
    SCOPED_TRACE(c.name);
    const qv::FontChain chain = Chain(c.lead);
    qv::TextBlockOptions o;
    o.lineGap = 5;
    const float pitch = c.height + 5;
    // Three lines of 日, a glyph of the built-in cell: its foot 3 below each
    // line's baseline, which stands -descent above its band's foot.
    const qv::TextBlock rows =
        qv::TextBlock::FromUtf8("\xE6\x97\xA5\n\xE6\x97\xA5\n\xE6\x97\xA5", o, chain);
    ASSERT_EQ(rows.GetGlyphCount(), 3u);
    EXPECT_FLOAT_EQ(rows.GetHeight(), c.height + 2 * pitch);
    for (std::uint32_t k = 0; k < 3; ++k)
      EXPECT_NEAR(rows.GetGlyph(k).y,
                  rows.GetHeight() - c.height - pitch * static_cast<float>(k) - c.descent - 3, 1e-4)
          << "line " << k;
    // Columns: L wide, P apart; a turned A has its baseline where the lead
    // font's box, centred across the column, has it; an upright 日 has it
    // -descent above its cell's foot.
    o.writingMode = qv::WritingMode::kVertical;
    const qv::TextBlock columns = qv::TextBlock::FromUtf8("A\xE6\x97\xA5\nA", o, chain);
    ASSERT_EQ(columns.GetGlyphCount(), 3u);
    EXPECT_FLOAT_EQ(columns.GetWidth(), c.height + pitch);
    const float baseline = (c.height - (c.ascent - c.descent)) / 2 - c.descent;
    for (const std::uint32_t i : {0u, 2u}) {
      const float left = columns.GetWidth() - c.height - pitch * columns.GetGlyph(i).line;
      EXPECT_EQ(columns.GetGlyph(i).quarterTurns, 1);
      EXPECT_NEAR(columns.GetGlyph(i).x, left + baseline - 3, 1e-4) << "column " << i / 2;
      EXPECT_NEAR(columns.GetGlyph(i).y, columns.GetHeight() - 2, 1e-4);
    }
    const float cell = std::max(c.height, 34.0f);  // 日 advances 34
    const qv::PlacedGlyph& day = columns.GetGlyph(1);
    EXPECT_NEAR(day.x, columns.GetWidth() - c.height + std::max(0.0f, c.height - 34) / 2 + 2, 1e-4);
    EXPECT_NEAR(day.y, columns.GetHeight() - 18 - cell - c.descent - 3, 1e-4);
    EXPECT_FLOAT_EQ(columns.GetHeight(), 18 + cell);
  }
}

TEST(BlockLines, AnEmptyChainLeadsWithTheBuiltinCell) {
  const qv::TextBlock empty =
      qv::TextBlock::FromUtf8("\n", {}, qv::FontChain(Fonts{}));  // no glyph needed
  EXPECT_EQ(empty.GetHeight(), 34.0f + 34.0f);
}

TEST(BlockLines, TheLeadLeadsEvenWhereItDrawsNothing) {
  // Lines of built-in glyphs alone take the first font's lines.
  const qv::TextBlock block = qv::TextBlock::FromUtf8("AB\nCD", {}, Chain(Fine()));
  EXPECT_FLOAT_EQ(block.GetHeight(), 64);
  EXPECT_FLOAT_EQ(block.GetGlyph(0).y, 32 + 6.4f - 3);
}

TEST(BlockLines, ForeignGlyphsInColumnsStandOnTheColumnsBaseline) {
  // The fine font leads: columns 32 wide, its box (25.6 up, 6.4 down)
  // fills them. H is turned from the pen, its baseline 6.4 from the left;
  // 漢 upright in a cell of 32, its baseline 6.4 above the cell's foot.
  const qv::TextBlock block = qv::TextBlock::FromUtf8("H\xE6\xBC\xA2", Vertical(), Chain(Fine()));
  ASSERT_EQ(block.GetGlyphCount(), 2u);
  EXPECT_FLOAT_EQ(block.GetWidth(), 32);
  EXPECT_FLOAT_EQ(block.GetHeight(), 19.2f + 32);
  const qv::PlacedGlyph& h = block.GetGlyph(0);
  EXPECT_EQ(h.quarterTurns, 1);
  EXPECT_FLOAT_EQ(h.x, 6.4f);
  EXPECT_FLOAT_EQ(h.y, block.GetHeight());
  const qv::PlacedGlyph& kan = block.GetGlyph(1);
  EXPECT_EQ(kan.quarterTurns, 0);
  EXPECT_FLOAT_EQ(kan.x, 0);
  EXPECT_FLOAT_EQ(kan.y, 6.4f);
  // A narrower upright glyph is centred across the column by its advance.
  auto narrow = Fine();
  narrow->SetGlyph(0x6F22, {{0, 0, 400, 800}}, 500);
  const qv::TextBlock centred = qv::TextBlock::FromUtf8("\xE6\xBC\xA2", Vertical(), Chain(narrow));
  EXPECT_FLOAT_EQ(centred.GetGlyph(0).x, (32 - 16) / 2.0f);
  EXPECT_FLOAT_EQ(centred.GetHeight(), 32) << "a cell of the column's width";
  // 。 of the built-in font moves to the upper right by 16 and 20 of a
  // 34-unit cell, here 32 of them; its cell is its advance long.
  const qv::TextBlock stop = qv::TextBlock::FromUtf8("\xE3\x80\x82", Vertical(), Chain(Fine()));
  EXPECT_FLOAT_EQ(stop.GetGlyph(0).x, 2 + 16 * 32 / 34.0f);
  EXPECT_FLOAT_EQ(stop.GetGlyph(0).y, 34 - 34 + 6.4f - 3 + 20 * 32 / 34.0f);
}

// ---- kerning --------------------------------------------------------------------

// The fine font with H g kerned 100 units closer (3.2 block units), the
// space and g 50 apart (1.6), g and the space 80 (2.56), and 漢 g and g 漢
// 200 closer.
std::shared_ptr<qv::CodePointFont> Kerned() {
  auto font = Fine();
  font->SetKerning(U'H', U'g', -100);
  font->SetKerning(U' ', U'g', 50);
  font->SetKerning(U'g', U' ', 80);  // a space, never a tab
  font->SetKerning(0x6F22, U'g', -200);
  font->SetKerning(U'g', 0x6F22, -200);
  return font;
}

TEST(BlockKerning, PairsOfOneFontMoveThePen) {
  struct Case {
    const char* name;
    const char* utf8;
    qv::TextBlockOptions options;
    std::vector<float> along;  // each glyph's x, or its distance below the top when vertical
    float length;
  };
  qv::TextBlockOptions wrapEnd;
  wrapEnd.maxLineLength = 20;
  wrapEnd.align = qv::TextAlign::kEnd;
  qv::TextBlockOptions wrapKerned;  // HgHg is 70.4 long kerned, 76.8 not
  wrapKerned.maxLineLength = 71;
  qv::TextBlockOptions wrap39;  // gH fits on a line of its own only without its kern
  wrap39.maxLineLength = 39;
  qv::TextBlockOptions wrapColumn = Vertical();
  wrapColumn.maxLineLength = 20;
  const Case cases[] = {
      {"in a line", "HgH", {}, {0, 16, 35.2f}, 54.4f},
      {"a space kerns too", "H gH", {}, {0, 19.2f, 30.4f, 49.6f}, 68.8f},
      {"kerned lines are shorter", "HgHg", wrapKerned, {0, 16, 35.2f, 51.2f}, 70.4f},
      {"not before a line's first character", "HH gH", wrap39, {0, 19.2f, 0, 19.2f}, 38.4f},
      {"not after a tab", "\tg", {}, {0, 9.6f, 19.2f}, 38.4f},
      {"not before a tab", "g\t", {}, {0, 19.2f, 28.8f}, 38.4f},
      {"before a space", "g H", {}, {0, 21.76f, 31.36f}, 50.56f},
      {"not across a line break", "H\ngH", {}, {0, 0, 19.2f}, 38.4f},
      // The pair parts at the wrap, so the first line is H's advance long.
      {"not across a wrap", "Hg", wrapEnd, {0.8f, 0.8f}, 20},
      {"turned in a column", "Hg", Vertical(), {0, 16}, 35.2f},
      {"not across a column's wrap", "Hg", wrapColumn, {0, 0}, 19.2f},
      {"not to an upright character", "g\xE6\xBC\xA2", Vertical(), {0, 19.2f + 25.6f}, 51.2f},
      // 漢 upright, its baseline 6.4 above its cell's foot 32 down.
      {"not from an upright character", "\xE6\xBC\xA2g", Vertical(), {25.6f, 32}, 51.2f},
  };
  const qv::FontChain chain = Chain(Kerned());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const qv::TextBlock block = qv::TextBlock::FromUtf8(c.utf8, c.options, chain);
    ASSERT_EQ(block.GetGlyphCount(), c.along.size());
    const bool vertical = c.options.writingMode == qv::WritingMode::kVertical;
    for (std::uint32_t i = 0; i < c.along.size(); ++i) {
      const qv::PlacedGlyph& g = block.GetGlyph(i);
      EXPECT_NEAR(vertical ? block.GetHeight() - g.y : g.x, c.along[i], 1e-5) << "glyph " << i;
    }
    EXPECT_FLOAT_EQ(vertical ? block.GetHeight() : block.GetWidth(), c.length);
  }
}

TEST(BlockKerning, OnlyBetweenCharactersOfOneFont) {
  // H of the fine font, g of the built-in font: no pair, whatever the fine
  // font kerns.
  auto font = std::make_shared<qv::CodePointFont>();
  font->SetGlyph(U'H', {{0, 0, 0, 700}}, 600);
  font->SetUnitsPerEm(1000);
  font->SetKerning(U'H', U'g', -100);
  const qv::TextBlock block = qv::TextBlock::FromUtf8("Hg", {}, Chain(font));
  ASSERT_EQ(block.GetGlyphCount(), 2u);
  EXPECT_EQ(block.GetGlyph(1).font, 1u);
  EXPECT_FLOAT_EQ(block.GetGlyph(1).x, 19.2f + 2);
}

TEST(BlockKerning, AnSvgFontsPairsAreKernedAsItsFileSays) {
  qv::CodePointFont svg;
  ASSERT_TRUE(svg.Import(QVSTROKE_FONT_FIXTURES "/units.svg")) << svg.Reason();
  const std::int32_t kern = svg.GetKerning(U'A', U'V');
  ASSERT_LT(kern, 0) << "the fixture kerns A V closer";
  const auto scale = static_cast<double>(qv::CodePointFont::kBuiltinUnitsPerEm) /
                     static_cast<double>(svg.GetUnitsPerEm());
  const double advance = svg.GetGlyph(U'A')->advance * scale;
  const qv::TextBlock block = qv::TextBlock::FromUtf8(
      "AVA", {}, qv::FontChain(Fonts{std::make_shared<qv::CodePointFont>(svg)}));
  ASSERT_EQ(block.GetGlyphCount(), 3u);
  EXPECT_FLOAT_EQ(block.GetGlyph(1).x, static_cast<float>(advance + kern * scale));
  // V A is kerned too, by its own pair.
  const double back = svg.GetKerning(U'V', U'A') * scale;
  EXPECT_FLOAT_EQ(block.GetGlyph(2).x, static_cast<float>(2 * advance + kern * scale + back));
}

// ---- outputs ----------------------------------------------------------------------

TEST(BlockFonts, EveryOutputDrawsTheGlyphsWhereTheyStand) {
  // Kerned glyphs of another grid, the built-in font set proportionally,
  // in rows and columns: the line vertices are each glyph's segments by
  // PlacedGlyph's rule, and the polylines pass through the same points.
  qv::TextBlockOptions rows;
  rows.proportional = true;
  rows.maxLineLength = 80;
  qv::TextBlockOptions columns = rows;
  columns.writingMode = qv::WritingMode::kVertical;
  const qv::FontChain chain = Chain(Kerned());
  for (const qv::TextBlockOptions& o : {rows, columns}) {
    const qv::TextBlock block =
        qv::TextBlock::FromUtf8("HgH illicit \xE6\xBC\xA2\xE6\x97\xA5 12 g\xE6\xBC\xA2", o, chain);
    std::vector<float> expected;
    for (std::uint32_t i = 0; i < block.GetGlyphCount(); ++i) {
      const qv::PlacedGlyph& g = block.GetGlyph(i);
      const auto [s, n] = block.GetGlyphSegments(i);
      const float along = g.scale * g.scaleX;
      const auto put = [&](std::int32_t gx, std::int32_t gy) {
        if (g.quarterTurns == 0)
          expected.insert(expected.end(), {g.x + along * static_cast<float>(gx),
                                           g.y + g.scale * static_cast<float>(gy), 0.0f});
        else
          expected.insert(expected.end(), {g.x + g.scale * static_cast<float>(gy),
                                           g.y - along * static_cast<float>(gx), 0.0f});
      };
      for (std::uint32_t k = 0; k < n; ++k) {
        put(s[k].x1, s[k].y1);
        put(s[k].x2, s[k].y2);
      }
    }
    EXPECT_EQ(qvtest::LineVertices(block), expected);
    qvtest::ExpectPolylinesReachTheLineEnds(block);
  }
}

// ---- wrapping and alignment ------------------------------------------------------

TEST(BlockLines, WrapAlignAndHangByTheseAdvancesAndLines) {
  // H 19.2, the space 9.6, 。 34 (built-in); lines 32 apart.
  const qv::FontChain chain = Chain(Fine());
  qv::TextBlockOptions o;
  o.maxLineLength = 4 * 19.2f + 9.6f + 1;
  o.align = qv::TextAlign::kCenter;
  const qv::TextBlock block = qv::TextBlock::FromUtf8("HH HH HH", o, chain);
  ASSERT_EQ(block.GetLineCount(), 2u);
  EXPECT_EQ(block.GetLineRange(0), std::make_pair(0u, 5u));
  EXPECT_EQ(block.GetLineRange(1), std::make_pair(6u, 8u));
  EXPECT_NEAR(block.GetGlyph(0).x, 0.5, 1e-5);
  EXPECT_NEAR(block.GetGlyph(5).x, (4 * 19.2 + 9.6 + 1 - 2 * 19.2) / 2, 1e-5);
  EXPECT_FLOAT_EQ(block.GetHeight(), 64);
  // A stop hangs past the end by its advance; the line is aligned without it.
  qv::TextBlockOptions hang;
  hang.maxLineLength = 2 * 19.2f;
  hang.align = qv::TextAlign::kEnd;
  hang.hangingPunctuation = true;
  const qv::TextBlock hung = qv::TextBlock::FromUtf8("HH\xE3\x80\x82", hang, chain);
  ASSERT_EQ(hung.GetLineCount(), 1u);
  EXPECT_FLOAT_EQ(hung.GetGlyph(0).x, 0);
  EXPECT_FLOAT_EQ(hung.GetGlyph(2).x, 2 * 19.2f + 2);
  EXPECT_FLOAT_EQ(hung.GetWidth(), 2 * 19.2f + 34);
}

}  // namespace
