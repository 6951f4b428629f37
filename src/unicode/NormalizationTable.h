#pragma once

#include <cstddef>
#include <cstdint>

#include "unicode/SequenceTable.h"

namespace qv::detail {

// The generated normalization data (scripts/make-normalization-table.py
// says what each table holds).
enum NormalizationBit : std::uint16_t {
  kCombiningClassMask = 0xFF,
  kNfcUnstable = 1 << 8,       // may change or combine under NFC
  kHasDecomposition = 1 << 9,  // has a canonical decomposition (not Hangul)
};
constexpr int kNormalizationBlockShift = 7;

struct Composition {
  char32_t first;
  char32_t second;
  char32_t composite;
};

extern const std::uint8_t kNormalizationIndex[0x110000 >> kNormalizationBlockShift];
extern const std::uint16_t kNormalizationBlocks[][1 << kNormalizationBlockShift];
extern const std::size_t kDecompositionsCount;
extern const SequenceEntry kDecompositions[];
extern const char32_t kDecompositionPool[];
extern const std::size_t kCompositionCount;
extern const Composition kCompositions[];  // sorted by first, then second

}  // namespace qv::detail
