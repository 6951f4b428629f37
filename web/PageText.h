#pragma once

#include <string>
#include <string_view>

#include "qv/TextBlock.h"

namespace qvweb {

/// The text box's UTF-8 laid out by code point with the built-in font:
/// every character the font cannot draw, nor a substitute for it, is drawn
/// as '?'.
struct PageText {
  qv::TextBlock block;
  /// Characters replaced, counted each time they occur.
  unsigned replaced = 0;
  /// The replaced characters, each once, in UTF-8, in order of appearance
  /// (U+FFFD for ill-formed bytes).
  std::string missing;
};

/// Lays utf8 out with options (qv::TextBlock::FromUtf8). Throws only
/// std::bad_alloc.
PageText LayOutPageText(std::string_view utf8, const qv::TextBlockOptions& options);

}  // namespace qvweb
