#pragma once

#include <string>
#include <string_view>

namespace qvweb {

/// The text box's UTF-8 made ready for layout: every character the built-in
/// font cannot draw (no Shift_JIS form, or no glyph) becomes '?'.
struct PageText {
  std::string shiftJis;
  /// Characters replaced, counted each time they occur.
  unsigned replaced = 0;
  /// The replaced characters, each once, in UTF-8, in order of appearance.
  std::string missing;
};

/// Converts utf8 with the default font, which must be initialized. Throws
/// only std::bad_alloc.
PageText PreparePageText(std::string_view utf8);

}  // namespace qvweb
