#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "qv/CodePointFont.h"
#include "qv/FontChain.h"
#include "qv/TextBlock.h"

namespace qvweb {

/// The fonts the page lays its text out with: a font read from a file the
/// page was given (a URL, or a file picked), if any, ahead of the built-in
/// font.
class PageFonts {
 public:
  /// Reads bytes as a font file of any format qv::CodePointFont::Import
  /// knows (told apart by the bytes; name, the file's name without folder
  /// and extension, names a font whose file gives none, and a Hershey
  /// font's set). On success the font leads the chain; otherwise the chain
  /// stays as it was and Error() says why. Throws only std::bad_alloc.
  bool Load(std::string_view bytes, std::string_view name);
  /// Back to the built-in font alone. Throws only std::bad_alloc.
  void Clear();

  const qv::FontChain& Chain() const noexcept { return chain_; }
  /// The font read from a file; null when none leads the chain.
  const qv::CodePointFont* Font() const noexcept { return font_.get(); }
  /// Why the last Load failed; "" after one that did not.
  const std::string& Error() const noexcept { return error_; }

 private:
  qv::FontChain chain_;
  std::shared_ptr<const qv::CodePointFont> font_;
  std::string error_;
};

/// The text box's UTF-8 laid out by code point with the page's fonts:
/// every character they cannot draw, nor a substitute for it, is drawn as
/// '?'.
struct PageText {
  qv::TextBlock block;
  /// Characters replaced, counted each time they occur.
  unsigned replaced = 0;
  /// The replaced characters, each once, in UTF-8, in order of appearance
  /// (U+FFFD for ill-formed bytes).
  std::string missing;
};

/// Lays utf8 out with options and chain (qv::TextBlock::FromUtf8). Throws
/// only std::bad_alloc.
PageText LayOutPageText(std::string_view utf8, const qv::TextBlockOptions& options,
                        const qv::FontChain& chain);

}  // namespace qvweb
