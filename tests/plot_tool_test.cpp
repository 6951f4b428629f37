// qvstroke-plot run as a program: what it writes in each format, and how it
// refuses bad command lines and input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestUtil.h"
#include "support/PlotReaders.h"
#include "support/ToolFiles.h"

namespace {

struct ToolRun {
  int status = -1;
  std::string out, err;
};

using qvtest::Quote;
using qvtest::ReadAll;

class PlotToolTest : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::string(QVSTROKE_TOOL_TEST_DIR) + "/" + info->name();
    ASSERT_EQ(std::system(("rm -rf " + Quote(dir_) + " && mkdir -p " + Quote(dir_)).c_str()), 0);
  }

  ToolRun Tool(const std::vector<std::string>& args) const {
    std::string command = Quote(QVSTROKE_PLOT_TOOL);
    for (const std::string& a : args) command += " " + Quote(a);
    command += " >" + Quote(dir_ + "/stdout.txt") + " 2>" + Quote(dir_ + "/stderr.txt");
    ToolRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    run.out = ReadAll(dir_ + "/stdout.txt");
    run.err = ReadAll(dir_ + "/stderr.txt");
    return run;
  }

  std::string dir_;
};

const char kText[] = "縦書きの「試し」、ABC 123。";

// The segments the tool should draw for kText laid out vertically in 200
// units at the default placement (A4, 10 mm margins, 0.25 mm per unit).
std::vector<qvtest::DrawnSegment> Expected() {
  qv::TextBlockOptions o;
  o.writingMode = qv::WritingMode::kVertical;
  o.maxLineLength = 200;
  const qv::TextBlock block = qv::TextBlock::FromUtf8(kText, o);
  std::vector<float> v;
  block.AppendLineVertices(v, qv::PlotMatrix({}, {}, block.GetWidth(), block.GetHeight()));
  return qvtest::SegmentsOfLineVertices(v);
}

TEST_F(PlotToolTest, WritesEveryFormatDrawingTheText) {
  const std::vector<qvtest::DrawnSegment> expected = Expected();
  qv::GcodeOptions gcode;
  gcode.lift = qv::PenLift::kServo;
  gcode.servoDown = 40;
  gcode.servoUp = 0;
  for (const char* ext : {"svg", "gcode", "nc", "hpgl", "plt", "dxf"}) {
    SCOPED_TRACE(ext);
    const std::string path = dir_ + "/out." + ext;
    const ToolRun run = Tool({"--vertical", "--width", "200", "--pen-lift", "servo", "--servo-down",
                              "40", "--layer", "LETTERS", kText, "-o", path});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string written = ReadAll(path);
    qvtest::Drawing d;
    double tolerance = 0.0006;
    const std::string e = ext;
    if (e == "svg") d = qvtest::ReadSvg(written, 297);
    if (e == "gcode" || e == "nc") d = qvtest::ReadGcode(written, gcode);
    if (e == "hpgl" || e == "plt") {
      d = qvtest::ReadHpgl(written);
      tolerance = 0.5 / 40 + 1e-4;
    }
    if (e == "dxf") d = qvtest::ReadDxf(written, "LETTERS");
    EXPECT_EQ(d.error, "");
    EXPECT_EQ(qvtest::CompareSegments(d.segments, expected, tolerance), "");
    EXPECT_NE(run.out.find(std::to_string(d.penDowns) + " pen-down runs"), std::string::npos)
        << run.out;
  }
}

TEST_F(PlotToolTest, PlotsWhatTheBlockLaysOutWithFontsAndProportionalLetters) {
  // A font of its own grid with kerning (A V), ahead of the built-in font
  // set proportionally: the plot draws the block's segments.
  const std::string font = std::string(QVSTROKE_FONT_FIXTURES) + "/units.svg";
  const char text[] = "AVA illicit \xE6\x97\xA5\xE6\x9C\xAC";
  auto svg = std::make_shared<qv::CodePointFont>();
  ASSERT_TRUE(svg->Import(font.c_str()));
  qv::FontChain chain;
  chain.Insert(0, svg);
  qv::TextBlockOptions o;
  o.proportional = true;
  const qv::TextBlock block = qv::TextBlock::FromUtf8(text, o, chain);
  std::vector<float> v;
  block.AppendLineVertices(v, qv::PlotMatrix({}, {}, block.GetWidth(), block.GetHeight()));
  const std::string path = dir_ + "/fonts.svg";
  const ToolRun run = Tool({"--proportional", "--font", font, text, "-o", path});
  ASSERT_EQ(run.status, 0) << run.err;
  const qvtest::Drawing d = qvtest::ReadSvg(ReadAll(path), 297);
  EXPECT_EQ(d.error, "");
  EXPECT_EQ(qvtest::CompareSegments(d.segments, qvtest::SegmentsOfLineVertices(v), 0.0006), "");
}

