// CodePointFont::Import: how each format's glyphs, advances, metrics and
// kerning come into the font, and what the import tells of what it read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "FontImportUtil.h"
#include "font/Flatten.h"
#include "qv/CodePointFont.h"
#include "qv/FontChain.h"
#include "qv/FontFormat.h"
#include "qv/TextBlock.h"

namespace {

using qv::CodePointFont;
using qv::FontFormat;
using qv::Segment2i;
using qvtest::Imported;
using qvtest::SegmentsOf;

using qvtest::Fixture;
using qvtest::kFixtures;

// ------------------------------------------------------------- formats

TEST(FontFormatDetection, TellsTheFormatsApartByContent) {
  const struct {
    std::string bytes;
    FontFormat format;
  } cases[] = {
      {"<?xml version=\"1.0\"?>\n<svg><defs><font id=\"f\"><glyph unicode=\"a\"/></font>",
       FontFormat::kSvg},
      {"  <svg:svg><svg:font>", FontFormat::kSvg},
      {"<svg><path d=\"M0 0\"/></svg>", FontFormat::kUnknown},  // a picture, no font
      {"# Format: LibreCAD Font 1\n# Name: x\n\n[0041] A\n0,0;1,1\n", FontFormat::kLibreCad},
      {"[#0041]\n0,0;1,1\n", FontFormat::kLibreCad},
      {"12345  9MWRFRT RRYQZR[SZRY\n", FontFormat::kHershey},
      {"  101  2JZRR\n", FontFormat::kHershey},
      {"**** a font\n* cd: 00xx\n0041 !\xA3g\xDCn\xC3$\xACK \n0042 !~\n",
       FontFormat::kStrokeFontText},
      {"U+00E9,20 !\xA3\n", FontFormat::kStrokeFontText},
      {"hershey-map /usr/share/hershey-fonts/japanese.jhf\n1 U+65E5\n", FontFormat::kHersheyMap},
      {"\xEF\xBB\xBF[0041]\n", FontFormat::kLibreCad},  // after a byte order mark
      {"", FontFormat::kUnknown},
      {" \n\t\n", FontFormat::kUnknown},
      {"\x89PNG\r\n\x1A\n", FontFormat::kUnknown},
      {"hello world\n", FontFormat::kUnknown},
      // Hexadecimal words do not make a font text of every line.
      {"add 1\nbuy eggs\n", FontFormat::kUnknown},
      {"# only a header\n", FontFormat::kUnknown},
      // The stroke-font text's first 16 record lines must all be records;
      // what comes after them is for the loader to judge.
      {"0041 !\n0042 !\n0043 !\nnot a record\n", FontFormat::kUnknown},
      {"0041 !\n0042 !\n0043 !\n0044 !\n0045 !\n0046 !\n0047 !\n0048 !\n0049 !\n004A !\n"
       "004B !\n004C !\n004D !\n004E !\n004F !\n0050 !\nnot a record\n",
       FontFormat::kStrokeFontText},
      // However much white space comes first.
      {std::string(300, '\n') + "[0041]\n0,0;1,1\n", FontFormat::kLibreCad},
      {std::string(300, ' ') + "<svg><font><glyph unicode=\"a\"/></font></svg>", FontFormat::kSvg},
      // <font-face> alone is no <font> element.
      {"<svg><font-face font-family=\"x\"/></svg>", FontFormat::kUnknown},
  };
  for (const auto& c : cases) EXPECT_EQ(qv::DetectFontFormat(c.bytes), c.format) << c.bytes;
}

TEST(FontFormatDetection, NamesEveryFormat) {
  EXPECT_STREQ(qv::GetFontFormatName(FontFormat::kHershey), "Hershey");
  EXPECT_STREQ(qv::GetFontFormatName(FontFormat::kLibreCad), "LibreCAD");
  EXPECT_STREQ(qv::GetFontFormatName(FontFormat::kSvg), "SVG");
  EXPECT_STREQ(qv::GetFontFormatName(FontFormat::kHersheyMap), "Hershey map");
  EXPECT_STREQ(qv::GetFontFormatName(FontFormat::kStrokeFontText), "stroke-font text");
  EXPECT_STREQ(qv::GetFontFormatName(FontFormat::kUnknown), "unknown");
}

TEST(FontImport, EachFormatSetsItsFormatAndGrid) {
  const struct {
    const char* file;
    FontFormat format;
    std::int32_t unitsPerEm;
  } cases[] = {
      {"letters.jhf", FontFormat::kHershey, 1024},
      {"arcs.lff", FontFormat::kLibreCad, 1200},
      {"curves.svg", FontFormat::kSvg, 1000},
      {"units.svg", FontFormat::kSvg, 1008},  // 16 to the em, 63 times
  };
  for (const auto& c : cases) {
    CodePointFont font;
    ASSERT_TRUE(font.Import((kFixtures + "/" + c.file).c_str())) << c.file << font.Reason();
    EXPECT_EQ(font.GetFormat(), c.format) << c.file;
    EXPECT_EQ(font.GetUnitsPerEm(), c.unitsPerEm) << c.file;
    EXPECT_EQ(font.Reason(), "") << c.file;
  }
}

TEST(FontImport, StrokeFontTextImportsOnTheBuiltInGrid) {
  CodePointFont font = qvtest::FilledFont();
  ASSERT_TRUE(
      font.Import("0041 !\xA3g\xDCn\xC3$\xACK \nU+00E9,20 !\xA3\n", FontFormat::kUnknown, "mine"));
  EXPECT_EQ(font.GetFormat(), FontFormat::kStrokeFontText);
  EXPECT_EQ(font.GetUnitsPerEm(), CodePointFont::kBuiltinUnitsPerEm);
  EXPECT_EQ(font.GetName(), "mine");
  EXPECT_EQ(font.GetGlyph(U'A')->segmentCount, 3u);
  EXPECT_EQ(font.GetGlyph(U'é')->advance, 20);
  EXPECT_FALSE(font.HasGlyph(U'x'));  // the old glyph is gone
  EXPECT_TRUE(font.GetKerningPairs().empty());
}

TEST(FontImport, LoadAfterAnImportIsOnTheBuiltInGridAgain) {
  CodePointFont font = Imported(Fixture("letters.jhf"));
  ASSERT_EQ(font.GetUnitsPerEm(), 1024);
  font.Load(std::string_view("0041 !\xA3g\xDC \n"));
  EXPECT_EQ(font.GetUnitsPerEm(), CodePointFont::kBuiltinUnitsPerEm);
  EXPECT_EQ(font.GetFormat(), FontFormat::kStrokeFontText);
  EXPECT_EQ(font.GetName(), "");
}

TEST(FontImport, AByteOrderMarkChangesNothing) {
  for (const char* file : {"letters.jhf", "arcs.lff", "curves.svg", "units.svg"}) {
    const std::string bytes = Fixture(file);
    const CodePointFont plain = Imported(bytes);
    const CodePointFont marked = Imported("\xEF\xBB\xBF" + bytes);
    EXPECT_EQ(marked.GetFormat(), plain.GetFormat()) << file;
    EXPECT_EQ(marked.Reason(), "") << file;
    ASSERT_EQ(marked.GetCodePoints(), plain.GetCodePoints()) << file;
    for (const char32_t cp : plain.GetCodePoints())
      EXPECT_EQ(SegmentsOf(marked, cp), SegmentsOf(plain, cp)) << file << " U+" << std::hex << cp;
  }
  const CodePointFont text = Imported(
      "\xEF\xBB\xBF"
      "0041 !\xA3g\xDC \n");
  EXPECT_EQ(text.GetFormat(), FontFormat::kStrokeFontText);
  EXPECT_TRUE(text.HasGlyph(U'A'));
}

TEST(FontImport, PathImportNamesAFontWithoutANameAfterItsFile) {
  CodePointFont hershey;
  ASSERT_TRUE(hershey.Import((kFixtures + "/letters.jhf").c_str()));
  EXPECT_EQ(hershey.GetName(), "letters");
  CodePointFont svg;
  ASSERT_TRUE(svg.Import((kFixtures + "/curves.svg").c_str()));
  EXPECT_EQ(svg.GetName(), "Fixture Curves");  // its own
}

TEST(FontImport, ReasonIsOnlyTheLastImports) {
  CodePointFont font;
  ASSERT_TRUE(font.Import("[0041]\n0,0;x;1,1\n", FontFormat::kLibreCad));
  ASSERT_NE(font.Reason(), "");
  font.Clear();
  EXPECT_EQ(font.Reason(), "");
  ASSERT_FALSE(font.Import("nothing", FontFormat::kUnknown));
  ASSERT_NE(font.Reason(), "");
  ASSERT_TRUE(font.Import(Fixture("letters.jhf"), FontFormat::kUnknown));
  EXPECT_EQ(font.Reason(), "");
  ASSERT_FALSE(font.Import("nothing", FontFormat::kUnknown));
  font.Load(std::string_view("0041 !\xA3g\xDC \n"));
  EXPECT_EQ(font.Reason(), "");
}

TEST(FontImport, ClearForgetsWhatTheImportSet) {
  CodePointFont font = Imported(Fixture("units.svg"));
  ASSERT_FALSE(font.GetKerningPairs().empty());
  font.Clear();
  EXPECT_EQ(font.GetGlyphCount(), 0u);
  EXPECT_TRUE(font.GetKerningPairs().empty());
  EXPECT_EQ(font.GetName(), "");
  EXPECT_FALSE(font.GetMetrics().ascent.has_value());
  EXPECT_EQ(font.GetFormat(), FontFormat::kUnknown);
}

TEST(FontImport, WrongFormatFailsAndEmptiesTheFont) {
  const struct {
    std::string bytes;
    FontFormat format;
    const char* reason;
  } cases[] = {
      {"hello\n", FontFormat::kUnknown, "not a font of a known format"},
      {"", FontFormat::kUnknown, "not a font of a known format"},
      {Fixture("curves.svg"), FontFormat::kHershey, "no glyph could be read"},
      {Fixture("letters.jhf"), FontFormat::kSvg, "no <font> element"},
      {Fixture("letters.jhf"), FontFormat::kLibreCad, "line 1: no glyph key"},
      {"* only comments\n", FontFormat::kStrokeFontText, "no glyph in the file"},
      {"<svg><font></font></svg>", FontFormat::kSvg, "no glyph in the file"},
  };
  for (const auto& c : cases) {
    CodePointFont font = qvtest::FilledFont();
    EXPECT_FALSE(font.Import(c.bytes, c.format)) << c.bytes;
    qvtest::ExpectEmptyAfterFailure(font);
    EXPECT_NE(font.Reason().find(c.reason), std::string::npos) << font.Reason();
  }
}

TEST(FontImport, UnreadablePathsFailWithTheirReason) {
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {kFixtures + "/absent.jhf", "no such file"},
      {kFixtures, "not a regular file"},
      {"/dev/zero", "not a regular file"},
  };
  for (const auto& c : cases) {
    CodePointFont font = qvtest::FilledFont();
    EXPECT_FALSE(font.Import(c.path.c_str()));
    qvtest::ExpectEmptyAfterFailure(font);
    EXPECT_EQ(font.Reason(), c.reason);
  }
  CodePointFont font;
  EXPECT_FALSE(font.Import(static_cast<const char*>(nullptr)));
  EXPECT_EQ(font.Reason(), "no path given");
}

