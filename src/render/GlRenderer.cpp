// Streamed and retained texts drawn as instanced capsules.
#include "qv/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "qv/TextBlock.h"
#include "qv/VelString.h"
#include "render/Frame.h"
#include "render/GlState.h"
#include "render/Pipeline.h"

namespace qv {

using namespace render;  // NOLINT(google-build-using-namespace): the GL names of this folder

namespace {

// What the calls of a text type need, VelString or TextBlock, so each call
// is written once below.
bool HasSegments(const VelString& text) { return text.GetStrokeCount() != 0; }
// Segments are counted here and strokes above. Either way, false means there is nothing to stream.
bool HasSegments(const TextBlock& block) { return block.GetSegmentCount() != 0; }
void Stream(Frame& frame, const VelString& text, bool depthTest) {
  frame.StreamText(text, depthTest);
}
void Stream(Frame& frame, const TextBlock& block, bool depthTest) {
  frame.StreamBlock(block, depthTest);
}

}  // namespace

// The Add calls only queue into frame on the CPU; End hands the queue to Draw, which issues the GL
// work. Upload and Release call GL at once, so they need the context current.
struct GlRenderer::Impl {
  // A vao of 0 marks a released slot. Slots stay in place, since handle n is found at index n - 1
  // and removing one would shift every later handle.
  struct Retained {
    GLuint vao = 0;
    GLuint buffer = 0;
    std::size_t segments = 0;
  };

  Pipeline pipeline;
  // True while the GL objects exist. DeleteAll and Abandon clear it, after which no method here
  // calls GL.
  bool ready = false;
  bool restore = true;
  bool inFrame = false;
  bool abandoned = false;
  std::size_t outsideFrame = 0;  // texts queued outside a frame since the last End
  Frame frame;
  std::vector<Retained> retained;  // handle - 1
  FrameStats stats;

  // The frame to queue into, or null (counting the text when ready) when
  // none is begun.
  Frame* Queue() {
    if (!ready) return nullptr;
    if (!inFrame) {
      ++outsideFrame;
      return nullptr;
    }
    return &frame;
  }

  // Null for handle 0, one out of range, or a released text. The pointer lasts until retained
  // grows or is cleared.
  const Retained* Find(TextHandle handle) const {
    if (handle == 0 || handle > retained.size() || retained[handle - 1].vao == 0) return nullptr;
    return &retained[handle - 1];
  }

  template <typename Text>
  void Add(const Text& text, const Mat4& mvp, const StrokeStyle& style) {
    // An empty text stops before Queue, so it neither takes a record nor counts as queued outside
    // a frame.
    Frame* f = HasSegments(text) ? Queue() : nullptr;
    // The record has to come first: segments are queued for the last record. A refused record must
    // not be followed by a Stream, or its segments would attach to the text before.
    if (f != nullptr && f->AddTextRecord(mvp, style)) Stream(*f, text, style.depthTest);
  }
  template <typename Text>
  void AddBound(const Text& text, const Mat4& mvp, const StrokeStyle& style) {
    // There is no HasSegments test here: the box comes from the width and height, not from
    // strokes.
    Frame* f = Queue();
    if (f != nullptr && f->AddTextRecord(mvp, style))
      f->StreamBound(text.GetWidth(), text.GetHeight(), style.depthTest);
  }
  template <typename Text>
  void AddLabel(const Text& text, const Vec3& anchor, const Mat4& viewProjection,
                float pixelsPerUnit, const StrokeStyle& style, LabelAlign align) {
    Frame* f = HasSegments(text) ? Queue() : nullptr;
    if (f != nullptr && f->AddLabelRecord(text.GetWidth(), text.GetHeight(), anchor, viewProjection,
                                          pixelsPerUnit, style, align))
      Stream(*f, text, style.depthTest);
  }
  template <typename Text>
  void AddScreen(const Text& text, float x, float y, float pixelsPerUnit, const StrokeStyle& style,
                 LabelAlign align) {
    Frame* f = HasSegments(text) ? Queue() : nullptr;
    if (f != nullptr &&
        f->AddScreenRecord(text.GetWidth(), text.GetHeight(), x, y, pixelsPerUnit, style, align))
      Stream(*f, text, style.depthTest);
  }
  template <typename Text>
  TextHandle Upload(const Text& text) {
    // Without GL objects there is nothing to upload to, and 0 is the handle of no text.
    if (!ready) return 0;
    std::vector<float> vertices;
    text.AppendLineVertices(vertices);
    return UploadVertices(vertices);
  }

