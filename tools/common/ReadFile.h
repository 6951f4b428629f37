#pragma once
// Reading a whole input file for the tools.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace qvtools {

/// The bytes of the file at path. Throws std::invalid_argument "cannot read
/// PATH: REASON" when it cannot be opened or read (a directory opens but
/// fails on the first read).
inline std::string ReadFileBytes(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr)
    throw std::invalid_argument("cannot read " + path + ": " + std::strerror(errno));
  std::string bytes;
  char buf[4096];
  std::size_t got = 0;
  while ((got = std::fread(buf, 1, sizeof buf, file)) > 0) bytes.append(buf, got);
  const int readError = std::ferror(file) != 0 ? errno : 0;
  std::fclose(file);
  if (readError != 0)
    throw std::invalid_argument("cannot read " + path + ": " + std::strerror(readError));
  return bytes;
}

}  // namespace qvtools
