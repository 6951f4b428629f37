// The UTF-8 front end of text blocks: decode, look each character up in the
// chain (or its replacement), classify it, and feed the same units, line
// breaking and placement as the Shift_JIS reader.
#include "block/Utf8Reader.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "block/CharClass.h"
#include "font/BuiltinMap.h"
#include "font/WideTable.h"
#include "glyph/GlyphErrors.h"
#include "text/Metrics.h"
#include "text/Utf8Decode.h"

namespace qv::detail {
namespace {

// The code point that stands for an ill-formed subpart of the text; above
// every real one.
constexpr char32_t kIllFormed = 0x110000;

// One character of the text and where it starts.
struct TextChar {
  char32_t cp;
  std::uint32_t offset;
};

bool IsAsciiDigit(char32_t cp) { return cp >= '0' && cp <= '9'; }

bool IsParagraphBreak(char32_t cp) {
  return cp == '\n' || cp == '\r' || cp == 0x85 || cp == 0x2028 || cp == 0x2029;
}

// Draw nothing, take no room and stay with the character before them:
// variation selectors and the zero-width (non-)joiner.
bool IsAttachedZeroWidth(char32_t cp) {
  return (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0100 && cp <= 0xE01EF) || cp == 0x200C ||
         cp == 0x200D;
}

// Draw nothing, take no room, and allow no break on either side: the word
// joiner and the zero-width no-break space.
bool IsZeroWidthJoiner(char32_t cp) { return cp == 0x2060 || cp == 0xFEFF; }

constexpr char32_t kZeroWidthSpace = 0x200B;

// The no-break spaces: never a break on either side.
bool IsNoBreakSpace(char32_t cp) { return cp == 0xA0 || cp == 0x202F; }

// A character's breaking and orientation classes, through the font code
// the built-in map gives it.
std::uint16_t ClassOf(char32_t cp) {
  if (IsNoBreakSpace(cp)) return kNoStart | kNoEnd;
  const BuiltinCodes codes = BuiltinCodesOf(cp);
  if (codes.count == 0) return 0;
  return CharClassOf(codes.code[0], codes.code[0] > 0xFF);
}

std::vector<TextChar> Decode(std::string_view utf8) {
  std::vector<TextChar> chars;
  chars.reserve(utf8.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Sequence s = DecodeUtf8(bytes, utf8.size(), i);
    chars.push_back(TextChar{s.valid ? s.codePoint : kIllFormed, static_cast<std::uint32_t>(i)});
    i += s.length;
  }
  return chars;
}

VelException Missing(char32_t cp, std::uint32_t offset) {
  char text[80];
  if (cp == kIllFormed)
    (void)std::snprintf(text, sizeof text, "Ill-formed UTF-8 at byte %u.", offset);
  else
    (void)std::snprintf(text, sizeof text, "U+%04X at byte %u is not in the font chain.",
                        static_cast<unsigned>(cp), offset);
  return VelException(text);
}

class Utf8Reader {
 public:
  Utf8Reader(std::string_view utf8, const TextBlockOptions& options, const FontChain& chain,
             std::vector<Segment2i>& segments, BlockText& out)
      : len_(static_cast<std::uint32_t>(utf8.size())),
        options_(options),
        chain_(chain),
        segments_(segments),
        out_(out),
        chars_(Decode(utf8)) {
    out_.units.reserve(chars_.size());
    out_.found.reserve(chars_.size());
  }

