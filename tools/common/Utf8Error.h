#pragma once
// Describes the first input qv::ConvertUtf8ToShiftJis had to replace, for
// error messages of the tools.
#include <cstdio>
#include <string>
#include <string_view>

namespace qvtools {

/// The error message for the input at byte at: "the character U+00E9 ("é")
/// at byte 3 has no Shift_JIS code" for a well-formed character, "the text
/// is not valid UTF-8 (byte 0xC0 at byte 3)" otherwise.
/// Precondition: at < utf8.size().
inline std::string ReplacedInputError(std::string_view utf8, std::size_t at) {
  const auto b = [&](std::size_t i) {
    return i < utf8.size() ? static_cast<unsigned char>(utf8[i]) : 0u;
  };
  const unsigned b0 = b(at);
  const int length = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 1;
  unsigned long cp = b0 & (0x7Fu >> length);
  bool valid = b0 >= 0xC2 && b0 <= 0xF4;
  for (int k = 1; valid && k < length; ++k) {
    valid = (b(at + k) & 0xC0) == 0x80;
    cp = (cp << 6) | (b(at + k) & 0x3F);
  }
  // Overlong forms, surrogates and values beyond U+10FFFF are invalid too.
  static const unsigned long kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  valid = valid && cp >= kMin[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
  char buffer[112];
  if (valid) {
    std::snprintf(buffer, sizeof buffer,
                  "the character U+%04lX (\"%.*s\") at byte %zu has no Shift_JIS code", cp, length,
                  utf8.data() + at, at);
  } else {
    std::snprintf(buffer, sizeof buffer, "the text is not valid UTF-8 (byte 0x%02X at byte %zu)",
                  b0, at);
  }
  return buffer;
}

}  // namespace qvtools
