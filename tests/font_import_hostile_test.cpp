// Font files made to hurt: cut short, with numbers no font holds, with
// references that never end or multiply, with entities that would expand
// beyond any memory. Each imports to a bounded font or fails with the font
// empty.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>

#include "FontImportUtil.h"
#include "qv/CodePointFont.h"

namespace {

using qv::CodePointFont;
using qv::FontFormat;

using qvtest::Fixture;
using qvtest::kFixtures;

// What a font promises after any import: on success glyphs within 100 em
// and a code point each; on failure nothing and a reason.
void ExpectSound(const CodePointFont& font, bool imported) {
  if (!imported) {
    qvtest::ExpectEmptyAfterFailure(font);
    return;
  }
  ASSERT_GT(font.GetGlyphCount(), 0u);
  const std::int64_t bound = 100LL * font.GetUnitsPerEm();
  for (const char32_t cp : font.GetCodePoints()) {
    ASSERT_TRUE(cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF));
    const qv::CodePointGlyph g = *font.GetGlyph(cp);
    ASSERT_LE(g.segmentCount, 65536u);
    for (std::uint32_t i = 0; i < g.segmentCount; ++i)
      for (const std::int32_t v :
           {g.segments[i].x1, g.segments[i].y1, g.segments[i].x2, g.segments[i].y2})
        ASSERT_LE(std::abs(static_cast<std::int64_t>(v)), bound);
  }
}

TEST(HostileFontImport, EveryCutOfTheFixturesIsSound) {
  for (const char* name :
       {"letters.jhf", "music.jhf", "arcs.lff", "plain.lff", "curves.svg", "units.svg"}) {
    const std::string file = Fixture(name);
    ASSERT_FALSE(file.empty()) << name;
    for (std::size_t cut = 0; cut <= file.size(); ++cut) {
      CodePointFont font = qvtest::FilledFont();
      const bool imported =
          font.Import(std::string_view(file).substr(0, cut), FontFormat::kUnknown);
      ExpectSound(font, imported);
      if (::testing::Test::HasFatalFailure()) FAIL() << name << " cut at " << cut;
    }
  }
}

TEST(HostileFontImport, CutSvgTagsFailTheFileWithTheirLine) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"<svg><font><!-- open", "line 1: a comment left open"},
      {"<svg>\n<font><![CDATA[ open", "line 2: a CDATA section left open"},
      {"<svg><font><?pi open", "line 1: a processing instruction left open"},
      {"<!DOCTYPE svg [ <!ENTITY a \"x\">\n<font>", "line 1: a declaration left open"},
      {"<svg><font><glyph unicode=\"a", "line 1: an attribute value left open"},
      {"<svg><font><glyph unicode=a/>", "line 1: an attribute value without quotes"},
      {"<svg><font>\n\n<glyph\nunicode", "line 3: an attribute without a value"},
      {"<svg><font><glyph", "line 1: a tag left open"},
      {"<svg><font>< glyph/>", "line 1: a tag without a name"},
      {"<svg><font></font x=\"1\">", "line 1: an end tag with more than a name"},
  };
  for (const auto& c : cases) {
    CodePointFont font = qvtest::FilledFont();
    EXPECT_FALSE(font.Import(c.text, FontFormat::kSvg)) << c.text;
    qvtest::ExpectEmptyAfterFailure(font);
    EXPECT_EQ(font.Reason(), c.reason) << c.text;
  }
}

TEST(HostileFontImport, DeclaredEntitiesAreNeverExpanded) {
  // Ten levels of ten: a thousand million "lol"s, if anything expanded them.
  std::string doctype = "<!DOCTYPE svg [\n<!ENTITY lol0 \"lol\">\n";
  for (int i = 1; i < 10; ++i) {
    std::string value;
    for (int k = 0; k < 10; ++k) value += "&lol" + std::to_string(i - 1) + ";";
    doctype += "<!ENTITY lol" + std::to_string(i) + " \"" + value + "\">\n";
  }
  // A quoted ']' and '>' and a comment do not end the declaration early.
  doctype += "<!ENTITY trap \"]>\"><!-- ]> -->\n]>\n";
  const std::string svg = doctype +
                          "<svg><font><glyph unicode=\"&lol9;\" d=\"M0 0L1 1\"/>"
                          "<glyph unicode=\"b\" d=\"M0 0L2 2&lol9;\"/>"
                          "<glyph unicode=\"a\" d=\"M0 0L1 1\"/></font></svg>";
  CodePointFont font;
  ASSERT_TRUE(font.Import(svg, FontFormat::kUnknown));
  EXPECT_EQ(font.GetCodePoints(), (std::vector<char32_t>{U'a'}));
  EXPECT_EQ(font.Reason(),
            "skipped 2 glyphs; the first: line 14: an attribute with a reference to an unknown "
            "entity");
}

