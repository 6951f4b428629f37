#pragma once

// Numbers as the plot formats write them: fixed decimals, C locale whatever
// the process's locale, no trailing zeros, no "-0".
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "qv/Polylines.h"

namespace qv::detail {

inline void AppendNumber(std::string& out, double v, int decimals) {
  char buffer[64];
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) throw std::invalid_argument("a coordinate is out of range");
  const char* end = r.ptr;
  if (decimals > 0) {
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
  }
  const char* begin = buffer;
  if (end - begin == 2 && begin[0] == '-' && begin[1] == '0') ++begin;
  out.append(begin, end);
}

inline void CheckFinite(double v, const char* what) {
  if (!std::isfinite(v)) throw std::invalid_argument(std::string(what) + " is not a finite number");
}

// Throws std::invalid_argument unless every point is finite.
inline void CheckPoints(const Polylines& paths) {
  for (const float v : paths.points) CheckFinite(v, "a coordinate");
}

}  // namespace qv::detail
