// The scene both sides of the comparison draw: a globe with N labels spread
// evenly over it (?labels=N), and a wrapped paragraph of ?chars=P
// characters, in one 1024 x 768 canvas. Each side adds its own text objects
// and reports the same figures (report()).
import * as THREE from 'three';

export const params = new URLSearchParams(location.search);
export const kWidth = 1024;
export const kHeight = 768;
export const kLabelPixels = 14;  // a label's line pitch, CSS pixels
const kSample = '一筆書きの線だけで描く文字は、どんな大きさでも、どんな角度でもくっきりと見えます。' +
  '縦書きの段落は折り返し、行頭の禁則を守ります。ラベルは画面に向き、距離によらず同じ大きさです。';

export function labelText(i) {
  return `地点${i}`;
}

export function paragraphText(chars) {
  return kSample.repeat(Math.ceil(chars / kSample.length)).slice(0, chars);
}

/** Points spread evenly over a sphere of the given radius. */
export function globePoints(count, radius) {
  const out = [];
  for (let i = 0; i < count; ++i) {
    const y = 1 - (2 * (i + 0.5)) / count;
    const r = Math.sqrt(1 - y * y);
    const a = i * Math.PI * (3 - Math.sqrt(5));
    out.push(new THREE.Vector3(Math.cos(a) * r, y, Math.sin(a) * r).multiplyScalar(radius));
  }
  return out;
}

export function makeScene() {
  // The canvas is read back once, for the record of what each side drew.
  const renderer = new THREE.WebGLRenderer({antialias: false, preserveDrawingBuffer: true});
  renderer.setPixelRatio(1);
  renderer.setSize(kWidth, kHeight);
  document.body.appendChild(renderer.domElement);
  const scene = new THREE.Scene();
  scene.background = new THREE.Color(0xffffff);
  const camera = new THREE.PerspectiveCamera(50, kWidth / kHeight, 0.1, 100);
  camera.position.set(0, 0, 9);
  camera.lookAt(0, 0, 0);
  camera.updateMatrixWorld();
  const globe = new THREE.Mesh(new THREE.SphereGeometry(2.4, 48, 24),
                               new THREE.MeshBasicMaterial({color: 0xdde6f5}));
  scene.add(globe);
  return {renderer, scene, camera};
}

/** Renders once and waits for the GPU: the frame is on the canvas. */
export function drawFrame(renderer, scene, camera) {
  renderer.render(scene, camera);
  const gl = renderer.getContext();
  gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
}

/** Posts the figures: the first full frame's time and the bytes fetched
 * before it, the heap, then the median of 30 more frames. */
export async function report(renderer, scene, camera, firstFrameMs, extra = {}) {
  const resources = performance.getEntriesByType('resource')
    .filter((e) => e.responseEnd <= firstFrameMs + 1)
    .map((e) => ({url: e.name, bytes: e.encodedBodySize, transfer: e.transferSize}));
  const nav = performance.getEntriesByType('navigation')[0];
  resources.push({url: nav.name, bytes: nav.encodedBodySize, transfer: nav.transferSize});
  if (window.gc) window.gc();
  const heap = performance.memory ? performance.memory.usedJSHeapSize : 0;
  const times = [];
  for (let i = 0; i < 30; ++i) {
    const t = performance.now();
    drawFrame(renderer, scene, camera);
    times.push(performance.now() - t);
    await new Promise((r) => requestAnimationFrame(r));
  }
  times.sort((a, b) => a - b);
  await fetch(params.get('report'), {method: 'POST', body: JSON.stringify({
    ok: true, error: '', firstFrameMs, resources, heap, frameMs: times[times.length >> 1],
    calls: renderer.info.render.calls, image: renderer.domElement.toDataURL('image/png'),
    ...extra})});
}

export function fail(e) {
  fetch(params.get('report'), {method: 'POST', body: JSON.stringify({ok: false,
    error: String(e && e.stack || e)})});
}

/** The world size of one CSS pixel at a point, for this camera. */
export function worldPerPixel(camera, point) {
  const d = point.clone().applyMatrix4(camera.matrixWorldInverse).z * -1;
  return 2 * d * Math.tan(THREE.MathUtils.degToRad(camera.fov) / 2) / kHeight;
}
