// The section drawing for the plotter: the current section laid out in its
// drawing frame and written as the plot file "OdnZumen.PLT", and the
// geometry of that frame on the section view.
//
// The frame is a rectangle of the drawing area (millimetres on paper) at the
// drawing scales, centred on a point the user places on the view; on paper a
// point (L, H) lies at x = (L - Lmin) x 1000 / horizontal denominator and
// y = (H - Hmin) x 1000 / vertical denominator from the frame's lower left
// corner. The file holds the frame, the grid with its labels, the station
// name, the CS record of the drawing area, the layer lines and the
// road-deduction line in the chosen line types, and the legend.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tindel/core/SectionDocument.h"

namespace kelvaro {
class PlotWriter;
class PlotRunFiles;
}  // namespace kelvaro

namespace tindel {

// ---- Line types --------------------------------------------------------------
constexpr int kLineTypeCount = 9;
constexpr int kGridLineTypeEntry = 12;
constexpr int kRoadLineTypeEntry = 13;
constexpr int kDrawingLineTypeBoxes = 14;  // layer lines 0-11, grid, road deduction

// The items of every line-type box; the item index is the stored type.
extern const char* const kLineTypeItems[kLineTypeCount];  // "作図なし", "太い実線", ...

struct LineStyle {
  double Dash = 0.0;
  double Gap = 0.0;
  int Pattern = 0;
  int Weight = 0;
};
// The DL style of a line type: 0, or -1 for a type outside the table
// (0 "作図なし" included: such a line is not drawn).
int LineTypeStyle(int type, double& dash, double& gap, int& pattern, int& weight);
int LineTypeStyle(int type, LineStyle& style);

// Scale denominators below this are refused (the dialog, the writer).
constexpr double kMinDrawingScale = 0.1;

// ---- The frame ---------------------------------------------------------------
struct FrameExtents {
  double LMin = 0, LMax = 0, HMin = 0, HMax = 0;  // metres
};
// The frame's edges: the centre -+ area x denominator x 0.0005.
FrameExtents FrameExtentsOf(const DrawingSettings& d);

// The frame centre a click at `value` metres gives along one axis: the
// nearest multiple of half the grid interval in metres (gridMm x denominator
// x 0.001) when the interval is above 0.999999 mm, else the value itself.
double SnapFrameCentre(double value, double gridMm, double denominator);

// At most this many grid lines in both directions together; a drawing or a
// setting that would give more is refused.
constexpr int kMaxDrawingGridLines = 10000;
// The grid lines the settings would draw (none when the grid's line type
// draws nothing); a number above kMaxDrawingGridLines for settings that would
// give too many or cannot be counted.
double DrawingGridLineCount(const DrawingSettings& d);

// ---- The legend ----------------------------------------------------------------
struct LegendEntry {
  int Line = 0;  // 0-11, or kRoadLineTypeEntry for the road deduction
  std::string NameCp932;
  int LineType = 0;
};
// The entries in drawing order: the layer lines 0-11 in use whose working
// line has points and whose type is not 0, then the road deduction when its
// type is not 0 and the plan line is in use and has points.
std::vector<LegendEntry> LegendEntries(const SectionDocument& doc);
// M: the longest name in bytes among the entries of lines 2-11, at least 8.
int LegendNameWidth(const std::vector<LegendEntry>& entries);

// ---- The outlines on the view ----------------------------------------------------
struct PixelRect {
  int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};
// The rectangles the drawing mode shows with the exclusive-or pen: the frame
// and a second outline 2 pixels outside it, the station-name box (name size
// above 0.5) and the legend box (legend size above 0.5 and at least one
// layer-line entry). Empty when the view has no usable transform.
std::vector<PixelRect> FrameOutlineRects(const SectionDocument& doc);

// ---- The plot file ----------------------------------------------------------------
extern const char* const kSectionDrawingFile;       // "OdnZumen.PLT"
extern const char* const kDrawingProgressText;      // "図面データの作成中です"
extern const char* const kTooManyGridLinesMessage;  // grid of over 10,000 lines
extern const char* const kDrawingScaleMessage;      // a scale below 0.1

// The title line: "横断図(name)" in CP932.
std::string SectionDrawingTitle(const SectionDocument& doc);

// Writes every record after the header into an open writer, from the frame
// to the closing "PL0,0,999". Refuses (fails the writer) settings whose grid
// would pass kMaxDrawingGridLines or whose scales are not above zero.
// 0, or -1 when the writer failed.
int WriteSectionDrawingRecords(kelvaro::PlotWriter& plot, const SectionDocument& doc);

// Opens "OdnZumen.PLT" in the run's folder and writes the whole drawing of
// the working section. 0, or -1 when anything failed (the run then holds
// the failure).
int WriteSectionDrawing(const SectionDocument& doc, kelvaro::PlotRunFiles& files, kelvaro::PlotWriter& plot);

// The drawing command: writes the file under the progress text, then hands
// it to the plotter program through DirPath2.inf and waits for it. A failure
// is shown, the file deleted and the plotter not started. True when the
// plotter ran.
bool RunSectionDrawing(const SectionDocument& doc, kelvaro::PlotRunFiles& files);

}  // namespace tindel
