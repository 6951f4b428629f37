// Text block layout: decode every glyph once into one flat segment list,
// break the paragraphs into lines, then place the glyphs line by line.
#include "qv/TextBlock.h"

#include <algorithm>
#include <cstring>

#include "block/CharClass.h"
#include "block/LineBreaker.h"
#include "glyph/GlyphErrors.h"
#include "glyph/StrokeScript.h"
#include "qv/VelDefaultFont.h"
#include "qv/VelFontMap.h"
#include "text/Metrics.h"
#include "text/ShiftJis.h"

namespace qv {
namespace {

using detail::BlockLine;
using detail::BlockUnit;
using detail::Orientation;

bool IsLineBreak(unsigned char b) { return b == '\r' || b == '\n'; }
bool IsAsciiDigit(unsigned char b) { return b >= '0' && b <= '9'; }

// Where glyphs sit in a vertical column's 34-unit cell (the 30 x 32 glyph
// cell centred across the column), relative to the column's left edge and
// the cell's top.
constexpr std::int32_t kColumnWidth = detail::kLinePitch;
constexpr std::int32_t kUprightX = detail::kGlyphOffsetX;        // 30 wide in 34
constexpr std::int32_t kTurnedX = 1;                             // 32 high in 34, turned
constexpr std::int32_t kTurnedTop = detail::kGlyphOffsetX;       // a turned glyph's X 0, below the top
constexpr std::int32_t kStopShiftX = 16;                         // 、。，． to the upper right
constexpr std::int32_t kStopShiftY = 20;
constexpr std::int32_t kSmallKanaShift = 3;                      // small kana right and up

// The first reservation of the flat segment list, per byte of text: the
// built-in font averages about 8 segments per glyph.
constexpr std::size_t kSegmentsPerCharacter = 8;

}  // namespace

TextBlock::TextBlock(const std::string& text, const TextBlockOptions& options)
    : TextBlock(text, options, VelDefaultFont::GetFont()) {}

TextBlock::TextBlock(const std::string& text, const TextBlockOptions& options,
                     const VelFontMap& font) {
  // Up to the first NUL, as VelString.
  LayOut(text.c_str(), options, font);
}

void TextBlock::LayOut(const char* text, const TextBlockOptions& options, const VelFontMap& font) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const auto len = static_cast<std::uint32_t>(std::strlen(text));
  const bool vertical = options.writingMode == WritingMode::kVertical;
  const std::uint32_t combine =
      vertical && options.combineDigits > 0 ? static_cast<std::uint32_t>(options.combineDigits) : 0;

  // Pass 1: units and their glyphs, looked up in text order (so the first
  // missing glyph is the one reported); paragraphs broken as they end.
  struct Found {
    std::int32_t code;
    std::uint32_t byteOffset;
    std::uint32_t firstSegment;
    std::uint32_t segmentCount;
  };
  std::vector<Found> found;  // per glyph
  std::vector<BlockUnit> units;
  std::vector<BlockLine> lines;
  units.reserve(len);
  found.reserve(len);

  const auto lookUp = [&](std::int32_t code, std::uint32_t pos) {
    if (!font.HasBuffer()) throw detail::FontNotInitialized();
    const std::string* script = font.GetStrokeScript(code);
    if (script == nullptr) throw detail::GlyphNotFound(code);
    // The decoder reserves exactly what it appends; growing here first keeps
    // the flat list's growth geometric, from a guess of a few segments per
    // character.
    const std::size_t size = m_segments.size();
    if (m_segments.capacity() - size < script->size())
      m_segments.reserve(std::max({2 * m_segments.capacity(), size + script->size(),
                                   std::size_t{kSegmentsPerCharacter} * len}));
    detail::DecodeStrokeScript(*script, m_segments);
    // Fields stored one by one: a temporary copied in whole would be read
    // back wider than it was written, which stalls the store forwarding.
    Found& f = found.emplace_back();
    f.code = code;
    f.byteOffset = pos;
    f.firstSegment = static_cast<std::uint32_t>(size);
    f.segmentCount = static_cast<std::uint32_t>(m_segments.size() - size);
  };
  const auto addUnit = [&](std::uint32_t begin, std::uint32_t end, std::uint32_t glyphs,
                           std::int32_t advance, std::uint16_t charClass, BlockUnit::Kind kind,
                           bool multibyte, bool asciiWord) {
    const auto first = static_cast<std::uint32_t>(found.size()) - glyphs;
    BlockUnit& u = units.emplace_back();
    u.begin = begin;
    u.end = end;
    u.firstGlyph = first;
    u.glyphCount = glyphs;
    u.advance = advance;
    u.charClass = charClass;
    u.kind = kind;
    u.multibyte = multibyte;
    u.asciiWord = asciiWord;
  };

