// SVG output: one path per polyline, in millimetres, a layer per pen.
#include <cstdint>
#include <string>

#include "plot/CheckPolylines.h"
#include "plot/Numbers.h"
#include "qv/PlotWriters.h"
#include "text/Utf8Decode.h"

namespace qv {
namespace {

constexpr int kDecimals = 3;

// text as XML character data or an attribute value: markup characters as
// entities, ill-formed UTF-8 and the characters XML 1.0 does not allow (C0
// controls other than tab, line feed and carriage return; U+FFFE, U+FFFF)
// as U+FFFD, the replacement character.
void AppendEscaped(std::string& out, const std::string& text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t at = 0; at < text.size();) {
    const detail::Utf8Sequence s = detail::DecodeUtf8(bytes, text.size(), at);
    const std::uint32_t c = s.codePoint;
    if (!s.valid || (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE ||
        c == 0xFFFF) {
      out += "\xEF\xBF\xBD";
    } else if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else if (c == '\'') {
      out += "&apos;";
    } else {
      out.append(text, at, s.length);
    }
    at += s.length;
  }
}

// x, y of page millimetres (Y up) in the SVG frame (Y down).
void AppendPoint(std::string& out, double x, double y, double pageHeight) {
  detail::AppendNumber(out, x, kDecimals);
  out += ' ';
  detail::AppendNumber(out, pageHeight - y, kDecimals);
}

void AppendPath(std::string& out, const Polylines& paths, std::size_t i, double pageHeight) {
  const std::size_t begin = paths.starts[i];
  const std::size_t end = paths.End(i);
  const float* p = paths.points.data();
  out += "<path d=\"M";
  AppendPoint(out, p[3 * begin], p[3 * begin + 1], pageHeight);
  out += " L";
  // A dot repeats its point: a zero-length line drawn by its round cap.
  for (std::size_t k = end - begin == 1 ? begin : begin + 1; k < end; ++k) {
    out += ' ';
    AppendPoint(out, p[3 * k], p[3 * k + 1], pageHeight);
  }
  out += "\"/>\n";
}

void AppendTravel(std::string& out, const PenPaths& pen, const PlotPage& page,
                  const SvgOptions& o) {
  const Polylines& paths = pen.paths;
  const float* p = paths.points.data();
  double x = o.startX;
  double y = o.startY;
  for (std::size_t i = 0; i < paths.Count(); ++i) {
    const std::size_t begin = paths.starts[i];
    const std::size_t last = paths.End(i) - 1;
    out += "<path d=\"M";
    AppendPoint(out, x, y, page.height);
    out += " L";
    AppendPoint(out, p[3 * begin], p[3 * begin + 1], page.height);
    out += "\"/>\n";
    x = p[3 * last];
    y = p[3 * last + 1];
  }
}

}  // namespace

std::string WriteSvg(const std::vector<PenPaths>& pens, const PlotPage& page,
                     const SvgOptions& options) {
  detail::CheckFinite(page.width, "the page width");
  detail::CheckFinite(page.height, "the page height");
  detail::CheckFinite(options.strokeWidth, "the stroke width");
  for (const PenPaths& pen : pens) detail::CheckPolylines(pen.paths);
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" width=\"";
  detail::AppendNumber(out, page.width, kDecimals);
  out += "mm\" height=\"";
  detail::AppendNumber(out, page.height, kDecimals);
  out += "mm\" viewBox=\"0 0 ";
  detail::AppendNumber(out, page.width, kDecimals);
  out += ' ';
  detail::AppendNumber(out, page.height, kDecimals);
  out += "\">\n";
  if (!options.title.empty()) {
    out += "<title>";
    AppendEscaped(out, options.title);
    out += "</title>\n";
  }
  if (!options.travelColour.empty()) {
    out +=
        "<g inkscape:groupmode=\"layer\" id=\"travel\" inkscape:label=\"pen-up travel\" "
        "fill=\"none\" stroke=\"";
    AppendEscaped(out, options.travelColour);
    out += "\" stroke-width=\"";
    detail::AppendNumber(out, options.strokeWidth / 3, kDecimals);
    out += "\">\n";
    for (const PenPaths& pen : pens) AppendTravel(out, pen, page, options);
    out += "</g>\n";
  }
  for (std::size_t k = 0; k < pens.size(); ++k) {
    const PenPaths& pen = pens[k];
    const std::string id = "pen" + std::to_string(k + 1);
    out += R"(<g inkscape:groupmode="layer" id=")" + id + R"(" inkscape:label=")";
    AppendEscaped(out, pen.name.empty() ? "pen " + std::to_string(k + 1) : pen.name);
    out += R"(" fill="none" stroke=")";
    AppendEscaped(out, pen.colour);
    out += "\" stroke-width=\"";
    detail::AppendNumber(out, options.strokeWidth, kDecimals);
    out += "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    const Polylines& paths = pen.paths;
    bool open = false;
    std::uint32_t line = 0;
    for (std::size_t i = 0; i < paths.Count(); ++i) {
      const std::uint32_t l = paths.lines[i];
      if (options.groupLines && (!open || l != line)) {
        if (open) out += "</g>\n";
        out += "<g inkscape:label=\"line " + std::to_string(l + 1) + "\">\n";
        open = true;
        line = l;
      }
      AppendPath(out, paths, i, page.height);
    }
    if (open) out += "</g>\n";
    out += "</g>\n";
  }
  out += "</svg>\n";
  return out;
}

}  // namespace qv