TEST(FontImport, ImportedFontDrawsInAChainAheadOfTheBuiltInFont) {
  auto font = std::make_shared<CodePointFont>(Imported(Fixture("letters.jhf")));
  qv::FontChain chain;
  chain.Insert(0, font);
  const qv::TextBlock block = qv::TextBlock::FromUtf8("!A", {}, chain);
  ASSERT_EQ(block.GetGlyphCount(), 2u);
  EXPECT_EQ(block.GetGlyph(0).font, 0u);  // '!' from the Hershey font
  EXPECT_EQ(block.GetGlyph(1).font, 1u);  // A from the built-in one
  EXPECT_EQ(block.GetGlyphSegments(0).second, font->GetGlyph(U'!')->segmentCount);
}

// ------------------------------------------------------------- Hershey

TEST(HersheyImport, BearingsAdvanceAndStrokes) {
  // '!' of letters.jhf: bearings -5 and 5, a stroke from (0, -12) to (0, 2),
  // a dot at (0, 7); X from the left bearing, Y up from row 9, 32 a unit.
  const CodePointFont font = Imported(Fixture("letters.jhf"), FontFormat::kUnknown, "letters");
  ASSERT_TRUE(font.HasGlyph(U'!'));
  EXPECT_EQ(font.GetGlyph(U'!')->advance, 320);
  EXPECT_EQ(SegmentsOf(font, U'!'),
            (std::vector<Segment2i>{{160, 672, 160, 224}, {160, 64, 160, 64}}));
  // '#' runs over two lines.
  EXPECT_EQ(
      SegmentsOf(font, U'#'),
      (std::vector<Segment2i>{{160, 800, 32, -224}, {352, 800, 224, -224}, {32, 384, 480, 384}}));
  EXPECT_EQ(font.GetGlyph(U'#')->advance, 448);
  EXPECT_EQ(font.GetGlyph(U' ')->segmentCount, 0u);
  EXPECT_EQ(font.GetGlyphCount(), 5u);
  // The format says nothing about lines.
  EXPECT_FALSE(font.GetMetrics().capHeight || font.GetMetrics().lineHeight);
  // A vertex alone between pen lifts is a dot, wherever it stands.
  EXPECT_EQ(SegmentsOf(Imported("    1  5JZRR RRTRV\n", FontFormat::kHershey, "futural"), U' '),
            (std::vector<Segment2i>{{256, 288, 256, 288}, {256, 224, 256, 160}}));
}

// A set of 96 records in which glyph i is a dot at (i % 10, i / 10 - 9 rows).
std::string NumberedSet(std::size_t records) {
  std::string text;
  for (std::size_t i = 0; i < records; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "%5zu  2RR%c%c\n", i + 1, static_cast<char>('R' + i % 10),
                  static_cast<char>('R' + i / 10 % 10));
    text += line;
  }
  return text;
}

