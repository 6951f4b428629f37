#include "BlockGlyphs.h"

#include "Camera.h"

namespace qvweb {
namespace {

// A one-character VelString draws its glyph's point (gx, gy) at (2 + gx, gy).
constexpr float kCellX = 2.0f;

}  // namespace

qv::Mat4 BlockGlyphs::GlyphToBlock(const qv::PlacedGlyph& g) {
  qv::Mat4 m{};
  m.m[10] = 1.0f;
  m.m[15] = 1.0f;
  if (g.quarterTurns == 0) {  // (x + s gx, y + gy)
    m.m[0] = g.scaleX;
    m.m[5] = 1.0f;
    m.m[12] = g.x - kCellX * g.scaleX;
    m.m[13] = g.y;
  } else {  // turned clockwise: (x + gy, y - s gx)
    m.m[1] = -g.scaleX;
    m.m[4] = 1.0f;
    m.m[12] = g.x;
    m.m[13] = g.y + kCellX * g.scaleX;
  }
  return m;
}

const qv::VelString& BlockGlyphs::Glyph(const qv::PlacedGlyph& glyph, const std::string& shiftJis) {
  const auto it = m_glyphs.find(glyph.code);
  if (it != m_glyphs.end()) return it->second;
  // A single-byte code is its byte (a tab's spaces included); a double-byte
  // one is the pair where its character starts.
  const std::string bytes = glyph.code <= 0xFF ? std::string(1, static_cast<char>(glyph.code))
                                               : shiftJis.substr(glyph.byteOffset, 2);
  return m_glyphs.emplace(glyph.code, qv::VelString(bytes)).first->second;
}

void BlockGlyphs::Add(qv::GlRenderer& renderer, const qv::TextBlock& block,
                      const std::string& shiftJis, const qv::Mat4& mvp,
                      const qv::GlRenderer::StrokeStyle& style) {
  ForEach(block, shiftJis, [&](const qv::VelString& glyph, const qv::Mat4& toBlock) {
    renderer.Add(glyph, Multiply(mvp, toBlock), style);
  });
}

}  // namespace qvweb
