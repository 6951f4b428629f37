// NFC against Unicode's own conformance data (NormalizationTest.txt, from
// Debian's unicode-data, which scripts/test.sh installs), and the byte
// offsets NFC keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TestUtil.h"
#include "unicode/Normalization.h"

namespace {

using qv::detail::NfcChar;

// The text of a Unicode data file, or "" when it is not installed (in
// QVSTROKE_UNICODE_DATA, by default Debian's /usr/share/unicode).
std::string UnicodeDataFile(const std::string& name) {
  const char* dir = std::getenv("QVSTROKE_UNICODE_DATA");
  const std::string path = std::string(dir != nullptr ? dir : "/usr/share/unicode") + "/" + name;
  // An uncompressed copy wins; the .bz2 beside it is looked at only when the plain file does not
  // open.
  if (std::ifstream plain(path); plain) {
    std::ostringstream text;
    text << plain.rdbuf();
    return text.str();
  }
  // This stream only asks whether the file can be opened. Without the check, a missing file would
  // still start a shell and bzip2.
  if (!std::ifstream(path + ".bz2")) return "";
  // The pointer closes the pipe with pclose, as popen needs, on every way out. When popen fails it
  // holds null, the deleter is not run and the loop below ends at once, so the result is "".
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("bzip2 -dc " + path + ".bz2").c_str(), "r"),
                                             pclose);
  std::string text;
  char buffer[1 << 16];
  for (std::size_t got; pipe && (got = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
    text.append(buffer, got);
  return text;
}

// NFC of a plain string through NormalizeNfc, which works in place on characters with offsets. The
// offsets here are just indices into s and are dropped again; the tests of offsets call
// NormalizeNfc themselves.
std::u32string Nfc(const std::u32string& s) {
  std::vector<NfcChar> text;
  for (std::size_t i = 0; i < s.size(); ++i) text.push_back({s[i], static_cast<std::uint32_t>(i)});
  qv::detail::NormalizeNfc(text);
  std::u32string out;
  for (const NfcChar& c : text) out.push_back(c.cp);
  return out;
}

// Code points for failure messages, in hex with a space after each: U+00E9 U+0301 gives "E9 301 ".
// The cast makes the stream see a plain number.
std::string Hex(const std::u32string& s) {
  std::ostringstream out;
  for (char32_t c : s) out << std::hex << std::uppercase << static_cast<std::uint32_t>(c) << ' ';
  return out.str();
}

// Reads one field of the data file: "0044 0307" gives two code points, an empty field an empty
// string. A word that does not start as a hex number makes stoul throw, which fails the test.
std::u32string ParseHex(const std::string& field) {
  std::u32string out;
  std::istringstream in(field);
  for (std::string word; in >> word;)
    out.push_back(static_cast<char32_t>(std::stoul(word, nullptr, 16)));
  return out;
}

// One data line. column[0] to column[4] are the file's c1 to c5: source, NFC, NFD, NFKC, NFKD.
struct TestLine {
  int lineNumber;
  bool partOne;  // single characters, every one with a mapping listed
  std::u32string column[5];
};

std::vector<TestLine> ReadNormalizationTest(const std::string& text) {
  std::vector<TestLine> lines;
  std::istringstream in(text);
  std::string line;
  bool partOne = false;
  // The count goes up in the loop header, so skipped lines count too and lineNumber is the place
  // in the file itself.
  for (int number = 1; std::getline(in, line); ++number) {
    // Part headings begin with '@', so they must be read before the next line skips them. The flag
    // then holds for every data line up to the next heading.
    if (line.rfind("@Part", 0) == 0) partOne = line.rfind("@Part1", 0) == 0;
    if (line.empty() || line[0] == '#' || line[0] == '@') continue;
    TestLine t{number, partOne, {}};
    std::istringstream fields(line);
    // Exactly five fields are taken; what follows the fifth ';', the character names, is never
    // parsed.
    for (auto& column : t.column) {
      std::string field;
      std::getline(fields, field, ';');
      column = ParseHex(field);
    }
    lines.push_back(t);
  }
  return lines;
}

// A macro, not a function, because ASSERT_GT returns from the function it stands in: it has to
// leave the test body, and lines has to be declared there. No lines at all means the file is not
// installed, while a file cut short fails on the count.
#define REQUIRE_NORMALIZATION_TEST(lines)                              \
  const std::vector<TestLine> lines =                                  \
      ReadNormalizationTest(UnicodeDataFile("NormalizationTest.txt")); \
  if (lines.empty()) {                                                 \
    QVTEST_DATA_UNAVAILABLE(                                           \
        "/usr/share/unicode/NormalizationTest.txt(.bz2): "             \
        "install Debian's unicode-data");                              \
  }                                                                    \
  ASSERT_GT(lines.size(), 18000u)

// c2 == NFC(c1) == NFC(c2) == NFC(c3), c4 == NFC(c4) == NFC(c5), on every line.
TEST(Nfc, MatchesEveryLineOfTheConformanceFile) {
  REQUIRE_NORMALIZATION_TEST(lines);
  int failures = 0;
  for (const TestLine& t : lines) {
    const std::u32string got[5] = {Nfc(t.column[0]), Nfc(t.column[1]), Nfc(t.column[2]),
                                   Nfc(t.column[3]), Nfc(t.column[4])};
    // Columns are indexed from 0 here: the first three must give c2, which is column[1], and the
    // last two c4, which is column[3].
    const std::u32string expected[5] = {t.column[1], t.column[1], t.column[1], t.column[3],
                                        t.column[3]};
    for (int c = 0; c < 5; ++c) {
      // Every mismatch is counted but only the first 20 are printed, so a broken table does not
      // flood the log. The check after the loop still fails with the full count.
      if (got[c] != expected[c] && ++failures <= 20)
        ADD_FAILURE() << "line " << t.lineNumber << ", NFC of column " << c + 1 << " ("
                      << Hex(t.column[c]) << ") is " << Hex(got[c]) << ", not " << Hex(expected[c]);
    }
  }
  EXPECT_EQ(failures, 0);
}

// Part 1 lists every character that has a decomposition; its NFD column is
// the full decomposition in canonical order.
TEST(Nfc, DecompositionsAndClassesGiveEveryNfdOfPartOne) {
  REQUIRE_NORMALIZATION_TEST(lines);
  int failures = 0;
  for (const TestLine& t : lines) {
    if (!t.partOne) continue;
    // Only column[0][0] is decomposed below, so a longer source would be tested in part.
    ASSERT_EQ(t.column[0].size(), 1u) << "line " << t.lineNumber;
    std::u32string nfd;
    qv::detail::AppendCanonicalDecomposition(t.column[0][0], nfd);
    // Puts the marks in canonical order: class 220 goes before 230, and marks of one class keep
    // their order, hence the stable sort. Class 0 compares as neither before nor after anything,
    // so the leading base character stays in front.
    std::stable_sort(nfd.begin(), nfd.end(), [](char32_t a, char32_t b) {
      const auto ca = qv::detail::CanonicalCombiningClass(a);
      const auto cb = qv::detail::CanonicalCombiningClass(b);
      return ca != 0 && cb != 0 && ca < cb;
    });
    if (nfd != t.column[2] && ++failures <= 20)
      ADD_FAILURE() << "line " << t.lineNumber << ": decomposition " << Hex(nfd) << ", not "
                    << Hex(t.column[2]);
  }
  EXPECT_EQ(failures, 0);
}

// Every code point that part 1 does not list is its own NFC. Each one follows
// a letter that composes with no mark, so a mark that wrongly composed, moved
// or changed would show; the text is normalised in one piece.
TEST(Nfc, LeavesEveryUnlistedCodePointAlone) {
  REQUIRE_NORMALIZATION_TEST(lines);
  std::set<char32_t> listed;
  for (const TestLine& t : lines)
    if (t.partOne) listed.insert(t.column[0][0]);
  std::u32string text;
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    // Surrogates are not characters and are left out; the listed ones may change under NFC and are
    // covered by the conformance lines.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || listed.count(cp) != 0) continue;
    // The q also keeps neighbouring code points apart. Without it, two that rightly compose, or
    // two marks in descending class order, could meet and change the text.
    text += U'q';
    text += cp;
  }
  const std::u32string nfc = Nfc(text);
  // With both ends given, mismatch stops at the shorter text. A lost or added character at the end
  // therefore leaves one iterator short of its end, which is why both are checked.
  const auto diff = std::mismatch(text.begin(), text.end(), nfc.begin(), nfc.end());
  EXPECT_TRUE(diff.first == text.end() && diff.second == nfc.end())
      << "changed under NFC near U+"
      << Hex(std::u32string(diff.first, std::min(diff.first + 4, text.end())));
}

