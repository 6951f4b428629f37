#pragma once
#include <string>

namespace qvrender {

/// Converts UTF-8 text to the Shift_JIS bytes qvstroke lays out, with
/// qv::ConvertUtf8ToShiftJis (ASCII stays as it is, half-width katakana are
/// single bytes, JIS X 0208 characters are byte pairs). Returns false and sets error to a
/// one-line message when the text is not valid UTF-8 or holds a character
/// Shift_JIS lacks; the message names the first such character by its code
/// point ("U+20AC") and byte offset.
bool Utf8ToShiftJis(const std::string& utf8, std::string& sjis, std::string& error);

}  // namespace qvrender
