// The layout module: qvstroke's text blocks, built to WebAssembly. Texts
// go in as UTF-8; each layout comes back as segments in the block's frame
// (font units, Y up) with the neighbours the capsule shader reads.
import createLayoutModule from '../dist/qvstroke-layout.js';

/** Floats per segment: x1, y1, x2, y2, the far end of the joining segment
 * before it and of the one after it (below kNoNeighbour / 10 when none). */
export const kFloatsPerSegment = 8;
/** Font units from one line to the next, and a double-byte character's advance. */
export const kLinePitch = 34;

const kModes = ['horizontal', 'vertical'];
const kAligns = ['start', 'center', 'end'];
const kBreaking = ['strict', 'normal', 'anywhere'];

let module = null;
let loading = null;
const waiting = new Set();

/**
 * Loads the layout module and its built-in font once; later calls return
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

function choice(names, value, what) {
  const index = names.indexOf(value ?? names[0]);
  if (index < 0) throw new RangeError(`qvstroke: ${what} is one of ${names.join(', ')}, not ${value}`);
  return index;
}

/**
 * Lays text out with the block options (font units); null before init()
 * has finished. Returns {segments (Float32Array, kFloatsPerSegment per
 * segment), width, height, lines, replaced, missing, error}.
 */
export function layOut(text, options = {}) {
  if (!module) return null;
  const m = module;
  const mode = choice(kModes, options.writingMode, 'writingMode');
  const align = choice(kAligns, options.align, 'align');
  const breaking = choice(kBreaking, options.lineBreaking, 'lineBreaking');
  // A NUL would end the C string: it stands for nothing in a text.
  const utf8 = String(text ?? '').replaceAll('\0', '');
  const size = m.lengthBytesUTF8(utf8) + 1;
  const pointer = m._malloc(size);
  let count = 0;
  try {
    m.stringToUTF8(utf8, pointer, size);
    count = m._qv3_layout(pointer, mode, Number(options.maxLength) || 0, align, breaking,
                          options.hangingPunctuation ? 1 : 0, Number(options.lineGap) || 0);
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
