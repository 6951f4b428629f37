// The demo page's C++ side: the text, its layout and its drawing on the
// page's WebGL 2 canvas. demo.js calls the functions below; every string
// crosses as UTF-8.
#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <string>
#include <vector>

#include "Camera.h"
#include "PageText.h"
#include "qv/VelDefaultFont.h"
#include "qv/VelException.h"
#include "qv/VelString.h"

namespace {

// The strokes as triangle bands, drawn by a shader of the page's own.
class BandDrawer {
 public:
  bool Create(std::string& error) {
    const char* vertex =
        "#version 300 es\n"
        "uniform mat4 u_mvp;\n"
        "in vec3 a_position;\n"
        "void main() { gl_Position = u_mvp * vec4(a_position, 1.0); }\n";
    const char* fragment =
        "#version 300 es\n"
        "precision mediump float;\n"
        "uniform vec4 u_color;\n"
        "out vec4 o_color;\n"
        "void main() { o_color = u_color; }\n";
    program_ = glCreateProgram();
    for (const auto& [type, source] :
         {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
      const GLuint shader = glCreateShader(type);
      glShaderSource(shader, 1, &source, nullptr);
      glCompileShader(shader);
      glAttachShader(program_, shader);
      glDeleteShader(shader);
    }
    glBindAttribLocation(program_, 0, "a_position");
    glLinkProgram(program_);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
      error = "the stroke shader does not link";
      return false;
    }
    mvp_ = glGetUniformLocation(program_, "u_mvp");
    color_ = glGetUniformLocation(program_, "u_color");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    return true;
  }

  void Draw(const qv::VelString& text, const qv::Mat4& mvp, float widthUnits,
            const float color[4]) {
    vertices_.clear();
    text.AppendTriangleVertices(vertices_, widthUnits, true);
    glUseProgram(program_);
    glUniformMatrix4fv(mvp_, 1, GL_FALSE, mvp.m);
    glUniform4fv(color_, 1, color);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / 3));
    glBindVertexArray(0);
  }

 private:
  GLuint program_ = 0;
  GLuint vao_ = 0;
  GLuint buffer_ = 0;
  GLint mvp_ = -1;
  GLint color_ = -1;
  std::vector<float> vertices_;
};

struct Page {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  std::string error;
  qvweb::PageText text;
  qv::VelString laidOut;
  qvweb::View view;
  float lineWidth = 1.5f;
  float color[4] = {0.1f, 0.25f, 0.55f, 1.0f};
  BandDrawer drawer;
};

Page& ThePage() {
  static Page page;
  return page;
}

void LayOut(Page& page) {
  try {
    page.laidOut.SetStr(page.text.shiftJis);
  } catch (const qv::VelException& e) {
    page.error = e.message;
    page.laidOut.Clear();
  }
}

}  // namespace

extern "C" {

/// Makes a WebGL 2 context on the canvas named by selector (for example
/// "#canvas") and loads the built-in font. 1 on success; otherwise
/// demo_error() says why.
EMSCRIPTEN_KEEPALIVE int demo_start(const char* selector) {
  Page& page = ThePage();
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.antialias = EM_TRUE;
  attributes.preserveDrawingBuffer = EM_TRUE;  // the test reads the canvas back
  page.context = emscripten_webgl_create_context(selector, &attributes);
  if (page.context <= 0) {
    page.error = "this browser gives no WebGL 2 context";
    return 0;
  }
  emscripten_webgl_make_context_current(page.context);
  if (!qv::VelDefaultFont::Initialize()) {
    page.error = "the built-in font does not load";
    return 0;
  }
  return page.drawer.Create(page.error) ? 1 : 0;
}

/// The last error, or "".
EMSCRIPTEN_KEEPALIVE const char* demo_error() { return ThePage().error.c_str(); }

/// Sets the text (UTF-8). Returns how many characters were replaced by '?'.
EMSCRIPTEN_KEEPALIVE int demo_set_text(const char* utf8) {
  Page& page = ThePage();
  page.text = qvweb::PreparePageText(utf8);
  LayOut(page);
  return static_cast<int>(page.text.replaced);
}

/// The characters the last text had replaced, each once (UTF-8).
EMSCRIPTEN_KEEPALIVE const char* demo_missing() { return ThePage().text.missing.c_str(); }

/// Stroke width in device pixels and colour (RGBA, 0-1).
EMSCRIPTEN_KEEPALIVE void demo_set_style(float width, float r, float g, float b, float a) {
  Page& page = ThePage();
  page.lineWidth = width;
  page.color[0] = r;
  page.color[1] = g;
  page.color[2] = b;
  page.color[3] = a;
}

/// Turn (degrees about the screen's X and Y) and zoom (pixels per font unit).
EMSCRIPTEN_KEEPALIVE void demo_set_view(float turnX, float turnY, float pixelsPerUnit) {
  ThePage().view = {turnX, turnY, pixelsPerUnit};
}

/// The laid-out text's extent in font units.
EMSCRIPTEN_KEEPALIVE float demo_text_width() { return ThePage().laidOut.GetWidth(); }
EMSCRIPTEN_KEEPALIVE float demo_text_height() { return ThePage().laidOut.GetHeight(); }

/// Draws one frame on a drawing buffer of width x height pixels over the
/// background colour (r, g, b).
EMSCRIPTEN_KEEPALIVE void demo_draw(int width, int height, float r, float g, float b) {
  Page& page = ThePage();
  emscripten_webgl_make_context_current(page.context);
  glViewport(0, 0, width, height);
  glClearColor(r, g, b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const qv::Mat4 mvp = qvweb::TextToClip(page.view, width, height, page.laidOut.GetWidth(),
                                         page.laidOut.GetHeight());
  page.drawer.Draw(page.laidOut, mvp, page.lineWidth / page.view.pixelsPerUnit, page.color);
}

}  // extern "C"

int main() { return 0; }
