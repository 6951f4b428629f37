#pragma once

// Local search over the order of a page's polylines: 2-opt and Or-opt moves
// found through each end's nearest neighbours.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "plot/EndGrid.h"

namespace qv::detail {

// The order being improved. The pen's path from the start point through
// the n polylines is kept as a closed tour of n + 1 items: the polylines and
// a start item whose ends are the start point and a free end that is no
// distance from anything (so the path ends wherever it likes). Each item is
// drawn from its entry end to its exit end; end 2 i is polyline i's first
// point, 2 i + 1 its last; the start item is n, with end 2 n the start
// point. Turning a run of items round (2-opt) costs its length, or that of
// the rest of the tour, whichever is shorter.
class TourSearch {
 public:
  // points: the 2 n ends and the start point (2 n + 1 of them). order and
  // reversed: the path to start from. neighbours: per point, up to
  // neighbourCount nearest others (NearestEnds). Holds references to all.
  TourSearch(const std::vector<PlanePoint>& points, const std::vector<std::uint32_t>& neighbours,
             std::size_t neighbourCount, const std::vector<std::uint32_t>& order,
             const std::vector<char>& reversed);

  // Improves the tour until no move found pays, passes run out (a pass tries
  // every polyline whose surroundings changed in the one before), or
  // deadline() says so (it is asked now and then); moves turn at most
  // maxTurn items round. Returns the passes made.
  template <typename Deadline>
  std::uint32_t Improve(std::uint32_t passes, std::size_t maxTurn, Deadline&& deadline);
  // Then tries kicks times to get out of where the local search stopped:
  // swaps two short runs of polylines next to each other at a place picked
  // by a fixed pseudo-random sequence, lets the local search improve round
  // them, and keeps the result only when the whole travels less. Returns the
  // kicks kept.
  template <typename Deadline>
  std::uint64_t Kick(std::uint64_t kicks, std::size_t maxTurn, Deadline&& deadline);

  // The path from the start point: polylines in order, each with whether it
  // is drawn backwards (last point first).
  void Path(std::vector<std::uint32_t>& order, std::vector<char>& reversed) const;

 private:
  static std::uint32_t Item(std::uint32_t e) { return e >> 1; }
  std::uint32_t In(std::uint32_t item) const { return 2 * item + (flip_[item] != 0 ? 1u : 0u); }
  std::uint32_t Out(std::uint32_t item) const { return In(item) ^ 1u; }
  bool IsOut(std::uint32_t e) const { return (e & 1u) != (flip_[Item(e)] != 0 ? 1u : 0u); }
  std::uint32_t Next(std::uint32_t k) const { return k + 1 == m_ ? 0 : k + 1; }
  std::uint32_t Prev(std::uint32_t k) const { return k == 0 ? m_ - 1 : k - 1; }
  // The end that e meets over a pen-up move.
  std::uint32_t Partner(std::uint32_t e) const {
    const std::uint32_t k = pos_[Item(e)];
    return IsOut(e) ? In(order_[Next(k)]) : Out(order_[Prev(k)]);
  }
  double Dist(std::uint32_t a, std::uint32_t b) const {
    return a == free_ || b == free_ ? 0.0 : Distance(points_[a], points_[b]);
  }
  // Items from position i forward to position j, and the length of the
  // shorter way to turn them round.
  std::uint32_t Span(std::uint32_t i, std::uint32_t j) const { return (j + m_ - i) % m_ + 1; }
  std::uint32_t TurnCost(std::uint32_t i, std::uint32_t j) const {
    const std::uint32_t len = Span(i, j);
    return len * 2 > m_ ? m_ - len : len;
  }
  // Turns round the items from position i forward to position j (or the
  // rest of the tour: the same closed tour).
  void Turn(std::uint32_t i, std::uint32_t j);
  // The 2-opt move that replaces the pen-up moves t1-t2 and t3-t4 (both
  // leaving the same way along the tour) with t1-t3 and t2-t4, and its cost.
  std::uint32_t TwoOptCost(std::uint32_t t1, std::uint32_t t2, std::uint32_t t3,
                           std::uint32_t t4) const;
  void TwoOpt(std::uint32_t t1, std::uint32_t t2, std::uint32_t t3, std::uint32_t t4);

