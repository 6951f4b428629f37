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

 private:
  const qv::VelString& Glyph(const qv::PlacedGlyph& glyph, const std::string& shiftJis);

  std::map<std::int32_t, qv::VelString> m_glyphs;
};

}  // namespace qvweb
