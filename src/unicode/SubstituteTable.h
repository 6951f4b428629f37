#pragma once

#include <cstddef>

#include "unicode/SequenceTable.h"

namespace qv::detail {

// The generated substitutes, best first (scripts/make-substitute-table.py
// says where each comes from).
extern const std::size_t kSubstitutesCount;
extern const SequenceEntry kSubstitutes[];
extern const char32_t kSubstitutePool[];

}  // namespace qv::detail
