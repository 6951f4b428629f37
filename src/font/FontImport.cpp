// CodePointFont::Import: the file's bytes, its format told by their
// content, and the importer of that format.
#include <filesystem>
#include <string>

#include "font/CodePointFontBuilder.h"
#include "font/FontFile.h"
#include "font/GlyphSink.h"
#include "font/Importers.h"
#include "font/RecordParser.h"
#include "font/TextLines.h"
#include "qv/CodePointFont.h"
#include "qv/FontFormat.h"

namespace qv {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// Record lines of a stroke-font text that detection looks at.
constexpr int kRecordLinesLooked = 16;

// Whether line is a record of the stroke-font text format as its writers
// write them: "U+" and a code point, or a hexadecimal code followed by
// white space or nothing.
bool IsStrokeFontRecord(std::string_view line) {
  if (detail::IsCodePointRecord(line)) {
    detail::CodePointRecord record;
    return detail::ParseCodePointRecord(line, record);
  }
  std::size_t at = 0;
  while (at < line.size() && detail::IsRecordSpace(static_cast<unsigned char>(line[at]))) ++at;
  char32_t code = 0;
  return detail::ReadHex(line, at, 8, code) &&
         (at == line.size() || detail::IsRecordSpace(static_cast<unsigned char>(line[at])));
}

// Whether the SVG text has a <font> element (with or without a prefix).
bool HasFontElement(std::string_view text) {
  for (std::size_t at = text.find("font"); at != std::string_view::npos;
       at = text.find("font", at + 1)) {
    const bool opened = at > 0 && (text[at - 1] == '<' || text[at - 1] == ':');
    const char after = at + 4 < text.size() ? text[at + 4] : '\0';
    if (opened && (detail::IsTextSpace(after) || after == '>' || after == '/')) return true;
  }
  return false;
}

// The font's name from its path: the file name without folder and extension.
std::string NameOf(const char* path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

FontFormat DetectFontFormat(std::string_view bytes) noexcept {
  if (bytes.compare(0, kUtf8Mark.size(), kUtf8Mark) == 0) bytes.remove_prefix(kUtf8Mark.size());
  const std::string_view start = detail::Trimmed(bytes);
  if (start.empty()) return FontFormat::kUnknown;
  if (start[0] == '<') return HasFontElement(bytes) ? FontFormat::kSvg : FontFormat::kUnknown;
  detail::TextLines lines(bytes);
  std::string_view line;
  int records = 0;
  bool strokeFont = false;
  while (lines.Next(line)) {
    const std::string_view trimmed = detail::Trimmed(line);
    if (lines.Number() == 1 && line.compare(0, 12, "hershey-map ") == 0)
      return FontFormat::kHersheyMap;
    if (trimmed.empty()) continue;
    if (records == 0) {
      // The first line that is no comment of either text format decides,
      // but for the stroke-font text, whose next lines must agree.
      if (trimmed[0] == '#') continue;
      if (trimmed[0] == '[') return FontFormat::kLibreCad;
      if (detail::LooksLikeHersheyRecord(line)) return FontFormat::kHershey;
    }
    if (line[0] == '*') continue;
    if (!IsStrokeFontRecord(line)) return FontFormat::kUnknown;
    strokeFont = true;
    if (++records == kRecordLinesLooked) break;
  }
  return strokeFont ? FontFormat::kStrokeFontText : FontFormat::kUnknown;
}

const char* GetFontFormatName(FontFormat format) noexcept {
  switch (format) {
    case FontFormat::kStrokeFontText:
      return "stroke-font text";
    case FontFormat::kHershey:
      return "Hershey";
    case FontFormat::kLibreCad:
      return "LibreCAD";
    case FontFormat::kSvg:
      return "SVG";
    case FontFormat::kHersheyMap:
      return "Hershey map";
    case FontFormat::kUnknown:
      break;
  }
  return "unknown";
}

namespace {

bool ImportBytes(std::string_view bytes, FontFormat format, std::string_view name,
                 std::string_view folder, CodePointFont& font) {
  if (bytes.compare(0, kUtf8Mark.size(), kUtf8Mark) == 0) bytes.remove_prefix(kUtf8Mark.size());
  if (format == FontFormat::kUnknown) format = DetectFontFormat(bytes);
  using detail::GlyphSink;
  if (bytes.size() > detail::kMaxFontFileBytes)
    return GlyphSink::FailImport(
        font, "larger than " + std::to_string(detail::kMaxFontFileBytes) + " bytes");
  switch (format) {
    case FontFormat::kHershey:
      return detail::ImportHershey(bytes, name, font);
    case FontFormat::kLibreCad:
      return detail::ImportLibreCad(bytes, name, font);
    case FontFormat::kSvg:
      return detail::ImportSvg(bytes, name, font);
    case FontFormat::kHersheyMap:
      return detail::ImportHersheyMap(bytes, name, folder, font);
    case FontFormat::kStrokeFontText:
      font.Load(bytes);
      if (font.GetGlyphCount() == 0) return GlyphSink::FailImport(font, "no glyph in the file");
      font.SetName(std::string(name));
      return true;
    case FontFormat::kUnknown:
      break;
  }
  return GlyphSink::FailImport(
      font,
      "not a font of a known format (Hershey .jhf, LibreCAD .lff, SVG font, Hershey map, "
      "stroke-font text)");
}

}  // namespace

bool CodePointFont::Import(std::string_view bytes, FontFormat format, std::string_view name) {
  return ImportBytes(bytes, format, name, {}, *this);
}

bool CodePointFont::Import(const char* path) {
  std::string bytes;
  std::string reason;
  if (!detail::ReadFontFile(path, detail::kMaxFontFileBytes, bytes, reason))
    return detail::GlyphSink::FailImport(*this, reason);
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return ImportBytes(bytes, FontFormat::kUnknown, NameOf(path), folder, *this);
}

}  // namespace qv
