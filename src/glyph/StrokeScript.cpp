#include "glyph/StrokeScript.h"

namespace qv::detail {
namespace {

// Runs the pen over script, handing each segment it draws to emit.
template <typename Emit>
void WalkStrokeScript(const std::string& script, Emit&& emit) {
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
    emit(Segment2i{cx, cy, nx, ny});
    cx = nx;
    cy = ny;
  }
}

}  // namespace

std::size_t CountStrokeSegments(const std::string& script) {
  std::size_t emits = 0;
  for (const char c : script) emits += IsDrawByte(static_cast<unsigned char>(c)) ? 1 : 0;
  return emits;
}

void DecodeStrokeScript(const std::string& script, std::vector<Segment2i>& out) {
  const std::size_t emits = CountStrokeSegments(script);
  if (emits == 0) return;
  out.reserve(out.size() + emits);
  WalkStrokeScript(script, [&out](const Segment2i& s) { out.push_back(s); });
}

void DecodeStrokeScriptInRoom(const std::string& script, std::vector<Segment2i>& out) {
  WalkStrokeScript(script, [&out](const Segment2i& s) { out.push_back(s); });
}

void DecodeStrokeScript(const std::string& script, Segment2i* out) {
  WalkStrokeScript(script, [&out](const Segment2i& s) { *out++ = s; });
}

}  // namespace qv::detail
