#include "PageText.h"

#include "qv/FontChain.h"
#include "text/Utf8Decode.h"
#include "text/Utf8Encode.h"

namespace qvweb {

PageText LayOutPageText(std::string_view utf8, const qv::TextBlockOptions& options) {
  PageText text;
  const qv::FontChain chain;
  text.block = qv::TextBlock::FromUtf8(utf8, options, chain);
  text.replaced = text.block.GetReplacedCount();
  // The text's own character at each replacement (a tab's two spaces are
  // never replaced, so each offset comes once).
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  for (std::uint32_t i = 0; i < text.block.GetGlyphCount(); ++i) {
    const qv::PlacedGlyph& g = text.block.GetGlyph(i);
    if (g.codePoint != chain.GetReplacement()) continue;
    const qv::detail::Utf8Sequence s = qv::detail::DecodeUtf8(bytes, utf8.size(), g.byteOffset);
    if (s.valid && s.codePoint == chain.GetReplacement()) continue;  // the text's own '?'
    std::string piece;
    qv::detail::AppendUtf8(s.valid ? s.codePoint : U'\uFFFD', piece);
    if (text.missing.find(piece) == std::string::npos) text.missing += piece;
  }
  return text;
}

}  // namespace qvweb
