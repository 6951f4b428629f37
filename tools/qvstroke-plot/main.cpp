// qvstroke-plot: lays a text out with the built-in stroke font and writes it
// for pen plotters, lasers and CNC engravers as SVG, G-code, HPGL or DXF.
// See kUsage for the options.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "AtomicFile.h"
#include "BlockArgs.h"
#include "FontArgs.h"
#include "MissingChars.h"
#include "Plural.h"
#include "ReadFile.h"
#include "qv/qvstroke.h"
#include "text/Utf8Decode.h"

namespace {

const char kUsage[] =
    "Usage: qvstroke-plot [options] TEXT... -o OUT.svg|.gcode|.nc|.hpgl|.plt|.dxf\n"
    "       qvstroke-plot [options] --file FILE -o OUT...\n"
    "Lays TEXT (UTF-8; several words are joined by spaces, line breaks start new\n"
    "lines) out with the built-in stroke font (and the fonts --font gives ahead of\n"
    "it) and writes it for a plotter, laser or CNC machine, each glyph in its\n"
    "fewest pen-down runs, the runs ordered to cut pen-up travel. The format\n"
    "follows OUT's extension, and OUT is replaced whole or not at all. A\n"
    "character the fonts lack is drawn as ? and listed on standard error.\n"
    "\n"
    "Text (in TEXT, \\n is a line break):\n"
    "  -f, --file FILE       read the text (UTF-8) from FILE\n"
    "  --strict              refuse a character the font lacks\n";

const char kUsageRest[] =
    "Page and placement (millimetres):\n"
    "  --page P              A3, A4, A5, A6, letter or WxH (default A4, portrait)\n"
    "  --margin M            on every side (default 10)\n"
    "  --scale S             mm per font unit (default 0.25: a 34-unit cell 8.5 mm)\n"
    "  --fit                 the largest scale that fits inside the margins\n"
    "  --fit-width W         the scale that makes the text W mm wide\n"
    "  --rotate DEG          counter-clockwise (default 0)\n"
    "  --at X,Y              the text's upper left, right of and below the upper\n"
    "                        left margin corner (default 0,0)\n"
    "  --origin X,Y          where the pen stands before the first run, in mm from\n"
    "                        the page's lower left corner (default 0,0); travel\n"
    "                        is counted from there, and ends at the last run (a\n"
    "                        --footer can send the machine back)\n"
    "A warning says when the glyphs come out under 1 mm high.\n"
    "Order:\n"
    "  --order O             text, greedy or optimized (default optimized)\n"
    "  --passes N            local search passes at most (default 100)\n"
    "  --kicks K             perturbations per run after the local search\n"
    "                        (default 1; 0 none)\n"
    "  --budget SECONDS      stop optimizing after this long (default none)\n"
    "Machine (G-code):\n"
    "  --pen-lift L          z, servo or laser (default z)\n"
    "  --z-up Z, --z-down Z  pen heights, up above down (default 5 and 0)\n"
    "  --z-feed F            mm/min lowering the pen (default 600)\n"
    "  --servo-up S, --servo-down S   M3 S values (default 0 and 90)\n"
    "  --laser-power S       M3 S value (default 1000)\n"
    "  --feed F              drawing feed, mm/min (default 1500)\n"
    "  --travel-feed F       the machine's rapid rate, for --stats (default 3000)\n"
    "  --dwell SECONDS       after each pen down (default 0)\n"
    "  --header LINE         a line after G21 G90 (repeatable)\n"
    "  --footer LINE         a line before the end (repeatable)\n"
    "  --no-comment-text     leave the text out of the first line's comment\n"
    "The program ends with M2, but a servo's with the pen up and no M2 (which\n"
    "would turn the servo to S0). No byte of it is a real-time command of a\n"
    "GRBL-style controller (!, ~, ?, 0x18, above 0x7F): the comment escapes\n"
    "them (\\u65E5) and a header or footer line holding one is refused.\n"
    "SVG: --stroke-width MM (0.35), --color RRGGBB, --travel-color RRGGBB (draw\n"
    "     pen-up moves), --title TEXT (also the G-code comment's), --group-lines\n"
    "     (a group per text line; every order then keeps each line's runs\n"
    "     together, the lines in text order)\n"
    "HPGL: --pen N (1).  DXF: --layer NAME (TEXT)\n"
    "  --stats               print runs, lengths, travel, a lower bound on travel\n"
    "                        and the job's time\n"
    "  -h, --help            show this help\n"
    "\n"
    "Exit status: 0 written; 1 the output cannot be written; 2 a wrong option,\n"
    "unreadable input, a character the font lacks with --strict, or a text off\n"
    "the page.\n";

// A problem with the command line or the input: exit status 2.
struct UsageError {
  std::string message;
};

enum class Format { kSvg, kGcode, kHpgl, kDxf };

struct Options {
  std::string output, file, text, title;
  std::vector<std::string> fonts;  // --font, in order
  bool haveText = false, help = false, stats = false, fit = false, strict = false;
  bool commentText = true;
  qvtools::BlockArgs block;
  qv::PlotPage page;
  qv::PlotPlacement place;
  qv::PathOrderOptions order;
  qv::GcodeOptions gcode;
  qv::SvgOptions svg;
  qv::HpglOptions hpgl;
  qv::DxfOptions dxf;
  std::string colour = "#000000";
  double travelFeed = 3000;
  Format format = Format::kSvg;
};

double ParseNumber(const std::string& option, const std::string& value, double low, double high) {
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(value.c_str(), &end);
  if (value.empty() || std::isspace(static_cast<unsigned char>(value[0])) || *end != '\0' ||
      errno != 0 || !(v >= low && v <= high)) {
    char range[96];
    std::snprintf(range, sizeof range, " wants a number from %g to %g, not '", low, high);
    throw UsageError{option + range + value + "'"};
  }
  return v;
}

int ParseInt(const std::string& option, const std::string& value, int low, int high) {
  const double v = ParseNumber(option, value, low, high);
  if (v != std::floor(v)) throw UsageError{option + " wants a whole number, not '" + value + "'"};
  return static_cast<int>(v);
}

template <typename T>
T ParseChoice(const std::string& option, const std::string& value,
              const std::vector<std::pair<const char*, T>>& names) {
  std::string all;
  for (const auto& [name, v] : names) {
    if (value == name) return v;
    all += std::string(all.empty() ? "" : ", ") + name;
  }
  throw UsageError{option + " wants one of " + all + ", not '" + value + "'"};
}

// "A,B" as two numbers.
void ParsePair(const std::string& option, const std::string& value, char separator, double low,
               double high, double& a, double& b) {
  const std::size_t at = value.find(separator);
  if (at == std::string::npos)
    throw UsageError{option + " wants two numbers as A" + separator + "B, not '" + value + "'"};
  a = ParseNumber(option, value.substr(0, at), low, high);
  b = ParseNumber(option, value.substr(at + 1), low, high);
}

std::string ParseColour(const std::string& option, const std::string& value) {
  const std::string hex = !value.empty() && value[0] == '#' ? value.substr(1) : value;
  if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    throw UsageError{option + " wants a colour as RRGGBB, not '" + value + "'"};
  return "#" + hex;
}

void ParsePage(const std::string& value, qv::PlotPage& page) {
  static const std::map<std::string, std::pair<double, double>> kSizes = {
      {"A3", {297, 420}},
      {"A4", {210, 297}},
      {"A5", {148, 210}},
      {"A6", {105, 148}},
      {"letter", {215.9, 279.4}}};
  if (const auto it = kSizes.find(value); it != kSizes.end()) {
    page.width = it->second.first;
    page.height = it->second.second;
    return;
  }
  if (value.find_first_of("xX") == std::string::npos)
    throw UsageError{"--page wants A3, A4, A5, A6, letter or WxH in mm, not '" + value + "'"};
  ParsePair("--page", value, value.find('x') != std::string::npos ? 'x' : 'X', 1, 100000,
            page.width, page.height);
}

// Refuses an option's text that is not UTF-8: it would go into a file
// declared UTF-8 as it stands.
void CheckUtf8(const std::string& option, const std::string& text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t at = 0; at < text.size();) {
    const qv::detail::Utf8Sequence s = qv::detail::DecodeUtf8(bytes, text.size(), at);
    if (!s.valid) {
      char where[80];
      std::snprintf(where, sizeof where, " is not valid UTF-8 (byte 0x%02X at byte %zu)",
                    static_cast<unsigned>(bytes[at]), at);
      throw UsageError{option + where};
    }
    at += s.length;
  }
}

