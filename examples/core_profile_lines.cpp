// Draws a text with an OpenGL 3.3 core-profile context, off-screen, from the
// exported vertices, and writes the picture as PNG.
//   core_profile_lines OUT.png [UTF-8 TEXT]
#include <iostream>
#include <string>

#include "CoreProfileLines.h"
#include "qv/Utf8.h"
#include "qv/VelException.h"
#include "qv/VelFontMap.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: core_profile_lines OUT.png [TEXT]\n";
    return 2;
  }
  std::string sjis;
  qv::ConvertUtf8ToShiftJis(argc == 3 ? argv[2] : "Core profile\n\u6F22\u5B57 OK", sjis);
  qv::VelFontMap font;
  font.CreateFontMapInternal();
  qv::VelString text;
  try {
    text.SetStr(sjis, font);
  } catch (const qv::VelException& e) {
    std::cerr << "core_profile_lines: " << e.message << "\n";
    return 1;
  }
  // A little larger than life, turned 10 degrees, in a window of font units.
  const float c = 0.9848f * 1.2f, s = 0.1736f * 1.2f;
  const qv::Mat4 model{{c, s, 0, 0, -s, c, 0, 0, 0, 0, 1.2f, 0, 20, 10, 0, 1}};
  const int width = 320, height = 160;
  const qv::Mat4 projection{
      {2.0f / width, 0, 0, 0, 0, 2.0f / height, 0, 0, 0, 0, -0.01f, 0, -1, -1, 0, 1}};
  qvtools::RgbaImage image;
  std::string error;
  if (!qvexample::RenderWithCoreProfile(text, model, projection, width, height, image, error) ||
      !qvtools::WritePng(argv[1], image, error)) {
    std::cerr << "core_profile_lines: " << error << "\n";
    return 1;
  }
  std::cout << argv[1] << ": " << width << " x " << height << "\n";
  return 0;
}
