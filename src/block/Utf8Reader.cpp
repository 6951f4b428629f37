#include "block/Utf8Reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "block/CharClass.h"
#include "font/CodePointFontAccess.h"
#include "font/WideTable.h"
#include "glyph/GlyphErrors.h"
#include "text/Metrics.h"
#include "text/Utf8Decode.h"
#include "unicode/FontChainAccess.h"
#include "unicode/Normalization.h"
#include "unicode/Substitutes.h"

namespace qv::detail {
namespace {

constexpr char32_t kIllFormed = ChainGlyphFinder::kIllFormed;
constexpr char32_t kZeroWidthSpace = 0x200B;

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

// The character a font may lack, drawn as the one it stands for: the spaces
// of typographic widths as U+0020, the narrow no-break space as U+00A0, the
// non-breaking hyphen and the figure dash as the hyphen-minus.
char32_t StandIn(char32_t cp) {
  if ((cp >= 0x2000 && cp <= 0x200A) || cp == 0x205F) return U' ';
  if (cp == 0x202F) return 0xA0;
  if (cp == 0x2011 || cp == 0x2012) return U'-';
  return 0;
}

// The code points of the text's bytes [begin, end), which are well-formed,
// as the strict layout's message names them: "U+0061 U+0323".
std::string CodePointNames(std::string_view text, std::uint32_t begin, std::uint32_t end) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::string names;
  char name[16];
  for (std::size_t i = begin; i < end;) {
    const Utf8Sequence s = DecodeUtf8(bytes, text.size(), i);
    (void)std::snprintf(name, sizeof name, "%sU+%04X", names.empty() ? "" : " ",
                        static_cast<unsigned>(s.codePoint));
    names += name;
    i += s.length;
  }
  return names;
}

// The strict layout's error for the character at text bytes [begin, end):
// ill-formed bytes, or the code points written there, as they stand in the
// text (a letter and its marks, where the font chain has no glyph for the
// letter they compose).
VelException Missing(std::string_view text, std::uint32_t begin, std::uint32_t end) {
  char message[96];
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  if (!DecodeUtf8(bytes, text.size(), begin).valid) {
    (void)std::snprintf(message, sizeof message, "Ill-formed UTF-8 at byte %u.", begin);
    return VelException(message);
  }
  const std::string names = CodePointNames(text, begin, end);
  (void)std::snprintf(message, sizeof message, "%s at byte %u is not in the font chain.",
                      names.c_str(), begin);
  return VelException(message);
}

VelException ReplacementMissing(char32_t cp) {
  char text[64];
  (void)std::snprintf(text, sizeof text, "Replacement U+%04X is not in the font chain.",
                      static_cast<unsigned>(cp));
  return VelException(text);
}

bool IsCjkCompatibilityIdeograph(char32_t cp) {
  return (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0x2F800 && cp <= 0x2FA1F);
}

// The text's characters with the offsets they start at, as written.
std::vector<NfcChar> DecodeAsWritten(std::string_view utf8) {
  std::vector<NfcChar> chars;
  chars.reserve(utf8.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Sequence s = DecodeUtf8(bytes, utf8.size(), i);
    chars.push_back(NfcChar{s.valid ? s.codePoint : kIllFormed, static_cast<std::uint32_t>(i)});
    i += s.length;
  }
  return chars;
}

// The text's characters in NFC, in text order: marks that NFC leaves
// uncomposed keep their order in the text, and where NFC would split one
// character of the text into several (a composite whose mark reorders with
// a later one, a character excluded from composition), those bytes keep
// their characters as written, so that every character owns bytes of its
// own.
std::vector<NfcChar> Decode(std::string_view utf8) {
  std::vector<NfcChar> chars = DecodeAsWritten(utf8);
  // Most text is: kana, kanji, ASCII, and letters composed already.
  if (IsStableNfc(chars)) return chars;
  // A CJK compatibility ideograph stays itself: Japanese writing tells it
  // from its unified form (a name's kanji), so a font that draws it draws
  // it, and otherwise its unified form stands in as a substitute.
  std::vector<NfcChar> compatibility;
  for (const NfcChar& c : chars)
    if (IsCjkCompatibilityIdeograph(c.cp)) compatibility.push_back(c);
  NormalizeNfc(chars);
  const auto byOffset = [](const NfcChar& a, const NfcChar& b) { return a.offset < b.offset; };
  if (!std::is_sorted(chars.begin(), chars.end(), byOffset))
    std::stable_sort(chars.begin(), chars.end(), byOffset);
  if (!compatibility.empty()) {
    auto k = compatibility.begin();
    for (NfcChar& c : chars) {
      while (k != compatibility.end() && k->offset < c.offset) ++k;
      if (k != compatibility.end() && k->offset == c.offset) c.cp = k->cp;
    }
  }
  const auto shared = [](const NfcChar& a, const NfcChar& b) { return a.offset == b.offset; };
  if (std::adjacent_find(chars.begin(), chars.end(), shared) == chars.end()) return chars;

  const std::vector<NfcChar> written = DecodeAsWritten(utf8);
  std::vector<NfcChar> out;
  out.reserve(chars.size());
  for (std::size_t i = 0; i < chars.size();) {
    if (i + 1 == chars.size() || chars[i + 1].offset != chars[i].offset) {
      out.push_back(chars[i++]);
      continue;
    }
    const std::uint32_t from = chars[i].offset;
    while (i < chars.size() && chars[i].offset == from) ++i;
    const std::uint32_t to =
        i < chars.size() ? chars[i].offset : static_cast<std::uint32_t>(utf8.size());
    auto w = std::lower_bound(written.begin(), written.end(), NfcChar{0, from}, byOffset);
    for (; w != written.end() && w->offset < to; ++w) out.push_back(*w);
  }
  return out;
}

}  // namespace