// The record each glyph of font came from, by its dot.
std::map<char32_t, int> RecordOfEachGlyph(const CodePointFont& font) {
  std::map<char32_t, int> out;
  for (const char32_t cp : font.GetCodePoints()) {
    const Segment2i s = font.GetGlyph(cp)->segments[0];
    out[cp] = s.x1 / 32 + 10 * (9 - s.y1 / 32);
  }
  return out;
}

TEST(HersheyImport, EachSetTakesItsOrder) {
  const struct {
    const char* set;
    int place;    // the ASCII code of the place
    char32_t cp;  // 0: left out
  } cases[] = {
      {"futural", 'A', U'A'},    {"futural", 0x7F, 0x7F},   {"rowmans", 0x7F, 0xB0},
      {"gothgbt", '~', U'~'},    {"myown", '~', U'~'},      {"greek", 'A', 0x391},
      {"greek", 'C', 0x3A7},     {"greek", 'J', 0xB7},      {"greek", 'Q', 0x398},
      {"greek", 'V', 0xB0},      {"greek", 'j', 0xD7},      {"greek", 'q', 0x3B8},
      {"greek", 'v', 0xF7},      {"timesg", 'W', 0x3A9},    {"greek", '1', U'1'},
      {"greekc", 'C', 0x393},    {"greekc", 'R', 0x3A3},    {"greekc", 'X', 0x3A9},
      {"greekc", 'r', 0x3C3},    {"greeks", 'x', 0x3C9},    {"greeks", 'Y', 0},
      {"greekc", 'z', 0},        {"greekc", 0x7F, 0xB0},    {"cyrillic", '$', 0x42B},
      {"cyrillic", '%', 0x446},  {"cyrillic", 'C', 0x42D},  {"cyrillic", 'E', 0x419},
      {"cyrillic", '[', 0x415},  {"cyrillic", '\\', U'\\'}, {"cyrillic", '`', 0x426},
      {"cyrillic", 'q', 0x448},  {"cyrillic", '~', 0x44C},  {"cyrillic", 0x7F, U'~'},
      {"cyrilc_1", 'A', 0x410},  {"cyrilc_1", 'Z', 0x429},  {"CYRILC_1", 'z', 0x449},
      {"cyrilc_1", 0x7F, 0xB0},  {"japanese", ' ', 0xE000}, {"symbolic", 'A', 0xE021},
      {"markers", 0x7F, 0xE05F},
  };
  for (const auto& c : cases) {
    const CodePointFont font = Imported(NumberedSet(96), FontFormat::kHershey, c.set);
    const std::map<char32_t, int> records = RecordOfEachGlyph(font);
    const int record = c.place - 0x20;
    if (c.cp == 0) {
      for (const auto& [cp, r] : records) EXPECT_NE(r, record) << c.set << " U+" << std::hex << cp;
    } else {
      ASSERT_EQ(records.count(c.cp), 1u) << c.set << " U+" << std::hex << c.cp;
      EXPECT_EQ(records.at(c.cp), record) << c.set << " U+" << std::hex << c.cp;
    }
  }
}

TEST(HersheyImport, EveryOrderedSetDrawsEachPlaceOnce) {
  for (const char* set : {"futural", "rowmans", "greek", "greekc", "cyrillic", "cyrilc_1"}) {
    const CodePointFont font = Imported(NumberedSet(96), FontFormat::kHershey, set);
    const std::map<char32_t, int> records = RecordOfEachGlyph(font);
    std::vector<int> seen(96, 0);
    for (const auto& [cp, r] : records) {
      ASSERT_TRUE(r >= 0 && r < 96) << set << " U+" << std::hex << cp << " from record " << r;
      ++seen[static_cast<std::size_t>(r)];
    }
    for (int r = 0; r < 96; ++r) EXPECT_LE(seen[static_cast<std::size_t>(r)], 1) << set << r;
    // Only the alphabetical Greek sets leave places out: Y, Z, y and z.
    EXPECT_EQ(font.GetGlyphCount(), std::string(set).rfind("greekc", 0) == 0 ? 92u : 96u) << set;
  }
}

TEST(HersheyImport, AnOrderedSetTakesNoMoreThanItsPlaces) {
  CodePointFont font;
  ASSERT_TRUE(font.Import(NumberedSet(97), FontFormat::kHershey, "futural"));
  EXPECT_EQ(font.GetGlyphCount(), 96u);
  EXPECT_EQ(font.Reason(), "skipped 1 glyph: line 97: more glyphs than the set's order has places");
  // The unordered sets take private-use code points as far as they go.
  EXPECT_EQ(Imported(NumberedSet(97), FontFormat::kHershey, "markers").GetGlyphCount(), 97u);
}

TEST(HersheyImport, BrokenRecordsAreSkipped) {
  const struct {
    const char* text;
    std::size_t glyphs;
    const char* reason;
  } cases[] = {
      {"    1  1JZ\n    2  5MWRFRT R\n", 1,
       "skipped 1 glyph: line 2: a record that ends before its vertices do"},
      {"    1  1JZ\n    2  2MW\x01R\n", 1,
       "skipped 1 glyph: line 2: a record whose vertices are not pairs of letters"},
      {"    1  1JZ\n    2  2MWRRXX\n", 1,
       "skipped 1 glyph: line 2: a record whose vertices are not pairs of letters"},
      {"    1  1JZ\n    2  1WM\n", 1,
       "skipped 1 glyph: line 2: a right bearing left of the left bearing"},
      {"    1  1JZ\nabcde  1JZ\n    3  0\n    4  1JZ\n", 2,
       "skipped 2 glyphs; the first: line 2: a record that does not start with a glyph number"},
      {"    1  1JZ\n    2  1JZX\n", 1,
       "skipped 1 glyph: line 2: a record whose vertices are not pairs of letters"},
      {"    1  1JZ   \n", 1, ""},  // spaces after the last vertex
  };
  for (const auto& c : cases) {
    const CodePointFont font = Imported(c.text, FontFormat::kHershey, "futural");
    EXPECT_EQ(font.GetGlyphCount(), c.glyphs) << c.text;
    EXPECT_EQ(font.Reason().substr(0, std::string(c.reason).size()), c.reason) << c.text;
  }
  // A skipped record still takes its place: the third record is '"'.
  const CodePointFont font =
      Imported("    1  1JZ\n    2  1WM\n    3  1JZ\n", FontFormat::kHershey, "futural");
  EXPECT_FALSE(font.HasGlyph(U'!'));
  EXPECT_TRUE(font.HasGlyph(U'"'));
}

