#include "font/RecordParser.h"

namespace qv::detail {
namespace {

int HexDigit(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

RecordLine ParseRecordLine(const char* begin, const char* end, std::uint32_t& code,
                           std::string& script) {
  const auto none = [&](bool hasCode) {
    return RecordLine{hasCode, static_cast<std::size_t>(end - begin)};
  };
  const char* p = begin;
  while (p != end && IsRecordSpace(static_cast<unsigned char>(*p))) ++p;
  if (p == end) return none(false);

  bool negative = false;
  if (*p == '-' || *p == '+') {
    negative = *p == '-';
    ++p;
  }
  // A leading zero counts as a number by itself; "0x" is a prefix that still
  // wants digits after it.
  bool zero = false;
  if (p != end && *p == '0') {
    zero = true;
    ++p;
    if (p != end && (*p == 'x' || *p == 'X')) {
      zero = false;
      ++p;
    }
  }
  std::uint32_t value = 0;
  bool digits = false;
  bool overflow = false;
  for (int d = 0; p != end && (d = HexDigit(static_cast<unsigned char>(*p))) >= 0; ++p) {
    digits = true;
    if (value > 0x0FFFFFFFu)
      overflow = true;  // the digits are still consumed
    else
      value = value * 16 + static_cast<std::uint32_t>(d);
  }
  if ((!digits && !zero) || overflow) return none(false);
  code = negative ? 0u - value : value;
  if (p == end) return none(true);  // the number hit the end: no token follows

  while (p != end && IsRecordSpace(static_cast<unsigned char>(*p))) ++p;
  const char* token = p;
  while (p != end && !IsRecordSpace(static_cast<unsigned char>(*p))) ++p;
  if (p != token) script.assign(token, static_cast<std::size_t>(p - token));
  return RecordLine{true, static_cast<std::size_t>(token - begin)};
}

}  // namespace qv::detail
