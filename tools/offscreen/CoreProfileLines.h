#pragma once
// Drawing laid-out text without the fixed-function pipeline: the exported
// vertices in a vertex buffer, drawn as GL_LINES by a two-line shader.
#include <string>

#include "RgbaImage.h"
#include "qv/Types.h"
#include "qv/VelString.h"

namespace qvexample {

/// Renders text, placed in the scene by model and projected by projection
/// (column-major, as the GL takes them), in white on black into an
/// off-screen width x height OpenGL 3.3 core-profile context, and reads the
/// picture back. Returns false and sets error when no such context can be had
/// or a GL step fails.
bool RenderWithCoreProfile(const qv::VelString& text, const qv::Mat4& model,
                           const qv::Mat4& projection, int width, int height,
                           qvtools::RgbaImage& image, std::string& error);

}  // namespace qvexample
