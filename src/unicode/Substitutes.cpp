#include "unicode/Substitutes.h"

#include <algorithm>

#include "unicode/SubstituteTable.h"

namespace qv::detail {

std::u32string_view SubstituteCandidates(char32_t cp) {
  const SubstituteEntry* end = kSubstitutes + kSubstituteCount;
  const SubstituteEntry* e = std::lower_bound(
      kSubstitutes, end, cp, [](const SubstituteEntry& s, char32_t c) { return s.codePoint < c; });
  if (e == end || e->codePoint != cp) return {};
  return {kSubstitutePool + e->start, e->length};
}

}  // namespace qv::detail
