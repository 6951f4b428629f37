#include "glyph/StrokeScript.h"

#include <array>
#include <cstdint>

namespace qv::detail {
namespace {

enum Op : std::uint8_t { kSkip, kMoveX, kMoveY, kNextX, kDrawX, kDrawY };

struct Action {
  Op op;
  std::uint8_t value;
};

constexpr std::array<Action, 256> MakeActions() {
  std::array<Action, 256> table{};
  for (int b = 0; b < 256; ++b) {
    const auto at = [&](Op op, int value) {
      table[b] = Action{op, static_cast<std::uint8_t>(value)};
    };
    if (b >= 0x21 && b <= 0x26)
      at(kMoveX, b - 0x21);
    else if (b >= 0x28 && b <= 0x3F)
      at(kMoveX, b - 0x22);
    else if (b == 0x7E)
      at(kMoveY, 0);
    else if (b >= 0xA1 && b <= 0xBF)
      at(kMoveY, b - 0xA0);
    else if (b >= 0x60 && b <= 0x7D)
      at(kNextX, b - 0x60);
    else if (b >= 0x40 && b <= 0x5B)
      at(kDrawX, b - 0x40);
    else if (b >= 0x5E && b <= 0x5F)
      at(kDrawX, b - 0x42);
    else if (b >= 0xC0 && b <= 0xDF)
      at(kDrawY, b - 0xC0);
  }
  return table;
}

constexpr std::array<Action, 256> kActions = MakeActions();

}  // namespace

void DecodeStrokeScript(const std::string& script, std::vector<Segment2i>& out) {
  std::size_t emits = 0;
  for (const char c : script) {
    const Op op = kActions[static_cast<unsigned char>(c)].op;
    if (op == kDrawX || op == kDrawY) ++emits;
  }
  if (emits == 0) return;
  out.reserve(out.size() + emits);

  std::int32_t cx = 0;
  std::int32_t cy = 0;
  std::int32_t nx = 0;
  std::int32_t ny = 0;
  for (const char c : script) {
    const Action a = kActions[static_cast<unsigned char>(c)];
    switch (a.op) {
      case kSkip:
        continue;
      case kMoveX:
        cx = nx = a.value;
        continue;
      case kMoveY:
        cy = ny = a.value;
        continue;
      case kNextX:
        nx = a.value;
        continue;
      case kDrawX:
        nx = a.value;
        break;
      case kDrawY:
        ny = a.value;
        break;
    }
    out.push_back(Segment2i{cx, cy, nx, ny});
    cx = nx;
    cy = ny;
  }
}

}  // namespace qv::detail
