// Loading the built-in font against the floor of its data model: copying the
// font text and inserting every script into an ordered map.
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Ratio.h"
#include "qv/qvstroke.h"

namespace {

struct FontText {
  std::string text;
  std::vector<std::pair<std::int32_t, std::string>> records;
};

const FontText& Font() {
  static const FontText font = [] {
    FontText f;
    std::ifstream in(QVSTROKE_FONT_TEXT, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    f.text = all.str();
    std::istringstream lines(f.text);
    std::string line;
    while (std::getline(lines, line)) {
      if (line.empty() || line[0] == '*') continue;
      f.records.emplace_back(std::stoi(line.substr(0, 4), nullptr, 16),
                             line.substr(5, line.find(' ', 5) - 5));
    }
    return f;
  }();
  return font;
}

void BM_Initialize(benchmark::State& state) {
  for (auto _ : state) {
    bool ok = qv::VelDefaultFont::Initialize();
    benchmark::DoNotOptimize(ok);
  }
  state.counters["glyphs"] = static_cast<double>(Font().records.size());
}
BENCHMARK(BM_Initialize)->Unit(benchmark::kMicrosecond);

// The least any load of this data model must do.
void BM_Floor(benchmark::State& state) {
  const FontText& font = Font();
  for (auto _ : state) {
    std::string copy = font.text;
    benchmark::DoNotOptimize(copy.data());
    std::map<std::int32_t, std::string> map;
    for (const auto& [code, script] : font.records) map.emplace_hint(map.end(), code, script);
    benchmark::DoNotOptimize(map);
  }
  state.counters["bytes"] = static_cast<double>(font.text.size());
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return qvbench::RunWithRatios(argc, argv, {{"BM_Initialize", "BM_Floor"}});
}
