#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qv::detail {

// Reads one record line [begin, end) the way
//   std::istringstream(line) >> std::hex >> value >> script
// reads it in the classic locale, writing code only when a number was read:
// white space (0x20, 0x09-0x0D) is skipped, then an optional sign, an
// optional 0x prefix and hexadecimal digits (a value beyond 32 bits is no
// number), then, unless the number ran to the end of the line, the next
// white-space-delimited token is assigned to script. script is untouched when
// there is no token. May throw std::bad_alloc.
void ParseRecordLine(const char* begin, const char* end, std::uint32_t& code, std::string& script);

}  // namespace qv::detail
