// UTF-8 to Shift_JIS conversion and back, checked against glibc's iconv(3)
// for every JIS X 0208 character and for ill-formed input.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <set>
#include <string>
#include <string_view>

#include "qv/Utf8.h"

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Converts in with iconv; false when iconv rejects any of it. errorAt is the
// byte offset of the first rejected input.
bool Iconv(const char* to, const char* from, const std::string& in, std::string& out,
           std::size_t* errorAt = nullptr) {
  iconv_t cd = iconv_open(to, from);
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << from << " -> " << to;
  std::string buffer(in.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char* dst = buffer.data();
  std::size_t dstLeft = buffer.size();
  const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  const bool ok = rc != static_cast<std::size_t>(-1) && srcLeft == 0;
  if (errorAt) *errorAt = ok ? kNone : static_cast<std::size_t>(src - in.data());
  iconv_close(cd);
  out.assign(buffer.data(), buffer.size() - dstLeft);
  return ok;
}

std::string ShiftJisOfJis(int row, int cell) {
  const int s1 = (row + 1) / 2 + (row <= 94 ? 0x70 : 0xB0);
  const int s2 = row % 2 ? cell + (cell >= 0x60 ? 0x20 : 0x1F) : cell + 0x7E;
  return {static_cast<char>(s1), static_cast<char>(s2)};
}

std::string Convert(const std::string& utf8, qv::Utf8Conversion* result = nullptr,
                    char replacement = '?') {
  std::string out;
  const qv::Utf8Conversion r = qv::ConvertUtf8ToShiftJis(utf8, out, replacement);
  if (result) *result = r;
  return out;
}

// Calls f(sjis, utf8, jis) for every JIS X 0208 character, as iconv's EUC-JP
// converter decodes it; returns how many there were.
template <typename F>
int ForEachJisX0208Character(F&& f) {
  int characters = 0;
  for (int row = 0x21; row <= 0x7E; ++row) {
    for (int cell = 0x21; cell <= 0x7E; ++cell) {
      const std::string euc{static_cast<char>(row | 0x80), static_cast<char>(cell | 0x80)};
      std::string utf8;
      if (!Iconv("UTF-8", "EUC-JP", euc, utf8)) continue;
      ++characters;
      f(ShiftJisOfJis(row, cell), utf8, row * 256 + cell);
    }
  }
  return characters;
}

TEST(Utf8, EveryJisX0208CharacterAsIconvMapsIt) {
  const int characters =
      ForEachJisX0208Character([](const std::string& sjis, const std::string& utf8, int jis) {
        qv::Utf8Conversion r{};
        EXPECT_EQ(Convert(utf8, &r), sjis) << std::hex << jis;
        EXPECT_EQ(r.replaced, 0u);
        EXPECT_EQ(r.firstReplaced, kNone);
      });
  EXPECT_EQ(characters, 6879);  // the size of JIS X 0208
}

// The Windows code page's forms: every pair of rows 1-84 it decodes converts
// back to a pair that decodes to the same character (row 13 duplicates of
// row 2 symbols come back as the row 2 pair).
TEST(Utf8, WindowsCodePageFormsRoundTrip) {
  int characters = 0;
  for (int row = 0x21; row <= 0x74; ++row) {
    for (int cell = 0x21; cell <= 0x7E; ++cell) {
      std::string utf8;
      if (!Iconv("UTF-8", "CP932", ShiftJisOfJis(row, cell), utf8)) continue;
      ++characters;
      const std::string sjis = Convert(utf8);
      std::string back;
      ASSERT_EQ(sjis.size(), 2u) << std::hex << row << cell;
      EXPECT_TRUE(Iconv("UTF-8", "CP932", sjis, back));
      EXPECT_EQ(back, utf8) << std::hex << row << cell;
    }
  }
  EXPECT_GT(characters, 6879);
}

TEST(Utf8, BothFormsOfTheCharactersTheCodePagesDisagreeOn) {
  struct Case {
    const char* jis;
    const char* windows;
    const char* sjis;
  } cases[] = {
      {"\u301C", "\uFF5E", "\x81\x60"},  // wave dash
      {"\u2016", "\u2225", "\x81\x61"},  // double vertical line
      {"\u2212", "\uFF0D", "\x81\x7C"},  // minus
      {"\u00A2", "\uFFE0", "\x81\x91"},  // cent
      {"\u00A3", "\uFFE1", "\x81\x92"},  // pound
      {"\u00AC", "\uFFE2", "\x81\xCA"},  // not sign
      {"\u2015", "\u2014", "\x81\x5C"},  // horizontal bar, em dash
      {"\uFFE5", "\u00A5", "\x81\x8F"},  // yen sign
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Convert(c.jis), c.sjis) << c.jis;
    EXPECT_EQ(Convert(c.windows), c.sjis) << c.windows;
  }
}

