#pragma once
// The GL state the renderer changes, saved before and put back after.
#include "render/GlApi.h"

namespace qv::render {

class SavedGlState {
 public:
  /// Reads every piece of state the renderer may change.
  explicit SavedGlState(const GlFunctions& gl);
  /// Puts it all back.
  void Restore(const GlFunctions& gl) const;

 private:
  GLint m_program = 0;
  GLint m_vertexArray = 0;
  GLint m_arrayBuffer = 0;
  GLint m_unpackBuffer = 0;
  GLint m_activeTexture = 0;
  GLint m_texture0 = 0;
  GLint m_unpackAlignment = 4;
  GLint m_unpackRowLength = 0;
  GLint m_unpackSkipRows = 0;
  GLint m_unpackSkipPixels = 0;
  GLint m_blendSrcRgb = 0;
  GLint m_blendDstRgb = 0;
  GLint m_blendSrcAlpha = 0;
  GLint m_blendDstAlpha = 0;
  GLint m_blendEquationRgb = 0;
  GLint m_blendEquationAlpha = 0;
  GLint m_depthFunc = 0;
  GLboolean m_depthMask = kTrue;
  GLboolean m_blend = kFalse;
  GLboolean m_depthTest = kFalse;
  GLboolean m_cullFace = kFalse;
};

}  // namespace qv::render