TEST(HostileFontImport, NumbersNoFontHolds) {
  const struct {
    std::string text;
    std::size_t glyphs;
    const char* reason;
  } cases[] = {
      // LibreCAD: a vertex that is no number is left out, one too far away
      // (or a bulge that is no number) leaves the glyph out.
      {"[0041]\nnan,0;1,1;2,2\n[0042]\n0,0;1,1\n", 2, "skipped 1 vertex: line 2:"},
      {"[0041]\ninf,0;1,1;2,2\n[0042]\n0,0;1,1\n", 2, "skipped 1 vertex: line 2:"},
      {"[0041]\n0,0;1e7,1\n[0042]\n0,0;1,1\n", 1,
       "skipped 1 glyph: line 2: a vertex beyond 100 em"},
      {"[0041]\n0,0;1e999,1\n[0042]\n0,0;1,1\n", 1, "skipped 1 glyph: line 2: a vertex beyond"},
      {"[0041]\n0,0;1,1,A1e999\n[0042]\n0,0;1,1\n", 2, "skipped 1 vertex: line 2:"},
      {"[0041]\n0,0;1,1,Anan\n[0042]\n0,0;1,1\n", 2, "skipped 1 vertex: line 2:"},
      // A bulge near a whole turn: a huge arc out of bounds, or bounded.
      {"[0041]\n0,0;1,0,A1e12\n[0042]\n0,0;1,1\n", 1, "skipped 1 glyph: line 2: a vertex beyond"},
      {"[0041]\n0,0;1,0,A1000\n[0042]\n0,0;1,1\n", 2, ""},
      // A header number that is none keeps the default.
      {"# LetterSpacing: 1e999\n[0041]\n0,0;1,1\n", 1, ""},
      // SVG advances and metrics.
      {"<svg><font horiz-adv-x=\"nan\"><glyph unicode=\"a\" d=\"M0 0L1 1\"/></font></svg>", 1, ""},
      {"<svg><font><font-face ascent=\"1e999\"/><glyph unicode=\"a\"/></font></svg>", 1, ""},
  };
  for (const auto& c : cases) {
    CodePointFont font;
    const bool imported = font.Import(c.text, FontFormat::kUnknown);
    ExpectSound(font, imported);
    EXPECT_EQ(font.GetGlyphCount(), c.glyphs) << c.text;
    EXPECT_EQ(font.Reason().substr(0, std::string(c.reason).size()), c.reason) << c.text;
    if (c.reason[0] == '\0') {
      EXPECT_EQ(font.Reason(), "") << c.text;
    }
  }
  // What no number made stays out of the metrics.
  CodePointFont font;
  ASSERT_TRUE(font.Import(cases[10].text, FontFormat::kUnknown));
  EXPECT_FALSE(font.GetMetrics().ascent.has_value());
  EXPECT_EQ(font.GetGlyph(U'a')->advance, 0);
}

TEST(HostileFontImport, LongReferenceChainsEndAt32) {
  std::string chain = "[10000]\n0,0;1,1\n";
  for (int k = 1; k <= 5000; ++k)
    chain += "[" + std::to_string(10000 + k) + "]\nC" + std::to_string(10000 + k - 1) + "\n";
  CodePointFont font;
  ASSERT_TRUE(font.Import(chain, FontFormat::kLibreCad));
  EXPECT_EQ(font.GetGlyphCount(), 33u);
  EXPECT_NE(font.Reason().find("skipped 4968 glyphs"), std::string::npos) << font.Reason();
}

