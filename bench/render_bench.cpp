// GlRenderer on llvmpipe (1024 x 768 off-screen, compatibility context so
// that Draw() runs in the same process): streamed and retained texts against
// a floor of the same capsules pre-built in one static buffer and drawn by a
// minimal program, with Draw() and a static VBO of 1-pixel GL_LINES for
// reference; 1,000 labels against one text of as many characters.
//
//   render_bench [benchmark flags]
//   render_bench --frames=MODE:N   draws N frames of MODE (streamed,
//                                  retained, labels, floor) and nothing
//                                  else: run under callgrind to count the
//                                  library's instructions per frame, or the
//                                  calling thread's (driver included).
//   render_bench --interleave=N    N rounds of one floor, one streamed and
//                                  one retained frame each (in turn
//                                  order): medians of the per-round ratios,
//                                  steadier than separate runs on a busy
//                                  machine.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GlCalls.h"
#include "HeadlessGl.h"
#include "Ratio.h"
#include "Texts.h"
#include "qv/qvstroke.h"

namespace {

// The context, the viewport, Fit() and the pixel-to-clip conversions all use this size, so
// changing it here keeps them in step.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr float kStrokeWidth = 1.5f;

// Font units to clip space: text of w x h units fitted into the target.
qv::Mat4 Fit(float w, float h, float& scale) {
  // The smaller ratio keeps the text's proportions and fits the whole of it. The matrix is
  // column-major and puts the origin at the lower left corner. For w = 2048 and h = 768 the scale
  // is min(0.5, 1) = 0.5, so x = 2048 lands at clip 1 and y = 768 at clip 0.
  scale = std::fmin(kWidth / w, kHeight / h);
  return {{2 * scale / kWidth, 0, 0, 0, 0, 2 * scale / kHeight, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1}};
}

qv::GlRenderer::StrokeStyle Style() {
  qv::GlRenderer::StrokeStyle s;
  s.width = kStrokeWidth;
  return s;
}

// Positions arrive in window pixels. uSize holds the target's width and height, then half the
// stroke width. vSeg can be flat because all six vertices of a quad carry the same two segment
// ends.
constexpr const char* kFloorVertex = R"(#version 330 core
in vec2 aPos;
in vec4 aSeg;
uniform vec4 uSize;
flat out vec4 vSeg;
void main() {
  vSeg = aSeg;
  gl_Position = vec4(aPos / uSize.xy * 2.0 - 1.0, 0.0, 1.0);
}
)";
// The same capsules as instances of a 4-vertex strip, the quad made in the
// shader from the segment's window ends: a second floor, for reference.
constexpr const char* kInstancedFloorVertex = R"(#version 330 core
in vec4 aSeg;
uniform vec4 uSize;
flat out vec4 vSeg;
void main() {
  vSeg = aSeg;
  vec2 d = aSeg.zw - aSeg.xy;
  float len = length(d);
  vec2 dir = len > 1e-4 ? d / len : vec2(1.0, 0.0);
  vec2 across = vec2(-dir.y, dir.x);
  float reach = uSize.z + 1.0;
  float u = gl_VertexID >= 2 ? 1.0 : 0.0;
  float v = (gl_VertexID & 1) == 1 ? 1.0 : -1.0;
  vec2 win = mix(aSeg.xy, aSeg.zw, u) + dir * (u * 2.0 - 1.0) * reach + across * v * reach;
  gl_Position = vec4(win / uSize.xy * 2.0 - 1.0, 0.0, 1.0);
}
)";
// Coverage falls with the distance from the pixel centre to the nearest point of the segment;
// clamping h to the ends makes the caps round. With half a width of 0.75, a distance of 0.25 or
// less gives full coverage, 1 gives 0.25, and 1.25 or more is discarded. The 1e-6 avoids dividing
// by zero for a segment without length.
constexpr const char* kFloorFragment = R"(#version 330 core
flat in vec4 vSeg;
uniform vec4 uSize;
out vec4 fragColor;
void main() {
  vec2 pa = gl_FragCoord.xy - vSeg.xy;
  vec2 ba = vSeg.zw - vSeg.xy;
  float h = clamp(dot(pa, ba) / max(dot(ba, ba), 1e-6), 0.0, 1.0);
  float c = clamp(uSize.z + 0.5 - length(pa - ba * h), 0.0, 1.0);
  if (c <= 0.0) discard;
  fragColor = vec4(0.0, 0.0, 0.0, c);
}
)";
// The vertices already are in clip space, so this program needs no uniforms.
constexpr const char* kLinesVertex = R"(#version 330 core
in vec3 aPos;
void main() { gl_Position = vec4(aPos, 1.0); }
)";
constexpr const char* kLinesFragment = R"(#version 330 core
out vec4 fragColor;
void main() { fragColor = vec4(0.0, 0.0, 0.0, 1.0); }
)";

