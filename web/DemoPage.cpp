// The demo page's C++ side: the text, its layout and its drawing on the
// page's WebGL 2 canvas. demo.js calls the functions below; every string
// crosses as UTF-8.
#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "Camera.h"
#include "PageText.h"
#include "qv/FontChain.h"
#include "qv/GlRenderer.h"
#include "qv/TextBlock.h"

namespace {

struct Page {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  std::string error;
  std::string utf8;
  qvweb::PageFonts fonts;
  qvweb::PageText text;
  qv::TextBlockOptions options;
  qvweb::View view;
  qv::GlRenderer::StrokeStyle style;
  std::unique_ptr<qv::GlRenderer> renderer;
};

Page& ThePage() {
  static Page page;
  return page;
}

// Lays the current text out by code point: what the fonts lack is drawn as
// '?' and counted, never an error.
void LayOut(Page& page) {
  page.text = qvweb::LayOutPageText(page.utf8, page.options, page.fonts.Chain());
}

}  // namespace

extern "C" {

/// Makes a WebGL 2 context on the canvas named by selector (for example
/// "#canvas") and makes the built-in font. 1 on success; otherwise
/// demo_error() says why.
EMSCRIPTEN_KEEPALIVE int demo_start(const char* selector) {
  Page& page = ThePage();
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_FALSE;
  attributes.antialias = EM_FALSE;             // the renderer's strokes carry their own coverage
  attributes.preserveDrawingBuffer = EM_TRUE;  // the test reads the canvas back
  page.context = emscripten_webgl_create_context(selector, &attributes);
  if (page.context <= 0) {
    page.error = "this browser gives no WebGL 2 context";
    return 0;
  }
  emscripten_webgl_make_context_current(page.context);
  // The built-in font is made once, here rather than at the first text.
  (void)qv::FontChain::GetBuiltinFont();
  // WebGL's functions are linked: the renderer needs no loader here.
  page.renderer = std::make_unique<qv::GlRenderer>(nullptr);
  if (!page.renderer->IsReady()) {
    page.error = page.renderer->GetError();
    return 0;
  }
  return 1;
}

/// The last error, or "".
EMSCRIPTEN_KEEPALIVE const char* demo_error() { return ThePage().error.c_str(); }

/// Sets the text (UTF-8). Returns how many characters were replaced by '?'.
EMSCRIPTEN_KEEPALIVE int demo_set_text(const char* utf8) {
  Page& page = ThePage();
  page.utf8 = utf8;
  LayOut(page);
  return static_cast<int>(page.text.replaced);
}

/// The characters the last text had replaced, each once (UTF-8).
EMSCRIPTEN_KEEPALIVE const char* demo_missing() { return ThePage().text.missing.c_str(); }

/// Reads the size bytes at bytes as a font file (a Hershey, LibreCAD, SVG or
/// stroke-font file; name, the file's name without folder and extension,
/// tells a Hershey font's set) and lays the text out with it ahead of the
/// built-in font; size 0 goes back to the built-in font alone. 1 when the
/// font was read; otherwise 0, the fonts as they were and demo_font_error()
/// saying why.
EMSCRIPTEN_KEEPALIVE int demo_set_font(const char* bytes, int size, const char* name) {
  Page& page = ThePage();
  bool read = true;
  if (size <= 0)
    page.fonts.Clear();
  else
    read = page.fonts.Load(std::string_view(bytes, static_cast<std::size_t>(size)), name);
  LayOut(page);
  return read ? 1 : 0;
}

/// Why the last font could not be read, or "".
EMSCRIPTEN_KEEPALIVE const char* demo_font_error() { return ThePage().fonts.Error().c_str(); }
/// The font ahead of the built-in one: its name ("" when none), its format
/// and its number of glyphs (0 when none).
EMSCRIPTEN_KEEPALIVE const char* demo_font_name() {
  const qv::CodePointFont* font = ThePage().fonts.Font();
  return font != nullptr ? font->GetName().c_str() : "";
}
EMSCRIPTEN_KEEPALIVE const char* demo_font_format() {
  const qv::CodePointFont* font = ThePage().fonts.Font();
  return font != nullptr ? qv::GetFontFormatName(font->GetFormat()) : "";
}
EMSCRIPTEN_KEEPALIVE int demo_font_glyphs() {
  const qv::CodePointFont* font = ThePage().fonts.Font();
  return font != nullptr ? static_cast<int>(font->GetGlyphCount()) : 0;
}

/// The block's layout: vertical (0 or 1), wrap (the longest line, font
/// units; 0 no wrapping), align (0 start, 1 center, 2 end), breaking (0
/// strict, 1 normal, 2 anywhere), hanging punctuation (0 or 1) and the
/// built-in font's Latin letters set proportionally (0 or 1).
EMSCRIPTEN_KEEPALIVE void demo_set_layout(int vertical, float wrap, int align, int breaking,
                                          int hanging, int proportional) {
  Page& page = ThePage();
  page.options.writingMode = vertical ? qv::WritingMode::kVertical : qv::WritingMode::kHorizontal;
  page.options.maxLineLength = wrap;
  page.options.align = static_cast<qv::TextAlign>(align);
  page.options.lineBreaking = static_cast<qv::LineBreaking>(breaking);
  page.options.hangingPunctuation = hanging != 0;
  page.options.proportional = proportional != 0;
  LayOut(page);
}

/// Stroke width in device pixels and colour (RGBA, 0-1, straight alpha).
EMSCRIPTEN_KEEPALIVE void demo_set_style(float width, float r, float g, float b, float a) {
  qv::GlRenderer::StrokeStyle& style = ThePage().style;
  style.width = width;
  style.color[0] = r;
  style.color[1] = g;
  style.color[2] = b;
  style.color[3] = a;
}

/// Turn (degrees about the screen's X and Y), zoom (device pixels per font
/// unit) and how far right of the canvas centre the text's centre stands
/// (device pixels).
EMSCRIPTEN_KEEPALIVE void demo_set_view(float turnX, float turnY, float pixelsPerUnit,
                                        float shiftX) {
  ThePage().view = {turnX, turnY, pixelsPerUnit, shiftX};
}

/// The laid-out text's extent in font units.
EMSCRIPTEN_KEEPALIVE float demo_text_width() { return ThePage().text.block.GetWidth(); }
EMSCRIPTEN_KEEPALIVE float demo_text_height() { return ThePage().text.block.GetHeight(); }
/// Its number of lines (columns when vertical).
EMSCRIPTEN_KEEPALIVE int demo_line_count() {
  return static_cast<int>(ThePage().text.block.GetLineCount());
}

/// Draws one frame on a drawing buffer of width x height pixels over the
/// background colour (r, g, b).
EMSCRIPTEN_KEEPALIVE void demo_draw(int width, int height, float r, float g, float b) {
  Page& page = ThePage();
  emscripten_webgl_make_context_current(page.context);
  glViewport(0, 0, width, height);
  glClearColor(r, g, b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  const qv::Mat4 mvp = qvweb::TextToClip(page.view, width, height, page.text.block.GetWidth(),
                                         page.text.block.GetHeight());
  page.renderer->Begin(width, height);
  page.renderer->Add(page.text.block, mvp, page.style);
  page.renderer->End();
}

}  // extern "C"

int main() { return 0; }
