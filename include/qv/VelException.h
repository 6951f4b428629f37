#pragma once

#include <string>
#include <utility>

#include "qv/Export.h"

namespace qv {

/// The only exception the library throws itself, raised by glyph creation
/// and passed on unchanged by text layout. It shares no base class with the
/// standard exceptions: catch it as qv::VelException. Thrown by value; a
/// copyable value type (copying may throw std::bad_alloc) that refers to
/// nothing in the library, so it can outlive fonts and texts.
///
/// Its message is one of
///   "Font is not initialized."             the font holds no entries;
///   "Charcode(0x2422) is not found."       the code is absent from the font
///                                          (lower-case hexadecimal, at least
///                                          four digits, negative codes as
///                                          their 32-bit two's complement).
class QV_API VelException {
 public:
  explicit VelException(std::string text) : message(std::move(text)) {}

  /// The message text.
  std::string message;
};

}  // namespace qv
