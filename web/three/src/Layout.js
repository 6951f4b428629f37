// The layout module: qvstroke's text blocks, built to WebAssembly. Texts
// go in as UTF-8; each layout comes back as segments in the block's frame
// (font units, Y up) with the neighbours the capsule shader reads.
import createLayoutModule from '../dist/qvstroke-layout.js';

/** Floats per segment: x1, y1, x2, y2, the far end of the joining segment
 * before it and of the one after it (below kNoNeighbour / 10 when none). */
export const kFloatsPerSegment = 8;
/** Font units from one line to the next, and a double-byte character's advance. */
export const kLinePitch = 34;

// What each named option may be; the index is the layout module's number.
const kChoices = {
  writingMode: ['horizontal', 'vertical'],
  align: ['start', 'center', 'end'],
  lineBreaking: ['strict', 'normal', 'anywhere'],
};
// Where an anchor sits on a frame, as a fraction of its width or height.
const kAnchors = {
  anchorX: {left: 0, center: 0.5, right: 1},
  anchorY: {bottom: 0, middle: 0.5, top: 1},
};

/** The fraction of the frame's width (anchorX) or height (anchorY) that an
 * anchor's name stands for; RangeError for another name. */
export function anchorFraction(key, value) {
  const f = kAnchors[key][value];
  if (f === undefined) {
    throw new RangeError(`qvstroke: ${key} is one of ${Object.keys(kAnchors[key]).join(', ')}, ` +
                         `not ${value}`);
  }
  return f;
}

/** A font read from a file by loadFont(): the font option of a text or a
 * label. Its glyphs lead, the built-in font draws what it lacks. */
export class StrokeFont {
  constructor(id, name, format, glyphCount) {
    this.id = id;  // the layout module's chain
    this.name = name;
    this.format = format;
    this.glyphCount = glyphCount;
    Object.freeze(this);
  }
}

/** A layout option's value as the layout takes it; RangeError for one it
 * cannot take (fontSize above 0, maxLength and lineGap at least 0, finite;
 * font a StrokeFont or null). */
export function checkOption(key, value) {
  if (key === 'hangingPunctuation' || key === 'proportional') return Boolean(value);
  if (key === 'font') {
    if (value === null || value === undefined) return null;
    if (!(value instanceof StrokeFont)) {
      throw new RangeError(`qvstroke: font is a StrokeFont from loadFont(), or null, not ${value}`);
    }
    return value;
  }
  if (kChoices[key]) {
    if (!kChoices[key].includes(value)) {
      throw new RangeError(`qvstroke: ${key} is one of ${kChoices[key].join(', ')}, not ${value}`);
    }
    return value;
  }
  const n = Number(value);
  const least = key === 'fontSize' ? Number.MIN_VALUE : 0;
  if (!(Number.isFinite(n) && n >= least)) {
    throw new RangeError(`qvstroke: ${key} must be a finite number ` +
                         `${key === 'fontSize' ? 'above' : 'of at least'} 0, not ${value}`);
  }
  return n;
}

/** The block options a layout takes. */
export const kBlockOptions = ['maxLength', 'writingMode', 'align', 'lineBreaking',
                              'hangingPunctuation', 'lineGap', 'proportional', 'font'];

let module = null;
let loading = null;
const waiting = new Set();

/**
 * Loads the layout module once; later calls return
 * the same promise. options.wasmUrl: where qvstroke-layout.wasm is, by
 * default beside qvstroke-layout.js (or beside the bundle that holds it).
 */
export function init(options = {}) {
  if (!loading) {
    const locateFile = (path, directory) =>
      path.endsWith('.wasm') && options.wasmUrl ? String(options.wasmUrl) : directory + path;
    loading = createLayoutModule({locateFile}).then((m) => {
      if (!m._qv3_start()) throw new Error('qvstroke: the built-in font does not load');
      module = m;
      for (const object of waiting) object.needsLayout();
      waiting.clear();
    });
    loading.catch(() => { loading = null; });
  }
  return loading;
}

