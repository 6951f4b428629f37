#pragma once

// One glyph's segments arranged into the fewest pen-down runs, and a cache of
// those arrangements for the glyphs a text repeats.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "qv/Types.h"

namespace qv::detail {

// A step draws segment (step >> 1), backwards when (step & 1) is set.
// Run k is the steps from runEnds[k - 1] (0 for the first) to runEnds[k].
// A zero-length segment (a dot) is a loop on its point: a run by itself
// when it touches no other segment, else a step of its run.
struct GlyphRuns {
  std::vector<std::uint32_t> steps;
  std::vector<std::uint32_t> runEnds;
};

// Arranges the count segments at s into runs: each segment once, runs as
// few as the segments allow (max(1, k) for every connected group with 2k
// odd-degree ends). Keeps the segments' own
// order where that already reaches the fewest runs. Reuses its scratch
// space from call to call.
class RunChainer {
 public:
  void Chain(const Segment2i* s, std::uint32_t count, GlyphRuns& out);

 private:
  bool ChainInOrder(std::uint32_t count, GlyphRuns& out) const;
  void ChainEulerian(std::uint32_t count, GlyphRuns& out);
  void CutCircuit(std::uint32_t count, GlyphRuns& out);
  std::uint32_t Root(std::uint32_t v);
  // Numbers the segments' end points 0, 1, ... into ends_; returns how many.
  std::uint32_t NumberVertices(const Segment2i* s, std::uint32_t count);

  static constexpr std::uint32_t kNoEdge = 0xFFFFFFFFu;

  static constexpr std::size_t kGrid = 64;
  std::vector<std::uint32_t> cellStamp_, cellVertex_;  // the table of small grids
  std::uint32_t stamp_ = 0;
  std::uint32_t vertices_ = 0;
  std::vector<std::uint64_t> keys_;    // the distinct end points (sorted)
  std::vector<std::uint32_t> ends_;    // vertex of each segment's start, end
  std::vector<std::uint32_t> degree_;  // per vertex
  std::vector<std::uint32_t> parent_;  // union-find over vertices
  std::vector<std::uint32_t> odd_;     // per component root: odd vertices
  std::uint32_t minimum_ = 0;          // the fewest runs
  // The graph with a virtual edge joining each pair of odd vertices.
  std::vector<std::uint32_t> edgeFrom_, edgeTo_;
  std::vector<std::uint32_t> firstEdge_, incident_, next_;
  std::vector<char> used_;
  std::vector<std::uint64_t> stack_;
  std::vector<std::uint32_t> circuit_;
};

// A glyph's runs as the cache keeps them: runEnds[k] is one past run k's
// last step, counted from steps.
struct RunsView {
  const std::uint32_t* steps;
  const std::uint32_t* runEnds;
  std::uint32_t runs;
};

// Keeps the runs of every distinct glyph met, found again by the glyph's
// segments themselves (so glyphs of any font share it safely), for one
// export of about glyphs glyphs.
class RunCache {
 public:
  explicit RunCache(std::size_t glyphs);
  // The runs of the count segments at s, valid until the next call.
  RunsView Get(const Segment2i* s, std::uint32_t count);

 private:
  struct Entry {
    std::uint64_t key = 0;
    std::uint32_t firstSegment = 0;  // in segments_
    std::uint32_t count = 0;
    std::uint32_t firstStep = 0;  // in steps_
    std::uint32_t firstRun = 0;   // in runEnds_
    std::uint32_t runs = 0;
  };
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  RunsView View(const Entry& e) const {
    return {steps_.data() + e.firstStep, runEnds_.data() + e.firstRun, e.runs};
  }
  void Grow();

  RunChainer chainer_;
  std::vector<std::uint32_t> slots_;  // open addressing: entry indices, or kNone
  std::vector<Entry> entries_;
  std::vector<Segment2i> segments_;
  std::vector<std::uint32_t> steps_, runEnds_;
  GlyphRuns scratch_;
};

}  // namespace qv::detail