ChainGlyphFinder::ChainGlyphFinder(const FontChain& chain, const TextBlockOptions& options,
                                   std::string_view text)
    : chain_(chain), options_(options), fonts_(chain.GetFontCount()), text_(text) {
  memoCodePoints_.fill(kNoCodePoint);
  for (std::size_t k = 0; k < fonts_.size(); ++k) {
    const CodePointFont& f = chain.GetFont(k);
    const bool cell = f.GetUnitsPerEm() == CodePointFont::kBuiltinUnitsPerEm;
    fonts_[k] = Font{CodePointFontAccess::Segments(f),
                     static_cast<double>(CodePointFont::kBuiltinUnitsPerEm) / f.GetUnitsPerEm(),
                     static_cast<float>(CodePointFont::kBuiltinUnitsPerEm) /
                         static_cast<float>(f.GetUnitsPerEm()),
                     cell,
                     cell && options.proportional,
                     !f.GetKerningPairs().empty(),
                     false};
    kerns_ = kerns_ || fonts_[k].kerns;
  }
}

std::optional<CodePointGlyph> ChainGlyphFinder::Find(char32_t cp, std::size_t& font) const {
  // A text repeats its characters: each slot of the memo keeps the last
  // code point looked up there and what the chain gave for it.
  const std::size_t slot = Slot(cp);
  if (memoCodePoints_[slot] != cp) {
    memoCodePoints_[slot] = cp;
    Memo& m = memo_[slot];
    m.font = FontChain::npos;
    m.drawnAt = 0;
    for (std::size_t k = 0; k < chain_.GetFontCount(); ++k) {
      if (std::optional<CodePointGlyph> g = chain_.GetFont(k).GetGlyph(cp)) {
        m.font = k;
        m.glyph = *g;
        break;
      }
    }
  }
  const Memo& m = memo_[slot];
  if (m.font == FontChain::npos) return std::nullopt;
  font = m.font;
  return m.glyph;
}

std::optional<CodePointGlyph> ChainGlyphFinder::FindStandIn(char32_t cp, std::size_t& font,
                                                            char32_t& drawn) const {
  // The first form that Japanese writing uses in its place and some font
  // draws; for a compatibility ideograph, also the forms of its unified
  // ideograph; or the space or hyphen it stands for.
  for (const char32_t form : SubstituteCandidates(cp)) {
    if (std::optional<CodePointGlyph> g = Find(form, font)) {
      drawn = form;
      return g;
    }
  }
  if (IsCjkCompatibilityIdeograph(cp)) {
    std::u32string unified;
    AppendCanonicalDecomposition(cp, unified);
    for (const char32_t form : SubstituteCandidates(unified[0])) {
      if (std::optional<CodePointGlyph> g = Find(form, font)) {
        drawn = form;
        return g;
      }
    }
  }
  if (const char32_t standIn = StandIn(cp); standIn != 0) {
    drawn = standIn;
    return Find(standIn, font);
  }
  return std::nullopt;
}

