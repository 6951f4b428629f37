# Turns the Unicode to Shift_JIS mapping (data/jis0208-unicode.txt: lines of
# "code-point shift-jis-pair ...", hexadecimal, "#" starts a comment) into a
# C++ source holding the pairs sorted by code point, and the same pairs sorted
# by Shift_JIS pair with one code point each (JIS before CP932 before EXTRA,
# so a pair comes back as the JIS mapping gives it), for binary search.
# Run as: cmake -DINPUT=... -DOUTPUT=... -P EmbedUnicodeTable.cmake
foreach(var INPUT OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "EmbedUnicodeTable.cmake: ${var} is not set")
  endif()
endforeach()

file(STRINGS "${INPUT}" lines)
set(entries)
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^([0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F]) ([0-9A-F][0-9A-F][0-9A-F][0-9A-F])( |$)")
    message(FATAL_ERROR "${INPUT}: malformed line: ${line}")
  endif()
  # Six upper-case digits sort as text in numeric order.
  list(APPEND entries "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}")
  set(pair "${CMAKE_MATCH_2}:${CMAKE_MATCH_1}")  # the matches below overwrite CMAKE_MATCH_n
  if(line MATCHES " JIS$")
    set(rank 0)
  elseif(line MATCHES " CP932$")
    set(rank 1)
  else()
    set(rank 2)
  endif()
  string(REPLACE ":" ":${rank}:" pair "${pair}")
  # Half-width katakana are single bytes both ways; the pairs some code
  # pages also give them are not read back as them.
  if(NOT line MATCHES "^00FF([6-9][0-9A-F]) " OR CMAKE_MATCH_1 STRLESS "61" OR CMAKE_MATCH_1 STRGREATER "9F")
    list(APPEND reverse "${pair}")
  endif()
endforeach()
list(SORT reverse)
set(reverse_body "")
set(previous "")
set(reverse_count 0)
foreach(entry IN LISTS reverse)
  string(SUBSTRING "${entry}" 0 4 sjis)
  string(SUBSTRING "${entry}" 7 6 cp)
  if(sjis STREQUAL previous)
    continue()
  endif()
  set(previous "${sjis}")
  math(EXPR reverse_count "${reverse_count} + 1")
  string(APPEND reverse_body "    {0x${cp}, 0x${sjis}},\n")
endforeach()
list(SORT entries)
set(body "")
set(previous "")
foreach(entry IN LISTS entries)
  string(SUBSTRING "${entry}" 0 6 cp)
  string(SUBSTRING "${entry}" 7 4 sjis)
  if(cp STREQUAL previous)
    message(FATAL_ERROR "${INPUT}: code point ${cp} is mapped twice")
  endif()
  set(previous "${cp}")
  string(APPEND body "    {0x${cp}, 0x${sjis}},\n")
endforeach()
list(LENGTH entries count)

file(WRITE "${OUTPUT}.tmp"
"// Generated at build time from the Unicode to Shift_JIS mapping. Do not edit.
#include \"text/Utf8Table.h\"

namespace qv::detail {

extern const std::size_t kUnicodeToShiftJisCount = ${count};
extern const UnicodeToShiftJis kUnicodeToShiftJis[${count}] = {
${body}};

extern const std::size_t kShiftJisToUnicodeCount = ${reverse_count};
extern const UnicodeToShiftJis kShiftJisToUnicode[${reverse_count}] = {
${reverse_body}};

}  // namespace qv::detail
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