TEST_F(PlotToolTest, GcodeNamesTheTextAndTakesTheMachineSettings) {
  const std::string path = dir_ + "/a.gcode";
  const ToolRun run = Tool({"--z-up", "3", "--z-down", "-1", "--feed", "800", "--dwell", "0.2",
                            "--header", "$H", "--footer", "G0 X0 Y0", "AB", "-o", path});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string g = ReadAll(path);
  EXPECT_EQ(g.rfind("; qvstroke-plot: AB\nG21\nG90\nG0 Z3\n$H\n", 0), 0u) << g.substr(0, 80);
  EXPECT_NE(g.find("G1 Z-1 F600\nG4 P0.2\n"), std::string::npos);
  EXPECT_NE(g.find(" F800\n"), std::string::npos);
  EXPECT_NE(g.find("G0 X0 Y0\nM2\n"), std::string::npos);
}

TEST_F(PlotToolTest, FitStaysInsideTheMarginsAndStatsReportTheJob) {
  const std::string path = dir_ + "/fit.dxf";
  const ToolRun run = Tool({"--fit", "--page", "100x80", "--margin", "5", "--rotate", "30",
                            "--stats", "--travel-feed", "6000", "日本語", "-o", path});
  ASSERT_EQ(run.status, 0) << run.err;
  const qvtest::Drawing d = qvtest::ReadDxf(ReadAll(path), "TEXT");
  ASSERT_EQ(d.error, "");
  ASSERT_FALSE(d.segments.empty());
  double lowX = 1e9, highX = -1e9, lowY = 1e9, highY = -1e9;
  for (const auto& s : d.segments)
    for (const auto& [x, y] : {std::make_pair(s.x1, s.y1), std::make_pair(s.x2, s.y2)}) {
      lowX = std::min(lowX, x);
      highX = std::max(highX, x);
      lowY = std::min(lowY, y);
      highY = std::max(highY, y);
    }
  EXPECT_GE(lowX, 5 - 1e-3);
  EXPECT_GE(lowY, 5 - 1e-3);
  EXPECT_LE(highX, 95 + 1e-3);
  EXPECT_LE(highY, 75 + 1e-3);
  EXPECT_GT(highX - lowX, 40.0) << "the fitted text should fill the page";
  for (const char* line : {"runs ", "pen-down length ", "pen-up travel ", "ordering ", "job time ",
                           "travel 6000 mm/min"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << " in\n" << run.out;
}

// The number after label on its line of the --stats report, or NaN.
double StatsFigure(const std::string& report, const std::string& label) {
  const std::size_t at = report.find("\n" + label);
  if (at == std::string::npos) return std::nan("");
  return std::atof(report.c_str() + at + 1 + label.size());
}

TEST_F(PlotToolTest, StatsJobTimeTakesEachMoveAtItsOwnRate) {
  // Drawing at --feed, pen-up travel at --travel-feed, and per run the
  // pen lowered at --z-feed, raised at the rapid rate, and the dwell: rates
  // far apart, so that a move at another's rate shows in whole seconds.
  const std::string path = dir_ + "/job.gcode";
  const ToolRun run =
      Tool({"--stats", "--feed", "200", "--travel-feed", "6000", "--z-feed", "120", "--z-up", "2",
            "--z-down", "0", "--dwell", "0.1", "日本語\\nABC", "-o", path});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string report = "\n" + run.out;
  const double runs = StatsFigure(report, "runs ");
  const double drawn = StatsFigure(report, "pen-down length ");
  const double travel = StatsFigure(report, "pen-up travel ");
  const double seconds = StatsFigure(report, "job time ");
  ASSERT_GT(runs, 10) << run.out;
  ASSERT_GT(travel, 100) << run.out;
  const double expected =
      60 * drawn / 200 + 60 * travel / 6000 + runs * (0.1 + 60 * 2.0 / 120 + 60 * 2.0 / 6000);
  EXPECT_NEAR(seconds, expected, 0.51) << run.out;
  EXPECT_NE(run.out.find("at feed 200, travel 6000 mm/min"), std::string::npos) << run.out;
}

TEST_F(PlotToolTest, RefusesBadInputWithOneLineAndExitStatus) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const std::string out = dir_ + "/x.svg";
  const std::vector<Case> cases = {
      {{"--bogus", "A", "-o", out}, 2, "qvstroke-plot: unknown option '--bogus' (see --help)\n"},
      {{"A"}, 2, "qvstroke-plot: no output given: -o OUT.svg|.gcode|.nc|.hpgl|.plt|.dxf\n"},
      {{"-o", out}, 2, "qvstroke-plot: no text given (see --help)\n"},
      {{"A", "-o", dir_ + "/x.png"},
       2,
       "qvstroke-plot: the output '" + dir_ +
           "/x.png' has no known extension (.svg, .gcode, .nc, .hpgl, .plt, .dxf)\n"},
      {{"--order", "fast", "A", "-o", out},
       2,
       "qvstroke-plot: --order wants one of text, greedy, optimized, not 'fast'\n"},
      {{"--scale", "-1", "A", "-o", out},
       2,
       "qvstroke-plot: --scale wants a number from 0.0001 to 1000, not '-1'\n"},
      {{"--page", "B5", "A", "-o", out},
       2,
       "qvstroke-plot: --page wants A3, A4, A5, A6, letter or WxH in mm, not 'B5'\n"},
      {{"--scale", "5", "ABCDEFGH", "-o", out},
       2,
       "qvstroke-plot: the text runs off the page; give --fit, a smaller --scale or "
       "--fit-width, or a larger --page\n"},
      {{"--strict", "A\xF0\x9F\x98\x80", "-o", out},
       2,
       "qvstroke-plot: the text cannot be drawn with the built-in font: U+1F600 at byte 1 is "
       "not in the font chain.\n"},
      {{"--font", std::string(QVSTROKE_FONT_FIXTURES) + "/letters.jhf", "--strict",
        "A\xF0\x9F\x98\x80", "-o", out},
       2,
       "qvstroke-plot: the text cannot be drawn with the fonts: U+1F600 at byte 1 is not in the "
       "font chain.\n"},
      {{"--z-up", "-5", "--z-down", "0", "A", "-o", out},
       2,
       "qvstroke-plot: --z-up (-5) must be above --z-down (0)\n"},
      {{"--z-up", "1", "A", "-o", out}, 0, ""},
      {{"--z-up", "0", "--z-down", "0", "A", "-o", out},
       2,
       "qvstroke-plot: --z-up (0) must be above --z-down (0)\n"},
      {{"--passes", "1.5", "A", "-o", out},
       2,
       "qvstroke-plot: --passes wants a whole number, not '1.5'\n"},
      {{"--kicks", "-1", "A", "-o", out},
       2,
       "qvstroke-plot: --kicks wants a number from 0 to 1000, not '-1'\n"},
      {{"--origin", "5", "A", "-o", out},
       2,
       "qvstroke-plot: --origin wants two numbers as A,B, not '5'\n"},
      {{"--title", "ok \xC0\xAF", "A", "-o", out},
       2,
       "qvstroke-plot: --title is not valid UTF-8 (byte 0xC0 at byte 3)\n"},
      {{"--header", "G0 X1 !", "A", "-o", dir_ + "/x.gcode"},
       2,
       "qvstroke-plot: a G-code header or footer line holds a byte other than printable ASCII "
       "and tab, or one of ! ~ ? (real-time commands)\n"},
      {{"--file", dir_ + "/none.txt", "-o", out},
       2,
       "qvstroke-plot: cannot read " + dir_ + "/none.txt: No such file or directory\n"},
      {{"A", "-o", dir_ + "/no/such/dir.svg"},
       1,
       "qvstroke-plot: cannot write " + dir_ + "/no/such/dir.svg: No such file or directory\n"},
      {{"--layer", "a b", "A", "-o", dir_ + "/x.dxf"},
       2,
       "qvstroke-plot: a DXF layer name takes letters, digits, _ and - only\n"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.status, c.status) << c.message << run.err;
    if (c.status != 0) {
      EXPECT_EQ(run.err, c.message);
    }
  }
  const ToolRun help = Tool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: qvstroke-plot", 0), 0u);
}

// The G-code names the text in its first line, readable and with no byte
// a controller acts on, whether the text comes as words, from a file or as
// a title; --no-comment-text leaves it out.
TEST_F(PlotToolTest, GcodeCommentIsSafeAndNamesTheText) {
  const std::string text = "Hello! ~ 100%? 日本";
  const std::string named = "; qvstroke-plot: Hello\\u0021 \\u007E 100%\\u003F \\u65E5\\u672C";
  const std::string file = dir_ + "/text.txt";
  std::ofstream(file, std::ios::binary) << text;
  const std::string path = dir_ + "/a.gcode";
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{text}, named},
      {{"--file", file}, named},
      {{"--title", "Tag ~1", "A"}, "; qvstroke-plot: Tag \\u007E1"},
      {{"--no-comment-text", text}, "; qvstroke-plot"},
  };
  for (const auto& [args, first] : cases) {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--pen-lift", "servo", "--servo-up", "30", "-o", path});
    const ToolRun run = Tool(all);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string g = ReadAll(path);
    EXPECT_EQ(g.substr(0, g.find('\n')), first);
    qv::GcodeOptions servo;
    servo.lift = qv::PenLift::kServo;
    servo.servoUp = 30;
    EXPECT_EQ(qvtest::ReadGcode(g, servo).error, "");  // bytes, pen moves, no M2
  }
}

