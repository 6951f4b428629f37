#pragma once

#include <string_view>

namespace qv::detail {

// The forms Japanese writing uses in place of cp, best first, for when no
// font draws cp itself; empty when there are none (any char32_t may be
// asked). From the generated table of src/unicode/SubstituteTable.cpp, in
// this order: the other form of cp's Jōyō or Jinmeiyō kanji pair (增 -> 増,
// 𠮟 -> 叱), the unified ideograph of a CJK compatibility ideograph, a
// hand-checked JIS X 0208 form (鷗 -> 鴎, 髙 -> 高, 﨑 -> 崎), then Unihan's
// z-variants (the same character in another shape). Never a Chinese
// simplified form, never cp itself. The view is into static storage.
std::u32string_view SubstituteCandidates(char32_t cp);

}  // namespace qv::detail
