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
  kTopsoil = 12,      // 表土厚
  kStructure = 13,    // 構造残土
  kCutTotal = 15,     // 切土計
  kTreadSettlement = 16,
  kConsolidation = 17,
  kFill = 18,         // 盛土
  kFillTotal = 19,    // 盛土計
};
constexpr int kSoilItemSlots = 24;

// Index of CalcConditions::Decimals and the kind argument of RoundValue.
enum QuantityKind : int {
  kHeight = 0,
  kArea = 1,
  kVolume = 2,
  kDistance = 3,
  kCoordinate = 4,
  kWork = 5,
  kSlope = 6,
};
constexpr int kQuantityKinds = 7;

// 設計条件
struct DesignConditions {
  char JobName[128] = {};
  char Remarks[128] = {};
  double MeshWidthI = 0;
  double MeshWidthJ = 0;
  int32_t BlockPitchI = 0;
  int32_t BlockPitchJ = 0;
  int32_t BlockRange[4] = {};  // start I, start J, end I, end J
  int32_t AutoExtendRange = 0;
  int32_t GridAxes = 0;   // 1 造成, 2 数学, other 測量
  int32_t CoordAxes = 0;  // 1 造成, 2 数学, other 測量
  int32_t RefGridI = 0;
  int32_t RefGridJ = 0;
  double RefX = 0;
  double RefY = 0;
};

// 計算条件
struct CalcConditions {
  int32_t VolumeFormula = 0;  // 1..5; stored +100 when RoundingRule is 1
  int32_t FourPointMinCorners = 0;
  int32_t GradientHeightBasis = 0;
  int32_t GradientUnit = 0;  // 1 degrees, 2 percent
  int32_t MeshCalcAllowed = 0;
  int32_t BlockCalcAllowed = 0;
  int32_t MeshHaulOn = 0;
  int32_t BlockInnerHaulOn = 0;
  int32_t ManualHaulOn = 0;
  int32_t AutoHaulOn = 0;
  int32_t Reserved[4] = {};
  int32_t VolumeEditBasis = 0;
  int32_t VolumeEditStage = 0;
  int32_t TreadSettlementMode = 0;
  int32_t TopsoilMode = 0;
  int32_t Decimals[kQuantityKinds] = {};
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

struct ClassTable {
  int32_t Count = 0;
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
  int32_t PlotScale = 0;
  double PlotTextSize = 0;
  int32_t FrameMeshesI = 0;
  int32_t FrameMeshesJ = 0;
  int32_t LegendPosition = 0;
  int32_t LegendOffset = 0;
  int32_t GridSquareMode = 0;
};

}  // namespace brasko