TEST(HersheyMapImport, GivesTheGlyphsTheMapsCodePoints) {
  const std::string map =
      "hershey-map tune.jhf\n# the three glyphs of the fixture\n"
      "1 U+2669\n3 U+0020\nnot a line\n9 U+0041\n4 U+0042 and more\n";
  // The font's path is taken from the map's folder, not the working
  // directory: the fixture is copied, under a name of its own, to a folder
  // of its own with the map.
  const std::string folder = std::string(QVSTROKE_TEST_OUT) + "/hershey-map";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/music.map";
  std::ofstream(path, std::ios::binary) << map;
  std::ofstream(folder + "/tune.jhf", std::ios::binary) << Fixture("music.jhf");
  CodePointFont font;
  ASSERT_TRUE(font.Import(path.c_str())) << font.Reason();
  EXPECT_EQ(font.GetFormat(), FontFormat::kHersheyMap);
  EXPECT_EQ(font.GetName(), "music");
  EXPECT_EQ(font.GetCodePoints(), (std::vector<char32_t>{U' ', 0x2669}));  // 2 is left out
  EXPECT_EQ(font.GetGlyph(0x2669)->segmentCount, 5u);                      // a diamond and a dot
  EXPECT_EQ(font.Reason(), "skipped 2 lines of the map; the first: line 5: not \"N U+HHHH\"");

  // The font's own skipped records are told after the map's.
  std::ofstream(folder + "/broken.jhf", std::ios::binary) << "    1  1JZ\n    2  1WM\n";
  CodePointFont both;
  ASSERT_TRUE(both.Import("hershey-map " + folder + "/broken.jhf\n1 U+0041\n2 U+0042\nx\n",
                          FontFormat::kHersheyMap))
      << both.Reason();
  EXPECT_EQ(both.GetCodePoints(), (std::vector<char32_t>{U'A'}));
  EXPECT_EQ(both.Reason(),
            "skipped 1 line of the map; the first: line 4: not \"N U+HHHH\"; the font skipped 1 "
            "glyph: line 2: a right bearing left of the left bearing");

  // A code point given twice takes the glyph of its last line: glyph 3
  // (the space, no segments), not glyph 1.
  CodePointFont twice;
  ASSERT_TRUE(twice.Import("hershey-map " + folder + "/tune.jhf\n1 U+0041\n3 U+0041\n",
                           FontFormat::kHersheyMap))
      << twice.Reason();
  EXPECT_EQ(twice.GetCodePoints(), (std::vector<char32_t>{U'A'}));
  EXPECT_EQ(twice.GetGlyph(U'A')->segmentCount, 0u);

  CodePointFont missing;
  EXPECT_FALSE(missing.Import("hershey-map /no/such/font.jhf\n1 U+0041\n", FontFormat::kUnknown));
  EXPECT_EQ(missing.Reason(), "the Hershey font /no/such/font.jhf: no such file");
  CodePointFont wrong;
  EXPECT_FALSE(wrong.Import("hershey-map\n", FontFormat::kHersheyMap));
  qvtest::ExpectEmptyAfterFailure(wrong);
}

// ------------------------------------------------------------- LibreCAD

const char kLffHeader[] =
    "# Format:            LibreCAD Font 1\n"
    "# Name:              Test Font\n"
    "# LetterSpacing:     2\n"
    "# WordSpacing:       5\n"
    "# LineSpacingFactor: 1.5\n";

TEST(LibreCadImport, GlyphsAdvancesAndMetrics) {
  const CodePointFont font = Imported(std::string(kLffHeader) +
                                      "\n[0020]\n\n[0041] A\n0,0;3,9;6,0\n1,3;5,3\n"
                                      "[002e] .\n1,0\n[0031] 1\n-1,0;-1,9\n");
  EXPECT_EQ(font.GetName(), "Test Font");
  EXPECT_EQ(SegmentsOf(font, U'A'),
            (std::vector<Segment2i>{{0, 0, 300, 900}, {300, 900, 600, 0}, {100, 300, 500, 300}}));
  EXPECT_EQ(font.GetGlyph(U'A')->advance, 800);  // ink to 6, then letter spacing 2
  EXPECT_EQ(font.GetGlyph(U' ')->advance, 500);  // word spacing
  EXPECT_EQ(SegmentsOf(font, U'.'), (std::vector<Segment2i>{{100, 0, 100, 0}}));  // a dot
  EXPECT_EQ(font.GetGlyph(U'1')->advance, 200);  // ink left of 0 counts from 0
  const qv::FontMetrics& m = font.GetMetrics();
  EXPECT_EQ(m.capHeight, 900);
  EXPECT_EQ(m.lineHeight, 2250);
  EXPECT_FALSE(m.ascent || m.descent || m.xHeight);
}

TEST(LibreCadImport, HeaderDefaults) {
  const CodePointFont font = Imported("[0020]\n[0041]\n0,0;6,0\n", FontFormat::kLibreCad, "x");
  EXPECT_EQ(font.GetName(), "x");
  EXPECT_EQ(font.GetGlyph(U'A')->advance, 900);
  EXPECT_EQ(font.GetGlyph(U' ')->advance, 675);
  EXPECT_EQ(font.GetMetrics().lineHeight, 1500);
}

TEST(LibreCadImport, HeaderLines) {
  const struct {
    const char* header;
    const char* name;
    std::int32_t advanceA;                   // ink 6, then letter spacing
    std::optional<std::int32_t> lineHeight;  // nothing: not given
  } cases[] = {
      {"# Name: First\n# Name: Second\n", "First", 900, 1500},  // the first name
      {"# LetterSpacing: 1.5\n# LineSpacingFactor: 2\n", "x", 750, 3000},
      {"# LetterSpacing: 2x\n", "x", 900, 1500},  // no number: the default
      {"# LineSpacingFactor: 0\n", "x", 900, std::nullopt},
      {"# LineSpacingFactor: -1\n", "x", 900, std::nullopt},
      // After the first key a header line is a comment.
      {"[0020]\n# LetterSpacing: 1\n# Name: Late\n", "x", 900, 1500},
  };
  for (const auto& c : cases) {
    const CodePointFont font =
        Imported(std::string(c.header) + "[0041]\n0,0;6,0\n", FontFormat::kLibreCad, "x");
    EXPECT_EQ(font.GetName(), c.name) << c.header;
    EXPECT_EQ(font.GetGlyph(U'A')->advance, c.advanceA) << c.header;
    EXPECT_EQ(font.GetMetrics().lineHeight, c.lineHeight) << c.header;
  }
}

TEST(LibreCadImport, BulgesAreArcsWithinTheTolerance) {
  // Tolerance: 1/1000 em of flattening, then half a unit of rounding a way.
  const double tolerance = 1.2 + 0.71;
  const CodePointFont font =
      Imported("[004f] O\n3,0;3,9,A1;3,0,A1\n[0055] U\n0,0;6,0,A-1\n[0043]\n0,0;6,0A1\n");
  const std::vector<Segment2i> o = SegmentsOf(font, U'O');
  EXPECT_LE(qvtest::DistanceFromCircle(o, 300, 450, 450), tolerance);
  // Counter-clockwise from the bottom to the top: the first half on the right.
  int right = 0;
  for (std::size_t i = 0; i < o.size() / 2; ++i) right += o[i].x1 >= 300 && o[i].x2 >= 300;
  EXPECT_EQ(right, static_cast<int>(o.size() / 2));
  // Clockwise from (0, 0) to (6, 0): over the top.
  const std::vector<Segment2i> u = SegmentsOf(font, U'U');
  EXPECT_LE(qvtest::DistanceFromCircle(u, 300, 0, 300), tolerance);
  for (const Segment2i& s : u) EXPECT_GE(std::min(s.y1, s.y2), 0);
  EXPECT_EQ(u.front().x1, 0);
  EXPECT_EQ(u.back().x2, 600);
  // A bulge without its comma is read the same way, counter-clockwise: below.
  for (const Segment2i& s : SegmentsOf(font, U'C')) EXPECT_LE(std::max(s.y1, s.y2), 0);
  EXPECT_EQ(font.Reason(), "");
}

