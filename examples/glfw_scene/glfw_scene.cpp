// A window with a small 3-D scene drawn by qv::GlRenderer in an OpenGL 3.3
// core-profile context made by GLFW:
// - three boxes on a floor, each named by a label that faces the screen at a
//   fixed pixel size;
// - a wrapped Japanese paragraph (a qv::TextBlock) standing in the scene;
// - a caption in window pixels, top left, with no matrix of its own.
// The camera circles the scene slowly. Escape or closing the window ends it.
//
//   glfw_scene [--frames N] [--screenshot OUT.ppm]
//
// --frames N stops after N frames; --screenshot writes the last frame, read
// back with glReadPixels, as a binary PPM picture.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
// The few GL 1.x calls the example makes itself (clear, viewport, read back)
// are exported by the system's libGL; the renderer loads its own functions.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "qv/qvstroke.h"

namespace {

constexpr float kPi = 3.14159265f;

struct Args {
  long frames = 0;  // 0: until the window closes
  std::string screenshot;
};

bool ParseArgs(int argc, char** argv, Args& args) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--frames" && i + 1 < argc) {
      char* end = nullptr;
      args.frames = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || args.frames < 1) return false;
    } else if (arg == "--screenshot" && i + 1 < argc) {
      args.screenshot = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

// The frame drawn last, bottom row first as glReadPixels gives it, written
// top row first as a binary PPM.
bool WritePpm(const std::string& path, int width, int height) {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  for (int y = height - 1; y >= 0; --y)
    out.write(reinterpret_cast<const char*>(&rgb[static_cast<std::size_t>(y) * width * 3]),
              static_cast<std::streamsize>(width) * 3);
  return static_cast<bool>(out);
}

qv::GlRenderer::StrokeStyle Style(float r, float g, float b, float width) {
  qv::GlRenderer::StrokeStyle style;
  style.color[0] = r;
  style.color[1] = g;
  style.color[2] = b;
  style.width = width;
  return style;
}

// UTF-8 to the Shift_JIS bytes the library lays out.
std::string ShiftJis(const char* utf8) {
  std::string sjis;
  qv::ConvertUtf8ToShiftJis(utf8, sjis);
  return sjis;
}

// The matrix that takes the rectangle (0, 0)-(w, h) of a text's frame onto
// the parallelogram at corner spanned by a and b.
qv::Mat4 Onto(float w, float h, const qv::Vec3& corner, const qv::Vec3& a, const qv::Vec3& b) {
  return {{a.x / w, a.y / w, a.z / w, 0, b.x / h, b.y / h, b.z / h, 0, 0, 0, 1, 0, corner.x,
           corner.y, corner.z, 1}};
}

struct Box {
  qv::Vec3 at;
  float size;
  const char* name;
};

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!ParseArgs(argc, argv, args)) {
    std::fprintf(stderr, "usage: glfw_scene [--frames N] [--screenshot OUT.ppm]\n");
    return 2;
  }
  if (!glfwInit()) {
    std::fprintf(stderr, "glfw_scene: GLFW cannot start (no display?)\n");
    return 1;
  }
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  GLFWwindow* window = glfwCreateWindow(800, 600, "qvstroke on GLFW", nullptr, nullptr);
  if (window == nullptr) {
    std::fprintf(stderr, "glfw_scene: no OpenGL 3.3 core-profile window\n");
    glfwTerminate();
    return 1;
  }
  glfwMakeContextCurrent(window);
  glfwSwapInterval(args.frames != 0 ? 0 : 1);

  int status = 0;
  {  // the renderer goes before the context does
    qv::GlRenderer renderer(reinterpret_cast<qv::GlRenderer::ProcLoader>(glfwGetProcAddress));
    if (!renderer.IsReady() || !qv::VelDefaultFont::Initialize()) {
      std::fprintf(
          stderr, "glfw_scene: %s\n",
          renderer.IsReady() ? "the built-in font cannot be loaded" : renderer.GetError().c_str());
      glfwDestroyWindow(window);
      glfwTerminate();
      return 1;
    }

    // Laid out once.
    const Box boxes[] = {{{-2.5f, 0, -1}, 1.5f, "Box A"},
                         {{0.5f, 0, -2}, 2.0f, "Box B (2 m)"},
                         {{0, 0, 1.5f}, 1.0f, "Box C"}};
    std::vector<qv::VelString> names;
    for (const Box& b : boxes) names.emplace_back(b.name);
    const qv::VelString square("#");  // only its bounding rectangle is drawn
    qv::TextBlockOptions wrap;
    wrap.maxLineLength = 340;  // font units: ten characters a line
    const qv::TextBlock paragraph(
        ShiftJis("吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。"), wrap);
    const qv::GlRenderer::TextHandle paragraphOnGpu = renderer.Upload(paragraph);

    const qv::GlRenderer::StrokeStyle edges = Style(0.55f, 0.55f, 0.6f, 1.5f);
    const qv::GlRenderer::StrokeStyle labels = Style(1.0f, 0.85f, 0.2f, 1.5f);
    qv::GlRenderer::StrokeStyle text = Style(0.3f, 0.9f, 1.0f, 2.0f);
    text.depthTest = true;  // the boxes in front hide it
    const qv::GlRenderer::StrokeStyle caption = Style(1.0f, 0.3f, 0.9f, 1.5f);

    for (long frame = 0; !glfwWindowShouldClose(window); ++frame) {
      // On a high-DPI screen the framebuffer has more pixels than the
      // window: widths, label sizes and the caption stay in window pixels.
      int width = 0;
      int height = 0;
      int windowWidth = 0;
      int windowHeight = 0;
      glfwGetFramebufferSize(window, &width, &height);
      glfwGetWindowSize(window, &windowWidth, &windowHeight);
      const float pixelRatio =
          windowWidth > 0 ? static_cast<float>(width) / static_cast<float>(windowWidth) : 1.0f;
      glViewport(0, 0, width, height);
      glClearColor(0.08f, 0.08f, 0.1f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

      // A camera circling the origin, 50 degrees, Y up.
      const float turn = 0.6f + static_cast<float>(frame) * 0.004f;
      const qv::Vec3 eye{10 * std::sin(turn), 4.5f, 10 * std::cos(turn)};
      const qv::Mat4 viewProjection =
          qv::Perspective(50.0f, static_cast<float>(width) / static_cast<float>(height), 0.1f,
                          100.0f) *
          qv::LookAt(eye, {0, 0.8f, 0}, {0, 1, 0});

      renderer.Begin(pixelRatio);  // the viewport's size, from GL_VIEWPORT
      const float w = square.GetWidth();
      const float h = square.GetHeight();
      for (std::size_t i = 0; i < std::size(boxes); ++i) {
        const Box& b = boxes[i];
        const float s = b.size;
        const qv::Vec3 x{s, 0, 0};
        const qv::Vec3 y{0, s, 0};
        const qv::Vec3 z{0, 0, s};
        const qv::Vec3 top{b.at.x, b.at.y + s, b.at.z};
        const qv::Vec3 front{b.at.x, b.at.y, b.at.z + s};
        for (const qv::Mat4& face : {Onto(w, h, b.at, x, z), Onto(w, h, top, x, z),
                                     Onto(w, h, b.at, x, y), Onto(w, h, front, x, y)})
          renderer.AddBound(square, viewProjection * face, edges);
        renderer.AddLabel(names[i], {b.at.x + s / 2, b.at.y + s + 0.4f, b.at.z + s / 2},
                          viewProjection, 1.0f, labels);
      }
      // The paragraph stands 5 units wide behind the boxes, facing +Z.
      const float perUnit = 5.0f / paragraph.GetWidth();
      renderer.AddRetained(paragraphOnGpu,
                           viewProjection * qv::Translate(-3.5f, 2.2f, -4.0f) * qv::Scale(perUnit),
                           text);
      // The caption: 0.7 window pixels a font unit, its top left corner 16
      // pixels from the window's.
      char line[64];
      std::snprintf(line, sizeof line, "qvstroke on GLFW  %dx%d  frame %ld", windowWidth,
                    windowHeight, frame + 1);
      renderer.AddScreen(qv::VelString(line), 16, 16, 0.7f, caption);
      renderer.End();

      const bool last = args.frames != 0 && frame + 1 >= args.frames;
      if (last && !args.screenshot.empty() && !WritePpm(args.screenshot, width, height)) {
        std::fprintf(stderr, "glfw_scene: cannot write %s\n", args.screenshot.c_str());
        status = 1;
      }
      glfwSwapBuffers(window);
      glfwPollEvents();
      if (glfwGetKey(window, GLFW_KEY_ESCAPE) == GLFW_PRESS || last)
        glfwSetWindowShouldClose(window, GLFW_TRUE);
    }
    const qv::GlRenderer::FrameStats& stats = renderer.GetFrameStats();
    std::printf("glfw_scene: the last frame drew %zu segments in %d draws\n", stats.segments,
                stats.drawCalls);
  }
  glfwDestroyWindow(window);
  glfwTerminate();
  return status;
}
