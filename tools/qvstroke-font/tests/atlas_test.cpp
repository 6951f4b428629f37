// qvstroke-font atlas run as a program: the picture it writes has each
// glyph's strokes in that glyph's cell and nothing in an empty glyph's cell.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "RgbaImage.h"
#include "qv/qvstroke.h"

namespace {

constexpr int kCellWidth = 40;
constexpr int kCellHeight = 50;
constexpr int kColumns = 64;

// Runs the tool's command with args into a fresh file name and reads the
// picture back.
qvtools::RgbaImage Picture(const std::string& command, const std::vector<std::string>& args,
                           const std::string& name) {
  const std::string out = std::string(QVSTROKE_FONT_TOOL_TEST_DIR) + "/" + name;
  std::remove(out.c_str());  // a picture left by an earlier run must not count
  std::string line = std::string("'") + QVSTROKE_FONT_TOOL + "' " + command;
  for (const std::string& a : args) line += " '" + a + "'";
  line += " '" + out + "' >/dev/null";
  const int status = std::system(line.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << line;
  qvtools::RgbaImage image;
  std::string error;
  EXPECT_TRUE(qvtools::ReadPng(out, image, error)) << error;
  return image;
}

// The atlas of font (a path, or --builtin).
qvtools::RgbaImage Atlas(const std::string& font, const std::string& name) {
  return Picture("atlas", {font}, name);
}

bool Dark(const qvtools::RgbaImage& image, int x, int y) { return image.At(x, y)[0] < 128; }

// Dark pixels in the glyph area of cell (rows 0-33, above the label).
int DarkInGlyphArea(const qvtools::RgbaImage& image, int cell) {
  const int left = cell % kColumns * kCellWidth;
  const int top = cell / kColumns * kCellHeight;
  int dark = 0;
  for (int y = top; y < top + 34; ++y)
    for (int x = left; x < left + kCellWidth; ++x) dark += Dark(image, x, y);
  return dark;
}

// Checks that the ends and the middle of every segment of the glyph of code
// are dark where the atlas puts glyph point (x, y) of cell: 5 + x pixels
// from the cell's left, 32 - y rows from its top.
void ExpectGlyphInCell(const qvtools::RgbaImage& image, const qv::VelFontMap& font,
                       std::int32_t code, int cell) {
  qv::VelStrokeChar glyph;
  glyph.Create(code, code > 0xFF, font);
  ASSERT_GT(glyph.GetNumSegments(), 0u);
  const int left = cell % kColumns * kCellWidth + 5;
  const int top = cell / kColumns * kCellHeight + 32;
  for (std::uint32_t i = 0; i < glyph.GetNumSegments(); ++i) {
    const qv::Segment2i& s = glyph.GetSegment(i);
    EXPECT_TRUE(Dark(image, left + s.x1, top - s.y1)) << "code " << code << " segment " << i;
    EXPECT_TRUE(Dark(image, left + s.x2, top - s.y2)) << "code " << code << " segment " << i;
    if ((s.x1 + s.x2) % 2 == 0 && (s.y1 + s.y2) % 2 == 0) {
      EXPECT_TRUE(Dark(image, left + (s.x1 + s.x2) / 2, top - (s.y1 + s.y2) / 2))
          << "code " << code << " segment " << i;
    }
  }
}

TEST(FontToolAtlas, FixtureGlyphsLightTheirCells) {
  const std::string path = std::string(QVSTROKE_FONT_TOOL_DATA) + "/clean.txt";
  const qvtools::RgbaImage image = Atlas(path, "atlas-clean.png");
  ASSERT_EQ(image.width, 4 * kCellWidth);
  ASSERT_EQ(image.height, kCellHeight);
  qv::VelFontMap font;
  ASSERT_TRUE(font.CreateFontMap(path.c_str()));
  // Cells in code order: space, A, B, 0x2422.
  EXPECT_EQ(DarkInGlyphArea(image, 0), 0);
  ExpectGlyphInCell(image, font, 0x41, 1);
  ExpectGlyphInCell(image, font, 0x42, 2);
  ExpectGlyphInCell(image, font, 0x2422, 3);
}

TEST(FontToolAtlas, BuiltinGlyphsLightTheirCells) {
  const qvtools::RgbaImage image = Atlas("--builtin", "atlas-builtin.png");
  ASSERT_EQ(image.width, kColumns * kCellWidth);
  ASSERT_EQ(image.height, 109 * kCellHeight);
  qv::VelFontMap font;
  ASSERT_TRUE(font.CreateFontMapInternal());
  // The cell of a code is its place among the codes the font has.
  std::vector<std::int32_t> codes;
  for (std::int32_t code = 0; code <= 0xFFFF; ++code)
    if (font.GetStrokeScript(code) != nullptr) codes.push_back(code);
  ASSERT_EQ(codes.size(), 6974u);
  const auto cellOf = [&](std::int32_t code) {
    for (std::size_t i = 0; i < codes.size(); ++i)
      if (codes[i] == code) return static_cast<int>(i);
    return -1;
  };
  EXPECT_EQ(DarkInGlyphArea(image, cellOf(0x20)), 0);
  // A, hiragana a (JIS 0x2422), the kanji of JIS 0x3441, the last glyph.
  for (const std::int32_t code : {0x41, 0x2422, 0x3441, codes.back()}) {
    SCOPED_TRACE(code);
    ASSERT_GE(cellOf(code), 0);
    ExpectGlyphInCell(image, font, code, cellOf(code));
  }
}

// qvstroke-font chart: 16 cells of 72 x 96 to a row, each glyph at twice the
// font's size with its origin 4 + 4 pixels in from the cell's left (the
// block's own 2 units, doubled) and 72 rows down from its top.
qvtools::RgbaImage Chart(const std::vector<std::string>& args, const std::string& name) {
  return Picture("chart", args, name);
}

TEST(FontToolChart, DrawsEachCharacterInItsCellAndLeavesMissingOnesEmpty) {
  // U+0100 ... U+010F: the first row of Latin Extended-A, all drawn.
  const qvtools::RgbaImage latin = Chart({"0100-010F"}, "chart-row.png");
  ASSERT_EQ(latin.width, 16 * 72 + 1);
  ASSERT_EQ(latin.height, 96 + 1);
  const qv::CodePointFont& font = *qv::FontChain::GetBuiltinFont();
  for (int cell = 0; cell < 16; ++cell) {
    const auto glyph = font.GetGlyph(static_cast<char32_t>(0x100 + cell));
    ASSERT_TRUE(glyph.has_value());
    for (std::uint32_t i = 0; i < glyph->segmentCount; ++i) {
      const qv::Segment2i& s = glyph->segments[i];
      EXPECT_TRUE(Dark(latin, cell * 72 + 8 + 2 * s.x1, 72 - 2 * s.y1)) << cell << " " << i;
      EXPECT_TRUE(Dark(latin, cell * 72 + 8 + 2 * s.x2, 72 - 2 * s.y2)) << cell << " " << i;
    }
  }
  // Emoticons no font draws: the glyph area stays white, the label is there.
  const qvtools::RgbaImage emoji = Chart({"1F600-1F60F"}, "chart-missing.png");
  int glyphArea = 0;
  int labels = 0;
  for (int y = 1; y < 96; ++y)
    for (int x = 0; x < emoji.width; ++x) {
      if (x % 72 == 0) continue;  // the cell lines
      (y < 76 ? glyphArea : labels) += Dark(emoji, x, y);
    }
  EXPECT_EQ(glyphArea, 0);
  EXPECT_GT(labels, 16 * 10);
}

}  // namespace
