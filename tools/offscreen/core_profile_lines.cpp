// Draws a text with qv::GlRenderer in an OpenGL 3.3 core-profile context,
// off-screen, and writes the picture as PNG.
//   core_profile_lines OUT.png [UTF-8 TEXT]
#include <GL/gl.h>

#include <iostream>
#include <string>

#include "HeadlessGl.h"
#include "qv/qvstroke.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: core_profile_lines OUT.png [TEXT]\n";
    return 2;
  }
  std::string sjis;
  qv::ConvertUtf8ToShiftJis(argc == 3 ? argv[2] : "Core profile\n\u6F22\u5B57 OK", sjis);
  qv::VelDefaultFont::Initialize();
  qv::VelString text;
  try {
    text.SetStr(sjis);
  } catch (const qv::VelException& e) {
    std::cerr << "core_profile_lines: " << e.message << "\n";
    return 1;
  }
  const int width = 320;
  const int height = 160;
  std::string error;
  const auto gl = qvtools::HeadlessGl::Create(width, height, qvtools::GlProfile::kCore33, error);
  qv::GlRenderer renderer(&qvtools::HeadlessGl::GetProcAddress);
  if (!gl || !renderer.IsReady()) {
    std::cerr << "core_profile_lines: " << (gl ? renderer.GetError() : error) << "\n";
    return 1;
  }
  // Font units to clip space: 1.2 pixels per unit, turned 10 degrees.
  const float c = 0.9848f * 1.2f * 2 / width;
  const float s = 0.1736f * 1.2f * 2 / height;
  const qv::Mat4 mvp{{c, s, 0, 0, -s * height / width, c * width / height, 0, 0, 0, 0, 1, 0,
                      40.0f / width - 1, 20.0f / height - 1, 0, 1}};
  qv::GlRenderer::StrokeStyle style;
  style.color[0] = style.color[1] = style.color[2] = 1.0f;
  style.width = 2.0f;

  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  renderer.Begin(width, height);
  renderer.Add(text, mvp, style);
  renderer.End();

  const qvtools::RgbaImage image = gl->ReadPixels();
  if (!qvtools::WritePng(argv[1], image, error)) {
    std::cerr << "core_profile_lines: " << error << "\n";
    return 1;
  }
  std::cout << argv[1] << ": " << width << " x " << height << "\n";
  return 0;
}