  std::uint32_t paragraphUnit = 0;
  std::uint32_t paragraphByte = 0;
  std::uint32_t longDigitsEnd = 0;  // digits before this are turned one by one
  for (std::uint32_t pos = 0; pos < len;) {
    const unsigned char b = bytes[pos];
    if (detail::IsShiftJisLeadByte(b)) {
      // The trail byte may be the terminating NUL; nothing beyond it is read.
      const std::int32_t code = detail::ShiftJisToJis(b, bytes[pos + 1]);
      lookUp(code, pos);
      const std::uint32_t end = std::min(pos + 2, len);
      addUnit(pos, end, 1, detail::kDoubleAdvance, detail::CharClassOf(code, true),
              BlockUnit::kGlyph, true, false);
      pos = end;
    } else if (IsLineBreak(b)) {
      detail::BreakParagraph(units, paragraphUnit, static_cast<std::uint32_t>(units.size()),
                             paragraphByte, options, lines);
      paragraphUnit = static_cast<std::uint32_t>(units.size());
      pos += pos + 1 < len && IsLineBreak(bytes[pos + 1]) ? 2 : 1;
      paragraphByte = pos;
    } else if (b == '\t') {
      lookUp(0x20, pos);
      // The second space shares the first one's segments.
      found.push_back(found.back());
      addUnit(pos, pos + 1, 2, detail::kTabAdvance, detail::CharClassOf(0x20, false),
              BlockUnit::kSpace, false, false);
      ++pos;
    } else if (combine != 0 && IsAsciiDigit(b) && pos >= longDigitsEnd) {
      std::uint32_t end = pos;
      while (end < len && IsAsciiDigit(bytes[end])) ++end;
      if (end - pos > combine) {
        longDigitsEnd = end;  // too long to combine: turned like other letters
        continue;
      }
      for (std::uint32_t i = pos; i < end; ++i) lookUp(bytes[i], i);
      addUnit(pos, end, end - pos, kColumnWidth, detail::CharClassOf(b, false),
              BlockUnit::kDigits, false, true);
      pos = end;
    } else {
      lookUp(b, pos);
      addUnit(pos, pos + 1, 1, detail::kSingleAdvance, detail::CharClassOf(b, false),
              b == ' ' ? BlockUnit::kSpace : BlockUnit::kGlyph, false, b > 0x20 && b < 0x7F);
      ++pos;
    }
  }
  if (len != 0)
    detail::BreakParagraph(units, paragraphUnit, static_cast<std::uint32_t>(units.size()),
                           paragraphByte, options, lines);

