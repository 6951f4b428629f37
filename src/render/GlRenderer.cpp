// Streamed and retained texts drawn as instanced capsules.
#include "qv/GlRenderer.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "qv/TextBlock.h"
#include "qv/VelString.h"
#include "render/GlApi.h"
#include "render/GlState.h"
#include "render/Shaders.h"
#include "text/GlyphPlacement.h"

namespace qv {

using namespace render;  // NOLINT(google-build-using-namespace): the GL names of this folder

namespace {

// One segment of the instance stream: (x1, y1, text, x2, y2, 0), the layout
// of VelString::AppendLineVertices with the text's record index in the first
// z. The stream starts with a pad and ends with EndPads, so every segment
// has neighbours and the last instance is filled with segments that draw
// nothing.
constexpr std::size_t kFloatsPerSegment = 6;
constexpr GLsizei kSegmentBytes = static_cast<GLsizei>(kFloatsPerSegment * sizeof(float));
constexpr float kPad[kFloatsPerSegment] = {0, 0, -1, 0, 0, 0};
constexpr std::size_t kPerInstance = kSegmentsPerInstance;

// Pads after segments: the last instance's empty places and its neighbour.
constexpr std::size_t EndPads(std::size_t segments) {
  return 1 + (kPerInstance - segments % kPerInstance) % kPerInstance;
}
constexpr std::size_t kFloatsPerText = std::size_t{kTexelsPerText} * 4;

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

void Multiply(const Mat4& m, const Vec3& v, float out[4]) {
  for (int r = 0; r < 4; ++r)
    out[r] = m.m[r] * v.x + m.m[4 + r] * v.y + m.m[8 + r] * v.z + m.m[12 + r];
}

// Floats appended frame after frame. Unlike std::vector::resize, growing
// writes nothing: the caller fills what it grows by.
class FloatStream {
 public:
  float* Grow(std::size_t count) {
    if (m_size + count > m_capacity) {
      m_capacity = std::max(m_capacity * 2, m_size + count);
      auto bigger = std::make_unique<float[]>(m_capacity);
      std::copy(m_data.get(), m_data.get() + m_size, bigger.get());
      m_data = std::move(bigger);
    }
    float* p = m_data.get() + m_size;
    m_size += count;
    return p;
  }
  void Append(const float* p, std::size_t count) { std::copy(p, p + count, Grow(count)); }
  void Clear() noexcept { m_size = 0; }
  std::size_t size() const noexcept { return m_size; }
  const float* data() const noexcept { return m_data.get(); }

 private:
  std::unique_ptr<float[]> m_data;
  std::size_t m_size = 0;
  std::size_t m_capacity = 0;
};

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
  struct Program {
    GLuint id = 0;
    GLint viewport = -1;
    GLint textBase = -1;
    GLint records = -1;  // the uniform array, in the program for few texts
  };
  Program programs[2];  // [records in the texture]: few texts, many texts
  GLuint streamVao = 0;
  GLuint streamBuffer = 0;
  GLuint indexBuffer = 0;  // kInstanceIndices, in every vertex array
  GLuint recordTexture = 0;
  GLsizei recordRows = 0;  // rows allocated
  GLsizei maxRecordRows = 0;
  float viewportSize[2] = {1, 1};
  std::vector<float> records;        // kFloatsPerText per text
  FloatStream stream[2];             // [depthTest]
  std::vector<float> blockVertices;  // StreamBlock's buffer
  std::vector<RetainedDraw> retainedDraws;
  std::vector<Retained> retained;  // handle - 1
  FrameStats stats;
  FrameStats pending;

  bool Init(ProcLoader loader);
  GLuint Compile(GLenum type, const std::string& source);
  bool Link(Program& program, bool uniformRecords);
  void DeleteAll();
  std::size_t MaxTexts() const { return static_cast<std::size_t>(maxRecordRows) * kTextsPerRow; }

