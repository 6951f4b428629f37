// Draw() against freeglut's glutStrokeString, both in one freeglut window
// (needs an X display; Xvfb will do), on ASCII texts of the same length.
// The ratio is per character.
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Ratio.h"
#include "Texts.h"
#include "qv/qvstroke.h"

namespace {

using qvbench::kLines;
using qvbench::kPerLine;

std::string AsciiText() { return qvbench::LinesText(false); }

qv::VelFontMap* g_font = nullptr;

void Project(double width, double height) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, 0, height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void BM_QvstrokeDraw(benchmark::State& state) {
  const qv::VelString text(AsciiText(), *g_font);
  Project(text.GetWidth(), text.GetHeight());
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    text.Draw();
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * kLines * kPerLine);
}
BENCHMARK(BM_QvstrokeDraw)->Unit(benchmark::kMicrosecond);

void BM_GlutStrokeString(benchmark::State& state) {
  const std::string text = AsciiText();
  // Mono Roman advances 104.76 units per character and about 119 per line.
  Project(kPerLine * 104.76, kLines * 119.05 + 120);
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    glPushMatrix();
    glTranslatef(0.0f, static_cast<float>((kLines - 1) * 119.05 + 33), 0.0f);
    glutStrokeString(GLUT_STROKE_MONO_ROMAN, reinterpret_cast<const unsigned char*>(text.c_str()));
    glPopMatrix();
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * kLines * kPerLine);
}
BENCHMARK(BM_GlutStrokeString)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::fprintf(stderr, "glut_bench: needs an X display (for example: xvfb-run -a %s)\n", argv[0]);
    return 1;
  }
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_SINGLE);
  glutInitWindowSize(1024, 1024);
  glutCreateWindow("glut_bench");
  std::printf("GL renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  qv::VelFontMap font;
  font.CreateFontMapInternal();
  g_font = &font;

  // Both draw the same number of characters per iteration, so the ratio of
  // the times is the ratio per character.
  return qvbench::RunWithRatios(argc, argv, {{"BM_QvstrokeDraw", "BM_GlutStrokeString"}});
}