inline bool ChainGlyphFinder::TakeWidth(CodePointGlyph& glyph, std::size_t font, char32_t cp,
                                        const WidthQuery& width) const {
  // ASCII is narrow in East Asian text too: only the characters above it
  // have wide forms to take, and only where their glyph is narrower than
  // a wide cell (not kana and kanji).
  if (cp < 0xA0 || !width.mayBeWide ||
      static_cast<float>(glyph.advance) * fonts_[font].scale >= kDoubleAdvance)
    return false;
  const std::optional<CodePointGlyph> wide = chain_.GetFont(font).GetWideGlyph(cp);
  if (!wide) return false;
  if (width.Wide()) glyph = *wide;
  return true;
}

bool ChainGlyphFinder::FindDecomposed(BlockChar& c, char32_t cp, const WidthQuery& width) {
  std::u32string parts;
  AppendCanonicalDecomposition(cp, parts);
  if (parts.size() < 2 || CanonicalCombiningClass(parts[0]) != 0) return false;
  std::size_t font = 0;
  std::optional<CodePointGlyph> base = Find(parts[0], font);
  if (!base) return false;
  for (std::size_t k = 1; k < parts.size(); ++k)
    if (!FindMark(parts[k])) return false;
  TakeWidth(*base, font, parts[0], width);
  c.advance = Append(*base, font, parts[0], c.begin);
  c.code = base->code;
  for (std::size_t k = 1; k < parts.size(); ++k) AppendMark(parts[k], c.firstGlyph, c.begin);
  return true;
}

std::optional<CodePointGlyph> ChainGlyphFinder::FindMark(char32_t cp, std::size_t* font) const {
  std::size_t k = 0;
  std::optional<CodePointGlyph> mark = Find(cp, k);
  if (!mark || mark->advance != 0 || CanonicalCombiningClass(cp) == 0) return std::nullopt;
  if (font != nullptr) *font = k;
  return mark;
}

void ChainGlyphFinder::AppendMark(char32_t cp, std::uint32_t firstGlyph, std::uint32_t byteOffset) {
  std::size_t font = 0;
  const std::optional<CodePointGlyph> mark = FindMark(cp, &font);
  Append(*mark, font, cp, byteOffset);
  PlaceOver(firstGlyph);
}

void ChainGlyphFinder::PlaceOver(std::uint32_t firstGlyph) {
  // Where the character's glyphs before the mark have their ink, each from
  // the letter's place (a glyph stands where the advances before it take
  // it, moved by its offset), and where the mark goes over them.
  const auto mark = static_cast<std::uint32_t>(found.size() - 1);
  const InkBox letter = Ink(found[firstGlyph], 0);
  InkBox drawn = letter;
  float pen = found[firstGlyph].advance;
  for (std::uint32_t g = firstGlyph + 1; g < mark; ++g) {
    drawn = Union(drawn, Ink(found[g], pen));
    pen += found[g].advance;
  }
  const MarkOffset at = PlaceMark(letter, drawn, Ink(found[mark], 0), found[mark].codePoint);
  // From where the mark's font puts it (a glyph of another grid at the pen
  // and the baseline).
  found[mark].offsetX += at.x - pen;
  found[mark].offsetY += at.y;
}

bool ChainGlyphFinder::AttachMark(const BlockChar& c, UnitBuilder& units) {
  const BlockUnit* last = units.LastDrawn();
  if (last == nullptr || last->firstGlyph + last->glyphCount != c.firstGlyph) return false;
  PlaceOver(last->firstGlyph);
  units.AttachGlyphs(c.end, 1);
  return true;
}

InkBox ChainGlyphFinder::Ink(const FoundGlyph& g, float pen) const {
  return InkOf(fonts_[g.font].segments + g.firstSegment, g.segmentCount, g.scale, pen + g.offsetX,
               g.offsetY);
}

float ChainGlyphFinder::KernAfter(const BlockUnit* before, const BlockChar& c) const {
  if (before == nullptr || c.kind == BlockChar::kTab || c.glyphCount == 0) return 0;
  const FoundGlyph& left = found[before->firstGlyph];
  const FoundGlyph& right = found[c.firstGlyph];
  if (left.font != right.font || !fonts_[left.font].kerns) return 0;
  const std::int32_t k = chain_.GetFont(left.font).GetKerning(left.codePoint, right.codePoint);
  return k == 0 ? 0.0f : static_cast<float>(k * fonts_[left.font].exactScale);
}

