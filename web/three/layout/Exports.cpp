// The layout module of the three.js package (qvstroke-layout.wasm): the
// package's JavaScript calls these with UTF-8 strings and reads the result
// of the last layout from the module's memory.
#include <emscripten/emscripten.h>

#include "StrokeLayout.h"
#include "qv/VelDefaultFont.h"

namespace {

qvthree::Layout& Last() {
  static qvthree::Layout layout;
  return layout;
}

}  // namespace

extern "C" {

/// Loads the built-in font. 1 on success.
EMSCRIPTEN_KEEPALIVE int qv3_start() { return qv::VelDefaultFont::Initialize() ? 1 : 0; }

/// Lays utf8 out: vertical (0 or 1), wrap (the longest line in font units,
/// 0 for none), align (0 start, 1 center, 2 end), breaking (0 strict, 1
/// normal, 2 anywhere), hanging punctuation (0 or 1), the gap between lines
/// (font units). Returns the number of segments; the other results below.
EMSCRIPTEN_KEEPALIVE int qv3_layout(const char* utf8, int vertical, float wrap, int align,
                                    int breaking, int hanging, float lineGap) {
  qv::TextBlockOptions options;
  options.writingMode = vertical ? qv::WritingMode::kVertical : qv::WritingMode::kHorizontal;
  options.maxLineLength = wrap;
  options.align = static_cast<qv::TextAlign>(align >= 0 && align <= 2 ? align : 0);
  options.lineBreaking =
      static_cast<qv::LineBreaking>(breaking >= 0 && breaking <= 2 ? breaking : 0);
  options.hangingPunctuation = hanging != 0;
  Last() = qvthree::LayOut(utf8, options, lineGap);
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
