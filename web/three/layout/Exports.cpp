// The layout module of the three.js package (qvstroke-layout.wasm): the
// package's JavaScript calls these with UTF-8 strings and reads the result
// of the last layout from the module's memory.
#include <emscripten/emscripten.h>

#include "StrokeLayout.h"
#include "qv/FontFormat.h"

namespace {

qvthree::Layout& Last() {
  static qvthree::Layout layout;
  return layout;
}

// Chain 0, the built-in font alone (replacement '?'), and one for each
// font file read.
qvthree::FontTable& Fonts() {
  static qvthree::FontTable fonts;
  return fonts;
}

}  // namespace

extern "C" {

/// Makes the built-in font ready (its glyphs decoded on first use). 1 when
/// it draws '?', the replacement.
EMSCRIPTEN_KEEPALIVE int qv3_start() {
  return Fonts().Chain(0).Find(U'?') != qv::FontChain::npos ? 1 : 0;
}

/// Reads the size bytes at bytes as a font file (name: the file's name
/// without folder and extension). Returns the number of a chain that has the
/// font ahead of the built-in one, or 0 with qv3_font_error() saying why.
EMSCRIPTEN_KEEPALIVE int qv3_font_load(const char* bytes, int size, const char* name) {
  return Fonts().Load(std::string_view(bytes, size > 0 ? size : 0), name);
}
/// Why the last qv3_font_load returned 0, or "".
EMSCRIPTEN_KEEPALIVE const char* qv3_font_error() { return Fonts().Error().c_str(); }
/// Chain font's font: its name, format and number of glyphs.
EMSCRIPTEN_KEEPALIVE const char* qv3_font_name(int font) {
  const qv::CodePointFont* f = Fonts().Font(font);
  return f != nullptr ? f->GetName().c_str() : "";
}
EMSCRIPTEN_KEEPALIVE const char* qv3_font_format(int font) {
  const qv::CodePointFont* f = Fonts().Font(font);
  return f != nullptr ? qv::GetFontFormatName(f->GetFormat()) : "";
}
EMSCRIPTEN_KEEPALIVE int qv3_font_glyphs(int font) {
  const qv::CodePointFont* f = Fonts().Font(font);
  return f != nullptr ? static_cast<int>(f->GetGlyphCount()) : 0;
}

/// Lays out the size bytes of UTF-8 at utf8 (NULs included): vertical (0 or
/// 1), wrap (the longest line in font units, 0 for none), align (0 start, 1
/// center, 2 end), breaking (0 strict, 1 normal, 2 anywhere), hanging
/// punctuation (0 or 1), the gap between lines (font units), the built-in
/// font's Latin letters set proportionally (0 or 1) and the chain (0 the
/// built-in font, or a number qv3_font_load gave). Returns the number of
/// segments; the other results below.
EMSCRIPTEN_KEEPALIVE int qv3_layout(const char* utf8, int size, int vertical, float wrap, int align,
                                    int breaking, int hanging, float lineGap, int proportional,
                                    int font) {
  qv::TextBlockOptions options;
  options.writingMode = vertical ? qv::WritingMode::kVertical : qv::WritingMode::kHorizontal;
  options.maxLineLength = wrap;
  options.align = static_cast<qv::TextAlign>(align >= 0 && align <= 2 ? align : 0);
  options.lineBreaking =
      static_cast<qv::LineBreaking>(breaking >= 0 && breaking <= 2 ? breaking : 0);
  options.hangingPunctuation = hanging != 0;
  options.lineGap = lineGap;
  options.proportional = proportional != 0;
  Last() =
      qvthree::LayOut(std::string_view(utf8, size > 0 ? size : 0), options, Fonts().Chain(font));
  return static_cast<int>(Last().segments.size() / qvthree::kFloatsPerSegment);
}

/// The last layout's segments (qvthree::kFloatsPerSegment floats each).
EMSCRIPTEN_KEEPALIVE const float* qv3_segments() { return Last().segments.data(); }
EMSCRIPTEN_KEEPALIVE float qv3_width() { return Last().width; }
EMSCRIPTEN_KEEPALIVE float qv3_height() { return Last().height; }
EMSCRIPTEN_KEEPALIVE int qv3_lines() { return static_cast<int>(Last().lines); }
EMSCRIPTEN_KEEPALIVE int qv3_replaced() { return static_cast<int>(Last().replaced); }
/// The replaced characters, each once (UTF-8).
EMSCRIPTEN_KEEPALIVE const char* qv3_missing() { return Last().missing.c_str(); }
/// The layout's error message, or "".
EMSCRIPTEN_KEEPALIVE const char* qv3_error() { return Last().error.c_str(); }

}  // extern "C"
