#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "qv/Export.h"
#include "qv/Types.h"

namespace qv {

class TextBlock;
class VelString;

/// Draws laid-out texts with shaders in desktop OpenGL 3.3 or later (core or
/// compatibility profile) and OpenGL ES 3.0 or later (which WebGL 2 is):
/// anti-aliased strokes of a width in pixels, many texts in one draw.
///
/// Each segment is drawn as a capsule (a band with round ends) expanded in
/// the vertex shader to the stroke width plus a one-pixel margin on screen;
/// the fragment shader takes its coverage from the distance to the segment,
/// which anti-aliases the edges and joins a glyph's segments seamlessly. A
/// width below one pixel is drawn one pixel wide with its alpha scaled by the
/// width. Where consecutive segments of a text overlap (the joins of a
/// stroke), each pixel is blended once, by the segment that covers it most,
/// so translucent text shows no darker blobs at joins; segments that cross
/// without being neighbours in the stroke order (the middle of a cross) are
/// blended twice there.
///
/// Per frame: Begin, any number of Add, AddBound, AddLabel, AddScreen and
/// AddRetained, End. A text queued outside a frame (before the first Begin,
/// or after End and before the next Begin) is not drawn; the next End counts
/// it in FrameStats::textsOutsideFrame. Everything queued is drawn by End
/// with one buffer upload and one instanced draw for the streamed texts of
/// each depth-test setting (so at most two), plus one draw per retained
/// text. A segment whose end lies behind the eye (clip w <= 0) is not drawn.
///
/// Errors: a context the renderer cannot use (no loader, missing functions,
/// older GL, a shader that does not compile) throws nothing: IsReady() is
/// false, GetError() says why, and every other call does nothing. The
/// queueing calls may throw std::bad_alloc (the frame then keeps what was
/// queued before). GL errors raised while drawing stay in the GL error flag.
///
/// Lifetime and threads: construct, use and destroy a renderer on one thread
/// with the context it was made for current (or a context sharing its
/// objects). The destructor deletes the renderer's GL objects, including the
/// retained texts, and so needs that context current; if the context is
/// already gone, call Abandon() first. Not copyable; movable: the handles
/// move with it, and the moved-from renderer answers every call safely (it
/// is not ready, GetError() says it was moved from, and the other calls do
/// nothing).
///
/// GL state: End() sets what it needs and, unless SetRestoreState(false),
/// puts back exactly what it changed: the current program, the vertex array
/// binding, GL_ARRAY_BUFFER, GL_PIXEL_UNPACK_BUFFER, the active texture unit
/// and the 2D texture bound to unit 0, GL_UNPACK_ALIGNMENT,
/// GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS and GL_UNPACK_SKIP_PIXELS, blend
/// enable, the four blend factors and both blend equations, depth test
/// enable, the depth function and the depth mask, and cull-face enable. It
/// reads GL_VIEWPORT and changes nothing else (viewport, scissor, stencil,
/// colour mask, framebuffer stay the caller's). The constructor and Upload
/// restore the same bindings they use, and leave no GL error behind.
class QV_API GlRenderer {
 public:
  /// The caller's GL function getter: eglGetProcAddress, glfwGetProcAddress,
  /// SDL_GL_GetProcAddress, a wrapper of wglGetProcAddress, ... Returns null
  /// for a function it does not know.
  using ProcLoader = void* (*)(const char* name);

  /// How a text is drawn.
  struct StrokeStyle {
    /// RGBA, straight (not premultiplied) alpha, each 0 to 1.
    float color[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    /// Stroke width in window pixels (Begin's device pixel ratio framebuffer
    /// pixels each), whatever the transform. Below 1 framebuffer pixel the
    /// stroke is 1 pixel wide and its alpha is scaled by its width; 0 or less
    /// draws nothing.
    float width = 1.5f;
    /// false: drawn on top of the scene. true: depth-tested (GL_LEQUAL)
    /// against the depth buffer, so geometry in front hides it; the text
    /// never writes depth.
    bool depthTest = false;
  };

