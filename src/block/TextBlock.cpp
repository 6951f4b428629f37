// Text block layout: decode every glyph once into one flat segment list,
// break the paragraphs into lines, then place the glyphs line by line.
#include "qv/TextBlock.h"

#include <algorithm>
#include <cstring>

#include "block/BlockText.h"
#include "block/CharClass.h"
#include "block/LineBreaker.h"
#include "block/Utf8Reader.h"
#include "glyph/GlyphErrors.h"
#include "glyph/StrokeScript.h"
#include "qv/FontChain.h"
#include "qv/VelDefaultFont.h"
#include "qv/VelFontMap.h"
#include "text/Metrics.h"
#include "text/ShiftJis.h"

namespace qv {
namespace {

using detail::BlockLine;
using detail::BlockUnit;
using detail::Orientation;

bool IsAsciiDigit(unsigned char b) { return b >= '0' && b <= '9'; }

// Where glyphs sit in a vertical column's 34-unit cell (the 30 x 32 glyph
// cell centred across the column), relative to the column's left edge and
// the cell's top.
constexpr std::int32_t kColumnWidth = detail::kLinePitch;
constexpr std::int32_t kUprightX = detail::kGlyphOffsetX;   // 30 wide in 34
constexpr std::int32_t kTurnedX = 1;                        // 32 high in 34, turned
constexpr std::int32_t kTurnedTop = detail::kGlyphOffsetX;  // a turned glyph's X 0, below the top
constexpr std::int32_t kStopShiftX = 16;                    // 、。，． to the upper right
constexpr std::int32_t kStopShiftY = 20;
constexpr std::int32_t kSmallKanaShift = 3;  // small kana right and up

using Found = detail::FoundGlyph;

// Pass 1: the text's units and their glyphs, looked up and decoded in text
// order (so the first missing glyph is the one reported), the paragraphs
// broken into lines as they end.
class Reader {
 public:
  Reader(const char* text, const TextBlockOptions& options, const VelFontMap& font,
         std::vector<Segment2i>& segments, detail::BlockText& out)
      : units(out.units),
        found(out.found),
        lines(out.lines),
        bytes_(reinterpret_cast<const unsigned char*>(text)),
        len_(static_cast<std::uint32_t>(std::strlen(text))),
        options_(options),
        font_(font),
        segments_(segments) {
    units.reserve(len_);
    found.reserve(len_);
  }

  void Read() {
    const std::uint32_t combine =
        options_.writingMode == WritingMode::kVertical
            ? static_cast<std::uint32_t>(std::max(options_.combineDigits, 0))
            : 0;
    std::uint32_t paragraphUnit = 0;
    std::uint32_t paragraphByte = 0;
    std::uint32_t longDigitsEnd = 0;  // digits before this are turned one by one
    for (std::uint32_t pos = 0; pos < len_;) {
      const unsigned char b = bytes_[pos];
      if (detail::IsShiftJisLeadByte(b)) {
        // The trail byte may be the terminating NUL; nothing beyond it is read.
        const std::int32_t code = detail::ShiftJisToJis(b, bytes_[pos + 1]);
        LookUp(code, pos);
        const std::uint32_t end = std::min(pos + 2, len_);
        AddUnit(pos, end, 1, detail::kDoubleAdvance, detail::CharClassOf(code, true),
                BlockUnit::kGlyph, true);
        pos = end;
      } else if (detail::IsLineBreakByte(b)) {
        const auto unitCount = static_cast<std::uint32_t>(units.size());
        detail::BreakParagraph(units, paragraphUnit, unitCount, paragraphByte, options_, lines);
        paragraphUnit = unitCount;
        pos += pos + 1 < len_ && detail::IsLineBreakByte(bytes_[pos + 1]) ? 2 : 1;
        paragraphByte = pos;
      } else if (b == '\t') {
        LookUp(0x20, pos);
        found.push_back(found.back());  // the second space shares the first one's segments
        AddUnit(pos, pos + 1, 2, detail::kTabAdvance, detail::CharClassOf(0x20, false),
                BlockUnit::kSpace, false);
        ++pos;
      } else if (combine != 0 && IsAsciiDigit(b) && pos >= longDigitsEnd) {
        std::uint32_t end = pos;
        while (end < len_ && IsAsciiDigit(bytes_[end])) ++end;
        if (end - pos > combine) {
          longDigitsEnd = end;  // too long to combine: turned like other letters
          continue;
        }
        for (std::uint32_t i = pos; i < end; ++i) LookUp(bytes_[i], i);
        AddUnit(pos, end, end - pos, kColumnWidth, detail::CharClassOf(b, false),
                BlockUnit::kDigits, false);
        pos = end;
      } else {
        LookUp(b, pos);
        AddUnit(pos, pos + 1, 1, detail::kSingleAdvance, detail::CharClassOf(b, false),
                b == ' ' ? BlockUnit::kSpace : BlockUnit::kGlyph, false);
        ++pos;
      }
    }
    if (len_ != 0)
      detail::BreakParagraph(units, paragraphUnit, static_cast<std::uint32_t>(units.size()),
                             paragraphByte, options_, lines);
  }

