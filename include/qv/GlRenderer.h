#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "qv/Export.h"
#include "qv/Types.h"

namespace qv {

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
/// Per frame: Begin, any number of Add, AddBound, AddLabel and AddRetained,
/// End. Everything queued is drawn by End with one buffer upload and one
/// instanced draw for the streamed texts of each depth-test setting (so at
/// most two), plus one draw per retained text. A segment whose end lies
/// behind the eye (clip w <= 0) is not drawn.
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
/// already gone, call Abandon() first. Not copyable; movable (a moved-from
/// renderer may only be destroyed or assigned to).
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
    /// Stroke width in pixels on screen, whatever the transform. Below 1 the
    /// stroke is 1 pixel wide and its alpha is scaled by width; 0 or less
    /// draws nothing.
    float width = 1.5f;
    /// false: drawn on top of the scene. true: depth-tested (GL_LEQUAL)
    /// against the depth buffer, so geometry in front hides it; the text
    /// never writes depth.
    bool depthTest = false;
  };

  /// Where a label's anchor sits on its text's bounding box.
  enum class LabelAlign {
    kCenter,      ///< the box centre (the default)
    kBottomLeft,  ///< the box's lower-left corner
    kLeft,        ///< the middle of the box's left side
    kBottom,      ///< the middle of the box's bottom side
  };

  /// A text uploaded once with Upload. 0 is no text.
  using TextHandle = std::uint32_t;

  /// What the last End() did.
  struct FrameStats {
    int drawCalls = 0;
    std::size_t bytesUploaded = 0;  ///< buffer and texture bytes sent to the GL
    std::size_t segments = 0;       ///< segments drawn (streamed and retained)
    std::size_t droppedTexts = 0;   ///< texts beyond GetMaxTextsPerFrame()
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

  /// Starts a frame drawn into a viewport of viewportWidth x viewportHeight
  /// pixels (the size set with glViewport; its origin is read from
  /// GL_VIEWPORT by End). Discards anything queued and not drawn.
  /// Sizes below 1 count as 1.
  void Begin(int viewportWidth, int viewportHeight);

  /// Queues text, whose own frame (the frame of
  /// VelString::AppendLineVertices, in font units) mvp takes to clip space.
  void Add(const VelString& text, const Mat4& mvp, const StrokeStyle& style);
  /// Queues the bounding rectangle (0, 0)-(width, height) of text, as Add.
  void AddBound(const VelString& text, const Mat4& mvp, const StrokeStyle& style);
  /// Queues text as a label: upright, facing the screen, pixelsPerUnit pixels
  /// per font unit whatever the anchor's distance, with the point of its
  /// bounding box given by align at anchor projected by viewProjection. With
  /// style.depthTest the whole label is tested at the anchor's depth. A label
  /// whose anchor is behind the eye (clip w <= 0) is skipped.
  void AddLabel(const VelString& text, const Vec3& anchor, const Mat4& viewProjection,
                float pixelsPerUnit, const StrokeStyle& style,
                LabelAlign align = LabelAlign::kCenter);

  /// Uploads text's segments once into a buffer of their own and returns its
  /// handle (0 when not ready or the text has no segments). The renderer
  /// owns the GPU memory: Release(handle) frees it, and the destructor frees
  /// what is left. The handle stays valid when the VelString changes or dies.
  TextHandle Upload(const VelString& text);
  /// Queues a retained text, as Add, without uploading its segments again.
  /// An unknown or released handle draws nothing.
  void AddRetained(TextHandle text, const Mat4& mvp, const StrokeStyle& style);
  /// Frees a retained text's buffer. Needs the context current. An unknown
  /// handle or 0 is ignored. Handles are never reused by one renderer.
  void Release(TextHandle text);

  /// Draws everything queued since Begin, in this order: depth-tested
  /// streamed texts, depth-tested retained texts, then the others likewise.
  /// Texts queued after End need a new Begin.
  void End();

  /// What the last End() drew.
  const FrameStats& GetFrameStats() const noexcept;
  /// How many texts one frame can hold (at least 65,536 on GL 3.3 and GLES
  /// 3.0); texts queued beyond are dropped and counted in FrameStats.
  std::size_t GetMaxTextsPerFrame() const noexcept;

  /// Forgets the GL objects without deleting them, for when the context has
  /// been destroyed before the renderer. The renderer is then not ready.
  void Abandon() noexcept;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace qv
