#include <png.h>

#include <utility>

#include "RgbaImage.h"

namespace qvtools {

bool ReadPng(const std::string& path, RgbaImage& image, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    error = "cannot read " + path + ": " + png.message;
    return false;
  }
  png.format = PNG_FORMAT_RGBA;
  RgbaImage read;
  read.width = static_cast<int>(png.width);
  read.height = static_cast<int>(png.height);
  read.pixels.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, read.pixels.data(), 0, nullptr)) {
    error = "cannot read " + path + ": " + png.message;
    png_image_free(&png);
    return false;
  }
  image = std::move(read);
  return true;
}

}  // namespace qvtools
