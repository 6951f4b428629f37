// A block's reader: the Shift_JIS front end, and the units stage's digit
// cells and paragraph breaks.
#include "block/BlockReader.h"

#include "block/CharClass.h"

namespace qv::detail {

UnitBuilder::UnitBuilder(const TextBlockOptions& options, std::size_t textLength, float cell,
                         bool kerned)
    : options_(options),
      vertical_(options.writingMode == WritingMode::kVertical),
      cell_(cell),
      combine_(options.writingMode == WritingMode::kVertical
                   ? static_cast<std::uint32_t>(std::max(options.combineDigits, 0))
                   : 0),
      kerned_(kerned) {
  units.reserve(textLength);
}

std::uint32_t GlyphFinder::Decode(std::int32_t code, std::uint32_t byteOffset) {
  if (!font_.HasBuffer()) throw FontNotInitialized();
  const std::string* script = font_.GetStrokeScript(code);
  if (script == nullptr) throw GlyphNotFound(code);
  const std::size_t size = segments_.size();
  // The decoder needs room for a segment per script byte, so the room is
  // reckoned in script bytes: grown early to what the whole text's scripts
  // will need, it is not grown again at the end.
  if (segments_.capacity() - size < script->size())
    segments_.reserve(GrownSegmentRoom(scriptBytes_, script->size(), segments_.capacity(),
                                       byteOffset, textLength_ - byteOffset));
  scriptBytes_ += script->size();
  DecodeStrokeScriptInRoom(*script, segments_);
  CheckedCount(segments_.size());
  const auto count = static_cast<std::uint32_t>(segments_.size() - size);
  glyphs_.emplace_back(static_cast<std::uint32_t>(size), count);
  if (proportional_)
    fits_.push_back(Fitted(code) ? FitProportional(segments_.data() + size, count)
                                 : ProportionalFit{0, 0});
  return static_cast<std::uint32_t>(glyphs_.size());
}

void UnitBuilder::EndWord() {
  if (wordDigits_ && word_ <= combine_) {
    const std::size_t first = units.size() - word_;
    BlockUnit& cell = units[first];
    cell.end = units.back().end;
    cell.glyphCount = word_;
    cell.advance = cell_;  // one cell of a column
    cell.kern = 0;
    cell.kind = BlockUnit::kDigits;
    units.resize(first + 1);
  }
  word_ = 0;
  wordDigits_ = true;
}

void UnitBuilder::EndParagraph() {
  if (word_ != 0) EndWord();
  const auto end = static_cast<std::uint32_t>(units.size());
  BreakParagraph(units, paragraphUnit_, end, paragraphByte_, options_, kerned_, lines);
  paragraphUnit_ = end;
}

void UnitBuilder::Break(std::uint32_t next) {
  EndParagraph();
  // Moved on only after EndParagraph, which still needs the start byte of the paragraph being
  // closed.
  paragraphByte_ = next;
  fed_ = true;
}

void UnitBuilder::Finish() {
  // A line break sets fed_, so a text ending in one still closes a last, empty paragraph here.
  if (fed_) EndParagraph();
}

void ReadShiftJis(const unsigned char* bytes, std::uint32_t len, GlyphFinder& glyphs,
                  UnitBuilder& units) {
  for (std::uint32_t pos = 0; pos < len;) {
    BlockChar c = ReadShiftJisChar(bytes, len, pos);
    pos = c.end;
    if (c.kind == BlockChar::kLineBreak) {
      units.Break(c.end);
      continue;
    }
    glyphs.FindFor(c);
    c.charClass = CharClassOf(c.code, c.multibyte);
    units.Add(c);
  }
  units.Finish();
}

}  // namespace qv::detail
