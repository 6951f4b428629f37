// The specimen sheet: each font's sample line is made of its own glyphs by
// the rule of SpecimenSample, and the sheet draws every entry's label and
// sample, one under the other.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FontList.h"
#include "Specimen.h"
#include "qv/qvstroke.h"

namespace {

std::shared_ptr<qv::CodePointFont> FontOf(const std::u32string& drawn) {
  auto font = std::make_shared<qv::CodePointFont>();
  for (const char32_t cp : drawn) font->SetGlyph(cp, {{0, 0, 10, 20}}, 18);
  return font;
}

TEST(Specimen, SamplesAreTheScriptsSamplesInTheFontsOwnGlyphs) {
  struct Case {
    const char* name;
    std::u32string drawn;  // the font's glyphs
    const char* sample;
  };
  const Case cases[] = {
      // The pangram less what the font lacks, no two spaces in a row.
      {"Latin", U"The 0", "The e he 0"},
      // Each script's sample, three spaces apart.
      {"Latin and Greek", U"Tα", "T   \xCE\xB1"},
      {"Japanese", U"\u65E5\u672C", "\xE6\x97\xA5\xE6\x9C\xAC"},
      // A symbol set: its first glyphs, in its order.
      {"private use", U"\uE002\uE000\uE001", "\xEE\x80\x80\xEE\x80\x81\xEE\x80\x82"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(qvfont::SpecimenSample(*FontOf(c.drawn)), c.sample);
  }
  // At most 40 of them, those with ink.
  std::u32string many;
  for (char32_t cp = 0xE000; cp < 0xE064; ++cp) many.push_back(cp);
  auto font = FontOf(many);
  font->SetGlyph(0xE000, {}, 18);
  const std::string sample = qvfont::SpecimenSample(*font);
  ASSERT_EQ(sample.size(), 40u * 3);
  EXPECT_EQ(sample.substr(0, 3), "\xEE\x80\x81");
}

TEST(Specimen, ScriptsAreTheBlocksOfTheFontsLetters) {
  const struct {
    std::u32string drawn;
    std::vector<std::string> scripts;
  } cases[] = {
      {U"Az", {"Latin"}},
      {U"0!", {}},  // digits and signs are no script's letters
      {U"AαЖ", {"Latin", "Greek", "Cyrillic"}},
      {U"永", {"CJK"}},
      {U"日の", {"Japanese"}},          // ideographs beside kana are kanji
      {U"ｱＡ", {"Latin", "Japanese"}},  // half-width katakana, a full-width A
      {U"", {"Private use"}},
  };
  for (const auto& c : cases) EXPECT_EQ(qvfont::ScriptsOf(*FontOf(c.drawn)), c.scripts);
  EXPECT_EQ(qvfont::ScriptList(*FontOf(U"0")), "-");
  EXPECT_EQ(qvfont::ScriptList(*FontOf(U"Aα")), "Latin, Greek");
}

// Whether a row of the picture has a dark pixel.
bool DarkRow(const qvtools::RgbaImage& image, int y) {
  for (int x = 0; x < image.width; ++x)
    if (image.At(x, y)[0] < 128) return true;
  return false;
}

TEST(Specimen, TheSheetDrawsEveryEntryOneUnderTheOther) {
  // Two fonts of one glyph each, an x: the sheet's height is what its
  // entries take, and each entry's label and sample rows are drawn.
  const std::vector<qvfont::SpecimenEntry> entries = {{"first", FontOf(U"x")},
                                                      {"second", FontOf(U"x")}};
  const qvtools::RgbaImage sheet = qvfont::RenderSpecimen(entries);
  EXPECT_EQ(sheet.width, qvfont::kSpecimenWidth);
  const float label = 34 * qvfont::kSpecimenLabelScale;
  const float sample = 34 * qvfont::kSpecimenSampleScale;
  const float entry = label + qvfont::kSpecimenMargin / 2 + sample + qvfont::kSpecimenMargin;
  EXPECT_EQ(sheet.height, static_cast<int>(qvfont::kSpecimenMargin + 2 * entry));
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const float top = qvfont::kSpecimenMargin + k * entry;
    int labelRows = 0, sampleRows = 0;
    for (int y = static_cast<int>(top); y < static_cast<int>(top + label); ++y)
      labelRows += DarkRow(sheet, y);
    const float sampleTop = top + label + qvfont::kSpecimenMargin / 2;
    for (int y = static_cast<int>(sampleTop); y < static_cast<int>(sampleTop + sample); ++y)
      sampleRows += DarkRow(sheet, y);
    EXPECT_GT(labelRows, 5);
    EXPECT_GT(sampleRows, 15);  // the x, 20 of its units high
  }
}

}  // namespace
