/*
 * Turns UTF-8 text into line segments that know their neighbours, and keeps the numbered font
 * chains to lay it out with. LayOut leaves the layout to qv::TextBlock, then AddSegments repacks
 * the block's vertices and MissingCharacters goes back to the text for what was replaced.
 * FontTable appends to its two vectors together, so one number finds both a chain and its file's
 * font. A reference from Chain holds only until the next successful Load, which may move the
 * chains.
 */
#include "StrokeLayout.h"

#include "qv/VelException.h"
#include "text/Utf8Decode.h"

namespace qvthree {
namespace {

// Fills in each segment's neighbours (see kFloatsPerSegment) from the block's
// line vertices (6 floats per segment).
void AddSegments(const std::vector<float>& vertices, std::vector<float>& out) {
  const std::size_t count = vertices.size() / 6;
  out.resize(count * kFloatsPerSegment);
  auto at = [&](std::size_t i, int k) { return vertices[i * 6 + k]; };
  for (std::size_t i = 0; i < count; ++i) {
    float* s = &out[i * kFloatsPerSegment];
    s[0] = at(i, 0), s[1] = at(i, 1), s[2] = at(i, 3), s[3] = at(i, 4);
    // Ends must match exactly, and only adjacent segments are compared, so a closed stroke's last
    // segment is not linked to its first. For (0,0)-(4,0) then (4,0)-(4,3), the first gets (4,3)
    // as its after, the second (0,0) as its before.
    const bool before = i > 0 && at(i - 1, 3) == s[0] && at(i - 1, 4) == s[1];
    const bool after = i + 1 < count && at(i + 1, 0) == s[2] && at(i + 1, 1) == s[3];
    s[4] = before ? at(i - 1, 0) : kNoNeighbour;
    s[5] = before ? at(i - 1, 1) : kNoNeighbour;
    s[6] = after ? at(i + 1, 3) : kNoNeighbour;
    s[7] = after ? at(i + 1, 4) : kNoNeighbour;
  }
}

// The characters drawn as the replacement, each once: a glyph of the
// replacement whose own character in the text is another one.
std::string MissingCharacters(std::string_view utf8, const qv::TextBlock& block,
                              char32_t replacement) {
  std::string missing;
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  for (std::uint32_t i = 0; i < block.GetGlyphCount(); ++i) {
    const qv::PlacedGlyph& g = block.GetGlyph(i);
    if (g.codePoint != replacement || g.byteOffset >= utf8.size()) continue;
    const qv::detail::Utf8Sequence s = qv::detail::DecodeUtf8(bytes, utf8.size(), g.byteOffset);
    // A replacement character that the text itself contains was not replaced.
    if (s.valid && s.codePoint == replacement) continue;
    const std::string ch =
        s.valid ? std::string(utf8.substr(g.byteOffset, s.length)) : "\xEF\xBF\xBD";
    // Searching by bytes is enough: no UTF-8 sequence starts inside another.
    if (missing.find(ch) == std::string::npos) missing += ch;
  }
  return missing;
}

}  // namespace

// Slot 0 is taken from the start, so Load's numbers begin at 1 and 0 can mean failure.
FontTable::FontTable() : chains_(1), fonts_(1) {}

int FontTable::Load(std::string_view bytes, std::string_view name) {
  auto font = std::make_shared<qv::CodePointFont>();
  if (!font->Import(bytes, qv::FontFormat::kUnknown, name)) {
    error_ = font->Reason();
    return 0;
  }
  error_.clear();
  qv::FontChain chain;
  // Passes a copy of the pointer, as fonts_ takes the original below.
  chain.Insert(0, font);
  chains_.push_back(std::move(chain));
  fonts_.push_back(std::move(font));
  return static_cast<int>(chains_.size() - 1);
}

const qv::FontChain& FontTable::Chain(int id) const noexcept {
  return id > 0 && static_cast<std::size_t>(id) < chains_.size() ? chains_[id] : chains_[0];
}

const qv::CodePointFont* FontTable::Font(int id) const noexcept {
  return id > 0 && static_cast<std::size_t>(id) < fonts_.size() ? fonts_[id].get() : nullptr;
}

Layout LayOut(std::string_view utf8, const qv::TextBlockOptions& options,
              const qv::FontChain& chain) {
  Layout out;
  qv::TextBlock block;
  try {
    block = qv::TextBlock::FromUtf8(utf8, options, chain);
  } catch (const qv::VelException& e) {
    out.error = e.message;
    return out;
  }
  std::vector<float> vertices;
  block.AppendLineVertices(vertices);
  AddSegments(vertices, out.segments);
  out.width = block.GetWidth();
  out.height = block.GetHeight();
  out.lines = block.GetLineCount();
  out.replaced = block.GetReplacedCount();
  out.missing = MissingCharacters(utf8, block, chain.GetReplacement());
  return out;
}

}  // namespace qvthree