  std::vector<BlockUnit>& units;
  std::vector<Found>& found;  // per glyph
  std::vector<BlockLine>& lines;

 private:
  void LookUp(std::int32_t code, std::uint32_t pos) {
    if (!font_.HasBuffer()) throw detail::FontNotInitialized();
    const std::string* script = font_.GetStrokeScript(code);
    if (script == nullptr) throw detail::GlyphNotFound(code);
    const std::size_t size = segments_.size();
    detail::ReserveSegments(segments_, script->size(), len_);
    detail::DecodeStrokeScript(*script, segments_);
    // Fields stored one by one: a temporary copied in whole would be read
    // back wider than it was written, which stalls the store forwarding.
    Found& f = found.emplace_back();
    f.code = code;
    f.byteOffset = pos;
    f.firstSegment = static_cast<std::uint32_t>(size);
    f.segmentCount = static_cast<std::uint32_t>(segments_.size() - size);
  }

  // A unit of the last glyphs found.
  void AddUnit(std::uint32_t begin, std::uint32_t end, std::uint32_t glyphs, std::int32_t advance,
               std::uint16_t charClass, BlockUnit::Kind kind, bool multibyte) {
    BlockUnit& u = units.emplace_back();
    u.begin = begin;
    u.end = end;
    u.firstGlyph = static_cast<std::uint32_t>(found.size()) - glyphs;
    u.glyphCount = glyphs;
    u.advance = advance;
    u.charClass = charClass;
    u.kind = kind;
    u.multibyte = multibyte;
    u.asciiWord = !multibyte && bytes_[begin] > 0x20 && bytes_[begin] < 0x7F;
  }

  const unsigned char* bytes_;
  std::uint32_t len_;
  const TextBlockOptions& options_;
  const VelFontMap& font_;
  std::vector<Segment2i>& segments_;
};

// Pass 2: each line's offset along itself by the alignment, and the block's
// extent along the lines.
double Align(const std::vector<BlockLine>& lines, const TextBlockOptions& options,
             std::vector<double>& offsets) {
  const bool wrapping = detail::Wraps(options);
  double within = wrapping ? static_cast<double>(options.maxLineLength) : 0.0;
  if (!wrapping)
    for (const BlockLine& line : lines)
      within = std::max(within, static_cast<double>(line.length - line.hang));
  const double share = options.align == TextAlign::kCenter ? 0.5
                       : options.align == TextAlign::kEnd  ? 1.0
                                                           : 0.0;
  double extent = options.align == TextAlign::kStart ? 0.0 : within;
  offsets.resize(lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const BlockLine& line = lines[k];
    offsets[k] = std::max(0.0, (within - static_cast<double>(line.length - line.hang)) * share);
    extent = std::max(extent, offsets[k] + static_cast<double>(line.length));
  }
  return extent;
}

// Pass 3: the placed glyphs of the lines, in text order; the glyphs of
// dropped spaces are left out.
class Placer {
 public:
  Placer(const detail::BlockText& read, std::vector<PlacedGlyph>& glyphs,
         std::vector<std::pair<std::uint32_t, std::uint32_t>>& glyphSegments)
      : read_(read), glyphs_(glyphs), glyphSegments_(glyphSegments) {
    glyphs_.resize(read.found.size());
    glyphSegments_.resize(read.found.size());
  }

  // Line k from its left at y (cell origins at (2 + pen, y)): exactly
  // VelString's places when x is 0.
  void Horizontal(std::uint32_t k, double x, double y) {
    const BlockLine& line = read_.lines[k];
    std::int64_t pen = detail::kGlyphOffsetX;
    for (std::uint32_t i = line.firstUnit; i < line.endUnit; ++i) {
      const BlockUnit& u = read_.units[i];
      for (std::uint32_t g = 0; g < u.glyphCount; ++g)
        Place(u.firstGlyph + g, k,
              x + static_cast<double>(pen + std::int64_t{g} * detail::kSingleAdvance), y, 0, 1.0);
      pen += u.advance;
    }
  }

  // Column k from its left edge, its first cell's top at top.
  void Vertical(std::uint32_t k, double left, double top) {
    const BlockLine& line = read_.lines[k];
    for (std::uint32_t i = line.firstUnit; i < line.endUnit; ++i) {
      const BlockUnit& u = read_.units[i];
      const Orientation orientation = detail::OrientationOf(u.charClass);
      if (u.glyphCount == 0) {
        // a character that draws nothing and takes no room
      } else if (u.kind == BlockUnit::kDigits) {
        Digits(u, k, left, top);
      } else if (!u.multibyte || orientation == Orientation::kRotated ||
                 orientation == Orientation::kRotatedVertical) {
        for (std::uint32_t g = 0; g < u.glyphCount; ++g)
          Place(u.firstGlyph + g, k, left + kTurnedX,
                top - kTurnedTop - static_cast<double>(g) * detail::kSingleAdvance, 1, 1.0);
      } else {
        Upright(u, k, left, top, orientation);
      }
      top -= u.advance;
    }
  }

