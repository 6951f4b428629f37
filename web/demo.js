// The demo page: controls, URL settings, drag and wheel, and the report the
// browser test reads. The drawing itself is qvstroke-web.wasm's (DemoPage.cpp).
'use strict';

const kSample =
  '一筆書きの線だけで描く文字は、どんな大きさでも、どんな角度でもくっきりと見えます。' +
  'この頁は WebGL 2 で描いています。縦書き、折り返し、行頭の禁則（「。」や「」」で' +
  '行を始めない）も試してください。';

// Every setting, from the URL when given there (?text=...&mode=vertical...).
const params = new URLSearchParams(location.search);
const settings = {
  text: params.get('text') ?? kSample,
  mode: params.get('mode') ?? 'horizontal',
  wrap: Number(params.get('wrap') ?? 560),
  align: params.get('align') ?? 'start',
  breaking: params.get('breaking') ?? 'strict',
  hanging: params.get('hanging') === '1',
  lineWidth: Number(params.get('lw') ?? 1.5),
  color: '#' + (params.get('color') ?? '1a3f8f'),
  background: '#' + (params.get('bg') ?? 'f7f8fb'),
  zoom: Number(params.get('zoom') ?? 1.4),
  turnX: Number(params.get('turnx') ?? 0),
  turnY: Number(params.get('turny') ?? 0),
};
const reportPath = params.get('report');
const canvas = document.getElementById('canvas');
const status = document.getElementById('status');
let started = false;
let reported = false;
let framePending = false;
let replaced = 0;
let missing = '';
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
    replaced, missing, settings, image: ok ? canvas.toDataURL('image/png') : '',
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
  report(true, '');
}

function redraw() {
  if (!started || framePending) return;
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
                          Math.max(align, 0), Math.max(breaking, 0), settings.hanging ? 1 : 0);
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
  bind('lineWidth', 'lineWidth', () => {}, Number);
  bind('color', 'color', () => {});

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

var Module = {
  onRuntimeInitialized() {
    milestones.wasmReady = performance.now();
    if (!Module.ccall('demo_start', 'number', ['string'], ['#canvas'])) {
      return fail(Module.UTF8ToString(Module._demo_error()));
    }
    milestones.started = performance.now();
    started = true;
    if (params.get('ui') === '0') document.getElementById('panel').hidden = true;
    bindControls();
    applyText();
    applyLayout();
    redraw();
  },
  onAbort: (what) => fail('aborted: ' + what),
};
