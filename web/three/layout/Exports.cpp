// The layout module of the three.js package (qvstroke-layout.wasm): the
// package's JavaScript calls these with UTF-8 strings and reads the result
// of the last layout from the module's memory.
#include <emscripten/emscripten.h>

#include "StrokeLayout.h"

namespace {

qvthree::Layout& Last() {
  static qvthree::Layout layout;
  return layout;
}

// The built-in font alone, replacement '?'.
const qv::FontChain& Chain() {
  static const qv::FontChain chain;
  return chain;
}

}  // namespace

extern "C" {

/// Makes the built-in font ready (its glyphs decoded on first use). 1 when
/// it draws '?', the replacement.
EMSCRIPTEN_KEEPALIVE int qv3_start() { return Chain().Find(U'?') != qv::FontChain::npos ? 1 : 0; }

/// Lays out the size bytes of UTF-8 at utf8 (NULs included): vertical (0 or
/// 1), wrap (the longest line in font units, 0 for none), align (0 start, 1
/// center, 2 end), breaking (0 strict, 1 normal, 2 anywhere), hanging
/// punctuation (0 or 1), the gap between lines (font units). Returns the
/// number of segments; the other results below.
EMSCRIPTEN_KEEPALIVE int qv3_layout(const char* utf8, int size, int vertical, float wrap, int align,
                                    int breaking, int hanging, float lineGap) {
  qv::TextBlockOptions options;
  options.writingMode = vertical ? qv::WritingMode::kVertical : qv::WritingMode::kHorizontal;
  options.maxLineLength = wrap;
  options.align = static_cast<qv::TextAlign>(align >= 0 && align <= 2 ? align : 0);
  options.lineBreaking =
      static_cast<qv::LineBreaking>(breaking >= 0 && breaking <= 2 ? breaking : 0);
  options.hangingPunctuation = hanging != 0;
  options.lineGap = lineGap;
  Last() = qvthree::LayOut(std::string_view(utf8, size > 0 ? size : 0), options, Chain());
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
