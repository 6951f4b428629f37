// The comparison's troika-three-text side: the same scene with Text objects
// batched in one BatchedText, in IPAGothic served from this page's origin.
// Labels face the (still) camera and are scaled to the same pixel size.
import {BatchedText, Text} from 'troika-three-text';

import {drawFrame, fail, globePoints, kLabelPixels, labelText, makeScene, paragraphText, params,
        report, worldPerPixel} from './scene.js';

const kFont = 'ipag.ttf';

async function main() {
  const {renderer, scene, camera} = makeScene();
  const batch = new BatchedText();
  const count = Number(params.get('labels') || 0);
  for (const [i, p] of globePoints(count, 2.45).entries()) {
    const t = new Text();
    t.text = labelText(i);
    t.font = kFont;
    t.fontSize = kLabelPixels * worldPerPixel(camera, p);
    t.color = 0x102040;
    t.anchorX = 'center';
    t.anchorY = 'middle';
    t.position.copy(p);
    t.quaternion.copy(camera.quaternion);
    batch.addText(t);
  }
  const chars = Number(params.get('chars') || 0);
  if (chars) {
    const t = new Text();
    t.text = paragraphText(chars);
    t.font = kFont;
    t.fontSize = 0.12;
    t.maxWidth = 9;
    t.lineHeight = 1;
    t.color = 0x102040;
    t.anchorX = 'center';
    t.anchorY = 'middle';
    t.position.z = 2.6;
    batch.addText(t);
  }
  scene.add(batch);
  await new Promise((resolve) => batch.sync(resolve));
  drawFrame(renderer, scene, camera);
  const firstFrameMs = performance.now();
  await report(renderer, scene, camera, firstFrameMs);
}
main().catch(fail);
