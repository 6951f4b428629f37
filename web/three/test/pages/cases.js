// The package's objects in three.js scenes, one case per page load
// (?case=NAME&report=PATH). Each case draws, reads its canvas back and posts
// what it saw; three_test.py checks the pixels and the figures.
import * as THREE from 'three';
import {init, loadFont, StrokeLabels, StrokeText} from 'qvstroke-three';

const params = new URLSearchParams(location.search);
const kWidth = 640;
const kHeight = 480;

function post(body) {
  return fetch(params.get('report'), {method: 'POST', body: JSON.stringify(body)});
}
window.addEventListener('error', (e) => post({ok: false, error: String(e.message)}));
window.addEventListener('unhandledrejection', (e) => post({ok: false, error: String(e.reason)}));

function makeRenderer() {
  const canvas = document.createElement('canvas');
  document.body.appendChild(canvas);
  const renderer = new THREE.WebGLRenderer({canvas, antialias: false, preserveDrawingBuffer: true});
  renderer.setPixelRatio(window.devicePixelRatio);
  renderer.setSize(kWidth, kHeight);
  renderer.setClearColor(0xffffff, 1);
  // A shader that does not build fails the case with the GL's own words.
  renderer.debug.onShaderError = (gl, program, vertex, fragment) => {
    throw new Error('shader error: ' + gl.getProgramInfoLog(program) + ' / ' +
                    gl.getShaderInfoLog(vertex) + ' / ' + gl.getShaderInfoLog(fragment));
  };
  return renderer;
}

// The canvas as a PNG data URL.
function image(renderer) {
  return renderer.domElement.toDataURL('image/png');
}

// A camera at (0, 0, distance) looking down -Z.
function perspective(distance = 10) {
  const camera = new THREE.PerspectiveCamera(50, kWidth / kHeight, 0.1, 100);
  camera.position.set(0, 0, distance);
  camera.lookAt(0, 0, 0);
  return camera;
}

// One world unit per CSS pixel, (0, 0) in the middle.
function flat() {
  const camera = new THREE.OrthographicCamera(-kWidth / 2, kWidth / 2, kHeight / 2, -kHeight / 2,
                                              -100, 100);
  camera.position.z = 10;
  return camera;
}