struct OffsetCase {
  const char* name;
  std::vector<NfcChar> in;
  std::vector<NfcChar> out;
};

// Offsets as the UTF-8 reader gives them (each character's first byte).
TEST(Nfc, EveryCharacterKeepsTheOffsetItStartsFrom) {
  // In the reordering case, U+0323 (class 220) moves before U+0301 (class 230) and composes with
  // the a into U+1EA1 at offset 0. U+0301 finds no composite with that and stays, still at offset
  // 1. The gaps between offsets are UTF-8 lengths: U+0301 takes two bytes, a jamo three.
  const std::vector<OffsetCase> cases = {
      {"precomposed stays", {{U'a', 0}, {0xE9, 1}, {U'b', 3}}, {{U'a', 0}, {0xE9, 1}, {U'b', 3}}},
      {"e + acute composes at the e",
       {{U'x', 0}, {U'e', 1}, {0x301, 2}, {U'y', 4}},
       {{U'x', 0}, {0xE9, 1}, {U'y', 4}}},
      {"marks reorder; the one left keeps its own offset",
       {{U'a', 0}, {0x301, 1}, {0x323, 3}},
       {{0x1EA1, 0}, {0x301, 1}}},
      {"two marks into one composite", {{U'a', 0}, {0x323, 1}, {0x302, 3}}, {{0x1EAD, 0}}},
      {"a mark at the start has no starter", {{0x301, 0}, {U'e', 2}}, {{0x301, 0}, {U'e', 2}}},
      {"excluded composite decomposes, both parts at its offset",
       {{U'a', 0}, {0x958, 1}},
       {{U'a', 0}, {0x915, 1}, {0x93C, 1}}},
      {"singleton", {{0x212B, 0}, {U'.', 3}}, {{0xC5, 0}, {U'.', 3}}},
      {"Hangul jamo L V T into one syllable",
       {{0x1100, 0}, {0x1161, 3}, {0x11A8, 6}},
       {{0xAC01, 0}}},
      {"syllable LV + T", {{0xAC00, 0}, {0x11A8, 3}}, {{0xAC01, 0}}},
      {"blocked: same class between", {{U'a', 0}, {0x301, 1}, {0x301, 3}}, {{0xE1, 0}, {0x301, 3}}},
      {"two unstable runs apart",
       {{U'e', 0}, {0x301, 1}, {U'-', 3}, {U'o', 4}, {0x308, 5}},
       {{0xE9, 0}, {U'-', 3}, {0xF6, 4}}},
      {"no code point and a surrogate pass",
       {{0x110000, 0}, {0xD800, 4}, {0x301, 8}},
       {{0x110000, 0}, {0xD800, 4}, {0x301, 8}}},
      {"empty", {}, {}},
  };
  for (const OffsetCase& c : cases) {
    std::vector<NfcChar> text = c.in;
    qv::detail::NormalizeNfc(text);
    // Must be an ASSERT: the loop below indexes c.out by the size of text.
    ASSERT_EQ(text.size(), c.out.size()) << c.name;
    for (std::size_t i = 0; i < text.size(); ++i) {
      EXPECT_EQ(text[i].cp, c.out[i].cp) << c.name << ", character " << i;
      EXPECT_EQ(text[i].offset, c.out[i].offset) << c.name << ", character " << i;
    }
  }
}