// State shared by every mode, built once by Shared(). The GL names in it are valid only while the
// context in gl is current.
struct Setup {
  std::unique_ptr<qvtools::HeadlessGl> gl;
  std::unique_ptr<qvtools::GlCalls> calls;
  std::unique_ptr<qv::GlRenderer> renderer;
  qv::VelString text;  // 2,000 mixed characters
  qv::Mat4 mvp{};
  qv::GlRenderer::TextHandle retained = 0;
  qv::VelString big;  // 10,000 characters, 100 lines of 100
  qv::Mat4 bigMvp{};
  // Window pixels per font unit of the big text. The labels are drawn at the same scale, so their
  // characters come out as large as those of the big text.
  float bigScale = 1;
  std::vector<qv::VelString> labels;  // the same characters, 10 to a label
  std::vector<qv::Vec3> anchors;
  GLuint floorProgram = 0, floorVao = 0;
  GLsizei floorVertices = 0;
  GLuint instancedFloorProgram = 0, instancedFloorVao = 0;
  PFNGLDRAWARRAYSINSTANCEDPROC drawArraysInstanced = nullptr;
  GLuint linesProgram = 0, linesVao = 0;
  GLsizei lineVertices = 0;
  std::size_t segments = 0;
};

// The floor's triangles: each segment a quad reaching width / 2 + 1 pixel
// around it, as the renderer's vertex shader makes it.
std::vector<float> FloorQuads(const std::vector<float>& window) {
  // The input has six floats a segment, x, y, z for each end; z is skipped. Each output vertex has
  // six floats too: the corner, then both segment ends for the fragment shader.
  std::vector<float> out;
  const float reach = kStrokeWidth / 2 + 1;
  for (std::size_t i = 0; i + 6 <= window.size(); i += 6) {
    const float ax = window[i], ay = window[i + 1], bx = window[i + 3], by = window[i + 4];
    const float len = std::hypot(bx - ax, by - ay);
    // A segment shorter than 1e-4 pixel has no usable direction, so it is taken as horizontal and
    // becomes a square around the point.
    const float dx = len > 1e-4f ? (bx - ax) / len : 1, dy = len > 1e-4f ? (by - ay) / len : 0;
    // Each corner lies one reach beyond an end and one reach to the side. With a reach of 1.75,
    // the segment (10, 20)-(30, 20) gives the corners (8.25, 18.25), (8.25, 21.75), (31.75, 18.25)
    // and (31.75, 21.75).
    const float corners[4][2] = {{ax - (dx - dy) * reach, ay - (dy + dx) * reach},
                                 {ax - (dx + dy) * reach, ay - (dy - dx) * reach},
                                 {bx + (dx + dy) * reach, by + (dy - dx) * reach},
                                 {bx + (dx - dy) * reach, by + (dy + dx) * reach}};
    // Two triangles that share the diagonal from corner 1 to corner 2 and do not overlap, so
    // blending touches each pixel of the quad once.
    for (const int k : {0, 1, 2, 2, 1, 3})
      out.insert(out.end(), {corners[k][0], corners[k][1], ax, ay, bx, by});
  }
  return out;
}

