#pragma once

#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "qv/qvstroke.h"

namespace qvtest {

// A font loaded from text in the stroke-font format.
inline qv::VelFontMap FontFrom(const std::string& text) {
  qv::VelFontMap font;
  std::istringstream in(text);
  font.CreateFontMap(in);
  return font;
}

inline std::vector<qv::Segment2i> Segments(const qv::VelStrokeChar& c) {
  std::vector<qv::Segment2i> out;
  for (std::uint32_t i = 0; i < c.GetNumSegments(); ++i) out.push_back(c.GetSegment(i));
  return out;
}

// A stroke char decoded from script alone.
inline std::vector<qv::Segment2i> Decode(const std::string& script) {
  qv::VelFontMap font = FontFrom("0041 " + script + " \n");
  qv::VelStrokeChar c;
  c.Create(0x41, false, font);
  return Segments(c);
}

// The built-in font, loaded once.
inline const qv::VelFontMap& BuiltinFont() {
  static const qv::VelFontMap font = [] {
    qv::VelFontMap f;
    f.CreateFontMapInternal();
    return f;
  }();
  return font;
}

// The Shift_JIS bytes of UTF-8 text; std::invalid_argument when a character
// has none.
inline std::string ShiftJis(const char* utf8) {
  std::string out;
  if (qv::ConvertUtf8ToShiftJis(utf8, out).replaced != 0)
    throw std::invalid_argument(std::string("not in Shift_JIS: ") + utf8);
  return out;
}

// The message of the VelException that f throws, or "" when it throws none.
template <typename F>
std::string ThrownMessage(F&& f) {
  try {
    f();
  } catch (const qv::VelException& e) {
    return e.message;
  }
  return "";
}

}  // namespace qvtest

namespace qv {
inline bool operator==(const Segment2i& a, const Segment2i& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}
inline std::ostream& operator<<(std::ostream& os, const Segment2i& s) {
  return os << "(" << s.x1 << ", " << s.y1 << ")-(" << s.x2 << ", " << s.y2 << ")";
}
}  // namespace qv
