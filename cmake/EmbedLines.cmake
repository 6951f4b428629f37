# Turns a text file into a C++ source holding its lines as an array of
# NUL-terminated string literals, byte for byte (the LF of each line dropped).
# Run as: cmake -DINPUT=... -DOUTPUT=... -DSYMBOL=... -P EmbedLines.cmake
#
# The file is read as hexadecimal so that no byte is reinterpreted: every byte
# becomes a \xNN escape, which keeps non-UTF-8 bytes and quotes intact.
foreach(var INPUT OUTPUT SYMBOL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "EmbedLines.cmake: ${var} is not set")
  endif()
endforeach()

file(READ "${INPUT}" hex HEX)
file(SIZE "${INPUT}" size)
string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
# A final LF closes the last line; it does not open another one.
string(REGEX REPLACE "\\\\x0a$" "" escaped "${escaped}")
string(REPLACE "\\x0a" "\",\n    \"" escaped "${escaped}")
string(REGEX MATCHALL "\n" breaks "${escaped}")
list(LENGTH breaks count)
math(EXPR count "${count} + 1")

file(WRITE "${OUTPUT}.tmp"
"// Generated at build time from the font text. Do not edit.
#include <cstddef>

namespace qv::detail {

extern const std::size_t ${SYMBOL}Count = ${count};
extern const std::size_t ${SYMBOL}Bytes = ${size};
extern const char* const ${SYMBOL}[${count}] = {
    \"${escaped}\"};

}  // namespace qv::detail
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
