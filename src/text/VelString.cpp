#include "qv/VelString.h"

#include <cstring>

#include "qv/VelDefaultFont.h"
#include "qv/VelFontMap.h"
#include "text/ShiftJis.h"

namespace qv {
namespace {

constexpr float kSingleAdvance = 18.0f;
constexpr float kDoubleAdvance = 34.0f;
constexpr float kTabAdvance = 36.0f;
constexpr float kLinePitch = 34.0f;

bool IsLineBreak(unsigned char b) { return b == '\r' || b == '\n'; }

}  // namespace

VelString::VelString(const char* text) { CreateStroke(text, *this); }
VelString::VelString(const std::string& text) { CreateStroke(text, *this); }
VelString::VelString(const char* text, const VelFontMap& font) { CreateStroke(text, font, *this); }
VelString::VelString(const std::string& text, const VelFontMap& font) {
  CreateStroke(text, font, *this);
}

void VelString::SetStr(const char* text) { CreateStroke(text, *this); }
void VelString::SetStr(const std::string& text) { CreateStroke(text, *this); }
void VelString::SetStr(const char* text, const VelFontMap& font) {
  CreateStroke(text, font, *this);
}
void VelString::SetStr(const std::string& text, const VelFontMap& font) {
  CreateStroke(text, font, *this);
}

void VelString::CreateStroke(const char* text, VelString& out) {
  CreateStroke(text, VelDefaultFont::GetFont(), out);
}

void VelString::CreateStroke(const std::string& text, VelString& out) {
  CreateStroke(text.c_str(), VelDefaultFont::GetFont(), out);
}

void VelString::CreateStroke(const std::string& text, const VelFontMap& font, VelString& out) {
  // Up to the first NUL, like the NUL-terminated form.
  CreateStroke(text.c_str(), font, out);
}

void VelString::CreateStroke(const char* text, const VelFontMap& font, VelString& out) {
  out.Clear();
  if (text == nullptr) return;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const std::size_t len = std::strlen(text);
  std::vector<VelStrokeChar>& strokes = out.m_strokes;
  float penX = 0.0f;

  // Each glyph is decoded straight into its place in the list; a failing
  // character is taken back out, so it adds nothing.
  const auto appendGlyph = [&](std::int32_t code, bool multibyte) {
    strokes.emplace_back();
    try {
      strokes.back().Create(code, multibyte, font);
    } catch (...) {
      strokes.pop_back();
      throw;
    }
  };

  for (std::size_t pos = 0; pos < len;) {
    const unsigned char b = bytes[pos];
    if (detail::IsShiftJisLeadByte(b)) {
      // The trail byte may be the terminating NUL; nothing beyond it is read.
      appendGlyph(detail::ShiftJisToJis(b, bytes[pos + 1]), true);
      if (strokes.size() == 1) out.m_height = kLinePitch;
      penX += kDoubleAdvance;
      if (penX > out.m_width) out.m_width = penX;
      pos += 2;
    } else if (IsLineBreak(b)) {
      strokes.emplace_back().CreateNewline();
      if (strokes.size() == 1) out.m_height = kLinePitch;
      penX = 0.0f;
      out.m_height += kLinePitch;
      if (pos + 1 < len && IsLineBreak(bytes[pos + 1])) ++pos;
      ++pos;
    } else if (b == '\t') {
      VelStrokeChar space;
      space.Create(0x20, false, font);
      strokes.push_back(space);
      if (strokes.size() == 1) out.m_height += kLinePitch;
      strokes.push_back(std::move(space));
      penX += kTabAdvance;
      if (penX > out.m_width) out.m_width = penX;
      ++pos;
    } else {
      appendGlyph(b, false);
      if (strokes.size() == 1) out.m_height += kLinePitch;
      penX += kSingleAdvance;
      if (penX > out.m_width) out.m_width = penX;
      ++pos;
    }
  }
}

}  // namespace qv