TEST(HostileFontImport, ReferencesThatMultiplyFailTheFile) {
  // A glyph of 1,000 segments, one of 60 copies of it, and 300 glyphs of
  // that one: 18 million segments from some 30 kB.
  std::string text = "[0041]\n";
  for (int i = 0; i <= 1000; ++i) text += std::to_string(i % 2) + "," + std::to_string(i) + ";";
  text += "\n[0042]\n";
  for (int i = 0; i < 60; ++i) text += "C0041\n";
  for (int k = 0; k < 300; ++k) text += "[" + std::to_string(0xE000 + k) + "]\nC0042\n";
  CodePointFont font = qvtest::FilledFont();
  EXPECT_FALSE(font.Import(text, FontFormat::kLibreCad));
  qvtest::ExpectEmptyAfterFailure(font);
  EXPECT_NE(font.Reason().find("more than a file of its size may make"), std::string::npos)
      << font.Reason();
}

TEST(HostileFontImport, GlyphsOfTooManySegmentsAreSkipped) {
  std::string lff = "[0041]\n";
  for (int i = 0; i <= 70000; ++i) lff += std::to_string(i % 2) + "," + std::to_string(i % 3) + ";";
  lff += "\n[0042]\n0,0;1,1\n";
  std::string svg = "<svg><font><glyph unicode=\"A\" d=\"M0 0";
  for (int i = 0; i < 33000; ++i) svg += "l1 1l-1 -1";
  svg += "\"/><glyph unicode=\"B\" d=\"M0 0L1 1\"/></font></svg>";
  for (const std::string& text : {lff, svg}) {
    CodePointFont font;
    ASSERT_TRUE(font.Import(text, FontFormat::kUnknown)) << font.Reason();
    EXPECT_EQ(font.GetCodePoints(), (std::vector<char32_t>{U'B'}));
    EXPECT_NE(font.Reason().find("more than 65536 segments"), std::string::npos) << font.Reason();
  }
  // 65536 segments are a glyph still; one more is too many.
  for (const int segments : {65536, 65537}) {
    std::string d = "M0 0";
    for (int i = 0; i < segments; ++i) d += i % 2 == 0 ? "h1" : "h-1";
    CodePointFont font;
    ASSERT_TRUE(font.Import("<svg><font><glyph unicode=\"A\" d=\"" + d +
                                "\"/><glyph unicode=\"B\" d=\"M0 0L1 1\"/></font></svg>",
                            FontFormat::kSvg));
    EXPECT_EQ(font.HasGlyph(U'A'), segments == 65536) << segments;
    if (font.HasGlyph(U'A')) {
      EXPECT_EQ(font.GetGlyph(U'A')->segmentCount, 65536u);
    }
  }
}

TEST(HostileFontImport, TooLargeBytesFail) {
  std::string bytes((64u << 20) + 1, ' ');
  bytes.replace(0, 7, "[0041]\n");
  CodePointFont font = qvtest::FilledFont();
  EXPECT_FALSE(font.Import(bytes, FontFormat::kLibreCad));
  qvtest::ExpectEmptyAfterFailure(font);
  EXPECT_EQ(font.Reason(), "larger than 67108864 bytes");
}

TEST(HostileFontImport, HugeKerningRangesStayWithinTheFontsGlyphs) {
  std::string svg = "<svg><font>";
  for (char c = 'a'; c <= 'z'; ++c) svg += std::string("<glyph unicode=\"") + c + "\"/>";
  svg += "<hkern u1=\"U+0000-10FFFF\" u2=\"U+0000-10FFFF\" k=\"5\"/>";
  svg += "<hkern u1=\"U+????\" u2=\"a\" k=\"nan\"/></font></svg>";
  CodePointFont font;
  ASSERT_TRUE(font.Import(svg, FontFormat::kSvg));
  EXPECT_EQ(font.GetKerningPairs().size(), 26u * 26u);
  EXPECT_EQ(font.GetKerning(U'q', U'z'), -5);
  EXPECT_EQ(font.Reason(),
            "skipped 1 kerning element: line 1: an hkern whose k is no number within 100 em");
}

}  // namespace
