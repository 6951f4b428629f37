#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "qv/GlRenderer.h"
#include "qv/TextBlock.h"
#include "qv/VelString.h"

namespace qvweb {

/// Queues a TextBlock on a GlRenderer glyph by glyph: each placed glyph is a
/// one-character VelString under a matrix of its own that puts it where the
/// block places it (moved, scaled for digits side by side, turned for
/// vertical columns). The renderer still draws the whole frame in one call.
/// It keeps the one-character texts it made, one per font code.
class BlockGlyphs {
 public:
  /// Queues block, laid out from shiftJis with the default font; mvp takes
  /// the block's frame to clip space. Throws what VelString's layout throws.
  void Add(qv::GlRenderer& renderer, const qv::TextBlock& block, const std::string& shiftJis,
           const qv::Mat4& mvp, const qv::GlRenderer::StrokeStyle& style);

  /// Calls f(glyph, toBlock) for each placed glyph that has segments: its
  /// one-character text and the matrix from that text's frame to the block's.
  template <typename F>
  void ForEach(const qv::TextBlock& block, const std::string& shiftJis, F&& f) {
    for (std::uint32_t i = 0; i < block.GetGlyphCount(); ++i) {
      const qv::PlacedGlyph& g = block.GetGlyph(i);
      const qv::VelString& glyph = Glyph(g, shiftJis);
      if (glyph.GetStrokeCount() != 0 && glyph.GetStroke(0).GetNumSegments() != 0)
        f(glyph, GlyphToBlock(g));
    }
  }

  /// The matrix from a one-character VelString's frame to where g stands in
  /// its block's frame.
  static qv::Mat4 GlyphToBlock(const qv::PlacedGlyph& g);

 private:
  const qv::VelString& Glyph(const qv::PlacedGlyph& glyph, const std::string& shiftJis);

  std::map<std::int32_t, qv::VelString> m_glyphs;
};

}  // namespace qvweb
