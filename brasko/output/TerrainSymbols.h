// The marks of the terrain-analysis drawings (地形分析図) in an open plot
// file: the gradient arrow of 流水方向図(1), the class arrow of 流水方向図(2),
// the class symbols of 標高分類図 and 勾配分析図, and their legends. Sizes are
// per cent of a mesh (MeshPercentToPlot with the frame's factor), so the
// marks scale with the drawing.
//
// Class arrays are indexed from 0: element k - 1 belongs to class k.
#pragma once

#include <string>

#include "brasko/output/FrameBase.h"
#include "common/PlotWriter.h"

namespace brasko {

struct Project;

inline constexpr int kDirectionClasses = 8;
inline constexpr int kValueClasses = 9;

// The classes of one symbol drawing: CP932 symbols (at most 7 bytes) with
// their from and to bounds.
struct ValueClasses {
  std::string symbol[kValueClasses];
  double from[kValueClasses] = {};
  double to[kValueClasses] = {};
};

// The eight direction classes: centre ± range, degrees.
struct DirectionClasses {
  double centre[kDirectionClasses] = {};
  double range[kDirectionClasses] = {};
};

// The paper centre of the analysis unit (I, J): the grid point under the
// one-point formula, else the centre of the cell (I, J)-(I+1, J+1).
void TerrainUnitCentre(const Project& p, double originX, double originY, double factor, int I, int J,
                       double& cx, double& cy);

// The class (1..8) of flow angle phi: the first with centre - range <= phi
// <= centre + range, after phi - 360 when phi + range of class 1 exceeds 360;
// when that leaves phi in no class, the unshifted angle is tried. 0: none.
int FlowDirectionClass(double phi, const DirectionClasses& classes);

// The first class (1..9) with from <= value <= to; 0: none.
int ValueClass(double value, const ValueClasses& classes);

// The classes a legend lists: value classes whose to exceeds from,
// direction classes with a range above 0.
int ValueClassCount(const ValueClasses& classes);
int DirectionClassCount(const DirectionClasses& classes);

// 流水方向図(1): an arrow v x L mm long centred on the unit pointing along
// phi, with "%1.*f度" or "%1.*f％" (by GradientUnit) written along it; only a
// 0.5 mm circle when ts / 2 > v x L. Decimals d count as 0..10. Returns 0.
int PlotFlowArrow(kelvaro::PlotWriter& plot, const Project& p, double originX, double originY, double factor,
                  int I, int J, double phi, double v, double L, double ts, int d);

// 流水方向図(2): the fixed arrow of phi's class, 60 % of a mesh long;
// nothing when phi is in no class. Returns 0.
int PlotFlowDirectionSymbol(kelvaro::PlotWriter& plot, const Project& p, double originX, double originY,
                            double factor, int I, int J, double phi, const DirectionClasses& classes);

// 標高分類図 and 勾配分析図: the symbol of the value's class, 40 % of a mesh
// high, centred on the unit by its byte length. Returns 0.
int PlotElevationClassSymbol(kelvaro::PlotWriter& plot, const Project& p, double originX, double originY,
                             double factor, int I, int J, double height, const ValueClasses& classes);
int PlotGradientClassSymbol(kelvaro::PlotWriter& plot, const Project& p, double originX, double originY,
                            double factor, int I, int J, double gradient, const ValueClasses& classes);

// The legends beside the frame at LegendPosition: a header and one row per
// class counted (direction: range above 1.0; elevation and gradient: to -
// from above 1e-7). 1 when LegendPosition is 4 (no legend), else 0.
int PlotFlowDirectionLegend(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g,
                            const DirectionClasses& classes);
int PlotElevationClassLegend(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g,
                             const ValueClasses& classes);
int PlotGradientClassLegend(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g,
                            const ValueClasses& classes);

}  // namespace brasko