const cases = {
  // Labels at known anchors, two of them farther away: each is drawn where
  // its anchor projects, at the same size in pixels.
  labels(renderer) {
    const scene = new THREE.Scene();
    const camera = perspective(10);
    const labels = new StrokeLabels({fontSize: 40, lineWidth: 6, color: 0x000000});
    const anchors = [[-4, 2, 0], [3, 2.5, 0], [-3, -2, -12], [4, -3, -12], [0, 0, 3]];
    const aligns = [['center', 'middle'], ['left', 'bottom'], ['center', 'middle'],
                    ['right', 'top'], ['center', 'middle']];
    anchors.forEach((p, i) => labels.addLabel('ロ', p, {anchorX: aligns[i][0], anchorY: aligns[i][1]}));
    scene.add(labels);
    renderer.render(scene, camera);
    const probe = new StrokeText({text: 'ロ'}).sync();
    return {image: image(renderer), anchors, aligns, fov: camera.fov, distance: 10,
            segments: Array.from(probe.segments), fontSize: 40, lineWidth: 6,
            drawCalls: renderer.info.render.calls};
  },

  // A red box in front: a depth-tested label and the text behind it are
  // hidden where the box covers them; a label drawn on top is not.
  occlusion(renderer) {
    const scene = new THREE.Scene();
    const camera = perspective(10);
    const box = new THREE.Mesh(new THREE.BoxGeometry(4, 4, 1),
                               new THREE.MeshBasicMaterial({color: 0xff0000}));
    box.position.set(0, 0, 2);
    scene.add(box);
    const tested = new StrokeLabels({fontSize: 40, lineWidth: 2});
    tested.addLabel('ロ', [-0.5, 0.5, 0]);   // behind the box
    tested.addLabel('ロ', [-5, 0, 0]);       // beside it
    const onTop = new StrokeLabels({fontSize: 40, lineWidth: 2, depthTest: false});
    onTop.addLabel('ロ', [0.5, -0.5, 0]);    // behind the box, drawn over it
    const text = new StrokeText({text: 'ロロロロロロ', fontSize: 1.5, lineWidth: 2,
                                 anchorX: 'center', anchorY: 'middle'});
    text.position.set(0, 2.9, -1);      // its middle behind the box's top edge
    scene.add(tested, onTop, text);
    renderer.render(scene, camera);
    const project = (p) => {
      const v = new THREE.Vector3(...p).project(camera);
      return [(v.x + 1) / 2 * kWidth, (1 - v.y) / 2 * kHeight];
    };
    const corner = (x, y) => project([x, y, 2.5]);
    return {image: image(renderer), behind: project([-0.5, 0.5, 0]), beside: project([-5, 0, 0]),
            onTop: project([0.5, -0.5, 0]), boxTopLeft: corner(-2, 2), boxBottomRight: corner(2, -2),
            textBox: [project([-text.textWidth / 2, 2.9 + text.textHeight / 2, -1]),
                      project([text.textWidth / 2, 2.9 - text.textHeight / 2, -1])]};
  },

  // A wrapped vertical block, 3 pixels per font unit, its middle at the
  // canvas's middle, with the segments it was drawn from.
  vertical(renderer) {
    const scene = new THREE.Scene();
    const text = new StrokeText({text: params.get('text'), writingMode: 'vertical',
                                 fontSize: 34 * 3, maxLength: 102 * 3, lineWidth: 2,
                                 anchorX: 'center', anchorY: 'middle'});
    scene.add(text);
    renderer.render(scene, flat());
    return {image: image(renderer), segments: Array.from(text.segments), lineCount: text.lineCount,
            textWidth: text.textWidth / 3, textHeight: text.textHeight / 3};
  },

  // WebGL objects the package's objects create, and that dispose() deletes.
  dispose(renderer, counts) {
    const scene = new THREE.Scene();
    const camera = perspective(10);
    renderer.render(scene, camera);
    const before = {...counts};
    const text = new StrokeText({text: '縦書きの文章', writingMode: 'vertical'});
    const labels = new StrokeLabels();
    for (let i = 0; i < 50; ++i) labels.addLabel('ラベル' + i, [i / 10 - 2.5, 0, 0]);
    scene.add(text, labels);
    renderer.render(scene, camera);
    // A longer text outgrows its buffer: the old one must go.
    text.text = '縦書きの文章'.repeat(20);
    for (let i = 0; i < 200; ++i) labels.addLabel('もっと' + i, [0, i / 50 - 2, 0]);
    renderer.render(scene, camera);
    const drawn = {...counts};
    scene.remove(text, labels);
    text.dispose();
    labels.dispose();
    renderer.render(scene, camera);
    return {before, drawn, after: {...counts}, geometries: renderer.info.memory.geometries,
            programs: renderer.info.programs.length};
  },

  // Changing a text, a label and removing one redraw in the very next render.
  update(renderer) {
    const scene = new THREE.Scene();
    const camera = flat();
    const text = new StrokeText({text: 'A', fontSize: 34 * 2, lineWidth: 2});
    text.position.set(-300, 100, 0);
    const labels = new StrokeLabels({fontSize: 34 * 2, lineWidth: 2});
    const moved = labels.addLabel('ロ', [-200, -100, 0], {anchorX: 'left', anchorY: 'bottom'});
    const removed = labels.addLabel('ロ', [200, -100, 0], {anchorX: 'left', anchorY: 'bottom'});
    scene.add(text, labels);
    renderer.render(scene, camera);
    const first = image(renderer);
    const firstWidth = text.textWidth;
    text.text = 'ABCDEF';
    labels.updateLabel(moved, {position: [0, -100, 0], text: 'ロロ'});
    labels.removeLabel(removed);
    renderer.render(scene, camera);
    return {first, second: image(renderer), firstWidth, secondWidth: text.textWidth,
            textOrigin: [-300, 100], movedFrom: [-200, -100], movedTo: [0, -100],
            removedAt: [200, -100], scale: 2};
  },

  // Half-transparent strokes: every pixel blended once, joins included, so
  // nothing is darker than the opacity allows; and a label's own colour.
  translucent(renderer) {
    const scene = new THREE.Scene();
    const text = new StrokeText({text: 'ロ口', fontSize: 34 * 6, lineWidth: 6, opacity: 0.5,
                                 anchorX: 'center', anchorY: 'middle'});
    const labels = new StrokeLabels({fontSize: 34 * 2, lineWidth: 3});
    labels.addLabel('ロ', [0, -180, 0], {color: 0xff0000});
    scene.add(text, labels);
    renderer.render(scene, flat());
    return {image: image(renderer), segments: Array.from(text.segments), scale: 6,
            textWidth: text.textWidth / 6, textHeight: text.textHeight / 6, label: [0, -180]};
  },

  // Clipping planes, fog, bounds, raycasting and the layout's reports.
  features(renderer) {
    renderer.localClippingEnabled = true;
    const scene = new THREE.Scene();
    const camera = flat();
    // Two texts side by side; the left one keeps only what lies left of x = -150.
    const clipped = new StrokeText({text: 'ロロロロ', fontSize: 68, lineWidth: 2});
    clipped.position.set(-300, 100, 9);
    clipped.material.clippingPlanes = [new THREE.Plane(new THREE.Vector3(-1, 0, 0), -150)];
    // Fogged out: far beyond the fog's end, it takes the fog's colour.
    scene.fog = new THREE.Fog(0xffffff, 1, 5);
    const fogged = new StrokeText({text: 'ロロロロ', fontSize: 68, lineWidth: 2});
    fogged.position.set(0, -100, -50);
    const near = new StrokeText({text: 'ロロロロ', fontSize: 68, lineWidth: 2});
    near.position.set(0, 100, 9);  // before the fog starts
    scene.add(clipped, fogged, near);
    renderer.render(scene, camera);
    // Bounds, rays and reports of a text on its own.
    const t = new StrokeText({text: 'あいう\nABC\u{1F600}한', fontSize: 34, anchorX: 'center',
                              anchorY: 'top'});
    t.position.set(10, 20, 0);
    // Read before anything drew or updated it: the bounds lay the text out.
    const box = new THREE.Box3().setFromObject(t);
    const sphere = [t.boundingSphere.center.toArray(), t.boundingSphere.radius];
    const ray = (x, y) => {
      const r = new THREE.Raycaster(new THREE.Vector3(x, y, 5), new THREE.Vector3(0, 0, -1));
      const hits = r.intersectObject(t);
      return hits.length ? [hits[0].distance, hits[0].point.toArray()] : null;
    };
    const hits = [ray(10, 19), ray(10 - 10, 20 - 50), ray(10 + 100, 20 - 10)];
    const replaced = [t.replacedCount, t.missingCharacters, t.lineCount];
    let events = 0;
    t.addEventListener('layout', () => ++events);
    t.text = 'ロ';
    t.updateMatrixWorld();
    const control = new StrokeText({text: 'A\u0001'}).sync();
    // Two lines 10 world units further apart (fontSize 68: 2 world units a
    // font unit), and the same in a vertical block.
    const gaps = ['horizontal', 'vertical'].map((writingMode) => {
      const g = new StrokeText({text: 'A\nB', fontSize: 68, lineGap: 10, writingMode}).sync();
      return [g.textWidth, g.textHeight];
    });
    // Values the layout cannot take are refused when set, and change nothing.
    const refused = [];
    for (const [key, value] of [['writingMode', 'diagonal'], ['fontSize', 0], ['maxLength', -1],
                                ['lineGap', NaN], ['anchorX', 'middle']]) {
      try {
        t[key] = value;
        refused.push(`${key} taken`);
      } catch (e) {
        refused.push(e instanceof RangeError ? t[key] : String(e));
      }
    }
    const labels = new StrokeLabels();
    for (const options of [{anchorY: 'center'}, {align: 'left'}]) {
      try {
        labels.addLabel('x', [0, 0, 0], options);
        refused.push('label taken');
      } catch (e) {
        refused.push(e instanceof RangeError ? labels.labelCount : String(e));
      }
    }
    return {image: image(renderer), clipAt: -150, clipped: [-300, 100], fogged: [0, -100],
            near: [0, 100], extent: [4 * 68, 68],
            box: [box.min.toArray(), box.max.toArray()],
            sphere,
            hits, hitAfter: ray(10 - 10, 20 - 50),
            replaced, events, widthAfter: t.textWidth,
            control: [control.layoutError, control.replacedCount, control.missingCharacters],
            refused, gaps};
  },

  // The labels' reports count over all of them; a clone is laid out on its
  // own, from its own options.
  reports() {
    const labels = new StrokeLabels();
    labels.addLabel('a\u{1F600}', [0, 0, 0]);
    labels.addLabel('\u{1F600}\u{1F601}b', [1, 0, 0]);
    labels.addLabel('plain', [2, 0, 0]);
    labels.sync();
    const counts = [labels.replacedCount, labels.missingCharacters, labels.labelCount];
    const text = new StrokeText({text: 'ロ', fontSize: 34}).sync();
    const copy = text.clone();
    copy.text = 'ロロロ\u{1F600}';
    copy.fontSize = 68;
    copy.sync();
    text.sync();
    const state = (t) => [t.text, t.fontSize, t.textWidth, t.replacedCount, t.segments.length / 8];
    const clone = {source: state(text), copy: state(copy)};
    text.text = 'ロロ';
    text.sync();
    copy.sync();
    clone.after = [state(text), state(copy)];
    return {counts, clone};
  },

  // Removing a label, and then all of them, redraws in the next render with
  // nothing else changed.
  remove(renderer) {
    const scene = new THREE.Scene();
    const camera = flat();
    const labels = new StrokeLabels({fontSize: 34 * 2, lineWidth: 2});
    labels.addLabel('ロ', [-200, -100, 0], {anchorX: 'left', anchorY: 'bottom'});
    const removed = labels.addLabel('ロ', [100, -100, 0], {anchorX: 'left', anchorY: 'bottom'});
    scene.add(labels);
    renderer.render(scene, camera);
    const first = image(renderer);
    labels.removeLabel(removed);
    renderer.render(scene, camera);
    const second = image(renderer);
    labels.clearLabels();
    renderer.render(scene, camera);
    return {first, second, third: image(renderer), kept: [-200, -100], removedAt: [100, -100],
            scale: 2};
  },

  // A font file ahead of the built-in font, from its address and from its
  // bytes: its own advances and kerning (test/fixture.svg: H 600, I 200,
  // A 500, V 500 units of 1,000 to the em, A V kerned 100 closer), the
  // built-in kanji after it; files that cannot be had or read are refused
  // with the reason; the built-in Latin letters set proportionally.
  async font(renderer) {
    const scene = new THREE.Scene();
    // README: fonts
    const font = await loadFont('fixture.svg');  // a file served beside the page
    const text = new StrokeText({text: 'HIAV 日本', font, fontSize: 34 * 3, lineWidth: 2,
                                 color: 0x000000});
    // README: end
    text.position.set(-300, 0, 0);
    const bytes = await (await fetch('fixture.svg')).arrayBuffer();
    const again = await loadFont(new Uint8Array(bytes), {name: 'fixture'});
    const labels = new StrokeLabels({fontSize: 34 * 3, lineWidth: 2, color: 0x000000});
    const id = labels.addLabel('HI', [0, -150, 0], {font: again, anchorX: 'left', anchorY: 'bottom'});
    scene.add(text, labels);
    renderer.render(scene, flat());
    const refused = [];
    for (const source of ['no-such-font.svg', new TextEncoder().encode('not a font')]) {
      try {
        await loadFont(source);
        refused.push('taken');
      } catch (e) {
        refused.push(String(e.message));
      }
    }
    try {
      text.font = 'fixture';
      refused.push('taken');
    } catch (e) {
      refused.push(e instanceof RangeError ? text.font.name : String(e));
    }
    const fixed = new StrokeText({text: 'illicit'}).sync();
    const proportional = new StrokeText({text: 'illicit', proportional: true}).sync();
    return {image: image(renderer), font: [font.name, font.format, font.glyphCount],
            textAt: [-300, 0], scale: 3, textWidth: text.textWidth / 3,
            textHeight: text.textHeight / 3, labelWidth: labels.getLabel(id).width,
            labelAt: [0, -150], refused,
            illicit: [fixed.textWidth * 34, proportional.textWidth * 34]};
  },

  // Drawn into a render target, line widths and label sizes are in the
  // target's pixels, whatever the canvas's pixel ratio: a text at 3 target
  // pixels a font unit and a label at 34 pixels a line, both '|' with
  // lines 4 pixels wide.
  target(renderer) {
    const size = 128;
    const target = new THREE.WebGLRenderTarget(size, size);
    const scene = new THREE.Scene();
    const camera = new THREE.OrthographicCamera(0, size, size, 0, -100, 100);
    camera.position.z = 10;
    const text = new StrokeText({text: '|', fontSize: 34 * 3, lineWidth: 4});
    text.position.set(10, 10, 0);
    const labels = new StrokeLabels({fontSize: 34, lineWidth: 4});
    labels.addLabel('|', [90, 64, 0]);
    scene.add(text, labels);
    renderer.setRenderTarget(target);
    renderer.render(scene, camera);
    const pixels = new Uint8Array(size * size * 4);
    renderer.readRenderTargetPixels(target, 0, 0, size, size, pixels);
    renderer.setRenderTarget(null);
    target.dispose();
    const dark = (x, y) => Math.max(pixels[(y * size + x) * 4], pixels[(y * size + x) * 4 + 1],
                                    pixels[(y * size + x) * 4 + 2]) < 110;
    // The dark pixels of [x0, x1) x [y0, y1): across row y, and their box.
    const across = (y, x0, x1) => {
      let n = 0;
      for (let x = x0; x < x1; ++x) n += dark(x, y);
      return n;
    };
    const box = (x0, y0, x1, y1) => {
      let b = null;
      for (let y = y0; y < y1; ++y) {
        for (let x = x0; x < x1; ++x) {
          if (!dark(x, y)) continue;
          b = b ? [Math.min(b[0], x), Math.min(b[1], y), Math.max(b[2], x + 1), Math.max(b[3], y + 1)]
            : [x, y, x + 1, y + 1];
        }
      }
      return b;
    };
    return {textStroke: across(56, 10, 70), textBox: box(0, 0, 70, size),
            labelStroke: across(64, 70, size), labelBox: box(70, 0, size, size), lineWidth: 4,
            pixelRatio: renderer.getPixelRatio()};
  },
};

// Counts the WebGL objects made and deleted, by kind.
function countObjects(counts) {
  const proto = WebGL2RenderingContext.prototype;
  for (const kind of ['Buffer', 'Program', 'Shader', 'VertexArray', 'Texture', 'Framebuffer']) {
    counts[kind] = 0;
    for (const [verb, step] of [['create', 1], ['delete', -1]]) {
      const original = proto[verb + kind];
      proto[verb + kind] = function (...args) {
        if (step > 0 || args[0]) counts[kind] += step;
        return original.apply(this, args);
      };
    }
  }
}

async function main() {
  const counts = {};
  countObjects(counts);
  await init();
  const renderer = makeRenderer();
  const result = await cases[params.get('case')](renderer, counts);
  await post({ok: true, error: '', devicePixelRatio: window.devicePixelRatio,
              size: [kWidth, kHeight], ...result});
}
main().catch((e) => post({ok: false, error: String(e && e.stack || e)}));
