#include "unicode/Substitutes.h"

#include "unicode/SubstituteTable.h"

namespace qv::detail {

std::u32string_view SubstituteCandidates(char32_t cp) {
  return FindSequence(kSubstitutes, kSubstitutesCount, kSubstitutePool, cp);
}

}  // namespace qv::detail
