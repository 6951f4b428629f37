// The capsule program. Each instance is four consecutive segments, each a
// quad of four vertices (0-3, 4-7, ...) expanded on screen to width + a
// one-pixel margin around the segment; the fragment shader's coverage is
// the distance to the segment, so ends are round and edges smooth. Neighbouring segments
// of the same text come along so that where they overlap only the one
// covering a pixel most blends it. Several segments to an instance fill
// the lanes a software vertex stage runs at once, and share its fixed work
// per instance.
#include "render/Shaders.h"

namespace qv::render {
namespace {

static_assert(kSegmentsPerInstance == 4, "the vertex shader picks among four segments");

constexpr const char* kDesktopHeader = "#version 330 core\n";
constexpr const char* kEsHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n"
    "precision highp sampler2D;\n";

constexpr const char* kVertexBody = R"(
in vec3 aPrevA;
in vec3 aPrevB;
in vec3 aA0;
in vec3 aB0;
in vec3 aA1;
in vec3 aB1;
in vec3 aA2;
in vec3 aB2;
in vec3 aA3;
in vec3 aB3;
in vec3 aNextA;
in vec3 aNextB;
uniform sampler2D uTexts;
uniform vec4 uViewport;  // origin and size in window pixels
uniform int uTextBase;
flat out vec4 vSeg;  // ends of this segment, window pixels
flat out vec4 vFar;  // far ends of the previous and the next segment
flat out vec4 vColor;
flat out float vHalf;

vec4 gColumn0, gColumn1, gColumn3;  // the text's matrix, z column left out

#ifdef UNIFORM_TEXTS
uniform vec4 uRecords[UNIFORM_TEXTS * TEXELS_PER_TEXT];
vec4 Texel(int text, int k) { return uRecords[text * TEXELS_PER_TEXT + k]; }
#else
vec4 Texel(int text, int k) {
  return texelFetch(uTexts, ivec2((text % TEXTS_PER_ROW) * TEXELS_PER_TEXT + k, text / TEXTS_PER_ROW), 0);
}
#endif

// Window position and NDC depth of a point of the text's frame; w < 0 when
// it lies behind the eye.
vec4 Project(vec2 p) {
  vec4 c = gColumn0 * p.x + gColumn1 * p.y + gColumn3;
  if (c.w <= 0.0) return vec4(0.0, 0.0, 0.0, -1.0);
  vec3 ndc = c.xyz / c.w;
  return vec4(uViewport.xy + (ndc.xy * 0.5 + 0.5) * uViewport.zw, ndc.z, 1.0);
}

const vec2 kNowhere = vec2(-1e9);

// The far end of a neighbour that joins this segment at the end it shares
// (same text, same point); kNowhere when it does not.
vec2 Neighbour(vec3 shared, vec3 mine, vec3 other) {
  if (shared != mine) return kNowhere;
  vec4 p = Project(other.xy);
  return p.w < 0.0 ? kNowhere : p.xy;
}

void main() {
  // This vertex's segment and its neighbours among the instance's four.
  int k = gl_VertexID >> 2;
  vec3 prevA = k == 0 ? aPrevA : k == 1 ? aA0 : k == 2 ? aA1 : aA2;
  vec3 prevB = k == 0 ? aPrevB : k == 1 ? aB0 : k == 2 ? aB1 : aB2;
  vec3 aA = k == 0 ? aA0 : k == 1 ? aA1 : k == 2 ? aA2 : aA3;
  vec3 aB = k == 0 ? aB0 : k == 1 ? aB1 : k == 2 ? aB2 : aB3;
  vec3 nextA = k == 0 ? aA1 : k == 1 ? aA2 : k == 2 ? aA3 : aNextA;
  vec3 nextB = k == 0 ? aB1 : k == 1 ? aB2 : k == 2 ? aB3 : aNextB;
  int corner = gl_VertexID & 3;
  int text = max(int(aA.z), 0) + uTextBase;
  gColumn0 = Texel(text, 0);
  gColumn1 = Texel(text, 1);
  gColumn3 = Texel(text, 2);
  float width = Texel(text, 4).x;
  vColor = Texel(text, 3);
  vColor.a *= clamp(width, 0.0, 1.0);
  vHalf = max(width, 1.0) * 0.5;
  vec4 a = Project(aA.xy);
  vec4 b = Project(aB.xy);
  // The ends' z carry text indices (the first) and 0 (the second).
  vFar = vec4(Neighbour(vec3(prevB.xy, prevA.z), vec3(aA.xy, aA.z), prevA),
              Neighbour(vec3(nextA.xy, nextA.z), vec3(aB.xy, aA.z), nextB));
  vSeg = vec4(a.xy, b.xy);
  // Pads (text -1) fill the last instance's empty places.
  if (a.w < 0.0 || b.w < 0.0 || width <= 0.0 || aA.z < 0.0) {
    gl_Position = vec4(2.0, 2.0, 2.0, 1.0);  // all four corners alike: nothing drawn
    return;
  }
  vec2 d = b.xy - a.xy;
  float len = length(d);
  vec2 dir = len > 1e-4 ? d / len : vec2(1.0, 0.0);
  vec2 across = vec2(-dir.y, dir.x);
  float reach = vHalf + 1.0;
  float u = corner >= 2 ? 1.0 : 0.0;
  float v = (corner & 1) == 1 ? 1.0 : -1.0;
  vec2 win = mix(a.xy, b.xy, u) + dir * (u * 2.0 - 1.0) * reach + across * v * reach;
  gl_Position = vec4((win - uViewport.xy) / uViewport.zw * 2.0 - 1.0, mix(a.z, b.z, u), 1.0);
}
)";

constexpr const char* kFragmentBody = R"(
flat in vec4 vSeg;
flat in vec4 vFar;
flat in vec4 vColor;
flat in float vHalf;
out vec4 fragColor;

// 1 inside the capsule, 0 outside, a one-pixel ramp across its edge.
float Coverage(vec2 p, vec4 s) {
  vec2 pa = p - s.xy;
  vec2 ba = s.zw - s.xy;
  float h = clamp(dot(pa, ba) / max(dot(ba, ba), 1e-6), 0.0, 1.0);
  return clamp(vHalf + 0.5 - length(pa - ba * h), 0.0, 1.0);
}

void main() {
  vec2 p = gl_FragCoord.xy;
  float c = Coverage(p, vSeg);
  // Of two neighbours covering a pixel, the one covering it more draws it
  // (the later one on a tie), so overlaps are blended once.
  float before = vFar.x > -1e8 ? Coverage(p, vec4(vFar.xy, vSeg.xy)) : 0.0;
  float after = vFar.z > -1e8 ? Coverage(p, vec4(vSeg.zw, vFar.zw)) : 0.0;
  if (c <= 0.0 || c < before || c <= after) discard;
  fragColor = vec4(vColor.rgb, vColor.a * c);
}
)";

}  // namespace

const char* const kAttributeNames[kAttributeCount] = {
    "aPrevA", "aPrevB", "aA0", "aB0", "aA1", "aB1", "aA2", "aB2", "aA3", "aB3", "aNextA", "aNextB"};

const std::uint16_t kInstanceIndices[kIndicesPerInstance] = {
    0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7, 8, 9, 10, 10, 9, 11, 12, 13, 14, 14, 13, 15};

std::string VertexShader(bool es, bool uniformRecords) {
  return std::string(es ? kEsHeader : kDesktopHeader) + "#define TEXELS_PER_TEXT " +
         std::to_string(kTexelsPerText) + "\n#define TEXTS_PER_ROW " +
         std::to_string(kTextsPerRow) + "\n" +
         (uniformRecords ? "#define UNIFORM_TEXTS " + std::to_string(kUniformTexts) + "\n" : "") +
         kVertexBody;
}

std::string FragmentShader(bool es) {
  return std::string(es ? kEsHeader : kDesktopHeader) + kFragmentBody;
}

}  // namespace qv::render
