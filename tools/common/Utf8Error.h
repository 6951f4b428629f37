#pragma once
// Describes the first input qv::ConvertUtf8ToShiftJis had to replace, for
// error messages of the tools.
#include <cstdio>
#include <string>
#include <string_view>

#include "text/Utf8Decode.h"

namespace qvtools {

/// The error message for the input at byte at: "the character U+00E9 ("é")
/// at byte 3 has no Shift_JIS code" for a well-formed character, "the text
/// is not valid UTF-8 (byte 0xC0 at byte 3)" otherwise.
/// Precondition: at < utf8.size().
inline std::string ReplacedInputError(std::string_view utf8, std::size_t at) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const qv::detail::Utf8Sequence s = qv::detail::DecodeUtf8(bytes, utf8.size(), at);
  char buffer[112];
  if (s.valid) {
    std::snprintf(
        buffer, sizeof buffer, "the character U+%04lX (\"%.*s\") at byte %zu has no Shift_JIS code",
        static_cast<unsigned long>(s.codePoint), static_cast<int>(s.length), utf8.data() + at, at);
  } else {
    std::snprintf(buffer, sizeof buffer, "the text is not valid UTF-8 (byte 0x%02X at byte %zu)",
                  static_cast<unsigned>(bytes[at]), at);
  }
  return buffer;
}

}  // namespace qvtools
