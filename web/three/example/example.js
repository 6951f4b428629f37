// The package's example: a wrapped vertical paragraph on a plane and 1,000
// labels on a globe, with orbit controls.
import * as THREE from 'three';
import {OrbitControls} from 'three/addons/controls/OrbitControls.js';
import {init, StrokeLabels, StrokeText} from 'qvstroke-three';

const kParagraph =
  '一筆書きの線だけで描く文字は、どんな大きさでも、どんな角度でもくっきりと見えます。' +
  '縦書きの段落は折り返し、行頭の禁則を守ります。ラベルは画面に向き、距離によらず同じ大きさです。';

await init();
const renderer = new THREE.WebGLRenderer({antialias: true});
renderer.setPixelRatio(window.devicePixelRatio);
renderer.setSize(window.innerWidth, window.innerHeight);
document.body.appendChild(renderer.domElement);

const scene = new THREE.Scene();
scene.background = new THREE.Color(0x10151f);
scene.fog = new THREE.Fog(0x10151f, 14, 30);
const camera = new THREE.PerspectiveCamera(50, window.innerWidth / window.innerHeight, 0.1, 100);
camera.position.set(2.5, 1.5, 9);
const controls = new OrbitControls(camera, renderer.domElement);
controls.enableDamping = true;

// The paragraph, on a panel left of the globe.
const panel = new THREE.Mesh(new THREE.PlaneGeometry(3.6, 4.4),
                             new THREE.MeshBasicMaterial({color: 0xf4efe4}));
panel.position.set(-4.2, 0, 0);
panel.rotation.y = 0.35;
scene.add(panel);
const paragraph = new StrokeText({
  text: kParagraph, writingMode: 'vertical', fontSize: 0.3, maxLength: 4, lineGap: 0.06,
  color: 0x1a2a4a, lineWidth: 1.6, anchorX: 'center', anchorY: 'middle',
});
paragraph.position.z = 0.01;
panel.add(paragraph);

// The globe and its labels: points spread evenly over the sphere.
const globe = new THREE.Mesh(new THREE.SphereGeometry(2.4, 48, 24),
                             new THREE.MeshBasicMaterial({color: 0x2b4a7a}));
globe.position.set(1.5, 0, 0);
scene.add(globe);
const grid = new THREE.LineSegments(new THREE.WireframeGeometry(new THREE.SphereGeometry(2.41, 24, 12)),
                                    new THREE.LineBasicMaterial({color: 0x4d6fa8}));
globe.add(grid);
const labels = new StrokeLabels({fontSize: 13, lineWidth: 1.2, color: 0xffffff});
const names = ['東京', '大阪', '札幌', '那覇', '京都', 'Kobe', '横浜', '仙台', '福岡', '名古屋'];
const count = 1000;
for (let i = 0; i < count; ++i) {
  const y = 1 - (2 * (i + 0.5)) / count;
  const r = Math.sqrt(1 - y * y);
  const a = i * Math.PI * (3 - Math.sqrt(5));
  const p = new THREE.Vector3(Math.cos(a) * r, y, Math.sin(a) * r).multiplyScalar(2.45);
  labels.addLabel(`${names[i % names.length]}${i}`, p, i % 10 === 0 ? {color: 0xffd866} : {});
}
globe.add(labels);

window.addEventListener('resize', () => {
  camera.aspect = window.innerWidth / window.innerHeight;
  camera.updateProjectionMatrix();
  renderer.setSize(window.innerWidth, window.innerHeight);
});
renderer.setAnimationLoop(() => {
  globe.rotation.y += 0.002;
  controls.update();
  renderer.render(scene, camera);
});
