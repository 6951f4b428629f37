#include "glyph/StrokeScript.h"

namespace qv::detail {

std::size_t CountStrokeSegments(const std::string& script) {
  std::size_t emits = 0;
  for (const char c : script) emits += IsDrawByte(static_cast<unsigned char>(c)) ? 1 : 0;
  return emits;
}

namespace {

// The decoding itself, inlined into both entry points so that neither pays a
// call per glyph.
inline void Decode(const std::string& script, std::vector<Segment2i>& out) {
  std::int32_t cx = 0;
  std::int32_t cy = 0;
  std::int32_t nx = 0;
  std::int32_t ny = 0;
  for (const char c : script) {
    const StrokeAction a = StrokeByteAction(static_cast<unsigned char>(c));
    switch (a.op) {
      case StrokeOp::kSkip:
        continue;
      case StrokeOp::kMoveX:
        cx = nx = a.value;
        continue;
      case StrokeOp::kMoveY:
        cy = ny = a.value;
        continue;
      case StrokeOp::kNextX:
        nx = a.value;
        continue;
      case StrokeOp::kDrawX:
        nx = a.value;
        break;
      case StrokeOp::kDrawY:
        ny = a.value;
        break;
    }
    out.push_back(Segment2i{cx, cy, nx, ny});
    cx = nx;
    cy = ny;
  }
}

}  // namespace

void DecodeStrokeScript(const std::string& script, std::vector<Segment2i>& out) {
  const std::size_t emits = CountStrokeSegments(script);
  if (emits == 0) return;
  out.reserve(out.size() + emits);
  Decode(script, out);
}

void DecodeStrokeScriptInRoom(const std::string& script, std::vector<Segment2i>& out) {
  Decode(script, out);
}

}  // namespace qv::detail
