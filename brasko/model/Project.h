// The one project that Brasko holds in memory: every table, fixed list,
// condition block and display state, owned by the program and passed by
// reference. Tests build a fresh Project per case.
#pragma once

#include <cstdint>
#include <vector>

#include "brasko/model/Conditions.h"
#include "brasko/model/ContourData.h"
#include "brasko/model/DetourMatrix.h"
#include "brasko/model/DialogSettings.h"
#include "brasko/model/Records.h"
#include "brasko/model/ViewState.h"

namespace brasko {

struct Project {
  // Every table empty at its start capacity.
  Project() = default;
  // Every growable table without a single slot (capacity 0), for a reader
  // that sizes each table from the counts in a file and would only throw the
  // start capacities away. The reader must give every table its slots and
  // capacity before the project is used.
  struct WithoutTables {};
  explicit Project(WithoutTables);

  // ---- Condition blocks -------------------------------------------------
  DesignConditions Design;
  CalcConditions Calc;
  SoilLayerConditions SoilLayers;
  ClassTables Classes;
  DrawingConditions Drawing;
  // 0: JIS Z 8401 rule A (halves to even), 1: rule B (halves away from zero).
  // Travels in the file inside Calc.VolumeFormula (+100 per rule).
  int32_t RoundingRule = 0;

  // ---- Tables, lists and records ---------------------------------------
  // (grid points, meshes, blocks, hauls, carry and accumulation blocks,
  // sections, frames, point and line lists, detour matrices)
  // [tables section]
  // A fresh Project holds what AllocateProjectTables and
  // AllocateDetourMatrices leave (Tables.h): every count 0, every array at its
  // start capacity. All arrays of one table always have `Capacity` slots, so
  // any stage can be read at any slot below the count.

  // Grid points, reached by (I, J) through GridIndex (GridMeshTables.h).
  TableArray<GridPointRecord> GridPointTable = TableArray<GridPointRecord>(kGridPointStartCapacity);
  int32_t GridPointCount = 0;
  int32_t GridPointCapacity = kGridPointStartCapacity;
  SortedIndex GridIndex;

  // Meshes, reached by (I, J, Section) through MeshIndex: ground volumes,
  // converted volumes, converted volumes after the mesh-internal haul.
  TableArray<MeshRecord> MeshGroundTable = TableArray<MeshRecord>(kMeshStartCapacity);
  TableArray<MeshRecord> MeshConvertedTable = TableArray<MeshRecord>(kMeshStartCapacity);
  TableArray<MeshRecord> MeshAfterHaulTable = TableArray<MeshRecord>(kMeshStartCapacity);
  int32_t MeshCount = 0;
  int32_t MeshCapacity = kMeshStartCapacity;
  SortedIndex MeshIndex;

  // Blocks: ground, converted, after the block-internal haul, and what is
  // left after the manual hauls.
  TableArray<BlockRecord> BlockGroundTable = TableArray<BlockRecord>(kBlockStartCapacity);
  TableArray<BlockRecord> BlockConvertedTable = TableArray<BlockRecord>(kBlockStartCapacity);
  TableArray<BlockRecord> BlockAfterHaulTable = TableArray<BlockRecord>(kBlockStartCapacity);
  TableArray<BlockRecord> BlockRemainingTable = TableArray<BlockRecord>(kBlockStartCapacity);
  int32_t BlockCount = 0;
  int32_t BlockCapacity = kBlockStartCapacity;

  // Haul results.
  TableArray<MeshInnerHaulRecord> MeshInnerHaulTable = TableArray<MeshInnerHaulRecord>(kMeshInnerHaulStartCapacity);
  int32_t MeshInnerHaulCount = 0;
  int32_t MeshInnerHaulCapacity = kMeshInnerHaulStartCapacity;
  TableArray<BlockInnerHaulRecord> BlockInnerHaulTable = TableArray<BlockInnerHaulRecord>(kBlockInnerHaulStartCapacity);
  int32_t BlockInnerHaulCount = 0;
  int32_t BlockInnerHaulCapacity = kBlockInnerHaulStartCapacity;
  TableArray<ManualHaulRecord> ManualHaulTable = TableArray<ManualHaulRecord>(kManualHaulStartCapacity);
  int32_t ManualHaulCount = 0;
  int32_t ManualHaulCapacity = kManualHaulStartCapacity;
  TableArray<AutoHaulRecord> AutoHaulTable = TableArray<AutoHaulRecord>(kAutoHaulStartCapacity);
  int32_t AutoHaulCount = 0;
  int32_t AutoHaulCapacity = kAutoHaulStartCapacity;

