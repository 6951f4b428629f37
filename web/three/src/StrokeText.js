// StrokeText: a text block in a three.js scene, a mesh like any other.
import * as THREE from 'three';

import {kTextTexels, SegmentStore, setViewport, textMaterial} from './CapsuleMaterial.js';
import {LaidOutMesh} from './LaidOutMesh.js';
import {anchorFraction, checkOption, isReady, kBlockOptions, kFloatsPerSegment, kLinePitch,
        layOut, whenReady} from './Layout.js';

// Layout options: a change lays the text out again.
const kLayoutKeys = ['text', 'fontSize', ...kBlockOptions];

const _inverse = new THREE.Matrix4();
const _ray = new THREE.Ray();
const _point = new THREE.Vector3();
const _plane = new THREE.Plane(new THREE.Vector3(0, 0, 1), 0);

/**
 * A text block drawn as anti-aliased strokes of a fixed width in screen
 * pixels, in the object's XY plane facing +Z, Y up. See index.d.ts.
 */
export class StrokeText extends LaidOutMesh {
  constructor(parameters = {}) {
    const store = new SegmentStore(kTextTexels);
    super(store.geometry, textMaterial());
    this._store = store;
    this.isStrokeText = true;
    this.type = 'StrokeText';
    this._layout = {text: '', fontSize: 1, maxLength: 0, writingMode: 'horizontal',
                    align: 'start', lineBreaking: 'strict', hangingPunctuation: false,
                    lineGap: 0, proportional: false, font: null};
    this._anchorX = 'left';
    this._anchorY = 'bottom';
    this._dirty = true;
    this._frame = {width: 0, height: 0};  // font units
    this.lineWidth = 1.5;
    this.textWidth = 0;
    this.textHeight = 0;
    this.lineCount = 0;
    this.replacedCount = 0;
    this.missingCharacters = '';
    this.layoutError = '';
    this.segments = new Float32Array(0);
    this.frustumCulled = true;
    this.set(parameters);
  }

  /** Sets any of the properties at once; returns this. */
  set(parameters) {
    for (const [key, value] of Object.entries(parameters)) {
      if (!(key in this)) throw new RangeError(`qvstroke: StrokeText has no property ${key}`);
      this[key] = value;
    }
    return this;
  }

  get color() { return this.material.uniforms.diffuse.value; }
  set color(value) { this.material.uniforms.diffuse.value.set(value); }
  get opacity() { return this.material.uniforms.opacity.value; }
  set opacity(value) { this.material.uniforms.opacity.value = Number(value); }

  get anchorX() { return this._anchorX; }
  set anchorX(value) {
    anchorFraction('anchorX', value);
    this._anchorX = value;
    this._placeFrame();
  }
  get anchorY() { return this._anchorY; }
  set anchorY(value) {
    anchorFraction('anchorY', value);
    this._anchorY = value;
    this._placeFrame();
  }

  /** Marks the text for layout before it is next drawn or measured. */
  needsLayout() { this._dirty = true; }

  /** Lays the text out now if anything changed; returns this. Does nothing
   * before init() has finished (the text is laid out once it has). */
  sync() {
    if (!this._dirty) return this;
    if (!isReady()) {
      whenReady(this);
      return this;
    }
    this._dirty = false;
    const o = this._layout;
    const unitsPerWorld = kLinePitch / o.fontSize;
    const result = layOut(o.text, {...o, maxLength: o.maxLength * unitsPerWorld,
                                   lineGap: o.lineGap * unitsPerWorld});
    this.segments = result.segments;
    this._frame = {width: result.width, height: result.height};
    this.lineCount = result.lines;
    this.replacedCount = result.replaced;
    this.missingCharacters = result.missing;
    this.layoutError = result.error;
    this._upload(result.segments);
    this._placeFrame();
    this.dispatchEvent({type: 'layout'});
    return this;
  }

  // The segments into the texture, as they come from the layout (two
  // texels each).
  _upload(segments) {
    const count = segments.length / kFloatsPerSegment;
    this._store.reserve(count).set(segments);
    this._store.commit(count, this.material);
  }

  // The frame's scale and offset, and the bounds that follow from them.
  _placeFrame() {
    const scale = this._layout.fontSize / kLinePitch;
    const width = this._frame.width * scale;
    const height = this._frame.height * scale;
    const x = -anchorFraction('anchorX', this._anchorX) * width;
    const y = -anchorFraction('anchorY', this._anchorY) * height;
    this.material.uniforms.uFrame.value.set(scale, x, y);
    this.textWidth = width;
    this.textHeight = height;
    this._box.min.set(x, y, 0);
    this._box.max.set(x + width, y + height, 0);
    this._boundsChanged();
  }

  onBeforeRender(renderer, scene, camera) {
    this.sync();
    setViewport(this.material, renderer, this.lineWidth);
    this.material.uniforms.uProjectionInverse.value.copy(camera.projectionMatrixInverse);
  }

  /** Hits the text's frame (its bounding rectangle), from either side. */
  raycast(raycaster, intersects) {
    this.sync();
    if (this.textWidth === 0 && this.textHeight === 0) return;
    _inverse.copy(this.matrixWorld).invert();
    _ray.copy(raycaster.ray).applyMatrix4(_inverse);
    if (!_ray.intersectPlane(_plane, _point)) return;
    const box = this.boundingBox;
    if (_point.x < box.min.x || _point.x > box.max.x || _point.y < box.min.y ||
        _point.y > box.max.y) return;
    const local = _point.clone();
    _point.applyMatrix4(this.matrixWorld);
    const distance = raycaster.ray.origin.distanceTo(_point);
    if (distance < raycaster.near || distance > raycaster.far) return;
    intersects.push({
      distance, point: _point.clone(), object: this, face: null,
      uv: new THREE.Vector2((local.x - box.min.x) / (this.textWidth || 1),
                            (local.y - box.min.y) / (this.textHeight || 1)),
    });
  }

  /** Frees the GPU buffers and program this text made. */
  dispose() {
    this._store.dispose();
    this.material.dispose();
    this._dirty = true;
  }

  copy(source, recursive) {
    super.copy(source, recursive);
    this._store = new SegmentStore(kTextTexels);
    this.geometry = this._store.geometry;
    this.material = textMaterial();
    this._layout = {...source._layout};
    this._anchorX = source._anchorX;
    this._anchorY = source._anchorY;
    this._frame = {width: 0, height: 0};
    this._dirty = true;
    this.lineWidth = source.lineWidth;
    this.color = source.color;
    this.opacity = source.opacity;
    this.boundingBox = new THREE.Box3();
    this.boundingSphere = new THREE.Sphere();
    return this;
  }
}

// The layout options as properties: setting one lays the text out again
// before the next frame.
for (const key of kLayoutKeys) {
  Object.defineProperty(StrokeText.prototype, key, {
    get() { return this._layout[key]; },
    set(value) {
      const v = key === 'text' ? String(value ?? '') : checkOption(key, value);
      if (this._layout[key] === v) return;
      this._layout[key] = v;
      this._dirty = true;
    },
  });
}
