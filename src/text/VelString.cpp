#include "qv/VelString.h"

#include <cstring>

#include "qv/VelDefaultFont.h"
#include "qv/VelFontMap.h"
#include "text/Metrics.h"
#include "text/ShiftJis.h"

namespace qv {
namespace {

// The bytes the character at bytes[pos] (pos < len) takes: two for a lead
// byte (the trail byte may be the terminating NUL), two for a line break
// followed by another CR or LF (the pair is one break), else one.
std::size_t CharLength(const unsigned char* bytes, std::size_t pos, std::size_t len) {
  const unsigned char b = bytes[pos];
  if (detail::IsShiftJisLeadByte(b)) return 2;
  if (detail::IsLineBreakByte(b) && pos + 1 < len && detail::IsLineBreakByte(bytes[pos + 1]))
    return 2;
  return 1;
}

// Number of strokes layout makes of bytes[0, len): one per character and
// line break, two per tab.
std::size_t CountStrokes(const unsigned char* bytes, std::size_t len) {
  std::size_t strokes = 0;
  for (std::size_t pos = 0; pos < len; pos += CharLength(bytes, pos, len))
    strokes += bytes[pos] == '\t' ? 2 : 1;
  return strokes;
}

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
  // The strokes already in out are decoded over in place, so laying out a
  // text again (a label that changes every frame) reuses their memory. The
  // list is then cut back to what this text made, also when a glyph fails:
  // the failing character adds nothing.
  std::vector<VelStrokeChar>& strokes = out.m_strokes;
  std::size_t used = 0;
  const auto truncate = [&] {
    strokes.erase(strokes.begin() + static_cast<std::ptrdiff_t>(used), strokes.end());
  };
  try {
    LayOut(text, font, out, used);
  } catch (...) {
    truncate();
    throw;
  }
  truncate();
}

void VelString::LayOut(const char* text, const VelFontMap& font, VelString& out,
                       std::size_t& used) {
  out.m_width = 0.0f;
  out.m_height = 0.0f;
  if (text == nullptr) return;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const std::size_t len = std::strlen(text);

  std::vector<VelStrokeChar>& strokes = out.m_strokes;
  std::size_t pos = 0;
  const auto next = [&]() -> VelStrokeChar& {
    if (used == strokes.size()) {
      // Out of room: one allocation for the rest of the text (counted now,
      // so a text laid out again over its earlier strokes never counts)
      // instead of a series of growths, each moving every stroke made so far.
      if (used == strokes.capacity()) strokes.reserve(used + CountStrokes(bytes + pos, len - pos));
      strokes.emplace_back();
    }
    return strokes[used];
  };
  // Extents are summed exactly in integers and converted once: a float sum
  // drifts from about 2^24 units on.
  std::int64_t penX = 0;
  std::int64_t width = 0;
  std::int64_t lines = 0;
  const auto publish = [&] {
    out.m_width = static_cast<float>(width);
    out.m_height = static_cast<float>(lines * detail::kLinePitch);
  };
  const auto advance = [&](std::int32_t by) {
    penX += by;
    if (penX > width) width = penX;
  };

  try {
    for (; pos < len; pos += CharLength(bytes, pos, len)) {
      const unsigned char b = bytes[pos];
      if (detail::IsShiftJisLeadByte(b)) {
        next().Create(detail::ShiftJisToJis(b, bytes[pos + 1]), true, font);
        if (++used == 1) lines = 1;
        advance(detail::kDoubleAdvance);
      } else if (detail::IsLineBreakByte(b)) {
        next().CreateNewline();
        if (++used == 1) lines = 1;
        penX = 0;
        ++lines;
      } else if (b == '\t') {
        next().Create(0x20, false, font);
        if (++used == 1) lines = 1;
        VelStrokeChar& second = next();  // may grow the list: index the first after it
        second = strokes[used - 1];
        ++used;
        advance(detail::kTabAdvance);
      } else {
        next().Create(b, false, font);
        if (++used == 1) lines = 1;
        advance(detail::kSingleAdvance);
      }
    }
  } catch (...) {
    publish();  // the extents of the characters laid out before the failure
    throw;
  }
  publish();
}

}  // namespace qv
