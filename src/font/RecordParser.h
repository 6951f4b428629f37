#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv::detail {

// The white space of record lines (the classic locale's): it separates the
// code from the script, so a script never holds it.
inline bool IsRecordSpace(unsigned char c) { return c == 0x20 || (c >= 0x09 && c <= 0x0D); }

// True for the lines of a font text that hold a record: all but the empty
// lines and the comments ('*' first).
inline bool IsRecordLine(std::string_view line) { return !line.empty() && line[0] != '*'; }

// Reads one record line [begin, end) the way
//   std::istringstream(line) >> std::hex >> value >> script
// reads it in the classic locale, writing code only when a number was read:
// white space (0x20, 0x09-0x0D) is skipped, then an optional sign, an
// optional 0x prefix and hexadecimal digits (a value beyond 32 bits is no
// number), then, unless the number ran to the end of the line, the next
// white-space-delimited token is assigned to script. script is untouched when
// there is no token. May throw std::bad_alloc.
// Returns whether a number was read and where the token begins.
struct RecordLine {
  bool hasCode;
  std::size_t scriptAt;  // offset of the token in the line; the line's length when none
};
RecordLine ParseRecordLine(const char* begin, const char* end, std::uint32_t& code,
                           std::string& script);

}  // namespace qv::detail
