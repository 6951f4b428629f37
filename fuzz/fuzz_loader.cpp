// Loads arbitrary bytes as a font and compares the map with what the
// stroke-font format says the bytes hold.
//
// The first byte picks the stream: 0 a plain stream, 1 a stream with failbit
// and badbit exceptions enabled. The rest is the font text.
#include <cstddef>
#include <cstdint>
#include <ios>
#include <map>
#include <sstream>
#include <string>

#include "FuzzCheck.h"
#include "qv/VelFontMap.h"

namespace {

// The entries the text holds: every line but empty and '*' lines is a record,
// its code read as formatted input reads a hexadecimal unsigned (kept at
// 0xFFFFFFFF when none can be read), its script the next white-space
// delimited token; the last record for a code wins.
std::map<std::int32_t, std::string> Expected(const std::string& text) {
  std::map<std::int32_t, std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line[0] == '*') continue;
    std::istringstream in(line);
    std::uint32_t code = 0xFFFFFFFFu;
    std::string script;
    unsigned int value = 0;
    if (in >> std::hex >> value) {
      code = value;
      in >> script;
    }
    out[static_cast<std::int32_t>(code)] = script;
  }
  return out;
}

void CheckMap(const qv::VelFontMap& font, const std::map<std::int32_t, std::string>& expected) {
  QV_FUZZ_CHECK(font.HasBuffer() == !expected.empty());
  for (const auto& [code, script] : expected) {
    const std::string* stored = font.GetStrokeScript(code);
    QV_FUZZ_CHECK(stored != nullptr);
    QV_FUZZ_CHECK(*stored == script);
  }
  // Keys the loader falls back to, a misread number would give, or the
  // earlier load stored.
  for (const std::int32_t probe : {-1, -2, 0, 0x41, 0x7FFF}) {
    if (expected.count(probe) == 0) QV_FUZZ_CHECK(font.GetStrokeScript(probe) == nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool exceptions = (data[0] & 1) != 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::map<std::int32_t, std::string> expected = Expected(text);

  // Start from a filled map: every load must begin by emptying it.
  qv::VelFontMap font;
  {
    std::istringstream old("7FFF abc\n-2 x\n");
    QV_FUZZ_CHECK(font.CreateFontMap(old));
  }

  std::istringstream in(text);
  if (!exceptions) {
    QV_FUZZ_CHECK(font.CreateFontMap(in));
  } else {
    in.exceptions(std::ios::failbit | std::ios::badbit);
    // Reading past a final LF (or an empty text) extracts nothing and sets
    // failbit, which now throws; every line read before stays stored.
    const bool throws = text.empty() || text.back() == '\n';
    bool threw = false;
    try {
      QV_FUZZ_CHECK(font.CreateFontMap(in));
    } catch (const std::ios::failure&) {
      threw = true;
    }
    QV_FUZZ_CHECK(threw == throws);
  }
  CheckMap(font, expected);

  // A copy holds the same entries and shares nothing.
  qv::VelFontMap copy = font;
  font.Clear();
  QV_FUZZ_CHECK(!font.HasBuffer());
  CheckMap(copy, expected);
  return 0;
}
