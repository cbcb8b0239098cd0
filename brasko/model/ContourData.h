// The contour settings and the stored label positions of the contour and
// cut/fill maps, as the project keeps them, and the pruning of the label
// tables that runs before every save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/LittleEndian.h"

namespace brasko {

struct Project;

// ContourMapKind: which map the contour display shows.
enum ContourMapKindCode : int32_t {
  kContourPlan = 0,     // ｺﾝﾀ図(計画): plan heights (grid value 0)
  kContourGround = 1,   // ｺﾝﾀ図(現況): ground heights (grid value 1)
  kCutFillMap = 2,      // 切盛分布図
};

// One row of contour settings (index 0 plan heights, 1 ground heights).
struct ContourSettings {
  double TextSize = 0;       // label height, mm on paper
  double Interval = 0;       // contour interval (細線), m
  double IndexInterval = 0;  // index contour interval (太線, labelled), m
  double RangeFrom = 0;      // height range; ignored when |RangeTo - RangeFrom| <= 0.01
  double RangeTo = 0;

  bool operator==(const ContourSettings&) const = default;
};
constexpr std::size_t kContourSettingsSize = 40;

// A label position of a contour map. Level below -9000 marks a free slot.
struct ContourLabel {
  double Level = 0;   // the contour height the label belongs to
  int32_t I = 0;      // the cell (I, J)..(I+1, J+1) that carries the label
  int32_t J = 0;
  int32_t Shown = 0;  // 1 when drawn by the last full drawing or just placed

  bool operator==(const ContourLabel&) const = default;
};
constexpr std::size_t kContourLabelSize = 20;
constexpr double kFreeContourLevel = -9999.0;

// A label position of the cut/fill map; (-9999, -9999) marks a free slot.
struct CutFillLabel {
  int32_t I = 0;
  int32_t J = 0;

  bool operator==(const CutFillLabel&) const = default;
};
constexpr std::size_t kCutFillLabelSize = 8;
constexpr int32_t kFreeCutFillCell = -9999;

// Each of the three label tables holds at most this many records.
constexpr int kContourLabelLimit = 1024;

void EncodeContourSettings(platform::ByteWriter& w, const ContourSettings& s);
bool DecodeContourSettings(platform::ByteReader& r, ContourSettings& s);
void EncodeContourLabel(platform::ByteWriter& w, const ContourLabel& l);
bool DecodeContourLabel(platform::ByteReader& r, ContourLabel& l);
void EncodeCutFillLabel(platform::ByteWriter& w, const CutFillLabel& l);
bool DecodeCutFillLabel(platform::ByteReader& r, CutFillLabel& l);

// The defaults of the contour blocks for files older than version 120.
ContourSettings OldContourSettingsDefaults();  // text 3.0, interval 2.0, index 10.0, range 0..0

// ---- The crossings of one level in one grid cell ------------------------
// A cell (i, j) has the corners A (i, j), B (i, j+1), C (i+1, j), D (i+1, j+1)
// and, with three or four live corners, the centre E. Its six edges are
// 1 A-B, 2 A-C, 3 A-E, 4 B-E, 5 C-E, 6 D-E; the sides B-D and C-D belong to
// the neighbouring cells (edge 2 of (i, j+1), edge 1 of (i+1, j)).

// Height of the live grid point (I, J) for the map in question; false when
// the point does not exist or is deleted.
using GridHeightLookup = std::function<bool(int32_t i, int32_t j, double& height)>;

struct CellCrossing {
  int32_t Edge = 0;  // 1..6
  double GridI = 0;  // position of the crossing in grid numbers
  double GridJ = 0;
};

// Appends the crossings of `level` on the edges of cell (i, j) whose bit is
// set in edgeMask (bit e-1 for edge e), in edge order. Heights are taken as
// value + 0.0001 so that no crossing lies on a corner. A cell without two
// live corners on one side, or that the level does not reach, has none.
void CollectCellCrossings(const GridHeightLookup& height, int32_t i, int32_t j, double level, unsigned edgeMask,
                          std::vector<CellCrossing>& out);

// The number of crossings of `level` on the four sides of cell (i, j): its
// own edges 1 and 2, edge 2 of cell (i, j+1) and edge 1 of cell (i+1, j).
// Cells outside [minI-1, maxI+1] x [minJ-1, maxJ+1] take no part.
int CountSideCrossings(const GridHeightLookup& height, int32_t i, int32_t j, double level, int32_t minI,
                       int32_t maxI, int32_t minJ, int32_t maxJ);

// Drops the stored label positions that no longer lie on an index contour
// of their map, or whose cell the contour does not cross cleanly, and the
// cut/fill labels whose cell lost a corner; kept records stay in order.
// With no live grid point all three tables are emptied.
void PruneContourLabels(Project& project);

}  // namespace brasko
