// A window with a few lines of text spinning in 3-D inside its bounding
// rectangle, drawn with the built-in font through freeglut. Keys: space
// pauses, q or Esc quits.
#include <GL/freeglut.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "qv/qvstroke.h"

namespace {

// Shift_JIS: ASCII, hiragana, katakana and kanji over three lines.
const char kText[] =
    "qvstroke spins in 3-D\n"
    "\x82\xD0\x82\xE7\x82\xAA\x82\xC8 \x83\x4A\x83\x5E\x83\x4A\x83\x69\n"  // hiragana, katakana
    "\x8A\xBF\x8E\x9A\x82\xC6\x90\xFC";                                    // kanji

qv::VelString* g_text = nullptr;
qv::VelString* g_caption = nullptr;
bool g_paused = false;
float g_angle = 0.0f;
int g_lastMs = 0;

// M = Ry(angle) x Rx(angle / 3) x S(scale) x T(-w/2, -h/2): the text turns
// about its own centre. Column-major, as the GL takes it.
qv::Mat4 SpinMatrix(float angle, float scale, float w, float h) {
  const float a = angle * 3.14159265f / 180.0f;
  const float b = a / 3.0f;
  const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
  // Ry x Rx, row r column c.
  const float r[3][3] = {{ca, sa * sb, sa * cb}, {0, cb, -sb}, {-sa, ca * sb, ca * cb}};
  qv::Mat4 m{};
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) m.m[4 * c + row] = r[row][c] * scale;
  for (int row = 0; row < 3; ++row)
    m.m[12 + row] = -(r[row][0] * w / 2 + r[row][1] * h / 2) * scale;
  m.m[15] = 1.0f;
  return m;
}

void Display() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -600.0f);

  const qv::Mat4 spin = SpinMatrix(g_angle, 1.5f, g_text->GetWidth(), g_text->GetHeight());
  glColor3f(0.35f, 0.45f, 0.6f);
  g_text->DrawBound(spin);
  glColor3f(1.0f, 0.95f, 0.7f);
  g_text->Draw(spin);

  // The caption sways about Z under the position / angles / scale form.
  glColor3f(0.6f, 0.8f, 0.6f);
  g_caption->Draw(qv::Vec3{-300.0f, -230.0f, 0.0f},
                  qv::Vec3{0.0f, 0.0f, 3.0f * std::sin(g_angle * 0.05f)}, 0.8f);
  glutSwapBuffers();
}

void Reshape(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const double aspect = height > 0 ? double(width) / height : 1.0;
  glFrustum(-aspect * 100, aspect * 100, -100, 100, 250, 2000);
}

void Idle() {
  const int now = glutGet(GLUT_ELAPSED_TIME);
  if (!g_paused) g_angle = std::fmod(g_angle + 0.06f * float(now - g_lastMs), 1080.0f);
  g_lastMs = now;
  glutPostRedisplay();
}

void Keyboard(unsigned char key, int, int) {
  if (key == ' ') g_paused = !g_paused;
  if (key == 'q' || key == 27) glutLeaveMainLoop();
}

}  // namespace

int main(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(900, 600);
  glutCreateWindow("qvstroke: spinning text");
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);

  if (!qv::VelDefaultFont::Initialize()) {
    std::fprintf(stderr, "spinning_text: the built-in font cannot be loaded\n");
    return EXIT_FAILURE;
  }
  qv::VelString text(kText);
  qv::VelString caption("space: pause   q: quit");
  g_text = &text;
  g_caption = &caption;

  glClearColor(0.08f, 0.09f, 0.12f, 1.0f);
  glEnable(GL_LINE_SMOOTH);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glLineWidth(1.5f);

  glutDisplayFunc(Display);
  glutReshapeFunc(Reshape);
  glutIdleFunc(Idle);
  glutKeyboardFunc(Keyboard);
  g_lastMs = glutGet(GLUT_ELAPSED_TIME);
  glutMainLoop();
  return EXIT_SUCCESS;
}
