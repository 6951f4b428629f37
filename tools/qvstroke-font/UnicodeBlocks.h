#pragma once
// The Unicode blocks and their assigned characters, from the generated
// table (scripts/make-unicode-blocks.py).
#include <cstddef>
#include <string>
#include <vector>

namespace qvfont {

struct UnicodeBlock {
  char32_t first;
  char32_t last;
  const char* name;
};

struct AssignedRange {
  char32_t first;
  char32_t last;
};

extern const std::size_t kUnicodeBlockCount;
extern const UnicodeBlock kUnicodeBlocks[];  // ascending
extern const std::size_t kAssignedRangeCount;
extern const AssignedRange kAssignedRanges[];  // ascending, apart

/// The assigned characters of block (surrogates and private use left
/// out), ascending.
std::vector<char32_t> AssignedIn(const UnicodeBlock& block);

/// The block named name (case and the spaces, hyphens and underscores in it
/// do not matter, as Unicode matches block names), or given as a range
/// "0100-017F" (hexadecimal, within one block or not). Returns false when
/// there is none.
bool FindBlock(const std::string& name, UnicodeBlock& block);

}  // namespace qvfont
