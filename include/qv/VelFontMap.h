#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

#include "qv/Export.h"

namespace qv {

/// One stroke font in memory: for every character code it covers, the
/// glyph's stroke script (decoded by VelStrokeChar::Create).
///
/// Fonts are read from the stroke-font text format: LF-separated lines,
/// where an empty line or a line starting with '*' is ignored and every other
/// line is a record "CODE SCRIPT": optional white space, a hexadecimal code
/// (read as std::istream reads an unsigned int with std::hex), white space,
/// then the script as one token up to the next white-space byte. A record
/// line without a readable code is stored under -1 with an empty script; a
/// code without a script gets an empty script; the last record for a code
/// wins. White space is 0x20 and 0x09-0x0D only.
///
/// Loading never throws for bad data and reports by its result. Every load
/// starts by emptying the map, so loads never merge.
///
/// Threads: a map may be read (looked up, copied, laid out with) from several
/// threads at once while nobody changes it; loading, clearing and assigning
/// are the caller's to serialise.
class QV_API VelFontMap {
 public:
  /// An empty map.
  VelFontMap() = default;
  /// Deep copy. Throws std::bad_alloc when memory runs out.
  VelFontMap(const VelFontMap& other) = default;
  /// Takes other's entries. Never fails.
  VelFontMap(VelFontMap&& other) noexcept = default;
  /// Deep copy; self-assignment does nothing. If memory runs out the error
  /// passes to the caller and this map is left empty.
  VelFontMap& operator=(const VelFontMap& other);
  /// Takes other's entries, freeing this map's old ones. Never fails.
  VelFontMap& operator=(VelFontMap&& other) noexcept = default;
  ~VelFontMap() = default;

  /// Loads the font file at path (a NUL-terminated byte string), read as
  /// bytes (binary mode: CR LF line ends and every byte reach the parser as
  /// they would from a stream over the same bytes). Only a regular file (or
  /// a symbolic link to one) is read: anything else (a directory, a FIFO, a
  /// device such as /dev/zero, a socket) is refused at once, without being
  /// opened, so the call never waits for a writer. Returns false, leaving
  /// the map empty, when the path is not a regular file or cannot be opened
  /// or read (a missing file, no permission, a read error, a null path) or
  /// when memory runs out while a line is parsed. The file is closed on
  /// return.
  /// Errors raised while an entry is stored (std::bad_alloc) pass to the
  /// caller; the map then keeps the entries stored before.
  bool CreateFontMap(const char* path);

  /// Loads from any input stream, reading it once up to its end or its first
  /// failure state. A stream already at end of file loads nothing and
  /// returns true. A stream that fails rather than ends is a failed load:
  /// returns false, leaving the map empty, when the stream is bad (a read
  /// error, a stream buffer that threw) or failed before its end, also when
  /// it was handed over so, and when memory runs out while a line is parsed.
  /// Exceptions the caller enabled on the stream, and std::bad_alloc while
  /// an entry is stored, pass to the caller unchanged; the map keeps the
  /// entries stored before.
  bool CreateFontMap(std::istream& stream);

  /// Loads the font compiled into the library (6,974 glyphs: ASCII, half-width
  /// katakana and JIS X 0208 kana, kanji and symbols). Returns true; false only
  /// when memory runs out while a line is parsed (the map is then empty).
  /// std::bad_alloc while the table text is built leaves the map unchanged.
  bool CreateFontMapInternal();

  /// The stored script of code (exact key, no fallback), or nullptr when the
  /// code is absent. Never fails. The pointer stays valid until the map is
  /// next changed, loaded, cleared, assigned or destroyed.
  const std::string* GetStrokeScript(std::int32_t code) const;

  /// True when the map holds at least one entry. Never fails.
  bool HasBuffer() const noexcept { return !m_map.empty(); }

  /// Removes every entry. Never fails; pointers from GetStrokeScript()
  /// become invalid.
  void Clear() noexcept { m_map.clear(); }

 private:
  // Parses one record line into code (left as given when no number can be
  // read) and script. False only when an error was raised while parsing.
  bool ReadSingleLine(std::string_view line, std::uint32_t& code, std::string& script) const;
  // Handles one line of a font text: skips empty and comment lines, stores
  // records. False when parsing the line raised an error.
  bool TakeLine(std::string_view line, std::string& script);

  std::map<std::int32_t, std::string> m_map;
};

}  // namespace qv