  /// Where a label's anchor (or a screen text's point) sits on its text's
  /// bounding box.
  enum class LabelAlign {
    kCenter,       ///< the box centre (the default for labels)
    kBottomLeft,   ///< the box's lower-left corner
    kLeft,         ///< the middle of the box's left side
    kBottom,       ///< the middle of the box's bottom side
    kTopLeft,      ///< the box's upper-left corner (the default for AddScreen)
    kTop,          ///< the middle of the box's top side
    kTopRight,     ///< the box's upper-right corner
    kRight,        ///< the middle of the box's right side
    kBottomRight,  ///< the box's lower-right corner
  };

  /// A text uploaded once with Upload. 0 is no text. A handle belongs to the
  /// renderer that made it (and moves with it): given to another renderer it
  /// names nothing, or one of that renderer's own texts.
  using TextHandle = std::uint32_t;

  /// What the last End() did.
  struct FrameStats {
    int drawCalls = 0;
    std::size_t bytesUploaded = 0;  ///< buffer and texture bytes sent to the GL
    std::size_t segments = 0;       ///< segments drawn (streamed and retained)
    std::size_t droppedTexts = 0;   ///< texts beyond GetMaxTextsPerFrame()
    /// Texts queued outside a frame since the last End (not drawn).
    std::size_t textsOutsideFrame = 0;
    /// GL_VIEWPORT as End() found it: x, y, width, height (zeros when not
    /// ready or End() came without Begin).
    int viewport[4] = {0, 0, 0, 0};
    /// True when the viewport's size at End() differs from the size Begin
    /// took: the texts were then placed and sized for another viewport (too
    /// large, too small or off to a side), which is how a window size given
    /// for a framebuffer size shows. Begin() with no size cannot cause it
    /// unless the viewport changes before End.
    bool viewportMismatch = false;
  };

  /// Loads the functions the renderer uses through loader (under names of
  /// its own, so it never clashes with the application's loader), detects
  /// the API and version of the current context and builds its program.
  /// Precondition: the target context is current on this thread. On
  /// Emscripten, loader may be null: the linked WebGL 2 functions are used.
  explicit GlRenderer(ProcLoader loader);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;
  GlRenderer(GlRenderer&& other) noexcept;
  GlRenderer& operator=(GlRenderer&& other) noexcept;

  /// True when the context can be drawn into.
  bool IsReady() const noexcept;
  /// Why IsReady() is false, in one line (for example the GL version
  /// found); empty when ready.
  const std::string& GetError() const noexcept;
  /// The GL_VERSION string of the context, as found.
  const std::string& GetGlVersion() const noexcept;
  /// True for OpenGL ES (and WebGL), false for desktop OpenGL.
  bool IsEs() const noexcept;

  /// true (the default): End() and Upload() restore the GL state they
  /// change, as listed above. false: they skip the save and the restore, for
  /// callers who set their own state after drawing; End() then leaves its
  /// program, vertex array, buffers, texture and blend/depth/cull settings
  /// bound.
  void SetRestoreState(bool restore) noexcept;

  /// Starts a frame drawn into the current viewport, whose size it reads
  /// from GL_VIEWPORT now: the call to use. devicePixelRatio is the number of
  /// framebuffer pixels per window pixel (2 on a typical high-DPI screen, as
  /// glfwGetWindowContentScale or window.devicePixelRatio give it); stroke
  /// widths, label sizes and AddScreen positions are then in window pixels.
  /// A ratio that is not a positive finite number counts as 1. Discards
  /// anything queued and not drawn.
  void Begin(float devicePixelRatio = 1.0f);
  /// Same, for a viewport of viewportWidth x viewportHeight framebuffer
  /// pixels (the size given to glViewport; its origin is read from
  /// GL_VIEWPORT by End). Sizes below 1 count as 1. A size that is not the
  /// viewport's at End misplaces every text, and FrameStats says so.
  void Begin(int viewportWidth, int viewportHeight, float devicePixelRatio = 1.0f);

