// The run of a label drawing (作図): one plot file per drawing frame and
// construction section, each holding the frame base, the section
// boundaries when asked for, and the member drawing's own layers.
//
// How a drawing dialog plugs in: it fills a DrawingRunPlan with its titles,
// the 作図枠 flags, the 工区境界 box and a `layers` callback that writes its
// values and its legend for one DrawingPass (the frame's geometry, the cells
// wholly inside it and the section drawn); RunDrawing does everything else
// (the frame check, numbering, titles, hand-off, the plotter).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "brasko/output/FrameBase.h"
#include "common/PlotRun.h"
#include "common/PlotWriter.h"

namespace brasko {

struct Project;

// The message of a run without a frame.
inline constexpr const char* kNoFrameMessage = "作図枠を配置してください。";

// The cells (I, J) that lie wholly within a frame:
// Imin' = ceil(Imin − 0.0001), Imax' = ceil(Imax − 1.0001), the same for J.
struct CellRange {
  int32_t Imin = 0, Imax = -1, Jmin = 0, Jmax = -1;
  bool ContainsCell(int32_t I, int32_t J) const { return I >= Imin && I <= Imax && J >= Jmin && J <= Jmax; }
  // A block of cells Imin..Imax × Jmin..Jmax lies wholly inside.
  bool ContainsCells(int32_t i0, int32_t i1, int32_t j0, int32_t j1) const {
    return i0 >= Imin && i1 <= Imax && j0 >= Jmin && j1 <= Jmax;
  }
};
CellRange FrameCellRange(const PlotFrameGeometry& g);

// The sections a run draws, in SectionTable order: each number above 0 once
// (its first slot), only DisplaySection's when that is above 0. Without
// sections a single pass for -1 (all), unless DisplaySection is above 0.
std::vector<int32_t> DrawingSections(const Project& p);

// One file of a run.
struct DrawingPass {
  int frame = 0;        // index into FrameTable
  int32_t section = -1;  // section number, -1 without sections
  int number = 0;        // file number (pdata%3d.PLT)
  int sheet = -1;        // index into DrawingRunPlan::sheetTitles, -1 without sheets
  std::string title;     // CP932
  PlotFrameGeometry geometry;
  CellRange cells;
};

struct DrawingRunPlan {
  // printf formats (UTF-8): the title without sections (frame + 1) and with
  // them (section number, frame + 1).
  std::string frameTitle;
  std::string sectionTitle;
  int gridLines = 0, meshLines = 0, blockLines = 0;  // 作図枠
  bool sectionBoundaries = false;                     // 工区境界
  // Files numbered by frame index instead of counting the files written.
  bool numberByFrame = false;
  // When set, a section for which it answers false gets no file and takes
  // no number (the mesh drawings skip a section without meshes).
  std::function<bool(int32_t section)> sectionHasContent;
  // The grid-point drawings ignore the sections: one pass (section -1) per
  // frame, or per frame and sheet.
  bool wholeSite = false;
  // When not empty (with wholeSite): the sheets of each frame, each a
  // printf format of its title taking the frame number (frame + 1).
  std::vector<std::string> sheetTitles;
  // Writes the member's layers and legend into the open file (the run then
  // writes the end record).
  std::function<void(kelvaro::PlotWriter&, const DrawingPass&)> layers;
  // When set, the run forms the layers in `layerParts` parts instead:
  // layerPart(plot, pass, k, layerParts) for k = 0, 1, ... in turn (while
  // none has failed the writer) writes what `layers` writes. A large frame's
  // parts are formed at once on the worker threads, each into a writer of
  // its own, beside the parts of the frame base: layerPart must then change
  // nothing shared.
  std::function<void(kelvaro::PlotWriter&, const DrawingPass&, int part, int parts)> layerPart;
  int layerParts = 1;
};

// A run plan titled "<name> [%3d枠]" and "<name>-%3d工区 [%3d枠]" with the
// 作図枠 and 工区境界 of a drawing's choice (any options struct holding
// gridLines, meshLines, blockLines and sectionBoundaries).
template <class Choice>
DrawingRunPlan NamedRunPlan(const std::string& name, const Choice& c) {
  DrawingRunPlan runPlan;
  runPlan.frameTitle = name + " [%3d枠]";
  runPlan.sectionTitle = name + "-%3d工区 [%3d枠]";
  runPlan.gridLines = c.gridLines;
  runPlan.meshLines = c.meshLines;
  runPlan.blockLines = c.blockLines;
  runPlan.sectionBoundaries = c.sectionBoundaries;
  return runPlan;
}

// Writes the files of a run through `files` (whose run has begun) and
// returns the passes written, in order. Stops at the first failure (the
// files then hold it).
std::vector<DrawingPass> WriteDrawingFiles(const Project& p, kelvaro::PlotRunFiles& files, kelvaro::PlotWriter& plot,
                                           const DrawingRunPlan& runPlan);

// 作図: refuses a project without frames ("作図枠を配置してください。", ｴﾗｰ,
// nothing written; kFailed), else begins a run, writes it and finishes it:
// a run that wrote nothing says so and starts no plotter.
kelvaro::PlotRunResult RunDrawing(const Project& p, kelvaro::PlotRunFiles& files, const DrawingRunPlan& runPlan);

}  // namespace brasko
