#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "qv/Export.h"

namespace qv {

/// What ConvertUtf8ToShiftJis or ConvertShiftJisToUtf8 had to replace.
struct Utf8Conversion {
  /// Number of replacements written: one per unmapped character and one per
  /// ill-formed piece of the input (as each function defines it).
  std::uint32_t replaced;
  /// Byte offset in the input of the first replaced character or ill-formed
  /// subsequence; std::string_view::npos when nothing was replaced.
  std::size_t firstReplaced;
};

/// Converts UTF-8 text into the Shift_JIS bytes that VelString lays out.
///
/// out is replaced by the result (its previous content is discarded); it is
/// never longer than utf8. Mapped are:
/// - U+0000-U+007F to the same single byte, U+005C and U+007E included (the
///   font's glyphs 0x5C and 0x7E; NUL is copied, and ends a text for layout);
/// - half-width katakana U+FF61-U+FF9F to the bytes 0xA1-0xDF;
/// - every JIS X 0208 character to its Shift_JIS pair, from the table
///   compiled into the library. Where the JIS mapping and the Windows code
///   page give one character different code points, both are taken: U+301C and
///   U+FF5E (wave dash), U+2016 and U+2225 (double vertical line), U+2212 and
///   U+FF0D (minus), U+00A2 and U+FFE0 (cent), U+00A3 and U+FFE1 (pound),
///   U+00AC and U+FFE2 (not sign), U+2015 and U+2014 (horizontal bar / em
///   dash); U+00A5 and U+203E give the full-width yen sign and overline. The
///   Windows code page's row 13 (circled digits, Roman numerals, ...) is
///   mapped too.
///
/// Everything else becomes the replacement byte, once per character:
/// characters outside those sets and, in the ill-formed input, each maximal
/// subpart (the longest prefix of a well-formed sequence, or else one byte)
/// gives one replacement byte. So an overlong C0 AF gives two, a surrogate
/// ED A0 80 gives three, a truncated E3 81 before "A" gives one, followed by
/// "A". Nothing is skipped without being counted.
///
/// utf8 may be out's own content, or a prefix of it (a view that starts at
/// out.data()): ConvertUtf8ToShiftJis(s, s) converts s in place, since every
/// output byte is written behind the input still to be read. Any other
/// overlap of utf8 with out (a view starting inside out) is not allowed.
///
/// replacement should be a single-byte character (ASCII or half-width
/// katakana): a Shift_JIS lead byte would pair up with the byte after it.
/// Allocates at most once (out's buffer); throws only std::bad_alloc.
QV_API Utf8Conversion ConvertUtf8ToShiftJis(std::string_view utf8, std::string& out,
                                            char replacement = '?');

#if defined(__cpp_lib_char8_t)
/// The same for a char8_t text (C++20), such as a u8"..." literal.
inline Utf8Conversion ConvertUtf8ToShiftJis(std::u8string_view utf8, std::string& out,
                                            char replacement = '?') {
  return ConvertUtf8ToShiftJis(
      std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()), out, replacement);
}
#endif

/// Converts the Shift_JIS bytes of a text (what VelString and TextBlock lay
/// out, and what their line ranges index) into UTF-8, for printing.
///
/// out is replaced by the result. The bytes are read as layout reads them:
/// - 0x00-0x7F to the same code point, 0x5C and 0x7E included, control bytes
///   and NUL copied;
/// - 0xA1-0xDF to the half-width katakana U+FF61-U+FF9F;
/// - a lead byte (0x81-0x9F, 0xE0-0xFC) takes the next byte with it, whatever
///   it is, and the pair becomes the character ConvertUtf8ToShiftJis maps to
///   it (the JIS form where the Windows code page differs: 0x8160 is
///   U+301C, 0x815C U+2015), so a text converted from UTF-8 and back keeps
///   its bytes.
///
/// Ill-formed input becomes replacement, once per piece, and is counted: the
/// single bytes 0x80, 0xA0 and 0xFD-0xFF; a lead byte at the end of the
/// input; a pair that is no JIS X 0208 character, nor one of the Windows
/// code page's row 13 that ConvertUtf8ToShiftJis writes (the row 13 copies
/// of row 2 symbols, such as 0x8790 for U+2252, are replaced too: their
/// character comes back from its row 2 pair). firstReplaced is the byte
/// offset of the first such piece in shiftJis.
///
/// shiftJis must not overlap out. Throws only std::bad_alloc.
QV_API Utf8Conversion ConvertShiftJisToUtf8(std::string_view shiftJis, std::string& out,
                                            std::string_view replacement = "\xEF\xBF\xBD");

}  // namespace qv
