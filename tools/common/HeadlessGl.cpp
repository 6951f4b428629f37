/*
 * Sets up an off-screen OpenGL or OpenGL ES context through EGL, and reads its pixels back as an
 * image. Create goes step by step from display to API, config, pbuffer and context, each step
 * using the results of earlier ones, and ends by making the context current. The handles are
 * stored in the object as they are obtained, so an early return lets the destructor release what
 * exists so far. ReadPixels works on the current context and does not switch to its own, so this
 * object's context must still be current on the calling thread.
 */
#include "HeadlessGl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstring>

namespace qvtools {
namespace {

// eglGetError also resets the stored error, so this has to run right after the failing call and
// once per failure. Create builds its message before returning, ahead of the destructor's own EGL
// calls.
std::string EglErrorText() {
  char buf[32];
  std::snprintf(buf, sizeof buf, "EGL error 0x%04X", static_cast<unsigned>(eglGetError()));
  return buf;
}

bool IsEs(GlProfile profile) {
  return profile == GlProfile::kGles3 || profile == GlProfile::kGles2;
}

}  // namespace

const char* ProfileName(GlProfile profile) {
  switch (profile) {
    case GlProfile::kCompatibility:
      return "compatibility";
    case GlProfile::kCore33:
      return "3.3 core";
    case GlProfile::kGles3:
      return "OpenGL ES 3";
    case GlProfile::kGles2:
      return "OpenGL ES 2";
  }
  // Reached just for a value outside the enumerators.
  return "?";
}

// A non-null result does not prove that the current context supports the function, since EGL may
// return a stub for a name it knows.
void* HeadlessGl::GetProcAddress(const char* name) {
  return reinterpret_cast<void*>(eglGetProcAddress(name));
}

std::unique_ptr<HeadlessGl> HeadlessGl::Create(int width, int height, GlProfile profile,
                                               std::string& error) {
  // Without a display this asks for the client extensions. The result is null when EGL does not
  // support that query, hence the test before strstr.
  const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
    error = "no EGL display: EGL_MESA_platform_surfaceless is not available";
    return nullptr;
  }
  // An extension function, so its address is looked up at run time instead of being linked.
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    error = "no EGL display: eglGetPlatformDisplayEXT is not available";
    return nullptr;
  }
  EGLDisplay display =
      getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0;
  EGLint minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    error =
        "no EGL display: the surfaceless platform cannot be initialized (" + EglErrorText() + ")";
    return nullptr;
  }

  // The constructor is private, which rules out std::make_unique. The display is stored first
  // because the destructor does nothing without it; from here on every failing return terminates
  // the display.
  std::unique_ptr<HeadlessGl> gl(new HeadlessGl);
  gl->m_display = display;
  gl->m_width = width;
  gl->m_height = height;

  const bool es = IsEs(profile);
  // The bound API is per-thread state that decides which kind of context eglCreateContext makes,
  // so it must be set before that call.
  if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
    error = std::string("EGL has no ") + (es ? "OpenGL ES" : "desktop OpenGL") + " (" +
            EglErrorText() + ")";
    return nullptr;
  }
  const EGLint renderable = profile == GlProfile::kGles3   ? EGL_OPENGL_ES3_BIT
                            : profile == GlProfile::kGles2 ? EGL_OPENGL_ES2_BIT
                                                           : EGL_OPENGL_BIT;
  // The colour and depth sizes are minimums, so the chosen config may have more bits than asked
  // for.
  const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                  EGL_PBUFFER_BIT,
                                  EGL_RENDERABLE_TYPE,
                                  renderable,
                                  EGL_RED_SIZE,
                                  8,
                                  EGL_GREEN_SIZE,
                                  8,
                                  EGL_BLUE_SIZE,
                                  8,
                                  EGL_ALPHA_SIZE,
                                  8,
                                  EGL_DEPTH_SIZE,
                                  16,
                                  EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig succeeds even when nothing matches, so the count has to be checked as well.
  if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) {
    error = std::string("EGL offers no RGBA8 pbuffer config for ") +
            (es ? ProfileName(profile) : "OpenGL");
    return nullptr;
  }
  const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  gl->m_surface = eglCreatePbufferSurface(display, config, surfaceAttribs);
  if (gl->m_surface == EGL_NO_SURFACE) {
    error = "cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
            " EGL pbuffer (" + EglErrorText() + ")";
    return nullptr;
  }
  // No version is requested here, just the profile that keeps the fixed-function calls.
  const EGLint compatAttribs[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                  EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  const EGLint coreAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                3,
                                EGL_CONTEXT_MINOR_VERSION,
                                3,
                                EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                EGL_NONE};
  const EGLint es3Attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                               EGL_NONE};
  const EGLint es2Attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 2, EGL_NONE};
  const EGLint* contextAttribs = profile == GlProfile::kCore33  ? coreAttribs
                                 : profile == GlProfile::kGles3 ? es3Attribs
                                 : profile == GlProfile::kGles2 ? es2Attribs
                                                                : compatAttribs;
  // EGL_NO_CONTEXT means that no textures, buffers or programs are shared with another context.
  gl->m_context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
  if (gl->m_context == EGL_NO_CONTEXT) {
    error = std::string("cannot create an OpenGL ") + ProfileName(profile) + " context (" +
            EglErrorText() + ")";
    return nullptr;
  }
  if (!eglMakeCurrent(display, gl->m_surface, gl->m_surface, gl->m_context)) {
    error = "cannot make the EGL context current (" + EglErrorText() + ")";
    return nullptr;
  }
  // A GL call, so it has to come after eglMakeCurrent.
  glViewport(0, 0, width, height);
  return gl;
}

HeadlessGl::~HeadlessGl() {
  EGLDisplay display = m_display;
  if (!display) return;
  // Unbinding comes first: EGL puts off destroying a context or surface that is still current. The
  // context and surface may be null here when Create failed partway.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (m_context) eglDestroyContext(display, m_context);
  if (m_surface) eglDestroySurface(display, m_surface);
  eglTerminate(display);
  eglReleaseThread();
}

RgbaImage HeadlessGl::ReadPixels() const {
  RgbaImage image;
  image.width = m_width;
  image.height = m_height;
  image.pixels.resize(static_cast<std::size_t>(m_width) * m_height * 4);
  glFinish();
  // Rows must be packed without padding to fit the buffer. With an alignment of 8 and a width of
  // 3, each 12-byte row would take 16 bytes and the read would run past the end. The setting stays
  // at 1 afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  const std::size_t row = static_cast<std::size_t>(m_width) * 4;
  std::vector<std::uint8_t> bottomUp(image.pixels.size());
  glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL returns the bottom row first while the image starts at the top, so the rows are reversed:
  // with height 4, image row 0 comes from row 3 of the read.
  for (int y = 0; y < m_height; ++y)
    std::memcpy(&image.pixels[y * row], &bottomUp[(m_height - 1 - y) * row], row);
  return image;
}

}  // namespace qvtools
