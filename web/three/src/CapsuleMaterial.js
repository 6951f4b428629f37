// The capsule shader of qvstroke's renderer as three.js materials. Each
// segment is a quad (six vertices, no vertex attributes: gl_VertexID picks
// the segment and the corner) expanded on screen to the stroke width plus a
// one-pixel margin; the fragment's coverage is its distance to the segment,
// so the ends are round and the edges anti-aliased. The segments are read
// from a float texture: one plain draw of many small quads rather than an
// instance per segment, which a software vertex stage runs far faster. A
// segment that joins the one before or after it (they share an end) knows
// that one's far end: where both cover a pixel, only the one covering it more
// draws it, so translucent strokes show no darker blobs at their joins.
import * as THREE from 'three';

// Window pixels: the viewport, and the fragment's coverage by a capsule.
const kShared = /* glsl */ `
uniform highp sampler2D uSegments;  // TEXELS texels a segment, ROW texels a row
uniform vec4 uViewport;  // origin and size of the viewport, device pixels
uniform float uWidth;    // stroke width, device pixels
flat out vec4 vSeg;      // this segment's ends, window pixels
flat out vec4 vFar;      // far ends of the joining segments (x below -1e8: none)
flat out float vHalf;    // half the drawn width
flat out float vAlpha;   // below 1 for strokes thinner than a pixel
const float kNone = -1e8;

vec2 ToWindow(vec4 clip) {
  return uViewport.xy + (clip.xy / clip.w * 0.5 + 0.5) * uViewport.zw;
}

// The corner of the segment a..b (window pixels) this vertex stands on:
// corner.x 0 at a, 1 at b; corner.y -1 or 1 across.
vec2 Corner(vec2 a, vec2 b, vec2 corner) {
  vec2 d = b - a;
  float len = length(d);
  vec2 dir = len > 1e-4 ? d / len : vec2(1.0, 0.0);
  vec2 across = vec2(-dir.y, dir.x);
  float reach = vHalf + 1.0;
  return mix(a, b, corner.x) + dir * (corner.x * 2.0 - 1.0) * reach + across * corner.y * reach;
}

vec4 Outside() { return vec4(2.0, 2.0, 2.0, 1.0); }  // all corners alike: nothing drawn

void SetStroke() {
  vAlpha = clamp(uWidth, 0.0, 1.0);
  vHalf = max(uWidth, 1.0) * 0.5;
}

// Texel k of this vertex's segment.
vec4 Texel(int k) {
  int i = gl_VertexID / 6 * TEXELS + k;
  return texelFetch(uSegments, ivec2(i % ROW, i / ROW), 0);
}

// This vertex's corner of its quad: x 0 at the segment's start, 1 at its
// end; y -1 or 1 across. Two triangles, 0 1 2 and 2 1 3.
vec2 QuadCorner() {
  int k = gl_VertexID % 6;
  int corner = k < 3 ? k : k == 3 ? 2 : k == 4 ? 1 : 3;
  return vec2(corner >= 2 ? 1.0 : 0.0, (corner & 1) == 1 ? 1.0 : -1.0);
}
`;

const kTextVertex = /* glsl */ `
#include <common>
#include <fog_pars_vertex>
#include <clipping_planes_pars_vertex>
uniform vec3 uFrame;  // world units per font unit, then the frame's offset
uniform mat4 uProjectionInverse;
${kShared}

vec4 Clip(vec2 p) {
  return projectionMatrix * (modelViewMatrix * vec4(p * uFrame.x + uFrame.yz, 0.0, 1.0));
}

vec2 Far(vec2 p) {
  if (p.x < kNone) return vec2(kNone * 10.0);
  vec4 c = Clip(p);
  return c.w <= 0.0 ? vec2(kNone * 10.0) : ToWindow(c);
}

void main() {
  SetStroke();
  vec4 aSegment = Texel(0);     // font units, the text's frame
  vec4 aNeighbours = Texel(1);  // far ends of the joining segments
  vec2 corner = QuadCorner();
  vec4 a = Clip(aSegment.xy);
  vec4 b = Clip(aSegment.zw);
  if (a.w <= 0.0 || b.w <= 0.0 || uWidth <= 0.0) {
    gl_Position = Outside();
    return;
  }
  vSeg = vec4(ToWindow(a), ToWindow(b));
  vFar = vec4(Far(aNeighbours.xy), Far(aNeighbours.zw));
  vec2 window = Corner(vSeg.xy, vSeg.zw, corner);
  float z = mix(a.z / a.w, b.z / b.w, corner.x);
  vec2 ndc = (window - uViewport.xy) / uViewport.zw * 2.0 - 1.0;
  gl_Position = vec4(ndc, z, 1.0);
  // The view-space point under this corner, for fog and clipping planes.
  vec4 view = uProjectionInverse * gl_Position;
  vec4 mvPosition = vec4(view.xyz / view.w, 1.0);
  #include <clipping_planes_vertex>
  #include <fog_vertex>
}
`;

