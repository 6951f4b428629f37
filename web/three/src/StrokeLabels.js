// StrokeLabels: many labels that face the screen at a fixed size in pixels,
// drawn together in one draw call.
import * as THREE from 'three';

import {kLabelTexels, labelMaterial, SegmentStore, setViewport} from './CapsuleMaterial.js';
import {LaidOutMesh} from './LaidOutMesh.js';
import {anchorFraction, checkOption, isReady, kBlockOptions, kFloatsPerSegment, kLinePitch,
        layOut, whenReady} from './Layout.js';

// Floats per segment in the texture: the segment and its neighbours (from
// the label's anchor point), the anchor and a float to spare, the colour
// (RGBA).
const kStride = kLabelTexels * 4;
const kNone = -1e8;
const _color = new THREE.Color();

/**
 * Labels at points of the object's frame (the world, when the object is not
 * moved), each upright and facing the screen, fontSize CSS pixels per line
 * whatever its distance. See index.d.ts.
 */
export class StrokeLabels extends LaidOutMesh {
  constructor(parameters = {}) {
    const store = new SegmentStore(kLabelTexels);
    super(store.geometry, labelMaterial());
    this._store = store;
    this.isStrokeLabels = true;
    this.type = 'StrokeLabels';
    this._labels = new Map();
    this._nextId = 1;
    this._dirty = false;
    this.fontSize = 16;
    this.lineWidth = 1.5;
    this.segmentCount = 0;
    this.replacedCount = 0;
    this.missingCharacters = '';
    for (const [key, value] of Object.entries(parameters)) {
      if (!(key in this)) throw new RangeError(`qvstroke: StrokeLabels has no property ${key}`);
      this[key] = value;
    }
  }

  get color() { return this.material.uniforms.diffuse.value; }
  set color(value) { this.material.uniforms.diffuse.value.set(value); }
  get opacity() { return this.material.uniforms.opacity.value; }
  set opacity(value) { this.material.uniforms.opacity.value = Number(value); }
  /** true: hidden by what stands in front of the label's anchor; false: on top. */
  get depthTest() { return this.material.depthTest; }
  set depthTest(value) { this.material.depthTest = Boolean(value); }

  /** How many labels there are. */
  get labelCount() { return this._labels.size; }

  /**
   * Adds a label: text (UTF-8 string) at position (a Vector3 or [x, y, z]).
   * options: anchorX ('left', 'center', 'right'), anchorY ('bottom', 'middle',
   * 'top'): the point of the label's box at the position (default center,
   * middle); color (default null: the object's colour); opacity (default
   * 1, times the object's); and the block options of StrokeText in font units
   * (maxLength, writingMode, align, lineBreaking, hangingPunctuation,
   * lineGap, proportional, font). Returns the label's id.
   */
  addLabel(text, position, options = {}) {
    const id = this._nextId++;
    const label = {text: '', position: new THREE.Vector3(), anchorX: 'center', anchorY: 'middle',
                   color: null, opacity: 1, block: {}, layout: null};
    this._labels.set(id, label);
    try {
      this._change(label, {...options, text, position});
    } catch (e) {
      this._labels.delete(id);
      throw e;
    }
    return id;
  }

  /** Changes any of a label's text, position and options; false for an unknown id. */
  updateLabel(id, changes) {
    const label = this._labels.get(id);
    if (!label) return false;
    this._change(label, changes);
    return true;
  }

  /** Removes a label; false for an unknown id. */
  removeLabel(id) {
    const removed = this._labels.delete(id);
    if (removed) this._dirty = true;
    return removed;
  }

  /** Removes every label. */
  clearLabels() {
    this._labels.clear();
    this._dirty = true;
  }

