// Ordering a page's polylines to cut pen-up travel: greedy nearest free end
// over a spatial grid, then windowed 2-opt.
#include "qv/PathOrder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace qv {
namespace {

struct Point {
  double x, y;
};

// Straight-line distance in the page plane, in the same units as the points.
double Distance(Point a, Point b) {
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

// Points are stored as three floats each, so point 5 starts at float 15. The third coordinate is
// left out, so travel is measured in x and y alone.
Point PointAt(const Polylines& paths, std::size_t point) {
  return {paths.points[3 * point], paths.points[3 * point + 1]};
}

// Each polyline's first and last point, and the order being built: a
// polyline index and whether it is drawn backwards.
struct Tour {
  // first and last are indexed by polyline, order and reversed by position in the tour. The two
  // pairs must not be mixed: position k holds polyline order[k].
  std::vector<Point> first, last;
  std::vector<std::uint32_t> order;
  std::vector<char> reversed;
  Point start{0, 0};

  // Where the pen enters and leaves position k. A polyline drawn backwards swaps its two ends.
  Point Begin(std::size_t k) const { return reversed[k] != 0 ? last[order[k]] : first[order[k]]; }
  Point End(std::size_t k) const { return reversed[k] != 0 ? first[order[k]] : last[order[k]]; }
  // Sums the pen-up moves only, from start through every position. There is no move back to start,
  // so the place where the tour ends costs nothing.
  double Travel() const {
    double t = 0;
    Point at = start;
    for (std::size_t k = 0; k < order.size(); ++k) {
      t += Distance(at, Begin(k));
      at = End(k);
    }
    return t;
  }
};

// The free polyline ends in a uniform grid of about one end per cell.
class EndGrid {
 public:
  // Sorts the 2 n ends by cell with a counting sort: count the ends of each cell, sum the counts
  // into offsets, then put each end in its slot. All ends of a cell lie side by side in ends_, so
  // a search needs no lists.
  EndGrid(const std::vector<Point>& first, const std::vector<Point>& last)
      : first_(first), last_(last) {
    const std::size_t n = first.size();
    lowX_ = highX_ = n != 0 ? first[0].x : 0;
    lowY_ = highY_ = n != 0 ? first[0].y : 0;
    for (std::size_t i = 0; i < n; ++i)
      for (const Point p : {first[i], last[i]}) {
        lowX_ = std::min(lowX_, p.x);
        highX_ = std::max(highX_, p.x);
        lowY_ = std::min(lowY_, p.y);
        highY_ = std::max(highY_, p.y);
      }
    // The floor keeps the cell size above zero when all ends share an x or a y, as the divisions
    // below need.
    const double w = std::max(highX_ - lowX_, 1e-9);
    const double h = std::max(highY_ - lowY_, 1e-9);
    // Area divided by the number of ends: a 100 by 50 box with 50 polylines gives sqrt(5000 /
    // 100), about 7.07, so 15 columns and 8 rows.
    cell_ = std::sqrt(w * h / std::max<double>(1.0, 2.0 * static_cast<double>(n)));
    // Bounds the grid at about 4096 cells a side. Without this a long, thin drawing would get a
    // tiny cell and a huge number of columns.
    cell_ = std::max({cell_, w / 4096.0, h / 4096.0});
    columns_ = static_cast<int>(w / cell_) + 1;
    rows_ = static_cast<int>(h / cell_) + 1;
    const std::size_t cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    begin_.assign(cells + 1, 0);
    count_.assign(cells, 0);
    // Each count goes one slot to the right so that the running sum leaves begin_[c] at the first
    // slot of cell c. Counts of 2, 0 and 3 are held as 0 2 0 3 and become 0 2 2 5.
    for (std::uint32_t e = 0; e < 2 * n; ++e) ++begin_[CellOf(EndPoint(e)) + 1];
    for (std::size_t c = 0; c < cells; ++c) begin_[c + 1] += begin_[c];
    ends_.resize(2 * n);
    where_.resize(2 * n);
    for (std::uint32_t e = 0; e < 2 * n; ++e) {
      const std::size_t c = CellOf(EndPoint(e));
      where_[e] = begin_[c] + count_[c]++;
      ends_[where_[e]] = e;
    }
    left_ = n;
  }

  // Takes polyline i's two ends out.
  void Remove(std::uint32_t i) {
    // Swaps each end with the last live end of its cell and shortens the cell by one, so removal
    // takes constant time. Call it once per polyline: a second call would shorten the cells again
    // and lose ends still free.
    for (std::uint32_t e = 2 * i; e < 2 * i + 2; ++e) {
      const std::size_t c = CellOf(EndPoint(e));
      const std::uint32_t lastSlot = begin_[c] + --count_[c];
      const std::uint32_t moved = ends_[lastSlot];
      ends_[where_[e]] = moved;
      where_[moved] = where_[e];
      ends_[lastSlot] = e;
      where_[e] = lastSlot;
    }
    --left_;
  }

  // The free end nearest to p (2 i for polyline i's first point, 2 i + 1
  // for its last). Precondition: some polyline is left.
  std::uint32_t Nearest(Point p) const {
    // Searches square rings of cells around p's cell, growing until no further ring can hold a
    // nearer end.
    const int cx = Column(p.x);
    const int cy = Row(p.y);
    double best = INFINITY;
    std::uint32_t found = 0;
    const int most = std::max(columns_, rows_);
    for (int r = 0; r <= most; ++r) {
      for (int y = cy - r; y <= cy + r; ++y) {
        if (y < 0 || y >= rows_) continue;
        const bool edgeRow = y == cy - r || y == cy + r;
        // Rows inside the ring have only their two outer cells left to visit. For r = 2 around
        // column 5 they visit 3 and 7, while the top and bottom rows visit 3 to 7.
        for (int x = cx - r; x <= cx + r; x += edgeRow ? 1 : 2 * r) {
          if (x >= 0 && x < columns_) {
            const std::size_t c = static_cast<std::size_t>(y) * columns_ + x;
            for (std::uint32_t k = begin_[c], end = begin_[c] + count_[c]; k != end; ++k) {
              const Point q = EndPoint(ends_[k]);
              const double d = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
              // Among equal distances the lower end number wins, so the slot order, which Remove
              // changes, does not decide. A closed polyline is therefore entered at its first
              // point.
              if (d < best || (d == best && ends_[k] < found)) {
                best = d;
                found = ends_[k];
              }
            }
          }
          if (r == 0) break;
        }
      }
      // Ends in rings further out are at least r cells away.
      const double reach = static_cast<double>(r) * cell_;
      // best is a squared distance, hence the squared reach. An end found in ring 0 does not stop
      // the search unless it lies on p, since a neighbouring cell may hold a nearer one.
      if (best <= reach * reach) break;
    }
    return found;
  }

  std::size_t Left() const { return left_; }

 private:
  Point EndPoint(std::uint32_t e) const { return (e & 1) != 0 ? last_[e >> 1] : first_[e >> 1]; }
  // The cell column and row of a place, the nearest one for a place outside
  // the grid (clamped before the conversion, which could not hold it).
  int Column(double x) const {
    return static_cast<int>(std::clamp((x - lowX_) / cell_, 0.0, columns_ - 1.0));
  }
  int Row(double y) const {
    return static_cast<int>(std::clamp((y - lowY_) / cell_, 0.0, rows_ - 1.0));
  }
  std::size_t CellOf(Point p) const {
    return static_cast<std::size_t>(Row(p.y)) * columns_ + Column(p.x);
  }

  // These refer to the caller's vectors, which must outlive the grid and keep their values,
  // because cells are worked out again from the points on removal.
  const std::vector<Point>& first_;
  const std::vector<Point>& last_;
  double lowX_, highX_, lowY_, highY_, cell_;
  int columns_, rows_;
  // The live ends of cell c are ends_[begin_[c]] and the count_[c] - 1 slots after it. where_ is
  // the inverse of ends_: ends_[where_[e]] is e, and Remove keeps both in step.
  std::vector<std::uint32_t> begin_, count_, ends_, where_;
  std::size_t left_ = 0;
};

// Builds the tour afresh by going to the nearest free end each time. If Nearest returns 7,
// polyline 3 is entered at its last point, marked as reversed, and left at its first.
void Greedy(Tour& tour) {
  const std::size_t n = tour.first.size();
  EndGrid grid(tour.first, tour.last);
  tour.order.clear();
  tour.reversed.clear();
  Point at = tour.start;
  while (grid.Left() != 0) {
    const std::uint32_t e = grid.Nearest(at);
    const std::uint32_t i = e >> 1;
    // Must come before the next search, which would otherwise find an end of the polyline just
    // drawn.
    grid.Remove(i);
    tour.order.push_back(i);
    tour.reversed.push_back(static_cast<char>(e & 1));
    at = (e & 1) != 0 ? tour.first[i] : tour.last[i];
  }
  (void)n;
}

// One pass of windowed 2-opt: turns round any run of up to window
// polylines whose turning shortens the travel, trying each position whose
// neighbourhood changed since it was last tried (dirty). Returns whether it
// did.
bool TwoOptPass(Tour& tour, std::size_t window, std::vector<char>& dirty) {
  const std::size_t n = tour.order.size();
  bool improved = false;
  for (std::size_t i = 0; i < n; ++i) {
    if (dirty[i] == 0) continue;
    // Cleared before the trials, so that a turn found below can mark this position again for the
    // next pass.
    dirty[i] = 0;
    // j starts at i, so a single polyline may also be turned round on its own.
    for (std::size_t j = i; j < n && j < i + window; ++j) {
      // Read again for each j, because a turn at a smaller j changes what stands at i.
      const Point before = i == 0 ? tour.start : tour.End(i - 1);
      const Point first = tour.Begin(i);
      const Point last = tour.End(j);
      double was = Distance(before, first);
      double now = Distance(before, last);
      // The last position has no move after it, so a turn that reaches the end is judged by its
      // leading move alone.
      if (j + 1 < n) {
        const Point after = tour.Begin(j + 1);
        was += Distance(last, after);
        now += Distance(first, after);
      }
      // Moves inside the run keep their length when it is turned, so only the two outer ones are
      // compared. The small margin stops rounding noise from counting as a gain and turning runs
      // back and forth.
      if (now < was - 1e-9 * (1.0 + was)) {
        std::reverse(tour.order.begin() + static_cast<std::ptrdiff_t>(i),
                     tour.order.begin() + static_cast<std::ptrdiff_t>(j) + 1);
        std::reverse(tour.reversed.begin() + static_cast<std::ptrdiff_t>(i),
                     tour.reversed.begin() + static_cast<std::ptrdiff_t>(j) + 1);
        // Turning a run also flips each polyline's direction. Polylines 4 7 9 with flags 0 1 1
        // become 9 7 4 with flags 0 0 1.
        for (std::size_t k = i; k <= j; ++k) tour.reversed[k] ^= 1;
        // Every position whose window reaches the changed edges.
        std::fill(dirty.begin() + static_cast<std::ptrdiff_t>(i > window ? i - window : 0),
                  dirty.begin() + static_cast<std::ptrdiff_t>(std::min(n, j + 2)), 1);
        // Marked positions after i are still tried in this pass. Those up to i wait for another
        // one, which the caller runs only if this returns true.
        improved = true;
      }
    }
  }
  return improved;
}

}  // namespace

// Follows the pen through the polylines in their stored order, with no move back to the start
// point. Each polyline needs at least one point, and a dot adds nothing to penDown.
PathStats MeasurePaths(const Polylines& paths, float startX, float startY) {
  PathStats stats;
  stats.runs = paths.Count();
  Point at{startX, startY};
  for (std::size_t i = 0; i < paths.Count(); ++i) {
    const std::size_t end = paths.End(i);
    Point p = PointAt(paths, paths.starts[i]);
    stats.penUp += Distance(at, p);
    for (std::size_t k = paths.starts[i] + 1; k < end; ++k) {
      const Point q = PointAt(paths, k);
      stats.penDown += Distance(p, q);
      p = q;
    }
    at = p;
  }
  return stats;
}

// Reorders paths in place only when that shortens the pen-up travel, and returns the figures for
// whatever order paths ends up with.
PathStats OrderPaths(Polylines& paths, const PathOrderOptions& options) {
  const auto began = std::chrono::steady_clock::now();
  const auto elapsed = [&began] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  };
  const std::size_t n = paths.Count();
  std::uint32_t passes = 0;
  if (options.kind != PathOrderKind::kText && n > 1) {
    Tour tour;
    tour.start = {options.startX, options.startY};
    tour.first.resize(n);
    tour.last.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      tour.first[i] = PointAt(paths, paths.starts[i]);
      tour.last[i] = PointAt(paths, paths.End(i) - 1);
    }
    // The identity order, none reversed, lets Travel measure the order as given before Greedy
    // replaces it.
    tour.order.resize(n);
    for (std::size_t i = 0; i < n; ++i) tour.order[i] = static_cast<std::uint32_t>(i);
    tour.reversed.assign(n, 0);
    const double given = tour.Travel();
    Greedy(tour);
    if (options.kind == PathOrderKind::kOptimized) {
      const std::size_t window = std::max<std::uint32_t>(options.window, 1);
      std::vector<char> dirty(n, 1);
      // The clock is read between passes, so a pass that has begun runs to its end even past the
      // limit. Seconds of zero or less set no time limit.
      while (passes < options.passes && !(options.seconds > 0 && elapsed() >= options.seconds)) {
        ++passes;
        if (!TwoOptPass(tour, window, dirty)) break;
      }
    }
    // Greedy can do worse than the given order. On a tie or a loss the input stays untouched,
    // though passes still reports the work done.
    if (tour.Travel() < given) {
      Polylines ordered;
      ordered.points.reserve(paths.points.size());
      ordered.starts.reserve(n);
      ordered.lines.reserve(paths.lines.size());
      for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t i = tour.order[k];
        ordered.starts.push_back(static_cast<std::uint32_t>(ordered.PointCount()));
        if (i < paths.lines.size()) ordered.lines.push_back(paths.lines[i]);
        const auto from = paths.points.begin() + 3 * static_cast<std::ptrdiff_t>(paths.starts[i]);
        const auto to = paths.points.begin() + 3 * static_cast<std::ptrdiff_t>(paths.End(i));
        if (tour.reversed[k] == 0) {
          ordered.points.insert(ordered.points.end(), from, to);
        } else {
          // Goes back one whole point at a time, so the points come out reversed while x, y and z
          // inside each keep their order.
          for (auto p = to; p != from; p -= 3)
            ordered.points.insert(ordered.points.end(), p - 3, p);
        }
      }
      paths = std::move(ordered);
    }
  }
  PathStats stats = MeasurePaths(paths, options.startX, options.startY);
  stats.passes = passes;
  stats.seconds = elapsed();
  return stats;
}

}  // namespace qv
