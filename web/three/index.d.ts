// Type declarations of qvstroke-three.
import {Box3, Color, ColorRepresentation, InstancedBufferGeometry, Mesh, Object3DEventMap,
        ShaderMaterial, Sphere, Vector3} from 'three';

export interface InitOptions {
  /** Where qvstroke-layout.wasm is; by default beside the module (or the bundle holding it). */
  wasmUrl?: string | URL;
}
/** Loads the layout module and the built-in font once; objects made before it
 * resolves are laid out when it does. */
export function init(options?: InitOptions): Promise<void>;
/** True once init() has finished. */
export function isReady(): boolean;

/** A font read from a file by loadFont(): the font option of a text or a
 * label. Its glyphs lead; the built-in font draws what it lacks. */
export class StrokeFont {
  private constructor();
  /** The font's name (the file's own, or the name it was loaded under). */
  readonly name: string;
  /** 'Hershey', 'LFF', 'SVG', ... as the library names the file's format. */
  readonly format: string;
  readonly glyphCount: number;
}
export interface LoadFontOptions {
  /** The file's name: names a font whose file gives none and tells a Hershey
   * font's set (default: the address's last part). */
  name?: string;
}
/** Reads a font file (Hershey .jhf, LibreCAD .lff, SVG font, the library's
 * stroke-font text) from its address (fetched) or its bytes; loads the
 * layout module first. Rejects with an Error naming the file and the reason
 * when it cannot be had or read. */
export function loadFont(source: string | URL | ArrayBuffer | ArrayBufferView,
                         options?: LoadFontOptions): Promise<StrokeFont>;

export type WritingMode = 'horizontal' | 'vertical';
export type TextAlign = 'start' | 'center' | 'end';
export type LineBreaking = 'strict' | 'normal' | 'anywhere';
export type AnchorX = 'left' | 'center' | 'right';
export type AnchorY = 'bottom' | 'middle' | 'top';

export interface StrokeTextEventMap extends Object3DEventMap {
  /** After each layout. */
  layout: {};
}

/** How a text block is laid out; lengths in world units for StrokeText, in
 * font units (34 to a line pitch) for a label. */
export interface BlockOptions {
  maxLength?: number;
  writingMode?: WritingMode;
  align?: TextAlign;
  lineBreaking?: LineBreaking;
  hangingPunctuation?: boolean;
  lineGap?: number;
  /** The built-in font's Latin letters set by their ink, not fixed pitch (default false). */
  proportional?: boolean;
  /** A font from loadFont() ahead of the built-in one; null (default): the built-in font alone. */
  font?: StrokeFont | null;
}

export interface StrokeTextParameters extends BlockOptions {
  text?: string;
  fontSize?: number;
  color?: ColorRepresentation;
  opacity?: number;
  lineWidth?: number;
  anchorX?: AnchorX;
  anchorY?: AnchorY;
}

/** A text block in the object's XY plane, facing +Z, Y up: anti-aliased strokes
 * lineWidth CSS pixels wide. Setting a layout property lays the text out
 * again before the next frame (or at sync()). */
export class StrokeText extends Mesh<InstancedBufferGeometry, ShaderMaterial, StrokeTextEventMap> {
  constructor(parameters?: StrokeTextParameters);
  readonly isStrokeText: true;
  /** The text, UTF-8 (any JavaScript string); characters the font lacks draw as '?'. */
  text: string;
  /** World units of one line pitch, a full-width character's advance (default 1). */
  fontSize: number;
  /** The longest a line may be, world units; 0 (the default): only line breaks break lines. */
  maxLength: number;
  writingMode: WritingMode;
  align: TextAlign;
  lineBreaking: LineBreaking;
  hangingPunctuation: boolean;
  /** World units added between lines (columns). */
  lineGap: number;
  proportional: boolean;
  font: StrokeFont | null;
  color: Color;
  opacity: number;
  /** Stroke width in CSS pixels, whatever the distance (default 1.5). */
  lineWidth: number;
  /** The point of the frame at the object's origin (default left, bottom). */
  anchorX: AnchorX;
  anchorY: AnchorY;
  /** The frame in world units, and the layout's results: lines (columns),
   * characters replaced by '?' (counted each time) and those characters
   * each once, and the layout's error message ("" when none). */
  readonly textWidth: number;
  readonly textHeight: number;
  readonly lineCount: number;
  readonly replacedCount: number;
  readonly missingCharacters: string;
  readonly layoutError: string;
  /** The laid-out segments, 8 floats each (x1, y1, x2, y2 in font units, then
   * the far ends of the joining segments). */
  readonly segments: Float32Array;
  /** The frame, in the object's own space (z = 0). */
  boundingBox: Box3;
  boundingSphere: Sphere;
  set(parameters: StrokeTextParameters): this;
  /** Lays the text out now if anything changed (after init()). */
  sync(): this;
  needsLayout(): void;
  /** Frees the GPU resources the text made. */
  dispose(): void;
}

export interface LabelOptions extends BlockOptions {
  /** The point of the label's box at its position (default center, middle). */
  anchorX?: AnchorX;
  anchorY?: AnchorY;
  /** The label's own colour; null (the default): the object's. */
  color?: ColorRepresentation | null;
  /** Times the object's opacity (default 1). */
  opacity?: number;
}
export interface LabelChanges extends LabelOptions {
  text?: string;
  position?: Vector3 | [number, number, number];
}
export interface LabelState extends LabelOptions {
  text: string;
  position: Vector3;
  /** The label's own colour; null: the object's. */
  color: Color | null;
  width: number;
  height: number;
  replacedCount: number;
  missingCharacters: string;
  layoutError: string;
}
export interface StrokeLabelsParameters {
  fontSize?: number;
  lineWidth?: number;
  color?: ColorRepresentation;
  opacity?: number;
  depthTest?: boolean;
}

/** Labels at points of the object's frame, upright and facing the screen,
 * fontSize CSS pixels per line at any distance, all in one draw call. */
export class StrokeLabels extends Mesh<InstancedBufferGeometry, ShaderMaterial, StrokeTextEventMap> {
  constructor(parameters?: StrokeLabelsParameters);
  readonly isStrokeLabels: true;
  /** CSS pixels of one line pitch (default 16). */
  fontSize: number;
  lineWidth: number;
  color: Color;
  opacity: number;
  /** true (default): hidden by what stands in front of the anchor; false: on top. */
  depthTest: boolean;
  readonly labelCount: number;
  readonly segmentCount: number;
  readonly replacedCount: number;
  readonly missingCharacters: string;
  boundingBox: Box3;
  boundingSphere: Sphere;
  addLabel(text: string, position: Vector3 | [number, number, number], options?: LabelOptions): number;
  updateLabel(id: number, changes: LabelChanges): boolean;
  removeLabel(id: number): boolean;
  clearLabels(): void;
  getLabel(id: number): LabelState | undefined;
  sync(): this;
  needsLayout(): void;
  dispose(): void;
}
