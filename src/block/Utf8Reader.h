#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "block/BlockText.h"
#include "qv/FontChain.h"
#include "qv/TextBlock.h"

namespace qv::detail {

// What a UTF-8 text needed in place of its own characters.
struct Utf8Counts {
  std::uint32_t replaced = 0;
  std::uint32_t substituted = 0;
  std::size_t firstReplaced = std::string_view::npos;
};

// Reads UTF-8 text into units, glyphs and lines for placing: the front end
// of TextBlock::FromUtf8. Appends the glyphs' segments to segments, in block
// units. Throws VelException as FromUtf8 documents.
Utf8Counts ReadUtf8(std::string_view utf8, const TextBlockOptions& options, const FontChain& chain,
                    std::vector<Segment2i>& segments, BlockText& out);

}  // namespace qv::detail