  // Pass 2: alignment and the frame.
  const bool wrapping = options.maxLineLength > 0.0f;
  double within = wrapping ? static_cast<double>(options.maxLineLength) : 0.0;
  if (!wrapping)
    for (const BlockLine& line : lines)
      within = std::max(within, static_cast<double>(line.length - line.hang));
  const double share = options.align == TextAlign::kCenter ? 0.5
                       : options.align == TextAlign::kEnd  ? 1.0
                                                           : 0.0;
  std::vector<double> offsets(lines.size());
  double extent = options.align == TextAlign::kStart ? 0.0 : within;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const BlockLine& line = lines[k];
    offsets[k] = std::max(0.0, (within - static_cast<double>(line.length - line.hang)) * share);
    extent = std::max(extent, offsets[k] + static_cast<double>(line.length));
  }
  const double across = static_cast<double>(lines.size()) * detail::kLinePitch;
  m_width = static_cast<float>(vertical ? across : extent);
  m_height = static_cast<float>(vertical ? extent : across);

  // Pass 3: placement, in text order. Glyphs of dropped spaces are left
  // out.
  m_lines.reserve(lines.size());
  m_glyphs.resize(found.size());
  m_glyphSegments.resize(found.size());
  std::size_t kept = 0;
  std::uint64_t segmentTotal = 0;
  const auto place = [&](std::uint32_t glyph, std::uint32_t line, double x, double y, int turns,
                         float scaleX) {
    PlacedGlyph& g = m_glyphs[kept];
    g.code = found[glyph].code;
    g.byteOffset = found[glyph].byteOffset;
    g.line = line;
    g.x = static_cast<float>(x);
    g.y = static_cast<float>(y);
    g.quarterTurns = turns;
    g.scaleX = scaleX;
    m_glyphSegments[kept] = {found[glyph].firstSegment, found[glyph].segmentCount};
    segmentTotal += found[glyph].segmentCount;
    ++kept;
  };
  const double height = m_height;
  for (std::uint32_t k = 0; k < lines.size(); ++k) {
    const BlockLine& line = lines[k];
    m_lines.emplace_back(line.begin, line.end);
    std::int64_t pen = 0;
    if (!vertical) {
      // Exactly VelString's places: cell origin (2 + pen, height - 34 (k + 1)).
      const double y = static_cast<double>(m_height) - detail::kLinePitch * (k + 1.0);
      for (std::uint32_t i = line.firstUnit; i < line.endUnit; ++i) {
        const BlockUnit& u = units[i];
        for (std::uint32_t g = 0; g < u.glyphCount; ++g)
          place(u.firstGlyph + g, k,
                offsets[k] + static_cast<double>(detail::kGlyphOffsetX + pen +
                                                 g * detail::kSingleAdvance),
                y, 0, 1.0f);
        pen += u.advance;
      }
      continue;
    }
    const double left = static_cast<double>(m_width) - kColumnWidth * (k + 1.0);
    for (std::uint32_t i = line.firstUnit; i < line.endUnit; ++i) {
      const BlockUnit& u = units[i];
      const double top = height - offsets[k] - static_cast<double>(pen);
      const Orientation orientation = detail::OrientationOf(u.charClass);
      if (u.kind == BlockUnit::kDigits) {
        // Side by side in one cell, narrowed to fit it.
        const double n = u.glyphCount;
        const double scale = std::min(1.0, kColumnWidth / (detail::kSingleAdvance * n));
        const double start = left + (kColumnWidth - detail::kSingleAdvance * n * scale) / 2;
        for (std::uint32_t g = 0; g < u.glyphCount; ++g)
          place(u.firstGlyph + g, k,
                start + scale * (detail::kSingleAdvance * g + detail::kGlyphOffsetX),
                top - kColumnWidth, 0, static_cast<float>(scale));
      } else if (!u.multibyte || orientation == Orientation::kRotated ||
                 orientation == Orientation::kRotatedVertical) {
        for (std::uint32_t g = 0; g < u.glyphCount; ++g)
          place(u.firstGlyph + g, k, left + kTurnedX,
                top - kTurnedTop - static_cast<double>(g) * detail::kSingleAdvance, 1, 1.0f);
      } else {
        double dx = 0;
        double dy = 0;
        if (orientation == Orientation::kUprightShifted) {
          if ((u.charClass & detail::kHang) != 0) {
            dx = kStopShiftX;
            dy = kStopShiftY;
          } else if ((u.charClass & detail::kStrictOnly) != 0) {
            dx = dy = kSmallKanaShift;
          }
        }
        place(u.firstGlyph, k, left + kUprightX + dx, top - kColumnWidth + dy, 0, 1.0f);
      }
      pen += u.advance;
    }
  }
  m_glyphs.resize(kept);
  m_glyphSegments.resize(kept);
  m_segmentTotal = static_cast<std::uint32_t>(segmentTotal);
}

}  // namespace qv
