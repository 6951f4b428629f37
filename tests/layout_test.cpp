/*
 * Checks how a text and a font become a list of strokes with a total width and height. The tests
 * lay out short byte strings with a VelString, reduce the strokes to a string of kinds and compare
 * that and the extents with expected values or with a fresh layout. Nearly all use one built-in
 * font, loaded before a suite's first test and shared by its tests, so a test that changes a font
 * works on its own. Failed layouts are examined too, since the strokes laid out before the error
 * stay readable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestUtil.h"

using qv::VelString;
using qv::VelStrokeChar;
using qvtest::ThrownMessage;

namespace {

// The fixture holds the font statically, so it is loaded once per suite rather than once per test.
// Tests must leave it unchanged, because later tests in the suite use the same object.
class LayoutTest : public testing::Test {
 protected:
  // The parameterized suite inherits this and runs it again for itself, storing a new font in the
  // same pointer. The suites run one after another, so each TearDownTestSuite deletes the font its
  // own suite loaded.
  static void SetUpTestSuite() {
    font_ = new qv::VelFontMap;
    ASSERT_TRUE(font_->CreateFontMapInternal());
  }
  static void TearDownTestSuite() { delete font_; }
  static qv::VelFontMap* font_;
};
qv::VelFontMap* LayoutTest::font_ = nullptr;

// S single-byte, M double-byte, N line break.
std::string Kinds(const VelString& s) {
  std::string k;
  for (std::uint32_t i = 0; i < s.GetStrokeCount(); ++i) {
    const VelStrokeChar& c = s.GetStroke(i);
    k += c.IsNewline() ? 'N' : c.IsMultibyteChar() ? 'M' : 'S';
  }
  return k;
}

// The width is that of the widest line, not the sum of the lines; the height is 34 for each line,
// and 0 for an empty text.
struct Case {
  const char* name;
  std::string text;
  std::string kinds;
  float width;
  float height;
};

// Test parameters print as their name; gtest would otherwise dump the raw
// object bytes, padding and string internals included.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LayoutCaseTest : public LayoutTest, public testing::WithParamInterface<Case> {};

// The text goes in both as a std::string and as a pointer, so an expected value must hold for the
// two forms alike, including a text with a NUL inside.
TEST_P(LayoutCaseTest, StrokesAndExtents) {
  const Case& c = GetParam();
  const VelString s(c.text, *font_);
  EXPECT_EQ(Kinds(s), c.kinds);
  EXPECT_EQ(s.GetWidth(), c.width);
  EXPECT_EQ(s.GetHeight(), c.height);
  // Every form lays out the same.
  const VelString fromPointer(c.text.c_str(), *font_);
  EXPECT_EQ(Kinds(fromPointer), c.kinds);
  EXPECT_EQ(fromPointer.GetWidth(), c.width);
  EXPECT_EQ(fromPointer.GetHeight(), c.height);
}

// Any two adjacent CR or LF bytes count as one break, paired from the left: three LFs give a pair
// and a single, so NN and 3 x 34 = 102. A break at the end still opens a line, so "A\n" is 68
// high. In Mixed the first line is 18 + 34 + 18 = 70 wide and beats the second, 34. The names
// become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Texts, LayoutCaseTest,
    testing::Values(Case{"Empty", "", "", 0, 0}, Case{"A", "A", "S", 18, 34},
                    Case{"AB", "AB", "SS", 36, 34}, Case{"Hiragana", "\x82\xA0", "M", 34, 34},
                    Case{"Katakana", "\xB1\xDF", "SS", 36, 34},
                    Case{"TwoLines", "A\nBC", "SNSS", 36, 68}, Case{"LoneLf", "\n", "N", 0, 68},
                    Case{"ALf", "A\n", "SN", 18, 68}, Case{"CrLf", "A\r\nB", "SNS", 18, 68},
                    Case{"LfCr", "A\n\rB", "SNS", 18, 68}, Case{"LfLf", "A\n\nB", "SNS", 18, 68},
                    Case{"CrCr", "A\r\rB", "SNS", 18, 68},
                    Case{"ThreeBreaks", "A\n\n\nB", "SNNS", 18, 102},
                    Case{"FourBreaks", "\r\n\r\n", "NN", 0, 102}, Case{"Tab", "\t", "SS", 36, 34},
                    Case{"TabAfterText", "A\tB", "SSSS", 72, 34},
                    Case{"FirstLineWidest", "AB\nC", "SSNS", 36, 68},
                    Case{"Mixed", "A\x82\xA0\xB1\n\x88\x9F", "SMSNM", 70, 68},
                    Case{"StdStringStopsAtNul", std::string("A\0B", 3), "S", 18, 34}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Bytes 82 A0 map to code 0x2422: row 2 x (0x82 - 0x70) = 0x24, cell 0xA0 - 0x7E = 0x22.
TEST_F(LayoutTest, GlyphsAreTheFontsGlyphs) {
  const VelString s("\x82\xA0", *font_);
  VelStrokeChar want;
  want.Create(0x2422, true, *font_);
  EXPECT_EQ(qvtest::Segments(s.GetStroke(0)), qvtest::Segments(want));
  // Without this, two glyphs with no segments would compare equal and prove nothing.
  EXPECT_GT(want.GetNumSegments(), 0u);

  const VelString tab("\t", *font_);
  EXPECT_EQ(tab.GetStroke(0).GetNumSegments(), 0u);
  EXPECT_EQ(tab.GetStroke(1).GetNumSegments(), 0u);
}

TEST_F(LayoutTest, LeadByteTakesTheNextByteWhateverItIs) {
  // The code follows from the byte arithmetic: row 2 x (0x82 - 0x70) - 1 = 0x23, and cell 0x0A -
  // 0x1F wraps to 0xEB. CR and tab differ in the cell alone.
  EXPECT_EQ(ThrownMessage([] { VelString("\x82\n", *font_); }), "Charcode(0x23eb) is not found.");
  EXPECT_EQ(ThrownMessage([] { VelString("\x82\r", *font_); }), "Charcode(0x23ee) is not found.");
  EXPECT_EQ(ThrownMessage([] { VelString("\x82\t", *font_); }), "Charcode(0x23ea) is not found.");
  // A lead byte at the end pairs with the terminating NUL and reads no further.
  EXPECT_EQ(ThrownMessage([] { VelString("\x82", *font_); }), "Charcode(0x23e1) is not found.");
  EXPECT_EQ(ThrownMessage([] { VelString(std::string("A\x82"), *font_); }),
            "Charcode(0x23e1) is not found.");
  // With the code present, the pair is one character, not a line break.
  const qv::VelFontMap font = qvtest::FontFrom("23EB \x22\xB0\x4D\n");
  const VelString s("\x82\n", font);
  EXPECT_EQ(Kinds(s), "M");
  EXPECT_EQ(s.GetHeight(), 34.0f);
}

TEST_F(LayoutTest, FailureKeepsWhatWasLaidOutBefore) {
  VelString s("old text", *font_);
  EXPECT_EQ(ThrownMessage([&] {
              // The literal is split because a C after \x7F would be read as another hex digit. A
              // and B are laid out before 0x7F throws, and the final C is not reached.
              s.SetStr(
                  "AB\x7F"
                  "C",
                  *font_);
            }),
            "Charcode(0x007f) is not found.");
  EXPECT_EQ(Kinds(s), "SS");
  EXPECT_EQ(s.GetWidth(), 36.0f);
  EXPECT_EQ(s.GetHeight(), 34.0f);

  // A failing tab adds neither of its two spaces.
  const qv::VelFontMap noSpace = qvtest::FontFrom("0041 \x22\xB0\x4D\n");
  // A tab is drawn as two spaces, so the code reported missing is 0x0020. The A and the break
  // before it remain, which gives width 18 and height 68.
  EXPECT_EQ(ThrownMessage([&] { s.SetStr("A\n\tA", noSpace); }), "Charcode(0x0020) is not found.");
  EXPECT_EQ(Kinds(s), "SN");
  EXPECT_EQ(s.GetWidth(), 18.0f);
  EXPECT_EQ(s.GetHeight(), 68.0f);
}

TEST_F(LayoutTest, EmptyFontFailsOnTheFirstGlyph) {
  const qv::VelFontMap empty;
  VelString s("A", *font_);
  // A break needs no glyph, so it is laid out even with an empty font; the A after it is what
  // throws.
  EXPECT_EQ(ThrownMessage([&] { s.SetStr("\nA", empty); }), "Font is not initialized.");
  EXPECT_EQ(Kinds(s), "N");
  EXPECT_EQ(s.GetHeight(), 68.0f);
  // CR LF pairs up and the last LF stands alone, so two breaks are laid out without any font data.
  s.SetStr("\r\n\n", empty);
  EXPECT_EQ(Kinds(s), "NN");
}

TEST_F(LayoutTest, LayingOutAgainReplacesEveryStroke) {
  // Strokes of an earlier text are reused in place; none of their segments
  // or kinds may show through.
  VelString s(
      "\x88\x9F"
      "AB\nCD",
      *font_);
  s.SetStr("\t\n", *font_);
  EXPECT_EQ(Kinds(s), "SSN");
  EXPECT_EQ(s.GetStroke(0).GetNumSegments(), 0u);
  EXPECT_EQ(s.GetStroke(1).GetNumSegments(), 0u);
  s.SetStr("W\x82\xA0", *font_);
  const VelString fresh("W\x82\xA0", *font_);
  // Stopping here on a mismatch keeps the loop below from asking for a stroke that does not exist.
  ASSERT_EQ(Kinds(s), "SM");
  for (std::uint32_t i = 0; i < 2; ++i)
    EXPECT_EQ(qvtest::Segments(s.GetStroke(i)), qvtest::Segments(fresh.GetStroke(i)));
  EXPECT_EQ(s.GetWidth(), 52.0f);
  EXPECT_EQ(s.GetHeight(), 34.0f);
}

TEST_F(LayoutTest, LayingOutALongerTextAgainGivesTheFreshLayout) {
  // The list runs out of room in the middle of the later text (at a tab's
  // second stroke, at a lead byte, at a line break pair); what follows must
  // still be exactly the fresh layout.
  const struct {
    // The earlier text sets how many strokes exist for reuse. With "AB" there are two, so in
    // "A\tB\tC" the tab's first space replaces the B and its second is the third stroke, past the
    // old end.
    std::string earlier;
    std::string later;
  } cases[] = {
      {"A", "A\t\tB\x82\xA0\r\nC"},
      {"AB", "A\tB\tC"},
      {"\x82\xA0", "\x82\xA0\x88\x9F\n\rAB\t"},
      {"", "\t"},
      {"A\nB", "A\nB\r\n\r\nCD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.later);
    VelString s(c.earlier, *font_);
    s.SetStr(c.later, *font_);
    const VelString fresh(c.later, *font_);
    ASSERT_EQ(Kinds(s), Kinds(fresh));
    for (std::uint32_t i = 0; i < s.GetStrokeCount(); ++i)
      EXPECT_EQ(qvtest::Segments(s.GetStroke(i)), qvtest::Segments(fresh.GetStroke(i))) << i;
    EXPECT_EQ(s.GetWidth(), fresh.GetWidth());
    EXPECT_EQ(s.GetHeight(), fresh.GetHeight());
  }
}

TEST_F(LayoutTest, NullTextIsEmpty) {
  VelString s("A", *font_);
  // A null pointer clears the string as an empty text would, so the A laid out before must leave
  // no stroke or extent behind.
  s.SetStr(static_cast<const char*>(nullptr), *font_);
  EXPECT_EQ(s.GetStrokeCount(), 0u);
  EXPECT_EQ(s.GetWidth(), 0.0f);
  EXPECT_EQ(s.GetHeight(), 0.0f);
}

TEST_F(LayoutTest, GetStrokeIsChecked) {
  VelString s("AB", *font_);
  // Index 2 equals the stroke count, the first index out of range. The failed access must leave
  // the strokes and width as they were.
  EXPECT_THROW(s.GetStroke(2), std::out_of_range);
  const VelString& cs = s;
  EXPECT_THROW(cs.GetStroke(100), std::out_of_range);
  EXPECT_EQ(Kinds(s), "SS");
  EXPECT_EQ(s.GetWidth(), 36.0f);
}

TEST_F(LayoutTest, AddStrokeKeepsExtentsAndClearResets) {
  VelString s("A", *font_);
  VelStrokeChar newline;
  newline.CreateNewline();
  s.AddStroke(newline);
  // The stroke added comes from the string itself, so appending must work when the source belongs
  // to the same object. The extents stay 18 by 34, although SetStr with "A\nA" would give a height
  // of 68.
  s.AddStroke(s.GetStroke(0));
  EXPECT_EQ(Kinds(s), "SNS");
  EXPECT_EQ(s.GetWidth(), 18.0f);
  EXPECT_EQ(s.GetHeight(), 34.0f);
  s.Clear();
  EXPECT_EQ(s.GetStrokeCount(), 0u);
  EXPECT_EQ(s.GetWidth(), 0.0f);
  EXPECT_EQ(s.GetHeight(), 0.0f);
}

TEST_F(LayoutTest, CopiesAreDeep) {
  VelString a("A\x82\xA0", *font_);
  VelString b(a);
  VelString c;
  c = a;
  // Laying out the source again after both the copy constructor and the assignment shows that
  // neither copy shares strokes with it.
  a.SetStr("\n", *font_);
  for (const VelString* s : {&b, &c}) {
    EXPECT_EQ(Kinds(*s), "SM");
    EXPECT_EQ(s->GetWidth(), 52.0f);
    EXPECT_GT(s->GetStroke(1).GetNumSegments(), 0u);
  }
}

TEST_F(LayoutTest, KeepsNoLinkToTheFont) {
  // A copy of the shared font is cleared here, so the font the other tests use stays intact.
  qv::VelFontMap font = *font_;
  const VelString s("\x88\x9F", font);
  const std::uint32_t segments = s.GetStroke(0).GetNumSegments();
  font.Clear();
  EXPECT_EQ(s.GetStroke(0).GetNumSegments(), segments);
}

}  // namespace
