// The demo page: controls, settings in the URL, drag and wheel, and the
// report the browser test reads. The drawing itself is qvstroke-web.wasm's
// (DemoPage.cpp).
'use strict';

const kSample =
  '一筆書きの線だけで描く文字は、どんな大きさでも、どんな角度でもくっきりと見えます。' +
  'この頁は WebGL 2 で描いています。縦書き、折り返し、行頭の禁則（「。」や「」」で' +
  '行を始めない）も試してください。';

// Every setting: its name in the URL, its default, and how a value given
// there is read (undefined when it is not one) and written back.
function choice(...names) {
  return {read: (v) => (names.includes(v) ? v : undefined), want: 'one of ' + names.join(', ')};
}
function number(low, high) {
  return {read: (v) => {
    const n = v.trim() === '' ? NaN : Number(v);
    return Number.isFinite(n) && n >= low && n <= high ? n : undefined;
  }, want: `a number from ${low} to ${high}`};
}
function positive(high) {
  const range = number(0, high);
  return {read: (v) => { const n = range.read(v); return n > 0 ? n : undefined; },
          want: `a number above 0 up to ${high}`};
}
const colour = {
  read: (v) => (/^#?[0-9a-fA-F]{6}$/.test(v) ? '#' + v.replace('#', '').toLowerCase() : undefined),
  write: (v) => v.slice(1), want: 'a colour as six hexadecimal digits (1a3f8f)',
};
const flag = {read: (v) => (v === '1' ? true : v === '0' ? false : undefined),
              write: (v) => (v ? '1' : '0'), want: '0 or 1'};
const kSettings = {
  text: {name: 'text', value: kSample, read: (v) => v},
  mode: {name: 'mode', value: 'horizontal', ...choice('horizontal', 'vertical')},
  wrap: {name: 'wrap', value: 560, ...number(0, 100000)},
  align: {name: 'align', value: 'start', ...choice('start', 'center', 'end')},
  breaking: {name: 'breaking', value: 'strict', ...choice('strict', 'normal', 'anywhere')},
  hanging: {name: 'hanging', value: false, ...flag},
  proportional: {name: 'prop', value: false, ...flag},
  font: {name: 'font', value: '', read: (v) => v},
  lineWidth: {name: 'lw', value: 1.5, ...positive(32)},
  color: {name: 'color', value: '#1a3f8f', ...colour},
  background: {name: 'bg', value: '#f7f8fb', ...colour},
  zoom: {name: 'zoom', value: 1.4, ...number(0.2, 24)},
  turnX: {name: 'turnx', value: 0, ...number(-85, 85)},
  turnY: {name: 'turny', value: 0, ...number(-3600, 3600)},
};

// The settings of the URL: its query (?text=...&mode=vertical), then its
// fragment (#...), which wins; the page writes its settings to the fragment,
// which the browser never sends to the server, so a long text fits. A value
// that is not one falls back to the default and is named in notices.
const query = new URLSearchParams(location.search);
const fragment = new URLSearchParams(location.hash.slice(1));
const notices = [];
const settings = {};
for (const [key, s] of Object.entries(kSettings)) {
  settings[key] = s.value;
  for (const given of [query, fragment]) {
    const v = given.get(s.name);
    if (v === null) continue;
    const value = s.read(v);
    if (value === undefined) {
      notices.push(`${s.name}=${v.slice(0, 20)} ignored: it wants ${s.want}.`);
    } else {
      settings[key] = value;
    }
  }
}
const hideUi = (fragment.get('ui') ?? query.get('ui')) === '0';

// The settings that differ from the defaults, into the fragment.
function writeFragment() {
  const out = new URLSearchParams();
  for (const [key, s] of Object.entries(kSettings)) {
    if (settings[key] === s.value) continue;
    out.set(s.name, s.write ? s.write(settings[key]) : String(settings[key]));
  }
  if (hideUi) out.set('ui', '0');
  history.replaceState(null, '', location.pathname + location.search + '#' + out.toString());
}

// The report goes to this page's own origin only: a report URL of another
// site would otherwise receive the canvas and the text.
function reportTarget(given) {
  if (given === null) return null;
  let url = null;
  try {
    url = new URL(given, location.href);
  } catch (e) {
    url = null;
  }
  if (url === null || url.origin !== location.origin) {
    notices.push(`report=${given.slice(0, 40)} ignored: reports go to this page's own address only.`);
    return null;
  }
  return url.href;
}
const reportPath = reportTarget(query.get('report'));
const canvas = document.getElementById('canvas');
const status = document.getElementById('status');
const notice = document.getElementById('notice');
// Opened as a file, the browser will not load the page's WebAssembly.
if (location.protocol === 'file:') {
  status.textContent = 'This page must be served, not opened as a file: run scripts/web.sh ' +
      'and open the address it prints (or serve this folder with any web server).';
  status.classList.add('problem');
}
notice.textContent = notices.join(' ');
notice.hidden = notices.length === 0;
let started = false;
let laidOut = false;  // the first layout made, after the font of the address if any
let reported = false;
let framePending = false;
let replaced = 0;
let missing = '';
let fontReport = {name: '', format: '', glyphs: 0, error: ''};
const milestones = {};  // ms after navigation: wasm ready, context and font made

// The result the browser test waits for: posted once, after the first frame
// or on the first error.
function report(ok, error) {
  if (!reportPath || reported) return;
  reported = true;
  const body = {
    ok, error, firstFrameMs: performance.now(), devicePixelRatio: window.devicePixelRatio,
    viewport: [window.innerWidth, window.innerHeight],
    textWidth: started ? Module._demo_text_width() : 0,
    textHeight: started ? Module._demo_text_height() : 0,
    lineCount: started ? Module._demo_line_count() : 0, milestones,
    replaced, missing, settings, notices, fragment: location.hash, font: fontReport,
    image: ok ? canvas.toDataURL('image/png') : '',
  };
  fetch(reportPath, {method: 'POST', body: JSON.stringify(body)});
}

function fail(message) {
  status.textContent = 'error: ' + message;
  report(false, String(message));
}
window.addEventListener('error', (e) => fail(e.message));
window.addEventListener('unhandledrejection', (e) => fail(e.reason));

function rgb(hex) {
  const v = parseInt(hex.slice(1), 16);
  return [(v >> 16 & 255) / 255, (v >> 8 & 255) / 255, (v & 255) / 255];
}

function frame() {
  framePending = false;
  const dpr = window.devicePixelRatio || 1;
  const width = Math.round(canvas.clientWidth * dpr);
  const height = Math.round(canvas.clientHeight * dpr);
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  // The text stands in the middle of the room the panel leaves.
  const panel = document.getElementById('panel');
  const shift = panel.hidden ? 0 : (panel.offsetLeft + panel.offsetWidth) / 2;
  Module._demo_set_view(settings.turnX, settings.turnY, settings.zoom * dpr, shift * dpr);
  Module._demo_set_style(settings.lineWidth * dpr, ...rgb(settings.color), 1);
  Module._demo_draw(width, height, ...rgb(settings.background));
  const error = Module.UTF8ToString(Module._demo_error());
  if (error) return fail(error);
  status.textContent = width + ' × ' + height + ' px';
  writeFragment();
  report(true, '');
}

// Draws on the next animation frame; nothing before the first layout, so
// that a resize while the address's font loads draws no frame without it
// (the first frame is the one reported).
function redraw() {
  if (!laidOut || framePending) return;
  framePending = true;
  requestAnimationFrame(frame);
}

function applyText() {
  replaced = Module.ccall('demo_set_text', 'number', ['string'], [settings.text]);
  missing = Module.UTF8ToString(Module._demo_missing());
  const line = document.getElementById('missing');
  line.classList.toggle('lacking', replaced > 0);
  line.textContent = replaced === 0 ? 'Every character is in the font.'
      : `${replaced} replaced by ?, not in the font: ${[...missing].slice(0, 20).join(' ')}`;
}

function applyLayout() {
  const align = ['start', 'center', 'end'].indexOf(settings.align);
  const breaking = ['strict', 'normal', 'anywhere'].indexOf(settings.breaking);
  Module._demo_set_layout(settings.mode === 'vertical' ? 1 : 0, settings.wrap,
                          Math.max(align, 0), Math.max(breaking, 0), settings.hanging ? 1 : 0,
                          settings.proportional ? 1 : 0);
}

// The font file's bytes (empty: back to the built-in font alone) into the
// layout, ahead of the built-in font; name is the file's name, which tells
// a Hershey font's set. Shows and keeps what came of it.
function applyFont(bytes, name) {
  const pointer = Module._malloc(Math.max(bytes.length, 1));
  let read = 0;
  try {
    Module.HEAPU8.set(bytes, pointer);
    read = Module.ccall('demo_set_font', 'number', ['number', 'number', 'string'],
                        [pointer, bytes.length, name.replace(/^.*\//, '').replace(/\.[^.]*$/, '')]);
  } finally {
    Module._free(pointer);
  }
  fontReport = {name: Module.UTF8ToString(Module._demo_font_name()),
                format: Module.UTF8ToString(Module._demo_font_format()),
                glyphs: Module._demo_font_glyphs(),
                error: read ? '' : Module.UTF8ToString(Module._demo_font_error())};
  showFont(read ? '' : `${name}: ${fontReport.error}`);
}

function showFont(problem) {
  const line = document.getElementById('fontStatus');
  line.classList.toggle('lacking', problem !== '');
  line.textContent = problem || (fontReport.glyphs === 0 ? 'The built-in font.'
      : `${fontReport.name}: ${fontReport.format}, ${fontReport.glyphs} glyphs, ` +
        'ahead of the built-in font.');
}

// The font the address names, fetched (its own origin, or one that allows it).
async function loadFontUrl(url) {
  try {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
    applyFont(new Uint8Array(await response.arrayBuffer()), url);
  } catch (e) {
    fontReport = {name: '', format: '', glyphs: 0, error: String(e.message || e)};
    showFont(`${url}: ${fontReport.error}`);
  }
}

// The controls show the settings and change them.
function bind(id, key, apply, toValue = (v) => v) {
  const input = document.getElementById(id);
  const output = document.getElementById(id + 'Out');
  const show = () => { if (output) output.textContent = input.value; };
  const checkbox = input.type === 'checkbox';
  if (checkbox) input.checked = settings[key];
  else input.value = String(settings[key]);
  show();
  input.addEventListener('input', () => {
    settings[key] = checkbox ? input.checked : toValue(input.value);
    show();
    apply();
    redraw();
  });
}

function bindControls() {
  bind('text', 'text', () => { applyText(); applyLayout(); });
  bind('mode', 'mode', applyLayout);
  bind('wrap', 'wrap', applyLayout, Number);
  bind('align', 'align', applyLayout);
  bind('breaking', 'breaking', applyLayout);
  bind('hanging', 'hanging', applyLayout);
  bind('proportional', 'proportional', applyLayout);
  document.getElementById('fontFile').addEventListener('change', async (e) => {
    const file = e.target.files[0];
    if (!file) return;
    applyFont(new Uint8Array(await file.arrayBuffer()), file.name);
    settings.font = '';  // a picked file has no address to keep
    applyLayout();
    redraw();
  });
  bind('lineWidth', 'lineWidth', () => {}, Number);
  bind('color', 'color', () => {});
  document.getElementById('fit').addEventListener('click', () => {
    fitToView();
    redraw();
  });

  let drag = null;
  canvas.addEventListener('pointerdown', (e) => {
    drag = {x: e.clientX, y: e.clientY};
    canvas.setPointerCapture(e.pointerId);
  });
  canvas.addEventListener('pointermove', (e) => {
    if (!drag) return;
    settings.turnY += (e.clientX - drag.x) * 0.4;
    settings.turnX += (e.clientY - drag.y) * 0.4;
    settings.turnX = Math.max(-85, Math.min(85, settings.turnX));
    drag = {x: e.clientX, y: e.clientY};
    redraw();
  });
  canvas.addEventListener('pointerup', () => { drag = null; });
  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    settings.zoom = Math.max(0.2, Math.min(24, settings.zoom * Math.exp(-e.deltaY * 0.001)));
    redraw();
  }, {passive: false});
  window.addEventListener('resize', redraw);
  matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', redraw);
}

// Turns the text to face the screen and zooms so that it fills most of the
// room the panel leaves.
function fitToView() {
  const panel = document.getElementById('panel');
  const left = panel.hidden ? 0 : panel.offsetLeft + panel.offsetWidth;
  const width = Math.max(canvas.clientWidth - left, 1);
  const height = Math.max(canvas.clientHeight, 1);
  const textWidth = Module._demo_text_width();
  const textHeight = Module._demo_text_height();
  if (!(textWidth > 0 && textHeight > 0)) return;
  settings.turnX = 0;
  settings.turnY = 0;
  const zoom = 0.9 * Math.min(width / textWidth, height / textHeight);
  settings.zoom = Math.max(0.2, Math.min(24, zoom));
}

var Module = {
  onRuntimeInitialized() {
    milestones.wasmReady = performance.now();
    if (!Module.ccall('demo_start', 'number', ['string'], ['#canvas'])) {
      return fail(Module.UTF8ToString(Module._demo_error()));
    }
    milestones.started = performance.now();
    started = true;
    if (hideUi) document.getElementById('panel').hidden = true;
    bindControls();
    const fontRead = settings.font ? loadFontUrl(settings.font) : Promise.resolve();
    fontRead.then(() => {
      laidOut = true;
      applyText();
      applyLayout();
      if (query.get('fit') === '1' || fragment.get('fit') === '1') fitToView();
      redraw();
    });
  },
  onAbort: (what) => fail('aborted: ' + what),
};
