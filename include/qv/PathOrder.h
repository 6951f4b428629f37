#pragma once

#include <cstdint>

#include "qv/Export.h"
#include "qv/Polylines.h"

namespace qv {

/// How OrderPaths arranges polylines.
enum class PathOrderKind {
  kText,      ///< as given (text order), never reversed
  kGreedy,    ///< nearest free end next, reversing a polyline to start there
  kOptimized  ///< greedy, then improved by 2-opt moves within the budget
};

/// What OrderPaths does; the plane is (x, y) of the points, z is ignored.
struct PathOrderOptions {
  PathOrderKind kind = PathOrderKind::kOptimized;
  /// Where the pen stands before the first polyline.
  float startX = 0.0f;
  float startY = 0.0f;
  /// kOptimized: at most this many improving passes over the whole order...
  std::uint32_t passes = 8;
  /// ...and, when above 0, stop starting passes after this many seconds.
  double seconds = 0.0;
  /// kOptimized: a 2-opt move turns round at most this many polylines at once.
  std::uint32_t window = 64;
};

/// What a plot of polylines costs, in the units of their points.
struct PathStats {
  std::uint64_t runs = 0;    ///< pen-down runs: the number of polylines
  double penDown = 0.0;      ///< length drawn with the pen down
  double penUp = 0.0;        ///< travel with the pen up, from the start point on
  std::uint32_t passes = 0;  ///< improving passes made (kOptimized)
  double seconds = 0.0;      ///< time OrderPaths took
};

/// The runs, pen-down length and pen-up travel of drawing paths in the given
/// order from (startX, startY); passes and seconds are 0. Never throws.
QV_API PathStats MeasurePaths(const Polylines& paths, float startX = 0.0f, float startY = 0.0f);

/// Reorders paths (and reverses polylines, except with kText) to shorten the
/// pen-up travel from (startX, startY) through all of them; the same
/// polylines stay, point for point, each forwards or backwards, with its
/// line. kGreedy and kOptimized never travel more than they started with
/// (the given order is kept when it is shorter). A spatial grid keeps
/// ordering near-linear: 100,000 polylines take well under a second.
/// Returns the stats of the new order. Precondition: finite coordinates.
/// Throws std::bad_alloc (paths are then unchanged).
QV_API PathStats OrderPaths(Polylines& paths, const PathOrderOptions& options = {});

}  // namespace qv
