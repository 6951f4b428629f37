// Chaining a glyph's segments into the fewest pen-down runs.
#include "plot/GlyphRuns.h"

#include <algorithm>
#include <cstring>

namespace qv::detail {
namespace {

std::uint64_t Key(std::int32_t x, std::int32_t y) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
         static_cast<std::uint32_t>(y);
}

std::uint32_t VertexOf(const std::vector<std::uint64_t>& keys, std::uint64_t key) {
  return static_cast<std::uint32_t>(std::lower_bound(keys.begin(), keys.end(), key) - keys.begin());
}

}  // namespace

std::uint32_t RunChainer::Root(std::uint32_t v) {
  while (parent_[v] != v) v = parent_[v] = parent_[parent_[v]];
  return v;
}

std::uint32_t RunChainer::NumberVertices(const Segment2i* s, std::uint32_t count) {
  ends_.resize(2 * static_cast<std::size_t>(count));
  // Glyphs on a grid of up to 64 x 64 (every built-in one) number their
  // points through a table; others sort them.
  bool small = true;
  for (std::uint32_t i = 0; i < count && small; ++i)
    small = ((static_cast<std::uint32_t>(s[i].x1) | static_cast<std::uint32_t>(s[i].y1) |
              static_cast<std::uint32_t>(s[i].x2) | static_cast<std::uint32_t>(s[i].y2)) &
             ~static_cast<std::uint32_t>(kGrid - 1)) == 0;
  if (small) {
    if (cellStamp_.empty()) {
      cellStamp_.assign(kGrid * kGrid, 0);
      cellVertex_.assign(kGrid * kGrid, 0);
    }
    if (++stamp_ == 0) {  // wrapped: forget every stamp
      std::fill(cellStamp_.begin(), cellStamp_.end(), 0);
      stamp_ = 1;
    }
    std::uint32_t vertices = 0;
    const auto number = [&](std::int32_t x, std::int32_t y) {
      const auto cell = static_cast<std::size_t>(x) * kGrid + static_cast<std::size_t>(y);
      if (cellStamp_[cell] != stamp_) {
        cellStamp_[cell] = stamp_;
        cellVertex_[cell] = vertices++;
      }
      return cellVertex_[cell];
    };
    for (std::uint32_t i = 0; i < count; ++i) {
      ends_[2 * std::size_t{i}] = number(s[i].x1, s[i].y1);
      ends_[2 * std::size_t{i} + 1] = number(s[i].x2, s[i].y2);
    }
    return vertices;
  }
  keys_.clear();
  for (std::uint32_t i = 0; i < count; ++i) {
    keys_.push_back(Key(s[i].x1, s[i].y1));
    keys_.push_back(Key(s[i].x2, s[i].y2));
  }
  std::sort(keys_.begin(), keys_.end());
  keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
  for (std::uint32_t i = 0; i < count; ++i) {
    ends_[2 * std::size_t{i}] = VertexOf(keys_, Key(s[i].x1, s[i].y1));
    ends_[2 * std::size_t{i} + 1] = VertexOf(keys_, Key(s[i].x2, s[i].y2));
  }
  return static_cast<std::uint32_t>(keys_.size());
}

void RunChainer::Chain(const Segment2i* s, std::uint32_t count, GlyphRuns& out) {
  out.steps.clear();
  out.runEnds.clear();
  vertices_ = NumberVertices(s, count);
  const std::uint32_t vertices = vertices_;
  degree_.assign(vertices, 0);
  parent_.resize(vertices);
  for (std::uint32_t v = 0; v < vertices; ++v) parent_[v] = v;
  // A dot is a loop on its point: it adds 2 to the degree.
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t a = ends_[2 * std::size_t{i}];
    const std::uint32_t b = ends_[2 * std::size_t{i} + 1];
    ++degree_[a];
    ++degree_[b];
    parent_[Root(a)] = Root(b);
  }
  // Each connected group needs max(1, odd / 2) runs.
  odd_.assign(vertices, 0);
  std::uint32_t groups = 0;
  std::uint32_t pairs = 0;
  for (std::uint32_t v = 0; v < vertices; ++v) {
    if (parent_[v] == v) ++groups;
    if ((degree_[v] & 1) != 0) ++odd_[Root(v)];
  }
  for (std::uint32_t v = 0; v < vertices; ++v)
    if (parent_[v] == v && odd_[v] > 0) pairs += odd_[v] / 2 - 1;  // beyond the group's one run
  minimum_ = groups + pairs;
  if (ChainInOrder(count, out)) return;
  ChainEulerian(count, out);
}