  Utf8Counts Read() {
    const std::uint32_t combine =
        options_.writingMode == WritingMode::kVertical
            ? static_cast<std::uint32_t>(std::max(options_.combineDigits, 0))
            : 0;
    std::size_t longDigitsEnd = 0;  // digits before this are turned one by one
    for (std::size_t i = 0; i < chars_.size();) {
      const char32_t cp = chars_[i].cp;
      const std::uint32_t begin = chars_[i].offset;
      if (IsParagraphBreak(cp)) {
        const bool crlf = cp == '\r' && i + 1 < chars_.size() && chars_[i + 1].cp == '\n';
        i += crlf ? 2 : 1;
        EndParagraph(End(i - 1));
      } else if (cp == '\t') {
        const std::uint32_t first = Draw(' ', begin);
        out_.found.push_back(
            out_.found[first]);  // the second space shares the first one's segments
        AddUnit(begin, End(i), 2, kTabAdvance, CharClassOf(0x20, false), BlockUnit::kSpace, false,
                false);
        ++i;
      } else if (combine != 0 && IsAsciiDigit(cp) && i >= longDigitsEnd) {
        std::size_t end = i;
        while (end < chars_.size() && IsAsciiDigit(chars_[end].cp)) ++end;
        if (end - i > combine) {
          longDigitsEnd = end;  // too long to combine: turned like other letters
          continue;
        }
        for (std::size_t k = i; k < end; ++k) (void)Draw(chars_[k].cp, chars_[k].offset);
        AddUnit(begin, End(end - 1), static_cast<std::uint32_t>(end - i), kLinePitch,
                CharClassOf(static_cast<std::int32_t>(cp), false), BlockUnit::kDigits, false,
                false);
        i = end;
      } else if (IsAttachedZeroWidth(cp)) {
        if (out_.units.size() > paragraphUnit_)
          out_.units.back().end = End(i);
        else
          AddUnit(begin, End(i), 0, 0, 0, BlockUnit::kGlyph, false, false);
        ++i;
      } else if (cp == kZeroWidthSpace) {
        AddUnit(begin, End(i), 0, 0, 0, BlockUnit::kSpace, false, false);
        ++i;
      } else if (IsZeroWidthJoiner(cp)) {
        AddUnit(begin, End(i), 0, 0, kNoStart | kNoEnd, BlockUnit::kGlyph, false, true);
        ++i;
      } else {
        const std::uint32_t glyph = Draw(cp, begin);
        const std::int32_t advance = advance_;
        const bool wide = advance >= kDoubleAdvance;
        const bool word =
            (cp > 0x20 && cp < 0x7F) || (!wide && cp >= 0xA0 && cp != kIllFormed &&
                                         !IsWideCodePoint(cp) && (cp < 0xFF61 || cp > 0xFF9F));
        (void)glyph;
        AddUnit(begin, End(i), 1, advance, ClassOf(cp),
                cp == ' ' ? BlockUnit::kSpace : BlockUnit::kGlyph, wide, word);
        ++i;
      }
    }
    if (!chars_.empty()) EndParagraph(len_);
    return counts_;
  }

 private:
  // Where character i ends: where the next one starts.
  std::uint32_t End(std::size_t i) const {
    return i + 1 < chars_.size() ? chars_[i + 1].offset : len_;
  }

  void EndParagraph(std::uint32_t next) {
    const auto unitCount = static_cast<std::uint32_t>(out_.units.size());
    BreakParagraph(out_.units, paragraphUnit_, unitCount, paragraphByte_, options_, out_.lines);
    paragraphUnit_ = unitCount;
    paragraphByte_ = next;
  }

  // The space a font may lack, drawn as the space it stands for: the spaces
  // of typographic widths as U+0020, the narrow no-break space as U+00A0.
  static char32_t SpaceStandIn(char32_t cp) {
    if ((cp >= 0x2000 && cp <= 0x200A) || cp == 0x205F) return U' ';
    if (cp == 0x202F) return 0xA0;
    return 0;
  }

