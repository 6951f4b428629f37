#include "FontCheck.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>

#include "font/RecordParser.h"
#include "glyph/StrokeScript.h"
#include "qv/VelFontMap.h"

namespace qvfont {
namespace {

std::string Hex(std::uint32_t value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*X", digits, static_cast<unsigned>(value));
  return buffer;
}

std::string LineList(const std::vector<std::size_t>& lines, std::size_t except) {
  std::string out;
  for (std::size_t l : lines) {
    if (l == except) continue;
    if (!out.empty()) out += ", ";
    out += std::to_string(l);
  }
  return out;
}

}  // namespace

Record ParseRecord(const std::string& line) {
  Record r;
  std::uint32_t code = 0xFFFFFFFFu;
  const qv::detail::RecordLine read =
      qv::detail::ParseRecordLine(line.data(), line.data() + line.size(), code, r.script);
  r.hasCode = read.hasCode;
  r.code = code;
  r.scriptAt = read.scriptAt;
  return r;
}

bool LoaderAgrees(const std::string& line, const Record& record) {
  qv::VelFontMap map;
  std::istringstream in(line);
  if (!map.CreateFontMap(in)) return false;
  const std::string* script = map.GetStrokeScript(static_cast<std::int32_t>(record.code));
  return script != nullptr && *script == record.script;
}

CheckReport CheckFont(const std::string& text) {
  CheckReport report;
  std::map<std::uint32_t, std::vector<std::size_t>> seen;  // code -> its lines
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const std::size_t number = ++report.lines;
    if (!qv::detail::IsRecordLine(line)) continue;
    ++report.records;

    const Record r = ParseRecord(line);
    if (!LoaderAgrees(line, r)) {
      throw std::runtime_error("line " + std::to_string(number) +
                               " is read differently by the library's loader");
    }
    if (r.code == 0xFFFFFFFFu) {
      report.problems.push_back(
          {Problem::kNoCode, number,
           r.hasCode ? "code FFFFFFFF is stored under key -1, which layout never looks up"
                     : "no readable code: stored under key -1, which layout never looks up"});
      continue;
    }
    seen[r.code].push_back(number);
    if (r.script.empty()) {
      report.problems.push_back(
          {Problem::kNoScript, number, "code " + Hex(r.code, 4) + " has no script"});
    }
    std::string bad;
    for (std::size_t i = 0; i < r.script.size(); ++i) {
      const auto b = static_cast<unsigned char>(r.script[i]);
      if (qv::detail::IsStrokeByte(b)) continue;
      bad += (bad.empty() ? "" : ", ") + std::string("0x") + Hex(b, 2) + " at column " +
             std::to_string(r.scriptAt + i + 1);
    }
    if (!bad.empty()) {
      report.problems.push_back(
          {Problem::kBadBytes, number,
           "code " + Hex(r.code, 4) + ": script bytes outside the alphabet: " + bad});
    }
  }
  report.codes = seen.size();

  // Every repeated record, told where the others are and which one wins.
  for (const auto& [code, lines] : seen) {
    if (lines.size() < 2) continue;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      report.problems.push_back({Problem::kDuplicate, lines[i],
                                 "code " + Hex(code, 4) + " given again (also on line" +
                                     (lines.size() > 2 ? "s " : " ") + LineList(lines, lines[i]) +
                                     "); the last, line " + std::to_string(lines.back()) +
                                     ", wins"});
    }
  }
  std::stable_sort(report.problems.begin(), report.problems.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
  return report;
}

std::string CheckReport::Summary() const {
  std::size_t counts[4] = {0, 0, 0, 0};
  for (const Problem& p : problems) ++counts[p.kind];
  std::string out = std::to_string(lines) + " lines, " + std::to_string(records) + " records, " +
                    std::to_string(codes) + " codes: ";
  if (problems.empty()) return out + "no problems";
  return out + std::to_string(problems.size()) + " problems (" + std::to_string(counts[0]) +
         " without a code, " + std::to_string(counts[1]) + " without a script, " +
         std::to_string(counts[2]) + " repeated codes, " + std::to_string(counts[3]) +
         " with bytes outside the alphabet)";
}

}  // namespace qvfont