// Uploads interleaved floats and describes them as attributes 0, 1, ... in the order of sizes.
// That order has to match the attribute names given to Program(). Sizes {2, 4} make a stride of 24
// bytes with offsets 0 and 8.
GLuint StaticVao(const qvtools::GlCalls& c, const std::vector<float>& data,
                 std::initializer_list<int> sizes) {
  GLuint vao = 0, buffer = 0;
  c.GenVertexArrays(1, &vao);
  c.BindVertexArray(vao);
  c.GenBuffers(1, &buffer);
  c.BindBuffer(GL_ARRAY_BUFFER, buffer);
  c.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  int stride = 0;
  for (const int s : sizes) stride += s;
  std::size_t offset = 0;
  GLuint index = 0;
  for (const int s : sizes) {
    c.EnableVertexAttribArray(index);
    // The attribute records the buffer bound at this moment, which is why the buffer is bound
    // first and why the vertex array alone is enough for drawing later.
    c.VertexAttribPointer(index++, s, GL_FLOAT, GL_FALSE, stride * 4,
                          reinterpret_cast<const void*>(offset * 4));
    offset += static_cast<std::size_t>(s);
  }
  c.BindVertexArray(0);
  return vao;
}

// The first call builds everything and later calls return the same object. The benchmarks call it
// before their timed loops, which keeps the set-up out of the measurements. The object is never
// deleted, so no destructor of it runs at exit.
Setup& Shared() {
  static Setup* setup = [] {
    auto* s = new Setup;
    std::string error;
    // The context has to exist before the function table and the renderer, since both work with
    // the GL functions of the current context.
    s->gl = qvtools::HeadlessGl::Create(kWidth, kHeight, qvtools::GlProfile::kCompatibility, error);
    if (!s->gl) {
      std::fprintf(stderr, "render_bench: %s\n", error.c_str());
      std::exit(1);
    }
    s->calls = std::make_unique<qvtools::GlCalls>();
    s->renderer = std::make_unique<qv::GlRenderer>(&qvtools::HeadlessGl::GetProcAddress);
    if (!s->renderer->IsReady()) {
      std::fprintf(stderr, "render_bench: %s\n", s->renderer->GetError().c_str());
      std::exit(1);
    }
    // Comes before the first SetStr(), as the texts here are set without naming a font.
    qv::VelDefaultFont::Initialize();
    s->text.SetStr(qvbench::LinesText(true));
    float scale = 1;
    s->mvp = Fit(s->text.GetWidth(), s->text.GetHeight(), scale);
    s->retained = s->renderer->Upload(s->text);

    const std::string big = qvbench::LinesText(true, 100, 100);
    s->big.SetStr(big);
    s->bigMvp = Fit(s->big.GetWidth(), s->big.GetHeight(), s->bigScale);
    // Labels: each run of 10 characters of a line, anchored where the big
    // text has its centre.
    std::size_t start = 0;
    for (int line = 0; line < 100; ++line) {
      // If the last line has no newline, find() returns npos and substr() takes the rest of the
      // string.
      const std::size_t end = big.find('\n', start);
      const std::string row = big.substr(start, end - start);
      float pen = 2;
      std::size_t i = 0;
      while (i < row.size()) {
        std::size_t j = i;
        // A byte from 0x80 up counts as the first of a two-byte character, so a label is never cut
        // inside one. Six ASCII and four two-byte characters make a label of 14 bytes.
        for (int n = 0; n < 10 && j < row.size(); ++n)
          j += static_cast<unsigned char>(row[j]) >= 0x80 ? 2 : 1;
        s->labels.emplace_back(row.substr(i, j - i));
        const float w = s->labels.back().GetWidth();
        const float y = s->big.GetHeight() - 34.0f * static_cast<float>(line) - 17;
        // The same mapping as bigMvp: font units times bigScale are pixels, and pixel 512 of 1024
        // becomes clip 0. pen is the left edge of the label, so half the width is added to reach
        // its centre.
        s->anchors.push_back(
            {(pen + w / 2) * s->bigScale * 2 / kWidth - 1, y * s->bigScale * 2 / kHeight - 1, 0});
        pen += w;
        i = j;
      }
      start = end + 1;
    }

    // The floor and the GL_LINES reference, from the exported vertices.
    std::vector<float> clip;
    // Three floats a vertex and two vertices a segment, hence the division by 6 below.
    s->text.AppendLineVertices(clip, s->mvp);
    s->segments = clip.size() / 6;
    std::vector<float> window = clip;
    for (std::size_t i = 0; i < window.size(); i += 3) {
      // Clip -1 to 1 becomes pixel 0 to 1024 across and 0 to 768 up. The z values stay as they
      // are, for neither floor reads them.
      window[i] = (window[i] + 1) * kWidth / 2;
      window[i + 1] = (window[i + 1] + 1) * kHeight / 2;
    }
    const qvtools::GlCalls& c = *s->calls;
    s->floorProgram = c.Program(kFloorVertex, kFloorFragment, {"aPos", "aSeg"});
    const std::vector<float> quads = FloorQuads(window);
    s->floorVao = StaticVao(c, quads, {2, 4});
    s->floorVertices = static_cast<GLsizei>(quads.size() / 6);
    s->instancedFloorProgram = c.Program(kInstancedFloorVertex, kFloorFragment, {"aSeg"});
    std::vector<float> ends;
    for (std::size_t i = 0; i < window.size(); i += 6)
      ends.insert(ends.end(), {window[i], window[i + 1], window[i + 3], window[i + 4]});
    s->instancedFloorVao = StaticVao(c, ends, {4});
    c.BindVertexArray(s->instancedFloorVao);
    // A divisor of 1 on attribute 0, aSeg, advances it once per instance. Without it the four
    // strip vertices would each read a different segment. The setting belongs to the vertex array
    // bound above.
    reinterpret_cast<PFNGLVERTEXATTRIBDIVISORPROC>(
        qvtools::HeadlessGl::GetProcAddress("glVertexAttribDivisor"))(0, 1);
    c.BindVertexArray(0);
    s->drawArraysInstanced = reinterpret_cast<PFNGLDRAWARRAYSINSTANCEDPROC>(
        qvtools::HeadlessGl::GetProcAddress("glDrawArraysInstanced"));
    s->linesProgram = c.Program(kLinesVertex, kLinesFragment, {"aPos"});
    s->linesVao = StaticVao(c, clip, {3});
    s->lineVertices = static_cast<GLsizei>(clip.size() / 3);
    if (!s->floorProgram || !s->instancedFloorProgram || !s->linesProgram) {
      std::fprintf(stderr, "render_bench: a reference program does not link\n");
      std::exit(1);
    }
    // Set once for all modes; the floor and line frames do not set a viewport themselves.
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(1, 1, 1, 1);
    return s;
  }();
  return *setup;
}