TEST(LibreCadImport, ReferencesTakeTheReferredStrokesWhereTheyStand) {
  const CodePointFont font = Imported(
      "[0041] A\n0,0;3,9;6,0\n"
      "[00c1] \xC3\x81\nC0041\n3,10;4,11\n"
      "[01fa]\n1,1;2,2\nC00c1\n");
  const std::vector<Segment2i> a = SegmentsOf(font, U'A');
  std::vector<Segment2i> acute = a;
  acute.push_back({300, 1000, 400, 1100});
  EXPECT_EQ(SegmentsOf(font, 0xC1), acute);
  std::vector<Segment2i> nested{{100, 100, 200, 200}};
  nested.insert(nested.end(), acute.begin(), acute.end());
  EXPECT_EQ(SegmentsOf(font, 0x1FA), nested);
  EXPECT_EQ(font.GetGlyph(0xC1)->advance, 600 + 300);  // the widest ink of both
}

TEST(LibreCadImport, UnresolvableReferencesSkipTheirGlyphs) {
  std::string chain = "[e000]\n0,0;1,1\n";
  for (int k = 1; k <= 40; ++k) {
    char glyph[32];
    std::snprintf(glyph, sizeof glyph, "[%04x]\nC%04x\n", 0xE000 + k, 0xE000 + k - 1);
    chain += glyph;
  }
  const struct {
    std::string text;
    std::vector<char32_t> drawn;
    const char* reason;
  } cases[] = {
      {"[0041]\n0,0;1,1\n[0042]\nC0099\n",
       {U'A'},
       "skipped 1 glyph: line 4: a reference to a glyph the font lacks"},
      {"[0061]\nC0062\n[0062]\nC0061\n[0063]\nC0063\n[0064]\n0,0;1,1\n",
       {U'd'},
       "skipped 3 glyphs; the first: line 1: references that refer back to the glyph or nest "
       "more than 32 deep"},
      {"[0041]\nCxyz\n[0042]\n0,0;1,1\n[0043]\nC0041\n",
       {U'B'},
       "skipped 2 glyphs; the first: line 2: a reference that is not CHHHH"},
  };
  for (const auto& c : cases) {
    const CodePointFont font = Imported(c.text, FontFormat::kLibreCad);
    EXPECT_EQ(font.GetCodePoints(), c.drawn) << c.text;
    EXPECT_EQ(font.Reason(), c.reason) << c.text;
  }
  // References nest 32 deep at most.
  const CodePointFont font = Imported(chain, FontFormat::kLibreCad);
  EXPECT_TRUE(font.HasGlyph(0xE000 + 32));
  EXPECT_FALSE(font.HasGlyph(0xE000 + 33));
  EXPECT_EQ(font.GetGlyphCount(), 33u);
  EXPECT_EQ(font.GetGlyph(0xE000 + 32)->segmentCount, 1u);
}

TEST(LibreCadImport, KeysAndVertices) {
  const CodePointFont font = Imported(
      "[0041] A\n0,0;1,1\n"
      "[0041] A again\n5,5;6,6\n"  // the first glyph of a code point is drawn
      "[[0042] B\n0,0;2,2\n"       // a doubled bracket
      "[#0043]\n0,0;3,3\n"         // a key with #
      "[zz] x\n0,0;4,4\n"          // no key: skipped
      "[0044]\n1,1;zz;3,3\n"       // a vertex left out
      "[0045]\n 1 , 1 ; 2,2 ;\n"   // spaces and an empty vertex
      "# 9,9;9,8 a comment\n"
      "[0046]\nC0041\n"
      "[0047]\n0,0;1,1,;2,2\n",  // a comma without a bulge: left out

      FontFormat::kLibreCad);
  EXPECT_EQ(SegmentsOf(font, U'A'), (std::vector<Segment2i>{{0, 0, 100, 100}}));
  EXPECT_EQ(SegmentsOf(font, U'F'), (std::vector<Segment2i>{{0, 0, 100, 100}}));
  EXPECT_EQ(SegmentsOf(font, U'B'), (std::vector<Segment2i>{{0, 0, 200, 200}}));
  EXPECT_EQ(SegmentsOf(font, U'C'), (std::vector<Segment2i>{{0, 0, 300, 300}}));
  EXPECT_EQ(SegmentsOf(font, U'D'), (std::vector<Segment2i>{{100, 100, 300, 300}}));
  EXPECT_EQ(SegmentsOf(font, U'E'), (std::vector<Segment2i>{{100, 100, 200, 200}}));
  EXPECT_EQ(SegmentsOf(font, U'G'), (std::vector<Segment2i>{{0, 0, 200, 200}}));
  EXPECT_EQ(font.GetGlyphCount(), 7u);
  EXPECT_EQ(font.Reason(),
            "skipped 1 glyph and 2 vertices; the first: line 9: a glyph key that is not [HHHH]");
}

// ------------------------------------------------------------- SVG

std::string SvgFont(const std::string& inside, const std::string& face = "") {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\"><font horiz-adv-x=\"500\">" + face + inside +
         "</font></svg>";
}

TEST(SvgImport, FaceMetricsAndName) {
  const CodePointFont font = Imported(Fixture("units.svg"));
  EXPECT_EQ(font.GetName(), "Fixture & Units");
  const qv::FontMetrics& m = font.GetMetrics();
  EXPECT_EQ(m.ascent, 12 * 63);
  EXPECT_EQ(m.descent, -4 * 63);
  EXPECT_EQ(m.lineHeight, 16 * 63);
  EXPECT_FALSE(m.capHeight || m.xHeight);
  EXPECT_EQ(font.GetGlyph(U'A')->advance, 9 * 63);  // the font's
  EXPECT_EQ(font.GetGlyph(U'é')->advance, 457);     // 7.25 x 63, rounded
  EXPECT_EQ(SegmentsOf(font, U'A').front(), (Segment2i{0, 0, 284, 756}));

  const CodePointFont plain = Imported(SvgFont("<glyph unicode=\"a\" d=\"M0 0L1 1\"/>"));
  EXPECT_EQ(plain.GetUnitsPerEm(), 1000);  // SVG's default
  EXPECT_FALSE(plain.GetMetrics().ascent || plain.GetMetrics().lineHeight);
  EXPECT_EQ(plain.GetName(), "fixture");
}

TEST(SvgImport, KerningPairsByCharacterRangeAndName) {
  const CodePointFont font = Imported(Fixture("units.svg"));
  // k is taken off the advance; the first element to kern a pair sets it.
  const std::vector<std::tuple<char32_t, char32_t, std::int32_t>> expected = {
      {U'A', U'V', -95}, {U'V', U'A', 47}, {U'V', U'V', -567}, {U'V', U'é', 47}};
  ASSERT_EQ(font.GetKerningPairs().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const qv::KerningPair& p = font.GetKerningPairs()[i];
    EXPECT_EQ(std::make_tuple(p.left, p.right, p.adjustment), expected[i]) << i;
    EXPECT_EQ(font.GetKerning(p.left, p.right), p.adjustment);
  }
  EXPECT_EQ(font.GetKerning(U'A', U'A'), 0);
  EXPECT_EQ(font.GetKerning(U'é', U'V'), 0);
}

