#include "qv/VelStrokeChar.h"

#include <algorithm>
#include <memory>

#include "glyph/GlyphErrors.h"
#include "glyph/StrokeScript.h"
#include "qv/VelFontMap.h"

namespace qv {

VelStrokeChar::VelStrokeChar(const VelStrokeChar& other) : m_type(other.m_type) {
  Assign(other.m_data, other.m_size);
}

// Not noexcept: moving a stroke that lives in a text copies its segments.
// NOLINTNEXTLINE(performance-noexcept-move-constructor)
VelStrokeChar::VelStrokeChar(VelStrokeChar&& other) : m_type(other.m_type) {
  if (!other.m_owned) {
    // A slice of a text's storage stays with that text.
    Assign(other.m_data, other.m_size);
    return;
  }
  m_data = other.m_data;
  m_size = other.m_size;
  m_capacity = other.m_capacity;
  m_owned = true;
  other.m_data = nullptr;
  other.m_size = other.m_capacity = 0;
  other.m_owned = false;
}

VelStrokeChar& VelStrokeChar::operator=(const VelStrokeChar& other) {
  if (this != &other) {
    Assign(other.m_data, other.m_size);
    m_type = other.m_type;
  }
  return *this;
}

// NOLINTNEXTLINE(performance-noexcept-move-constructor): as the constructor
VelStrokeChar& VelStrokeChar::operator=(VelStrokeChar&& other) {
  if (this == &other) return *this;
  if (!other.m_owned) return *this = other;
  if (m_owned) Release();
  m_data = other.m_data;
  m_size = other.m_size;
  m_capacity = other.m_capacity;
  m_owned = true;
  m_type = other.m_type;
  other.m_data = nullptr;
  other.m_size = other.m_capacity = 0;
  other.m_owned = false;
  return *this;
}

void VelStrokeChar::Release() noexcept {
  delete[] m_data;
  m_data = nullptr;
  m_size = m_capacity = 0;
  m_owned = false;
}

void VelStrokeChar::MakeRoom(std::uint32_t n) {
  if (n <= m_capacity) return;
  std::unique_ptr<Segment2i[]> fresh(new Segment2i[n]);  // the only step that can fail
  if (m_owned) delete[] m_data;
  m_data = fresh.release();
  m_size = 0;
  m_capacity = n;
  m_owned = true;
}

void VelStrokeChar::Assign(const Segment2i* segments, std::uint32_t n) {
  MakeRoom(n);
  if (n != 0) std::copy_n(segments, n, m_data);
  m_size = n;
}

void VelStrokeChar::Create(std::int32_t code, bool multibyte, const VelFontMap& font) {
  if (!font.HasBuffer()) throw detail::FontNotInitialized();
  m_size = 0;
  m_type = multibyte ? CHAR_MULTIBYTE : CHAR_SINGLEBYTE;
  const std::string* script = font.GetStrokeScript(code);
  if (script == nullptr) throw detail::GlyphNotFound(code);
  const auto n = static_cast<std::uint32_t>(detail::CountStrokeSegments(*script));
  MakeRoom(n);
  detail::DecodeStrokeScript(*script, m_data);
  m_size = n;
}

}  // namespace qv
