// UTF-8 to Shift_JIS, one pass, writing into a buffer sized for the worst
// case (every output is at most as long as its input).
#include "qv/Utf8.h"

#include <algorithm>

#include "text/Utf8Decode.h"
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
    const detail::Utf8Sequence sequence = detail::DecodeUtf8(src, size, i);
    if (!sequence.valid) {
      replace(i);  // the maximal subpart is one replacement
      i += sequence.length;
      continue;
    }
    const std::uint32_t codePoint = sequence.codePoint;
    if (codePoint >= 0xFF61 && codePoint <= 0xFF9F) {
      *dst++ = static_cast<char>(codePoint - 0xFF61 + 0xA1);
    } else if (const std::uint16_t pair = LookUp(codePoint); pair != 0) {
      *dst++ = static_cast<char>(pair >> 8);
      *dst++ = static_cast<char>(pair & 0xFF);
    } else {
      replace(i);
    }
    i += sequence.length;
  }
  out.resize(static_cast<std::size_t>(dst - first));
  return result;
}

}  // namespace qv
