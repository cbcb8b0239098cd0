// The condition blocks of a study: design, calculation, soil layers,
// classification tables and drawing conditions. Each is stored in the project
// file as a fixed little-endian image (see ConditionCodec.h for the byte
// layouts and sizes).
#pragma once

#include <cstdint>

namespace brasko {

// Index of every 24-slot soil array (item names, flags, rates, heights,
// volumes).
enum SoilItemCode : int {
  kPlanHeight = 0,
  kSand = 1,          // 土砂
  kSoftRock1 = 2,     // 軟岩Ⅰ
  kSoftRock2 = 3,     // 軟岩Ⅱ
  kMediumRock = 4,    // 中硬岩
  kHardRock = 5,      // 硬岩
  kSpare1 = 6,        // 予備１ .. 予備６ = 6..11
  kSpare6 = 11,
  kTopsoil = 12,      // 表土厚 (a thickness)
  kStructure = 13,    // 構造残土 (a thickness)
  // 14 carries no item.
  kCutTotal = 15,     // 切土計 = sum of 1..13
  kTreadSettlement = 16,  // 踏込沈下
  kConsolidation = 17,    // 圧密沈下
  kFill = 18,         // 盛土
  kFillTotal = 19,    // 盛土計 = sum of 16..18
  // 20..23 carry no item.
};
constexpr int kSoilItemSlots = 24;

// Index of CalcConditions::Decimals and the kind argument of RoundValue and
// FormatValue (Rounding.h).
enum QuantityKind : int {
  kWholeNumber = -1,  // not a quantity kind: rounds to a whole number
  kHeight = 0,        // 高さ, m
  kArea = 1,          // 面積, m²
  kVolume = 2,        // 土量, m³
  kDistance = 3,      // 距離, m
  kCoordinate = 4,    // 座標, m
  kWork = 5,          // 仕事量, volume × distance, m³·m
  kGradient = 6,      // 勾配, degrees or percent by GradientUnit
};
constexpr int kQuantityKinds = 7;

// Project::RoundingRule (丸め方法), held beside the condition blocks.
enum RoundingRuleCode : int32_t {
  kRoundingRuleA = 0,  // JIS Z 8401 rule A (五捨五入): a half goes to the even neighbour
  kRoundingRuleB = 1,  // JIS Z 8401 rule B (四捨五入): a half goes away from zero
};

// DesignConditions::GridAxes and CoordAxes. Any value other than 1 and 2
// (0 in an empty template) means 測量.
enum AxesOrientation : int32_t {
  kAxesConstruction = 1,  // 造成: I top to bottom, J left to right / X right, Y down
  kAxesMath = 2,          // 数学: I bottom to top, J left to right / X right, Y up
  kAxesSurvey = 3,        // 測量: I left to right, J bottom to top / X up, Y right
};

// 設計条件
struct DesignConditions {
  char JobName[128] = {};  // 業務名, CP932, zero-terminated
  char Remarks[128] = {};  // 備考
  double MeshWidthI = 0;   // mesh width along I (m); must be above 0 to calculate
  double MeshWidthJ = 0;   // mesh width along J (m)
  int32_t BlockPitchI = 0;  // block totalling interval in meshes; at least 1
  int32_t BlockPitchJ = 0;
  int32_t BlockRange[4] = {};  // start I, start J, end I, end J
  int32_t AutoExtendRange = 0;  // 1: the range is extended automatically
  int32_t GridAxes = 0;   // AxesOrientation: 1 造成, 2 数学, other 測量
  int32_t CoordAxes = 0;  // AxesOrientation: 1 造成, 2 数学, other 測量
  // The reference point, in grid numbers and in site coordinates (m).
  int32_t RefGridI = 0;
  int32_t RefGridJ = 0;
  double RefX = 0;
  double RefY = 0;
};

// 計算条件
struct CalcConditions {
  // 1 １点, 2 ４点柱状, 3 ４点平均, 4 ４点平均標高, 5 平均断面法(横断法).
  // In memory always the plain formula; the project file stores it plus
  // 100 × RoundingRule (PackVolumeFormula / SplitVolumeFormula).
  int32_t VolumeFormula = 0;
  int32_t FourPointMinCorners = 0;  // 1 at least one corner, 2 four corners only
  int32_t GradientHeightBasis = 0;  // 1 ground, 2 plan, other their mean
  int32_t GradientUnit = 0;         // 1 degrees, 2 percent
  int32_t MeshCalcAllowed = 0;      // 0: mesh results are protected
  int32_t BlockCalcAllowed = 0;     // 0: block results are protected
  int32_t MeshHaulOn = 0;
  int32_t BlockInnerHaulOn = 0;
  int32_t ManualHaulOn = 0;
  int32_t AutoHaulOn = 0;
  int32_t Reserved[4] = {};         // not used; written back as read
  int32_t VolumeEditBasis = 0;      // 0 ground (地山), 1 converted (換算)
  int32_t VolumeEditStage = 0;      // 0 before internal haul, 1 after
  int32_t TreadSettlementMode = 0;  // 1 counted as fill, 2 subtracted from the ground
  int32_t TopsoilMode = 0;          // 1 cut and hauled, 2 with sand, 3 removed
  int32_t Decimals[kQuantityKinds] = {};  // by QuantityKind
};

// 土層条件; every array indexed by SoilItemCode.
struct SoilLayerConditions {
  char ItemName[kSoilItemSlots][32] = {};
  int32_t ItemUsed[kSoilItemSlots] = {};
  int32_t InputMethod[kSoilItemSlots] = {};  // 0 thickness, 1 level
  double ChangeRateAfterHaul[kSoilItemSlots] = {};
  double ChangeRateInHaul[kSoilItemSlots] = {};
};

constexpr int kClassRows = 128;

// One classification table: rows [From, To) with a weighting factor, sorted
// by From. Distances in metres, gradients in the study's GradientUnit.
struct ClassTable {
  int32_t Count = 0;  // rows in use, 0..kClassRows
  double From[kClassRows] = {};
  double To[kClassRows] = {};
  double Weight[kClassRows] = {};
};

// 分類条件
struct ClassTables {
  ClassTable DistanceClasses;
  ClassTable GradientClasses;
};

// 作図条件
struct DrawingConditions {
  int32_t PlotScale = 0;       // scale denominator 1/n; 0 is shown and stored as 1000
  double PlotTextSize = 0;     // mm
  int32_t FrameMeshesI = 0;    // drawing-frame size in meshes
  int32_t FrameMeshesJ = 0;
  int32_t LegendPosition = 0;  // 0 top left, 1 bottom left, 2 top right, 3 bottom right, 4 none
  int32_t LegendOffset = 0;    // mm from the frame
  int32_t GridSquareMode = 0;  // 1 all, 2 calculation range only, 3 none
};

}  // namespace brasko
