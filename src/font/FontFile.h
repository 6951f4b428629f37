#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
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

// Reads the whole font file at path, of at most maxBytes bytes, into bytes.
// False, with reason saying why, when it cannot be opened (as OpenFontFile),
// is larger, or fails while being read. Read with the C library's streams,
// so that an import pulls in no iostreams (the browser builds are smaller).
inline bool ReadFontFile(const char* path, std::size_t maxBytes, std::string& bytes,
                         std::string& reason) {
  std::error_code error;
  std::FILE* file = path != nullptr && std::filesystem::is_regular_file(path, error)
                        ? std::fopen(path, "rb")
                        : nullptr;
  if (file == nullptr) {
    reason = path == nullptr                                  ? "no path given"
             : !std::filesystem::exists(path, error)          ? "no such file"
             : !std::filesystem::is_regular_file(path, error) ? "not a regular file"
                                                              : "cannot be opened";
    return false;
  }
  bytes.clear();
  char buffer[65536];
  bool ok = true;
  for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    if (bytes.size() + n > maxBytes) {
      reason = "larger than " + std::to_string(maxBytes) + " bytes";
      ok = false;
      break;
    }
    bytes.append(buffer, n);
  }
  if (ok && std::ferror(file) != 0) {
    reason = "cannot be read";
    ok = false;
  }
  // Read only: a failed close loses nothing that was read.
  (void)std::fclose(file);  // NOLINT(cppcoreguidelines-owning-memory): closed on every path
  return ok;
}

}  // namespace qv::detail
