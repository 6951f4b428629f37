// UTF-8 to Shift_JIS, one pass, writing into a buffer sized for the worst
// case (every output is at most as long as its input), and back.
#include "qv/Utf8.h"

#include <algorithm>

#include "text/ShiftJis.h"
#include "text/Utf8Decode.h"
#include "text/Utf8Encode.h"
#include "text/Utf8Table.h"

namespace qv {
namespace {

// The entry of table whose key (a member of the entry) is key, or nullptr.
// table is sorted by that key.
template <typename Key>
const detail::UnicodeToShiftJis* Find(const detail::UnicodeToShiftJis* table, std::size_t count,
                                      Key detail::UnicodeToShiftJis::*member, Key key) {
  const auto* end = table + count;
  const auto* it = std::lower_bound(
      table, end, key,
      [member](const detail::UnicodeToShiftJis& e, Key k) { return e.*member < k; });
  return it != end && (*it).*member == key ? it : nullptr;
}

// Shift_JIS pair of a JIS X 0208 code point, or 0 when it has none.
std::uint16_t LookUp(std::uint32_t codePoint) {
  const auto* e = Find(detail::kUnicodeToShiftJis, detail::kUnicodeToShiftJisCount,
                       &detail::UnicodeToShiftJis::codePoint, codePoint);
  return e != nullptr ? e->shiftJis : 0;
}

// Code point of a Shift_JIS pair, or 0 when it is no character.
std::uint32_t LookUpPair(std::uint16_t pair) {
  const auto* e = Find(detail::kShiftJisToUnicode, detail::kShiftJisToUnicodeCount,
                       &detail::UnicodeToShiftJis::shiftJis, pair);
  return e != nullptr ? e->codePoint : 0;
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

Utf8Conversion ConvertShiftJisToUtf8(std::string_view shiftJis, std::string& out,
                                     std::string_view replacement) {
  Utf8Conversion result{0, std::string_view::npos};
  out.clear();
  out.reserve(shiftJis.size() * 3);  // no character grows more, but a long replacement
  const auto* src = reinterpret_cast<const unsigned char*>(shiftJis.data());
  const std::size_t size = shiftJis.size();
  const auto replace = [&](std::size_t at) {
    out += replacement;
    if (result.replaced++ == 0) result.firstReplaced = at;
  };
  for (std::size_t i = 0; i < size;) {
    const unsigned char b = src[i];
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
    } else if (b >= 0xA1 && b <= 0xDF) {
      detail::AppendUtf8(b - 0xA1 + 0xFF61, out);
      ++i;
    } else if (detail::IsShiftJisLeadByte(b) && i + 1 < size) {
      const std::uint32_t codePoint = LookUpPair(static_cast<std::uint16_t>(b << 8 | src[i + 1]));
      if (codePoint != 0) {
        detail::AppendUtf8(codePoint, out);
      } else {
        replace(i);
      }
      i += 2;
    } else {
      replace(i);  // 0x80, 0xA0, 0xFD-0xFF, or a lead byte at the end
      ++i;
    }
  }
  return result;
}

}  // namespace qv
