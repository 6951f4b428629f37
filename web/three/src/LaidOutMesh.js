// What StrokeText and StrokeLabels share: a mesh laid out (its sync()) before
// three.js reads its bounds or draws it.
import * as THREE from 'three';

export class LaidOutMesh extends THREE.Mesh {
  constructor(geometry, material) {
    super(geometry, material);
    this._box = new THREE.Box3();
    this._sphere = new THREE.Sphere();
  }

  /** Lays out what changed; returns this. */
  sync() { return this; }

  // Sets the bounds (the object's own space) from this._box.
  _boundsChanged() {
    this._box.getBoundingSphere(this._sphere);
    this.geometry.boundingBox = this._box.clone();
    this.geometry.boundingSphere = this._sphere.clone();
  }

  // Bounds in the object's own space, laid out first: three.js reads these
  // (culling, sorting, Box3.setFromObject) before it draws.
  get boundingBox() { return this.sync()._box; }
  set boundingBox(box) { this._box = box; }
  get boundingSphere() { return this.sync()._sphere; }
  set boundingSphere(sphere) { this._sphere = sphere; }
  computeBoundingBox() { this.sync(); }
  computeBoundingSphere() { this.sync(); }

  // The scene's matrix update comes first in every render: the object is laid
  // out there, before three.js culls, sorts and uploads it.
  updateMatrixWorld(force) {
    this.sync();
    super.updateMatrixWorld(force);
  }
}
