#pragma once

#include <cstddef>

namespace qv::detail {

// The built-in font, generated at build time from data/stroke-font.txt: its
// lines in file order, each NUL-terminated and without its LF.
extern const std::size_t kBuiltinFontLinesCount;
// Size of the font text with every line followed by LF.
extern const std::size_t kBuiltinFontLinesBytes;
extern const char* const kBuiltinFontLines[];

}  // namespace qv::detail