  /// Queues text, whose own frame (the frame of
  /// VelString::AppendLineVertices, in font units) mvp takes to clip space.
  /// Add, AddBound, AddLabel and AddScreen copy what they need at the call:
  /// the text may change or be destroyed before End.
  void Add(const VelString& text, const Mat4& mvp, const StrokeStyle& style);
  /// Queues the bounding rectangle (0, 0)-(width, height) of text, as Add.
  void AddBound(const VelString& text, const Mat4& mvp, const StrokeStyle& style);
  /// Queues text as a label: upright, facing the screen, pixelsPerUnit
  /// window pixels per font unit whatever the anchor's distance, with the point of its
  /// bounding box given by align at anchor projected by viewProjection. With
  /// style.depthTest the whole label is tested at the anchor's depth. A label
  /// whose anchor is behind the eye (clip w <= 0) is skipped.
  void AddLabel(const VelString& text, const Vec3& anchor, const Mat4& viewProjection,
                float pixelsPerUnit, const StrokeStyle& style,
                LabelAlign align = LabelAlign::kCenter);
  /// Queues text as a 2-D overlay in window pixels, with no matrix: the
  /// point of its bounding box given by align at (x, y) pixels from the
  /// viewport's top-left corner (x to the right, y down, as UI toolkits
  /// count), upright, pixelsPerUnit window pixels per font unit. It lies at
  /// clip depth 0 (window depth 0.5 by default), which style.depthTest tests.
  void AddScreen(const VelString& text, float x, float y, float pixelsPerUnit,
                 const StrokeStyle& style, LabelAlign align = LabelAlign::kTopLeft);

  /// The same four for a text block, in the block's own frame (the frame
  /// of TextBlock::AppendLineVertices), vertical blocks included.
  void Add(const TextBlock& block, const Mat4& mvp, const StrokeStyle& style);
  void AddBound(const TextBlock& block, const Mat4& mvp, const StrokeStyle& style);
  void AddLabel(const TextBlock& block, const Vec3& anchor, const Mat4& viewProjection,
                float pixelsPerUnit, const StrokeStyle& style,
                LabelAlign align = LabelAlign::kCenter);
  void AddScreen(const TextBlock& block, float x, float y, float pixelsPerUnit,
                 const StrokeStyle& style, LabelAlign align = LabelAlign::kTopLeft);

  /// Uploads text's segments once into a buffer of their own and returns its
  /// handle (0 when not ready or the text has no segments). The renderer
  /// owns the GPU memory: Release(handle) frees it, and the destructor frees
  /// what is left. The handle stays valid when the VelString changes or dies.
  TextHandle Upload(const VelString& text);
  /// Same, for a text block.
  TextHandle Upload(const TextBlock& block);
  /// Queues a retained text, as Add, without uploading its segments again.
  /// An unknown or released handle draws nothing.
  void AddRetained(TextHandle text, const Mat4& mvp, const StrokeStyle& style);
  /// Frees a retained text's buffer. Needs the context current. An unknown
  /// handle or 0 is ignored. Handles are never reused by one renderer.
  void Release(TextHandle text);

  /// Draws everything queued since Begin, in this order: depth-tested
  /// streamed texts, depth-tested retained texts, then the others likewise,
  /// and ends the frame: texts queued after End need a new Begin. End with
  /// no Begin draws nothing.
  void End();

  /// What the last End() drew.
  const FrameStats& GetFrameStats() const noexcept;
  /// How many texts one frame can hold (at least 65,536 on GL 3.3 and GLES
  /// 3.0); texts queued beyond are dropped and counted in FrameStats.
  std::size_t GetMaxTextsPerFrame() const noexcept;

  /// Forgets the GL objects without deleting them, for when the context has
  /// been destroyed before the renderer. The renderer is then not ready, and
  /// GetError() says it was abandoned.
  void Abandon() noexcept;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace qv