  // Finds cp's glyph (or a stand-in, or the replacement), appends its segments and records
  // it; sets advance_. Returns the glyph's index.
  std::uint32_t Draw(char32_t cp, std::uint32_t offset) {
    std::size_t font = 0;
    std::optional<CodePointGlyph> glyph = Find(cp, font);
    char32_t drawn = cp;
    if (const char32_t standIn = glyph ? 0 : SpaceStandIn(cp); standIn != 0) {
      if ((glyph = Find(standIn, font))) {
        drawn = standIn;
        ++counts_.substituted;
      }
    }
    if (!glyph) {
      if (options_.throwOnMissing) throw Missing(cp, offset);
      if (counts_.replaced++ == 0) counts_.firstReplaced = offset;
      drawn = chain_.GetReplacement();
      glyph = Find(drawn, font);
      if (!glyph) {
        if (chain_.GetFontCount() == 0) throw FontNotInitialized();
        char text[64];
        (void)std::snprintf(text, sizeof text, "Replacement U+%04X is not in the font chain.",
                            static_cast<unsigned>(drawn));
        throw VelException(text);
      }
    }
    const CodePointFont& f = chain_.GetFont(font);
    const std::size_t size = segments_.size();
    ReserveSegments(segments_, glyph->segmentCount, len_);
    if (f.GetUnitsPerEm() == CodePointFont::kBuiltinUnitsPerEm) {
      segments_.insert(segments_.end(), glyph->segments, glyph->segments + glyph->segmentCount);
      advance_ = glyph->advance;
    } else {
      const double scale =
          static_cast<double>(CodePointFont::kBuiltinUnitsPerEm) / f.GetUnitsPerEm();
      const auto at = [scale](std::int32_t v) {
        return static_cast<std::int32_t>(std::lround(v * scale));
      };
      for (std::uint32_t k = 0; k < glyph->segmentCount; ++k) {
        const Segment2i& s = glyph->segments[k];
        segments_.push_back(Segment2i{at(s.x1), at(s.y1), at(s.x2), at(s.y2)});
      }
      advance_ = at(glyph->advance);
    }
    FoundGlyph& g = out_.found.emplace_back();
    g.code = glyph->code;
    g.byteOffset = offset;
    g.firstSegment = static_cast<std::uint32_t>(size);
    g.segmentCount = static_cast<std::uint32_t>(segments_.size() - size);
    g.font = static_cast<std::uint32_t>(font);
    g.codePoint = drawn;
    return static_cast<std::uint32_t>(out_.found.size() - 1);
  }

  // The glyph of cp in the first font of the chain that draws it.
  std::optional<CodePointGlyph> Find(char32_t cp, std::size_t& font) const {
    if (cp == kIllFormed) return std::nullopt;
    for (std::size_t k = 0; k < chain_.GetFontCount(); ++k) {
      if (std::optional<CodePointGlyph> g = chain_.GetFont(k).GetGlyph(cp)) {
        font = k;
        return g;
      }
    }
    return std::nullopt;
  }

  // A unit of the last glyphs found.
  void AddUnit(std::uint32_t begin, std::uint32_t end, std::uint32_t glyphs, std::int32_t advance,
               std::uint16_t charClass, BlockUnit::Kind kind, bool multibyte, bool word) {
    BlockUnit& u = out_.units.emplace_back();
    u.begin = begin;
    u.end = std::max(end, begin);
    u.firstGlyph = static_cast<std::uint32_t>(out_.found.size()) - glyphs;
    u.glyphCount = glyphs;
    u.advance = advance;
    u.charClass = charClass;
    u.kind = kind;
    u.multibyte = multibyte;
    u.asciiWord = word;
  }

  std::uint32_t len_;
  const TextBlockOptions& options_;
  const FontChain& chain_;
  std::vector<Segment2i>& segments_;
  BlockText& out_;
  std::vector<TextChar> chars_;
  Utf8Counts counts_;
  std::int32_t advance_ = 0;  // of the last glyph drawn
  std::uint32_t paragraphUnit_ = 0;
  std::uint32_t paragraphByte_ = 0;
};

}  // namespace

Utf8Counts ReadUtf8(std::string_view utf8, const TextBlockOptions& options, const FontChain& chain,
                    std::vector<Segment2i>& segments, BlockText& out) {
  if (utf8.size() >= 0xFFFFFFFFu) throw std::length_error("TextBlock::FromUtf8: text too long");
  return Utf8Reader(utf8, options, chain, segments, out).Read();
}

}  // namespace qv::detail
