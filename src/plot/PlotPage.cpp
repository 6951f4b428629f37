// Placing a text frame on a page.
#include <algorithm>
#include <cmath>

#include "qv/PlotWriters.h"

namespace qv {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The bounding box of the frame's corners turned by degrees, at scale 1.
struct Box {
  double lowX, lowY, highX, highY;
};
// The corner at the origin does not move when turned, so a box starting at zero is right for every
// angle. A 100 by 20 frame turned by 90 degrees spans x from -20 to 0 and y from 0 to 100.
Box TurnedBox(double degrees, double w, double h) {
  const double c = std::cos(degrees * kPi / 180.0);
  const double s = std::sin(degrees * kPi / 180.0);
  Box b{0, 0, 0, 0};
  for (const double cx : {0.0, w})
    for (const double cy : {0.0, h}) {
      const double x = c * cx - s * cy;
      const double y = s * cx + c * cy;
      b.lowX = std::min(b.lowX, x);
      b.highX = std::max(b.highX, x);
      b.lowY = std::min(b.lowY, y);
      b.highY = std::max(b.highY, y);
    }
  return b;
}

}  // namespace

double FitScale(const PlotPage& page, double rotation, float frameWidth, float frameHeight) {
  const Box b = TurnedBox(rotation, frameWidth, frameHeight);
  const double w = b.highX - b.lowX;
  const double h = b.highY - b.lowY;
  const double roomX = page.width - 2 * page.margin;
  const double roomY = page.height - 2 * page.margin;
  double scale = 0;
  // A side without length sets no limit, and a frame with neither width nor height gets 0.
  if (w > 0) scale = roomX / w;
  if (h > 0) scale = scale > 0 ? std::min(scale, roomY / h) : roomY / h;
  return scale;
}

Mat4 PlotMatrix(const PlotPage& page, const PlotPlacement& placement, float frameWidth,
                float frameHeight) {
  const Box unit = TurnedBox(placement.rotation, frameWidth, frameHeight);
  double scale = placement.scale;
  // fitWidth overrides scale and applies to the turned box, not to the frame's own width.
  if (placement.fitWidth > 0 && unit.highX > unit.lowX)
    scale = placement.fitWidth / (unit.highX - unit.lowX);
  const double c = std::cos(placement.rotation * kPi / 180.0) * scale;
  const double s = std::sin(placement.rotation * kPi / 180.0) * scale;
  // The turned box's upper left corner goes to the placement point.
  const double tx = page.margin + placement.x - unit.lowX * scale;
  // placement.y counts down from the top margin while page Y grows up. With height 297, margin 10,
  // y 5 and a box top of 20, ty is 262 and the top lands at 282.
  const double ty = page.height - page.margin - placement.y - unit.highY * scale;
  Mat4 m{};
  // Elements run column by column, so 12 and 13 hold the shift.
  m.m[0] = static_cast<float>(c);
  m.m[1] = static_cast<float>(s);
  m.m[4] = static_cast<float>(-s);
  m.m[5] = static_cast<float>(c);
  m.m[10] = 1.0f;
  m.m[12] = static_cast<float>(tx);
  m.m[13] = static_cast<float>(ty);
  m.m[15] = 1.0f;
  return m;
}

}  // namespace qv
