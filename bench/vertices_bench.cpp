// Vertex export against a plain copy of as many floats, in the same run.
// Prints each export form's time per vertex as a multiple of the copy's.
// Run with --benchmark_repetitions=5 on a busy machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "qv/Utf8.h"
#include "qv/VelFontMap.h"
#include "qv/VelString.h"

namespace {

// 2,000 characters: 40 lines of 49 mixed characters and a line break.
const qv::VelString& Text() {
  static const qv::VelString text = [] {
    const std::string line =
        "Stroke text, \u6F22\u5B57\u3068\u304B\u306A\u3001\uFF76\uFF85 0123456789 "
        "The quick brown \n";
    std::string utf8;
    for (int i = 0; i < 40; ++i) utf8 += line;
    std::string sjis;
    qv::ConvertUtf8ToShiftJis(utf8, sjis);
    qv::VelFontMap font;
    font.CreateFontMapInternal();
    return qv::VelString(sjis, font);
  }();
  return text;
}

std::size_t LineFloats() {
  std::vector<float> v;
  Text().AppendLineVertices(v);
  return v.size();
}

void SetVertices(benchmark::State& state, std::size_t floats) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * (floats / 3)));
  state.counters["characters"] = Text().GetStrokeCount();
}

void BM_CopyFloats(benchmark::State& state) {
  const std::vector<float> source(LineFloats(), 1.0f);
  std::vector<float> out;
  for (auto _ : state) {
    out.clear();
    out.insert(out.end(), source.begin(), source.end());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  SetVertices(state, source.size());
}
BENCHMARK(BM_CopyFloats);

void BM_AppendLineVertices(benchmark::State& state) {
  std::vector<float> out;
  for (auto _ : state) {
    out.clear();
    Text().AppendLineVertices(out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  SetVertices(state, out.size());
}
BENCHMARK(BM_AppendLineVertices);

void BM_AppendLineVerticesMatrix(benchmark::State& state) {
  const qv::Mat4 m{{0.9f, 0.1f, 0, 0, -0.1f, 0.9f, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1}};
  std::vector<float> out;
  for (auto _ : state) {
    out.clear();
    Text().AppendLineVertices(out, m);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  SetVertices(state, out.size());
}
BENCHMARK(BM_AppendLineVerticesMatrix);

void BM_AppendTriangleVertices(benchmark::State& state) {
  std::vector<float> out;
  for (auto _ : state) {
    out.clear();
    Text().AppendTriangleVertices(out, 2.0f);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  SetVertices(state, out.size());
}
BENCHMARK(BM_AppendTriangleVertices);

// Keeps every benchmark's rate for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto items = run.counters.find("items_per_second");
      if (run.run_type != Run::RT_Iteration || items == run.counters.end()) continue;
      // With --benchmark_repetitions, the fastest repetition: the one least
      // disturbed by other work on the machine.
      double& best = perSecond_[run.run_name.function_name];
      best = std::max(best, items->second.value);
    }
  }
  void PrintRatios() const {
    const auto copy = perSecond_.find("BM_CopyFloats");
    if (copy == perSecond_.end()) return;
    std::printf("\nVertices per second, as a multiple of the plain copy's time per vertex:\n");
    for (const auto& [name, rate] : perSecond_) {
      if (name == copy->first) continue;
      std::printf("  %-30s %.2fx slower than the copy (%.3g vertices/s)\n", name.c_str(),
                  copy->second / rate, rate);
    }
  }

 private:
  std::map<std::string, double> perSecond_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
