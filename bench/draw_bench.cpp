// Draw() of a 2,000-character text per frame on an off-screen context,
// against a raw loop that issues the same glBegin / glVertex3i / glEnd calls
// with the vertices placed beforehand (the least immediate mode can do).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGl.h"
#include "Ratio.h"
#include "Texts.h"
#include "qv/qvstroke.h"

namespace {

constexpr int kSize = 1024;

std::string MixedText() { return qvbench::LinesText(true); }

struct Setup {
  std::unique_ptr<qvtools::HeadlessGl> gl;
  qv::VelFontMap font;
  qv::VelString text;
  // Per glyph, its segment ends already moved to where Draw puts them.
  std::vector<std::vector<int>> placed;
  // The same glyphs in their own cells, with what follows each.
  struct Unplaced {
    bool newline;
    double advance;
    std::vector<int> ends;
  };
  std::vector<Unplaced> unplaced;
};
using Unplaced = Setup::Unplaced;

Setup& Shared() {
  static Setup* setup = [] {
    auto* s = new Setup;
    std::string error;
    s->gl = qvtools::HeadlessGl::Create(kSize, kSize, qvtools::GlProfile::kCompatibility, error);
    if (!s->gl) {
      std::fprintf(stderr, "draw_bench: %s\n", error.c_str());
      return s;
    }
    s->font.CreateFontMapInternal();
    s->text.SetStr(MixedText(), s->font);
    int penX = 0;
    int lineY = static_cast<int>(s->text.GetHeight()) - 34;
    for (std::uint32_t i = 0; i < s->text.GetStrokeCount(); ++i) {
      const qv::VelStrokeChar& c = s->text.GetStroke(i);
      if (c.IsNewline()) {
        penX = 0;
        lineY -= 34;
        s->unplaced.push_back({true, 0.0, {}});
        continue;
      }
      Unplaced own{false, c.IsMultibyteChar() ? 34.0 : 18.0, {}};
      for (std::uint32_t k = 0; k < c.GetNumSegments(); ++k) {
        const qv::Segment2i& seg = c.GetSegment(k);
        own.ends.insert(own.ends.end(), {seg.x1, seg.y1, seg.x2, seg.y2});
      }
      s->unplaced.push_back(std::move(own));
      std::vector<int> v;
      for (std::uint32_t k = 0; k < c.GetNumSegments(); ++k) {
        const qv::Segment2i& seg = c.GetSegment(k);
        v.insert(v.end(), {2 + penX + seg.x1, lineY + seg.y1, 2 + penX + seg.x2, lineY + seg.y2});
      }
      s->placed.push_back(std::move(v));
      penX += c.IsMultibyteChar() ? 34 : 18;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, s->text.GetWidth(), 0, s->text.GetHeight(), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return s;
  }();
  return *setup;
}

void BM_Draw(benchmark::State& state) {
  Setup& s = Shared();
  if (!s.gl) return state.SkipWithError("no EGL display");
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    s.text.Draw();
    glFinish();
  }
  state.counters["chars"] = static_cast<double>(s.placed.size());
}
BENCHMARK(BM_Draw)->Unit(benchmark::kMicrosecond);

void BM_RawLoop(benchmark::State& state) {
  Setup& s = Shared();
  if (!s.gl) return state.SkipWithError("no EGL display");
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    for (const std::vector<int>& glyph : s.placed) {
      glBegin(GL_LINES);
      for (std::size_t k = 0; k < glyph.size(); k += 2) glVertex3i(glyph[k], glyph[k + 1], 0);
      glEnd();
    }
    glFinish();
  }
  state.counters["chars"] = static_cast<double>(s.placed.size());
}
BENCHMARK(BM_RawLoop)->Unit(benchmark::kMicrosecond);

// The raw loop with Draw's own matrix calls added, issued directly: what
// Draw costs beyond the calls it makes.
void BM_RawLoopWithMatrixCalls(benchmark::State& state) {
  Setup& s = Shared();
  if (!s.gl) return state.SkipWithError("no EGL display");
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, 0.0f);
    glRotatef(0.0f, 0.0f, 0.0f, 1.0f);
    glRotatef(0.0f, 0.0f, 1.0f, 0.0f);
    glRotatef(0.0f, 1.0f, 0.0f, 0.0f);
    glScalef(1.0f, 1.0f, 1.0f);
    glTranslatef(2.0f, s.text.GetHeight() - 34.0f, 0.0f);
    glPushMatrix();
    for (const Unplaced& glyph : s.unplaced) {
      if (glyph.newline) {
        glPopMatrix();
        glTranslated(0.0, -34.0, 0.0);
        glPushMatrix();
        continue;
      }
      glBegin(GL_LINES);
      for (std::size_t k = 0; k < glyph.ends.size(); k += 2)
        glVertex3i(glyph.ends[k], glyph.ends[k + 1], 0);
      glEnd();
      glTranslated(glyph.advance, 0.0, 0.0);
    }
    glPopMatrix();
    glPopMatrix();
    glFinish();
  }
}
BENCHMARK(BM_RawLoopWithMatrixCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return qvbench::RunWithRatios(
      argc, argv, {{"BM_Draw", "BM_RawLoop"}, {"BM_Draw", "BM_RawLoopWithMatrixCalls"}});
}