  // Carry-in, carry-out and accumulation blocks, each with its twin of the
  // volumes left after the manual hauls.
  TableArray<CarryBlockRecord> CarryInTable = TableArray<CarryBlockRecord>(kCarryBlockStartCapacity);
  TableArray<CarryBlockRecord> CarryInRemainingTable = TableArray<CarryBlockRecord>(kCarryBlockStartCapacity);
  int32_t CarryInCount = 0;
  int32_t CarryInCapacity = kCarryBlockStartCapacity;
  TableArray<CarryBlockRecord> CarryOutTable = TableArray<CarryBlockRecord>(kCarryBlockStartCapacity);
  TableArray<CarryBlockRecord> CarryOutRemainingTable = TableArray<CarryBlockRecord>(kCarryBlockStartCapacity);
  int32_t CarryOutCount = 0;
  int32_t CarryOutCapacity = kCarryBlockStartCapacity;
  TableArray<AccumulationBlockRecord> AccumulationTable = TableArray<AccumulationBlockRecord>(kCarryBlockStartCapacity);
  TableArray<AccumulationBlockRecord> AccumulationRemainingTable =
      TableArray<AccumulationBlockRecord>(kCarryBlockStartCapacity);
  int32_t AccumulationCount = 0;
  int32_t AccumulationCapacity = kCarryBlockStartCapacity;

  // Fixed lists.
  SectionRecord SectionTable[kSectionSlots] = {};
  int32_t SectionCount = 0;
  FrameRecord FrameTable[kFrameSlots] = {};
  int32_t FrameCount = 0;
  BoundaryPointList ObstaclePoints;
  BoundaryPointList SectionBoundaryPoints;
  BoundaryPointList PlanBoundaryPoints;
  DetourPointList DetourPoints;
  LineList ObstacleLines;
  LineList SectionBoundaryLines;
  LineList PlanBoundaryLines;
  RegionPointList PlanRegionPoints;

  // Detour network over DetourPoints, [i][j] for 120 x 120 pairs: the
  // distance, the number of intermediate points and, while that number is
  // above 0, the intermediate points themselves. Each holds its cells only
  // once the network was computed (or a cell written).
  DetourMatrix<double> DetourDistance;
  DetourMatrix<int32_t> DetourHopCount;
  DetourMatrix<std::vector<int32_t>> DetourPath;

  // Manual-haul layer settings: program state, not saved in the project file
  // and kept by File > New and Open (AllocateProjectTables leaves them alone).
  int32_t HaulLayerSelect = 0;  // 0 every cut layer, 1 only the switched-on layers
  int32_t HaulLayerSwitches[kHaulLayerCount] = {1};  // entry n-1 for SoilItemCode n
  int32_t HaulDistributionMethod = 0;  // 0 top layer first, 1 proportional

  // ---- Display state, contour settings and dialog option blocks --------
  // [display section]
  // All zero in a fresh Project (what a program without its template shows);
  // the template or a project file fills them.

  // The plan view's display state, and 1 while the contour map is the layer shown.
  brasko::ViewState ViewState;
  int32_t ContourMapShown = 0;

  // The option blocks of the drawing and report dialogs.
  brasko::DialogSettings DialogSettings;
  brasko::TerrainAnalysisSettings TerrainAnalysisSettings;
  // 作図枠 of the contour drawing: [0] 格子点, [1] ﾒｯｼｭ境界, [2] ﾌﾞﾛｯｸ境界.
  int32_t ContourPlotFrameOptions[kContourPlotFrameOptionCount] = {};

  // Contour and cut/fill maps: the map shown (ContourMapKindCode), the
  // settings of the plan (0) and ground (1) contours, the text size of the
  // cut/fill map (mm) and the label positions (at most kContourLabelLimit
  // records each; the size of each vector is its count).
  int32_t ContourMapKind = 0;
  brasko::ContourSettings ContourSettings[2] = {};
  double CutFillMapTextSize = 0;
  std::vector<ContourLabel> PlanContourLabels;
  std::vector<ContourLabel> GroundContourLabels;
  std::vector<CutFillLabel> CutFillLabels;

  // Set by every edit and calculation, cleared by saving.
  int32_t ModifiedFlag = 0;
};

}  // namespace brasko