// A character the font lacks is drawn as ? and listed; --strict refuses it.
TEST_F(PlotToolTest, MissingCharactersAreDrawnAndListed) {
  const std::string out = dir_ + "/m.svg";
  ToolRun run =
      Tool({"A\xF0\x9F\x98\x80"
            "B\xF0\x9F\x98\x80\xC0",
            "-o", out});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "qvstroke-plot: 3 characters not in the font, drawn as ?:\n"
            "  U+1F600 \"\xF0\x9F\x98\x80\" x2\n  ill-formed UTF-8 x1\n");
  const qvtest::Drawing d = qvtest::ReadSvg(ReadAll(out), 297);
  EXPECT_EQ(d.error, "");
  EXPECT_EQ(qvtest::CompareSegments(
                d.segments,
                [] {
                  const qv::TextBlock b = qv::TextBlock::FromUtf8("A?B??", {});
                  std::vector<float> v;
                  b.AppendLineVertices(v, qv::PlotMatrix({}, {}, b.GetWidth(), b.GetHeight()));
                  return qvtest::SegmentsOfLineVertices(v);
                }(),
                0.0006),
            "");
  run = Tool({"\xF3\xB0\x80\x80", "-o", out});  // U+F0000, private use
  EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
            "qvstroke-plot: 1 character not in the font, drawn as ?:");
  run = Tool({"--strict", "A\xC0", "-o", dir_ + "/strict.svg"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("cannot be drawn"), std::string::npos) << run.err;
  EXPECT_EQ(ReadAll(dir_ + "/strict.svg"), "");
}

