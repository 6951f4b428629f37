#pragma once

#include <string>
#include <vector>

#include "qv/Types.h"

namespace qv::detail {

// Decodes a stroke script and appends its segments to out, reserving exactly
// the room they need. The pen (current and next point) starts at (0, 0):
//   0x21-0x26, 0x28-0x3F  move to X 0-5, 6-29        (current and next X)
//   0x7E, 0xA1-0xBF       move to Y 0, 1-31           (current and next Y)
//   0x60-0x7D             set the next X 0-29, draw nothing
//   0x40-0x5B, 0x5E-0x5F  draw to X 0-27, 28-29       (emit a segment)
//   0xC0-0xDF             draw to Y 0-31              (emit a segment)
// Every other byte is skipped. Emitting appends current -> next and makes
// the next point current.
void DecodeStrokeScript(const std::string& script, std::vector<Segment2i>& out);

}  // namespace qv::detail