TEST(Utf8, AsciiAndHalfWidthKatakana) {
  const std::string ascii = std::string("\0\t\n\r !\"#\\~\x7F", 12) + "AZaz09";
  qv::Utf8Conversion r{};
  EXPECT_EQ(Convert(ascii, &r), ascii);
  EXPECT_EQ(r.replaced, 0u);
  std::string kana;
  std::string expected;
  for (char32_t cp = 0xFF61; cp <= 0xFF9F; ++cp) {
    kana += {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
             static_cast<char>(0x80 | (cp & 0x3F))};
    expected += static_cast<char>(cp - 0xFF61 + 0xA1);
  }
  EXPECT_EQ(Convert(kana, &r), expected);
  EXPECT_EQ(r.replaced, 0u);
  // Neighbours of the half-width block are not katakana.
  EXPECT_EQ(Convert("\uFF60\uFFA0"), "??");
}

// One replacement per maximal subpart; the offset is that of the first.
TEST(Utf8, IllFormedInputAgreesWithIconv) {
  struct Case {
    std::string in;
    std::string out;
    std::uint32_t replaced;
    std::size_t first;
  } cases[] = {
      {"A\xC0\xAF"
       "B",
       "A??B", 2, 1},                      // overlong two-byte form
      {"\xE0\x80\xAF", "???", 3, 0},       // overlong three-byte form
      {"\xF0\x80\x80\xAF", "????", 4, 0},  // overlong four-byte form
      {"x\xED\xA0\x80", "x???", 3, 1},     // surrogate
      {"\xED\xBF\xBF", "???", 3, 0},       // surrogate
      {"\xF4\x90\x80\x80", "????", 4, 0},  // above U+10FFFF
      {"\xF5\x80", "??", 2, 0},            // never a lead byte
      {"\xE3\x81"
       "A",
       "?A", 1, 0},                             // truncated, then ASCII
      {"\xF0\x9F\x98", "?", 1, 0},              // truncated at the end
      {"\xC2", "?", 1, 0},                      // lead byte at the end
      {"\x80\xBF", "??", 2, 0},                 // lone continuation bytes
      {"\xE3\x81\x82\xFE", "\x82\xA0?", 1, 3},  // valid, then never valid
      {"\xF8\x88\x80\x80\x80", "?????", 5, 0},  // five-byte form
  };
  for (const Case& c : cases) {
    qv::Utf8Conversion r{};
    EXPECT_EQ(Convert(c.in, &r), c.out) << testing::PrintToString(c.in);
    EXPECT_EQ(r.replaced, c.replaced) << testing::PrintToString(c.in);
    EXPECT_EQ(r.firstReplaced, c.first) << testing::PrintToString(c.in);
    std::string ignored;
    std::size_t iconvError = kNone;
    EXPECT_FALSE(Iconv("UTF-32LE", "UTF-8", c.in, ignored, &iconvError));
    EXPECT_EQ(iconvError, c.first) << testing::PrintToString(c.in);
  }
}

TEST(Utf8, UnmappedCharactersAreCountedOnce) {
  qv::Utf8Conversion r{};
  // e with acute, an emoji, a CJK ideograph outside JIS X 0208, C1 control.
  EXPECT_EQ(Convert("a\u00E9b\U0001F600c\u4E02d\u0085", &r), "a?b?c?d?");
  EXPECT_EQ(r.replaced, 4u);
  EXPECT_EQ(r.firstReplaced, 1u);
  EXPECT_EQ(Convert("\u00E9\u00E9", &r, '*'), "**");
  EXPECT_EQ(r.replaced, 2u);
}

TEST(Utf8, OutputIsReplacedAndEmptyInputGivesEmptyOutput) {
  std::string out = "previous content";
  qv::Utf8Conversion r = qv::ConvertUtf8ToShiftJis("\u3042A", out);
  EXPECT_EQ(out,
            "\x82\xA0"
            "A");
  r = qv::ConvertUtf8ToShiftJis("", out);
  EXPECT_EQ(out, "");
  EXPECT_EQ(r.replaced, 0u);
  EXPECT_EQ(r.firstReplaced, kNone);
}