inline void ChainGlyphFinder::FinishChar(BlockChar& c, char32_t cp, float advance) const {
  c.advance = advance;
  c.glyphCount = CheckedCount(found.size()) - c.firstGlyph;
  // Wide glyphs stand upright in columns by their class, as double-byte
  // characters do; narrow ones are part of a word unless the character is
  // wide (a replaced kanji), half-width katakana or ill-formed, as
  // single-byte katakana are not.
  c.multibyte = advance >= kDoubleAdvance;
  c.word = (cp > 0x20 && cp < 0x7F) || (!c.multibyte && cp >= 0xA0 && cp != kIllFormed &&
                                        !IsWideCodePoint(cp) && (cp < 0xFF61 || cp > 0xFF9F));
}

bool ChainGlyphFinder::FindDrawn(BlockChar& c, char32_t cp) {
  const std::size_t slot = Slot(cp);
  const Memo& m = memo_[slot];
  if (memoCodePoints_[slot] != cp || m.drawnAt == 0) return false;
  const std::size_t glyph = found.size();
  found.push_back(found[m.drawnAt - 1]);
  FoundGlyph& g = found.back();
  g.byteOffset = c.begin;
  c.firstGlyph = static_cast<std::uint32_t>(glyph);
  c.glyphCount = CheckedCount(glyph + 1) - c.firstGlyph;
  c.code = g.code;
  c.advance = g.advance;
  c.multibyte = m.multibyte;
  c.word = m.word;
  c.charClass = m.charClass;
  return true;
}

bool ChainGlyphFinder::FindFor(BlockChar& c, char32_t cp, const WidthQuery& width) {
  c.firstGlyph = static_cast<std::uint32_t>(found.size());
  c.charClass = CodePointClass(cp);
  std::size_t font = 0;
  std::optional<CodePointGlyph> glyph = Find(cp, font);
  char32_t drawn = cp;
  if (!glyph && (glyph = FindStandIn(cp, font, drawn))) ++substituted;
  if (!glyph && FindDecomposed(c, cp, width)) {
    FinishChar(c, cp, c.advance);
    return false;
  }
  bool placeChosen = false;  // whether where c stands chose its width
  if (!glyph) {
    if (options_.throwOnMissing) throw Missing(text_, c.begin, c.end);
    if (replaced++ == 0) firstReplaced = c.begin;
    drawn = chain_.GetReplacement();
    glyph = Find(drawn, font);
    if (!glyph) throw chain_.GetFontCount() == 0 ? FontNotInitialized() : ReplacementMissing(drawn);
  } else {
    placeChosen = TakeWidth(*glyph, font, drawn, width);
  }
  const float advance = Append(*glyph, font, drawn, c.begin);
  c.code = glyph->code;
  if (c.kind == BlockChar::kTab) {
    found.push_back(found.back());  // two of the space, one after the other
    FinishChar(c, cp, 2 * advance);
    return false;
  }
  // A mark drawn as a mark takes a narrow cell of its own unless it stands
  // over the character before it (AttachMark).
  const bool mark = glyph->advance == 0 && drawn == cp && CanonicalCombiningClass(cp) != 0;
  FinishChar(c, cp, mark ? static_cast<float>(kSingleAdvance) : advance);
  // Its own glyph, nothing chosen by where it stands: FindDrawn copies it
  // (Find's memo holds cp still).
  if (const std::size_t slot = Slot(cp);
      !mark && drawn == cp && !placeChosen && memoCodePoints_[slot] == cp) {
    Memo& m = memo_[slot];
    m.drawnAt = c.firstGlyph + 1;
    m.charClass = c.charClass;
    m.multibyte = c.multibyte;
    m.word = c.word;
  }
  return mark;
}

