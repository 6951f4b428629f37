// UTF-8 to Shift_JIS, one pass, writing into a buffer sized for the worst
// case (every output is at most as long as its input).
#include "qv/Utf8.h"

#include <algorithm>

#include "text/Utf8Table.h"

namespace qv {
namespace {

// Shift_JIS pair of a JIS X 0208 code point, or 0 when it has none.
std::uint16_t LookUp(std::uint32_t codePoint) {
  const detail::UnicodeToShiftJis* begin = detail::kUnicodeToShiftJis;
  const detail::UnicodeToShiftJis* end = begin + detail::kUnicodeToShiftJisCount;
  const auto* it = std::lower_bound(
      begin, end, codePoint,
      [](const detail::UnicodeToShiftJis& e, std::uint32_t cp) { return e.codePoint < cp; });
  return it != end && it->codePoint == codePoint ? it->shiftJis : 0;
}

}  // namespace

Utf8Conversion ConvertUtf8ToShiftJis(std::string_view utf8, std::string& out, char replacement) {
  Utf8Conversion result{0, std::string_view::npos};
  out.resize(utf8.size());
  char* const first = out.data();
  char* dst = first;
  const auto* src = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t size = utf8.size();

  const auto replace = [&](std::size_t at) {
    *dst++ = replacement;
    if (result.replaced++ == 0) result.firstReplaced = at;
  };

  std::size_t i = 0;
  while (i < size) {
    const unsigned char b0 = src[i];
    if (b0 < 0x80) {
      *dst++ = static_cast<char>(b0);
      ++i;
      continue;
    }
    // Length and the allowed range of the second byte, which rules out
    // overlong forms, surrogates and code points above U+10FFFF (the
    // well-formed sequences of the Unicode standard, table 3-7).
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3;
      if (b0 == 0xE0) low = 0xA0;
      if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4;
      if (b0 == 0xF0) low = 0x90;
      if (b0 == 0xF4) high = 0x8F;
    } else {
      replace(i);  // a continuation byte or one that never occurs
      ++i;
      continue;
    }
    std::uint32_t codePoint = b0 & (0x7F >> length);
    std::size_t k = 1;
    for (; k < length && i + k < size; ++k) {
      const unsigned char b = src[i + k];
      if (b < low || b > high) break;
      codePoint = (codePoint << 6) | (b & 0x3F);
      low = 0x80;
      high = 0xBF;
    }
    if (k < length) {
      replace(i);  // the maximal subpart src[i, i + k) is one replacement
      i += k;
      continue;
    }
    if (codePoint >= 0xFF61 && codePoint <= 0xFF9F) {
      *dst++ = static_cast<char>(codePoint - 0xFF61 + 0xA1);
    } else if (const std::uint16_t pair = LookUp(codePoint); pair != 0) {
      *dst++ = static_cast<char>(pair >> 8);
      *dst++ = static_cast<char>(pair & 0xFF);
    } else {
      replace(i);
    }
    i += length;
  }
  out.resize(static_cast<std::size_t>(dst - first));
  return result;
}

}  // namespace qv
