#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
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

// A font of glyphs of known size: the space draws one segment, A one, B
// three, C five.
inline const qv::VelFontMap& SizedFont() {
  static const qv::VelFontMap font = FontFrom(
      "0020 !\xA1J \n"        // (0,1)-(10,1)
      "0041 \x22\xB0\x4D \n"  // (1,16)-(13,16)
      "0042 !~J\xC5@ \n"      // (0,0)-(10,0)-(10,5)-(0,5)
      "0043 !~J\xC5@\xC9J \n");
  return font;
}

// Each stroke's segments of a text.
inline std::vector<std::vector<qv::Segment2i>> StrokeSegments(const qv::VelString& s) {
  std::vector<std::vector<qv::Segment2i>> out;
  for (std::uint32_t i = 0; i < s.GetStrokeCount(); ++i) out.push_back(Segments(s.GetStroke(i)));
  return out;
}

// What AppendLineVertices appends for a text or a block, on its own.
template <typename Text>
std::vector<float> LineVertices(const Text& text) {
  std::vector<float> out;
  text.AppendLineVertices(out);
  return out;
}

// The points of a block's line vertices (each segment's ends) and of its
// polylines, as sets: the polylines must reach exactly the same points.
inline void ExpectPolylinesReachTheLineEnds(const qv::TextBlock& block) {
  const std::vector<float> lines = LineVertices(block);
  std::set<std::pair<float, float>> ends;
  for (std::size_t i = 0; i < lines.size(); i += 3) ends.emplace(lines[i], lines[i + 1]);
  qv::Polylines p;
  qv::AppendPolylines(block, p);
  std::set<std::pair<float, float>> points;
  for (std::size_t i = 0; i < p.points.size(); i += 3) points.emplace(p.points[i], p.points[i + 1]);
  EXPECT_EQ(points, ends);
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

// True where every test that draws must draw: in CI (CI set, as CI services
// do) and wherever QVSTROKE_REQUIRE_GL is set (scripts/test.sh sets it).
inline bool GlRequired() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0 &&
           std::strcmp(value, "false") != 0;
  };
  return set("CI") || set("QVSTROKE_REQUIRE_GL");
}

}  // namespace qvtest

// Ends a test that cannot have what it needs (what: "no GL context"): a
// skip on a developer's machine, a failure where GlRequired(), with the
// sentence "<what>, and <required> here (CI or QVSTROKE_REQUIRE_GL set)".
#define QVTEST_UNAVAILABLE(what, required, reason)                                     \
  do {                                                                                 \
    if (qvtest::GlRequired())                                                          \
      GTEST_FAIL() << what ", and " required " here (CI or QVSTROKE_REQUIRE_GL set): " \
                   << (reason);                                                        \
    else                                                                               \
      GTEST_SKIP() << "skipped: " what " (" << (reason) << ")";                        \
  } while (0)

// Ends a test that needs a GL context (or a display, or a browser) and could
// not get one: a skip on a developer's machine without EGL, a failure where
// GlRequired(), so that nothing that draws passes without drawing there. Use
// it instead of GTEST_SKIP() in every such test (in a test body or SetUp).
#define QVTEST_GL_UNAVAILABLE(reason) \
  QVTEST_UNAVAILABLE("no GL context", "drawing is required", reason)

// Ends a test whose reference data (a system data file, such as Debian's
// unicode-data) is not installed: a skip on a developer's machine, a failure
// where GlRequired() (scripts/test.sh installs every such package).
#define QVTEST_DATA_UNAVAILABLE(reason) \
  QVTEST_UNAVAILABLE("reference data missing", "it is required", reason)

namespace qv {
inline bool operator==(const Segment2i& a, const Segment2i& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}
inline std::ostream& operator<<(std::ostream& os, const Segment2i& s) {
  return os << "(" << s.x1 << ", " << s.y1 << ")-(" << s.x2 << ", " << s.y2 << ")";
}
}  // namespace qv
