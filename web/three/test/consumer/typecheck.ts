// The package's declarations as an application's TypeScript uses them: this
// file must type-check, and the lines marked below must not.
import * as THREE from 'three';
import {init, loadFont, StrokeFont, StrokeLabels, StrokeText} from 'qvstroke-three';

async function main(): Promise<void> {
  await init({wasmUrl: '/qvstroke-layout.wasm'});
  const text = new StrokeText({text: '縦書き', writingMode: 'vertical', fontSize: 0.2});
  text.maxLength = 3;
  text.align = 'center';
  text.color.set(0x336699);
  text.addEventListener('layout', () => console.log(text.lineCount, text.replacedCount));
  const mesh: THREE.Mesh = text;
  const box: THREE.Box3 = text.boundingBox;
  const labels = new StrokeLabels({fontSize: 14, depthTest: false});
  const id: number = labels.addLabel('東京', new THREE.Vector3(1, 2, 3), {anchorX: 'left'});
  labels.updateLabel(id, {position: [0, 0, 0], text: '大阪'});
  const width: number = labels.getLabel(id)?.width ?? 0;
  labels.removeLabel(id);
  const font: StrokeFont = await loadFont('/fonts/futural.jhf');
  const bytes = await loadFont(new Uint8Array(16), {name: 'futural'});
  text.font = font;
  text.proportional = true;
  labels.addLabel('Hershey', [0, 0, 0], {font: bytes, proportional: true});
  console.log(font.name, font.format, font.glyphCount);
  new THREE.Scene().add(mesh, labels);
  console.log(box, width);
  // @ts-expect-error: writing modes are named
  text.writingMode = 'diagonal';
  // @ts-expect-error: a label's position is a point
  labels.addLabel('x', 5);
  // @ts-expect-error: a font is one loadFont() made
  text.font = 'futural';
  text.dispose();
}
main();
