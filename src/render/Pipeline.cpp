#include "render/Pipeline.h"

#include <algorithm>
#include <cstdlib>

#include "render/GlState.h"
#include "render/Shaders.h"

namespace qv::render {
namespace {

// "OpenGL ES 3.2 Mesa ..." or "4.5 (Core Profile) Mesa ...": the API and
// the major and minor version.
bool ParseVersion(const std::string& version, bool& es, int& major, int& minor) {
  es = version.rfind("OpenGL ES", 0) == 0;
  const std::size_t digit = version.find_first_of("0123456789");
  if (digit == std::string::npos) return false;
  char* end = nullptr;
  major = static_cast<int>(std::strtol(version.c_str() + digit, &end, 10));
  if (*end != '.') return false;
  minor = static_cast<int>(std::strtol(end + 1, &end, 10));
  return true;
}

std::string FirstLine(const std::string& s) {
  const std::size_t end = s.find('\n');
  return end == std::string::npos ? s : s.substr(0, end);
}

}  // namespace

GLuint Pipeline::Compile(GLenum type, const std::string& source) {
  const GLuint shader = gl.CreateShader(type);
  const GLchar* text = source.c_str();
  gl.ShaderSource(shader, 1, &text, nullptr);
  gl.CompileShader(shader);
  GLint ok = 0;
  gl.GetShaderiv(shader, kCompileStatus, &ok);
  if (ok == 0) {
    char log[512] = {};
    gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string(type == kVertexShader ? "vertex" : "fragment") +
            " shader does not compile: " + FirstLine(log);
    gl.DeleteShader(shader);
    return 0;
  }
  return shader;
}

bool Pipeline::Link(Program& program, bool uniformRecords) {
  const GLuint vs = Compile(kVertexShader, VertexShader(es, uniformRecords));
  const GLuint fs = vs != 0 ? Compile(kFragmentShader, FragmentShader(es)) : 0;
  if (fs == 0) {
    if (vs != 0) gl.DeleteShader(vs);
    return false;
  }
  program.id = gl.CreateProgram();
  gl.AttachShader(program.id, vs);
  gl.AttachShader(program.id, fs);
  for (GLuint i = 0; i < kAttributeCount; ++i)
    gl.BindAttribLocation(program.id, i, kAttributeNames[i]);
  gl.LinkProgram(program.id);
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint linked = 0;
  gl.GetProgramiv(program.id, kLinkStatus, &linked);
  if (linked == 0) {
    char log[512] = {};
    gl.GetProgramInfoLog(program.id, sizeof log, nullptr, log);
    error = "the program does not link: " + FirstLine(log);
    return false;
  }
  program.viewport = gl.GetUniformLocation(program.id, "uViewport");
  program.textBase = gl.GetUniformLocation(program.id, "uTextBase");
  program.records = gl.GetUniformLocation(program.id, "uRecords");
  return true;
}

bool Pipeline::CheckVersion() {
  const GLubyte* raw = gl.GetString(kVersion);
  if (raw == nullptr) {
    error = "no OpenGL: glGetString(GL_VERSION) gives nothing (is a context current?)";
    return false;
  }
  version = reinterpret_cast<const char*>(raw);
  int major = 0;
  int minor = 0;
  if (!ParseVersion(version, es, major, minor)) {
    error = "unrecognised GL_VERSION \"" + version + "\"";
    return false;
  }
  if (es ? major < 3 : (major < 3 || (major == 3 && minor < 3))) {
    error = "found " + std::string(es ? "" : "OpenGL ") + version +
            "; the renderer needs OpenGL 3.3 or OpenGL ES 3.0";
    return false;
  }
  return true;
}

bool Pipeline::Init(void* (*loader)(const char*)) {
  std::string missing;
  const bool loaded = LoadGlFunctions(loader, gl, missing);
  if (gl.GetString == nullptr) {
    error = "no OpenGL: cannot load " + missing;
    return false;
  }
  if (!CheckVersion()) return false;
  if (!loaded) {
    error = "OpenGL " + version + " lacks " + missing;
    return false;
  }
  if (!Link(m_programs[0], true) || !Link(m_programs[1], false)) {
    for (Program& p : m_programs) {
      if (p.id != 0) gl.DeleteProgram(p.id);
      p = Program{};
    }
    return false;
  }

  GLint maxSize = 0;
  gl.GetIntegerv(kMaxTextureSize, &maxSize);
  maxRecordRows = std::min<GLint>(maxSize, 8192);

  const SavedGlState saved(gl);
  gl.UseProgram(m_programs[1].id);
  gl.Uniform1i(gl.GetUniformLocation(m_programs[1].id, "uTexts"), 0);
  gl.GenTextures(1, &m_recordTexture);
  gl.BindTexture(kTexture2d, m_recordTexture);
  gl.TexParameteri(kTexture2d, kTextureMinFilter, static_cast<GLint>(kNearest));
  gl.TexParameteri(kTexture2d, kTextureMagFilter, static_cast<GLint>(kNearest));
  gl.TexParameteri(kTexture2d, kTextureMaxLevel, 0);
  gl.GenBuffers(1, &m_streamBuffer);
  gl.GenBuffers(1, &m_indexBuffer);
  gl.GenVertexArrays(1, &streamVao);
  gl.BindVertexArray(streamVao);
  gl.BindBuffer(kElementArrayBuffer, m_indexBuffer);
  gl.BufferData(kElementArrayBuffer, sizeof kInstanceIndices, kInstanceIndices, kStaticDraw);
  gl.BindBuffer(kArrayBuffer, m_streamBuffer);
  for (GLuint i = 0; i < kAttributeCount; ++i) {
    gl.EnableVertexAttribArray(i);
    gl.VertexAttribDivisor(i, 1);
  }
  saved.Restore(gl);
  return true;
}

void Pipeline::Delete() {
  gl.DeleteVertexArrays(1, &streamVao);
  gl.DeleteBuffers(1, &m_streamBuffer);
  gl.DeleteBuffers(1, &m_indexBuffer);
  gl.DeleteTextures(1, &m_recordTexture);
  for (const Program& p : m_programs) gl.DeleteProgram(p.id);
}

const Pipeline::Program& Pipeline::UseProgramWith(const std::vector<float>& records,
                                                  std::size_t& bytesUploaded) {
  const std::size_t texts = records.size() / Frame::kFloatsPerText;
  const bool fewTexts = texts <= std::size_t{kUniformTexts};
  const Program& program = m_programs[fewTexts ? 0 : 1];
  gl.UseProgram(program.id);
  bytesUploaded += records.size() * sizeof(float);
  if (fewTexts) {
    gl.Uniform4fv(program.records, static_cast<GLsizei>(texts * kTexelsPerText), records.data());
    return program;
  }
  gl.ActiveTexture(kTexture0);
  gl.BindTexture(kTexture2d, m_recordTexture);
  gl.BindBuffer(kPixelUnpackBuffer, 0);
  gl.PixelStorei(kUnpackAlignment, 4);
  gl.PixelStorei(kUnpackRowLength, 0);
  gl.PixelStorei(kUnpackSkipRows, 0);
  gl.PixelStorei(kUnpackSkipPixels, 0);
  const auto rows = static_cast<GLsizei>((texts + kTextsPerRow - 1) / kTextsPerRow);
  if (rows > m_recordRows) {
    m_recordRows = std::min(maxRecordRows, std::max(rows, m_recordRows * 2));
    gl.TexImage2D(kTexture2d, 0, static_cast<GLint>(kRgba32f), kRecordTextureWidth, m_recordRows, 0,
                  kRgba, kFloat, nullptr);
  }
  const auto fullRows = static_cast<GLsizei>(texts / kTextsPerRow);
  if (fullRows > 0)
    gl.TexSubImage2D(kTexture2d, 0, 0, 0, kRecordTextureWidth, fullRows, kRgba, kFloat,
                     records.data());
  if (const std::size_t rest = texts % kTextsPerRow; rest != 0)
    gl.TexSubImage2D(kTexture2d, 0, 0, fullRows, static_cast<GLsizei>(rest * kTexelsPerText), 1,
                     kRgba, kFloat,
                     records.data() + std::size_t(fullRows) * kTextsPerRow * Frame::kFloatsPerText);
  return program;
}

Pipeline::Streams Pipeline::UploadStreams(FloatStream (&stream)[2],
                                          std::size_t& bytesUploaded) const {
  Streams s;
  for (int d = 0; d < 2; ++d) {
    s.segments[d] = stream[d].size() / StreamSegment::kFloats - 1;
    if (s.segments[d] != 0) {
      for (std::size_t i = StreamSegment::EndPads(s.segments[d]); i > 0; --i)
        stream[d].Append(StreamSegment::kPad, StreamSegment::kFloats);
      s.bytes[d] = stream[d].size() * sizeof(float);
    }
  }
  gl.BindVertexArray(streamVao);
  gl.BindBuffer(kArrayBuffer, m_streamBuffer);
  if (s.bytes[0] + s.bytes[1] == 0) return s;
  gl.BufferData(kArrayBuffer, static_cast<GLsizeiptr>(s.bytes[0] + s.bytes[1]), nullptr,
                kStreamDraw);
  if (s.bytes[0] != 0)
    gl.BufferSubData(kArrayBuffer, 0, static_cast<GLsizeiptr>(s.bytes[0]), stream[0].data());
  if (s.bytes[1] != 0)
    gl.BufferSubData(kArrayBuffer, static_cast<GLintptr>(s.bytes[0]),
                     static_cast<GLsizeiptr>(s.bytes[1]), stream[1].data());
  bytesUploaded += s.bytes[0] + s.bytes[1];
  return s;
}

void Pipeline::SetDrawState() const {
  gl.Enable(kBlend);
  gl.BlendFuncSeparate(kSrcAlpha, kOneMinusSrcAlpha, kOne, kOneMinusSrcAlpha);
  gl.BlendEquationSeparate(kFuncAdd, kFuncAdd);
  gl.Disable(kCullFace);
  gl.DepthMask(kFalse);
  gl.DepthFunc(kLequal);
}

void Pipeline::SetAttributes(std::size_t firstByte) const {
  for (GLuint i = 0; i < kAttributeCount; ++i) {
    // Attribute i reads segment (kSegmentsPerInstance * instance + i / 2) of
    // the padded stream: the one before the instance's, its own, the next.
    const std::size_t offset =
        firstByte + std::size_t{i / 2} * StreamSegment::kBytes + (i % 2) * StreamSegment::kEndBytes;
    gl.VertexAttribPointer(
        i, 3, kFloat, kFalse, static_cast<GLsizei>(kSegmentsPerInstance * StreamSegment::kBytes),
        reinterpret_cast<const void*>(offset));  // NOLINT(performance-no-int-to-ptr)
  }
}

void Pipeline::DrawSegments(const Program& program, GLint textBase, std::size_t segments) const {
  gl.Uniform1i(program.textBase, textBase);
  gl.DrawElementsInstanced(
      kTriangles, kIndicesPerInstance, kUnsignedShort, nullptr,
      static_cast<GLsizei>((segments + kSegmentsPerInstance - 1) / kSegmentsPerInstance));
}

void Pipeline::UploadRetained(const std::vector<float>& stream, GLuint& vao, GLuint& buffer) const {
  gl.GenVertexArrays(1, &vao);
  gl.GenBuffers(1, &buffer);
  gl.BindVertexArray(vao);
  gl.BindBuffer(kElementArrayBuffer, m_indexBuffer);
  gl.BindBuffer(kArrayBuffer, buffer);
  gl.BufferData(kArrayBuffer, static_cast<GLsizeiptr>(stream.size() * sizeof(float)), stream.data(),
                kStaticDraw);
  for (GLuint i = 0; i < kAttributeCount; ++i) {
    gl.EnableVertexAttribArray(i);
    gl.VertexAttribDivisor(i, 1);
  }
  SetAttributes(0);
}

}  // namespace qv::render
