// Text block layout against its floor: the 2,000-character mixed text of
// bench/Texts.h laid out as a block, unwrapped and wrapped at 600 units,
// against one lookup and one decode per glyph of the same text.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Ratio.h"
#include "Texts.h"
#include "glyph/StrokeScript.h"
#include "qv/qvstroke.h"

namespace {

const qv::VelFontMap& Font() {
  static const qv::VelFontMap font = [] {
    qv::VelFontMap f;
    f.CreateFontMapInternal();
    return f;
  }();
  return font;
}

qv::TextBlockOptions Options(float width, qv::WritingMode mode) {
  qv::TextBlockOptions o;
  o.maxLineLength = width;
  o.writingMode = mode;
  return o;
}

// The measured work alone, out of line so instruction counts can name it.
[[gnu::noinline]] std::uint32_t LayOutBlock(const std::string& text,
                                            const qv::TextBlockOptions& options,
                                            const qv::VelFontMap& font) {
  const qv::TextBlock block(text, options, font);
  return block.GetSegmentCount();
}

// The floor: each glyph's lookup and decode into one reused character.
[[gnu::noinline]] std::uint32_t DecodeGlyphs(
    const std::vector<std::pair<std::int32_t, bool>>& codes, const qv::VelFontMap& font,
    qv::VelStrokeChar& reused) {
  std::uint32_t segments = 0;
  for (const auto& [code, multibyte] : codes) {
    reused.Create(code, multibyte, font);
    segments += reused.GetNumSegments();
  }
  return segments;
}

// The floor as the lookup and decode alone: each glyph's script looked up
// and decoded into one flat segment array, reserved once for all of them.
[[gnu::noinline]] std::size_t DecodeFlat(const std::vector<std::int32_t>& codes,
                                         const qv::VelFontMap& font,
                                         std::vector<qv::Segment2i>& flat) {
  flat.clear();
  for (const std::int32_t code : codes)
    qv::detail::DecodeStrokeScript(*font.GetStrokeScript(code), flat);
  return flat.size();
}

void Layout(benchmark::State& state, float width, qv::WritingMode mode) {
  const std::string text = qvbench::LinesText(true);
  const qv::TextBlockOptions options = Options(width, mode);
  const qv::VelFontMap& font = Font();
  for (auto _ : state) benchmark::DoNotOptimize(LayOutBlock(text, options, font));
  state.counters["chars/s"] =
      benchmark::Counter(2000.0, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BlockUnwrapped(benchmark::State& state) { Layout(state, 0, qv::WritingMode::kHorizontal); }
BENCHMARK(BM_BlockUnwrapped)->Unit(benchmark::kMicrosecond);

void BM_BlockWrapped600(benchmark::State& state) {
  Layout(state, 600, qv::WritingMode::kHorizontal);
}
BENCHMARK(BM_BlockWrapped600)->Unit(benchmark::kMicrosecond);

void BM_BlockVertical600(benchmark::State& state) {
  Layout(state, 600, qv::WritingMode::kVertical);
}
BENCHMARK(BM_BlockVertical600)->Unit(benchmark::kMicrosecond);

void BM_VelString(benchmark::State& state) {
  const std::string text = qvbench::LinesText(true);
  for (auto _ : state) {
    const qv::VelString s(text, Font());
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_VelString)->Unit(benchmark::kMicrosecond);

void BM_Floor(benchmark::State& state) {
  // The codes the block looks up, in order.
  const qv::TextBlock block(qvbench::LinesText(true), qv::TextBlockOptions{}, Font());
  std::vector<std::pair<std::int32_t, bool>> codes;
  for (std::uint32_t i = 0; i < block.GetGlyphCount(); ++i)
    codes.emplace_back(block.GetGlyph(i).code, block.GetGlyph(i).code > 0xFF);
  qv::VelStrokeChar reused;
  for (auto _ : state) benchmark::DoNotOptimize(DecodeGlyphs(codes, Font(), reused));
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMicrosecond);

void BM_FlatFloor(benchmark::State& state) {
  const qv::TextBlock block(qvbench::LinesText(true), qv::TextBlockOptions{}, Font());
  std::vector<std::int32_t> codes;
  for (std::uint32_t i = 0; i < block.GetGlyphCount(); ++i) codes.push_back(block.GetGlyph(i).code);
  // Room for every segment from the start: the floor does no growing.
  std::vector<qv::Segment2i> flat;
  flat.reserve(block.GetSegmentCount());
  for (auto _ : state) benchmark::DoNotOptimize(DecodeFlat(codes, Font(), flat));
}
BENCHMARK(BM_FlatFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return qvbench::RunWithRatios(argc, argv,
                                {{"BM_BlockUnwrapped", "BM_Floor"},
                                 {"BM_BlockWrapped600", "BM_Floor"},
                                 {"BM_BlockVertical600", "BM_Floor"},
                                 {"BM_VelString", "BM_Floor"},
                                 {"BM_BlockUnwrapped", "BM_FlatFloor"},
                                 {"BM_BlockWrapped600", "BM_FlatFloor"},
                                 {"BM_BlockVertical600", "BM_FlatFloor"}});
}
