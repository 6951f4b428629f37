/*
 * Lets the renderer change GL state inside a host program without disturbing it. The constructor
 * reads the current values into members, and Restore writes them back through the same function
 * table. Restoring takes an explicit call, made after the GL work and with the same context
 * current.
 */
#include "render/GlState.h"

namespace qv::render {
namespace {

void SetEnabled(const GlFunctions& gl, GLenum cap, GLboolean on) {
  if (on != kFalse) {
    gl.Enable(cap);
  } else {
    gl.Disable(cap);
  }
}

}  // namespace

SavedGlState::SavedGlState(const GlFunctions& gl)
    : m_blend(gl.IsEnabled(kBlend)),
      m_depthTest(gl.IsEnabled(kDepthTest)),
      m_cullFace(gl.IsEnabled(kCullFace)) {
  gl.GetIntegerv(kCurrentProgram, &m_program);
  gl.GetIntegerv(kVertexArrayBinding, &m_vertexArray);
  gl.GetIntegerv(kArrayBufferBinding, &m_arrayBuffer);
  gl.GetIntegerv(kPixelUnpackBufferBinding, &m_unpackBuffer);
  gl.GetIntegerv(kActiveTexture, &m_activeTexture);
  // The active unit has been read just above, before this changes it. The switch is needed because
  // the 2D texture query answers for the active unit.
  gl.ActiveTexture(kTexture0);
  gl.GetIntegerv(kTextureBinding2d, &m_texture0);
  gl.GetIntegerv(kUnpackAlignment, &m_unpackAlignment);
  gl.GetIntegerv(kUnpackRowLength, &m_unpackRowLength);
  gl.GetIntegerv(kUnpackSkipRows, &m_unpackSkipRows);
  gl.GetIntegerv(kUnpackSkipPixels, &m_unpackSkipPixels);
  gl.GetIntegerv(kBlendSrcRgb, &m_blendSrcRgb);
  gl.GetIntegerv(kBlendDstRgb, &m_blendDstRgb);
  gl.GetIntegerv(kBlendSrcAlpha, &m_blendSrcAlpha);
  gl.GetIntegerv(kBlendDstAlpha, &m_blendDstAlpha);
  gl.GetIntegerv(kBlendEquationRgb, &m_blendEquationRgb);
  gl.GetIntegerv(kBlendEquationAlpha, &m_blendEquationAlpha);
  gl.GetIntegerv(kDepthFunc, &m_depthFunc);
  gl.GetBooleanv(kDepthWritemask, &m_depthMask);
}

void SavedGlState::Restore(const GlFunctions& gl) const {
  // GetIntegerv returns object names as signed ints, while the bind calls take them unsigned.
  auto name = [](GLint v) { return static_cast<GLuint>(v); };
  gl.UseProgram(name(m_program));
  gl.BindVertexArray(name(m_vertexArray));
  // The array buffer binding isn't part of the vertex array, so the line above doesn't bring it
  // back.
  gl.BindBuffer(kArrayBuffer, name(m_arrayBuffer));
  gl.BindBuffer(kPixelUnpackBuffer, name(m_unpackBuffer));
  // Unit 0 gets its texture first; the caller's active unit is selected last, or the texture would
  // land on the wrong unit.
  gl.ActiveTexture(kTexture0);
  gl.BindTexture(kTexture2d, name(m_texture0));
  gl.ActiveTexture(static_cast<GLenum>(m_activeTexture));
  gl.PixelStorei(kUnpackAlignment, m_unpackAlignment);
  gl.PixelStorei(kUnpackRowLength, m_unpackRowLength);
  gl.PixelStorei(kUnpackSkipRows, m_unpackSkipRows);
  gl.PixelStorei(kUnpackSkipPixels, m_unpackSkipPixels);
  gl.BlendFuncSeparate(static_cast<GLenum>(m_blendSrcRgb), static_cast<GLenum>(m_blendDstRgb),
                       static_cast<GLenum>(m_blendSrcAlpha), static_cast<GLenum>(m_blendDstAlpha));
  gl.BlendEquationSeparate(static_cast<GLenum>(m_blendEquationRgb),
                           static_cast<GLenum>(m_blendEquationAlpha));
  gl.DepthFunc(static_cast<GLenum>(m_depthFunc));
  gl.DepthMask(m_depthMask);
  SetEnabled(gl, kBlend, m_blend);
  SetEnabled(gl, kDepthTest, m_depthTest);
  SetEnabled(gl, kCullFace, m_cullFace);
}

}  // namespace qv::render