Format FormatOf(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "svg") return Format::kSvg;
  if (ext == "gcode" || ext == "nc" || ext == "ngc" || ext == "gc") return Format::kGcode;
  if (ext == "hpgl" || ext == "plt" || ext == "hgl") return Format::kHpgl;
  if (ext == "dxf") return Format::kDxf;
  throw UsageError{"the output '" + path +
                   "' has no known extension (.svg, .gcode, .nc, .hpgl, .plt, .dxf)"};
}

Options ParseArgs(int argc, char** argv) {
  Options o;
  using Setter = std::function<void(const std::string&, const std::string&)>;
  const std::map<std::string, std::function<void()>> flags = {
      {"-h", [&] { o.help = true; }},
      {"--help", [&] { o.help = true; }},
      {"--fit", [&] { o.fit = true; }},
      {"--group-lines", [&] { o.svg.groupLines = true; }},
      {"--stats", [&] { o.stats = true; }},
      {"--strict", [&] { o.strict = true; }},
      {"--no-comment-text", [&] { o.commentText = false; }},
  };
  const auto number = [](double& target, double low, double high) -> Setter {
    return [&target, low, high](const std::string& n, const std::string& v) {
      target = ParseNumber(n, v, low, high);
    };
  };
  const auto integer = [](int& target, int low, int high) -> Setter {
    return [&target, low, high](const std::string& n, const std::string& v) {
      target = ParseInt(n, v, low, high);
    };
  };
  int passes = 100;
  double originX = 0, originY = 0;
  const std::map<std::string, Setter> withValue = {
      {"-o", [&](const std::string&, const std::string& v) { o.output = v; }},
      {"--output", [&](const std::string&, const std::string& v) { o.output = v; }},
      {"-f", [&](const std::string&, const std::string& v) { o.file = v; }},
      {"--file", [&](const std::string&, const std::string& v) { o.file = v; }},
      {"--font", [&](const std::string&, const std::string& v) { o.fonts.push_back(v); }},
      {"--page", [&](const std::string&, const std::string& v) { ParsePage(v, o.page); }},
      {"--margin", number(o.page.margin, 0, 10000)},
      {"--scale", number(o.place.scale, 1e-4, 1000)},
      {"--fit-width", number(o.place.fitWidth, 0.01, 100000)},
      {"--rotate", number(o.place.rotation, -3600, 3600)},
      {"--at",
       [&](const std::string& n, const std::string& v) {
         ParsePair(n, v, ',', -100000, 100000, o.place.x, o.place.y);
       }},
      {"--order",
       [&](const std::string& n, const std::string& v) {
         o.order.kind =
             ParseChoice<qv::PathOrderKind>(n, v,
                                            {{"text", qv::PathOrderKind::kText},
                                             {"greedy", qv::PathOrderKind::kGreedy},
                                             {"optimized", qv::PathOrderKind::kOptimized}});
       }},
      {"--passes", integer(passes, 0, 1000000)},
      {"--kicks", number(o.order.kicks, 0, 1000)},
      {"--origin",
       [&](const std::string& n, const std::string& v) {
         ParsePair(n, v, ',', -100000, 100000, originX, originY);
       }},
      {"--budget", number(o.order.seconds, 0.001, 3600)},
      {"--pen-lift",
       [&](const std::string& n, const std::string& v) {
         o.gcode.lift = ParseChoice<qv::PenLift>(n, v,
                                                 {{"z", qv::PenLift::kZ},
                                                  {"servo", qv::PenLift::kServo},
                                                  {"laser", qv::PenLift::kLaser}});
       }},
      {"--z-up", number(o.gcode.zUp, -1000, 1000)},
      {"--z-down", number(o.gcode.zDown, -1000, 1000)},
      {"--z-feed", number(o.gcode.zFeed, 1, 1e6)},
      {"--servo-up", integer(o.gcode.servoUp, 0, 100000)},
      {"--servo-down", integer(o.gcode.servoDown, 0, 100000)},
      {"--laser-power", integer(o.gcode.laserPower, 0, 100000)},
      {"--feed", number(o.gcode.feed, 1, 1e6)},
      {"--travel-feed", number(o.travelFeed, 1, 1e6)},
      {"--dwell", number(o.gcode.dwell, 0, 60)},
      {"--header", [&](const std::string&, const std::string& v) { o.gcode.header.push_back(v); }},
      {"--footer", [&](const std::string&, const std::string& v) { o.gcode.footer.push_back(v); }},
      {"--stroke-width", number(o.svg.strokeWidth, 0.001, 100)},
      {"--color",
       [&](const std::string& n, const std::string& v) { o.colour = ParseColour(n, v); }},
      {"--travel-color",
       [&](const std::string& n, const std::string& v) { o.svg.travelColour = ParseColour(n, v); }},
      {"--title", [&](const std::string&, const std::string& v) { o.title = v; }},
      {"--pen", integer(o.hpgl.pen, 1, 255)},
      {"--layer", [&](const std::string&, const std::string& v) { o.dxf.layer = v; }},
  };
  bool optionsDone = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (optionsDone || arg.empty() || arg[0] != '-' || arg == "-") {
      o.text += (o.haveText ? " " : "") + arg;
      o.haveText = true;
      continue;
    }
    if (arg == "--") {
      optionsDone = true;
      continue;
    }
    if (const auto f = flags.find(arg); f != flags.end()) {
      f->second();
      continue;
    }
    if (qvtools::IsBlockFlag(arg)) {
      qvtools::ApplyBlockOption(arg, "", o.block);
      continue;
    }
    std::string name = arg, value;
    const std::size_t eq = arg.find('=');
    const bool inline_ = arg.compare(0, 2, "--") == 0 && eq != std::string::npos;
    if (inline_) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    const auto s = withValue.find(name);
    const bool blockOption = qvtools::IsBlockValueOption(name);
    if (s == withValue.end() && !blockOption)
      throw UsageError{"unknown option '" + name + "' (see --help)"};
    if (!inline_) {
      if (i + 1 >= argc) throw UsageError{arg + " needs a value (see --help)"};
      value = argv[++i];
    }
    if (blockOption) {
      qvtools::ApplyBlockOption(name, value, o.block);
    } else {
      s->second(name, value);
    }
  }
  if (o.help) return o;
  o.block.options.throwOnMissing = o.strict;
  o.order.passes = static_cast<std::uint32_t>(passes);
  o.order.keepLines = o.svg.groupLines;
  o.order.startX = o.svg.startX = static_cast<float>(originX);
  o.order.startY = o.svg.startY = static_cast<float>(originY);
  if (!(o.gcode.zUp > o.gcode.zDown)) {
    char heights[96];
    std::snprintf(heights, sizeof heights, "--z-up (%g) must be above --z-down (%g)", o.gcode.zUp,
                  o.gcode.zDown);
    throw UsageError{heights};
  }
  CheckUtf8("--title", o.title);
  if (!o.file.empty() && o.haveText) throw UsageError{"give the text or --file, not both"};
  if (o.file.empty() && !o.haveText) throw UsageError{"no text given (see --help)"};
  if (o.output.empty()) throw UsageError{"no output given: -o OUT.svg|.gcode|.nc|.hpgl|.plt|.dxf"};
  if (o.fit && o.place.fitWidth > 0) throw UsageError{"give --fit or --fit-width, not both"};
  if (2 * o.page.margin >= std::min(o.page.width, o.page.height))
    throw UsageError{"--margin leaves no room on the page"};
  o.format = FormatOf(o.output);
  return o;
}

