// The terrain-analysis drawings (地形分析図): for each chosen drawing and
// each drawing frame one plot file with the frame base, a mark per analysis
// unit and the drawing's legend, handed to the plotter.
#pragma once

#include <cstdint>
#include <string>

#include "brasko/output/TerrainSymbols.h"
#include "common/PlotRun.h"

namespace brasko {

struct Project;

enum TerrainDrawing : int {
  kFlowArrowMap = 0,       // 流水方向図(1)
  kFlowDirectionMap = 1,   // 流水方向図(2)
  kElevationClassMap = 2,  // 標高分類図
  kGradientClassMap = 3,   // 勾配分析図
  kTerrainDrawingCount = 4,
};

// What a run reads from the dialog at the moment of 作図.
struct TerrainRunInputs {
  bool drawing[kTerrainDrawingCount] = {};
  double arrowLength = 0;  // mm per degree or per percent
  double textSize = 0;     // mm
  int32_t decimals = 0;
  DirectionClasses directions;
  ValueClasses elevation;  // symbols in CP932
  ValueClasses gradient;
};

// The title of frame f (0-based) of a drawing: "流水方向図(1) [  1枚目]" ...
std::string TerrainDrawingTitle(int drawing, int frame);

// False when a class drawing (流水方向図(2), 標高分類図, 勾配分析図) has no
// class to draw: no direction with a range, no value class whose to exceeds
// its from. 流水方向図(1) needs none.
bool TerrainDrawingHasClasses(const TerrainRunInputs& in, int drawing);

// What 作図 says of such a drawing before it draws the others.
std::string NoClassMessage(int drawing);

enum class TerrainDrawingResult {
  kNoFrame,     // told the user to place a frame
  kPlotted,
  kNotPlotted,  // nothing written (no live grid point), refused or failed, or the plotter did not start
};

// 作図: pdata000.PLT ... numbered across drawings and frames in the order
// 流水方向図(1), (2), 標高分類図, 勾配分析図, then DirPath2.inf and the plotter
// through FinishPlotRun. A ticked drawing without classes gets its message
// and no sheet; when none is left nothing is written (kNotPlotted).
TerrainDrawingResult RunTerrainAnalysis(const Project& p, const TerrainRunInputs& in, kelvaro::PlotRunFiles& files);

// The marks of one drawing over the units of one frame and its legend, into
// the open file (the frame base already written).
void PlotTerrainUnits(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g, int drawing,
                      const TerrainRunInputs& in);

}  // namespace brasko
