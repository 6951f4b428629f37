// Streamed and retained texts drawn as instanced capsules.
#include "qv/GlRenderer.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "qv/VelString.h"
#include "render/GlApi.h"
#include "render/GlState.h"
#include "render/Shaders.h"

namespace qv {

using namespace render;  // NOLINT(google-build-using-namespace): the GL names of this folder

namespace {

// One segment of the instance stream: (x1, y1, text, x2, y2, 0), the layout
// of VelString::AppendLineVertices with the text's record index in the first
// z. The stream starts and ends with a pad, so every segment has neighbours.
constexpr std::size_t kFloatsPerSegment = 6;
constexpr GLsizei kSegmentBytes = kFloatsPerSegment * sizeof(float);
constexpr float kPad[kFloatsPerSegment] = {0, 0, -1, 0, 0, 0};
constexpr std::size_t kFloatsPerText = kTexelsPerText * 4;

// "OpenGL ES 3.2 Mesa ..." or "4.5 (Core Profile) Mesa ...": the API and
// the major and minor version.
bool ParseVersion(const std::string& version, bool& es, int& major, int& minor) {
  es = version.rfind("OpenGL ES", 0) == 0;
  const std::size_t digit = version.find_first_of("0123456789");
  if (digit == std::string::npos) return false;
  return std::sscanf(version.c_str() + digit, "%d.%d", &major, &minor) == 2;
}

std::string FirstLine(const std::string& s) {
  const std::size_t end = s.find('\n');
  return end == std::string::npos ? s : s.substr(0, end);
}

void Multiply(const Mat4& m, const Vec3& v, float out[4]) {
  for (int r = 0; r < 4; ++r) out[r] = m.m[r] * v.x + m.m[4 + r] * v.y + m.m[8 + r] * v.z + m.m[12 + r];
}

}  // namespace

struct GlRenderer::Impl {
  struct Retained {
    GLuint vao = 0;
    GLuint buffer = 0;
    std::size_t segments = 0;
  };
  struct RetainedDraw {
    TextHandle handle;
    std::size_t record;
    bool depthTest;
  };

  GlFunctions gl;
  bool ready = false;
  bool es = false;
  bool restore = true;
  std::string error;
  std::string version;
  GLuint program = 0;
  GLint viewportLocation = -1;
  GLint textBaseLocation = -1;
  GLuint streamVao = 0;
  GLuint streamBuffer = 0;
  GLuint recordTexture = 0;
  GLsizei recordRows = 0;  // rows allocated
  GLsizei maxRecordRows = 0;
  float viewportSize[2] = {1, 1};
  std::vector<float> records;    // kFloatsPerText per text
  std::vector<float> stream[2];  // [depthTest]
  std::vector<RetainedDraw> retainedDraws;
  std::vector<Retained> retained;  // handle - 1
  FrameStats stats;
  FrameStats pending;

  bool Init(ProcLoader loader);
  GLuint Compile(GLenum type, const std::string& source);
  void DeleteAll();
  std::size_t MaxTexts() const {
    return static_cast<std::size_t>(maxRecordRows) * kTextsPerRow;
  }

  // The record of a text to be drawn, or nullptr when the frame is full.
  float* NewRecord(const StrokeStyle& style, bool label) {
    if (records.size() / kFloatsPerText >= MaxTexts()) {
      ++pending.droppedTexts;
      return nullptr;
    }
    records.resize(records.size() + kFloatsPerText, 0.0f);
    float* r = records.data() + records.size() - kFloatsPerText;
    std::copy(style.color, style.color + 4, r + 16);
    r[20] = style.width;
    r[21] = label ? 1.0f : 0.0f;
    return r;
  }
  float* NewTextRecord(const Mat4& mvp, const StrokeStyle& style) {
    float* r = NewRecord(style, false);
    if (r) std::copy(mvp.m, mvp.m + 16, r);
    return r;
  }
  std::size_t LastRecord() const { return records.size() / kFloatsPerText - 1; }