  // The record of a text drawn through the columns 0, 1 and 3 of a matrix
  // (the z column meets only z = 0), or nullptr when the frame is full.
  float* NewRecord(const float* column0, const float* column1, const float* column3,
                   const StrokeStyle& style) {
    if (records.size() / kFloatsPerText >= MaxTexts()) {
      ++pending.droppedTexts;
      return nullptr;
    }
    records.resize(records.size() + kFloatsPerText, 0.0f);
    float* r = records.data() + records.size() - kFloatsPerText;
    std::copy(column0, column0 + 4, r);
    std::copy(column1, column1 + 4, r + 4);
    std::copy(column3, column3 + 4, r + 8);
    std::copy(style.color, style.color + 4, r + 12);
    r[16] = style.width;
    return r;
  }
  float* NewTextRecord(const Mat4& mvp, const StrokeStyle& style) {
    return NewRecord(mvp.m, mvp.m + 4, mvp.m + 12, style);
  }
  std::size_t LastRecord() const { return records.size() / kFloatsPerText - 1; }

  // The record of a label of w x h font units; nullptr when its anchor is
  // behind the eye or the frame is full. Its matrix moves the projected
  // anchor by pixelsPerUnit pixels per unit, in clip space (times w), so the
  // shader draws labels and texts alike.
  float* NewLabelRecord(float w, float h, const Vec3& anchor, const Mat4& viewProjection,
                        float pixelsPerUnit, const StrokeStyle& style, LabelAlign align) {
    float clip[4];
    Multiply(viewProjection, anchor, clip);
    if (!(clip[3] > 0.0f)) return nullptr;
    const bool centreX = align == LabelAlign::kCenter || align == LabelAlign::kBottom;
    const bool centreY = align == LabelAlign::kCenter || align == LabelAlign::kLeft;
    const float sx = 2 * pixelsPerUnit / viewportSize[0] * clip[3];
    const float sy = 2 * pixelsPerUnit / viewportSize[1] * clip[3];
    const float column0[4] = {sx, 0, 0, 0};
    const float column1[4] = {0, sy, 0, 0};
    const float column3[4] = {clip[0] + (centreX ? -w / 2 : 0.0f) * sx,
                              clip[1] + (centreY ? -h / 2 : 0.0f) * sy, clip[2], clip[3]};
    return NewRecord(column0, column1, column3, style);
  }

  // Queues the segments of text for the last record, read straight from its
  // strokes: the per-segment path, a handful of instructions each.
  void StreamText(const VelString& text, bool depthTest) {
    const std::uint32_t strokes = text.GetStrokeCount();
    auto stroke = [&text](std::size_t i) -> const VelStrokeChar& {
      return text.GetStroke(static_cast<std::uint32_t>(i));
    };
    std::size_t segments = 0;
    for (std::uint32_t i = 0; i < strokes; ++i) segments += stroke(i).GetNumSegments();
    float* p = stream[depthTest ? 1 : 0].Grow(segments * kFloatsPerSegment);
    const auto index = static_cast<float>(LastRecord());
    detail::ForEachPlacedGlyph(
        strokes, stroke, text.GetHeight(),
        [&p, index](const Segment2i* s, std::uint32_t count, float x, float y) {
          for (const Segment2i* end = s + count; s != end; ++s, p += kFloatsPerSegment) {
            p[0] = x + static_cast<float>(s->x1);
            p[1] = y + static_cast<float>(s->y1);
            p[2] = index;
            p[3] = x + static_cast<float>(s->x2);
            p[4] = y + static_cast<float>(s->y2);
            p[5] = 0.0f;
          }
        });
  }

  // Queues segments in the layout of VelString::AppendLineVertices (6
  // floats each) for the last record: the path of any other kind of text.
  void StreamSegments(const std::vector<float>& segments, bool depthTest) {
    float* p = stream[depthTest ? 1 : 0].Grow(segments.size());
    const auto index = static_cast<float>(LastRecord());
    std::copy(segments.begin(), segments.end(), p);
    for (float* end = p + segments.size(); p < end; p += kFloatsPerSegment) p[2] = index;
  }

  // Queues a text block's segments for the last record, through a buffer
  // kept from frame to frame, so a block drawn every frame allocates nothing.
  void StreamBlock(const TextBlock& block, bool depthTest) {
    blockVertices.clear();
    block.AppendLineVertices(blockVertices);
    StreamSegments(blockVertices, depthTest);
  }

  // Uploads segments (AppendLineVertices' layout) into a retained text.
  TextHandle UploadSegments(const std::vector<float>& segments);

