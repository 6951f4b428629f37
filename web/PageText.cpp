/*
 * Keeps a file's font ahead of the built-in one in a chain, and lays text out with a chain,
 * rereading the source bytes behind replacement glyphs to list what could not be drawn.
 */
#include "PageText.h"

#include "qv/FontChain.h"
#include "text/Utf8Decode.h"
#include "text/Utf8Encode.h"

namespace qvweb {

bool PageFonts::Load(std::string_view bytes, std::string_view name) {
  // Importing into a new object leaves font_ and chain_ untouched when the read fails.
  auto font = std::make_shared<qv::CodePointFont>();
  if (!font->Import(bytes, qv::FontFormat::kUnknown, name)) {
    error_ = font->Reason();
    return false;
  }
  error_.clear();
  font_ = std::move(font);
  // A fresh chain drops the font loaded before, which would otherwise stay on as second.
  chain_ = qv::FontChain();
  chain_.Insert(0, font_);
  return true;
}

void PageFonts::Clear() {
  font_.reset();
  error_.clear();
  chain_ = qv::FontChain();
}

PageText LayOutPageText(std::string_view utf8, const qv::TextBlockOptions& options,
                        const qv::FontChain& chain) {
  PageText text;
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
    // UTF-8 lead and continuation bytes differ, so a match is a whole character: an emoji replaced
    // twice is listed once, though replaced counts 2.
    if (text.missing.find(piece) == std::string::npos) text.missing += piece;
  }
  return text;
}

}  // namespace qvweb