const kLabelVertex = /* glsl */ `
#include <common>
#include <fog_pars_vertex>
#include <clipping_planes_pars_vertex>
uniform float uPixelsPerUnit;
flat out vec4 vColor;
${kShared}

vec2 Far(vec2 anchor, vec2 p) {
  return p.x < kNone ? vec2(kNone * 10.0) : anchor + p * uPixelsPerUnit;
}

void main() {
  SetStroke();
  vec4 aSegment = Texel(0);     // font units from the label's anchor point, Y up
  vec4 aNeighbours = Texel(1);
  vec3 aAnchor = Texel(2).xyz;  // the object's frame
  vColor = Texel(3);            // the label's colour (red below 0: the object's) and opacity
  vec2 corner = QuadCorner();
  vec4 mvPosition = modelViewMatrix * vec4(aAnchor, 1.0);
  vec4 c = projectionMatrix * mvPosition;
  if (c.w <= 0.0 || uWidth <= 0.0) {
    gl_Position = Outside();
    return;
  }
  // Upright and facing the screen, a fixed size in pixels; the whole label
  // is at its anchor's depth, and clipped and fogged as its anchor is.
  vec2 anchor = ToWindow(c);
  vSeg = vec4(anchor + aSegment.xy * uPixelsPerUnit, anchor + aSegment.zw * uPixelsPerUnit);
  vFar = vec4(Far(anchor, aNeighbours.xy), Far(anchor, aNeighbours.zw));
  vec2 window = Corner(vSeg.xy, vSeg.zw, corner);
  vec2 ndc = (window - uViewport.xy) / uViewport.zw * 2.0 - 1.0;
  gl_Position = vec4(ndc, c.z / c.w, 1.0);
  #include <clipping_planes_vertex>
  #include <fog_vertex>
}
`;

const kFragment = (labels) => /* glsl */ `
#include <common>
#include <fog_pars_fragment>
#include <clipping_planes_pars_fragment>
flat in vec4 vSeg;
flat in vec4 vFar;
flat in float vHalf;
flat in float vAlpha;
${labels ? 'flat in vec4 vColor;' : ''}
uniform vec3 diffuse;
uniform float opacity;
out vec4 fragColor;
#define gl_FragColor fragColor

// 1 inside the capsule s (its two ends), 0 outside, a one-pixel ramp across its edge.
float Coverage(vec2 p, vec4 s) {
  vec2 pa = p - s.xy;
  vec2 ba = s.zw - s.xy;
  float h = clamp(dot(pa, ba) / max(dot(ba, ba), 1e-6), 0.0, 1.0);
  return clamp(vHalf + 0.5 - length(pa - ba * h), 0.0, 1.0);
}

void main() {
  #include <clipping_planes_fragment>
  vec2 p = gl_FragCoord.xy;
  float c = Coverage(p, vSeg);
  // Of two joining segments covering a pixel, the one covering it more
  // draws it (the later one on a tie), so the overlap is blended once.
  float before = vFar.x > -1e8 ? Coverage(p, vec4(vFar.xy, vSeg.xy)) : 0.0;
  float after = vFar.z > -1e8 ? Coverage(p, vec4(vSeg.zw, vFar.zw)) : 0.0;
  if (c <= 0.0 || c < before || c <= after) discard;
  ${labels ? 'vec4 color = vec4(vColor.r < 0.0 ? diffuse : vColor.rgb, opacity * vColor.a);'
           : 'vec4 color = vec4(diffuse, opacity);'}
  gl_FragColor = vec4(color.rgb, color.a * vAlpha * c);
  #include <tonemapping_fragment>
  #include <colorspace_fragment>
  #include <fog_fragment>
}
`;

