// Where a text block's glyph segments live and how they are placed: a UTF-8
// block refers to its chain fonts' segments, each glyph on its font's grid
// with its scale to the block; a Shift_JIS block decodes each code's glyph
// once into storage of its own. Every output places a scaled glyph by
// PlacedGlyph's rule; the block's 32-bit counts are held; an upright glyph
// narrower than its column's cell is centred in a whole cell; a tab is two
// of the chain's space.
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TestUtil.h"
#include "block/BlockReader.h"
#include "block/TextBlockAccess.h"

namespace {

using qv::Segment2i;
using Fonts = std::vector<std::shared_ptr<const qv::CodePointFont>>;

using qvtest::LineVertices;

qv::TextBlockOptions Vertical(float wrap = 0) {
  qv::TextBlockOptions o;
  o.writingMode = qv::WritingMode::kVertical;
  o.maxLineLength = wrap;
  return o;
}

// ---- where segments live -----------------------------------------------------

TEST(BlockStorage, Utf8GlyphsAreSlicesOfTheirFontsSegments) {
  auto user = std::make_shared<qv::CodePointFont>();
  user->SetGlyph(U'a', {{0, 0, 5, 5}, {5, 5, 9, 0}}, 18);
  const qv::FontChain chain(Fonts{user, qv::FontChain::GetBuiltinFont()});
  const qv::TextBlock block = qv::TextBlock::FromUtf8("abab", {}, chain);
  ASSERT_EQ(block.GetGlyphCount(), 4u);
  for (std::uint32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const qv::PlacedGlyph& g = block.GetGlyph(i);
    const qv::CodePointFont& font = chain.GetFont(g.font);
    const qv::CodePointGlyph glyph = *font.GetGlyph(g.codePoint);
    EXPECT_EQ(block.GetGlyphSegments(i), std::make_pair(glyph.segments, glyph.segmentCount))
        << "a glyph's segments are its font's, not a copy";
    EXPECT_EQ(qv::detail::TextBlockAccess::FontOf(block, i), &font);
  }
}

TEST(BlockStorage, ShiftJisBlockDecodesEachCodeOnceAndKeepsNoLinkToItsFont) {
  qv::VelFontMap font = qvtest::FontFrom("0041 \x22\xB0\x4D \n0042 !~J\xC5@ \n0020 !~ \n");
  const qv::TextBlock block("ABA\tB", {}, font);
  ASSERT_EQ(block.GetGlyphCount(), 6u);
  // One slice per code: the glyphs of one code share it.
  EXPECT_EQ(block.GetGlyphSegments(0), block.GetGlyphSegments(2));
  EXPECT_EQ(block.GetGlyphSegments(1).first, block.GetGlyphSegments(5).first);
  EXPECT_NE(block.GetGlyphSegments(0).first, block.GetGlyphSegments(1).first);
  EXPECT_EQ(block.GetSegmentCount(), 1u + 3u + 1u + 0u + 0u + 3u);
  EXPECT_EQ(qv::detail::TextBlockAccess::FontOf(block, 0), nullptr);
  // The font changed and emptied: the block draws what it drew.
  const std::vector<float> before = LineVertices(block);
  std::istringstream other("0041 !~J\xC5@\xC9J \n");
  ASSERT_TRUE(font.CreateFontMap(other));
  EXPECT_EQ(LineVertices(block), before);
  font.Clear();
  EXPECT_EQ(LineVertices(block), before);
  EXPECT_EQ(LineVertices(block),
            LineVertices(qv::TextBlock(
                "ABA\tB", {}, qvtest::FontFrom("0041 \x22\xB0\x4D \n0042 !~J\xC5@ \n0020 !~ \n"))));
}

// ---- scaled glyphs -----------------------------------------------------------

// A font of 1000 units to the em: glyph x is two segments far apart on its
// grid, X and the digits the same (turned in columns, or side by side in a
// cell), each advancing 600 units (19.2 block units), and
// 漢 (upright) advancing 1000.
std::shared_ptr<const qv::CodePointFont> FineFont() {
  auto font = std::make_shared<qv::CodePointFont>();
  const std::vector<Segment2i> strokes = {{0, 0, 999, 977}, {123, 456, 789, 11}};
  font->SetGlyph(U'x', strokes, 600);
  font->SetGlyph(U'X', strokes, 600);
  font->SetGlyph(0x6F22, strokes, 1000);  // 漢, upright in columns
  font->SetGlyph(U'1', strokes, 600);
  font->SetGlyph(U'2', strokes, 600);
  font->SetGlyph(U' ', {}, 300);
  font->SetUnitsPerEm(1000);
  return font;
}

// Where PlacedGlyph says the glyph's grid point (gx, gy) is drawn.
std::pair<float, float> RulePoint(const qv::PlacedGlyph& g, std::int32_t gx, std::int32_t gy) {
  const float along = g.scale * g.scaleX;
  if (g.quarterTurns == 0)
    return {g.x + along * static_cast<float>(gx), g.y + g.scale * static_cast<float>(gy)};
  return {g.x + g.scale * static_cast<float>(gy), g.y - along * static_cast<float>(gx)};
}

struct ScaledCase {
  const char* name;
  const char* utf8;
  qv::TextBlockOptions options;
};

std::vector<ScaledCase> ScaledCases() {
  return {{"horizontal", "xx\nx", {}},
          {"digits side by side in a column", "12", Vertical()},
          {"vertical, turned", "XX", Vertical()},
          {"vertical, upright", "\xE6\xBC\xA2\xE6\xBC\xA2", Vertical()},
          {"wrapped and centred", "xx xx xx", [] {
             qv::TextBlockOptions o;
             o.maxLineLength = 50;
             o.align = qv::TextAlign::kCenter;
             return o;
           }()}};
}

TEST(BlockScale, EveryVertexIsPlacedByTheGlyphsScale) {
  const qv::FontChain chain(Fonts{FineFont()});
  for (const ScaledCase& c : ScaledCases()) {
    SCOPED_TRACE(c.name);
    const qv::TextBlock block = qv::TextBlock::FromUtf8(c.utf8, c.options, chain);
    ASSERT_GT(block.GetGlyphCount(), 1u);
    std::vector<float> expected;
    for (std::uint32_t i = 0; i < block.GetGlyphCount(); ++i) {
      const qv::PlacedGlyph& g = block.GetGlyph(i);
      EXPECT_EQ(g.scale, 32.0f / 1000.0f);
      const auto [s, n] = block.GetGlyphSegments(i);
      if (g.codePoint == U' ') continue;
      ASSERT_EQ(n, 2u);
      EXPECT_EQ(s[0], (Segment2i{0, 0, 999, 977})) << "segments stay on the font's grid";
      for (std::uint32_t k = 0; k < n; ++k)
        for (const auto& [gx, gy] :
             {std::make_pair(s[k].x1, s[k].y1), std::make_pair(s[k].x2, s[k].y2)}) {
          const auto [x, y] = RulePoint(g, gx, gy);
          expected.insert(expected.end(), {x, y, 0.0f});
          // Exact to a thousandth of an em, as the font's own grid would be.
          const double scale = 32.0 / 1000.0;
          const double exactX =
              g.quarterTurns == 0 ? g.x + scale * g.scaleX * gx : g.x + scale * gy;
          const double exactY =
              g.quarterTurns == 0 ? g.y + scale * gy : g.y - scale * g.scaleX * gx;
          EXPECT_LE(std::fabs(x - exactX), 32.0 / 1000.0);
          EXPECT_LE(std::fabs(y - exactY), 32.0 / 1000.0);
        }
    }
    EXPECT_EQ(LineVertices(block), expected);
  }
}

TEST(BlockScale, AdvancesAreExact) {
  const qv::FontChain chain(Fonts{FineFont()});
  const qv::TextBlock block = qv::TextBlock::FromUtf8("xxx", {}, chain);
  EXPECT_FLOAT_EQ(block.GetWidth(), 3 * 19.2f);  // 600 units of 1000: 19.2
  EXPECT_FLOAT_EQ(block.GetGlyph(1).x, 19.2f);   // from the pen
  EXPECT_FLOAT_EQ(block.GetGlyph(2).x, 38.4f);
  EXPECT_EQ(block.GetHeight(), 32.0f);  // an em: the font gives no metrics
}

TEST(BlockScale, PolylinesAndTrianglesPlaceScaledGlyphsAsTheLineVertices) {
  const qv::FontChain chain(Fonts{FineFont()});
  for (const ScaledCase& c : ScaledCases()) {
    SCOPED_TRACE(c.name);
    const qv::TextBlock block = qv::TextBlock::FromUtf8(c.utf8, c.options, chain);
    qvtest::ExpectPolylinesReachTheLineEnds(block);
    const std::vector<float> lines = LineVertices(block);
    // Square caps of width 2: every band's corners lie within 1 (and a
    // rounding) of a segment's scaled ends, around their box.
    std::vector<float> bands;
    block.AppendTriangleVertices(bands, 2.0f);
    ASSERT_EQ(bands.size(), lines.size() / 6 * qv::VelString::kSquareCapVertices * 3);
    // The box (low x, low y, high x, high y) of vertices of 3 floats.
    const auto box = [](const std::vector<float>& v) {
      std::array<float, 4> b{1e9f, 1e9f, -1e9f, -1e9f};
      for (std::size_t i = 0; i < v.size(); i += 3) {
        b = {std::min(b[0], v[i]), std::min(b[1], v[i + 1]), std::max(b[2], v[i]),
             std::max(b[3], v[i + 1])};
      }
      return b;
    };
    const std::array<float, 4> drawn = box(bands);
    const std::array<float, 4> ends = box(lines);
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(drawn[k], ends[k] + (k < 2 ? -1.41f : 1.41f), 0.6f) << "side " << k;
  }
}

TEST(BlockScale, BuiltinGridGlyphsKeepScaleOne) {
  const qv::TextBlock utf8 = qv::TextBlock::FromUtf8("A\xE3\x81\x82", {});
  const qv::TextBlock sjis("A", {}, qvtest::BuiltinFont());
  for (const qv::TextBlock* b : {&utf8, &sjis})
    for (std::uint32_t i = 0; i < b->GetGlyphCount(); ++i) EXPECT_EQ(b->GetGlyph(i).scale, 1.0f);
}

// ---- sizes -------------------------------------------------------------------

// Texts of 4 GiB and more, and counts past 32 bits, need a 64-bit size_t.
constexpr bool kWideSizes = sizeof(std::size_t) > 4;

TEST(BlockSizes, CountsPastThirtyTwoBitsAreRefused) {
  EXPECT_EQ(qv::detail::CheckedCount(0xFFFFFFFFu), 0xFFFFFFFFu);
  if constexpr (kWideSizes) {
    EXPECT_THROW(qv::detail::CheckedCount(std::size_t{0xFFFFFFFFu} + 1), std::length_error);
  }
}

// A glyph of 2^20 segments (zero-length strokes) drawn 4,095 times, one of
// 2^20 - 1 once: 2^32 - 1 segments in all, the most a block counts; one
// segment more is refused.
constexpr std::uint32_t kMillion = 1u << 20;

TEST(BlockSizes, SegmentsOfAUtf8BlockAreCountedUpTo32Bits) {
  auto font = std::make_shared<qv::CodePointFont>();
  font->SetGlyph(U'a', std::vector<Segment2i>(kMillion, Segment2i{1, 1, 1, 1}), 18);
  font->SetGlyph(U'b', std::vector<Segment2i>(kMillion - 1, Segment2i{1, 1, 1, 1}), 18);
  font->SetGlyph(U'c', {{1, 1, 2, 2}}, 18);
  const qv::FontChain chain(Fonts{font});
  const std::string most = std::string(4095, 'a') + "b";
  const qv::TextBlock block = qv::TextBlock::FromUtf8(most, {}, chain);
  EXPECT_EQ(block.GetSegmentCount(), 0xFFFFFFFFu);
  EXPECT_THROW(qv::TextBlock::FromUtf8(most + "c", {}, chain), std::length_error);
}

TEST(BlockSizes, SegmentsOfAShiftJisBlockAreCountedUpTo32Bits) {
  // '@' draws to X 0: one segment a byte.
  const qv::VelFontMap font = qvtest::FontFrom("0061 " + std::string(kMillion, '@') + "\n0062 " +
                                               std::string(kMillion - 1, '@') + "\n0063 !@\n");
  const std::string most = std::string(4095, 'a') + "b";
  const qv::TextBlock block(most, {}, font);
  EXPECT_EQ(block.GetSegmentCount(), 0xFFFFFFFFu);
  EXPECT_THROW(qv::TextBlock(most + "c", {}, font), std::length_error);
}

TEST(BlockSizes, ATextOf4GiBIsRefusedUnread) {
  if constexpr (!kWideSizes) return;  // no such text
  // 4 GiB of address space that is never touched (no memory behind it).
  const std::size_t size = std::size_t{0xFFFFFFFFu} + 1;
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(text, MAP_FAILED);
  EXPECT_THROW(qv::TextBlock::FromUtf8(std::string_view(static_cast<const char*>(text), size), {}),
               std::length_error);
  munmap(text, size);
}

// ---- cells in columns, and tabs ----------------------------------------------

TEST(BlockCells, ANarrowGlyphUprightInAColumnIsCentredInAWholeCell) {
  // 😀 is a wide character no font draws: the 18-wide ? stands in its
  // 34-unit cell, centred, and the column moves on by the cell.
  const qv::TextBlock block = qv::TextBlock::FromUtf8("\xF0\x9F\x98\x80\xE3\x81\x82", Vertical());
  ASSERT_EQ(block.GetGlyphCount(), 2u);
  EXPECT_EQ(block.GetHeight(), 68.0f);
  EXPECT_EQ(block.GetWidth(), 34.0f);
  const qv::PlacedGlyph& q = block.GetGlyph(0);
  const qv::PlacedGlyph& a = block.GetGlyph(1);
  EXPECT_EQ(q.codePoint, U'?');
  EXPECT_EQ(q.quarterTurns, 0);
  EXPECT_EQ(q.x, (34 - 18) / 2 + 2.0f);
  EXPECT_EQ(q.y, 34.0f);
  EXPECT_EQ(a.x, 2.0f);
  EXPECT_EQ(a.y, 0.0f);
  // Nothing overlaps the next cell or leaves the frame.
  const std::vector<float> v = LineVertices(block);
  const std::uint32_t first = block.GetGlyphSegments(0).second;
  for (std::size_t i = 0; i < v.size(); i += 3) {
    EXPECT_GE(v[i], 0.0f);
    EXPECT_LE(v[i], 34.0f);
    EXPECT_GE(v[i + 1], i / 6 < first ? 34.0f : 0.0f) << "the ? reaches into the next cell";
    EXPECT_LE(v[i + 1], i / 6 < first ? 68.0f : 34.0f);
  }
  // Wrapped, each cell counts whole: two to a column of 68.
  const qv::TextBlock wrapped =
      qv::TextBlock::FromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", Vertical(68));
  EXPECT_EQ(wrapped.GetLineCount(), 2u);
  EXPECT_EQ(wrapped.GetLineRange(0), (std::pair<std::uint32_t, std::uint32_t>{0, 8}));
}

TEST(BlockCells, ANarrowUserGlyphUprightInAColumnIsCentred) {
  // A user 漢 20 wide, upright: at (34 - 20) / 2 across, a cell of 34 down;
  // a wide one as before; turned letters as before.
  auto user = std::make_shared<qv::CodePointFont>();
  user->SetGlyph(0x6F22, {{0, 0, 19, 31}}, 20);
  user->SetGlyph(0x5B57, {{0, 0, 29, 31}}, 34);  // 字
  const qv::FontChain chain(Fonts{user, qv::FontChain::GetBuiltinFont()});
  const qv::TextBlock block = qv::TextBlock::FromUtf8(
      "\xE6\xBC\xA2\xE5\xAD\x97"
      "A",
      Vertical(), chain);
  ASSERT_EQ(block.GetGlyphCount(), 3u);
  EXPECT_EQ(block.GetHeight(), 34.0f + 34.0f + 18.0f);
  EXPECT_EQ(block.GetGlyph(0).x, 2 + 7.0f);
  EXPECT_EQ(block.GetGlyph(0).y, 86 - 34.0f);
  EXPECT_EQ(block.GetGlyph(1).x, 2.0f);
  EXPECT_EQ(block.GetGlyph(1).y, 86 - 68.0f);
  EXPECT_EQ(block.GetGlyph(2).quarterTurns, 1);
  // Horizontally the narrow glyph advances by its own 20.
  const qv::TextBlock line = qv::TextBlock::FromUtf8("\xE6\xBC\xA2\xE5\xAD\x97", {}, chain);
  EXPECT_EQ(line.GetGlyph(1).x, 2 + 20.0f);
  EXPECT_EQ(line.GetWidth(), 54.0f);
}

TEST(BlockCells, ATabIsTwoOfTheChainsSpace) {
  // A space of advance 25 ahead of the built-in font: a tab advances 50,
  // its two spaces 25 apart; the built-in space gives 36, as Shift_JIS.
  auto user = std::make_shared<qv::CodePointFont>();
  user->SetGlyph(U' ', {{0, 0, 20, 0}}, 25);
  const qv::FontChain wide(Fonts{user, qv::FontChain::GetBuiltinFont()});
  struct Case {
    const char* name;
    qv::TextBlock block;
    float space;
  };
  const Case cases[] = {
      {"user space", qv::TextBlock::FromUtf8("a\tb", {}, wide), 25},
      {"built-in space", qv::TextBlock::FromUtf8("a\tb", {}), 18},
      {"Shift_JIS", qv::TextBlock("a\tb", {}, qvtest::BuiltinFont()), 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.block.GetGlyphCount(), 4u);
    EXPECT_EQ(c.block.GetGlyph(1).x, 2 + 18.0f);
    EXPECT_EQ(c.block.GetGlyph(2).x, 2 + 18 + c.space);
    EXPECT_EQ(c.block.GetGlyph(3).x, 2 + 18 + 2 * c.space);
    EXPECT_EQ(c.block.GetWidth(), 18 + 2 * c.space + 18);
    EXPECT_EQ(c.block.GetGlyph(1).byteOffset, 1u);
    EXPECT_EQ(c.block.GetGlyph(2).byteOffset, 1u);
  }
  // In a column the tab's spaces are turned, one advance apart.
  const qv::TextBlock column = qv::TextBlock::FromUtf8("\t", Vertical(), wide);
  ASSERT_EQ(column.GetGlyphCount(), 2u);
  EXPECT_EQ(column.GetHeight(), 50.0f);
  EXPECT_EQ(column.GetGlyph(0).y - column.GetGlyph(1).y, 25.0f);
  // A space on another grid: 500 of 1000 units is 16 block units, a tab 32.
  auto fine = std::make_shared<qv::CodePointFont>();
  fine->SetGlyph(U' ', {}, 500);
  fine->SetGlyph(U'x', {{0, 0, 500, 0}}, 500);
  fine->SetUnitsPerEm(1000);
  const qv::TextBlock scaled = qv::TextBlock::FromUtf8("\tx", {}, qv::FontChain(Fonts{fine}));
  EXPECT_EQ(scaled.GetWidth(), 16 * 3.0f);
  EXPECT_EQ(scaled.GetGlyph(2).x, 32.0f);  // at the pen: a glyph of another grid
}

}  // namespace
