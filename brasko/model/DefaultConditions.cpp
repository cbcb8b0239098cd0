#include "brasko/model/DefaultConditions.h"

#include "brasko/model/Project.h"
#include "platform/core/Cp932.h"

#include <initializer_list>
#include <iterator>

namespace brasko {

namespace {

// A first label layout for the volume drawings: the slots stacked down the
// middle of the cell, one text height (10 %) apart, in the order given, so
// that the number, the totals, 盛土 and the first soil items stand inside
// the cell and none lies on another.
template <std::size_t N>
void StackVolumeSlots(OptionBlock<N>& block, std::initializer_list<int> order, int32_t x = 50, int32_t top = 5,
                      int32_t step = 10) {
  int32_t row = 0;
  for (int slot : order) {
    block.SetI32(128 + 4 * static_cast<std::size_t>(slot), x);  // x
    block.SetI32(256 + 4 * static_cast<std::size_t>(slot), top + step * row++);  // y
  }
}

template <std::size_t N>
void SetText(char (&field)[N], const char* utf8) {
  platform::CopyToField(field, N, platform::ToCp932(utf8));
}

struct SoilDefault {
  int code;
  const char* name;
  int used;
  int inputMethod;     // 0 thickness, 1 level
  double afterHaul;    // 変化率 C (運搬後)
  double inHaul;       // 変化率 L (運搬中)
};

// Names padded to four full-width cells, as the item columns of the
// drawings and reports expect; the usual change rates of each class.
constexpr SoilDefault kSoilDefaults[] = {
    {kPlanHeight, "計 画 高", 1, 1, 1.0, 1.0},
    {kSand, "土    砂", 1, 1, 0.90, 1.20},
    {kSoftRock1, "軟 岩 Ⅰ", 0, 1, 1.15, 1.30},
    {kSoftRock2, "軟 岩 Ⅱ", 0, 1, 1.20, 1.50},
    {kMediumRock, "中 硬 岩", 0, 1, 1.25, 1.60},
    {kHardRock, "硬    岩", 0, 1, 1.40, 1.65},
    {6, "予 備 １", 0, 1, 1.0, 1.0},
    {7, "予 備 ２", 0, 1, 1.0, 1.0},
    {8, "予 備 ３", 0, 1, 1.0, 1.0},
    {9, "予 備 ４", 0, 1, 1.0, 1.0},
    {10, "予 備 ５", 0, 1, 1.0, 1.0},
    {11, "予 備 ６", 0, 1, 1.0, 1.0},
    {kTopsoil, "表 土 厚", 0, 0, 0.90, 1.20},
    {kStructure, "構造残土", 0, 0, 1.0, 1.0},
    {kCutTotal, "切 土 計", 1, 1, 1.0, 1.0},
    {kTreadSettlement, "踏込沈下", 0, 0, 1.0, 1.0},
    {kConsolidation, "圧密沈下", 0, 0, 1.0, 1.0},
    {kFill, "盛    土", 1, 1, 1.0, 1.0},
    {kFillTotal, "盛 土 計", 1, 1, 1.0, 1.0},
};

}  // namespace

void DefaultConditions(Project& p) {
  // 設計条件: 10 m meshes, blocks of 5 x 5 meshes over a range that grows
  // with the data, grid numbers and site coordinates in the survey
  // orientation (X north, Y east), reference point at the origin.
  DesignConditions& d = p.Design;
  d = DesignConditions{};
  d.MeshWidthI = 10.0;
  d.MeshWidthJ = 10.0;
  d.BlockPitchI = 5;
  d.BlockPitchJ = 5;
  d.AutoExtendRange = 1;
  d.GridAxes = kAxesSurvey;
  d.CoordAxes = kAxesSurvey;

  // 計算条件: four-point prism formula computing boundary meshes too,
  // gradients from the ground in percent, every calculation allowed, the
  // inner, manual and automatic hauls on, tread settlement as fill, topsoil
  // removed; rule B (四捨五入).
  CalcConditions& c = p.Calc;
  c = CalcConditions{};
  c.VolumeFormula = 2;
  c.FourPointMinCorners = 1;
  c.GradientHeightBasis = 1;
  c.GradientUnit = 2;
  c.MeshCalcAllowed = 1;
  c.BlockCalcAllowed = 1;
  c.MeshHaulOn = 1;
  c.BlockInnerHaulOn = 1;
  c.ManualHaulOn = 1;
  c.AutoHaulOn = 1;
  c.VolumeEditBasis = 0;
  c.VolumeEditStage = 0;
  c.TreadSettlementMode = 1;
  c.TopsoilMode = 3;
  const int decimals[kQuantityKinds] = {3, 2, 1, 1, 3, 1, 2};  // height, area, volume, distance, coordinate, work, gradient
  for (int k = 0; k < kQuantityKinds; ++k) c.Decimals[k] = decimals[k];
  p.RoundingRule = kRoundingRuleB;

  // 土層条件.
  SoilLayerConditions& s = p.SoilLayers;
  s = SoilLayerConditions{};
  for (const SoilDefault& sd : kSoilDefaults) {
    SetText(s.ItemName[sd.code], sd.name);
    s.ItemUsed[sd.code] = sd.used;
    s.InputMethod[sd.code] = sd.inputMethod;
    s.ChangeRateAfterHaul[sd.code] = sd.afterHaul;
    s.ChangeRateInHaul[sd.code] = sd.inHaul;
  }

  // 分類条件: one class over every distance and every gradient, weight 1.
  ClassTables& t = p.Classes;
  t = ClassTables{};
  t.DistanceClasses.Count = 1;
  t.DistanceClasses.From[0] = 0.0;
  t.DistanceClasses.To[0] = 9999.0;
  t.DistanceClasses.Weight[0] = 1.0;
  t.GradientClasses.Count = 1;
  t.GradientClasses.From[0] = -99.0;
  t.GradientClasses.To[0] = 99.0;
  t.GradientClasses.Weight[0] = 1.0;

  // 作図条件: 1/500, 2.5 mm text, frames of 20 x 30 meshes, legend bottom
  // right 10 mm from the frame, grid squares over the calculation range.
  DrawingConditions& g = p.Drawing;
  g = DrawingConditions{};
  g.PlotScale = 500;
  g.PlotTextSize = 2.5;
  g.FrameMeshesI = 20;
  g.FrameMeshesJ = 30;
  g.LegendPosition = 3;
  g.LegendOffset = 10;
  g.GridSquareMode = 2;

  // Display: grid points, group 1, 1 m per pixel until the view is fitted,
  // whole site; grid, boundaries, obstacles, detour points and frames shown.
  ViewState& v = p.ViewState;
  v = ViewState{};
  v.LayerFlags[kLayerGridPoints] = 1;
  v.DisplayHaulGroup = 1;
  v.ViewScale = 1.0;
  v.DisplaySection = 0;
  v.ShowPointNumbers = 0;
  v.ShowGridPointGrid = 1;
  v.ShowSectionBoundaries = 1;
  v.ShowObstacleLines = 1;
  v.ShowDetourPoints = 1;
  v.ShowMeshGrid = 0;
  v.ShowBlockGrid = 0;
  v.ShowFrames = 1;
  p.ContourMapShown = 0;

  // Contours: plan heights, 1 m contours with index contours every 5 m,
  // 3 mm labels, the whole height range; cut/fill names 3 mm; contour
  // drawings framed by the grid lines.
  p.ContourMapKind = kContourPlan;
  for (ContourSettings& cs : p.ContourSettings) {
    cs.TextSize = 3.0;
    cs.Interval = 1.0;
    cs.IndexInterval = 5.0;
    cs.RangeFrom = 0.0;
    cs.RangeTo = 0.0;
  }
  p.CutFillMapTextSize = 3.0;
  p.ContourPlotFrameOptions[0] = 1;
  p.ContourPlotFrameOptions[1] = 0;
  p.ContourPlotFrameOptions[2] = 0;
  p.PlanContourLabels.clear();
  p.GroundContourLabels.clear();
  p.CutFillLabels.clear();

  // Terrain analysis: 1 mm arrows per unit of gradient with 3 mm text and
  // one decimal, eight flow directions of 45 degrees each (east first,
  // counter-clockwise), the class symbols, and the usual gradient classes
  // of earthworks in per cent (the template's gradient unit): 0-5, 5-10,
  // 10-15, 15-30 and 30 upwards. Height classes only mean something for one
  // site, so the template leaves them open and the elevation map unticked.
  TerrainAnalysisSettings& ta = p.TerrainAnalysisSettings;
  ta = TerrainAnalysisSettings{};
  SetOldTerrainAnalysisDefaults(ta);
  for (int k = 0; k < 8; ++k) {
    ta.DirectionCentre[k] = 45.0 * k;
    ta.DirectionRange[k] = 22.5;
  }
  ta.ElevationClassMapOn = 0;
  constexpr double kGradientBounds[] = {0.0, 5.0, 10.0, 15.0, 30.0, 999.9};
  for (std::size_t k = 0; k + 1 < std::size(kGradientBounds); ++k) {
    ta.GradientFrom[k] = kGradientBounds[k];
    ta.GradientTo[k] = kGradientBounds[k + 1];
  }

  // Dialog option blocks. The cut-height and volume calculation drawings get
  // the settings that files without their blocks receive. The label
  // drawings: characters 10 % of a mesh, values 8 half-width characters
  // wide, framed by the lines of what they show (grid lines for grid
  // points, mesh lines for meshes, block lines for blocks). The haul table:
  // 8 characters per value, 5 columns of 40 rows per sheet, 2.5 mm text,
  // 5 mm between columns. The volume drawings get their labels stacked in
  // the cell (below); other item choices and label positions are left to
  // the dialogs (all off, at the origin), as are the report blocks' columns.
  //
  // The reports' optional columns (the word after the 32 column switches of
  // every report block), in half-width characters. The grid-point list shows
  // heights, which 10 holds. The six reports that sum volumes or work (the
  // mesh and block volume lists, the three haul lists and the conversion
  // sheet) get 16: every total the program carries to its last printed
  // digit. A double keeps 15 significant decimal digits (DBL_DIG), so with
  // the point a total of any decimals is exact in at most 16 characters (up
  // to 99,999,999,999,999.9 m³·m at the template's one decimal); a real
  // full site sums far less (64,200 meshes of 20 m, 50 m deep on average,
  // hauled 3 km: 3.9e12 m³·m, 15 characters). The limits of entered values
  // (heights, mesh widths and coordinates of ±1e9) would allow far more:
  // 64,200 meshes inside the coordinate limits cover at most 2e9 x 2e9 m,
  // 2e9 m deep, 8e27 m³ (30 characters at one decimal), hauled at most the
  // 2.8e9 m of that square's diagonal, 2.3e37 m³·m (40), numbers whose
  // digits beyond the fifteenth no double holds, and columns that wide would
  // push every report off an upright page. A total that does not fit its
  // column is refused by 印刷, which names the column and the width it needs.
  // Existing projects keep the widths they store.
  DialogSettings& ds = p.DialogSettings;
  ds = DialogSettings{};
  constexpr std::size_t kReportColumnWidthWord = 32;
  constexpr int32_t kHeightColumnWidth = 10;
  constexpr int32_t kTotalColumnWidth = 16;
  ds.KhPrintSettings.SetWord(kReportColumnWidthWord, kHeightColumnWidth);
  ds.MvPrintSettings.SetWord(kReportColumnWidthWord, kTotalColumnWidth);
  ds.MtPrintSettings.SetWord(kReportColumnWidthWord, kTotalColumnWidth);
  ds.BvPrintSettings.SetWord(kReportColumnWidthWord, kTotalColumnWidth);
  ds.BtPrintSettings.SetWord(kReportColumnWidthWord, kTotalColumnWidth);
  ds.AtPrintSettings.SetWord(kReportColumnWidthWord, kTotalColumnWidth);
  ds.VtblPrintSettings.SetWord(kReportColumnWidthWord, kTotalColumnWidth);
  SetOldKhcbDrawDefaults(ds.KhcbDrawSettings);
  SetOldKhvDrawDefaults(ds.KhvDrawSettings);
  constexpr int32_t kCharSize = 10;
  constexpr int32_t kDigits = 8;
  ds.KhDrawSettings.SetI32(384, kCharSize);
  ds.KhDrawSettings.SetI32(388, kDigits);
  ds.KhDrawSettings.SetI32(392, 1);  // 格子点
  ds.MvDrawSettings.SetI32(384, kCharSize);
  ds.MvDrawSettings.SetI32(388, kDigits);
  ds.MvDrawSettings.SetI32(404, 1);  // ﾒｯｼｭ境界
  ds.BvDrawSettings.SetI32(384, kCharSize);
  ds.BvDrawSettings.SetI32(388, kDigits);
  ds.BvDrawSettings.SetI32(408, 1);  // ﾌﾞﾛｯｸ境界
  // Block: (B.NO), 切土計, 盛土計, 盛土, the soil items, 踏込沈下, 圧密沈下, 切盛差, 面積.
  StackVolumeSlots(ds.BvDrawSettings, {18, 13, 17, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 19, 20});
  // Mesh: 切土計, 盛土計, 盛土, the soil items, 踏込沈下, 圧密沈下, 切盛差, 面積.
  StackVolumeSlots(ds.MvDrawSettings, {13, 17, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 18, 19});
  // Grid points: the values below and right of the point, plan and ground
  // first, then the thicknesses, the cut height (volume calculation) and
  // the layers.
  StackVolumeSlots(ds.KhDrawSettings, {0, 1, 12, 13, 14, 15, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 30, 10);
  StackVolumeSlots(ds.KhvDrawSettings, {0, 1, 16, 12, 13, 14, 15, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 40, 10);
  // Block and mesh centres (shared with the block-internal haul): number,
  // cut and fill stacked in the upper third of the cell, so that its middle
  // stays clear for the centroid marks and the haul arrow with its L= above
  // and V= below (as the legend draws them).
  StackVolumeSlots(ds.BtDrawSettings, {0, 1, 2}, 50, 9, 11);
  ds.BtDrawSettings.SetI32(384, kCharSize);
  ds.BtDrawSettings.SetI32(388, kDigits);
  ds.BtDrawSettings.SetI32(404, 1);  // ﾌﾞﾛｯｸ境界
  ds.MtDrawSettings.SetI32(128, kCharSize);
  ds.MtDrawSettings.SetI32(132, kDigits);
  ds.MtDrawSettings.SetI32(144, 1);  // ﾒｯｼｭ境界
  ds.AtDrawSettings.SetI32(128, kCharSize);
  ds.AtDrawSettings.SetI32(140, 1);  // ﾌﾞﾛｯｸ境界
  ds.AtTableSettings.SetI32(132, kDigits);
  ds.AtTableSettings.SetI32(136, 5);
  ds.AtTableSettings.SetF64(140, 2.5);
  ds.AtTableSettings.SetF64(148, 5.0);
  ds.AtTableSettings.SetI32(156, 40);
}

}  // namespace brasko
