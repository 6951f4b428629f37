// The loader reads record lines by hand; these tests hold it to what the
// standard formatted input makes of the same line:
//   std::istringstream(line) >> std::hex >> code >> script
// with code only taken when the number was read.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include "qv/VelFontMap.h"

namespace {

struct Parsed {
  bool stored = false;  // a record line (not empty, not a comment)
  std::uint32_t code = 0xFFFFFFFFu;
  std::string script;
};

Parsed Reference(const std::string& line) {
  Parsed p;
  if (line.empty() || line[0] == '*') return p;
  p.stored = true;
  std::istringstream in(line);
  unsigned int value = 0;
  if (in >> std::hex >> value) {
    p.code = value;
    in >> p.script;
  }
  return p;
}

void ExpectSameAsReference(const std::string& line) {
  const Parsed want = Reference(line);
  qv::VelFontMap font;
  std::istringstream in(line);
  ASSERT_TRUE(font.CreateFontMap(in));
  testing::Message where;
  for (unsigned char c : line) where << ' ' << std::hex << static_cast<int>(c);
  SCOPED_TRACE(where);
  ASSERT_EQ(font.HasBuffer(), want.stored);
  if (!want.stored) return;
  const std::string* got = font.GetStrokeScript(static_cast<std::int32_t>(want.code));
  ASSERT_NE(got, nullptr) << "expected code " << std::hex << want.code;
  EXPECT_EQ(*got, want.script);
}

TEST(RecordParserTest, TrickyLinesMatchFormattedInput) {
  const std::string lines[] = {"0041 ABC ",
                               "0041",
                               "0041 ",
                               "  0041   AB   CD",
                               "1a20 x",
                               "1A20 x",
                               "+41 AB",
                               "-41 AB",
                               "-0 AB",
                               "- AB",
                               "+",
                               "-",
                               "0x41 AB",
                               "0X41 AB",
                               "0x",
                               "0x AB",
                               "0xg",
                               "x41",
                               "00x5 AB",
                               "0x0x5",
                               "0",
                               "0 AB",
                               "00000000041 AB",
                               "FFFFFFFF AB",
                               "100000000 AB",
                               "FFFFFFFFF AB",
                               "-FFFFFFFFF AB",
                               "123456789abcdef AB",
                               "zz",
                               "ZZ 41",
                               "g",
                               "\t0041\tAB\tCD",
                               "\v0041\vAB",
                               "\f0041\fAB\f",
                               "\r",
                               "0041\r",
                               "0041 AB\r",
                               " \t\v\f\r ",
                               " ",
                               "0041;AB",
                               "0041;",
                               ";0041 AB",
                               "41AB",
                               "41abz q",
                               "0041 \x80\xA1\xDF\xFF",
                               "\x80"
                               "0041 AB",
                               "0041\x80"
                               "AB",
                               "0041 A\xA0"
                               "B",
                               std::string("0041 A\0B", 8),
                               std::string("\0"
                                           "0041",
                                           5),
                               std::string("00\0"
                                           "41",
                                           5),
                               "* comment",
                               " * not a comment",
                               "+-41",
                               "-+41",
                               "--41",
                               "0x-41",
                               "0 x41"};
  for (const std::string& line : lines) ExpectSameAsReference(line);
}

TEST(RecordParserTest, RandomLinesMatchFormattedInput) {
  // Bytes weighted towards what the number and token rules react to.
  const std::string alphabet =
      "0000000xxXX+-  \t\v\f\r019afAFgz;*"
      "\x80\xA1\xDF\xFF";
  std::mt19937 rng(20261222);
  std::uniform_int_distribution<int> length(0, 14);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()));
  for (int i = 0; i < 200000; ++i) {
    std::string line;
    for (int n = length(rng); n > 0; --n) {
      const int k = pick(rng);
      line.push_back(k == static_cast<int>(alphabet.size()) ? '\0' : alphabet[k]);
    }
    ExpectSameAsReference(line);
    if (HasFatalFailure() || HasNonfatalFailure()) return;
  }
}

}  // namespace
