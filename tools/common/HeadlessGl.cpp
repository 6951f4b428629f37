#include "HeadlessGl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstring>

namespace qvtools {
namespace {

std::string EglErrorText() {
  char buf[32];
  std::snprintf(buf, sizeof buf, "EGL error 0x%04X", static_cast<unsigned>(eglGetError()));
  return buf;
}

}  // namespace

std::unique_ptr<HeadlessGl> HeadlessGl::Create(int width, int height, GlProfile profile,
                                               std::string& error) {
  const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
    error = "no EGL display: EGL_MESA_platform_surfaceless is not available";
    return nullptr;
  }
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

  std::unique_ptr<HeadlessGl> gl(new HeadlessGl);
  gl->m_display = display;
  gl->m_width = width;
  gl->m_height = height;

  if (!eglBindAPI(EGL_OPENGL_API)) {
    error = "EGL has no desktop OpenGL (" + EglErrorText() + ")";
    return nullptr;
  }
  const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                  EGL_PBUFFER_BIT,
                                  EGL_RENDERABLE_TYPE,
                                  EGL_OPENGL_BIT,
                                  EGL_RED_SIZE,
                                  8,
                                  EGL_GREEN_SIZE,
                                  8,
                                  EGL_BLUE_SIZE,
                                  8,
                                  EGL_ALPHA_SIZE,
                                  8,
                                  EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) {
    error = "EGL offers no RGBA8 pbuffer config for OpenGL";
    return nullptr;
  }
  const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  gl->m_surface = eglCreatePbufferSurface(display, config, surfaceAttribs);
  if (gl->m_surface == EGL_NO_SURFACE) {
    error = "cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
            " EGL pbuffer (" + EglErrorText() + ")";
    return nullptr;
  }
  const EGLint compatAttribs[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                  EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  const EGLint coreAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                3,
                                EGL_CONTEXT_MINOR_VERSION,
                                3,
                                EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                EGL_NONE};
  gl->m_context = eglCreateContext(display, config, EGL_NO_CONTEXT,
                                   profile == GlProfile::kCore33 ? coreAttribs : compatAttribs);
  if (gl->m_context == EGL_NO_CONTEXT) {
    error = std::string("cannot create an OpenGL ") +
            (profile == GlProfile::kCore33 ? "3.3 core" : "compatibility") + " context (" +
            EglErrorText() + ")";
    return nullptr;
  }
  if (!eglMakeCurrent(display, gl->m_surface, gl->m_surface, gl->m_context)) {
    error = "cannot make the EGL context current (" + EglErrorText() + ")";
    return nullptr;
  }
  glViewport(0, 0, width, height);
  return gl;
}

HeadlessGl::~HeadlessGl() {
  EGLDisplay display = m_display;
  if (!display) return;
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
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  const std::size_t row = static_cast<std::size_t>(m_width) * 4;
  std::vector<std::uint8_t> bottomUp(image.pixels.size());
  glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  for (int y = 0; y < m_height; ++y)
    std::memcpy(&image.pixels[y * row], &bottomUp[(m_height - 1 - y) * row], row);
  return image;
}

}  // namespace qvtools