// --group-lines keeps each line whole under every order: one group per
// line, in text order.
TEST_F(PlotToolTest, GroupLinesUnderEveryOrder) {
  const std::string out = dir_ + "/g.svg";
  for (const char* order : {"text", "greedy", "optimized"}) {
    const ToolRun run =
        Tool({"--group-lines", "--order", order, "--fit",
              "one\\ntwo 2\\nthree\\nfour 4\\nfive\\nsix 66\\nseven\\neight", "-o", out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string svg = ReadAll(out);
    std::string labels;
    for (std::size_t at = svg.find("<g inkscape:label=\"line "); at != std::string::npos;
         at = svg.find("<g inkscape:label=\"line ", at + 1))
      labels += svg.substr(at + 24, svg.find('"', at + 24) - at - 24) + " ";
    EXPECT_EQ(labels, "1 2 3 4 5 6 7 8 ") << order;
  }
}

// The pen starts at --origin: the SVG's first pen-up move, and the travel
// counted from there.
TEST_F(PlotToolTest, OriginIsWhereThePenStarts) {
  const std::string out = dir_ + "/o.svg";
  const ToolRun run =
      Tool({"--origin", "100,50", "--travel-color", "ccccff", "--stats", "AB", "-o", out});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string svg = ReadAll(out);
  const std::size_t travel = svg.find("id=\"travel\"");
  ASSERT_NE(travel, std::string::npos);
  EXPECT_EQ(svg.substr(svg.find("<path d=\"", travel), 19), "<path d=\"M100 247 L");
  const ToolRun corner = Tool({"--stats", "AB", "-o", out});
  EXPECT_NE(run.out, corner.out) << "the travel should be counted from the origin";
}

// --stats: a lower bound under the travel, a job time whose minutes and
// seconds add up, and the counts in the singular where they are one.
TEST_F(PlotToolTest, StatsReportTheBoundAndAJobTimeThatAddsUp) {
  const std::string out = dir_ + "/s.plt";
  for (const char* text : {"-", "日本語の文章", "lots of text\\nin lines"}) {
    const ToolRun run = Tool({"--stats", "--passes", "1", "--feed", "977", text, "-o", out});
    ASSERT_EQ(run.status, 0) << run.err;
    double travel = 0, bound = 0;
    long long total = -1, minutes = -1, seconds = -1;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
      std::sscanf(line.c_str(), "pen-up travel %lf mm", &travel);
      std::sscanf(line.c_str(), "lower bound on pen-up travel %lf mm", &bound);
      std::sscanf(line.c_str(), "job time %lld s (%lld min %lld s)", &total, &minutes, &seconds);
    }
    EXPECT_GT(bound, 0) << run.out;
    EXPECT_LE(bound, travel + 1e-3) << run.out;
    EXPECT_EQ(total, 60 * minutes + seconds) << run.out;
    EXPECT_LT(seconds, 60);
    if (std::string(text) == "-") {
      EXPECT_NE(run.out.find(": 1 pen-down run,"), std::string::npos) << run.out;
    } else {
      EXPECT_NE(run.out.find(", 1 pass\n"), std::string::npos) << run.out;
    }
  }
}

// --fit on a long text makes glyphs too small to draw: a warning, and the
// file still written.
TEST_F(PlotToolTest, TinyGlyphsWarn) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += "a line of text that goes on and on\n";
  const std::string file = dir_ + "/long.txt";
  std::ofstream(file, std::ios::binary) << text;
  ToolRun run = Tool({"--fit", "--order", "greedy", "--file", file, "-o", dir_ + "/t.hpgl"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err.rfind("qvstroke-plot: warning: the glyphs are ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(" mm high, under 1 mm"), std::string::npos) << run.err;
  run = Tool({"--fit", "short", "-o", dir_ + "/t.hpgl"});
  EXPECT_EQ(run.err, "");
}

}  // namespace

namespace {

// --font puts a font file (or an installed font by name) ahead of the
// built-in font; one it cannot read is an error, never the built-in font in
// its place.
TEST_F(PlotToolTest, DrawsWithTheFontsGivenAndRefusesOnesItCannotRead) {
  const std::string fixtures = QVSTROKE_FONT_FIXTURES;
  const std::string path = dir_ + "/fonts.svg";
  const ToolRun run = Tool(
      {"--font", fixtures + "/letters.jhf", "--font", fixtures + "/arcs.lff", "!A", "-o", path});
  ASSERT_EQ(run.status, 0) << run.err;
  qv::CodePointFont letters, arcs;
  ASSERT_TRUE(letters.Import((fixtures + "/letters.jhf").c_str()));
  ASSERT_TRUE(arcs.Import((fixtures + "/arcs.lff").c_str()));
  qv::FontChain chain;
  chain.Insert(0, std::make_shared<qv::CodePointFont>(letters));
  chain.Insert(1, std::make_shared<qv::CodePointFont>(arcs));
  const qv::TextBlock block = qv::TextBlock::FromUtf8("!A", {}, chain);
  std::vector<float> v;
  block.AppendLineVertices(v, qv::PlotMatrix({}, {}, block.GetWidth(), block.GetHeight()));
  const qvtest::Drawing d = qvtest::ReadSvg(ReadAll(path), 297);
  EXPECT_EQ(d.error, "");
  EXPECT_EQ(qvtest::CompareSegments(d.segments, qvtest::SegmentsOfLineVertices(v), 0.0006), "");

  for (const auto& [font, says] :
       {std::pair<std::string, std::string>{
            dir_ + "/none.jhf", "cannot load the font " + dir_ + "/none.jhf: no such file"},
        {fixtures + "/../check_imports.py", "not a font of a known format"},
        {"no-such-font", "no font no-such-font: no such file, and no installed font"}}) {
    const ToolRun refused = Tool({"--font", font, "A", "-o", dir_ + "/refused.svg"});
    EXPECT_EQ(refused.status, 2) << font;
    EXPECT_NE(refused.err.find(says), std::string::npos) << refused.err;
    EXPECT_FALSE(std::ifstream(dir_ + "/refused.svg").good());
  }
}

}  // namespace
