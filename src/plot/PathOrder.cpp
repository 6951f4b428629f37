// Ordering a page's polylines to cut pen-up travel: greedy nearest free end
// over a spatial grid, then 2-opt and Or-opt over neighbour lists.
#include "qv/PathOrder.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "plot/CheckPolylines.h"
#include "plot/EndGrid.h"
#include "plot/TourSearch.h"

namespace qv {
namespace {

using detail::Distance;
using detail::PlanePoint;

// Each end's nearest ends the local search tries moves towards.
constexpr std::size_t kNeighbours = 16;

PlanePoint PointAt(const Polylines& paths, std::size_t point) {
  return {paths.points[3 * point], paths.points[3 * point + 1]};
}

// An order of some of the polylines: which, and whether drawn backwards.
struct Order {
  std::vector<std::uint32_t> order;
  std::vector<char> reversed;
};

// The pen-up travel of drawing ends (2 i first, 2 i + 1 last point of the
// i-th polyline of a group) in order from start.
double Travel(const std::vector<PlanePoint>& ends, const Order& o, PlanePoint start) {
  double t = 0;
  PlanePoint at = start;
  for (std::size_t k = 0; k < o.order.size(); ++k) {
    const std::uint32_t e = 2 * o.order[k] + (o.reversed[k] != 0 ? 1u : 0u);
    t += Distance(at, ends[e]);
    at = ends[e ^ 1u];
  }
  return t;
}

Order Greedy(detail::EndGrid& grid, const std::vector<PlanePoint>& ends, std::size_t n,
             PlanePoint start) {
  Order o;
  o.order.reserve(n);
  o.reversed.reserve(n);
  PlanePoint at = start;
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint32_t e = grid.Nearest(at);
    grid.Remove(e);
    grid.Remove(e ^ 1u);
    o.order.push_back(e >> 1);
    o.reversed.push_back(static_cast<char>(e & 1u));
    at = ends[e ^ 1u];
  }
  return o;
}

// Orders the polylines of group (indices into paths) from start; returns
// the order within the group and the passes made.
template <typename Deadline>
std::uint32_t OrderGroup(const Polylines& paths, const std::vector<std::uint32_t>& group,
                         PlanePoint start, const PathOrderOptions& options, Deadline&& deadline,
                         Order& best) {
  const std::size_t n = group.size();
  // The ends, and the start point after them.
  std::vector<PlanePoint> points(2 * n + 1);
  for (std::size_t i = 0; i < n; ++i) {
    points[2 * i] = PointAt(paths, paths.starts[group[i]]);
    points[2 * i + 1] = PointAt(paths, paths.End(group[i]) - 1);
  }
  points[2 * n] = start;
  Order given;
  given.order.resize(n);
  for (std::size_t i = 0; i < n; ++i) given.order[i] = static_cast<std::uint32_t>(i);
  given.reversed.assign(n, 0);
  const double givenTravel = Travel(points, given, start);

  detail::EndGrid grid(points);
  const bool optimize = options.kind == PathOrderKind::kOptimized && n > 1;
  const std::vector<std::uint32_t> neighbours =
      optimize ? detail::NearestEnds(points, kNeighbours) : std::vector<std::uint32_t>();
  grid.Remove(static_cast<std::uint32_t>(2 * n));
  best = Greedy(grid, points, n, start);
  std::uint32_t passes = 0;
  if (optimize) {
    const std::size_t maxTurn = std::max<std::uint32_t>(options.window, 1);
    for (const Order* from : {&best, &given}) {
      if (from == &given && Travel(points, best, start) <= givenTravel) break;
      detail::TourSearch search(points, neighbours, kNeighbours, from->order, from->reversed);
      passes = std::max(passes, search.Improve(options.passes, maxTurn, deadline));
      if (options.kicks > 0)
        search.Kick(static_cast<std::uint64_t>(options.kicks * static_cast<double>(n)), maxTurn,
                    deadline);
      Order found;
      search.Path(found.order, found.reversed);
      if (from == &best || Travel(points, found, start) < Travel(points, best, start))
        best = std::move(found);
    }
  }
  if (Travel(points, best, start) > givenTravel) best = std::move(given);
  return passes;
}

// paths's polylines in order, each reversed as said.
Polylines Arrange(const Polylines& paths, const std::vector<std::uint32_t>& order,
                  const std::vector<char>& reversed) {
  Polylines out;
  out.points.reserve(paths.points.size());
  out.starts.reserve(order.size());
  out.lines.reserve(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::uint32_t i = order[k];
    out.starts.push_back(static_cast<std::uint32_t>(out.PointCount()));
    out.lines.push_back(paths.lines[i]);
    const auto from = paths.points.begin() + 3 * static_cast<std::ptrdiff_t>(paths.starts[i]);
    const auto to = paths.points.begin() + 3 * static_cast<std::ptrdiff_t>(paths.End(i));
    if (reversed[k] == 0) {
      out.points.insert(out.points.end(), from, to);
    } else {
      for (auto p = to; p != from; p -= 3) out.points.insert(out.points.end(), p - 3, p);
    }
  }
  return out;
}

// MeasurePaths of polylines already checked.
PathStats Measure(const Polylines& paths, PlanePoint start) {
  PathStats stats;
  stats.runs = paths.Count();
  PlanePoint at = start;
  for (std::size_t i = 0; i < paths.Count(); ++i) {
    const std::size_t end = paths.End(i);
    PlanePoint p = PointAt(paths, paths.starts[i]);
    stats.penUp += Distance(at, p);
    for (std::size_t k = paths.starts[i] + 1; k < end; ++k) {
      const PlanePoint q = PointAt(paths, k);
      stats.penDown += Distance(p, q);
      p = q;
    }
    at = p;
  }
  return stats;
}

}  // namespace