  // Improves round the items queued until none is, or passes run out.
  template <typename Deadline>
  std::uint32_t RunQueue(std::uint32_t passes, std::size_t maxTurn, Deadline&& deadline);
  // Swaps the runs of a and b items after position k; returns the change
  // in travel.
  double SwapRuns(std::uint32_t k, std::uint32_t a, std::uint32_t b);
  bool ImproveItem(std::uint32_t item, std::size_t maxTurn);
  bool TryTwoOpt(std::uint32_t t1, std::size_t maxTurn);
  // A run of items from position first to last, entered at p from u and
  // left at q to w; what its two pen-up moves cost, and what taking it out
  // saves.
  struct Run {
    std::uint32_t first = 0, last = 0, length = 0, p = 0, q = 0, u = 0, w = 0;
    double removed = 0, gain = 0;
  };
  bool TryOrOpt(std::uint32_t first, std::uint32_t length, std::size_t maxTurn);
  // Moves run next to the end to, near its end end, when that pays.
  bool TryInsert(const Run& run, std::uint32_t end, std::uint32_t to, std::size_t maxTurn);
  void Touch(std::uint32_t e);

  const std::vector<PlanePoint>& points_;
  const std::vector<std::uint32_t>& neighbours_;
  std::size_t neighbourCount_;
  std::uint32_t n_, m_, free_;
  std::vector<std::uint32_t> order_, pos_;
  std::vector<char> flip_;
  std::vector<std::uint32_t> next_;  // the items to try in the next pass
  std::vector<char> queued_;
  std::vector<std::uint32_t> now_;
  double change_ = 0;  // the travel the moves made added (below 0: saved)
  // The turns made since a kick, to undo it, while logging_.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> turns_;
  bool logging_ = false;
};

// The neighbour lists of points (the ends and the start point) for
// TourSearch: count per point, nearest first, padded with the point's own
// number where there are fewer.
std::vector<std::uint32_t> NearestEnds(const std::vector<PlanePoint>& points, std::size_t count);

template <typename Deadline>
std::uint32_t TourSearch::Improve(std::uint32_t passes, std::size_t maxTurn, Deadline&& deadline) {
  next_.clear();
  for (std::uint32_t k = 0; k < m_; ++k) next_.push_back(order_[k]);
  queued_.assign(m_, 1);
  return RunQueue(passes, maxTurn, deadline);
}

template <typename Deadline>
std::uint32_t TourSearch::RunQueue(std::uint32_t passes, std::size_t maxTurn, Deadline&& deadline) {
  std::uint32_t made = 0;
  std::size_t tried = 0;
  while (made < passes && !next_.empty()) {
    ++made;
    now_.swap(next_);
    next_.clear();
    for (const std::uint32_t item : now_) {
      if ((++tried & 255) == 0 && deadline()) return made;
      queued_[item] = 0;
      while (ImproveItem(item, maxTurn)) {
      }
    }
  }
  return made;
}

template <typename Deadline>
std::uint64_t TourSearch::Kick(std::uint64_t kicks, std::size_t maxTurn, Deadline&& deadline) {
  // Runs of up to 30 items, fewer in a short tour.
  const std::uint32_t longest = std::min<std::uint32_t>(30, (m_ - 4) / 2);
  if (m_ < 6) return 0;
  // What the local search left queued (stopped by its passes) stays so.
  for (const std::uint32_t item : next_) queued_[item] = 0;
  next_.clear();
  std::uint64_t kept = 0;
  std::uint32_t seed = 12345;
  const auto random = [&seed](std::uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed) * range) >> 32);
  };
  logging_ = true;
  for (std::uint64_t kick = 0; kick < kicks; ++kick) {
    if ((kick & 15) == 0 && deadline()) break;
    turns_.clear();
    change_ = 0;
    const std::uint32_t k = random(m_);
    change_ += SwapRuns(k, 1 + random(longest), 1 + random(longest));
    RunQueue(~0u, maxTurn, deadline);
    if (change_ < -1e-9) {
      ++kept;
      continue;
    }
    logging_ = false;
    for (std::size_t t = turns_.size(); t-- > 0;) Turn(turns_[t].first, turns_[t].second);
    logging_ = true;
    for (const std::uint32_t item : next_) queued_[item] = 0;
    next_.clear();
  }
  logging_ = false;
  return kept;
}

}  // namespace qv::detail
