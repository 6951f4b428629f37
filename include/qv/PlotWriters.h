#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qv/Export.h"
#include "qv/Polylines.h"
#include "qv/Types.h"

namespace qv {

/// A sheet, in millimetres. Writers take points in page millimetres: origin
/// at the lower left corner, X to the right, Y up (SVG output is flipped to
/// its Y-down frame by the SVG writer).
struct PlotPage {
  double width = 210.0;  ///< A4 portrait by default
  double height = 297.0;
  double margin = 10.0;  ///< on all four sides
};

/// Where a text's frame goes on the page.
struct PlotPlacement {
  /// Millimetres per font unit (a glyph cell is 30 x 32 units)...
  double scale = 0.25;
  /// ...unless this is above 0: the scale that makes the turned frame's
  /// bounding box this many millimetres wide.
  double fitWidth = 0.0;
  /// Degrees, counter-clockwise, about the frame's origin.
  double rotation = 0.0;
  /// The turned frame's bounding box's upper left corner, in millimetres
  /// right of and below the upper left corner inside the margins.
  double x = 0.0;
  double y = 0.0;
};

/// The matrix that takes a text frame of frameWidth x frameHeight font units
/// (Y up) to page millimetres as placement says; hand it to
/// AppendPolylines(text, out, matrix). Never throws; a non-finite or
/// non-positive scale gives a matrix with the same (unusable) scale.
QV_API Mat4 PlotMatrix(const PlotPage& page, const PlotPlacement& placement, float frameWidth,
                       float frameHeight);

/// The scale (millimetres per font unit) that fits a frame of frameWidth x
/// frameHeight font units, turned by rotation degrees, inside the page's
/// margins; 0 for an empty frame.
QV_API double FitScale(const PlotPage& page, double rotation, float frameWidth, float frameHeight);

/// One pen's polylines, in page millimetres.
struct PenPaths {
  Polylines paths;
  std::string colour = "#000000";  ///< an SVG colour
  std::string name;                ///< the layer's label; "pen N" when empty
};

struct SvgOptions {
  double strokeWidth = 0.35;  ///< millimetres
  /// One <g> per text line (or column) inside each pen's layer.
  bool groupLines = false;
  /// When not empty, pen-up moves are drawn too, as thin lines of this colour
  /// in a layer of their own below the text.
  std::string travelColour;
  std::string title;    ///< written as <title>, escaped
  float startX = 0.0f;  ///< where travel starts (travelColour)
  float startY = 0.0f;
};

/// An SVG document of page.width x page.height mm (viewBox in mm): each pen
/// an Inkscape layer, each polyline one <path> ("M x y L x y ..."; a dot is
/// "M x y L x y", drawn by its round cap). Coordinates to 0.001 mm.
/// Throws std::invalid_argument for a non-finite coordinate; std::bad_alloc.
QV_API std::string WriteSvg(const std::vector<PenPaths>& pens, const PlotPage& page,
                            const SvgOptions& options = {});

/// How a G-code machine lifts and lowers its pen.
enum class PenLift {
  kZ,      ///< G0 Z<up> / G1 Z<down> F<zFeed>
  kServo,  ///< M3 S<servoUp> / M3 S<servoDown>
  kLaser   ///< M5 / M3 S<laserPower> (off, on)
};

struct GcodeOptions {
  PenLift lift = PenLift::kZ;
  double zUp = 5.0;      ///< mm
  double zDown = 0.0;    ///< mm
  double zFeed = 600.0;  ///< mm/min, lowering the pen
  int servoUp = 0;       ///< S values
  int servoDown = 90;
  int laserPower = 1000;
  double feed = 1500.0;             ///< mm/min, drawing (G1)
  double dwell = 0.0;               ///< seconds after each pen down (G4 P); 0 none
  std::vector<std::string> header;  ///< lines after the set-up lines
  std::vector<std::string> footer;  ///< lines before the program end
  std::string comment;              ///< what is drawn, in the first line
};

/// A GRBL-style program in mm: a comment line naming what is drawn, G21,
/// G90, pen up, the header lines; for each polyline G0 to its start, pen
/// down (dwell), G1 through its points with the feed; pen up; then the
/// footer lines and M2. A dot is a pen down and up on its point. Numbers to
/// 0.001 mm; the comment's parentheses and line breaks are replaced.
/// Throws std::invalid_argument for a non-finite coordinate or setting;
/// std::bad_alloc.
QV_API std::string WriteGcode(const Polylines& paths, const GcodeOptions& options = {});

struct HpglOptions {
  int pen = 1;  ///< SP number, 1 or more
};

/// HPGL: IN; SP<pen>; then PU x,y; PD x,y,... per polyline, in plotter
/// units (40 per mm) rounded to the nearest integer (a point moves at most
/// half a unit; polylines stay as they are, a dot is PD on its own point);
/// ends with PU;SP0;. Throws std::invalid_argument for a non-finite
/// coordinate or one past +-2^30 units, or pen < 1; std::bad_alloc.
QV_API std::string WriteHpgl(const Polylines& paths, const HpglOptions& options = {});

struct DxfOptions {
  std::string layer = "TEXT";  ///< letters, digits, _ and - only
};

/// DXF R12 ASCII in millimetres ($INSUNITS 4): a LAYER table with the one
/// layer, then per polyline an open 2-D POLYLINE with its VERTEX entities and
/// SEQEND, and a POINT for a dot. Numbers to 0.0001 mm. Throws
/// std::invalid_argument for a non-finite coordinate or a bad layer name;
/// std::bad_alloc.
QV_API std::string WriteDxf(const Polylines& paths, const DxfOptions& options = {});

}  // namespace qv
