// qvstroke for three.js: text in single-stroke vector glyphs, laid out by
// the library's WebAssembly build and drawn as anti-aliased capsules.
export {init, isReady, loadFont, StrokeFont} from './Layout.js';
export {StrokeText} from './StrokeText.js';
export {StrokeLabels} from './StrokeLabels.js';
