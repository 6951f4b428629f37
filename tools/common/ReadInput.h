#pragma once
// Reading the files the tools take as input (texts, fonts).
#include <cstddef>
#include <string>

namespace qvtools {

// The largest input file the tools read: 16 MiB, far more than any font or
// any text that fits a picture.
constexpr std::size_t kMaxInputBytes = std::size_t{16} << 20;

// Reads the whole of the regular file at path (or the regular file a
// symbolic link names) into bytes. Anything else is refused without
// waiting: a FIFO without a writer, a device such as /dev/zero, a
// directory. False, with error set to one line naming path, when path is
// not a regular file, cannot be opened or read, or holds more than
// maxBytes.
bool ReadInputFile(const std::string& path, std::size_t maxBytes, std::string& bytes,
                   std::string& error);

}  // namespace qvtools