void Clear() { glClear(GL_COLOR_BUFFER_BIT); }

// Reads the statistics of the renderer's latest frame, so it has to run before another mode draws.
// The counters describe one frame, not the sum over the iterations.
void Report(benchmark::State& state) {
  const qv::GlRenderer::FrameStats& f = Shared().renderer->GetFrameStats();
  state.counters["draws"] = f.drawCalls;
  state.counters["bytes"] = static_cast<double>(f.bytesUploaded);
  state.counters["segments"] = static_cast<double>(f.segments);
}

void FrameStreamed(Setup& s) {
  s.renderer->Begin(kWidth, kHeight);
  s.renderer->Add(s.text, s.mvp, Style());
  s.renderer->End();
}

void FrameRetained(Setup& s) {
  s.renderer->Begin(kWidth, kHeight);
  s.renderer->AddRetained(s.retained, s.mvp, Style());
  s.renderer->End();
}

void FrameLabels(Setup& s) {
  // The anchors are clip coordinates already, so the labels' matrix must leave them unchanged.
  const qv::Mat4 identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
  s.renderer->Begin(kWidth, kHeight);
  for (std::size_t i = 0; i < s.labels.size(); ++i)
    s.renderer->AddLabel(s.labels[i], s.anchors[i], identity, s.bigScale, Style());
  s.renderer->End();
}

void FrameBigText(Setup& s) {
  s.renderer->Begin(kWidth, kHeight);
  s.renderer->Add(s.big, s.bigMvp, Style());
  s.renderer->End();
}

