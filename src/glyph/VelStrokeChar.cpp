#include "qv/VelStrokeChar.h"

#include <cstdio>

#include "glyph/StrokeScript.h"
#include "qv/VelException.h"
#include "qv/VelFontMap.h"

namespace qv {
namespace {

VelException NotFound(std::int32_t code) {
  char text[40];
  (void)std::snprintf(text, sizeof text, "Charcode(0x%04x) is not found.",
                      static_cast<unsigned int>(static_cast<std::uint32_t>(code)));
  return VelException(text);
}

}  // namespace

void VelStrokeChar::Create(std::int32_t code, bool multibyte, const VelFontMap& font) {
  if (!font.HasBuffer()) throw VelException("Font is not initialized.");
  m_segments.clear();
  m_type = multibyte ? CHAR_MULTIBYTE : CHAR_SINGLEBYTE;
  const std::string* script = font.GetStrokeScript(code);
  if (script == nullptr) throw NotFound(code);
  detail::DecodeStrokeScript(*script, m_segments);
}

}  // namespace qv
