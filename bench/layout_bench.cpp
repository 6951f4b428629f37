// Layout throughput of a mixed text against its floor: for each glyph one
// lookup in the same font and a decode of its script into a reused vector.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "HeapCounter.h"
#include "Ratio.h"
#include "qv/qvstroke.h"

namespace {

constexpr double kMixedTextChars = 10000;

// 10,000 characters: ASCII, half-width katakana, kana, kanji, line breaks
// and tabs, in a repeating but irregular order.
std::string MixedText() {
  const char* const pieces[] = {"Temperature 23.5 C",                        // ASCII
                                "\xB6\xC0\xB6\xC5",                          // half-width katakana
                                "\x82\xA0\x82\xA2\x82\xA4\x82\xA6",          // hiragana
                                "\x83\x4A\x83\x5E\x83\x4A\x83\x69",          // katakana
                                "\x8A\xBF\x8E\x9A\x93\xFA\x96\x7B\x8C\xEA",  // kanji
                                "\n",
                                "\t",
                                "\r\n",
                                "x=12, y=-4.0",
                                "\x88\x9F\x89\xEF\x8B\xC6"};
  std::string text;
  std::size_t chars = 0;
  for (unsigned i = 0; chars < 10000; ++i) {
    const std::string piece = pieces[(i * 7) % 10];
    for (std::size_t k = 0; k < piece.size() && chars < 10000; ++k, ++chars) {
      const unsigned char b = static_cast<unsigned char>(piece[k]);
      if ((b >= 0x81 && b <= 0x9F) || b >= 0xE0) {
        if (k + 1 == piece.size()) break;
        text += piece[k];
        ++k;
      }
      text += piece[k];
    }
  }
  return text;
}

qv::VelFontMap& Font() {
  static qv::VelFontMap font = [] {
    qv::VelFontMap f;
    f.CreateFontMapInternal();
    return f;
  }();
  return font;
}

using Codes = std::vector<std::pair<std::int32_t, bool>>;

// The codes layout looks up in text, in order: the floor's work list.
Codes CodesOf(const std::string& text) {
  Codes codes;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    const unsigned char b = static_cast<unsigned char>(text[pos]);
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
      const unsigned char t = static_cast<unsigned char>(text[++pos]);
      const int row = 2 * (b - (b <= 0x9F ? 0x70 : 0xB0)) - (t < 0x9F ? 1 : 0);
      const int cell = t - (t < 0x7F ? 0x1F : t < 0x9F ? 0x20 : 0x7E);
      codes.emplace_back(row * 256 + cell, true);
    } else if (b == '\t') {
      codes.emplace_back(0x20, false);
      codes.emplace_back(0x20, false);
    } else if (b != '\n' && b != '\r') {
      codes.emplace_back(b, false);
    }
  }
  return codes;
}

// One pass of each measured workload, out of line so that callgrind counts
// the instructions of each per call (README.md has the command).
[[gnu::noinline]] std::uint32_t LayOutAgain(const std::string& text, qv::VelString& s) {
  s.SetStr(text, Font());
  return s.GetStrokeCount();
}

[[gnu::noinline]] std::uint32_t LayOutFresh(const std::string& text) {
  const qv::VelString s(text, Font());
  return s.GetStrokeCount();  // s is destroyed inside the pass, as in real use
}

[[gnu::noinline]] void DecodeEach(const Codes& codes, qv::VelStrokeChar& reused) {
  for (const auto& [code, multibyte] : codes) {
    reused.Create(code, multibyte, Font());
    benchmark::DoNotOptimize(reused);
  }
}

void BM_Layout(benchmark::State& state) {
  const std::string text = MixedText();
  qv::VelString s(text, Font());  // the passes measured all reuse its strokes
  std::size_t glyphs = 0;
  for (auto _ : state) {
    glyphs = LayOutAgain(text, s);
    benchmark::DoNotOptimize(s);
  }
  state.counters["glyphs/s"] = benchmark::Counter(static_cast<double>(glyphs),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMicrosecond);

// A new VelString every time: each glyph's segments get fresh memory.
// "heap B/char" is the memory a laid-out text holds, per character.
void BM_LayoutFresh(benchmark::State& state) {
  const std::string text = MixedText();
  {
    const std::size_t before = qvbench::HeapBytesInUse();
    const qv::VelString s(text, Font());
    state.counters["heap B/char"] =
        static_cast<double>(qvbench::HeapBytesInUse() - before) / kMixedTextChars;
  }
  std::size_t glyphs = 0;
  for (auto _ : state) {
    glyphs = LayOutFresh(text);
    benchmark::DoNotOptimize(glyphs);
  }
  state.counters["glyphs/s"] = benchmark::Counter(static_cast<double>(glyphs),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LayoutFresh)->Unit(benchmark::kMicrosecond);

void BM_Floor(benchmark::State& state) {
  const Codes codes = CodesOf(MixedText());
  qv::VelStrokeChar reused;
  for (auto _ : state) DecodeEach(codes, reused);
  state.counters["glyphs/s"] = benchmark::Counter(static_cast<double>(codes.size()),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return qvbench::RunWithRatios(argc, argv,
                                {{"BM_Layout", "BM_Floor"}, {"BM_LayoutFresh", "BM_Floor"}});
}
