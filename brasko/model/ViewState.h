// The display state of the plan view that the project file keeps: which
// result layer is shown, the manual-haul group shown, the view scale, the
// construction section shown and eight display switches. The renderer draws
// from these fields; the file stores them as one 84-byte block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/LittleEndian.h"

namespace brasko {

// Index into ViewState::LayerFlags (the result layer, exactly one set).
enum LayerIndex : int {
  kLayerGridPoints = 0,
  kLayerMeshesBefore = 1,   // 1 plain (cut and fill centroids), 2 with point numbers / one mark per mesh
  kLayerMeshesAfter = 2,
  kLayerBlocksBefore = 3,   // 1 centroids, 2 block boxes / with point numbers
  kLayerBlocksAfter = 4,
  kLayerMeshInnerHaul = 5,
  kLayerBlockInnerHaul = 6,
  kLayerManualHaul = 7,
  kLayerAutoHaul = 8,
};
constexpr int kLayerCount = 9;

// The argument of SetDisplayMode: a numbering of its own, not LayerIndex.
enum DisplayKind : int32_t {
  kShowGridPoints = 0,
  kShowMeshesBefore = 1,
  kShowBlocksBefore = 2,
  kShowMeshInnerHaul = 3,
  kShowBlockInnerHaul = 4,
  kShowManualHaul = 5,
  kShowAutoHaul = 6,
  kShowMeshesBeforeNumbered = 7,
  kShowBlocksBeforeNumbered = 8,
  kShowMeshesAfter = 9,
  kShowBlocksAfter = 10,
  kShowContourMap = 11,
};
constexpr int kDisplayKindCount = 12;

struct ViewState {
  int32_t LayerFlags[kLayerCount] = {};
  // Manual-haul group shown on the plan view and given to new manual hauls;
  // the loaders turn a stored 0 into 1.
  int32_t DisplayHaulGroup = 0;
  double ViewScale = 0;         // metres of the site per pixel
  int32_t DisplaySection = 0;   // construction section shown and edited, 0 = 全体
  // The eight display switches (0 off, 1 on; the renderer tests for 1).
  int32_t ShowPointNumbers = 0;       // 点番号表示
  int32_t ShowGridPointGrid = 0;      // 格子点ｸﾞﾘｯﾄﾞ: dotted lines through the grid points
  int32_t ShowSectionBoundaries = 0;  // 工区境界線
  int32_t ShowObstacleLines = 0;      // 障害線
  int32_t ShowDetourPoints = 0;       // 迂回点
  int32_t ShowMeshGrid = 0;           // ﾒｯｼｭ境界ｸﾞﾘｯﾄﾞ
  int32_t ShowBlockGrid = 0;          // ﾌﾞﾛｯｸ境界ｸﾞﾘｯﾄﾞ
  int32_t ShowFrames = 0;             // 作図枠
};

constexpr std::size_t kViewStateSize = 84;

void EncodeViewState(platform::ByteWriter& w, const ViewState& v);
bool DecodeViewState(platform::ByteReader& r, ViewState& v);

// The data half of SetDisplayMode: clears the nine layer flags and the
// contour flag and sets the one of `kind` (kinds 7 and 8 set their flag to
// 2, the others to 1; 11 sets contourMapShown). A kind outside 0..11 leaves
// everything cleared. The main window adds the menu checks and the section
// box on top of this.
void SetDisplayFlags(ViewState& v, int32_t& contourMapShown, int32_t kind);

// The display kind to restore after a project has been loaded: the first
// flag that holds, in the order grid points, meshes before (1 / 2), meshes
// after, blocks before (1 / 2), blocks after, mesh-internal haul,
// block-internal haul, automatic haul, manual haul (only while its display
// command is enabled), contour map (only while its command is enabled,
// otherwise grid points); grid points when none holds.
int32_t DisplayKindAfterLoad(const ViewState& v, int32_t contourMapShown, bool manualHaulDisplayEnabled,
                             bool contourDisplayEnabled);

}  // namespace brasko