TEST(Utf8, ConvertsInPlace) {
  // Every kind of input, each in the middle of others: ASCII, half-width
  // katakana (3 bytes to 1), kana and kanji (3 to 2), unmapped (2 and 4 to
  // 1), ill-formed (an overlong pair, a surrogate, a truncated sequence).
  const std::string inputs[] = {
      "plain ASCII",
      "\uFF76\uFF85 kana \u3042\u6F22\u5B57",
      "a\u00E9b\U0001F600c",
      "x\xC0\xAFy\xED\xA0\x80z\xE3\x81",
      "\xE3\x81"
      "A\u3042\uFF61",
      "",
  };
  for (const std::string& input : inputs) {
    std::string expected;
    const qv::Utf8Conversion apart = qv::ConvertUtf8ToShiftJis(input, expected);
    std::string s = input;
    const qv::Utf8Conversion inPlace = qv::ConvertUtf8ToShiftJis(s, s);
    EXPECT_EQ(s, expected) << input;
    EXPECT_EQ(inPlace.replaced, apart.replaced) << input;
    EXPECT_EQ(inPlace.firstReplaced, apart.firstReplaced) << input;
    // And a prefix of the string in place: the rest is dropped.
    std::string prefix = input + "tail";
    qv::ConvertUtf8ToShiftJis(std::string_view(prefix).substr(0, input.size()), prefix);
    EXPECT_EQ(prefix, expected) << input;
  }
}

// Shift_JIS back to UTF-8.

std::string ToUtf8(std::string_view sjis, qv::Utf8Conversion* result = nullptr,
                   std::string_view replacement = "?") {
  std::string out = "previous content";
  const qv::Utf8Conversion r = qv::ConvertShiftJisToUtf8(sjis, out, replacement);
  if (result) *result = r;
  return out;
}

TEST(ShiftJisToUtf8, EveryJisX0208CharacterAsIconvMapsItAndBack) {
  const int characters =
      ForEachJisX0208Character([](const std::string& sjis, const std::string& utf8, int jis) {
        qv::Utf8Conversion r{};
        EXPECT_EQ(ToUtf8(sjis, &r), utf8) << std::hex << jis;
        EXPECT_EQ(r.replaced, 0u);
        EXPECT_EQ(r.firstReplaced, kNone);
        EXPECT_EQ(Convert(utf8), sjis) << std::hex << jis;
      });
  EXPECT_EQ(characters, 6879);
}

// Row 13 of the Windows code page: what ConvertUtf8ToShiftJis writes comes
// back; the copies of row 2 symbols, which it never writes, are replaced.
TEST(ShiftJisToUtf8, WindowsRow13ComesBackAsWritten) {
  int back = 0;
  int copies = 0;
  for (int cell = 0x21; cell <= 0x7E; ++cell) {
    const std::string sjis = ShiftJisOfJis(0x2D, cell);
    std::string utf8;
    if (!Iconv("UTF-8", "CP932", sjis, utf8)) continue;
    qv::Utf8Conversion r{};
    const std::string got = ToUtf8(sjis, &r);
    if (Convert(utf8) == sjis) {
      ++back;
      EXPECT_EQ(got, utf8) << std::hex << cell;
      EXPECT_EQ(r.replaced, 0u);
    } else {
      ++copies;
      EXPECT_EQ(got, "?") << std::hex << cell;
      EXPECT_EQ(r.replaced, 1u);
    }
  }
  EXPECT_EQ(back + copies, 83);
  EXPECT_EQ(copies, 9);
}

