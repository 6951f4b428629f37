// The char8_t overload, which a C++20 caller's u8"..." literal takes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "qv/Utf8.h"

namespace {

// Before C++20 a u8 literal is plain char, so the first call below would not reach the char8_t
// overload.
static_assert(__cplusplus >= 202002L, "this test is built as C++20");

TEST(Utf8Cxx20, TakesCharEightLiteralsAsTheirBytes) {
  std::string fromChar8;
  const qv::Utf8Conversion r = qv::ConvertUtf8ToShiftJis(u8"\u6E29\u5EA6 23.5\u2103", fromChar8);
  std::string fromChar;
  // The plain literal holds the same bytes only where the compiler's execution character set is
  // UTF-8.
  qv::ConvertUtf8ToShiftJis("\u6E29\u5EA6 23.5\u2103", fromChar);
  EXPECT_EQ(fromChar8, fromChar);
  EXPECT_EQ(fromChar8, "\x89\xB7\x93\x78 23.5\x81\x8E");
  EXPECT_EQ(r.replaced, 0u);

  const std::u8string text = u8"a\u00E9b";
  // U+00E9 takes two bytes, C3 A9, yet gives one '*' and counts once; firstReplaced is its byte
  // offset in the input, 1, just after the a.
  qv::Utf8Conversion replaced = qv::ConvertUtf8ToShiftJis(text, fromChar8, '*');
  EXPECT_EQ(fromChar8, "a*b");
  EXPECT_EQ(replaced.replaced, 1u);
  EXPECT_EQ(replaced.firstReplaced, 1u);
}

}  // namespace
