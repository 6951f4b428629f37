#include "PageText.h"

#include <map>

#include "qv/Utf8.h"
#include "qv/VelException.h"
#include "qv/VelString.h"

namespace qvweb {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Whether the default font lays out the converted character, remembered per
// character: a text repeats most of its characters.
bool HasGlyph(const std::string& shiftJis, std::map<std::string, bool>& known) {
  const auto it = known.find(shiftJis);
  if (it != known.end()) return it->second;
  bool ok = true;
  try {
    const qv::VelString probe(shiftJis);
  } catch (const qv::VelException&) {
    ok = false;
  }
  known.emplace(shiftJis, ok);
  return ok;
}

}  // namespace

PageText PreparePageText(std::string_view utf8) {
  PageText text;
  std::map<std::string, bool> known;
  std::string converted;
  for (std::size_t begin = 0; begin < utf8.size();) {
    // One character: a lead byte and the continuation bytes after it (an
    // ill-formed piece is replaced by the conversion and counted the same).
    std::size_t end = begin + 1;
    while (end < utf8.size() && IsContinuation(static_cast<unsigned char>(utf8[end]))) ++end;
    const std::string_view piece = utf8.substr(begin, end - begin);
    begin = end;
    const qv::Utf8Conversion r = qv::ConvertUtf8ToShiftJis(piece, converted);
    if (converted == std::string_view("\0", 1)) continue;  // would end the text
    if (r.replaced == 0 && HasGlyph(converted, known)) {
      text.shiftJis += converted;
      continue;
    }
    ++text.replaced;
    text.shiftJis += '?';
    if (text.missing.find(piece) == std::string::npos) text.missing += piece;
  }
  return text;
}

}  // namespace qvweb