TEST(ShiftJisToUtf8, TheFormsTheCodePagesDisagreeOnComeBackAsJis) {
  struct Case {
    const char* sjis;
    const char* utf8;
  } cases[] = {
      {"\x81\x60", "\u301C"}, {"\x81\x61", "\u2016"}, {"\x81\x7C", "\u2212"},
      {"\x81\x91", "\u00A2"}, {"\x81\x92", "\u00A3"}, {"\x81\xCA", "\u00AC"},
      {"\x81\x5C", "\u2015"}, {"\x81\x8F", "\uFFE5"}, {"\x81\x50", "\uFFE3"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToUtf8(c.sjis), c.utf8) << c.utf8;
}

TEST(ShiftJisToUtf8, EverySingleByte) {
  for (int b = 0; b < 256; ++b) {
    const std::string in(1, static_cast<char>(b));
    qv::Utf8Conversion r{};
    const std::string got = ToUtf8(in, &r);
    if (b < 0x80) {
      EXPECT_EQ(got, in) << b;  // NUL and control bytes too
    } else if (b >= 0xA1 && b <= 0xDF) {
      std::string expected;
      EXPECT_TRUE(Iconv("UTF-8", "SHIFT_JIS", in, expected));
      EXPECT_EQ(got, expected) << b;
      EXPECT_EQ(Convert(got), in) << b;
    } else {
      // 0x80, 0xA0, 0xFD-0xFF, and a lead byte with nothing after it.
      EXPECT_EQ(got, "?") << b;
      EXPECT_EQ(r.replaced, 1u) << b;
      EXPECT_EQ(r.firstReplaced, 0u) << b;
      continue;
    }
    EXPECT_EQ(r.replaced, 0u) << b;
  }
}

// A lead byte takes the next byte whatever it is, as layout does; each
// ill-formed piece is one replacement.
TEST(ShiftJisToUtf8, IllFormedInput) {
  struct Case {
    std::string in;
    std::string out;
    std::uint32_t replaced;
    std::size_t first;
  } cases[] = {
      {"A\x82\nB", "A?B", 1, 1},                    // the pair takes the line feed
      {std::string("\x82\0A", 3), "?A", 1, 0},      // and a NUL
      {"\x82\xA0\x85\x40", "\u3042?", 1, 2},        // row 9, unassigned
      {"\xEB\x40\xFC\xFC", "??", 2, 0},             // rows past 84
      {"\x82\x7F\x82\x30", "??", 2, 0},             // no trail byte
      {"ab\x80\xA0\xFD\xFE\xFF", "ab?????", 5, 2},  // single bytes that are nothing
      {"\x82\xA0\x82", "\u3042?", 1, 2},            // a lead byte at the end
      {"\x87\x90", "?", 1, 0},                      // a row 13 copy of a row 2 symbol
      {"\x86\xA1\x86\xDF", "??", 2, 0},             // row 12: half-width kana only as bytes
  };
  for (const Case& c : cases) {
    qv::Utf8Conversion r{};
    EXPECT_EQ(ToUtf8(c.in, &r), c.out) << testing::PrintToString(c.in);
    EXPECT_EQ(r.replaced, c.replaced) << testing::PrintToString(c.in);
    EXPECT_EQ(r.firstReplaced, c.first) << testing::PrintToString(c.in);
  }
  // The end of the input is the end of the view, not of the string behind it.
  const std::string_view kana = "\x82\xA0";
  EXPECT_EQ(ToUtf8(kana.substr(0, 1)), "?");
}

TEST(ShiftJisToUtf8, ReplacementIsAnyTextAndDefaultsToUFFFD) {
  std::string out;
  const qv::Utf8Conversion r = qv::ConvertShiftJisToUtf8("a\x80z", out);
  EXPECT_EQ(out, "a\uFFFDz");
  EXPECT_EQ(r.replaced, 1u);
  EXPECT_EQ(ToUtf8("\x80\xFF", nullptr, "<bad>"), "<bad><bad>");
  EXPECT_EQ(ToUtf8("\x80", nullptr, ""), "");
  qv::Utf8Conversion empty{};
  EXPECT_EQ(ToUtf8("", &empty), "");
  EXPECT_EQ(empty.replaced, 0u);
  EXPECT_EQ(empty.firstReplaced, kNone);
}

TEST(ShiftJisToUtf8, MixedTextRoundTrips) {
  const std::string utf8 =
      "\u543E\u8F29\u306F\u732B\u3067\u3042\u308B\u3002\r\n"
      "ASCII \\~ \uFF76\uFF85 \u2460\u2161 \u00A5\u203E\u2014\uFF5E\t\u3000";
  const std::string sjis = Convert(utf8);
  const std::string back = ToUtf8(sjis);
  EXPECT_EQ(Convert(back), sjis);
  // Characters with one form come back as they were.
  const std::string plain = "\u543E\u8F29\u306F\u732B\u3002\r\nASCII \\~ \uFF76\uFF85 \u2460\t";
  EXPECT_EQ(ToUtf8(Convert(plain)), plain);
}

}  // namespace