  TextHandle UploadVertices(const std::vector<float>& vertices);
  void Draw(const GLint viewport[4]);
  void DeleteAll();
};

// Builds pad, segments, end pads. If kSegmentsPerInstance were 4, 6 segments would get 1 + (4 - 2)
// % 4 = 3 end pads, making 10 segments or 60 floats. A text without segments gets handle 0 and no
// slot.
GlRenderer::TextHandle GlRenderer::Impl::UploadVertices(const std::vector<float>& vertices) {
  if (vertices.empty()) return 0;
  // A stream of its own, every segment of record 0 (AddRetained's base).
  std::vector<float> data(StreamSegment::kPad, StreamSegment::kPad + StreamSegment::kFloats);
  data.insert(data.end(), vertices.begin(), vertices.end());
  // Starts at float 6 + 2 = 8, past the leading pad's -1, then goes on to 14, 20 and so on. The
  // end pads are appended afterwards, so they keep their -1 and draw nothing.
  for (std::size_t i = StreamSegment::kFloats + StreamSegment::kText; i < data.size();
       i += StreamSegment::kFloats)
    data[i] = 0;
  Retained t;
  t.segments = vertices.size() / StreamSegment::kFloats;
  for (std::size_t i = StreamSegment::EndPads(t.segments); i > 0; --i)
    data.insert(data.end(), StreamSegment::kPad, StreamSegment::kPad + StreamSegment::kFloats);
  // The slot is made before the GL objects, so a failed allocation here can't leave objects that
  // no slot records.
  retained.emplace_back();
  if (restore) {
    const SavedGlState saved(pipeline.gl);
    pipeline.UploadRetained(data, t.vao, t.buffer);
    saved.Restore(pipeline.gl);
  } else {
    pipeline.UploadRetained(data, t.vao, t.buffer);
  }
  retained.back() = t;
  // The size after appending is the new index plus one, so the first handle is 1.
  return static_cast<TextHandle>(retained.size());
}

// Records, then both streams in one upload, then the passes: depth-tested
// first, each the stream and then the retained texts.
void GlRenderer::Impl::Draw(const GLint viewport[4]) {
  // Counts add up in the frame itself, and End copies them once Draw is done.
  FrameStats& s = frame.pending;
  const Pipeline::Program& program = pipeline.UseProgramWith(frame.records, s.bytesUploaded);
  // The origin is that of the current GL viewport, the size the one given to Begin. End reports a
  // difference in size as viewportMismatch.
  pipeline.gl.Uniform4f(program.viewport, static_cast<float>(viewport[0]),
                        static_cast<float>(viewport[1]), static_cast<float>(frame.Width()),
                        static_cast<float>(frame.Height()));
  const Pipeline::Streams streams = pipeline.UploadStreams(frame.stream, s.bytesUploaded);
  pipeline.SetDrawState();
  // d is both the pass and the index into the streams: 1 with depth test, 0 without.
  for (int d = 1; d >= 0; --d) {
    if (d == 1) {
      pipeline.gl.Enable(kDepthTest);
    } else {
      pipeline.gl.Disable(kDepthTest);
    }
    if (streams.segments[d] != 0) {
      pipeline.gl.BindVertexArray(pipeline.streamVao);
      // Both streams share one buffer, the untested one first. If that takes 4800 bytes, the
      // depth-tested one starts at byte 4800, so the attributes are pointed anew for each pass.
      pipeline.SetAttributes(d == 1 ? streams.bytes[0] : 0);
      pipeline.DrawSegments(program, 0, streams.segments[d]);
      ++s.drawCalls;
      s.segments += streams.segments[d];
    }
    for (const Frame::RetainedDraw& r : frame.retainedDraws) {
      if (r.depthTest != (d == 1)) continue;
      // The handle needs no check: AddRetained queues only live ones, and Release removes the
      // draws of a text it deletes.
      const Retained& text = retained[r.handle - 1];
      pipeline.gl.BindVertexArray(text.vao);
      // Retained vertices carry index 0, so the record is passed as the base. Streamed vertices
      // hold their own record index and use base 0.
      pipeline.DrawSegments(program, static_cast<GLint>(r.record), text.segments);
      ++s.drawCalls;
      s.segments += text.segments;
    }
  }
}

// Needs the GL context current while ready. A second call, or one after Abandon, returns at once.
void GlRenderer::Impl::DeleteAll() {
  if (!ready) return;
  for (const Retained& r : retained) {
    if (r.vao != 0) pipeline.gl.DeleteVertexArrays(1, &r.vao);
    if (r.buffer != 0) pipeline.gl.DeleteBuffers(1, &r.buffer);
  }
  pipeline.Delete();
  retained.clear();
  ready = false;
}

GlRenderer::GlRenderer(ProcLoader loader) : m_impl(std::make_unique<Impl>()) {
  m_impl->ready = m_impl->pipeline.Init(loader);
}

GlRenderer::~GlRenderer() {
  if (m_impl) m_impl->DeleteAll();
}

GlRenderer::GlRenderer(GlRenderer&& other) noexcept = default;

// The objects owned so far are deleted before the pointer is replaced, while their names are still
// known. Without the self check, an assignment to itself would destroy them.
GlRenderer& GlRenderer::operator=(GlRenderer&& other) noexcept {
  if (this != &other) {
    if (m_impl) m_impl->DeleteAll();
    m_impl = std::move(other.m_impl);
  }
  return *this;
}

bool GlRenderer::IsReady() const noexcept { return m_impl && m_impl->ready; }

// The strings are static because a reference is returned, and a moved-from renderer has no Impl to
// hold one.
const std::string& GlRenderer::GetError() const noexcept {
  static const std::string kMovedFrom = "moved from: this renderer's objects went with it";
  static const std::string kAbandoned = "abandoned: its GL objects were left to a lost context";
  if (!m_impl) return kMovedFrom;
  return m_impl->abandoned ? kAbandoned : m_impl->pipeline.error;
}

const std::string& GlRenderer::GetGlVersion() const noexcept {
  static const std::string kNone;
  return m_impl ? m_impl->pipeline.version : kNone;
}

bool GlRenderer::IsEs() const noexcept { return m_impl && m_impl->pipeline.es; }

void GlRenderer::SetRestoreState(bool restore) noexcept {
  if (m_impl) m_impl->restore = restore;
}

void GlRenderer::Begin(float devicePixelRatio) {
  GLint viewport[4] = {0, 0, 1, 1};
  if (IsReady()) m_impl->pipeline.gl.GetIntegerv(kViewport, viewport);
  Begin(viewport[2], viewport[3], devicePixelRatio);
}

// Sizes below 1, as a minimised window may give, become 1. A ratio that is NaN, infinite, zero or
// negative becomes 1.
void GlRenderer::Begin(int viewportWidth, int viewportHeight, float devicePixelRatio) {
  if (!m_impl) return;
  const float ratio =
      std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1.0f;
  Impl& r = *m_impl;
  // The limit is the record rows times the texts per row, widened before multiplying so that it
  // can't overflow an int. A renderer that isn't ready gets 0. Calling Begin again before End
  // discards what was queued.
  r.frame.Reset(std::max(viewportWidth, 1), std::max(viewportHeight, 1), ratio,
                r.ready ? std::size_t(r.pipeline.maxRecordRows) * kTextsPerRow : 0);
  r.inFrame = true;
}

void GlRenderer::Add(const VelString& text, const Mat4& mvp, const StrokeStyle& style) {
  if (m_impl) m_impl->Add(text, mvp, style);
}

void GlRenderer::Add(const TextBlock& block, const Mat4& mvp, const StrokeStyle& style) {
  if (m_impl) m_impl->Add(block, mvp, style);
}

void GlRenderer::AddBound(const VelString& text, const Mat4& mvp, const StrokeStyle& style) {
  if (m_impl) m_impl->AddBound(text, mvp, style);
}

void GlRenderer::AddBound(const TextBlock& block, const Mat4& mvp, const StrokeStyle& style) {
  if (m_impl) m_impl->AddBound(block, mvp, style);
}

void GlRenderer::AddLabel(const VelString& text, const Vec3& anchor, const Mat4& viewProjection,
                          float pixelsPerUnit, const StrokeStyle& style, LabelAlign align) {
  if (m_impl) m_impl->AddLabel(text, anchor, viewProjection, pixelsPerUnit, style, align);
}

void GlRenderer::AddLabel(const TextBlock& block, const Vec3& anchor, const Mat4& viewProjection,
                          float pixelsPerUnit, const StrokeStyle& style, LabelAlign align) {
  if (m_impl) m_impl->AddLabel(block, anchor, viewProjection, pixelsPerUnit, style, align);
}

void GlRenderer::AddScreen(const VelString& text, float x, float y, float pixelsPerUnit,
                           const StrokeStyle& style, LabelAlign align) {
  if (m_impl) m_impl->AddScreen(text, x, y, pixelsPerUnit, style, align);
}

void GlRenderer::AddScreen(const TextBlock& block, float x, float y, float pixelsPerUnit,
                           const StrokeStyle& style, LabelAlign align) {
  if (m_impl) m_impl->AddScreen(block, x, y, pixelsPerUnit, style, align);
}

GlRenderer::TextHandle GlRenderer::Upload(const VelString& text) {
  return m_impl ? m_impl->Upload(text) : 0;
}

GlRenderer::TextHandle GlRenderer::Upload(const TextBlock& block) {
  return m_impl ? m_impl->Upload(block) : 0;
}

// A stale handle is ignored before Queue, so it isn't counted as a text outside a frame.
void GlRenderer::AddRetained(TextHandle text, const Mat4& mvp, const StrokeStyle& style) {
  if (!m_impl || m_impl->Find(text) == nullptr) return;
  Frame* f = m_impl->Queue();
  if (f != nullptr && f->AddTextRecord(mvp, style)) f->AddRetainedDraw(text, style.depthTest);
}

// Releasing twice does no harm, as the slot's names are zero by then. Draws already queued this
// frame are forgotten too, since Draw would otherwise bind the deleted vertex array.
void GlRenderer::Release(TextHandle text) {
  if (!IsReady() || text == 0 || text > m_impl->retained.size()) return;
  Impl& r = *m_impl;
  Impl::Retained& t = r.retained[text - 1];
  if (t.vao != 0) r.pipeline.gl.DeleteVertexArrays(1, &t.vao);
  if (t.buffer != 0) r.pipeline.gl.DeleteBuffers(1, &t.buffer);
  t = Impl::Retained{};
  r.frame.ForgetRetained(text);
}

// Publishes statistics even when nothing is drawn, so texts queued without a Begin still show up
// in textsOutsideFrame.
void GlRenderer::End() {
  if (!m_impl) return;
  Impl& r = *m_impl;
  GLint viewport[4] = {0, 0, 0, 0};
  const bool drawing = r.ready && r.inFrame;
  if (drawing) r.pipeline.gl.GetIntegerv(kViewport, viewport);
  if (drawing && r.frame.Texts() != 0) {
    if (r.restore) {
      const SavedGlState saved(r.pipeline.gl);
      r.Draw(viewport);
      saved.Restore(r.pipeline.gl);
    } else {
      r.Draw(viewport);
    }
  }
  // Taken after Draw has added its counts and before Reset empties the frame.
  FrameStats stats = r.inFrame ? r.frame.pending : FrameStats{};
  if (drawing) {
    std::copy(viewport, viewport + 4, stats.viewport);
    stats.viewportMismatch = viewport[2] != r.frame.Width() || viewport[3] != r.frame.Height();
  }
  stats.textsOutsideFrame = r.outsideFrame;
  r.outsideFrame = 0;
  r.stats = stats;
  r.inFrame = false;
  r.frame.Reset(1, 1, 1.0f, 0);
}

const GlRenderer::FrameStats& GlRenderer::GetFrameStats() const noexcept {
  static const FrameStats kNone;
  return m_impl ? m_impl->stats : kNone;
}

std::size_t GlRenderer::GetMaxTextsPerFrame() const noexcept {
  return IsReady() ? std::size_t(m_impl->pipeline.maxRecordRows) * kTextsPerRow : 0;
}

// Calls no GL, as the context may be gone. With ready cleared, DeleteAll later skips the old
// names.
void GlRenderer::Abandon() noexcept {
  if (!m_impl) return;
  m_impl->retained.clear();
  m_impl->ready = false;
  m_impl->abandoned = true;
}

}  // namespace qv