float ChainGlyphFinder::Append(const CodePointGlyph& glyph, std::size_t font, char32_t drawn,
                               std::uint32_t byteOffset) {
  Font& f = fonts_[font];
  f.used = true;
  // Fields stored one by one, as GlyphFinder does; the offsets start at 0.
  FoundGlyph& g = found.emplace_back();
  g.code = glyph.code;
  g.byteOffset = byteOffset;
  g.firstSegment = static_cast<std::uint32_t>(glyph.segments - f.segments);
  g.segmentCount = glyph.segmentCount;
  g.font = static_cast<std::uint32_t>(font);
  g.codePoint = drawn;
  g.scale = f.scale;
  // The segments stay on the font's grid, placed by the glyph's scale; the
  // advance is scaled exactly. A glyph of another grid stands at the pen on
  // the baseline, not in the built-in cell.
  if (!f.cell) {
    g.advance = static_cast<float>(glyph.advance * f.exactScale);
    g.offsetX = -kGlyphOffsetX;
    g.offsetY = kBaseline;
  } else if (f.proportional && SetsProportionally(drawn, glyph.advance)) {
    const ProportionalFit fit = FitProportional(glyph.segments, glyph.segmentCount);
    g.advance = fit.advance;
    g.offsetX = fit.offsetX;
  } else {
    g.advance = static_cast<float>(glyph.advance);
  }
  return g.advance;
}

void ChainGlyphFinder::TakeFonts(std::vector<std::shared_ptr<const CodePointFont>>& fonts,
                                 std::vector<const Segment2i*>& bases) const {
  fonts.assign(fonts_.size(), nullptr);
  bases.assign(fonts_.size(), nullptr);
  for (std::size_t k = 0; k < fonts_.size(); ++k) {
    if (!fonts_[k].used) continue;
    fonts[k] = FontChainAccess::Font(chain_, k);
    bases[k] = fonts_[k].segments;
  }
}

namespace {

// Adds c, its glyphs found, kerned with the character before.
inline void AddChar(BlockChar& c, const ChainGlyphFinder& finder, UnitBuilder& units) {
  if (finder.Kerns()) c.kern = finder.KernAfter(units.LastWithGlyph(), c);
  units.Add(c);
}

}  // namespace

void ReadUtf8(std::string_view utf8, ChainGlyphFinder& finder, UnitBuilder& units) {
  const std::uint32_t len = CheckedCount(utf8.size());
  const std::vector<NfcChar> chars = Decode(utf8);
  // A glyph and a unit per character but for tabs (two glyphs) and line
  // breaks (no unit).
  finder.found.reserve(chars.size());
  units.units.reserve(chars.size());
  EastAsianStretches stretches(chars, finder.Chain());
  WidthQuery width{finder.Options().ambiguousWidth, stretches};
  bool widthKnown = width.mode != AmbiguousWidth::kAuto;
  // Where character i ends: where the next one starts.
  const std::size_t n = chars.size();
  const auto end = [&](std::size_t i) { return i + 1 < n ? chars[i + 1].offset : len; };
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t cp = chars[i].cp;
    BlockChar c;
    c.begin = chars[i].offset;
    c.end = end(i);
    if (cp == ' ') c.kind = BlockChar::kSpace;
    // A character drawn before is none of those the loop treats apart
    // (FindFor sees none of them).
    if (finder.FindDrawn(c, cp)) {
      AddChar(c, finder, units);
      continue;
    }
    if (IsParagraphBreak(cp)) {
      if (cp == '\r' && i + 1 < n && chars[i + 1].cp == '\n') c.end = end(++i);
      units.Break(c.end);
      continue;
    }
    if (IsAttachedZeroWidth(cp)) {
      units.Attach(c.begin, c.end);
      continue;
    }
    if (cp == kZeroWidthSpace || IsZeroWidthJoiner(cp)) {
      // No glyph, no room; a break after the space, none around the joiner.
      c.kind = cp == kZeroWidthSpace ? BlockChar::kSpace : BlockChar::kGlyph;
      c.charClass = CodePointClass(cp);
      c.word = cp != kZeroWidthSpace;
      units.Add(c);
      continue;
    }
    if (cp == '\t') c.kind = BlockChar::kTab;
    width.index = i;
    if (!widthKnown && cp >= 0xA0) {  // ASCII never takes a wide form
      width.mayBeWide = stretches.AnyWide();
      widthKnown = true;
    }
    if (finder.FindFor(c, cp == '\t' ? U' ' : cp, width) && finder.AttachMark(c, units)) continue;
    AddChar(c, finder, units);
  }
  units.Finish();
}

}  // namespace qv::detail