TEST(SvgImport, KerningRangesTakeTheCharactersTheFontDraws) {
  const struct {
    const char* u1;
    std::vector<char32_t> left;  // each kerned with P
  } cases[] = {
      {"U+0041", {U'A'}},
      {"U+0041-004F", {U'A', U'B', U'O'}},
      {"U+004?", {U'A', U'B', U'O'}},  // 0040 to 004F
      {"U+00??", {U'A', U'B', U'O', U'P'}},
      {"U+0050-0041", {}},  // backwards: none
      {"B, U+0050", {U'B', U'P'}},
      {"U+4?-50", {}},  // a range with a wildcard is none
  };
  for (const auto& c : cases) {
    const CodePointFont font =
        Imported(SvgFont("<glyph unicode=\"A\" d=\"M0 0\"/><glyph unicode=\"B\" d=\"M0 0\"/>"
                         "<glyph unicode=\"O\" d=\"M0 0\"/><glyph unicode=\"P\" d=\"M0 0\"/>"
                         "<hkern u1=\"" +
                         std::string(c.u1) + "\" u2=\"P\" k=\"10\"/>"));
    std::vector<char32_t> left;
    for (const qv::KerningPair& p : font.GetKerningPairs()) {
      EXPECT_EQ(p.right, U'P') << c.u1;
      EXPECT_EQ(p.adjustment, -10) << c.u1;
      left.push_back(p.left);
    }
    EXPECT_EQ(left, c.left) << c.u1;
  }
}

TEST(SvgImport, TheFirstFontFaceAndGlyphNameCount) {
  // The first <font>: the second's name, advance and glyphs are not read.
  const CodePointFont font = Imported(
      "<svg><font id=\"one\" horiz-adv-x=\"500\">"
      "<font-face font-family=\"First\" units-per-em=\"1000\" ascent=\"700\"/>"
      "<font-face font-family=\"Second\" units-per-em=\"2000\" ascent=\"1400\"/>"
      "<glyph unicode=\"a\" glyph-name=\"x\" d=\"M0 0L1 1\"/>"
      "<glyph unicode=\"b\" glyph-name=\"x\" d=\"M0 0L1 1\"/>"
      "<glyph unicode=\"c\" d=\"M0 0L1 1\"/>"
      "<hkern g1=\"x\" u2=\"c\" k=\"5\"/></font>"
      "<font id=\"two\" horiz-adv-x=\"900\"><glyph unicode=\"d\" d=\"M0 0L1 1\"/></font>"
      "</svg>");
  EXPECT_EQ(font.GetName(), "First");
  EXPECT_EQ(font.GetUnitsPerEm(), 1000);
  EXPECT_EQ(font.GetMetrics().ascent, 700);
  EXPECT_EQ(font.GetCodePoints(), (std::vector<char32_t>{U'a', U'b', U'c'}));
  EXPECT_EQ(font.GetGlyph(U'c')->advance, 500);
  // A name names the first glyph that has it.
  ASSERT_EQ(font.GetKerningPairs().size(), 1u);
  EXPECT_EQ(font.GetKerningPairs()[0].left, U'a');
  EXPECT_EQ(font.GetKerningPairs()[0].adjustment, -5);
}

TEST(SvgImport, KerningCanBeSetInCode) {
  CodePointFont font;
  font.SetKerning(U'b', U'a', 3);
  font.SetKerning(U'a', U'b', -2);
  font.SetKerning(U'a', U'a', 1);
  font.SetKerning(U'a', U'b', -4);  // replaces
  ASSERT_EQ(font.GetKerningPairs().size(), 3u);
  EXPECT_EQ(font.GetKerningPairs()[0].right, U'a');
  EXPECT_EQ(font.GetKerningPairs()[1].adjustment, -4);
  EXPECT_EQ(font.GetKerningPairs()[2].left, U'b');
  EXPECT_EQ(font.GetKerning(U'a', U'b'), -4);
}

TEST(SvgImport, PathCommands) {
  const struct {
    const char* d;
    std::vector<Segment2i> segments;
  } cases[] = {
      // Relative commands, an implicit lineto after a relative moveto,
      // H, V and a closepath back to the subpath's start.
      {"m 100 100 l 100 0 100 100 h -50 v 50 z",
       {{100, 100, 200, 100},
        {200, 100, 300, 200},
        {300, 200, 250, 200},
        {250, 200, 250, 250},
        {250, 250, 100, 100}}},
      // Pairs after a moveto are linetos of its kind.
      {"m 10 10 20 0 0 20", {{10, 10, 30, 10}, {30, 10, 30, 30}}},
      {"M 10 10 20 0 0 20", {{10, 10, 20, 0}, {20, 0, 0, 20}}},
      // Numbers packed without separators; half a unit rounds away from 0.
      {"M1.5.5L-2-3e1", {{2, 1, -2, -30}}},
      // After a closepath the next subpath starts where the last began.
      {"M0 0H10Z L0 10", {{0, 0, 10, 0}, {10, 0, 0, 0}, {0, 0, 0, 10}}},
      // ... and relative commands go on from there.
      {"M5 5h10v10z l0 10", {{5, 5, 15, 5}, {15, 5, 15, 15}, {15, 15, 5, 5}, {5, 5, 5, 15}}},
      // Two subpaths, a lone moveto drawing nothing.
      {"M0 0 M5 5L6 6", {{5, 5, 6, 6}}},
      // A point repeated adds nothing.
      {"M0 0L0 0L10 0L10 0", {{0, 0, 10, 0}}},
      // A line of no length is a dot.
      {"M300 300L300 300", {{300, 300, 300, 300}}},
  };
  for (const auto& c : cases) {
    const CodePointFont font =
        Imported(SvgFont("<glyph unicode=\"a\" d=\"" + std::string(c.d) + "\"/>"));
    EXPECT_EQ(SegmentsOf(font, U'a'), c.segments) << c.d;
    EXPECT_EQ(font.Reason(), "") << c.d;
  }
}

// The greatest distance from the points of the curve f(t), t in [0, 1], to
// the polyline segments.
template <typename F>
double CurveDistance(const std::vector<Segment2i>& segments, F&& f) {
  double worst = 0;
  for (int i = 0; i <= 400; ++i) {
    const auto [x, y] = f(i / 400.0);
    double best = 1e9;
    for (const Segment2i& s : segments) {
      const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
      const double n = dx * dx + dy * dy;
      const double t = n == 0 ? 0 : std::clamp(((x - s.x1) * dx + (y - s.y1) * dy) / n, 0.0, 1.0);
      best = std::fmin(best, std::hypot(x - s.x1 - t * dx, y - s.y1 - t * dy));
    }
    worst = std::fmax(worst, best);
  }
  return worst;
}

