// Vertex export of a 2,000-character text against a plain copy of as many
// floats into a reused vector: the least any export into a std::vector can
// cost. Prints the ratios of the medians last.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Ratio.h"
#include "Texts.h"
#include "qv/qvstroke.h"

namespace {

std::string MixedText() { return qvbench::LinesText(true); }

// Laid out on the first call and kept, so later calls inside the timed loops cost no new layout.
const qv::VelString& Text() {
  static const qv::VelString text = [] {
    qv::VelFontMap font;
    font.CreateFontMapInternal();
    return qv::VelString(MixedText(), font);
  }();
  return text;
}

// Column-major, with the translation in the last four values: the point (1, 0, 0) goes to (5.9,
// 6.1, 7).
const qv::Mat4 kMatrix{{0.9f, 0.1f, 0, 0, -0.1f, 0.9f, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1}};

// Counts vertices of three floats as items, so 600 floats are 200 items per iteration.
void CountVertices(benchmark::State& state, std::size_t floats) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * (floats / 3)));
}

void Copy(benchmark::State& state, std::size_t floats) {
  const std::vector<float> source(floats, 1.0f);
  std::vector<float> out;
  for (auto _ : state) {
    // clear() keeps the capacity, so after the first pass the loop copies without allocating.
    out.clear();
    out.insert(out.end(), source.begin(), source.end());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  CountVertices(state, floats);
}

// Same loop as Copy(), with append in place of the insert. It must add the same number of floats
// each time, as the last pass gives the count.
template <typename F>
void Export(benchmark::State& state, F&& append) {
  std::vector<float> out;
  for (auto _ : state) {
    out.clear();
    append(out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  CountVertices(state, out.size());
}

// Exports once to learn the size, so the copy moves exactly as many floats as the export it is
// compared with.
std::size_t LineFloats() {
  std::vector<float> v;
  Text().AppendLineVertices(v);
  return v.size();
}

std::size_t TriangleFloats() {
  std::vector<float> v;
  // The width is the one BM_AppendTriangleVertices uses; keep both equal so the counts stay
  // comparable.
  Text().AppendTriangleVertices(v, 2.0f);
  return v.size();
}

void BM_CopyLineFloats(benchmark::State& state) { Copy(state, LineFloats()); }
void BM_AppendLineVertices(benchmark::State& state) {
  Export(state, [](std::vector<float>& out) { Text().AppendLineVertices(out); });
}
void BM_AppendLineVerticesMatrix(benchmark::State& state) {
  Export(state, [](std::vector<float>& out) { Text().AppendLineVertices(out, kMatrix); });
}
void BM_CopyTriangleFloats(benchmark::State& state) { Copy(state, TriangleFloats()); }
void BM_AppendTriangleVertices(benchmark::State& state) {
  Export(state, [](std::vector<float>& out) { Text().AppendTriangleVertices(out, 2.0f); });
}

BENCHMARK(BM_CopyLineFloats);
BENCHMARK(BM_AppendLineVertices);
BENCHMARK(BM_AppendLineVerticesMatrix);
BENCHMARK(BM_CopyTriangleFloats);
BENCHMARK(BM_AppendTriangleVertices);

}  // namespace

int main(int argc, char** argv) {
  // Each pair sets an export beside the copy of equal size.
  return qvbench::RunWithRatios(argc, argv,
                                {{"BM_AppendLineVertices", "BM_CopyLineFloats"},
                                 {"BM_AppendLineVerticesMatrix", "BM_CopyLineFloats"},
                                 {"BM_AppendTriangleVertices", "BM_CopyTriangleFloats"}});
}
