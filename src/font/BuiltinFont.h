#pragma once

#include <cstddef>

namespace qv::detail {

// The built-in font, generated at build time from data/stroke-font.txt: its
// lines in file order, each NUL-terminated and without its LF.
extern const std::size_t kBuiltinFontLinesCount;
// Size of the font text with every line followed by LF.
extern const std::size_t kBuiltinFontLinesBytes;
extern const char* const kBuiltinFontLines[];

// The glyphs keyed by code point that the built-in code-point font adds
// (Latin Extended-A, European punctuation), from data/stroke-font-extra.txt,
// likewise.
extern const std::size_t kBuiltinExtraLinesCount;
extern const std::size_t kBuiltinExtraLinesBytes;
extern const char* const kBuiltinExtraLines[];
// The Jōyō and Jinmeiyō kanji the font text lacks, composed from its own
// kanji (data/stroke-font-kanji.txt), likewise.
extern const std::size_t kBuiltinKanjiLinesCount;
extern const std::size_t kBuiltinKanjiLinesBytes;
extern const char* const kBuiltinKanjiLines[];

}  // namespace qv::detail