TEST(SvgImport, CurvesAreFlattenedWithinTheTolerance) {
  const double tolerance = 1.0 + 0.71;  // 1/1000 em, then rounding
  const CodePointFont font =
      Imported(SvgFont("<glyph unicode=\"c\" d=\"M0 0C0 400 600 400 600 0S1200 -400 1200 0\"/>"
                       "<glyph unicode=\"q\" d=\"M0 0Q300 600 600 0T1200 0\"/>"
                       "<glyph unicode=\"a\" d=\"M0 0A300 300 0 0 1 600 0\"/>"
                       "<glyph unicode=\"b\" d=\"M0 0a1 1 0 01100 0\"/>"
                       "<glyph unicode=\"e\" d=\"M0 0A40 40 0 0 1 100 0\"/>"
                       "<glyph unicode=\"r\" d=\"M0 0A200 100 90 0 1 0 400\"/>"
                       "<glyph unicode=\"t\" d=\"M0 0C0 400 600 400 600 0T1200 0\"/>"
                       "<glyph unicode=\"s\" d=\"M0 0Q300 600 600 0S1200 0 1200 0\"/>"));
  const auto cubic = [](double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                        double y3) {
    return [=](double t) {
      const double u = 1 - t;
      return std::pair{u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3,
                       u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3};
    };
  };
  const std::vector<Segment2i> c = SegmentsOf(font, U'c');
  EXPECT_LE(CurveDistance(c, cubic(0, 0, 0, 400, 600, 400, 600, 0)), tolerance);
  // S reflects the last control point about the current point.
  EXPECT_LE(CurveDistance(c, cubic(600, 0, 600, -400, 1200, -400, 1200, 0)), tolerance);
  // T likewise for quadratics: (300, 600) about (600, 0) is (900, -600).
  const auto quadratic = [](double x0, double y0, double x1, double y1, double x2, double y2) {
    return [=](double t) {
      const double u = 1 - t;
      return std::pair{u * u * x0 + 2 * u * t * x1 + t * t * x2,
                       u * u * y0 + 2 * u * t * y1 + t * t * y2};
    };
  };
  const std::vector<Segment2i> q = SegmentsOf(font, U'q');
  EXPECT_LE(CurveDistance(q, quadratic(0, 0, 300, 600, 600, 0)), tolerance);
  EXPECT_LE(CurveDistance(q, quadratic(600, 0, 900, -600, 1200, 0)), tolerance);
  // The sweep flag 1 turns the positive way (Y up): under the chord.
  const std::vector<Segment2i> a = SegmentsOf(font, U'a');
  EXPECT_LE(qvtest::DistanceFromCircle(a, 300, 0, 300), tolerance);
  for (const Segment2i& s : a) EXPECT_LE(std::max(s.y1, s.y2), 0);
  // Flags packed with the numbers; radii too small are scaled up to reach.
  const std::vector<Segment2i> b = SegmentsOf(font, U'b');
  EXPECT_LE(qvtest::DistanceFromCircle(b, 50, 0, 50), tolerance);
  EXPECT_EQ(b.back().x2, 100);
  // Radii a little too small to reach are scaled up too.
  EXPECT_LE(qvtest::DistanceFromCircle(SegmentsOf(font, U'e'), 50, 0, 50), tolerance);
  // An ellipse turned a quarter: its long axis up, from its foot to its top
  // the positive way round, by its right.
  const std::vector<Segment2i> r = SegmentsOf(font, U'r');
  ASSERT_GT(r.size(), 4u);
  int right = 0;
  for (const Segment2i& seg : r) {
    const double x = seg.x2 / 100.0;
    const double y = (seg.y2 - 200) / 200.0;
    EXPECT_NEAR(x * x + y * y, 1, 0.02) << seg.x2 << " " << seg.y2;
    right = std::max(right, seg.x2);
    EXPECT_GE(seg.x2, 0);
  }
  EXPECT_EQ(right, 100);
  EXPECT_EQ(r.back().x2, 0);
  EXPECT_EQ(r.back().y2, 400);
  // T after a cubic, and S after a quadratic, reflect nothing: their first
  // control point is the current point, here a straight line on.
  for (const char32_t cp : {U't', U's'}) {
    const std::vector<Segment2i> after = SegmentsOf(font, cp);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back(), (Segment2i{after.back().x1, 0, 1200, 0}));
    for (const Segment2i& seg : after) {
      if (std::min(seg.x1, seg.x2) >= 600) {
        EXPECT_TRUE(seg.y1 == 0 && seg.y2 == 0) << static_cast<char>(cp);
      }
    }
  }
}

// The greatest distance from the points of curve(t), t in [0, 1], to the
// polyline from start through points, in the curve's own units (no grid).
template <typename F>
double PolylineDistance(qv::detail::PointD start, const std::vector<qv::detail::PointD>& points,
                        F&& curve) {
  std::vector<qv::detail::PointD> line{start};
  line.insert(line.end(), points.begin(), points.end());
  double worst = 0;
  for (int i = 0; i <= 2000; ++i) {
    const auto [x, y] = curve(i / 2000.0);
    double best = 1e300;
    for (std::size_t k = 0; k + 1 < line.size(); ++k) {
      const double dx = line[k + 1].x - line[k].x, dy = line[k + 1].y - line[k].y;
      const double n = dx * dx + dy * dy;
      const double t =
          n == 0 ? 0 : std::clamp(((x - line[k].x) * dx + (y - line[k].y) * dy) / n, 0.0, 1.0);
      best = std::fmin(best, std::hypot(x - line[k].x - t * dx, y - line[k].y - t * dy));
    }
    worst = std::fmax(worst, best);
  }
  return worst;
}

