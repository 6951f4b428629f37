/*
 * Describes a subset of OpenGL through one macro list, QV_GL_FUNCTIONS, which is expanded with a
 * different X for each use: here into the pointer members of GlFunctions, and in LoadGlFunctions
 * into the statements that fill them. An entry added to the list therefore reaches the table and
 * the loader together. The pointers are null until LoadGlFunctions has run, so its result has to
 * be checked before anything is called through the table. The types live in this namespace and the
 * constants start with k, so they can coexist with the global types and GL_ macros of a real GL
 * header, which the Emscripten build includes beside them.
 */
#pragma once
// The few OpenGL types, constants and functions the renderer uses, declared
// here so that it needs no GL header and no GL library: every function is
// loaded through the caller's getter into a table of the renderer's own.
#include <cstddef>
#include <string>

namespace qv::render {

using GLenum = unsigned int;
using GLboolean = unsigned char;
using GLbitfield = unsigned int;
using GLint = int;
using GLuint = unsigned int;
using GLsizei = int;
using GLfloat = float;
using GLchar = char;
using GLubyte = unsigned char;
using GLsizeiptr = std::ptrdiff_t;
using GLintptr = std::ptrdiff_t;

// GetError hands back one recorded error per call, and this value once none is left.
constexpr GLenum kNoError = 0;
// A name for GetString, which returns text. OpenGL ES contexts start that text with "OpenGL ES",
// desktop ones with the version number.
constexpr GLenum kVersion = 0x1F02;
constexpr GLenum kTriangles = 0x0004;
// Index type for DrawElementsInstanced. Sixteen bits reach vertices 0 to 65535.
constexpr GLenum kUnsignedShort = 0x1403;
// This binding belongs to the bound vertex array, not to the context, so binding a vertex array
// again brings its index buffer back. That is why no query constant for it is needed beside the
// other bindings.
constexpr GLenum kElementArrayBuffer = 0x8893;
constexpr GLenum kFloat = 0x1406;
constexpr GLenum kRgba = 0x1908;
// Internal format of four 32-bit floats, 16 bytes a texel, uploaded as kRgba with kFloat. Plain
// OpenGL ES 3.0 can't filter such textures linearly, so they are sampled with kNearest.
constexpr GLenum kRgba32f = 0x8814;
constexpr GLenum kBlend = 0x0BE2;
constexpr GLenum kCullFace = 0x0B44;
constexpr GLenum kDepthTest = 0x0B71;
constexpr GLenum kDepthFunc = 0x0B74;
// A boolean state, read with GetBooleanv into a GLboolean where most others here go through
// GetIntegerv.
constexpr GLenum kDepthWritemask = 0x0B72;
// Passes fragments at equal depth too, so a text lying exactly at the depth already stored isn't
// rejected for the tie.
constexpr GLenum kLequal = 0x0203;
// As source factor, paired with kOneMinusSrcAlpha for the destination, it mixes by coverage: alpha
// 0.25 gives a quarter of the new colour and three quarters of the old.
constexpr GLenum kSrcAlpha = 0x0302;
constexpr GLenum kOneMinusSrcAlpha = 0x0303;
constexpr GLenum kOne = 1;
constexpr GLenum kFuncAdd = 0x8006;
// Blend factors have separate queries for source and destination, RGB and alpha, and the equation
// has one for each of RGB and alpha. All six are needed to put back a caller's blending.
constexpr GLenum kBlendSrcRgb = 0x80C9;
constexpr GLenum kBlendDstRgb = 0x80C8;
constexpr GLenum kBlendSrcAlpha = 0x80CB;
constexpr GLenum kBlendDstAlpha = 0x80CA;
constexpr GLenum kBlendEquationRgb = 0x8009;
constexpr GLenum kBlendEquationAlpha = 0x883D;
constexpr GLenum kArrayBuffer = 0x8892;
// The name for asking which buffer is bound. BindBuffer takes kArrayBuffer instead, and swapping
// the two is a GL error.
constexpr GLenum kArrayBufferBinding = 0x8894;
// While a buffer is bound here, TexImage2D and TexSubImage2D read their pixels argument as an
// offset into it. It must be unbound before pixels are uploaded from memory.
constexpr GLenum kPixelUnpackBuffer = 0x88EC;
constexpr GLenum kPixelUnpackBufferBinding = 0x88EF;
constexpr GLenum kVertexArrayBinding = 0x85B5;
constexpr GLenum kCurrentProgram = 0x8B8D;
constexpr GLenum kStreamDraw = 0x88E0;
constexpr GLenum kStaticDraw = 0x88E4;
constexpr GLenum kTexture2d = 0x0DE1;
constexpr GLenum kTextureBinding2d = 0x8069;
// ActiveTexture takes kTexture0 + n, but a sampler uniform takes plain n: unit 0 is 0x84C0 for the
// one and 0 for the other.
constexpr GLenum kTexture0 = 0x84C0;
constexpr GLenum kActiveTexture = 0x84E0;
constexpr GLenum kTextureMinFilter = 0x2801;
constexpr GLenum kTextureMagFilter = 0x2800;
// A new texture's minifying filter expects mipmaps, so one with level 0 alone stays incomplete
// until the filter or this limit is set.
constexpr GLenum kTextureMaxLevel = 0x813D;
constexpr GLenum kNearest = 0x2600;
constexpr GLenum kMaxTextureSize = 0x0D33;
// The unpack settings shape how uploads walk client memory. A row length or skip left over from
// other code would make an upload read from the wrong place. Alignment can't add padding to RGBA
// float rows, whose length is a multiple of 16 bytes.
constexpr GLenum kUnpackAlignment = 0x0CF5;
constexpr GLenum kUnpackRowLength = 0x0CF2;
constexpr GLenum kUnpackSkipRows = 0x0CF3;
constexpr GLenum kUnpackSkipPixels = 0x0CF4;
// GetIntegerv writes four values for this name, x, y, width and height, so it needs an array of
// four.
constexpr GLenum kViewport = 0x0BA2;
constexpr GLenum kVertexShader = 0x8B31;
constexpr GLenum kFragmentShader = 0x8B30;
constexpr GLenum kCompileStatus = 0x8B81;
constexpr GLenum kLinkStatus = 0x8B82;
constexpr GLboolean kTrue = 1;
constexpr GLboolean kFalse = 0;

#if defined(_WIN32) && !defined(_WIN64)
// On 32-bit Windows the GL entry points pop their own arguments. Calling them through a pointer of
// the default convention would unbalance the stack. Elsewhere the macro is empty.
#define QV_GLAPI __stdcall  // NOLINT(cppcoreguidelines-macro-usage): a calling convention
#else
#define QV_GLAPI  // NOLINT(cppcoreguidelines-macro-usage)
#endif

// X(return type, name without the gl prefix, parameter list). The list is
// written once and expands into the table, the loader and the Emscripten
// binding.
// NOLINTBEGIN(cppcoreguidelines-macro-usage)
#define QV_GL_FUNCTIONS(X)                                                                    \
  X(const GLubyte*, GetString, (GLenum name))                                                 \
  X(GLenum, GetError, ())                                                                     \
  X(void, GetIntegerv, (GLenum pname, GLint * data))                                          \
  X(void, GetBooleanv, (GLenum pname, GLboolean * data))                                      \
  X(GLboolean, IsEnabled, (GLenum cap))                                                       \
  X(void, Enable, (GLenum cap))                                                               \
  X(void, Disable, (GLenum cap))                                                              \
  X(void, BlendFuncSeparate, (GLenum sRgb, GLenum dRgb, GLenum sAlpha, GLenum dAlpha))        \
  X(void, BlendEquationSeparate, (GLenum rgb, GLenum alpha))                                  \
  X(void, DepthFunc, (GLenum func))                                                           \
  X(void, DepthMask, (GLboolean flag))                                                        \
  X(GLuint, CreateShader, (GLenum type))                                                      \
  X(void, ShaderSource, (GLuint s, GLsizei n, const GLchar* const* text, const GLint* len))   \
  X(void, CompileShader, (GLuint s))                                                          \
  X(void, GetShaderiv, (GLuint s, GLenum pname, GLint * out))                                 \
  X(void, GetShaderInfoLog, (GLuint s, GLsizei size, GLsizei * len, GLchar * log))            \
  X(void, DeleteShader, (GLuint s))                                                           \
  X(GLuint, CreateProgram, ())                                                                \
  X(void, AttachShader, (GLuint p, GLuint s))                                                 \
  X(void, BindAttribLocation, (GLuint p, GLuint index, const GLchar* name))                   \
  X(void, LinkProgram, (GLuint p))                                                            \
  X(void, GetProgramiv, (GLuint p, GLenum pname, GLint * out))                                \
  X(void, GetProgramInfoLog, (GLuint p, GLsizei size, GLsizei * len, GLchar * log))           \
  X(void, DeleteProgram, (GLuint p))                                                          \
  X(void, UseProgram, (GLuint p))                                                             \
  X(GLint, GetUniformLocation, (GLuint p, const GLchar* name))                                \
  X(void, Uniform1i, (GLint loc, GLint v))                                                    \
  X(void, Uniform4f, (GLint loc, GLfloat x, GLfloat y, GLfloat z, GLfloat w))                 \
  X(void, Uniform4fv, (GLint loc, GLsizei n, const GLfloat* v))                               \
  X(void, GenVertexArrays, (GLsizei n, GLuint * out))                                         \
  X(void, DeleteVertexArrays, (GLsizei n, const GLuint* names))                               \
  X(void, BindVertexArray, (GLuint vao))                                                      \
  X(void, GenBuffers, (GLsizei n, GLuint * out))                                              \
  X(void, DeleteBuffers, (GLsizei n, const GLuint* names))                                    \
  X(void, BindBuffer, (GLenum target, GLuint buffer))                                         \
  X(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage))       \
  X(void, BufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data)) \
  X(void, VertexAttribPointer,                                                                \
    (GLuint index, GLint size, GLenum type, GLboolean norm, GLsizei stride, const void* p))   \
  X(void, EnableVertexAttribArray, (GLuint index))                                            \
  X(void, VertexAttribDivisor, (GLuint index, GLuint divisor))                                \
  X(void, DrawElementsInstanced,                                                              \
    (GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instances))        \
  X(void, GenTextures, (GLsizei n, GLuint * out))                                             \
  X(void, DeleteTextures, (GLsizei n, const GLuint* names))                                   \
  X(void, BindTexture, (GLenum target, GLuint texture))                                       \
  X(void, ActiveTexture, (GLenum unit))                                                       \
  X(void, TexParameteri, (GLenum target, GLenum pname, GLint value))                          \
  X(void, TexImage2D,                                                                         \
    (GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,          \
     GLenum format, GLenum type, const void* pixels))                                         \
  X(void, TexSubImage2D,                                                                      \
    (GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format,       \
     GLenum type, const void* pixels))                                                        \
  X(void, PixelStorei, (GLenum pname, GLint value))

struct GlFunctions {
// NOLINTNEXTLINE(bugprone-macro-parentheses): a declarator, not an expression
#define QV_GL_MEMBER(ret, name, params) ret(QV_GLAPI* name) params = nullptr;
  // The entry (GLenum, GetError, ()) becomes a member GetError, a pointer to a function without
  // parameters that returns GLenum, starting as null. The calls then read gl.GetError().
  QV_GL_FUNCTIONS(QV_GL_MEMBER)
#undef QV_GL_MEMBER
};
// NOLINTEND(cppcoreguidelines-macro-usage)

/// Fills fn through loader ("gl" + name). On Emscripten a null loader takes
/// the linked WebGL 2 functions. Returns false and names the first missing
/// function in missing.
bool LoadGlFunctions(void* (*loader)(const char*), GlFunctions& fn, std::string& missing);

}  // namespace qv::render