bool RunChainer::ChainInOrder(std::uint32_t count, GlyphRuns& out) const {
  bool open = false;
  std::uint32_t at = 0;  // the open run's end vertex
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t a = ends_[2 * std::size_t{i}];
    const std::uint32_t b = ends_[2 * std::size_t{i} + 1];
    if (open && a == at) {
      out.steps.push_back(i << 1);
      at = b;
    } else if (open && b == at) {
      out.steps.push_back((i << 1) | 1);
      at = a;
    } else {
      if (open) out.runEnds.push_back(static_cast<std::uint32_t>(out.steps.size()));
      out.steps.push_back(i << 1);
      at = b;
      open = true;
    }
  }
  if (open) out.runEnds.push_back(static_cast<std::uint32_t>(out.steps.size()));
  return out.runEnds.size() == minimum_;
}

void RunChainer::ChainEulerian(std::uint32_t count, GlyphRuns& out) {
  out.steps.clear();
  out.runEnds.clear();
  const std::uint32_t vertices = vertices_;
  // Edges: the segments (edge i is segment i, a dot a loop), then one
  // virtual edge for each pair of a group's odd vertices, so that every
  // vertex has even degree and each group has a closed walk through all.
  edgeFrom_.assign(count, 0);
  edgeTo_.assign(count, 0);
  for (std::uint32_t i = 0; i < count; ++i) {
    edgeFrom_[i] = ends_[2 * std::size_t{i}];
    edgeTo_[i] = ends_[2 * std::size_t{i} + 1];
  }
  std::vector<std::uint32_t>& waiting = odd_;  // per root: an unpaired odd vertex + 1, or 0
  std::fill(waiting.begin(), waiting.end(), 0);
  for (std::uint32_t v = 0; v < vertices; ++v) {
    if ((degree_[v] & 1) == 0) continue;
    std::uint32_t& w = waiting[Root(v)];
    if (w == 0) {
      w = v + 1;
    } else {
      edgeFrom_.push_back(w - 1);
      edgeTo_.push_back(v);
      w = 0;
    }
  }
  const auto edges = static_cast<std::uint32_t>(edgeFrom_.size());
  // Incidence lists, linked.
  firstEdge_.assign(vertices, kNoEdge);
  next_.assign(2 * static_cast<std::size_t>(edges), kNoEdge);
  for (std::uint32_t e = 0; e < edges; ++e) {
    for (std::uint32_t side = 0; side < 2; ++side) {
      const std::uint32_t v = side != 0 ? edgeTo_[e] : edgeFrom_[e];
      next_[2 * e + side] = firstEdge_[v];
      firstEdge_[v] = 2 * e + side;
    }
  }
  used_.assign(edges, 0);
  // Walks, each group once from its first segment's start: an odd vertex's
  // group starts there too, since its closed walk may be cut anywhere.
  for (std::uint32_t first = 0; first < count; ++first) {
    if (used_[first] != 0) continue;
    // Hierholzer: stack of (vertex, arriving half-edge + 1).
    circuit_.clear();
    stack_.clear();
    stack_.push_back(static_cast<std::uint64_t>(edgeFrom_[first]) << 32);
    while (!stack_.empty()) {
      const auto v = static_cast<std::uint32_t>(stack_.back() >> 32);
      std::uint32_t& h = firstEdge_[v];
      while (h != kNoEdge && used_[h >> 1] != 0) h = next_[h];
      if (h == kNoEdge) {
        circuit_.push_back(static_cast<std::uint32_t>(stack_.back()));  // half-edge + 1, or 0
        stack_.pop_back();
        continue;
      }
      const std::uint32_t e = h >> 1;
      used_[e] = 1;
      // Half-edge 2e leaves from edgeFrom_, 2e + 1 from edgeTo_.
      const std::uint32_t to = (h & 1) != 0 ? edgeFrom_[e] : edgeTo_[e];
      stack_.push_back((static_cast<std::uint64_t>(to) << 32) | (h + 1));
    }
    CutCircuit(count, out);
  }
}

