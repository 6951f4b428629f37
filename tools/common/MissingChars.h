#pragma once
// What a text block laid out from UTF-8 drew as the replacement character,
// character by character, for the tools' reports.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "qv/TextBlock.h"

namespace qvtools {

/// The characters of utf8 that block (laid out from utf8) drew as the
/// replacement, each with how many times: the code point, or
/// kIllFormedUtf8 for ill-formed bytes.
constexpr char32_t kIllFormedUtf8 = 0x110000;
std::map<char32_t, std::uint32_t> MissingChars(std::string_view utf8, const qv::TextBlock& block,
                                               char32_t replacement);

/// The report of missing: one line per character, "  U+1F600 "😀" x2", in
/// code point order, ill-formed bytes last; empty when nothing is missing.
std::string DescribeMissing(const std::map<char32_t, std::uint32_t>& missing);

}  // namespace qvtools