// True when every point lies on the page.
bool OnPage(const qv::Polylines& paths, const qv::PlotPage& page) {
  const double slack = 1e-3;
  for (std::size_t i = 0; i < paths.PointCount(); ++i) {
    const double x = paths.points[3 * i], y = paths.points[3 * i + 1];
    if (!(x >= -slack && x <= page.width + slack && y >= -slack && y <= page.height + slack))
      return false;
  }
  return true;
}

// The bytes of the output. text is what is drawn, for the G-code comment.
std::string Write(const Options& o, const qv::Polylines& paths, const std::string& text) {
  switch (o.format) {
    case Format::kSvg: {
      qv::PenPaths pen;
      pen.paths = paths;
      pen.colour = o.colour;
      qv::SvgOptions svg = o.svg;
      svg.title = o.title;
      return qv::WriteSvg({pen}, o.page, svg);
    }
    case Format::kGcode: {
      qv::GcodeOptions g = o.gcode;
      g.comment = "qvstroke-plot";
      if (o.commentText) g.comment += ": " + (o.title.empty() ? text : o.title);
      return qv::WriteGcode(paths, g);
    }
    case Format::kHpgl:
      return qv::WriteHpgl(paths, o.hpgl);
    case Format::kDxf:
      return qv::WriteDxf(paths, o.dxf);
  }
  return {};
}