  void SetAttributes(std::size_t firstByte) const;
  void DrawSegments(GLsizei segments) const {
    gl.DrawElementsInstanced(kTriangles, kIndicesPerInstance, kUnsignedShort, nullptr,
                             (segments + kSegmentsPerInstance - 1) / kSegmentsPerInstance);
  }
  void Draw();
};

GLuint GlRenderer::Impl::Compile(GLenum type, const std::string& source) {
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

void GlRenderer::Impl::SetAttributes(std::size_t firstByte) const {
  for (GLuint i = 0; i < kAttributeCount; ++i) {
    // Attribute i reads segment (kSegmentsPerInstance * instance + i / 2) of
    // the padded stream: the one before the instance's, its own, the next.
    const std::size_t offset =
        firstByte + std::size_t{i / 2} * kSegmentBytes + std::size_t{i % 2} * 3 * sizeof(float);
    gl.VertexAttribPointer(
        i, 3, kFloat, kFalse, kSegmentsPerInstance * kSegmentBytes,
        reinterpret_cast<const void*>(offset));  // NOLINT(performance-no-int-to-ptr)
  }
}

bool GlRenderer::Impl::Link(Program& program, bool uniformRecords) {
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

bool GlRenderer::Impl::Init(ProcLoader loader) {
  std::string missing;
  const bool loaded = LoadGlFunctions(loader, gl, missing);
  if (gl.GetString == nullptr) {
    error = "no OpenGL: cannot load " + missing;
    return false;
  }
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
  if (!loaded) {
    error = "OpenGL " + version + " lacks " + missing;
    return false;
  }

  if (!Link(programs[0], true) || !Link(programs[1], false)) return false;

  GLint maxSize = 0;
  gl.GetIntegerv(kMaxTextureSize, &maxSize);
  maxRecordRows = std::min<GLint>(maxSize, 8192);

  const SavedGlState saved(gl);
  gl.UseProgram(programs[1].id);
  gl.Uniform1i(gl.GetUniformLocation(programs[1].id, "uTexts"), 0);
  gl.GenTextures(1, &recordTexture);
  gl.BindTexture(kTexture2d, recordTexture);
  gl.TexParameteri(kTexture2d, kTextureMinFilter, static_cast<GLint>(kNearest));
  gl.TexParameteri(kTexture2d, kTextureMagFilter, static_cast<GLint>(kNearest));
  gl.TexParameteri(kTexture2d, kTextureMaxLevel, 0);
  gl.GenBuffers(1, &streamBuffer);
  gl.GenBuffers(1, &indexBuffer);
  gl.GenVertexArrays(1, &streamVao);
  gl.BindVertexArray(streamVao);
  gl.BindBuffer(kElementArrayBuffer, indexBuffer);
  gl.BufferData(kElementArrayBuffer, sizeof kInstanceIndices, kInstanceIndices, kStaticDraw);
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
    if (r.vao != 0) gl.DeleteVertexArrays(1, &r.vao);
    if (r.buffer != 0) gl.DeleteBuffers(1, &r.buffer);
  }
  gl.DeleteVertexArrays(1, &streamVao);
  gl.DeleteBuffers(1, &streamBuffer);
  gl.DeleteBuffers(1, &indexBuffer);
  gl.DeleteTextures(1, &recordTexture);
  for (const Program& p : programs) gl.DeleteProgram(p.id);
  retained.clear();
  ready = false;
}

void GlRenderer::Impl::Draw() {
  const std::size_t texts = records.size() / kFloatsPerText;
  const bool fewTexts = texts <= std::size_t{kUniformTexts};
  const Program& program = programs[fewTexts ? 0 : 1];
  gl.UseProgram(program.id);
  if (fewTexts) {
    gl.Uniform4fv(program.records, static_cast<GLsizei>(texts * kTexelsPerText), records.data());
  } else {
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
      gl.TexSubImage2D(
          kTexture2d, 0, 0, fullRows, static_cast<GLsizei>(rest * kTexelsPerText), 1, kRgba, kFloat,
          records.data() + static_cast<std::size_t>(fullRows) * kTextsPerRow * kFloatsPerText);
  }
  pending.bytesUploaded += records.size() * sizeof(float);

  GLint viewport[4] = {0, 0, 0, 0};
  gl.GetIntegerv(kViewport, viewport);
  gl.Uniform4f(program.viewport, static_cast<float>(viewport[0]), static_cast<float>(viewport[1]),
               viewportSize[0], viewportSize[1]);

  // One upload for both streams.
  std::size_t bytes[2] = {0, 0};
  std::size_t segments[2] = {0, 0};
  for (int d = 0; d < 2; ++d) {
    segments[d] = stream[d].size() / kFloatsPerSegment - 1;
    if (segments[d] != 0) {
      for (std::size_t i = EndPads(segments[d]); i > 0; --i)
        stream[d].Append(kPad, kFloatsPerSegment);
      bytes[d] = stream[d].size() * sizeof(float);
    }
  }
  gl.BindVertexArray(streamVao);
  gl.BindBuffer(kArrayBuffer, streamBuffer);
  if (bytes[0] + bytes[1] > 0) {
    gl.BufferData(kArrayBuffer, static_cast<GLsizeiptr>(bytes[0] + bytes[1]), nullptr, kStreamDraw);
    if (bytes[0] != 0)
      gl.BufferSubData(kArrayBuffer, 0, static_cast<GLsizeiptr>(bytes[0]), stream[0].data());
    if (bytes[1] != 0)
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
    if (d == 1) {
      gl.Enable(kDepthTest);
    } else {
      gl.Disable(kDepthTest);
    }
    if (segments[d] != 0) {
      gl.BindVertexArray(streamVao);
      SetAttributes(d == 1 ? bytes[0] : 0);
      gl.Uniform1i(program.textBase, 0);
      DrawSegments(static_cast<GLsizei>(segments[d]));
      ++pending.drawCalls;
      pending.segments += segments[d];
    }
    for (const RetainedDraw& r : retainedDraws) {
      if (r.depthTest != (d == 1)) continue;
      const Retained& text = retained[r.handle - 1];
      gl.BindVertexArray(text.vao);
      gl.Uniform1i(program.textBase, static_cast<GLint>(r.record));
      DrawSegments(static_cast<GLsizei>(text.segments));
      ++pending.drawCalls;
      pending.segments += text.segments;
    }
  }
}

GlRenderer::GlRenderer(ProcLoader loader) : m_impl(std::make_unique<Impl>()) {
  m_impl->ready = m_impl->Init(loader);
  if (!m_impl->ready) {
    for (Impl::Program& p : m_impl->programs) {
      if (p.id != 0) m_impl->gl.DeleteProgram(p.id);
      p = Impl::Program{};
    }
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
  for (FloatStream& s : r.stream) {
    s.Clear();
    s.Append(kPad, kFloatsPerSegment);
  }
  r.pending = FrameStats{};
}

namespace {

// The bounding rectangle (0, 0)-(w, h) as four segments, in the layout of
// AppendLineVertices.
std::vector<float> BoundSegments(float w, float h) {
  const float corners[5][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
  std::vector<float> segments;
  for (int i = 0; i < 4; ++i)
    segments.insert(segments.end(),
                    {corners[i][0], corners[i][1], 0, corners[i + 1][0], corners[i + 1][1], 0});
  return segments;
}

// A text's segments in the layout of AppendLineVertices.
template <typename Text>
std::vector<float> LineVertices(const Text& text) {
  std::vector<float> segments;
  text.AppendLineVertices(segments);
  return segments;
}

}  // namespace

void GlRenderer::Add(const VelString& text, const Mat4& mvp, const StrokeStyle& style) {
  if (!IsReady() || text.GetStrokeCount() == 0 || m_impl->NewTextRecord(mvp, style) == nullptr)
    return;
  m_impl->StreamText(text, style.depthTest);
}

void GlRenderer::AddBound(const VelString& text, const Mat4& mvp, const StrokeStyle& style) {
  if (!IsReady() || m_impl->NewTextRecord(mvp, style) == nullptr) return;
  m_impl->StreamSegments(BoundSegments(text.GetWidth(), text.GetHeight()), style.depthTest);
}

void GlRenderer::AddLabel(const VelString& text, const Vec3& anchor, const Mat4& viewProjection,
                          float pixelsPerUnit, const StrokeStyle& style, LabelAlign align) {
  if (IsReady() && text.GetStrokeCount() != 0 &&
      m_impl->NewLabelRecord(text.GetWidth(), text.GetHeight(), anchor, viewProjection,
                             pixelsPerUnit, style, align) != nullptr)
    m_impl->StreamText(text, style.depthTest);
}

GlRenderer::TextHandle GlRenderer::Upload(const VelString& text) {
  if (!IsReady()) return 0;
  return m_impl->UploadSegments(LineVertices(text));
}

GlRenderer::TextHandle GlRenderer::Impl::UploadSegments(const std::vector<float>& segments) {
  if (segments.empty()) return 0;
  std::vector<float> data(kPad, kPad + kFloatsPerSegment);
  data.insert(data.end(), segments.begin(), segments.end());
  for (std::size_t i = kFloatsPerSegment + 2; i < data.size(); i += kFloatsPerSegment) data[i] = 0;
  retained.emplace_back();
  Retained& t = retained.back();
  t.segments = segments.size() / kFloatsPerSegment;
  for (std::size_t i = EndPads(t.segments); i > 0; --i)
    data.insert(data.end(), kPad, kPad + kFloatsPerSegment);
  std::unique_ptr<SavedGlState> saved;
  if (restore) saved = std::make_unique<SavedGlState>(gl);
  gl.GenVertexArrays(1, &t.vao);
  gl.GenBuffers(1, &t.buffer);
  gl.BindVertexArray(t.vao);
  gl.BindBuffer(kElementArrayBuffer, indexBuffer);
  gl.BindBuffer(kArrayBuffer, t.buffer);
  gl.BufferData(kArrayBuffer, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                kStaticDraw);
  for (GLuint i = 0; i < kAttributeCount; ++i) {
    gl.EnableVertexAttribArray(i);
    gl.VertexAttribDivisor(i, 1);
  }
  SetAttributes(0);
  if (saved) saved->Restore(gl);
  return static_cast<TextHandle>(retained.size());
}

void GlRenderer::AddRetained(TextHandle text, const Mat4& mvp, const StrokeStyle& style) {
  Impl& r = *m_impl;
  if (!IsReady() || text == 0 || text > r.retained.size() || r.retained[text - 1].vao == 0) return;
  if (r.NewTextRecord(mvp, style) == nullptr) return;
  r.retainedDraws.push_back({text, r.LastRecord(), style.depthTest});
}

void GlRenderer::Release(TextHandle text) {
  Impl& r = *m_impl;
  if (!IsReady() || text == 0 || text > r.retained.size()) return;
  Impl::Retained& t = r.retained[text - 1];
  if (t.vao != 0) r.gl.DeleteVertexArrays(1, &t.vao);
  if (t.buffer != 0) r.gl.DeleteBuffers(1, &t.buffer);
  t = Impl::Retained{};
  r.retainedDraws.erase(
      std::remove_if(r.retainedDraws.begin(), r.retainedDraws.end(),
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

// Text blocks take the general path: their segments as AppendLineVertices
// writes them, one record per block.
void GlRenderer::Add(const TextBlock& block, const Mat4& mvp, const StrokeStyle& style) {
  if (!IsReady() || block.GetSegmentCount() == 0 || m_impl->NewTextRecord(mvp, style) == nullptr)
    return;
  m_impl->StreamBlock(block, style.depthTest);
}

void GlRenderer::AddBound(const TextBlock& block, const Mat4& mvp, const StrokeStyle& style) {
  if (!IsReady() || m_impl->NewTextRecord(mvp, style) == nullptr) return;
  m_impl->StreamSegments(BoundSegments(block.GetWidth(), block.GetHeight()), style.depthTest);
}

void GlRenderer::AddLabel(const TextBlock& block, const Vec3& anchor, const Mat4& viewProjection,
                          float pixelsPerUnit, const StrokeStyle& style, LabelAlign align) {
  if (!IsReady() || block.GetSegmentCount() == 0 ||
      m_impl->NewLabelRecord(block.GetWidth(), block.GetHeight(), anchor, viewProjection,
                             pixelsPerUnit, style, align) == nullptr)
    return;
  m_impl->StreamBlock(block, style.depthTest);
}

GlRenderer::TextHandle GlRenderer::Upload(const TextBlock& block) {
  if (!IsReady()) return 0;
  return m_impl->UploadSegments(LineVertices(block));
}

}  // namespace qv
