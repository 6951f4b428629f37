#include "qv/VelFontMap.h"

#include <cstring>
#include <fstream>
#include <istream>
#include <streambuf>
#include <utility>

#include "font/BuiltinFont.h"
#include "font/RecordParser.h"

namespace qv {
namespace {

// Serves a caller's buffer to an istream without copying it.
class MemoryBuffer : public std::streambuf {
 public:
  MemoryBuffer(char* data, std::size_t size) { setg(data, data, data + size); }
};

}  // namespace

VelFontMap& VelFontMap::operator=(const VelFontMap& other) {
  if (this != &other) {
    try {
      m_map = other.m_map;
    } catch (...) {
      m_map.clear();
      throw;
    }
  }
  return *this;
}

bool VelFontMap::CreateFontMap(const char* path) {
  Clear();
  if (path == nullptr) return false;
  std::ifstream file(path, std::ios::in);
  if (!file.is_open()) return false;
  const bool loaded = CreateFontMap(file);
  // A path that opens but cannot be read (a directory, an I/O error) is a
  // file that could not be loaded, not an empty font.
  if (file.bad()) {
    Clear();
    return false;
  }
  return loaded;
}

bool VelFontMap::CreateFontMap(std::istream& stream) {
  Clear();
  if (stream.eof()) return true;
  std::string line;
  std::string script;
  do {
    std::getline(stream, line);
    if (!line.empty() && line[0] != '*') {
      std::uint32_t code = 0xFFFFFFFFu;
      script.clear();
      if (!ReadSingleLine(line, code, script)) {
        Clear();
        return false;
      }
      // Fonts list their records in ascending order, so the end is the
      // right hint; a repeated code takes the later script.
      m_map.insert_or_assign(m_map.end(), static_cast<std::int32_t>(code), std::move(script));
    }
  } while (stream.good());
  return true;
}

bool VelFontMap::CreateFontMapInternal() {
  std::string text;
  text.reserve(detail::kBuiltinFontLinesBytes);
  for (std::size_t i = 0; i < detail::kBuiltinFontLinesCount; ++i) {
    text.append(detail::kBuiltinFontLines[i]);
    text.push_back('\n');
  }
  MemoryBuffer buffer(text.data(), text.size());
  std::istream stream(&buffer);
  return CreateFontMap(stream);
}

const std::string* VelFontMap::GetStrokeScript(std::int32_t code) const {
  const auto it = m_map.find(code);
  return it == m_map.end() ? nullptr : &it->second;
}

// A member by design, so that the parsing sits with the map it fills.
// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
bool VelFontMap::ReadSingleLine(const std::string& line, std::uint32_t& code,
                                std::string& script) const {
  try {
    detail::ParseRecordLine(line.data(), line.data() + line.size(), code, script);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace qv