// The time the job takes: drawing at the feed, travel at the rapid rate,
// and for each run the pen going down and up and the dwell.
double JobSeconds(const Options& o, const qv::PathStats& s) {
  double perRun = o.gcode.dwell;
  if (o.gcode.lift == qv::PenLift::kZ)
    perRun += 60 * std::fabs(o.gcode.zUp - o.gcode.zDown) * (1 / o.gcode.zFeed + 1 / o.travelFeed);
  return 60 * s.penDown / o.gcode.feed + 60 * s.penUp / o.travelFeed +
         perRun * static_cast<double>(s.runs);
}

// The text laid out by code point with the fonts --font gives ahead of the
// built-in font; what they lack is drawn as the replacement and listed on
// standard error, or with --strict refused.
qv::TextBlock LayOut(const Options& o, const std::string& text) {
  qv::FontChain chain;
  std::string error;
  if (!qvtools::MakeFontChain(o.fonts, "qvstroke-plot", chain, error)) throw UsageError{error};
  qv::TextBlock block;
  try {
    block = qv::TextBlock::FromUtf8(text, o.block.options, chain);
  } catch (const qv::VelException& e) {
    throw UsageError{"the text cannot be drawn with the " +
                     std::string(o.fonts.empty() ? "built-in font: " : "fonts: ") + e.message};
  }
  const auto missing = qvtools::MissingChars(text, block, chain.GetReplacement());
  if (!missing.empty())
    std::fprintf(stderr, "qvstroke-plot: %s not in the font, drawn as ?:\n%s",
                 qvtools::Count(block.GetReplacedCount(), "character").c_str(),
                 qvtools::DescribeMissing(missing).c_str());
  return block;
}

