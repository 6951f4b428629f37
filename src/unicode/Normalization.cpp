// NFC in one pass over the text: characters that can neither change nor
// combine are copied; each run from the last of those before a character
// that can, up to the next one after it, is decomposed, reordered and
// composed on its own (such characters are boundaries NFC never crosses).
#include "unicode/Normalization.h"

#include <algorithm>

#include "unicode/NormalizationTable.h"

namespace qv::detail {
namespace {

// Hangul syllables are made of jamo by arithmetic (Unicode 3.12).
constexpr char32_t kSyllableBase = 0xAC00;
constexpr char32_t kLeadBase = 0x1100;
constexpr char32_t kVowelBase = 0x1161;
constexpr char32_t kTrailBase = 0x11A7;  // one before the first trailing consonant
constexpr char32_t kLeadCount = 19;
constexpr char32_t kVowelCount = 21;
constexpr char32_t kTrailCount = 28;
constexpr char32_t kSyllablesPerLead = kVowelCount * kTrailCount;
constexpr char32_t kSyllableCount = kLeadCount * kSyllablesPerLead;

// Below the first combining mark every character is its own NFC and a starter.
constexpr char32_t kFirstUnstable = 0x300;

std::uint16_t Properties(char32_t cp) {
  if (cp >= 0x110000) return 0;
  constexpr char32_t kBlockMask = (1u << kNormalizationBlockShift) - 1;
  return kNormalizationBlocks[kNormalizationIndex[cp >> kNormalizationBlockShift]][cp & kBlockMask];
}

bool Stable(char32_t cp) { return cp < kFirstUnstable || (Properties(cp) & kNfcUnstable) == 0; }

bool IsSyllable(char32_t cp) { return cp - kSyllableBase < kSyllableCount; }

// Appends the decomposition of c, every part with c's offset.
void Decompose(NfcChar c, std::vector<NfcChar>& out) {
  if (IsSyllable(c.cp)) {
    const char32_t s = c.cp - kSyllableBase;
    out.push_back({kLeadBase + s / kSyllablesPerLead, c.offset});
    out.push_back({kVowelBase + s % kSyllablesPerLead / kTrailCount, c.offset});
    if (s % kTrailCount != 0) out.push_back({kTrailBase + s % kTrailCount, c.offset});
    return;
  }
  if ((Properties(c.cp) & kHasDecomposition) == 0) {
    out.push_back(c);
    return;
  }
  for (char32_t part :
       FindSequence(kDecompositions, kDecompositionsCount, kDecompositionPool, c.cp))
    out.push_back({part, c.offset});
}

// Canonical ordering: each run of non-starters sorted by combining class,
// keeping the order of equal classes.
void Reorder(std::vector<NfcChar>& chars) {
  const auto byClass = [](const NfcChar& a, const NfcChar& b) {
    return CanonicalCombiningClass(a.cp) < CanonicalCombiningClass(b.cp);
  };
  auto run = chars.begin();
  while (run != chars.end()) {
    run = std::find_if(run, chars.end(),
                       [](const NfcChar& c) { return CanonicalCombiningClass(c.cp) != 0; });
    const auto runEnd = std::find_if(
        run, chars.end(), [](const NfcChar& c) { return CanonicalCombiningClass(c.cp) == 0; });
    if (runEnd - run > 1) std::stable_sort(run, runEnd, byClass);
    run = runEnd;
  }
}

// Canonical composition of decomposed, ordered characters, appended to out.
// A mark joins the last starter unless a character between them has class 0
// or a class not below its own.
void Compose(const std::vector<NfcChar>& chars, std::vector<NfcChar>& out) {
  bool haveStarter = false;
  std::size_t starter = 0;
  int lastClass = 0;
  for (const NfcChar& c : chars) {
    const int cc = CanonicalCombiningClass(c.cp);
    if (haveStarter && (lastClass == 0 || lastClass < cc)) {
      if (const char32_t composite = ComposePair(out[starter].cp, c.cp); composite != 0) {
        out[starter].cp = composite;
        continue;
      }
    }
    if (cc == 0) {
      haveStarter = true;
      starter = out.size();
    }
    lastClass = cc;
    out.push_back(c);
  }
}

}  // namespace

std::uint8_t CanonicalCombiningClass(char32_t cp) {
  return static_cast<std::uint8_t>(Properties(cp) & kCombiningClassMask);
}

char32_t ComposePair(char32_t first, char32_t second) {
  if (first - kLeadBase < kLeadCount && second - kVowelBase < kVowelCount)
    return kSyllableBase + ((first - kLeadBase) * kVowelCount + second - kVowelBase) * kTrailCount;
  if (IsSyllable(first) && (first - kSyllableBase) % kTrailCount == 0 && second > kTrailBase &&
      second - kTrailBase < kTrailCount)
    return first + (second - kTrailBase);
  const Composition* end = kCompositions + kCompositionCount;
  const Composition* c =
      std::lower_bound(kCompositions, end, first, [&](const Composition& e, char32_t) {
        return e.first < first || (e.first == first && e.second < second);
      });
  return c != end && c->first == first && c->second == second ? c->composite : 0;
}

void AppendCanonicalDecomposition(char32_t cp, std::u32string& out) {
  std::vector<NfcChar> parts;
  Decompose({cp, 0}, parts);
  for (const NfcChar& c : parts) out.push_back(c.cp);
}

bool IsStableNfc(const std::vector<NfcChar>& text) {
  return std::all_of(text.begin(), text.end(), [](const NfcChar& c) { return Stable(c.cp); });
}

void NormalizeNfc(std::vector<NfcChar>& text) {
  const std::size_t n = text.size();
  std::size_t unstable = 0;
  while (unstable < n && Stable(text[unstable].cp)) ++unstable;
  if (unstable == n) return;

  std::vector<NfcChar> out;
  out.reserve(n + n / 4);
  std::vector<NfcChar> segment;
  std::size_t copied = 0;  // text before this is in out
  while (unstable < n) {
    // The stable character before a mark may take it.
    const std::size_t start = unstable > copied ? unstable - 1 : unstable;
    std::size_t end = unstable + 1;
    while (end < n && !Stable(text[end].cp)) ++end;
    out.insert(out.end(), text.begin() + static_cast<std::ptrdiff_t>(copied),
               text.begin() + static_cast<std::ptrdiff_t>(start));
    segment.clear();
    for (std::size_t i = start; i < end; ++i) Decompose(text[i], segment);
    Reorder(segment);
    Compose(segment, out);
    copied = end;
    unstable = end;
    while (unstable < n && Stable(text[unstable].cp)) ++unstable;
  }
  out.insert(out.end(), text.begin() + static_cast<std::ptrdiff_t>(copied), text.end());
  text.swap(out);
}

}  // namespace qv::detail
