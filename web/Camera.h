#pragma once

#include "qv/Types.h"

namespace qvweb {

/// How the page looks at the text: turned about the screen's X and Y axes
/// (degrees), at pixelsPerUnit device pixels per font unit where the text
/// crosses the screen plane, its centre shiftX device pixels right of the
/// viewport's centre.
struct View {
  float turnX = 0.0f;
  float turnY = 0.0f;
  float pixelsPerUnit = 2.0f;
  float shiftX = 0.0f;
};

/// a x b.
qv::Mat4 Multiply(const qv::Mat4& a, const qv::Mat4& b);

/// The matrix from the text's frame (font units, (0, 0)-(width, height)) to
/// clip space, for a viewport of width x height device pixels: the text's
/// centre at the viewport's centre (moved by shiftX), in perspective. Unturned, one font unit
/// is exactly pixelsPerUnit pixels, Y up.
qv::Mat4 TextToClip(const View& view, int width, int height, float textWidth, float textHeight);

}  // namespace qvweb
