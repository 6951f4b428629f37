#pragma once
// An off-screen OpenGL context without a window system: EGL's surfaceless
// platform (Mesa; llvmpipe when there is no GPU) with a pbuffer surface.
#include <cstdint>
#include <memory>
#include <string>

#include "RgbaImage.h"

namespace qvtools {

enum class GlProfile {
  kCompatibility,  // fixed-function pipeline available (what qvstroke draws with)
  kCore33,         // OpenGL 3.3 core profile
  kGles3,          // OpenGL ES 3.0 or later (Mesa gives 3.2)
  kGles2,          // OpenGL ES 2.0, for code that must refuse it
};

/// "compatibility", "3.3 core", "OpenGL ES 3" or "OpenGL ES 2".
const char* ProfileName(GlProfile profile);

class HeadlessGl {
 public:
  /// Creates a width x height pbuffer with 8-bit RGBA, a depth buffer
  /// of at least 16 bits and a context of the
  /// given profile, and makes it current on the calling thread. Returns null
  /// and sets error (one line, saying what was missing) when no EGL display,
  /// config, surface or context can be had. Precondition: width, height > 0.
  static std::unique_ptr<HeadlessGl> Create(int width, int height, GlProfile profile,
                                            std::string& error);

  /// Releases the context, the surface and the display.
  ~HeadlessGl();
  HeadlessGl(const HeadlessGl&) = delete;
  HeadlessGl& operator=(const HeadlessGl&) = delete;

  int Width() const { return m_width; }
  int Height() const { return m_height; }

  /// The EGL function getter (every GL and GLES function of the context),
  /// in the form GL function loaders take.
  static void* GetProcAddress(const char* name);

  /// Waits for drawing to finish and reads the whole surface back.
  RgbaImage ReadPixels() const;

 private:
  HeadlessGl() = default;

  void* m_display = nullptr;
  void* m_surface = nullptr;
  void* m_context = nullptr;
  int m_width = 0;
  int m_height = 0;
};

}  // namespace qvtools
