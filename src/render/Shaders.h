#pragma once
// The renderer's GLSL program, in the two dialects it runs in.
#include <string>

namespace qv::render {

/// Per-text records: kTexelsPerText RGBA32F texels each, kTextsPerRow to a
/// row of the record texture (kRecordTextureWidth texels wide).
/// Texels 0-3: the matrix's columns (texts) or, for labels, the anchor in
/// clip space and (pixels per unit, offset x, offset y, 0); texel 4: colour;
/// texel 5: (width in pixels, 1 for a label else 0, 0, 0).
constexpr int kTexelsPerText = 8;
constexpr int kTextsPerRow = 128;
constexpr int kRecordTextureWidth = kTexelsPerText * kTextsPerRow;

/// Instance attributes: the previous, this and the next segment of the
/// stream, each two vec3 (x, y, text index in the first z).
constexpr int kAttributeCount = 6;
extern const char* const kAttributeNames[kAttributeCount];

/// The vertex and fragment shaders for GLSL 3.30 core or GLSL ES 3.00.
std::string VertexShader(bool es);
std::string FragmentShader(bool es);

}  // namespace qv::render
