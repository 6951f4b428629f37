#pragma once
// How much of each Unicode block a font chain draws: as the characters
// themselves, by a substitute, or not at all.
#include <cstdint>
#include <string>
#include <vector>

#include "UnicodeBlocks.h"
#include "qv/FontChain.h"

namespace qvfont {

/// What the chain makes of one character laid out alone as UTF-8.
enum class Drawn { kItself, kSubstitute, kMissing };
Drawn DrawnAs(const qv::FontChain& chain, char32_t cp);

struct BlockCoverage {
  UnicodeBlock block;
  std::uint32_t assigned = 0;  // characters, surrogates and private use left out
  std::uint32_t itself = 0;
  std::uint32_t substituted = 0;
  std::uint32_t missing = 0;
};

/// The coverage of every block that has assigned characters, in block order.
std::vector<BlockCoverage> Coverage(const qv::FontChain& chain);

/// The table that `qvstroke-font coverage` prints: a row per block that the
/// chain draws something of (every block with all), then the totals.
std::string CoverageTable(const std::vector<BlockCoverage>& blocks, bool all);

}  // namespace qvfont
