#pragma once
// A console reporter that also keeps each benchmark's real time per
// iteration, so that a run can print ratios between benchmarks it measured.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace qvbench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : benchmark::ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.iterations > 0) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    benchmark::ConsoleReporter::ReportRuns(runs);
  }

  // Prints "label: a / b = ratio" when both were measured, each time divided
  // by its per-unit count first; with --benchmark_repetitions the medians
  // are compared.
  void PrintRatio(const char* label, const std::string& a, const std::string& b, double perA = 1.0,
                  double perB = 1.0) const {
    const auto ia = Find(a);
    const auto ib = Find(b);
    if (ia == times_.end() || ib == times_.end() || ib->second <= 0) return;
    std::printf("%s: %s / %s = %.3f\n", label, a.c_str(), b.c_str(),
                (ia->second / perA) / (ib->second / perB));
  }

 private:
  std::map<std::string, double>::const_iterator Find(const std::string& name) const {
    const auto median = times_.find(name + "_median");
    return median != times_.end() ? median : times_.find(name);
  }

  std::map<std::string, double> times_;
};

}  // namespace qvbench