  // The glyphs kept, and their segments in all.
  std::size_t Finish() {
    glyphs_.resize(kept_);
    glyphSegments_.resize(kept_);
    return segmentTotal_;
  }

 private:
  // Side by side in one cell, narrowed to fit it.
  void Digits(const BlockUnit& u, std::uint32_t k, double left, double top) {
    const double n = u.glyphCount;
    const double scale = std::min(1.0, kColumnWidth / (detail::kSingleAdvance * n));
    const double start = left + (kColumnWidth - detail::kSingleAdvance * n * scale) / 2;
    for (std::uint32_t g = 0; g < u.glyphCount; ++g)
      Place(u.firstGlyph + g, k,
            start + scale * (detail::kSingleAdvance * g + detail::kGlyphOffsetX),
            top - kColumnWidth, 0, scale);
  }

  void Upright(const BlockUnit& u, std::uint32_t k, double left, double top,
               Orientation orientation) {
    double dx = 0;
    double dy = 0;
    if (orientation == Orientation::kUprightShifted && (u.charClass & detail::kHang) != 0) {
      dx = kStopShiftX;
      dy = kStopShiftY;
    } else if (orientation == Orientation::kUprightShifted &&
               (u.charClass & detail::kStrictOnly) != 0) {
      dx = dy = kSmallKanaShift;
    }
    Place(u.firstGlyph, k, left + kUprightX + dx, top - kColumnWidth + dy, 0, 1.0);
  }

  void Place(std::uint32_t glyph, std::uint32_t line, double x, double y, int turns,
             double scaleX) {
    const Found& f = read_.found[glyph];
    PlacedGlyph& g = glyphs_[kept_];
    g.code = f.code;
    g.byteOffset = f.byteOffset;
    g.line = line;
    g.x = static_cast<float>(x);
    g.y = static_cast<float>(y);
    g.quarterTurns = turns;
    g.scaleX = static_cast<float>(scaleX);
    g.font = f.font;
    g.codePoint = f.codePoint;
    glyphSegments_[kept_] = {f.firstSegment, f.segmentCount};
    segmentTotal_ += f.segmentCount;
    ++kept_;
  }

  const detail::BlockText& read_;
  std::vector<PlacedGlyph>& glyphs_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>>& glyphSegments_;
  std::size_t kept_ = 0;
  std::size_t segmentTotal_ = 0;
};

}  // namespace

TextBlock::TextBlock(const std::string& text, const TextBlockOptions& options)
    : TextBlock(text, options, VelDefaultFont::GetFont()) {}

TextBlock::TextBlock(const std::string& text, const TextBlockOptions& options,
                     const VelFontMap& font) {
  detail::BlockText read;
  // Up to the first NUL, as VelString.
  Reader(text.c_str(), options, font, m_segments, read).Read();
  Place(read, options);
}

TextBlock TextBlock::FromUtf8(std::string_view utf8, const TextBlockOptions& options) {
  return FromUtf8(utf8, options, FontChain());
}

TextBlock TextBlock::FromUtf8(std::string_view utf8, const TextBlockOptions& options,
                              const FontChain& chain) {
  TextBlock block;
  detail::BlockText read;
  const detail::Utf8Counts counts = detail::ReadUtf8(utf8, options, chain, block.m_segments, read);
  block.Place(read, options);
  block.m_replaced = counts.replaced;
  block.m_substituted = counts.substituted;
  block.m_firstReplaced = counts.firstReplaced;
  return block;
}

void TextBlock::Place(const detail::BlockText& read, const TextBlockOptions& options) {
  std::vector<double> offsets;
  const double extent = Align(read.lines, options, offsets);
  const double across = static_cast<double>(read.lines.size()) * detail::kLinePitch;
  const bool vertical = options.writingMode == WritingMode::kVertical;
  m_width = static_cast<float>(vertical ? across : extent);
  m_height = static_cast<float>(vertical ? extent : across);

  Placer place(read, m_glyphs, m_glyphSegments);
  m_lines.reserve(read.lines.size());
  for (std::uint32_t k = 0; k < read.lines.size(); ++k) {
    m_lines.emplace_back(read.lines[k].begin, read.lines[k].end);
    if (vertical)
      place.Vertical(k, static_cast<double>(m_width) - kColumnWidth * (k + 1.0),
                     static_cast<double>(m_height) - offsets[k]);
    else
      place.Horizontal(k, offsets[k],
                       static_cast<double>(m_height) - detail::kLinePitch * (k + 1.0));
  }
  m_segmentTotal = static_cast<std::uint32_t>(place.Finish());
}

}  // namespace qv
