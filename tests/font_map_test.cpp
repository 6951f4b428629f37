/*
 * Checks how VelFontMap loads lines that pair a hexadecimal code with a stroke script, from a
 * stream or from a file path. A table of small inputs goes through one parameterized test: load,
 * look up one code, compare the script and HasBuffer. Separate tests cover streams that are at
 * their end, failed or throwing, then copies, clearing and files. Several of these fill the map
 * through FontFrom first, so that a load which ends empty is seen to have dropped the old entries.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "TestUtil.h"

using qv::VelFontMap;
using qvtest::FontFrom;

namespace {

// Keeps a code that is not in the map apart from one stored with an empty script, which comes back
// as "".
std::string ScriptOf(const VelFontMap& font, std::int32_t code) {
  const std::string* s = font.GetStrokeScript(code);
  return s ? *s : "<absent>";
}

struct LoadCase {
  // Becomes part of the test's name, so gtest needs it unique and free of spaces and punctuation.
  const char* name;
  std::string text;
  std::int32_t code;   // looked up afterwards
  std::string script;  // expected script, or "<absent>"
  // True as soon as one entry is stored, even one whose script is empty.
  bool hasBuffer;
};

// Test parameters print as their name; gtest would otherwise dump the raw
// object bytes, padding and string internals included.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadTest : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadTest, StoresWhatTheLineSays) {
  const LoadCase& c = GetParam();
  VelFontMap font;
  std::istringstream in(c.text);
  EXPECT_TRUE(font.CreateFontMap(in));
  EXPECT_EQ(ScriptOf(font, c.code), c.script);
  EXPECT_EQ(font.HasBuffer(), c.hasBuffer);
}

// A line is skipped only if it is empty or has '*' in its first column. Any other line stores an
// entry: the code, then the first word after it. Where no code can be read, as in "zz", or it does
// not fit, as with nine F digits (36 bits), the entry is code -1 with an empty script. Lines end
// at LF alone, so a lone CR is such a line too. "0041;AB" shows that the code ends at the first
// character that is no hex digit, giving ";AB". The explicit length 10 keeps the bytes after the
// NUL.
INSTANTIATE_TEST_SUITE_P(
    Lines, LoadTest,
    testing::Values(LoadCase{"Empty", "", 0x41, "<absent>", false},
                    LoadCase{"CommentsAndEmptyLines", "* comment\n\n**** x\n*\n", -1, "<absent>",
                             false},
                    LoadCase{"Record", "0041 ABC \n", 0x41, "ABC", true},
                    LoadCase{"WordsAfterToken", "0041 ABC more words\n", 0x41, "ABC", true},
                    LoadCase{"LowerCaseHex", "1a20 xy \n", 0x1A20, "xy", true},
                    LoadCase{"UpperCaseHex", "1A20 xy \n", 0x1A20, "xy", true},
                    LoadCase{"LastRecordWins", "0041 AB \n0041 CD \n", 0x41, "CD", true},
                    LoadCase{"LettersOnly", "zz\n", -1, "", true},
                    LoadCase{"NoFinalLf", "0041 AB", 0x41, "AB", true},
                    LoadCase{"CrLf", "* c\r\n0041 AB \r\n0042 CD\r\n", 0x42, "CD", true},
                    LoadCase{"LoneCrIsARecordLine", "* c\r\n\r\n* d\r\n", -1, "", true},
                    LoadCase{"SpaceStarIsNoComment", " * x\n", -1, "", true},
                    LoadCase{"SemicolonRightAfterCode", "0041;AB\n", 0x41, ";AB", true},
                    LoadCase{"NineDigits", "FFFFFFFFF AB\n", -1, "", true},
                    LoadCase{"CodeWithoutScript", "0041\n", 0x41, "", true},
                    LoadCase{"CodeThenSpaces", "0041   \n", 0x41, "", true},
                    LoadCase{"LeadingWhiteSpace", " \t0041\tAB\n", 0x41, "AB", true},
                    LoadCase{"Prefix", "0x41 AB\n", 0x41, "AB", true},
                    LoadCase{"NegativeCode", "-1 AB\n", -1, "AB", true},
                    LoadCase{"HighBytesAreNoWhiteSpace", "0041 \xA1\xDF\x80\xFF \n", 0x41,
                             "\xA1\xDF\x80\xFF", true},
                    LoadCase{"NulInsideToken", std::string("0041 A\0B \n", 10), 0x41,
                             std::string("A\0B", 3), true},
                    LoadCase{"WellFormedLeavesNoMinusOne", "0041 AB \n", -1, "<absent>", true}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(FontMapTest, StreamAtEndLoadsNothingAndSucceeds) {
  std::istringstream in("0041 AB\n");
  std::string all;
  // The text holds no NUL, so this reads to the end and sets eofbit; failbit stays clear because
  // characters were read.
  std::getline(in, all, '\0');
  ASSERT_TRUE(in.eof());
  VelFontMap font = FontFrom("0042 CD\n");
  EXPECT_TRUE(font.CreateFontMap(in));
  EXPECT_FALSE(font.HasBuffer());
}

TEST(FontMapTest, FailedStreamLoadsNothingAndFails) {
  std::istringstream in("0041 AB\n");
  // Unlike a stream at its end, this one still has unread text, but the load returns false. The
  // old entry goes in both cases.
  in.setstate(std::ios::failbit);
  VelFontMap font = FontFrom("0042 CD\n");
  EXPECT_FALSE(font.CreateFontMap(in));
  EXPECT_FALSE(font.HasBuffer());
}

TEST(FontMapTest, LoadsNeverMerge) {
  VelFontMap font = FontFrom("0041 AB\n");
  std::istringstream in("0042 CD\n");
  ASSERT_TRUE(font.CreateFontMap(in));
  EXPECT_EQ(font.GetStrokeScript(0x41), nullptr);
  EXPECT_EQ(ScriptOf(font, 0x42), "CD");
}

TEST(FontMapTest, CopiesAreDeepAndSelfAssignmentKeepsEntries) {
  VelFontMap a = FontFrom("0041 AB\n0042 CD\n");
  VelFontMap b(a);
  VelFontMap c;
  c = a;
  // Clearing the source first makes the lookups below fail if a copy shared its storage.
  a.Clear();
  EXPECT_FALSE(a.HasBuffer());
  EXPECT_EQ(ScriptOf(b, 0x42), "CD");
  EXPECT_EQ(ScriptOf(c, 0x41), "AB");
  VelFontMap& alias = c;
  // An assignment that emptied its target before copying would lose the entries here.
  c = alias;
  EXPECT_EQ(ScriptOf(c, 0x41), "AB");
}

TEST(FontMapTest, ClearEmpties) {
  VelFontMap font = FontFrom("0041 AB\n");
  ASSERT_TRUE(font.HasBuffer());
  font.Clear();
  EXPECT_FALSE(font.HasBuffer());
  EXPECT_EQ(font.GetStrokeScript(0x41), nullptr);
}

TEST(FontMapTest, StreamExceptionPassesAndEntriesStay) {
  std::istringstream in("0041 AB\n0042 CD\n");
  // The stream now throws when a read fails. Both records are stored by then, and the exception
  // reaches the caller instead of turning into a false result.
  in.exceptions(std::ios::failbit);
  VelFontMap font;
  EXPECT_THROW(font.CreateFontMap(in), std::ios_base::failure);
  EXPECT_EQ(ScriptOf(font, 0x41), "AB");
  EXPECT_EQ(ScriptOf(font, 0x42), "CD");
}

class FontFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The running test's name keeps the tests of this fixture from sharing a file.
    path_ = testing::TempDir() + "qvstroke_font_" +
            testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
  }
  void TearDown() override { std::remove(path_.c_str()); }
  // The temporary stream closes at the end of the statement, so the bytes are on file before a
  // load opens it. Binary mode keeps LF from being translated on Windows.
  void Write(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
  std::string path_;
};

TEST_F(FontFileTest, LoadsAFile) {
  Write("* font\n0041 AB \r\n0042 CD");
  VelFontMap font;
  EXPECT_TRUE(font.CreateFontMap(path_.c_str()));
  EXPECT_EQ(ScriptOf(font, 0x41), "AB");
  EXPECT_EQ(ScriptOf(font, 0x42), "CD");
}

TEST_F(FontFileTest, FileLoadsByteForByteLikeAStream) {
  // CR LF line ends, a 0x1A byte (an end of file to text-mode reads on some
  // systems) and bytes above 0x7F: a file gives what a stream of its bytes
  // gives.
  const std::string bytes = "0041 \x21\x1A\xC5\r\n0042 \xA1\x4E\r\n0043 \x1A\r\n";
  Write(bytes);
  VelFontMap file;
  ASSERT_TRUE(file.CreateFontMap(path_.c_str()));
  const VelFontMap stream = FontFrom(bytes);
  for (const std::int32_t code : {0x41, 0x42, 0x43}) {
    EXPECT_EQ(ScriptOf(file, code), ScriptOf(stream, code)) << code;
  }
  // Fixed expectations as well, since the loop above would also pass if both loads were wrong in
  // the same way.
  EXPECT_EQ(ScriptOf(file, 0x41), "\x21\x1A\xC5");
  EXPECT_EQ(ScriptOf(file, 0x43), "\x1A");
}

TEST_F(FontFileTest, MissingFileFailsAndEmptiesTheMap) {
  VelFontMap font = FontFrom("0041 AB\n");
  EXPECT_FALSE(font.CreateFontMap((path_ + ".missing").c_str()));
  EXPECT_FALSE(font.HasBuffer());
}

TEST_F(FontFileTest, NullPathFails) {
  VelFontMap font = FontFrom("0041 AB\n");
  EXPECT_FALSE(font.CreateFontMap(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(font.HasBuffer());
}

// Some systems let a directory be opened and fail only at the first read, so a check of the open
// alone would not be enough.
TEST_F(FontFileTest, DirectoryFailsAndEmptiesTheMap) {
  VelFontMap font = FontFrom("0041 AB\n");
  EXPECT_FALSE(font.CreateFontMap(testing::TempDir().c_str()));
  EXPECT_FALSE(font.HasBuffer());
}

// An empty file leaves the same empty map as a missing one; only the return value tells them
// apart.
TEST_F(FontFileTest, EmptyFileLoadsEmpty) {
  Write("");
  VelFontMap font = FontFrom("0041 AB\n");
  EXPECT_TRUE(font.CreateFontMap(path_.c_str()));
  EXPECT_FALSE(font.HasBuffer());
}

}  // namespace
