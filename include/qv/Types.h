#pragma once

#include <cstdint>

namespace qv {

/// One straight stroke from (x1, y1) to (x2, y2) in font units: the glyph
/// cell is 30 units wide (X 0-29) and 32 high (Y 0-31), Y growing upward.
struct Segment2i {
  std::int32_t x1;
  std::int32_t y1;
  std::int32_t x2;
  std::int32_t y2;
};

/// Three floats. Used as a position (translation in the caller's units) and
/// as rotation angles in degrees about the X, Y and Z axes.
struct Vec3 {
  float x;
  float y;
  float z;
};

/// A 4 x 4 matrix in the element order the GL matrix multiply takes
/// (column-major: m[4 * c + r] is row r of column c). Handed to the GL
/// unchanged.
struct Mat4 {
  float m[16];
};

}  // namespace qv