PathStats MeasurePaths(const Polylines& paths, float startX, float startY) {
  detail::CheckPolylines(paths);
  return Measure(paths, {startX, startY});
}

PathStats OrderPaths(Polylines& paths, const PathOrderOptions& options) {
  const auto began = std::chrono::steady_clock::now();
  const auto elapsed = [&began] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  };
  const auto deadline = [&] { return options.seconds > 0 && elapsed() >= options.seconds; };
  detail::CheckPolylines(paths);
  const std::size_t n = paths.Count();
  const PlanePoint start{options.startX, options.startY};
  std::uint32_t passes = 0;
  PathStats stats;
  if (options.kind != PathOrderKind::kText && n > 0) {
    // The order to improve on: the given one, with the lines put together
    // when they are to stay so.
    std::vector<std::uint32_t> all(n);
    for (std::size_t i = 0; i < n; ++i) all[i] = static_cast<std::uint32_t>(i);
    const bool regroup =
        options.keepLines && !std::is_sorted(paths.lines.begin(), paths.lines.end());
    Polylines grouped;
    if (regroup) {
      std::stable_sort(all.begin(), all.end(), [&paths](std::uint32_t a, std::uint32_t b) {
        return paths.lines[a] < paths.lines[b];
      });
      grouped = Arrange(paths, all, std::vector<char>(n, 0));
    }
    const Polylines& given = regroup ? grouped : paths;
    // The groups to order one after another: the lines, or everything.
    std::vector<std::uint32_t> order;
    std::vector<char> reversed;
    order.reserve(n);
    reversed.reserve(n);
    PlanePoint at = start;
    std::vector<std::uint32_t> group;
    Order within;
    for (std::size_t begin = 0; begin < n;) {
      std::size_t end = options.keepLines ? begin + 1 : n;
      while (end < n && given.lines[end] == given.lines[begin]) ++end;
      group.resize(end - begin);
      for (std::size_t i = begin; i < end; ++i) group[i - begin] = static_cast<std::uint32_t>(i);
      passes = std::max(passes, OrderGroup(given, group, at, options, deadline, within));
      for (std::size_t k = 0; k < within.order.size(); ++k) {
        order.push_back(group[within.order[k]]);
        reversed.push_back(within.reversed[k]);
      }
      const std::uint32_t last = order.back();
      at = PointAt(given, reversed.back() != 0 ? given.starts[last] : given.End(last) - 1);
      begin = end;
    }
    // Each group travels no more than it did in the given order, but with
    // the lines kept together each starts elsewhere: the whole is compared.
    Polylines ordered = Arrange(given, order, reversed);
    const PathStats now = Measure(ordered, start);
    stats = Measure(given, start);
    if (now.penUp < stats.penUp) {
      stats = now;
      paths = std::move(ordered);
    } else if (regroup) {
      paths = std::move(grouped);
    }
  } else {
    stats = Measure(paths, start);
  }
  stats.passes = passes;
  stats.seconds = elapsed();
  return stats;
}

}  // namespace qv
