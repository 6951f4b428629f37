#pragma once

#include <cstddef>
#include <cstdint>

namespace qv::detail {

// One sequence of UTF-8 input.
struct Utf8Sequence {
  std::uint32_t codePoint;  // when valid
  std::size_t length;       // bytes taken: the sequence, or its maximal ill-formed subpart
  bool valid;
};

// Reads the sequence at src[at] (at < size). A well-formed sequence (the
// Unicode standard's table 3-7: no overlong forms, no surrogates, nothing
// above U+10FFFF) is valid, with its code point and length. Otherwise length
// is that of the maximal subpart (the longest prefix of a well-formed
// sequence, or else one byte), which counts as one replaced character.
inline Utf8Sequence DecodeUtf8(const unsigned char* src, std::size_t size, std::size_t at) {
  const unsigned char b0 = src[at];
  if (b0 < 0x80) return {b0, 1, true};
  // Whole two- and three-byte sequences, most of the text past ASCII, at
  // once; the rest (four bytes, ill-formed, cut short) byte by byte below.
  const auto continues = [](unsigned char b) { return (b & 0xC0) == 0x80; };
  if (b0 >= 0xC2 && b0 <= 0xDF && at + 1 < size && continues(src[at + 1]))
    return {static_cast<std::uint32_t>((b0 & 0x1F) << 6 | (src[at + 1] & 0x3F)), 2, true};
  if (b0 >= 0xE0 && b0 <= 0xEF && at + 2 < size) {
    const unsigned char b1 = src[at + 1];
    const bool second = b0 == 0xE0   ? b1 >= 0xA0 && b1 <= 0xBF
                        : b0 == 0xED ? b1 >= 0x80 && b1 <= 0x9F
                                     : continues(b1);
    if (second && continues(src[at + 2]))
      return {
          static_cast<std::uint32_t>((b0 & 0x0F) << 12 | (b1 & 0x3F) << 6 | (src[at + 2] & 0x3F)),
          3, true};
  }
  // The length, and the allowed range of the second byte, which rules out
  // the overlong forms, the surrogates and the code points above U+10FFFF.
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return {0, 1, false};  // a continuation byte or one that never occurs
  }
  std::uint32_t codePoint = b0 & (0x7F >> length);
  std::size_t k = 1;
  for (; k < length && at + k < size; ++k) {
    const unsigned char b = src[at + k];
    if (b < low || b > high) break;
    codePoint = (codePoint << 6) | (b & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  if (k < length) return {0, k, false};
  return {codePoint, length, true};
}

}  // namespace qv::detail