/** Texels a row of a segment texture. */
export const kRow = 2048;

function material(vertexShader, fragmentShader, texels, uniforms, parameters) {
  const m = new THREE.ShaderMaterial({
    glslVersion: THREE.GLSL3,
    defines: {TEXELS: texels, ROW: kRow},
    vertexShader,
    fragmentShader,
    uniforms: THREE.UniformsUtils.merge([THREE.UniformsLib.fog, {
      diffuse: {value: new THREE.Color(0x000000)},
      opacity: {value: 1},
      uViewport: {value: new THREE.Vector4(0, 0, 1, 1)},
      uSegments: {value: null},
      uWidth: {value: 1.5},
      ...uniforms,
    }]),
    transparent: true,  // the edges are blended
    depthWrite: false,
    side: THREE.DoubleSide,  // a quad's winding follows its segment's direction on screen
    fog: true,
    clipping: true,
  });
  m.setValues(parameters);
  return m;
}

/** Texels a segment of a StrokeText and of StrokeLabels. */
export const kTextTexels = 2;
export const kLabelTexels = 4;

/** The material of a StrokeText. */
export function textMaterial(parameters = {}) {
  return material(kTextVertex, kFragment(false), kTextTexels, {
    uFrame: {value: new THREE.Vector3(1, 0, 0)},
    uProjectionInverse: {value: new THREE.Matrix4()},
  }, parameters);
}

/** The material of StrokeLabels. */
export function labelMaterial(parameters = {}) {
  return material(kLabelVertex, kFragment(true), kLabelTexels, {uPixelsPerUnit: {value: 1}},
                  parameters);
}

/**
 * Where the segments go: a geometry with no attributes (the shader reads
 * everything from the texture) drawing count quads, and a float texture of
 * room for at least capacity segments of texels texels each.
 */
export class SegmentStore {
  constructor(texels) {
    this.texels = texels;
    this.capacity = 0;
    this.texture = null;
    this.geometry = new THREE.BufferGeometry();
    this.geometry.setDrawRange(0, 0);
  }

  /** The texture's data for count segments (4 floats a texel), made anew
   * when count outgrows it (the old texture is disposed). */
  reserve(count) {
    if (count > this.capacity || !this.texture) {
      if (this.texture) this.texture.dispose();
      const rows = Math.max(1, Math.ceil(Math.max(count, this.capacity * 1.5) * this.texels / kRow));
      this.capacity = Math.floor(rows * kRow / this.texels);
      this.texture = new THREE.DataTexture(new Float32Array(rows * kRow * 4), kRow, rows,
                                           THREE.RGBAFormat, THREE.FloatType);
    }
    return this.texture.image.data;
  }

  /** Draws the first count segments of the data. */
  commit(count, material) {
    this.texture.needsUpdate = true;
    this.geometry.setDrawRange(0, count * 6);
    material.uniforms.uSegments.value = this.texture;
  }

  dispose() {
    this.geometry.dispose();
    if (this.texture) this.texture.dispose();
    this.texture = null;
    this.capacity = 0;
  }
}

/** Before each draw: the viewport and stroke width in device pixels, from
 * the renderer that draws. Returns device pixels per CSS pixel. */
export function setViewport(material, renderer, lineWidth) {
  renderer.getCurrentViewport(material.uniforms.uViewport.value);
  const ratio = renderer.getRenderTarget() ? 1 : renderer.getPixelRatio();
  material.uniforms.uWidth.value = lineWidth * ratio;
  return ratio;
}
