#pragma once
// Reading a whole input file for the tools.
#include <stdexcept>
#include <string>

#include "ReadInput.h"

namespace qvtools {

/// The bytes of the regular file at path, at most kMaxInputBytes of them
/// (see ReadInputFile). Throws std::invalid_argument "cannot read PATH:
/// REASON" otherwise: a FIFO, a device or a
/// directory is refused without waiting.
inline std::string ReadFileBytes(const std::string& path) {
  std::string bytes;
  std::string error;
  if (!ReadInputFile(path, kMaxInputBytes, bytes, error)) throw std::invalid_argument(error);
  return bytes;
}

}  // namespace qvtools