/** True once init() has finished. */
export function isReady() {
  return module !== null;
}

/** Asks object.needsLayout() to be called when the module is ready. */
export function whenReady(object) {
  waiting.add(object);
}

/**
 * Reads a font file (Hershey .jhf, LibreCAD .lff, SVG font, the library's
 * stroke-font text): source is its address (a string or URL, fetched) or
 * its bytes (an ArrayBuffer or a typed array). options.name: the file's
 * name, which names a font whose file gives none and tells a Hershey font's
 * set (by default the address's last part). Loads the layout module first
 * (init()). Resolves to a StrokeFont; rejects with an Error that names the
 * file and says why it could not be had or read.
 */
export async function loadFont(source, options = {}) {
  const isBytes = source instanceof ArrayBuffer || ArrayBuffer.isView(source);
  const label = options.name ?? (isBytes ? 'font bytes' : String(source));
  let bytes;
  if (isBytes) {
    bytes = source instanceof ArrayBuffer ? new Uint8Array(source)
      : new Uint8Array(source.buffer, source.byteOffset, source.byteLength);
  } else {
    const response = await fetch(source);
    if (!response.ok) {
      throw new Error(`qvstroke: ${label}: ${response.status} ${response.statusText}`.trim());
    }
    bytes = new Uint8Array(await response.arrayBuffer());
  }
  await init();
  const m = module;
  const name = label.replace(/[?#].*$/, '').replace(/^.*\//, '').replace(/\.[^.]*$/, '');
  const pointer = m._malloc(Math.max(bytes.length, 1));
  const namePointer = m._malloc(m.lengthBytesUTF8(name) + 1);
  let id = 0;
  try {
    m.HEAPU8.set(bytes, pointer);
    m.stringToUTF8(name, namePointer, m.lengthBytesUTF8(name) + 1);
    id = m._qv3_font_load(pointer, bytes.length, namePointer);
  } finally {
    m._free(pointer);
    m._free(namePointer);
  }
  if (!id) throw new Error(`qvstroke: ${label}: ${m.UTF8ToString(m._qv3_font_error())}`);
  return new StrokeFont(id, m.UTF8ToString(m._qv3_font_name(id)),
                        m.UTF8ToString(m._qv3_font_format(id)), m._qv3_font_glyphs(id));
}

const choice = (key, value) => kChoices[key].indexOf(checkOption(key, value ?? kChoices[key][0]));

/**
 * Lays text out with the block options (font units); null before init()
 * has finished. Returns {segments (Float32Array, kFloatsPerSegment per
 * segment), width, height, lines, replaced, missing, error}.
 */
export function layOut(text, options = {}) {
  if (!module) return null;
  const m = module;
  const mode = choice('writingMode', options.writingMode);
  const align = choice('align', options.align);
  const breaking = choice('lineBreaking', options.lineBreaking);
  const utf8 = String(text ?? '');
  const length = m.lengthBytesUTF8(utf8);
  const pointer = m._malloc(length + 1);
  let count = 0;
  try {
    m.stringToUTF8(utf8, pointer, length + 1);
    count = m._qv3_layout(pointer, length, mode, Number(options.maxLength) || 0, align, breaking,
                          options.hangingPunctuation ? 1 : 0, Number(options.lineGap) || 0,
                          options.proportional ? 1 : 0, options.font ? options.font.id : 0);
  } finally {
    m._free(pointer);
  }
  const start = m._qv3_segments() / 4;
  return {
    segments: m.HEAPF32.slice(start, start + count * kFloatsPerSegment),
    width: m._qv3_width(),
    height: m._qv3_height(),
    lines: m._qv3_lines(),
    replaced: m._qv3_replaced(),
    missing: m.UTF8ToString(m._qv3_missing()),
    error: m.UTF8ToString(m._qv3_error()),
  };
}