  // Queues the segments that append(out) adds to the stream for the last
  // record: the one path every kind of streamed text takes.
  template <typename Append>
  void Stream(const StrokeStyle& style, Append&& append) {
    std::vector<float>& out = stream[style.depthTest ? 1 : 0];
    const std::size_t start = out.size();
    append(out);
    const auto index = static_cast<float>(LastRecord());
    float* const end = out.data() + out.size();
    for (float* p = out.data() + start + 2; p < end; p += kFloatsPerSegment) *p = index;
  }

  void SetAttributes(std::size_t firstByte) const;
  void Draw();
};

GLuint GlRenderer::Impl::Compile(GLenum type, const std::string& source) {
  const GLuint shader = gl.CreateShader(type);
  const GLchar* text = source.c_str();
  gl.ShaderSource(shader, 1, &text, nullptr);
  gl.CompileShader(shader);
  GLint ok = 0;
  gl.GetShaderiv(shader, kCompileStatus, &ok);
  if (!ok) {
    char log[512] = {};
    gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string(type == kVertexShader ? "vertex" : "fragment") +
            " shader does not compile: " + FirstLine(log);
    gl.DeleteShader(shader);
    return 0;
  }
  return shader;
}

void GlRenderer::Impl::SetAttributes(std::size_t firstByte) const {
  for (GLuint i = 0; i < kAttributeCount; ++i) {
    // Attribute i reads segment (instance + i / 2) of the padded stream: the
    // previous one, this one, the next one.
    const std::size_t offset = firstByte + (i / 2) * kSegmentBytes + (i % 2) * 3 * sizeof(float);
    gl.VertexAttribPointer(i, 3, kFloat, kFalse, kSegmentBytes,
                           reinterpret_cast<const void*>(offset));  // NOLINT(performance-no-int-to-ptr)
  }
}

bool GlRenderer::Impl::Init(ProcLoader loader) {
  std::string missing;
  const bool loaded = LoadGlFunctions(loader, gl, missing);
  if (!gl.GetString) {
    error = "no OpenGL: cannot load " + missing;
    return false;
  }
  const GLubyte* raw = gl.GetString(kVersion);
  if (!raw) {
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
  if (!loaded) {
    error = "OpenGL " + version + " lacks " + missing;
    return false;
  }

  const GLuint vs = Compile(kVertexShader, VertexShader(es));
  const GLuint fs = vs ? Compile(kFragmentShader, FragmentShader(es)) : 0;
  if (!fs) {
    if (vs) gl.DeleteShader(vs);
    return false;
  }
  program = gl.CreateProgram();
  gl.AttachShader(program, vs);
  gl.AttachShader(program, fs);
  for (GLuint i = 0; i < kAttributeCount; ++i) gl.BindAttribLocation(program, i, kAttributeNames[i]);
  gl.LinkProgram(program);
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint linked = 0;
  gl.GetProgramiv(program, kLinkStatus, &linked);
  if (!linked) {
    char log[512] = {};
    gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
    error = "the program does not link: " + FirstLine(log);
    return false;
  }
  viewportLocation = gl.GetUniformLocation(program, "uViewport");
  textBaseLocation = gl.GetUniformLocation(program, "uTextBase");

  GLint maxSize = 0;
  gl.GetIntegerv(kMaxTextureSize, &maxSize);
  maxRecordRows = std::min<GLint>(maxSize, 8192);

  const SavedGlState saved(gl);
  gl.UseProgram(program);
  gl.Uniform1i(gl.GetUniformLocation(program, "uTexts"), 0);
  gl.GenTextures(1, &recordTexture);
  gl.BindTexture(kTexture2d, recordTexture);
  gl.TexParameteri(kTexture2d, kTextureMinFilter, static_cast<GLint>(kNearest));
  gl.TexParameteri(kTexture2d, kTextureMagFilter, static_cast<GLint>(kNearest));
  gl.TexParameteri(kTexture2d, kTextureMaxLevel, 0);
  gl.GenBuffers(1, &streamBuffer);
  gl.GenVertexArrays(1, &streamVao);
  gl.BindVertexArray(streamVao);
  gl.BindBuffer(kArrayBuffer, streamBuffer);
  for (GLuint i = 0; i < kAttributeCount; ++i) {
    gl.EnableVertexAttribArray(i);
    gl.VertexAttribDivisor(i, 1);
  }
  saved.Restore(gl);
  return true;
}

void GlRenderer::Impl::DeleteAll() {
  if (!ready) return;
  for (const Retained& r : retained) {
    if (r.vao) gl.DeleteVertexArrays(1, &r.vao);
    if (r.buffer) gl.DeleteBuffers(1, &r.buffer);
  }
  gl.DeleteVertexArrays(1, &streamVao);
  gl.DeleteBuffers(1, &streamBuffer);
  gl.DeleteTextures(1, &recordTexture);
  gl.DeleteProgram(program);
  retained.clear();
  ready = false;
}

void GlRenderer::Impl::Draw() {
  const std::size_t texts = records.size() / kFloatsPerText;
  gl.UseProgram(program);
  gl.ActiveTexture(kTexture0);
  gl.BindTexture(kTexture2d, recordTexture);
  gl.BindBuffer(kPixelUnpackBuffer, 0);
  gl.PixelStorei(kUnpackAlignment, 4);
  gl.PixelStorei(kUnpackRowLength, 0);
  gl.PixelStorei(kUnpackSkipRows, 0);
  gl.PixelStorei(kUnpackSkipPixels, 0);
  const auto rows = static_cast<GLsizei>((texts + kTextsPerRow - 1) / kTextsPerRow);
  if (rows > recordRows) {
    recordRows = std::min(maxRecordRows, std::max(rows, recordRows * 2));
    gl.TexImage2D(kTexture2d, 0, static_cast<GLint>(kRgba32f), kRecordTextureWidth, recordRows, 0,
                  kRgba, kFloat, nullptr);
  }
  const auto fullRows = static_cast<GLsizei>(texts / kTextsPerRow);
  if (fullRows > 0)
    gl.TexSubImage2D(kTexture2d, 0, 0, 0, kRecordTextureWidth, fullRows, kRgba, kFloat,
                     records.data());
  if (const std::size_t rest = texts % kTextsPerRow; rest != 0)
    gl.TexSubImage2D(kTexture2d, 0, 0, fullRows, static_cast<GLsizei>(rest * kTexelsPerText), 1,
                     kRgba, kFloat, records.data() + fullRows * kTextsPerRow * kFloatsPerText);
  pending.bytesUploaded += records.size() * sizeof(float);

  GLint viewport[4] = {0, 0, 0, 0};
  gl.GetIntegerv(kViewport, viewport);
  gl.Uniform4f(viewportLocation, static_cast<float>(viewport[0]), static_cast<float>(viewport[1]),
               viewportSize[0], viewportSize[1]);

  // One upload for both streams.
  std::size_t bytes[2] = {0, 0};
  for (int d = 0; d < 2; ++d) {
    if (stream[d].size() > kFloatsPerSegment) {
      stream[d].insert(stream[d].end(), kPad, kPad + kFloatsPerSegment);
      bytes[d] = stream[d].size() * sizeof(float);
    }
  }
  gl.BindVertexArray(streamVao);
  gl.BindBuffer(kArrayBuffer, streamBuffer);
  if (bytes[0] + bytes[1] > 0) {
    gl.BufferData(kArrayBuffer, static_cast<GLsizeiptr>(bytes[0] + bytes[1]), nullptr, kStreamDraw);
    if (bytes[0]) gl.BufferSubData(kArrayBuffer, 0, static_cast<GLsizeiptr>(bytes[0]), stream[0].data());
    if (bytes[1])
      gl.BufferSubData(kArrayBuffer, static_cast<GLintptr>(bytes[0]),
                       static_cast<GLsizeiptr>(bytes[1]), stream[1].data());
    pending.bytesUploaded += bytes[0] + bytes[1];
  }

  gl.Enable(kBlend);
  gl.BlendFuncSeparate(kSrcAlpha, kOneMinusSrcAlpha, kOne, kOneMinusSrcAlpha);
  gl.BlendEquationSeparate(kFuncAdd, kFuncAdd);
  gl.Disable(kCullFace);
  gl.DepthMask(kFalse);
  gl.DepthFunc(kLequal);
  for (int d = 1; d >= 0; --d) {
    if (d) {
      gl.Enable(kDepthTest);
    } else {
      gl.Disable(kDepthTest);
    }
    if (bytes[d]) {
      const auto segments = static_cast<GLsizei>(bytes[d] / kSegmentBytes - 2);
      gl.BindVertexArray(streamVao);
      SetAttributes(d ? bytes[0] : 0);
      gl.Uniform1i(textBaseLocation, 0);
      gl.DrawArraysInstanced(kTriangleStrip, 0, 4, segments);
      ++pending.drawCalls;
      pending.segments += static_cast<std::size_t>(segments);
    }
    for (const RetainedDraw& r : retainedDraws) {
      if (r.depthTest != (d == 1)) continue;
      const Retained& text = retained[r.handle - 1];
      gl.BindVertexArray(text.vao);
      gl.Uniform1i(textBaseLocation, static_cast<GLint>(r.record));
      gl.DrawArraysInstanced(kTriangleStrip, 0, 4, static_cast<GLsizei>(text.segments));
      ++pending.drawCalls;
      pending.segments += text.segments;
    }
  }
}

GlRenderer::GlRenderer(ProcLoader loader) : m_impl(std::make_unique<Impl>()) {
  m_impl->ready = m_impl->Init(loader);
  if (!m_impl->ready && m_impl->program) {
    m_impl->gl.DeleteProgram(m_impl->program);
    m_impl->program = 0;
  }
  Begin(1, 1);
}

GlRenderer::~GlRenderer() {
  if (m_impl) m_impl->DeleteAll();
}

GlRenderer::GlRenderer(GlRenderer&& other) noexcept = default;

GlRenderer& GlRenderer::operator=(GlRenderer&& other) noexcept {
  if (this != &other) {
    if (m_impl) m_impl->DeleteAll();
    m_impl = std::move(other.m_impl);
  }
  return *this;
}

bool GlRenderer::IsReady() const noexcept { return m_impl && m_impl->ready; }

const std::string& GlRenderer::GetError() const noexcept { return m_impl->error; }

const std::string& GlRenderer::GetGlVersion() const noexcept { return m_impl->version; }

bool GlRenderer::IsEs() const noexcept { return m_impl->es; }

void GlRenderer::SetRestoreState(bool restore) noexcept { m_impl->restore = restore; }

void GlRenderer::Begin(int viewportWidth, int viewportHeight) {
  Impl& r = *m_impl;
  r.viewportSize[0] = static_cast<float>(std::max(viewportWidth, 1));
  r.viewportSize[1] = static_cast<float>(std::max(viewportHeight, 1));
  r.records.clear();
  r.retainedDraws.clear();
  for (std::vector<float>& s : r.stream) s.assign(kPad, kPad + kFloatsPerSegment);
  r.pending = FrameStats{};
}

void GlRenderer::Add(const VelString& text, const Mat4& mvp, const StrokeStyle& style) {
  if (!IsReady() || text.GetStrokeCount() == 0 || !m_impl->NewTextRecord(mvp, style)) return;
  m_impl->Stream(style, [&text](std::vector<float>& out) { text.AppendLineVertices(out); });
}

void GlRenderer::AddBound(const VelString& text, const Mat4& mvp, const StrokeStyle& style) {
  if (!IsReady() || !m_impl->NewTextRecord(mvp, style)) return;
  const float w = text.GetWidth();
  const float h = text.GetHeight();
  m_impl->Stream(style, [w, h](std::vector<float>& out) {
    const float corners[5][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
      const float s[kFloatsPerSegment] = {corners[i][0],     corners[i][1],     0,
                                          corners[i + 1][0], corners[i + 1][1], 0};
      out.insert(out.end(), s, s + kFloatsPerSegment);
    }
  });
}

void GlRenderer::AddLabel(const VelString& text, const Vec3& anchor, const Mat4& viewProjection,
                          float pixelsPerUnit, const StrokeStyle& style, LabelAlign align) {
  if (!IsReady() || text.GetStrokeCount() == 0) return;
  float clip[4];
  Multiply(viewProjection, anchor, clip);
  if (!(clip[3] > 0.0f)) return;
  float* record = m_impl->NewRecord(style, true);
  if (!record) return;
  const float w = text.GetWidth();
  const float h = text.GetHeight();
  const bool centreX = align == LabelAlign::kCenter || align == LabelAlign::kBottom;
  const bool centreY = align == LabelAlign::kCenter || align == LabelAlign::kLeft;
  std::copy(clip, clip + 4, record);
  record[4] = pixelsPerUnit;
  record[5] = centreX ? -w / 2 : 0.0f;
  record[6] = centreY ? -h / 2 : 0.0f;
  m_impl->Stream(style, [&text](std::vector<float>& out) { text.AppendLineVertices(out); });
}

GlRenderer::TextHandle GlRenderer::Upload(const VelString& text) {
  if (!IsReady()) return 0;
  Impl& r = *m_impl;
  std::vector<float> data(kPad, kPad + kFloatsPerSegment);
  text.AppendLineVertices(data);
  const std::size_t segments = data.size() / kFloatsPerSegment - 1;
  if (segments == 0) return 0;
  data.insert(data.end(), kPad, kPad + kFloatsPerSegment);
  r.retained.emplace_back();
  Impl::Retained& t = r.retained.back();
  t.segments = segments;
  std::unique_ptr<SavedGlState> saved;
  if (r.restore) saved = std::make_unique<SavedGlState>(r.gl);
  r.gl.GenVertexArrays(1, &t.vao);
  r.gl.GenBuffers(1, &t.buffer);
  r.gl.BindVertexArray(t.vao);
  r.gl.BindBuffer(kArrayBuffer, t.buffer);
  r.gl.BufferData(kArrayBuffer, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                  kStaticDraw);
  for (GLuint i = 0; i < kAttributeCount; ++i) {
    r.gl.EnableVertexAttribArray(i);
    r.gl.VertexAttribDivisor(i, 1);
  }
  r.SetAttributes(0);
  if (saved) saved->Restore(r.gl);
  return static_cast<TextHandle>(r.retained.size());
}

void GlRenderer::AddRetained(TextHandle text, const Mat4& mvp, const StrokeStyle& style) {
  Impl& r = *m_impl;
  if (!IsReady() || text == 0 || text > r.retained.size() || r.retained[text - 1].vao == 0) return;
  if (!r.NewTextRecord(mvp, style)) return;
  r.retainedDraws.push_back({text, r.LastRecord(), style.depthTest});
}

void GlRenderer::Release(TextHandle text) {
  Impl& r = *m_impl;
  if (!IsReady() || text == 0 || text > r.retained.size()) return;
  Impl::Retained& t = r.retained[text - 1];
  if (t.vao) r.gl.DeleteVertexArrays(1, &t.vao);
  if (t.buffer) r.gl.DeleteBuffers(1, &t.buffer);
  t = Impl::Retained{};
  r.retainedDraws.erase(std::remove_if(r.retainedDraws.begin(), r.retainedDraws.end(),
                                       [text](const Impl::RetainedDraw& d) { return d.handle == text; }),
                        r.retainedDraws.end());
}

void GlRenderer::End() {
  Impl& r = *m_impl;
  if (IsReady() && !r.records.empty()) {
    if (r.restore) {
      const SavedGlState saved(r.gl);
      r.Draw();
      saved.Restore(r.gl);
    } else {
      r.Draw();
    }
  }
  r.stats = r.pending;
  Begin(static_cast<int>(r.viewportSize[0]), static_cast<int>(r.viewportSize[1]));
}

const GlRenderer::FrameStats& GlRenderer::GetFrameStats() const noexcept { return m_impl->stats; }

std::size_t GlRenderer::GetMaxTextsPerFrame() const noexcept { return m_impl->MaxTexts(); }

void GlRenderer::Abandon() noexcept {
  m_impl->retained.clear();
  m_impl->ready = false;
}

}  // namespace qv
