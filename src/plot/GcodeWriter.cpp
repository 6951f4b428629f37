// G-code output for GRBL-style pen plotters, lasers and CNC engravers.
#include <string>

#include "plot/Numbers.h"
#include "qv/PlotWriters.h"

namespace qv {
namespace {

constexpr int kDecimals = 3;

std::string PenUp(const GcodeOptions& o) {
  std::string s;
  switch (o.lift) {
    case PenLift::kZ:
      s = "G0 Z";
      detail::AppendNumber(s, o.zUp, kDecimals);
      break;
    case PenLift::kServo:
      s = "M3 S" + std::to_string(o.servoUp);
      break;
    case PenLift::kLaser:
      s = "M5";
      break;
  }
  return s + '\n';
}

std::string PenDown(const GcodeOptions& o) {
  std::string s;
  switch (o.lift) {
    case PenLift::kZ:
      s = "G1 Z";
      detail::AppendNumber(s, o.zDown, kDecimals);
      s += " F";
      detail::AppendNumber(s, o.zFeed, kDecimals);
      break;
    case PenLift::kServo:
      s = "M3 S" + std::to_string(o.servoDown);
      break;
    case PenLift::kLaser:
      s = "M3 S" + std::to_string(o.laserPower);
      break;
  }
  s += '\n';
  if (o.dwell > 0) {
    s += "G4 P";
    detail::AppendNumber(s, o.dwell, kDecimals);
    s += '\n';
  }
  return s;
}

void AppendXy(std::string& out, const float* p) {
  out += " X";
  detail::AppendNumber(out, p[0], kDecimals);
  out += " Y";
  detail::AppendNumber(out, p[1], kDecimals);
}

// A line of the caller's, without line breaks that would start another.
std::string OneLine(std::string s) {
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return s;
}

}  // namespace

std::string WriteGcode(const Polylines& paths, const GcodeOptions& options) {
  detail::CheckPoints(paths);
  for (const double v : {options.zUp, options.zDown, options.zFeed, options.feed, options.dwell})
    detail::CheckFinite(v, "a G-code setting");
  if (!(options.feed > 0) || !(options.zFeed > 0))
    throw std::invalid_argument("the feeds must be above 0");
  const std::string up = PenUp(options);
  const std::string down = PenDown(options);
  std::string out = "; " + OneLine(options.comment.empty() ? "qvstroke text" : options.comment) +
                    "\nG21\nG90\n" + up;
  for (const std::string& line : options.header) out += OneLine(line) + '\n';
  std::string feed = " F";
  detail::AppendNumber(feed, options.feed, kDecimals);
  const float* p = paths.points.data();
  for (std::size_t i = 0; i < paths.Count(); ++i) {
    const std::size_t begin = paths.starts[i];
    const std::size_t end = paths.End(i);
    out += "G0";
    AppendXy(out, p + 3 * begin);
    out += '\n';
    out += down;
    for (std::size_t k = begin + 1; k < end; ++k) {
      out += "G1";
      AppendXy(out, p + 3 * k);
      if (k == begin + 1) out += feed;
      out += '\n';
    }
    out += up;
  }
  for (const std::string& line : options.footer) out += OneLine(line) + '\n';
  out += "M2\n";
  return out;
}

}  // namespace qv
