#include "CoreProfileLines.h"

#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <memory>
#include <type_traits>
#include <vector>

#include "HeadlessGl.h"

namespace qvexample {
namespace {

// The few GL 2.0+ entry points used, fetched at run time (the system libGL
// need not export them).
struct Gl {
  PFNGLCREATESHADERPROC CreateShader;
  PFNGLSHADERSOURCEPROC ShaderSource;
  PFNGLCOMPILESHADERPROC CompileShader;
  PFNGLGETSHADERIVPROC GetShaderiv;
  PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog;
  PFNGLCREATEPROGRAMPROC CreateProgram;
  PFNGLATTACHSHADERPROC AttachShader;
  PFNGLBINDATTRIBLOCATIONPROC BindAttribLocation;
  PFNGLLINKPROGRAMPROC LinkProgram;
  PFNGLGETPROGRAMIVPROC GetProgramiv;
  PFNGLUSEPROGRAMPROC UseProgram;
  PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation;
  PFNGLUNIFORMMATRIX4FVPROC UniformMatrix4fv;
  PFNGLGENVERTEXARRAYSPROC GenVertexArrays;
  PFNGLBINDVERTEXARRAYPROC BindVertexArray;
  PFNGLGENBUFFERSPROC GenBuffers;
  PFNGLBINDBUFFERPROC BindBuffer;
  PFNGLBUFFERDATAPROC BufferData;
  PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray;
  PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer;
  PFNGLDELETEBUFFERSPROC DeleteBuffers;
  PFNGLDELETEVERTEXARRAYSPROC DeleteVertexArrays;
  PFNGLDELETEPROGRAMPROC DeleteProgram;
  PFNGLDELETESHADERPROC DeleteShader;

  bool Load() {
    bool ok = true;
    const auto get = [&ok](auto& f, const char* name) {
      f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(eglGetProcAddress(name));
      ok = ok && f != nullptr;
    };
    get(CreateShader, "glCreateShader");
    get(ShaderSource, "glShaderSource");
    get(CompileShader, "glCompileShader");
    get(GetShaderiv, "glGetShaderiv");
    get(GetShaderInfoLog, "glGetShaderInfoLog");
    get(CreateProgram, "glCreateProgram");
    get(AttachShader, "glAttachShader");
    get(BindAttribLocation, "glBindAttribLocation");
    get(LinkProgram, "glLinkProgram");
    get(GetProgramiv, "glGetProgramiv");
    get(UseProgram, "glUseProgram");
    get(GetUniformLocation, "glGetUniformLocation");
    get(UniformMatrix4fv, "glUniformMatrix4fv");
    get(GenVertexArrays, "glGenVertexArrays");
    get(BindVertexArray, "glBindVertexArray");
    get(GenBuffers, "glGenBuffers");
    get(BindBuffer, "glBindBuffer");
    get(BufferData, "glBufferData");
    get(EnableVertexAttribArray, "glEnableVertexAttribArray");
    get(VertexAttribPointer, "glVertexAttribPointer");
    get(DeleteBuffers, "glDeleteBuffers");
    get(DeleteVertexArrays, "glDeleteVertexArrays");
    get(DeleteProgram, "glDeleteProgram");
    get(DeleteShader, "glDeleteShader");
    return ok;
  }
};

// The shaders: place each vertex, paint it white.
const char* const kVertexShader =
    "#version 330 core\n"
    "uniform mat4 projection; in vec3 position;\n"
    "void main() { gl_Position = projection * vec4(position, 1.0); }\n";
const char* const kFragmentShader =
    "#version 330 core\n"
    "out vec4 colour;\n"
    "void main() { colour = vec4(1.0); }\n";

GLuint Compile(const Gl& gl, GLenum kind, const char* source, std::string& error) {
  const GLuint shader = gl.CreateShader(kind);
  gl.ShaderSource(shader, 1, &source, nullptr);
  gl.CompileShader(shader);
  GLint ok = GL_FALSE;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[512] = "";
    gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
  }
  return shader;
}

}  // namespace

bool RenderWithCoreProfile(const qv::VelString& text, const qv::Mat4& model,
                           const qv::Mat4& projection, int width, int height,
                           qvtools::RgbaImage& image, std::string& error) {
  const std::unique_ptr<qvtools::HeadlessGl> context =
      qvtools::HeadlessGl::Create(width, height, qvtools::GlProfile::kCore33, error);
  if (!context) return false;
  Gl gl{};
  if (!gl.Load()) {
    error = "the GL lacks the OpenGL 3.3 entry points";
    return false;
  }

  // The text's segments, already placed by model: the vertex buffer holds
  // scene positions, so the shader only projects.
  std::vector<float> vertices;
  text.AppendLineVertices(vertices, model);

  const GLuint vs = Compile(gl, GL_VERTEX_SHADER, kVertexShader, error);
  const GLuint fs = Compile(gl, GL_FRAGMENT_SHADER, kFragmentShader, error);
  const GLuint program = gl.CreateProgram();
  gl.AttachShader(program, vs);
  gl.AttachShader(program, fs);
  gl.BindAttribLocation(program, 0, "position");
  gl.LinkProgram(program);
  GLint linked = GL_FALSE;
  gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
  if (error.empty() && linked != GL_TRUE) error = "shader program does not link";

  GLuint vao = 0, vbo = 0;
  gl.GenVertexArrays(1, &vao);
  gl.BindVertexArray(vao);
  gl.GenBuffers(1, &vbo);
  gl.BindBuffer(GL_ARRAY_BUFFER, vbo);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                vertices.data(), GL_STATIC_DRAW);
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);

  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  if (error.empty()) {
    gl.UseProgram(program);
    gl.UniformMatrix4fv(gl.GetUniformLocation(program, "projection"), 1, GL_FALSE, projection.m);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size() / 3));
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) error = "GL error " + std::to_string(e);
  }
  image = context->ReadPixels();

  gl.DeleteBuffers(1, &vbo);
  gl.DeleteVertexArrays(1, &vao);
  gl.DeleteProgram(program);
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  return error.empty();
}

}  // namespace qvexample
