#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "qv/Types.h"

namespace qv::detail {

// The stroke alphabet: what each script byte does to the pen (current and
// next point), which starts at (0, 0):
//   0x21-0x26, 0x28-0x3F  move to X 0-5, 6-29        (current and next X)
//   0x7E, 0xA1-0xBF       move to Y 0, 1-31           (current and next Y)
//   0x60-0x7D             set the next X 0-29, draw nothing
//   0x40-0x5B, 0x5E-0x5F  draw to X 0-27, 28-29       (emit a segment)
//   0xC0-0xDF             draw to Y 0-31              (emit a segment)
// Every other byte is skipped. Emitting appends current -> next and makes
// the next point current.
enum class StrokeOp : std::uint8_t { kSkip, kMoveX, kMoveY, kNextX, kDrawX, kDrawY };

struct StrokeAction {
  StrokeOp op;
  std::uint8_t value;  // the coordinate; 0 for kSkip
};

constexpr std::array<StrokeAction, 256> MakeStrokeAlphabet() {
  std::array<StrokeAction, 256> table{};
  for (int b = 0; b < 256; ++b) {
    const auto at = [&](StrokeOp op, int value) {
      table[b] = StrokeAction{op, static_cast<std::uint8_t>(value)};
    };
    if (b >= 0x21 && b <= 0x26)
      at(StrokeOp::kMoveX, b - 0x21);
    else if (b >= 0x28 && b <= 0x3F)
      at(StrokeOp::kMoveX, b - 0x22);
    else if (b == 0x7E)
      at(StrokeOp::kMoveY, 0);
    else if (b >= 0xA1 && b <= 0xBF)
      at(StrokeOp::kMoveY, b - 0xA0);
    else if (b >= 0x60 && b <= 0x7D)
      at(StrokeOp::kNextX, b - 0x60);
    else if (b >= 0x40 && b <= 0x5B)
      at(StrokeOp::kDrawX, b - 0x40);
    else if (b >= 0x5E && b <= 0x5F)
      at(StrokeOp::kDrawX, b - 0x42);
    else if (b >= 0xC0 && b <= 0xDF)
      at(StrokeOp::kDrawY, b - 0xC0);
  }
  return table;
}

inline constexpr std::array<StrokeAction, 256> kStrokeAlphabet = MakeStrokeAlphabet();

constexpr StrokeAction StrokeByteAction(unsigned char b) { return kStrokeAlphabet[b]; }

// True for the bytes of the alphabet; the decoder skips all others.
constexpr bool IsStrokeByte(unsigned char b) { return kStrokeAlphabet[b].op != StrokeOp::kSkip; }

// True for the bytes that emit a segment.
constexpr bool IsDrawByte(unsigned char b) {
  return kStrokeAlphabet[b].op == StrokeOp::kDrawX || kStrokeAlphabet[b].op == StrokeOp::kDrawY;
}

// Number of segments script decodes to.
std::size_t CountStrokeSegments(const std::string& script);

// Decodes a stroke script and appends its segments to out, reserving exactly
// the room they need.
void DecodeStrokeScript(const std::string& script, std::vector<Segment2i>& out);

// The same in one pass, for a caller that has made the room already: out
// must have room for script.size() more segments (a byte emits at most one),
// so nothing is reserved and the script is not counted first.
void DecodeStrokeScriptInRoom(const std::string& script, std::vector<Segment2i>& out);

// Decodes a stroke script into out, which has room for the
// CountStrokeSegments(script) segments it writes.
void DecodeStrokeScript(const std::string& script, Segment2i* out);

}  // namespace qv::detail
