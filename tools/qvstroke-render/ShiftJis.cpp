#include "ShiftJis.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>

namespace qvrender {
namespace {

// The code point of the UTF-8 sequence at text[pos], or -1 when the bytes
// there are not a valid sequence.
long DecodeAt(const std::string& text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b = byte(pos);
  int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || pos + extra >= text.size()) return -1;
  long cp = extra == 0 ? b : b & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (byte(pos + i) & 0x3F);
  }
  static const long kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return cp;
}

std::string Describe(long cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04lX", cp);
  return buf;
}

}  // namespace

bool Utf8ToShiftJis(const std::string& utf8, std::string& sjis, std::string& error) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open("SHIFT_JIS", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    error = "iconv cannot convert UTF-8 to Shift_JIS on this system";
    return false;
  }
  sjis.clear();
  std::string in = utf8;
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  char buf[256];
  bool ok = true;
  while (inLeft > 0) {
    char* outPtr = buf;
    std::size_t outLeft = sizeof buf;
    const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    sjis.append(buf, static_cast<std::size_t>(outPtr - buf));
    if (rc != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    const std::size_t pos = in.size() - inLeft;
    const long cp = DecodeAt(in, pos);
    if (cp < 0 || errno == EINVAL)
      error = "the text is not valid UTF-8 (at byte " + std::to_string(pos) + ")";
    else
      error = "the character " + Describe(cp) + " has no Shift_JIS code";
    ok = false;
    break;
  }
  iconv_close(cd);
  return ok;
}

}  // namespace qvrender
