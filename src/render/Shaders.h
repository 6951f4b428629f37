#pragma once
// The renderer's GLSL program, in the two dialects it runs in.
#include <cstdint>
#include <string>

namespace qv::render {

/// Per-text records: kTexelsPerText RGBA32F texels each, kTextsPerRow to a
/// row of the record texture (kRecordTextureWidth texels wide).
/// Texels 0-2: columns 0, 1 and 3 of the matrix from the text's frame to
/// clip space (the frame is flat, so column 2 never counts; labels get a
/// matrix of their own made on the CPU); texel 3: colour; texel 4: (width
/// in pixels, 0, 0, 0).
constexpr int kTexelsPerText = 5;
constexpr int kTextsPerRow = 128;
/// Frames of up to kUniformTexts texts pass their records in a uniform
/// array instead (cheaper to read than texels), within the 256 vectors that
/// GLSL ES 3.00 guarantees a vertex shader.
constexpr int kUniformTexts = 32;
constexpr int kRecordTextureWidth = kTexelsPerText * kTextsPerRow;

/// Each instance draws kSegmentsPerInstance consecutive segments of the
/// stream; its attributes are the segment before them, the two, and the one
/// after, each two vec3 (x, y, text index in the first z).
constexpr int kSegmentsPerInstance = 4;
constexpr int kAttributeCount = 2 * (kSegmentsPerInstance + 2);
extern const char* const kAttributeNames[kAttributeCount];

/// The two triangles of each segment's quad, as indices of an instance's
/// vertices.
constexpr int kIndicesPerInstance = 6 * kSegmentsPerInstance;
extern const std::uint16_t kInstanceIndices[kIndicesPerInstance];

/// The vertex and fragment shaders for GLSL 3.30 core or GLSL ES 3.00; the
/// vertex shader reads the records from the uniform array uRecords when
/// uniformRecords, else from the texture uTexts.
std::string VertexShader(bool es, bool uniformRecords);
std::string FragmentShader(bool es);

}  // namespace qv::render
