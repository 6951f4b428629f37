#include "qv/VelFontMap.h"

#include <cstring>
#include <fstream>
#include <istream>
#include <utility>

#include "font/BuiltinFont.h"
#include "font/FontFile.h"
#include "font/RecordParser.h"

namespace qv {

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
  std::ifstream file;
  if (!detail::OpenFontFile(path, file)) return false;
  return CreateFontMap(file);
}

bool VelFontMap::CreateFontMap(std::istream& stream) {
  Clear();
  if (stream.bad()) return false;
  if (stream.eof()) return true;
  std::string line;
  std::string script;
  do {
    std::getline(stream, line);
    if (!TakeLine(line, script)) return false;
  } while (stream.good());
  // Reaching the end sets eofbit (and failbit when the last line was
  // empty); a stream that failed before its end, or went bad (a read error,
  // its buffer threw), lost the rest of the font.
  if (stream.bad() || !stream.eof()) {
    Clear();
    return false;
  }
  return true;
}

bool VelFontMap::CreateFontMapInternal() {
  std::string text;
  text.reserve(detail::kBuiltinFontLinesBytes);
  for (std::size_t i = 0; i < detail::kBuiltinFontLinesCount; ++i) {
    text.append(detail::kBuiltinFontLines[i]);
    text.push_back('\n');
  }
  // The text is in memory, so its lines are taken in place rather than
  // copied out through a stream; the result is the same as loading it from
  // a stream over the text.
  Clear();
  std::string script;
  for (std::string_view rest = text; !rest.empty();) {
    const std::size_t lf = rest.find('\n');
    if (!TakeLine(rest.substr(0, lf), script)) return false;
    rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
  }
  return true;
}

bool VelFontMap::TakeLine(std::string_view line, std::string& script) {
  if (!detail::IsRecordLine(line)) return true;
  std::uint32_t code = 0xFFFFFFFFu;
  script.clear();
  if (!ReadSingleLine(line, code, script)) {
    Clear();
    return false;
  }
  // Fonts list their records in ascending order, so the end is the right
  // hint; a repeated code takes the later script.
  m_map.insert_or_assign(m_map.end(), static_cast<std::int32_t>(code), std::move(script));
  return true;
}

const std::string* VelFontMap::GetStrokeScript(std::int32_t code) const {
  const auto it = m_map.find(code);
  return it == m_map.end() ? nullptr : &it->second;
}

// A member by design, so that the parsing sits with the map it fills.
// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
bool VelFontMap::ReadSingleLine(std::string_view line, std::uint32_t& code,
                                std::string& script) const {
  try {
    (void)detail::ParseRecordLine(line.data(), line.data() + line.size(), code, script);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace qv
