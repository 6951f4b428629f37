#pragma once

// The UTF-8 front end of text blocks: decodes and normalises the text,
// finds each character's glyph in a font chain (or a stand-in, or the
// replacement), and feeds the units stage of block/BlockReader.h as the
// Shift_JIS front end does.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "block/BlockReader.h"
#include "block/EastAsianStretches.h"
#include "block/MarkPlacement.h"
#include "qv/FontChain.h"
#include "qv/TextBlock.h"

namespace qv::detail {

// Whether character index of a text takes its wide form, for a character
// drawn both narrow and wide, by TextBlockOptions::ambiguousWidth.
struct WidthQuery {
  AmbiguousWidth mode = AmbiguousWidth::kAuto;
  EastAsianStretches& stretches;
  std::size_t index = 0;
  // False while every character of the text takes its narrow glyph: with
  // kNarrow, and with kAuto in a text without wide characters (known from
  // its first character above ASCII).
  bool mayBeWide = mode == AmbiguousWidth::kWide;

  bool Wide() const { return mode == AmbiguousWidth::kWide || stretches.IsEastAsian(index); }
};

// Finds the glyphs of code points in a chain, each kept as a slice of its
// font's segments with its scale to the block's units, and the fonts drawn
// with; counts what it had to draw in place of the text's own characters.
class ChainGlyphFinder {
 public:
  // The code point that stands for an ill-formed subpart of the text; above
  // every real one.
  static constexpr char32_t kIllFormed = 0x110000;

  // text is the block's, for the strict layout's messages.
  ChainGlyphFinder(const FontChain& chain, const TextBlockOptions& options, std::string_view text);

  // Finds the glyph of c's code point cp (kIllFormed for ill-formed bytes),
  // its wide form where the font has one and width says so, and sets c's glyphs,
  // code, advance, width and class: a character no font draws takes a stand-in
  // (counted as substituted), else its letter and marks where the chain
  // draws those, else the replacement (counted). Returns true when cp is a
  // combining mark the chain draws as a mark (advance 0): it takes a narrow
  // cell unless AttachMark draws it over the character before. Throws
  // VelException when options.throwOnMissing and nothing draws cp, or when
  // the replacement is needed and nothing draws it; std::length_error past
  // the block's sizes.
  bool FindFor(BlockChar& c, char32_t cp, const WidthQuery& width);
  // Sets c's glyphs, code, advance, width and class as FindFor set them for
  // the last character of code point cp it drew with cp's own glyph and no
  // width chosen by where it stood (not a tab, nor a mark), when the finder
  // still remembers that one, and returns true; otherwise returns false,
  // having done nothing. Throws std::length_error past the block's sizes.
  bool FindDrawn(BlockChar& c, char32_t cp);
  // Draws c, a mark FindFor just found, over the last character of units
  // instead: true when that is a drawn one of this paragraph whose glyphs
  // come just before c's; otherwise false, having done nothing.
  bool AttachMark(const BlockChar& c, UnitBuilder& units);
  // The kerning, in block units, from the character before (its unit, null
  // when there is none to kern with) to c, whose glyphs FindFor found: the
  // font's adjustment of their first glyphs' code points when one font
  // draws both and c is not a tab; 0 otherwise.
  float KernAfter(const BlockUnit* before, const BlockChar& c) const;
  // Whether a font of the chain has kerning pairs (else KernAfter is 0).
  bool Kerns() const noexcept { return kerns_; }

  const FontChain& Chain() const noexcept { return chain_; }
  const TextBlockOptions& Options() const noexcept { return options_; }

  // The chain's fonts that glyphs were found in, each at its index in the
  // chain (null for the others), and where their segments start.
  void TakeFonts(std::vector<std::shared_ptr<const CodePointFont>>& fonts,
                 std::vector<const Segment2i*>& bases) const;

  std::vector<FoundGlyph> found;  // per glyph, in text order
  std::uint32_t replaced = 0;
  std::uint32_t substituted = 0;
  std::size_t firstReplaced = std::string_view::npos;