void RunChainer::CutCircuit(std::uint32_t count, GlyphRuns& out) {
  // circuit_ holds the walk backwards, ending with the start (0). Read
  // forwards, cut at the virtual edges; begin after one if there is any.
  circuit_.pop_back();
  std::reverse(circuit_.begin(), circuit_.end());
  const auto length = static_cast<std::uint32_t>(circuit_.size());
  std::uint32_t begin = 0;
  for (std::uint32_t k = 0; k < length; ++k)
    if (((circuit_[k] - 1) >> 1) >= count) {
      begin = k + 1;
      break;
    }
  auto runStart = static_cast<std::uint32_t>(out.steps.size());
  for (std::uint32_t k = 0; k < length; ++k) {
    const std::uint32_t half = circuit_[(begin + k) % length] - 1;
    const std::uint32_t e = half >> 1;
    if (e < count) {
      out.steps.push_back((e << 1) | (half & 1));
    } else if (out.steps.size() > runStart) {
      runStart = static_cast<std::uint32_t>(out.steps.size());
      out.runEnds.push_back(runStart);
    }
  }
  if (out.steps.size() > runStart)
    out.runEnds.push_back(static_cast<std::uint32_t>(out.steps.size()));
}

RunCache::RunCache(std::size_t glyphs) {
  std::size_t size = 64;
  // Texts repeat glyphs; the table grows when the distinct ones need it.
  while (size < 2 * glyphs && size < 1024) size *= 2;
  slots_.assign(size, kNone);
}

void RunCache::Grow() {
  std::vector<std::uint32_t> bigger(2 * slots_.size(), kNone);
  slots_.swap(bigger);
  const std::size_t mask = slots_.size() - 1;
  for (std::uint32_t e = 0; e < entries_.size(); ++e) {
    std::size_t slot = static_cast<std::size_t>(entries_[e].key) & mask;
    while (slots_[slot] != kNone) slot = (slot + 1) & mask;
    slots_[slot] = e;
  }
}

RunsView RunCache::Get(const Segment2i* s, std::uint32_t count) {
  std::uint64_t key = count;
  if (count != 0) {
    const Segment2i& a = s[0];
    const Segment2i& b = s[count - 1];
    key = key * 0x9E3779B97F4A7C15ull + Key(a.x1, a.y1);
    key = key * 0x9E3779B97F4A7C15ull + Key(a.x2, a.y2);
    key = key * 0x9E3779B97F4A7C15ull + Key(b.x1, b.y1);
    key = key * 0x9E3779B97F4A7C15ull + Key(b.x2, b.y2);
    key ^= key >> 29;
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = static_cast<std::size_t>(key) & mask;
  for (; slots_[slot] != kNone; slot = (slot + 1) & mask) {
    const Entry& e = entries_[slots_[slot]];
    if (e.key == key && e.count == count &&
        std::memcmp(segments_.data() + e.firstSegment, s, count * sizeof(Segment2i)) == 0)
      return View(e);
  }
  chainer_.Chain(s, count, scratch_);
  Entry e;
  e.key = key;
  e.firstSegment = static_cast<std::uint32_t>(segments_.size());
  e.count = count;
  e.firstStep = static_cast<std::uint32_t>(steps_.size());
  e.firstRun = static_cast<std::uint32_t>(runEnds_.size());
  e.runs = static_cast<std::uint32_t>(scratch_.runEnds.size());
  segments_.insert(segments_.end(), s, s + count);
  steps_.insert(steps_.end(), scratch_.steps.begin(), scratch_.steps.end());
  runEnds_.insert(runEnds_.end(), scratch_.runEnds.begin(), scratch_.runEnds.end());
  slots_[slot] = static_cast<std::uint32_t>(entries_.size());
  entries_.push_back(e);
  if (2 * entries_.size() > slots_.size()) Grow();
  return View(e);
}

}  // namespace qv::detail