// Below this height a glyph drawn with a pen cannot be read.
constexpr double kLeastGlyphMm = 1.0;

int Run(const Options& o) {
  const std::string text =
      o.file.empty() ? qvtools::ExpandLineBreaks(o.text) : qvtools::ReadFileBytes(o.file);
  const qv::TextBlock block = LayOut(o, text);
  qv::PlotPlacement place = o.place;
  if (o.fit) {
    place.scale = qv::FitScale(o.page, place.rotation, block.GetWidth(), block.GetHeight());
    place.x = place.y = 0;
  }
  const qv::Mat4 matrix = qv::PlotMatrix(o.page, place, block.GetWidth(), block.GetHeight());
  // A glyph is 32 font units high.
  const double glyph = 32 * std::hypot(matrix.m[0], matrix.m[1]);
  if (block.GetGlyphCount() != 0 && glyph < kLeastGlyphMm)
    std::fprintf(stderr,
                 "qvstroke-plot: warning: the glyphs are %.3g mm high, under %g mm: too small "
                 "to read (a larger --page or --scale, or a shorter text)\n",
                 glyph, kLeastGlyphMm);
  qv::Polylines paths;
  qv::AppendPolylines(block, paths, matrix);
  if (!OnPage(paths, o.page))
    throw UsageError{
        "the text runs off the page; give --fit, a smaller --scale or --fit-width, "
        "or a larger --page"};
  const qv::PathStats textOrder = qv::MeasurePaths(paths, o.order.startX, o.order.startY);
  const qv::PathStats stats = qv::OrderPaths(paths, o.order);
  std::string error;
  if (!qvtools::WriteFileAtomically(o.output, Write(o, paths, text), error)) {
    std::fprintf(stderr, "qvstroke-plot: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s: %s, %.1f mm drawn, %.1f mm pen-up travel\n", o.output.c_str(),
              qvtools::Count(paths.Count(), "pen-down run").c_str(), stats.penDown, stats.penUp);
  if (o.stats) {
    const double bound = qv::TravelLowerBound(paths, o.order.startX, o.order.startY);
    std::printf("runs %llu\npen-down length %.3f mm\npen-up travel %.3f mm\n",
                static_cast<unsigned long long>(stats.runs), stats.penDown, stats.penUp);
    std::printf("pen-up travel in text order %.3f mm (%.3f of it)\n", textOrder.penUp,
                textOrder.penUp > 0 ? stats.penUp / textOrder.penUp : 1.0);
    std::printf("lower bound on pen-up travel %.3f mm (travel %.3f times it)\n", bound,
                bound > 0 ? stats.penUp / bound : 1.0);
    std::printf("ordering %.6f s, %s\n", stats.seconds,
                qvtools::Count(stats.passes, "pass", "passes").c_str());
    // Whole seconds first, so that the minutes and seconds add up to them.
    const long long t = std::llround(JobSeconds(o, stats));
    std::printf("job time %lld s (%lld min %02lld s) at feed %g, travel %g mm/min\n", t, t / 60,
                t % 60, o.gcode.feed, o.travelFeed);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options o = ParseArgs(argc, argv);
    if (o.help) {
      std::fputs(kUsage, stdout);
      std::fputs(qvtools::kFontOptionHelp, stdout);
      std::fputs(qvtools::kBlockOptionsHelp, stdout);
      std::fputs(kUsageRest, stdout);
      return 0;
    }
    return Run(o);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "qvstroke-plot: %s\n", e.message.c_str());
    return 2;
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "qvstroke-plot: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qvstroke-plot: %s\n", e.what());
    return 1;
  }
}