 private:
  // The glyph of cp in the first font of the chain that draws it (none for
  // kIllFormed, which no font can hold).
  std::optional<CodePointGlyph> Find(char32_t cp, std::size_t& font) const;
  // The glyph of a stand-in for cp, which no font draws, and the code point
  // it draws (drawn): a substitute form, or the space or hyphen cp stands
  // for; or nothing.
  std::optional<CodePointGlyph> FindStandIn(char32_t cp, std::size_t& font, char32_t& drawn) const;
  // Appends cp's letter and marks as c's glyphs, when cp decomposes into a
  // letter the chain draws and marks it draws as marks; false otherwise,
  // having appended nothing.
  bool FindDecomposed(BlockChar& c, char32_t cp, const WidthQuery& width);
  // Makes glyph cp's wide form in font when it has one and width says so;
  // returns whether that depended on where cp stands.
  bool TakeWidth(CodePointGlyph& glyph, std::size_t font, char32_t cp,
                 const WidthQuery& width) const;
  // The glyph of combining mark cp when the chain draws it as a mark
  // (advance 0), and its font.
  std::optional<CodePointGlyph> FindMark(char32_t cp, std::size_t* font = nullptr) const;
  // Appends mark cp (which FindMark finds) over the glyphs from firstGlyph
  // to the last found.
  void AppendMark(char32_t cp, std::uint32_t firstGlyph, std::uint32_t byteOffset);
  // Places the last glyph found, a mark, over the glyphs from firstGlyph to
  // the one before it.
  void PlaceOver(std::uint32_t firstGlyph);
  // The ink of glyph g of a character, pen units past its first glyph's
  // place.
  InkBox Ink(const FoundGlyph& g, float pen) const;
  // Sets c's advance, glyph count and width.
  void FinishChar(BlockChar& c, char32_t cp, float advance) const;
  // Appends the glyph, returns its advance in block units.
  float Append(const CodePointGlyph& glyph, std::size_t font, char32_t drawn,
               std::uint32_t byteOffset);

  // What Append needs of a font of the chain, worked out once.
  struct Font {
    const Segment2i* segments;  // the first of its flat list
    double exactScale;          // to block units, for advances and kerning
    float scale;                // the same, as PlacedGlyph::scale
    bool cell;                  // on the built-in grid: drawn in the built-in cell
    bool proportional;          // its narrow glyphs set by their ink
    bool kerns;                 // whether it has kerning pairs
    bool used;                  // whether a glyph was found in it
  };

  // What Find found for a code point: the font and its glyph (npos: none);
  // and what FindDrawn copies, once FindFor has drawn the code point as a
  // character of its own glyph: that glyph (its index in found + 1; 0: not
  // yet) and the character's class and width.
  struct Memo {
    std::size_t font = 0;
    CodePointGlyph glyph;
    std::uint32_t drawnAt = 0;
    std::uint16_t charClass = 0;
    bool multibyte = false;
    bool word = false;
  };
  static constexpr int kMemoBits = 9;
  static constexpr std::size_t kMemoSlots = std::size_t{1} << kMemoBits;
  static constexpr char32_t kNoCodePoint = 0xFFFFFFFF;  // a slot not yet used
  // The memo's slot for cp: the top bits of a 32-bit multiplicative hash, so
  // that the characters of a script's blocks, which share their low bits,
  // seldom take one another's slots.
  static std::size_t Slot(char32_t cp) {
    return static_cast<std::uint32_t>(cp * 0x9E3779B1u) >> (32 - kMemoBits);
  }

  const FontChain& chain_;
  const TextBlockOptions& options_;
  mutable std::array<char32_t, kMemoSlots> memoCodePoints_{};
  mutable std::array<Memo, kMemoSlots> memo_;
  std::vector<Font> fonts_;  // by index in the chain
  bool kerns_ = false;       // whether any of them kerns
  std::string_view text_;
};

// Reads UTF-8 text through finder into units, in text order, and finishes
// units. Throws what finder throws, and std::length_error for a text of
// 4 GiB or more.
void ReadUtf8(std::string_view utf8, ChainGlyphFinder& finder, UnitBuilder& units);

}  // namespace qv::detail
