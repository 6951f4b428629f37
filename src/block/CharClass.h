#pragma once

#include <cstdint>

namespace qv::detail {

// The classes a text block breaks and turns characters by, 16 bits per
// character, from the generated table (scripts/make-block-table.py says
// which Japanese typesetting class and which Unicode data each comes from).
enum CharClassBit : std::uint16_t {
  kNoStart = 1,      // may not start a line: JLReq cl-02 to cl-07, cl-09 to cl-11
  kStrictOnly = 2,   // of those, what LineBreaking::kNormal lets start one: cl-10, cl-11, 々
  kNoEnd = 4,        // may not end a line: cl-01 opening brackets and quotes
  kInseparable = 8,  // never parted from its own kind: cl-08 (―, …, ‥)
  kPostfix = 16,     // not parted from a number before it: cl-20 (%, ℃, ...)
  kHang = 32,        // may hang past the line end: cl-06, cl-07 (stops, commas)
  kDigit = 64,       // a decimal digit
};

// Vertical orientation, in bits 8-9. Every single byte is turned.
enum class Orientation : std::uint8_t {
  kUpright = 0,          // U: drawn as it is
  kRotated = 1,          // R: turned clockwise
  kUprightShifted = 2,   // Tu: upright, moved within its cell (CellShift)
  kRotatedVertical = 3,  // Tr: turned clockwise (a vertical form would be)
};

// Where an upright character moves within its vertical cell, in bits 10-11:
// to where a vertical font draws it.
enum class CellShift : std::uint8_t {
  kNone = 0,
  kStop = 1,       // 、。，． to the upper right
  kSmallKana = 2,  // small kana right and up
};

extern const std::uint16_t kSingleByteCharClass[256];
extern const std::uint16_t kJisCharClass[94 * 94];  // rows and cells 0x21-0x7E
constexpr int kCodePointClassBlockShift = 7;
extern const std::uint8_t kCodePointClassIndex[0x110000 >> kCodePointClassBlockShift];
extern const std::uint16_t kCodePointClassBlocks[][1 << kCodePointClassBlockShift];

// The class of a font code laid out from a text: a single byte, or a JIS
// code from a Shift_JIS pair (outside the JIS rows: no class, upright).
inline std::uint16_t CharClassOf(std::int32_t code, bool multibyte) {
  if (!multibyte) return kSingleByteCharClass[code & 0xFF];
  const std::int32_t row = (code >> 8) - 0x21;
  const std::int32_t cell = (code & 0xFF) - 0x21;
  if (row < 0 || row >= 94 || cell < 0 || cell >= 94) return 0;
  return kJisCharClass[row * 94 + cell];
}

// The class of a code point, for text read as code points: ASCII and the
// half-width katakana have their single byte's class, and every code point
// the library's JIS X 0208 table maps the class of its JIS code, so that a
// Japanese text classes the same from UTF-8 as from Shift_JIS; every other
// code point has its own from the same Unicode data. The no-break spaces
// U+00A0 and U+202F, the word joiner U+2060 and U+FEFF may neither start nor
// end a line; U+200B has no class (a line may break after it). Values that
// are no code point have no class and are turned, as unassigned ones are.
inline std::uint16_t CodePointClass(char32_t cp) {
  if (cp >= 0x110000) return static_cast<std::uint16_t>(Orientation::kRotated) << 8;
  constexpr char32_t kBlockMask = (1u << kCodePointClassBlockShift) - 1;
  return kCodePointClassBlocks[kCodePointClassIndex[cp >> kCodePointClassBlockShift]]
                              [cp & kBlockMask];
}

inline Orientation OrientationOf(std::uint16_t charClass) {
  return static_cast<Orientation>((charClass >> 8) & 3);
}

inline bool IsTurned(std::uint16_t charClass) {
  const Orientation o = OrientationOf(charClass);
  return o == Orientation::kRotated || o == Orientation::kRotatedVertical;
}

inline CellShift CellShiftOf(std::uint16_t charClass) {
  return static_cast<CellShift>((charClass >> 10) & 3);
}

}  // namespace qv::detail