// The frame function is a template argument, so each mode is a benchmark of its own around the
// same clear and finish.
template <void (*Frame)(Setup&)>
void BM_Renderer(benchmark::State& state) {
  Setup& s = Shared();
  for (auto _ : state) {
    Clear();
    Frame(s);
    // Waits until the frame is really drawn; otherwise the loop would time little more than the
    // queueing of commands.
    glFinish();
  }
  Report(state);
}
// Name() replaces the template's name in the results. The ratio pairs in main() use these names,
// so a renamed benchmark has to be changed there too.
BENCHMARK_TEMPLATE(BM_Renderer, FrameStreamed)->Name("BM_Streamed")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Renderer, FrameRetained)->Name("BM_Retained")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Renderer, FrameLabels)->Name("BM_Labels1000")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Renderer, FrameBigText)
    ->Name("BM_OneText10000")
    ->Unit(benchmark::kMicrosecond);

void FrameFloor(Setup& s) {
  const qvtools::GlCalls& c = *s.calls;
  c.UseProgram(s.floorProgram);
  c.Uniform4f(c.GetUniformLocation(s.floorProgram, "uSize"), kWidth, kHeight, kStrokeWidth / 2, 0);
  c.BindVertexArray(s.floorVao);
  // The shader writes black with the coverage as alpha. Without blending, the partly covered edge
  // pixels would turn fully black.
  glEnable(GL_BLEND);
  c.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLES, 0, s.floorVertices);
  // Blending and the program are switched off again because the other benchmarks share this
  // context, and the fixed-function one needs program 0.
  glDisable(GL_BLEND);
  c.BindVertexArray(0);
  c.UseProgram(0);
}

void BM_CapsuleFloor(benchmark::State& state) {
  Setup& s = Shared();
  for (auto _ : state) {
    Clear();
    FrameFloor(s);
    glFinish();
  }
  // Written by hand, since this frame bypasses the renderer and its statistics. No bytes are
  // uploaded: the buffer was filled in Shared().
  state.counters["draws"] = 1;
  state.counters["bytes"] = 0;
  state.counters["segments"] = static_cast<double>(s.segments);
}
BENCHMARK(BM_CapsuleFloor)->Unit(benchmark::kMicrosecond);

void BM_CapsuleFloorInstanced(benchmark::State& state) {
  Setup& s = Shared();
  const qvtools::GlCalls& c = *s.calls;
  for (auto _ : state) {
    Clear();
    c.UseProgram(s.instancedFloorProgram);
    c.Uniform4f(c.GetUniformLocation(s.instancedFloorProgram, "uSize"), kWidth, kHeight,
                kStrokeWidth / 2, 0);
    c.BindVertexArray(s.instancedFloorVao);
    glEnable(GL_BLEND);
    c.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // One instance per segment, four strip vertices each, where FloorQuads() stores six complete
    // vertices.
    s.drawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(s.segments));
    glDisable(GL_BLEND);
    c.BindVertexArray(0);
    c.UseProgram(0);
    glFinish();
  }
}
BENCHMARK(BM_CapsuleFloorInstanced)->Unit(benchmark::kMicrosecond);

void BM_DrawFixedFunction(benchmark::State& state) {
  Setup& s = Shared();
  glMatrixMode(GL_PROJECTION);
  // The whole transformation goes into the projection matrix and the model-view matrix stays the
  // identity, so the text lands where the other modes put it.
  glLoadMatrixf(s.mvp.m);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3f(0, 0, 0);
  for (auto _ : state) {
    Clear();
    s.text.Draw();
    glFinish();
  }
}
BENCHMARK(BM_DrawFixedFunction)->Unit(benchmark::kMicrosecond);

void BM_LinesVbo(benchmark::State& state) {
  Setup& s = Shared();
  const qvtools::GlCalls& c = *s.calls;
  for (auto _ : state) {
    Clear();
    c.UseProgram(s.linesProgram);
    c.BindVertexArray(s.linesVao);
    glDrawArrays(GL_LINES, 0, s.lineVertices);
    c.BindVertexArray(0);
    c.UseProgram(0);
    glFinish();
  }
}
BENCHMARK(BM_LinesVbo)->Unit(benchmark::kMicrosecond);

