#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv::detail {

// Canonical normalization (Unicode's NFC) of decoded text, from the
// generated tables of src/unicode/NormalizationTable.cpp. Every function
// takes any char32_t: values that are no code point (past U+10FFFF) and
// surrogates are characters of class 0 with no decomposition, left alone.

// The canonical combining class of cp (0 for starters).
std::uint8_t CanonicalCombiningClass(char32_t cp);

// The primary composite of the pair, or 0 when there is none: a canonical
// decomposition into exactly first and second that is not excluded from
// composition (CompositionExclusions.txt, singletons, non-starter
// decompositions); Hangul L+V and LV+T compose by algorithm.
char32_t ComposePair(char32_t first, char32_t second);

// Appends the full canonical decomposition of cp to out (cp itself when it
// has none; Hangul syllables by algorithm). Combining marks come out as the
// decomposition lists them; canonical reordering is the caller's.
void AppendCanonicalDecomposition(char32_t cp, std::u32string& out);

// A character of a text with the byte offset it came from.
struct NfcChar {
  char32_t cp;
  std::uint32_t offset;
};

// Puts text into NFC in place. Every output character keeps the offset of
// the input character it starts from: a decomposed character's parts keep
// its offset, a composite keeps its starter's, marks keep their own when
// reordered. The text may grow (a few characters are excluded from
// composition and stay decomposed) or shrink. Text already in NFC whose
// characters combine with nothing is only scanned, one table look-up per
// character from U+0300 up.
void NormalizeNfc(std::vector<NfcChar>& text);

// Whether NormalizeNfc leaves text as it is without looking further: no
// character of it can change or combine. One table look-up per character
// from U+0300 up.
bool IsStableNfc(const std::vector<NfcChar>& text);

}  // namespace qv::detail
