#pragma once

#include <cstdint>
#include <cstdio>

#include "qv/VelException.h"

namespace qv::detail {

// The errors of looking a glyph up, raised by every kind of layout.
inline VelException FontNotInitialized() { return VelException("Font is not initialized."); }

inline VelException GlyphNotFound(std::int32_t code) {
  char text[40];
  (void)std::snprintf(text, sizeof text, "Charcode(0x%04x) is not found.",
                      static_cast<unsigned int>(static_cast<std::uint32_t>(code)));
  return VelException(text);
}

}  // namespace qv::detail
