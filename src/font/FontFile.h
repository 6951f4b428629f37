#pragma once

#include <filesystem>
#include <fstream>
#include <system_error>

namespace qv::detail {

// Opens the font file at path for reading, as bytes. Only regular files:
// opening a FIFO without a writer would block, and a device such as
// /dev/zero never ends. The format is bytes: text mode would change line
// ends and, on some systems, stop at a 0x1A byte. False when path is null,
// no regular file, or cannot be opened.
inline bool OpenFontFile(const char* path, std::ifstream& file) {
  if (path == nullptr) return false;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  file.open(path, std::ios::in | std::ios::binary);
  return file.is_open();
}

}  // namespace qv::detail
