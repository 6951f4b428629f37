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

  // Pass 1: units and their glyphs, decoded in text order (so the first
  // missing glyph is the one reported); paragraphs broken as they end.
  struct Decoded {
    std::int32_t code;
    std::uint32_t byteOffset;
  };
  std::vector<Decoded> decoded;
  std::vector<std::uint32_t> segmentBegin;
  std::vector<std::uint32_t> segmentCount;
  std::vector<BlockUnit> units;
  std::vector<BlockLine> lines;
  units.reserve(len);
  decoded.reserve(len);
  segmentBegin.reserve(len);
  segmentCount.reserve(len);

  const auto decode = [&](std::int32_t code, std::uint32_t pos) {
    if (!font.HasBuffer()) throw detail::FontNotInitialized();
    const std::string* script = font.GetStrokeScript(code);
    if (script == nullptr) throw detail::GlyphNotFound(code);
    // The decoder reserves exactly what it appends; growing here first keeps
    // the flat list's growth geometric.
    if (m_segments.capacity() - m_segments.size() < script->size())
      m_segments.reserve(std::max(2 * m_segments.capacity(), m_segments.size() + script->size()));
    const auto begin = static_cast<std::uint32_t>(m_segments.size());
    detail::DecodeStrokeScript(*script, m_segments);
    decoded.push_back(Decoded{code, pos});
    segmentBegin.push_back(begin);
    segmentCount.push_back(static_cast<std::uint32_t>(m_segments.size()) - begin);
  };
  const auto addUnit = [&](std::uint32_t begin, std::uint32_t end, std::uint32_t glyphs,
                           std::int32_t advance, std::uint16_t charClass, BlockUnit::Kind kind,
                           bool multibyte, bool asciiWord) {
    const auto first = static_cast<std::uint32_t>(decoded.size()) - glyphs;
    units.push_back(
        BlockUnit{begin, end, first, glyphs, advance, charClass, kind, multibyte, asciiWord});
  };

  std::uint32_t paragraphUnit = 0;
  std::uint32_t paragraphByte = 0;
  std::uint32_t longDigitsEnd = 0;  // digits before this are turned one by one
  for (std::uint32_t pos = 0; pos < len;) {
    const unsigned char b = bytes[pos];
    if (detail::IsShiftJisLeadByte(b)) {
      // The trail byte may be the terminating NUL; nothing beyond it is read.
      const std::int32_t code = detail::ShiftJisToJis(b, bytes[pos + 1]);
      decode(code, pos);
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
      decode(0x20, pos);
      // The second space shares the first one's segments.
      decoded.push_back(decoded.back());
      segmentBegin.push_back(segmentBegin.back());
      segmentCount.push_back(segmentCount.back());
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
      for (std::uint32_t i = pos; i < end; ++i) decode(bytes[i], i);
      addUnit(pos, end, end - pos, kColumnWidth, detail::CharClassOf(b, false),
              BlockUnit::kDigits, false, true);
      pos = end;
    } else {
      decode(b, pos);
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

  // Pass 3: placement, in text order.
  m_glyphs.reserve(decoded.size());
  m_segmentBegin.reserve(decoded.size());
  m_segmentCount.reserve(decoded.size());
  m_lines.reserve(lines.size());
  std::uint64_t segmentTotal = 0;
  const auto place = [&](std::uint32_t glyph, std::uint32_t line, double x, double y, int turns,
                         float scaleX) {
    m_glyphs.push_back(PlacedGlyph{decoded[glyph].code, decoded[glyph].byteOffset, line,
                                   static_cast<float>(x), static_cast<float>(y), turns, scaleX});
    m_segmentBegin.push_back(segmentBegin[glyph]);
    m_segmentCount.push_back(segmentCount[glyph]);
    segmentTotal += segmentCount[glyph];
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
  m_segmentTotal = static_cast<std::uint32_t>(segmentTotal);
}

}  // namespace qv