  /** A label's text, position and options as they are now; undefined for an unknown id. */
  getLabel(id) {
    const label = this._labels.get(id);
    if (!label) return undefined;
    this.sync();
    const {text, position, anchorX, anchorY, color, opacity, block, layout} = label;
    return {text, position: position.clone(), anchorX, anchorY, color: color && color.clone(), opacity,
            ...block, width: layout ? layout.width : 0, height: layout ? layout.height : 0,
            replacedCount: layout ? layout.replaced : 0, missingCharacters: layout ? layout.missing : '',
            layoutError: layout ? layout.error : ''};
  }

  _change(label, changes) {
    for (const [key, value] of Object.entries(changes)) {
      if (value === undefined) continue;
      if (key === 'text') {
        label.text = String(value ?? '');
        label.layout = null;
      } else if (key === 'position') {
        if (Array.isArray(value)) label.position.fromArray(value);
        else label.position.copy(value);
      } else if (key === 'anchorX' || key === 'anchorY') {
        anchorFraction(key, value);
        label[key] = value;
      } else if (key === 'color') {
        label.color = value === null ? null : new THREE.Color(value);
      } else if (key === 'opacity') {
        label.opacity = Number(value);
      } else if (kBlockOptions.includes(key)) {
        label.block[key] = checkOption(key, value);
        label.layout = null;
      } else {
        throw new RangeError(`qvstroke: a label has no option ${key}`);
      }
    }
    this._dirty = true;
  }

  /** Lays out the labels that changed and rebuilds the buffer now if anything
   * changed; returns this. Before init() has finished it does nothing. */
  sync() {
    if (!this._dirty) return this;
    if (!isReady()) {
      whenReady(this);
      return this;
    }
    this._dirty = false;
    let segments = 0;
    let replaced = 0;
    let missing = '';
    for (const label of this._labels.values()) {
      if (!label.layout) label.layout = layOut(label.text, label.block);
      segments += label.layout.segments.length / kFloatsPerSegment;
      replaced += label.layout.replaced;
      for (const ch of label.layout.missing) if (!missing.includes(ch)) missing += ch;
    }
    this.segmentCount = segments;
    this.replacedCount = replaced;
    this.missingCharacters = missing;
    this._upload(segments);
    this.dispatchEvent({type: 'layout'});
    return this;
  }

  needsLayout() { this._dirty = true; }

  _upload(segments) {
    const out = this._store.reserve(segments);
    let o = 0;
    this._box.makeEmpty();
    for (const label of this._labels.values()) {
      const {segments: s, width, height} = label.layout;
      // Font units from the anchor point, Y up.
      const dx = anchorFraction('anchorX', label.anchorX) * width;
      const dy = anchorFraction('anchorY', label.anchorY) * height;
      const p = label.position;
      this._box.expandByPoint(p);
      // No colour of its own: the shader takes the object's (red below 0).
      if (label.color) _color.copy(label.color);
      else _color.setRGB(-1, 0, 0);
      for (let i = 0; i < s.length; i += kFloatsPerSegment) {
        for (let k = 0; k < kFloatsPerSegment; k += 2) {
          const none = s[i + k] < kNone;
          out[o + k] = none ? s[i + k] : s[i + k] - dx;
          out[o + k + 1] = none ? s[i + k + 1] : s[i + k + 1] - dy;
        }
        out[o + 8] = p.x, out[o + 9] = p.y, out[o + 10] = p.z;
        out[o + 12] = _color.r, out[o + 13] = _color.g, out[o + 14] = _color.b;
        out[o + 15] = label.opacity;
        o += kStride;
      }
    }
    this._store.commit(segments, this.material);
    if (this._box.isEmpty()) this._box.set(new THREE.Vector3(), new THREE.Vector3());
    this._boundsChanged();
  }

  onBeforeRender(renderer) {
    this.sync();
    const ratio = setViewport(this.material, renderer, this.lineWidth);
    this.material.uniforms.uPixelsPerUnit.value = this.fontSize * ratio / kLinePitch;
  }

  /** Labels are not picked by rays yet. */
  raycast() {}

  /** Frees the GPU buffers and program these labels made; the labels stay. */
  dispose() {
    this._store.dispose();
    this.material.dispose();
    this._dirty = true;
  }
}
