/*
 * Holds a table of OpenGL function pointers and uses it to build shader programs. Constructing a
 * GlCalls fills the table through HeadlessGl::GetProcAddress, so a context should be current by
 * then, and the calls made through the pointers act on whichever context is current at that
 * moment. Program relies on the same table to compile, attach, bind attributes and link in that
 * order.
 */
#pragma once
// The GL 2+ functions the tests and benchmarks call themselves, loaded
// through EGL (libGL exports only the oldest ones), with a helper that builds
// a program.
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>
#include <type_traits>

#include "HeadlessGl.h"

namespace qvtools {

// Each member has the glext.h pointer type of the function it is loaded from. A new function needs
// a member here and a Load line in the constructor; without the latter it stays null.
struct GlCalls {
  PFNGLCLEARDEPTHFPROC ClearDepthf = nullptr;
  PFNGLUSEPROGRAMPROC UseProgram = nullptr;
  PFNGLCREATEPROGRAMPROC CreateProgram = nullptr;
  PFNGLCREATESHADERPROC CreateShader = nullptr;
  PFNGLSHADERSOURCEPROC ShaderSource = nullptr;
  PFNGLCOMPILESHADERPROC CompileShader = nullptr;
  PFNGLATTACHSHADERPROC AttachShader = nullptr;
  PFNGLBINDATTRIBLOCATIONPROC BindAttribLocation = nullptr;
  PFNGLLINKPROGRAMPROC LinkProgram = nullptr;
  PFNGLGETPROGRAMIVPROC GetProgramiv = nullptr;
  PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation = nullptr;
  PFNGLUNIFORM4FPROC Uniform4f = nullptr;
  PFNGLGENVERTEXARRAYSPROC GenVertexArrays = nullptr;
  PFNGLBINDVERTEXARRAYPROC BindVertexArray = nullptr;
  PFNGLGENBUFFERSPROC GenBuffers = nullptr;
  PFNGLBINDBUFFERPROC BindBuffer = nullptr;
  PFNGLBUFFERDATAPROC BufferData = nullptr;
  PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer = nullptr;
  PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray = nullptr;
  PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;
  PFNGLBLENDFUNCSEPARATEPROC BlendFuncSeparate = nullptr;
  PFNGLBLENDEQUATIONSEPARATEPROC BlendEquationSeparate = nullptr;

  /// Loads every function of the current context.
  GlCalls() {
    Load(ClearDepthf, "glClearDepthf");
    Load(UseProgram, "glUseProgram");
    Load(CreateProgram, "glCreateProgram");
    Load(CreateShader, "glCreateShader");
    Load(ShaderSource, "glShaderSource");
    Load(CompileShader, "glCompileShader");
    Load(AttachShader, "glAttachShader");
    Load(BindAttribLocation, "glBindAttribLocation");
    Load(LinkProgram, "glLinkProgram");
    Load(GetProgramiv, "glGetProgramiv");
    Load(GetUniformLocation, "glGetUniformLocation");
    Load(Uniform4f, "glUniform4f");
    Load(GenVertexArrays, "glGenVertexArrays");
    Load(BindVertexArray, "glBindVertexArray");
    Load(GenBuffers, "glGenBuffers");
    Load(BindBuffer, "glBindBuffer");
    Load(BufferData, "glBufferData");
    Load(VertexAttribPointer, "glVertexAttribPointer");
    Load(EnableVertexAttribArray, "glEnableVertexAttribArray");
    Load(ActiveTexture, "glActiveTexture");
    Load(BlendFuncSeparate, "glBlendFuncSeparate");
    Load(BlendEquationSeparate, "glBlendEquationSeparate");
  }

  /// Compiles and links a program from the two sources, binding the named
  /// attributes to locations 0, 1, ... Returns 0 when it does not link.
  GLuint Program(const std::string& vertex, const std::string& fragment,
                 std::initializer_list<const char*> attributes) const {
    const GLuint program = CreateProgram();
    // The pairs hold copies of both sources that last for the whole loop. Compile status is not
    // queried: a shader that fails to compile makes the link fail, which the caller sees as 0.
    for (const auto& [type, source] :
         {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
      const GLuint shader = CreateShader(type);
      const char* text = source.c_str();
      // The null length array tells GL to read up to the terminating zero, which c_str() supplies.
      // GL copies the text during this call.
      ShaderSource(shader, 1, &text, nullptr);
      CompileShader(shader);
      AttachShader(program, shader);
    }
    // Attribute locations take effect at link time, so the binding has to precede LinkProgram.
    // With {"pos", "uv"}, pos gets 0 and uv gets 1.
    GLuint location = 0;
    for (const char* name : attributes) BindAttribLocation(program, location++, name);
    LinkProgram(program);
    // Starting from 0 means a status query that writes nothing counts as not linked.
    GLint linked = 0;
    GetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked ? program : 0;
  }

 private:
  template <typename F>
  static void Load(F& fn, const char* name) {
    // The cast takes its type from the member passed in, so the compiler cannot notice a name that
    // belongs to a different function.
    fn = reinterpret_cast<F>(HeadlessGl::GetProcAddress(name));
  }
};

}  // namespace qvtools