// --frames=MODE:N: N frames and nothing else, for callgrind.
int CountFrames(const char* arg) {
  const char* colon = std::strchr(arg, ':');
  if (!colon) return 2;
  const std::string mode(arg, colon);
  const int frames = std::atoi(colon + 1);
  Setup& s = Shared();
  void (*frame)(Setup&) = mode == "streamed"   ? FrameStreamed
                          : mode == "retained" ? FrameRetained
                          : mode == "labels"   ? FrameLabels
                          : mode == "floor"    ? FrameFloor
                                               : nullptr;
  if (!frame) return 2;
  for (int i = 0; i < frames; ++i) frame(s);
  // One finish for the whole run, unlike the timed loops, which finish each frame.
  glFinish();
  std::printf("%s: %d frames, %zu segments each\n", mode.c_str(), frames,
              s.renderer->GetFrameStats().segments);
  return 0;
}

// CPU time of the calling thread alone. Work done by llvmpipe's own threads shows up in the wall
// time but not here.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Takes a copy, so the caller's samples keep their order. For an even count it returns the upper
// of the two middle values: 3 for {1, 2, 3, 4}.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// --interleave=N: the floor, streamed and retained frames side by side, so
// that each ratio compares frames drawn moments apart.
int Interleave(int rounds) {
  Setup& s = Shared();
  void (*const frames[3])(Setup&) = {FrameFloor, FrameStreamed, FrameRetained};
  const char* const names[3] = {"floor", "streamed", "retained"};
  std::vector<double> wall[3], cpu[3], wallRatio[3], cpuRatio[3];
  for (int r = -2; r < rounds; ++r) {  // two rounds of warm-up
    double w[3], c[3];
    for (int k = 0; k < 3; ++k) {
      // Rotates the order so that no mode always goes first: round 0 draws 0, 1, 2 and round 1
      // draws 1, 2, 0. The + 3 keeps the value from going negative in the warm-up rounds, where r
      // is -2 and -1.
      const int m = (k + r + 3) % 3;
      const auto start = std::chrono::steady_clock::now();
      const double cpuStart = ThreadSeconds();
      Clear();
      frames[m](s);
      glFinish();
      c[m] = ThreadSeconds() - cpuStart;
      w[m] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (r < 0) continue;
    // Runs after all three frames because the floor, the divisor at index 0, may have been drawn
    // last. Its own ratio is therefore 1.
    for (int m = 0; m < 3; ++m) {
      wall[m].push_back(w[m]);
      cpu[m].push_back(c[m]);
      wallRatio[m].push_back(w[m] / w[0]);
      cpuRatio[m].push_back(c[m] / c[0]);
    }
  }
  for (int m = 0; m < 3; ++m)
    std::printf("%-8s wall %6.2f ms  cpu %6.2f ms  / floor: wall %.2f  cpu %.2f\n", names[m],
                Median(wall[m]) * 1e3, Median(cpu[m]) * 1e3, Median(wallRatio[m]),
                Median(cpuRatio[m]));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], "--frames=", 9) == 0) return CountFrames(argv[1] + 9);
  // At least one round is drawn, even when the number is missing or zero, so the medians have a
  // sample.
  if (argc == 2 && std::strncmp(argv[1], "--interleave=", 13) == 0)
    return Interleave(std::max(1, std::atoi(argv[1] + 13)));
  return qvbench::RunWithRatios(argc, argv,
                                {{"BM_Streamed", "BM_CapsuleFloor"},
                                 {"BM_Retained", "BM_CapsuleFloor"},
                                 {"BM_Streamed", "BM_CapsuleFloorInstanced"},
                                 {"BM_Retained", "BM_CapsuleFloorInstanced"},
                                 {"BM_CapsuleFloorInstanced", "BM_CapsuleFloor"},
                                 {"BM_Labels1000", "BM_OneText10000"},
                                 {"BM_CapsuleFloor", "BM_LinesVbo"},
                                 {"BM_DrawFixedFunction", "BM_LinesVbo"}});
}
