/*
 * Turns what a user typed into a block of code points, then lists the assigned characters in it.
 * FindBlock tries a hexadecimal range first and falls back to the name table; AssignedIn accepts
 * either result, since it uses just the two bounds.
 */
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "UnicodeBlocks.h"

namespace qvfont {
namespace {

// A block name as Unicode matches them (UAX #44 loose matching): case,
// spaces, hyphens and underscores ignored.
std::string Loose(const std::string& name) {
  std::string out;
  for (const char c : name)
    if (c != ' ' && c != '-' && c != '_')
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Six digits at most keep the value well within unsigned long, and out is written only on success.
bool ParseHex(const std::string& s, char32_t& out) {
  if (s.empty() || s.size() > 6) return false;
  char* end = nullptr;
  const unsigned long v = std::strtoul(s.c_str(), &end, 16);
  if (*end != '\0' || v > 0x10FFFF) return false;
  out = static_cast<char32_t>(v);
  return true;
}

}  // namespace

std::vector<char32_t> AssignedIn(const UnicodeBlock& block) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < kAssignedRangeCount; ++i) {
    const AssignedRange& r = kAssignedRanges[i];
    // Walks the overlap of the two ranges; when they are apart, the start lies beyond the end and
    // nothing is added.
    for (char32_t cp = std::max(r.first, block.first); cp <= std::min(r.last, block.last); ++cp)
      out.push_back(cp);
  }
  return out;
}

bool FindBlock(const std::string& name, UnicodeBlock& block) {
  const std::size_t dash = name.find('-');
  char32_t first = 0;
  char32_t last = 0;
  // A hyphen alone does not make a range: "Latin Extended-A" fails ParseHex on its left part and
  // goes on to the name search. A range gets a null name.
  if (dash != std::string::npos && ParseHex(name.substr(0, dash), first) &&
      ParseHex(name.substr(dash + 1), last) && first <= last) {
    block = UnicodeBlock{first, last, nullptr};
    return true;
  }
  const std::string wanted = Loose(name);
  for (std::size_t i = 0; i < kUnicodeBlockCount; ++i) {
    if (Loose(kUnicodeBlocks[i].name) == wanted) {
      block = kUnicodeBlocks[i];
      return true;
    }
  }
  return false;
}

}  // namespace qvfont
