#include "qv/VelStrokeChar.h"

#include "glyph/GlyphErrors.h"
#include "glyph/StrokeScript.h"
#include "qv/VelFontMap.h"

namespace qv {

void VelStrokeChar::Create(std::int32_t code, bool multibyte, const VelFontMap& font) {
  if (!font.HasBuffer()) throw detail::FontNotInitialized();
  m_segments.clear();
  m_type = multibyte ? CHAR_MULTIBYTE : CHAR_SINGLEBYTE;
  const std::string* script = font.GetStrokeScript(code);
  if (script == nullptr) throw detail::GlyphNotFound(code);
  detail::DecodeStrokeScript(*script, m_segments);
}

}  // namespace qv