TEST(Flattening, EveryCurveStaysWithinTheTolerance) {
  using qv::detail::PointD;
  // Curves whose second derivative is as large as their bound allows (a
  // parabola, as a cubic too), an S, a loop, and arcs of every size, each
  // at a tolerance of 1: the polyline, before any rounding, stays within it
  // and ends exactly at the curve's end.
  const struct {
    PointD p[4];
  } cubics[] = {
      {{{0, 0}, {1000 / 3.0, 1600 / 3.0}, {2000 / 3.0, 1600 / 3.0}, {1000, 0}}},
      {{{0, 0}, {0, 400}, {600, -400}, {600, 0}}},
      {{{0, 0}, {900, 700}, {-300, 700}, {600, 0}}},
      {{{0, 0}, {5, 3}, {7, 1}, {9, 9}}},
  };
  for (const auto& c : cubics) {
    std::vector<PointD> out;
    qv::detail::FlattenCubic(c.p[0], c.p[1], c.p[2], c.p[3], 1, out);
    const auto curve = [&](double t) {
      const double u = 1 - t;
      return std::pair{u * u * u * c.p[0].x + 3 * u * u * t * c.p[1].x + 3 * u * t * t * c.p[2].x +
                           t * t * t * c.p[3].x,
                       u * u * u * c.p[0].y + 3 * u * u * t * c.p[1].y + 3 * u * t * t * c.p[2].y +
                           t * t * t * c.p[3].y};
    };
    EXPECT_LE(PolylineDistance(c.p[0], out, curve), 1.0) << c.p[1].x;
    EXPECT_TRUE(out.back().x == c.p[3].x && out.back().y == c.p[3].y);
  }
  const struct {
    PointD p[3];
  } quadratics[] = {
      {{{0, 0}, {500, 800}, {1000, 0}}},
      {{{0, 0}, {300, 600}, {600, 0}}},
      {{{0, 0}, {2, 9}, {9, 1}}},
  };
  for (const auto& q : quadratics) {
    std::vector<PointD> out;
    qv::detail::FlattenQuadratic(q.p[0], q.p[1], q.p[2], 1, out);
    const auto curve = [&](double t) {
      const double u = 1 - t;
      return std::pair{u * u * q.p[0].x + 2 * u * t * q.p[1].x + t * t * q.p[2].x,
                       u * u * q.p[0].y + 2 * u * t * q.p[1].y + t * t * q.p[2].y};
    };
    EXPECT_LE(PolylineDistance(q.p[0], out, curve), 1.0) << q.p[1].x;
    EXPECT_TRUE(out.back().x == q.p[2].x && out.back().y == q.p[2].y);
  }
  // Arcs from (0, 0) to (1000, 0) by their bulge: the centre on the chord's
  // left normal for a positive bulge (counter-clockwise), its angle 4
  // atan(bulge).
  for (const double bulge : {0.05, 0.5, 1.0, -1.0, 3.0, -0.3}) {
    std::vector<PointD> out;
    qv::detail::FlattenBulge({0, 0}, {1000, 0}, bulge, 1, out);
    const double angle = 4 * std::atan(bulge);
    const double r = 1000 / (2 * std::fabs(std::sin(angle / 2)));
    const double cy = 500 / std::tan(angle / 2);  // above the chord for a bulge in (0, 1)
    const double from = std::atan2(0 - cy, 0 - 500);
    const auto curve = [&](double t) {
      return std::pair{500 + r * std::cos(from + angle * t), cy + r * std::sin(from + angle * t)};
    };
    EXPECT_LE(PolylineDistance({0, 0}, out, curve), 1.0) << bulge;
    EXPECT_TRUE(out.back().x == 1000 && out.back().y == 0) << bulge;
  }
}

TEST(SvgImport, WhichGlyphsAreDrawn) {
  const CodePointFont font = Imported(Fixture("curves.svg"));
  // The first of two glyphs for C (a curve, not the line that follows).
  EXPECT_GT(font.GetGlyph(U'C')->segmentCount, 2u);
  EXPECT_EQ(font.GetGlyph(U'C')->advance, 600);
  EXPECT_FALSE(font.HasGlyph(U'f'));   // a ligature is no character
  EXPECT_TRUE(font.HasGlyph(0x2022));  // a character reference
  EXPECT_EQ(font.GetGlyph(U'Z')->advance, 551);
  EXPECT_EQ(font.GetGlyphCount(), 12u);
  // Character references of every length, and the predefined entities.
  const CodePointFont refs = Imported(
      SvgFont("<glyph unicode=\"&#12354;\" d=\"M0 0\"/><glyph unicode=\"&#128512;\" d=\"M0 0\"/>"
              "<glyph unicode=\"&#x1F601;\" d=\"M0 0\"/><glyph unicode='&apos;' d=\"M0 0\"/>"
              "<glyph unicode=\"&quot;\" d=\"M0 0\"/><glyph unicode=\"&lt;\" d=\"M0 0\"/>"
              // A tab in an attribute is read as a space, as XML reads it.
              "<glyph unicode=\"\t\" d=\"M0 0\"/>"
              // Not references: an upper-case X, the character 0.
              "<glyph unicode=\"&#X42;\" d=\"M0 0\"/><glyph unicode=\"&#0;\" d=\"M0 0\"/>"));
  EXPECT_EQ(refs.GetCodePoints(),
            (std::vector<char32_t>{U' ', U'"', U'\'', U'<', 0x3042, 0x1F600, 0x1F601}));
  EXPECT_EQ(refs.Reason().rfind("skipped 2 glyphs", 0), 0u) << refs.Reason();
}

TEST(SvgImport, BrokenGlyphsAreSkipped) {
  const struct {
    const char* glyph;
    const char* reason;
  } cases[] = {
      {"<glyph unicode=\"x\" d=\"M 0 0 L 10\"/>", "path data that breaks the SVG path grammar"},
      {"<glyph unicode=\"x\" d=\"L 0 0\"/>", "path data that does not start with a moveto"},
      {"<glyph unicode=\"x\" d=\"M 0 0 L nan 0\"/>", "path data that breaks the SVG path grammar"},
      {"<glyph unicode=\"x\" d=\"M 0 0 L inf 0\"/>", "path data that breaks the SVG path grammar"},
      {"<glyph unicode=\"x\" d=\"M 0 0 Z 5\"/>", "numbers after a closepath"},
      {"<glyph unicode=\"x\" d=\"M0 0A1 1 0 2 1 10 0\"/>",
       "path data that breaks the SVG path grammar"},  // a flag is 0 or 1
      {"<glyph unicode=\"x\" d=\"M 1e999 0\"/>", "a point beyond 100 em"},
      {"<glyph unicode=\"x\" d=\"M 100001 0\"/>", "a point beyond 100 em"},
      {"<glyph unicode=\"x\" d=\"M0 0C0 0 1e9 0 10 0\"/>", "a point beyond 100 em"},
      {"<glyph unicode=\"x\" d=\"M0 0A1e6 1e6 0 0 1 10 0\"/>", "a point beyond 100 em"},
      {"<glyph unicode=\"x\" horiz-adv-x=\"wide\"/>",
       "a horiz-adv-x that is no number within 100 em"},
      {"<glyph unicode=\"x\" horiz-adv-x=\"1e9\"/>",
       "a horiz-adv-x that is no number within 100 em"},
      {"<glyph unicode=\"&unknown;\"/>", "an attribute with a reference to an unknown entity"},
      {"<glyph unicode=\"&#xD800;\"/>", "an attribute with a reference to an unknown entity"},
  };
  for (const auto& c : cases) {
    const CodePointFont font =
        Imported(SvgFont(std::string(c.glyph) + "<glyph unicode=\"a\" d=\"M0 0L1 1\"/>"));
    EXPECT_EQ(font.GetCodePoints(), (std::vector<char32_t>{U'a'})) << c.glyph;
    EXPECT_EQ(font.Reason(), "skipped 1 glyph: line 1: " + std::string(c.reason)) << c.glyph;
  }
}

TEST(SvgImport, BadUnitsPerEmFailsTheFont) {
  for (const char* upm : {"0", "-16", "many", "nan", "2e6"}) {
    CodePointFont font;
    EXPECT_FALSE(font.Import(SvgFont("<glyph unicode=\"a\" d=\"M0 0L1 1\"/>",
                                     "<font-face units-per-em=\"" + std::string(upm) + "\"/>"),
                             FontFormat::kSvg))
        << upm;
    EXPECT_EQ(font.Reason(), "line 1: units-per-em is no number from above 0 to 1048576");
  }
}

}  // namespace
