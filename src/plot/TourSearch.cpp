#include "plot/TourSearch.h"

#include <algorithm>

namespace qv::detail {
namespace {

// A move must win more than this to count: rounding never loops.
double Slack(double was) { return 1e-9 * (1.0 + was); }

}  // namespace

std::vector<std::uint32_t> NearestEnds(const std::vector<PlanePoint>& points, std::size_t count) {
  const EndGrid grid(points);
  std::vector<std::uint32_t> lists;
  lists.reserve(points.size() * count);
  for (std::uint32_t e = 0; e < points.size(); ++e) {
    const std::size_t had = lists.size();
    grid.Nearest(e, count, lists);
    lists.resize(had + count, e);
  }
  return lists;
}

TourSearch::TourSearch(const std::vector<PlanePoint>& points,
                       const std::vector<std::uint32_t>& neighbours, std::size_t neighbourCount,
                       const std::vector<std::uint32_t>& order, const std::vector<char>& reversed)
    : points_(points),
      neighbours_(neighbours),
      neighbourCount_(neighbourCount),
      n_(static_cast<std::uint32_t>(order.size())),
      m_(n_ + 1),
      free_(2 * n_ + 1) {
  // The start item first, entered at its free end and left at the start
  // point, then the path.
  order_.reserve(m_);
  order_.push_back(n_);
  order_.insert(order_.end(), order.begin(), order.end());
  flip_.assign(m_, 0);
  flip_[n_] = 1;
  for (std::uint32_t k = 0; k < n_; ++k) flip_[order[k]] = reversed[k];
  pos_.resize(m_);
  for (std::uint32_t k = 0; k < m_; ++k) pos_[order_[k]] = k;
  queued_.assign(m_, 0);
}

void TourSearch::Path(std::vector<std::uint32_t>& order, std::vector<char>& reversed) const {
  order.clear();
  reversed.clear();
  // The start item is left at the start point: the path goes on the way
  // it faces along the tour.
  const bool forward = Out(n_) == 2 * n_;
  std::uint32_t k = pos_[n_];
  for (std::uint32_t step = 0; step < n_; ++step) {
    k = forward ? Next(k) : Prev(k);
    const std::uint32_t item = order_[k];
    order.push_back(item);
    reversed.push_back(static_cast<char>((flip_[item] != 0) == forward ? 1 : 0));
  }
}

void TourSearch::Turn(std::uint32_t i, std::uint32_t j) {
  if (logging_) turns_.emplace_back(i, j);
  std::uint32_t len = Span(i, j);
  if (len * 2 > m_) {
    const std::uint32_t a = Next(j);
    j = Prev(i);
    i = a;
    len = m_ - len;
  }
  for (std::uint32_t t = 0; t < len; ++t) {
    const std::uint32_t item = order_[i + t < m_ ? i + t : i + t - m_];
    flip_[item] ^= 1;
  }
  for (std::uint32_t t = 0; t < len / 2; ++t) {
    const std::uint32_t a = i + t < m_ ? i + t : i + t - m_;
    const std::uint32_t b = j >= t ? j - t : j + m_ - t;
    std::swap(order_[a], order_[b]);
    pos_[order_[a]] = a;
    pos_[order_[b]] = b;
  }
}

std::uint32_t TourSearch::TwoOptCost(std::uint32_t t1, std::uint32_t t2, std::uint32_t t3,
                                     std::uint32_t t4) const {
  // Leaving forwards: t1 t2 ... t3 t4 becomes t1 t3 ... t2 t4; backwards:
  // t2 t1 ... t4 t3 becomes t2 t4 ... t1 t3.
  return IsOut(t1) ? TurnCost(pos_[Item(t2)], pos_[Item(t3)])
                   : TurnCost(pos_[Item(t1)], pos_[Item(t4)]);
}

void TourSearch::TwoOpt(std::uint32_t t1, std::uint32_t t2, std::uint32_t t3, std::uint32_t t4) {
  if (IsOut(t1))
    Turn(pos_[Item(t2)], pos_[Item(t3)]);
  else
    Turn(pos_[Item(t1)], pos_[Item(t4)]);
  for (const std::uint32_t e : {t1, t2, t3, t4}) Touch(e);
}

void TourSearch::Touch(std::uint32_t e) {
  if (e == free_) return;
  const std::uint32_t item = Item(e);
  if (queued_[item] != 0) return;
  queued_[item] = 1;
  next_.push_back(item);
}

double TourSearch::SwapRuns(std::uint32_t k, std::uint32_t a, std::uint32_t b) {
  // A B C D becomes A C B D: turning B C round, then C, then B.
  const std::uint32_t at = Out(order_[k]);
  const std::uint32_t b1 = In(order_[(k + 1) % m_]);
  const std::uint32_t b2 = Out(order_[(k + a) % m_]);
  const std::uint32_t c1 = In(order_[(k + a + 1) % m_]);
  const std::uint32_t c2 = Out(order_[(k + a + b) % m_]);
  const std::uint32_t d = In(order_[(k + a + b + 1) % m_]);
  const double was = Dist(at, b1) + Dist(b2, c1) + Dist(c2, d);
  TwoOpt(at, b1, c2, d);
  TwoOpt(at, c2, c1, b2);
  TwoOpt(c2, b2, b1, d);
  return Dist(at, c1) + Dist(c2, b1) + Dist(b2, d) - was;
}

bool TourSearch::ImproveItem(std::uint32_t item, std::size_t maxTurn) {
  if (m_ < 3) return false;
  for (const std::uint32_t e : {2 * item, 2 * item + 1})
    if (e != free_ && TryTwoOpt(e, maxTurn)) return true;
  // Runs of up to three items that begin or end here.
  const std::uint32_t k = pos_[item];
  for (std::uint32_t length = 1; length <= 3 && length + 2 <= m_; ++length) {
    if (TryOrOpt(k, length, maxTurn)) return true;
    if (length > 1 && TryOrOpt((k + m_ + 1 - length) % m_, length, maxTurn)) return true;
  }
  return false;
}

bool TourSearch::TryTwoOpt(std::uint32_t t1, std::size_t maxTurn) {
  const std::uint32_t t2 = Partner(t1);
  const double d12 = Dist(t1, t2);
  if (d12 <= 0) return false;
  const auto tries = [&](std::uint32_t t3) {
    if (t3 == t1 || t3 == t2 || IsOut(t3) != IsOut(t1)) return false;
    const std::uint32_t t4 = Partner(t3);
    const double was = d12 + Dist(t3, t4);
    const double now = Dist(t1, t3) + Dist(t2, t4);
    if (!(now < was - Slack(was)) || TwoOptCost(t1, t2, t3, t4) > maxTurn) return false;
    TwoOpt(t1, t2, t3, t4);
    change_ += now - was;
    return true;
  };
  // The ends nearer t1 than t2, nearest first...
  const std::uint32_t* near = &neighbours_[static_cast<std::size_t>(t1) * neighbourCount_];
  for (std::size_t c = 0; c < neighbourCount_ && Dist(t1, near[c]) < d12; ++c)
    if (tries(near[c])) return true;
  // ...and the two next to the free end: moves that make another polyline
  // the last.
  const std::uint32_t last = Partner(free_);
  return tries(free_) || tries(last);
}

bool TourSearch::TryOrOpt(std::uint32_t first, std::uint32_t length, std::size_t maxTurn) {
  Run run;
  run.first = first;
  run.last = (first + length - 1) % m_;
  run.length = length;
  run.p = In(order_[first]);
  run.q = Out(order_[run.last]);
  run.u = Out(order_[Prev(first)]);
  run.w = In(order_[Next(run.last)]);
  run.removed = Dist(run.u, run.p) + Dist(run.q, run.w);
  // Turned round where it stands.
  const double turned = Dist(run.u, run.q) + Dist(run.p, run.w);
  if (turned < run.removed - Slack(run.removed) && TurnCost(first, run.last) <= maxTurn) {
    Turn(first, run.last);
    for (const std::uint32_t e : {run.u, run.p, run.q, run.w}) Touch(e);
    change_ += turned - run.removed;
    return true;
  }
  if (m_ < length + 3) return false;
  run.gain = run.removed - Dist(run.u, run.w);
  if (!(run.gain > 0)) return false;
  // Put elsewhere next to an end near p or q (or at the path's end), as
  // long as that end is nearer than what taking the run out saves.
  const std::uint32_t extra[2] = {free_, Partner(free_)};
  for (const std::uint32_t end : {run.p, run.q}) {
    if (end == free_) continue;
    const std::uint32_t* near = &neighbours_[static_cast<std::size_t>(end) * neighbourCount_];
    for (std::size_t c = 0; c < neighbourCount_ && Dist(end, near[c]) < run.gain; ++c)
      if (TryInsert(run, end, near[c], maxTurn)) return true;
    for (const std::uint32_t to : extra)
      if (TryInsert(run, end, to, maxTurn)) return true;
  }
  return false;
}

bool TourSearch::TryInsert(const Run& run, std::uint32_t end, std::uint32_t to,
                           std::size_t maxTurn) {
  const auto inRun = [&](std::uint32_t e) {
    return (pos_[Item(e)] + m_ - run.first) % m_ < run.length;
  };
  if (inRun(to)) return false;
  // Between x and y, x leaving forwards: p next to x (the run forwards) or
  // q next to x (turned round).
  const std::uint32_t x = IsOut(to) ? to : Partner(to);
  const std::uint32_t y = IsOut(to) ? Partner(to) : to;
  if (inRun(x) || inRun(y)) return false;
  const std::uint32_t p = run.p;
  const std::uint32_t q = run.q;
  const bool forwards = (end == p) == (to == x);
  const double added =
      forwards ? Dist(x, p) + Dist(q, y) - Dist(x, y) : Dist(x, q) + Dist(p, y) - Dist(x, y);
  if (!(added < run.gain - Slack(run.removed))) return false;
  // u p..q w A x y B becomes u w A x q..p y B by two 2-opt moves (a third
  // turns the run forwards again), turning min(run + A, B) and then
  // min(A, run + B) items.
  const std::uint32_t a = Span(Next(run.last), pos_[Item(x)]);
  const std::uint32_t b = m_ - run.length - a;
  if (std::min(run.length + a, b) > maxTurn || std::min(a, run.length + b) > maxTurn) return false;
  TwoOpt(run.u, p, x, y);
  TwoOpt(run.u, x, run.w, q);
  if (forwards) TwoOpt(x, q, p, y);
  change_ += added - run.gain;
  return true;
}

}  // namespace qv::detail