// Text already in NFC whose characters combine with nothing is left where it
// is: not copied, not reallocated.
TEST(Nfc, TextAlreadyInNfcStaysInPlace) {
  std::vector<NfcChar> text;
  // The é and the Hangul syllables must stay precomposed in this source. Saved in decomposed form,
  // they would compose and the size check below would fail.
  const std::u32string sample = U"日本語のテキスト、Latin é ß ①, 𠮟 한국어";
  for (std::size_t i = 0; i < sample.size(); ++i)
    text.push_back({sample[i], static_cast<std::uint32_t>(i)});
  // Taken after the last push_back, since growing the vector may move its storage. An equal
  // pointer afterwards shows that no new buffer was put in its place.
  const NfcChar* before = text.data();
  qv::detail::NormalizeNfc(text);
  EXPECT_EQ(text.data(), before);
  ASSERT_EQ(text.size(), sample.size());
  for (std::size_t i = 0; i < sample.size(); ++i) EXPECT_EQ(text[i].cp, sample[i]);
}

// A composite of 0 means that the pair does not compose.
TEST(Nfc, ComposePairGivesPrimaryCompositesOnly) {
  struct Case {
    char32_t first, second, composite;
  };
  // Hangul is arithmetic: U+1112 is L 18 and U+1175 is V 20, so (18 x 21 + 20) x 28 = 0x2B88 above
  // U+AC00, which is U+D788. U+11A7 would be T number 0 and give back the LV syllable, so it must
  // be refused.
  const Case cases[] = {
      {U'A', 0x301, 0xC1},      {U'e', 0x301, 0xE9},
      {0xE2, 0x301, 0x1EA5},    {0x915, 0x93C, 0},  // composition exclusion
      {0x308, 0x301, 0},                            // U+0344 is a non-starter decomposition
      {U'A', 0x30A, 0xC5},                          // not U+212B, a singleton
      {0x1100, 0x1161, 0xAC00},                     // Hangul L + V
      {0xAC00, 0x11A8, 0xAC01},                     // LV + T
      {0xAC01, 0x11A8, 0},                          // LVT takes no T
      {0xAC00, 0x11A7, 0},                          // one before the first T
      {0x1112, 0x1175, 0xD788},                     // the last L and V
      {U'e', U'e', 0},          {0x301, U'e', 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qv::detail::ComposePair(c.first, c.second), c.composite)
        << std::hex << c.first << " + " << c.second;
}

TEST(Nfc, CombiningClassesAndDecompositionsOfSomeCharacters) {
  EXPECT_EQ(qv::detail::CanonicalCombiningClass(0x301), 230);
  EXPECT_EQ(qv::detail::CanonicalCombiningClass(0x323), 220);
  EXPECT_EQ(qv::detail::CanonicalCombiningClass(0x3099), 8);  // kana voiced sound mark
  EXPECT_EQ(qv::detail::CanonicalCombiningClass(U'a'), 0);
  // One past the last code point, and the largest value the type holds: both must get class 0, not
  // a lookup outside the data.
  EXPECT_EQ(qv::detail::CanonicalCombiningClass(0x110000), 0);
  EXPECT_EQ(qv::detail::CanonicalCombiningClass(0xFFFFFFFF), 0);
  // U+D4DB lies 10,459 above U+AC00, which is L 17, V 16, T 15: U+1111, U+1171, U+11B6. The last
  // entry is built by count because no escape in a literal can name U+110000.
  const std::pair<char32_t, std::u32string> decompositions[] = {
      {0x1E69, U"s\u0323\u0307"},       // recursive: 1E63 + 0307
      {0x30AC, U"\u30AB\u3099"},        // ga
      {0xFA10, U"\u585A"},              // CJK compatibility ideograph
      {0x2F800, U"\u4E3D"},             // CJK compatibility supplement
      {0xD4DB, U"\u1111\u1171\u11B6"},  // Hangul LVT
      {0xAC00, U"\u1100\u1161"},        // Hangul LV
      {U'a', U"a"},                     // none
      {0x110000, std::u32string(1, 0x110000)},
  };
  for (const auto& [cp, expected] : decompositions) {
    // The "<" already in the string shows that the function appends and leaves earlier text alone.
    std::u32string out = U"<";
    qv::detail::AppendCanonicalDecomposition(cp, out);
    EXPECT_EQ(out, U"<" + expected) << std::hex << cp;
  }
}

}  // namespace
