// The records of the project tables: grid points, meshes, blocks, the haul
// results, carry-in, carry-out and accumulation blocks, construction
// sections, drawing frames, and the fixed point and line lists.
//
// Every record is a plain value type whose fields start at zero. The project
// file stores them field by field without padding; RecordCodec.h gives the
// byte layouts and sizes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "brasko/model/Conditions.h"
#include "platform/core/ZeroedVector.h"

namespace brasko {

// The grid-point and mesh tables are reached through sorted indexes of fixed
// size; that size is the most records either table can hold.
constexpr int32_t kMaxIndexedRecords = 64200;

constexpr int32_t kSectionSlots = 100;      // SectionTable
constexpr int32_t kFrameSlots = 100;        // FrameTable
constexpr int32_t kListPoints = 1000;       // obstacle, section-boundary, plan-boundary points
constexpr int32_t kDetourPointSlots = 120;  // DetourPoints
constexpr int32_t kListLines = 1000;        // obstacle, section-boundary, plan-boundary lines
constexpr int32_t kHaulRouteSlots = 120;    // Detour[] of a haul record
constexpr int32_t kHaulLayerCount = 13;     // cut layers 1..13 of the manual-haul layer settings

// Capacities of the growable tables on allocation, and the steps they grow by
// when a put finds them full.
constexpr int32_t kGridPointStartCapacity = 4096;
constexpr int32_t kMeshStartCapacity = 4096;
constexpr int32_t kBlockStartCapacity = 1024;
constexpr int32_t kMeshInnerHaulStartCapacity = 1024;
constexpr int32_t kBlockInnerHaulStartCapacity = 256;
constexpr int32_t kManualHaulStartCapacity = 256;
constexpr int32_t kAutoHaulStartCapacity = 256;
constexpr int32_t kCarryBlockStartCapacity = 64;  // carry-in, carry-out, accumulation
constexpr int32_t kIndexedTableGrowth = 1024;     // grid points, meshes
constexpr int32_t kTableGrowth = 64;              // every other table

// The capacity a table of `capacity` slots grows to, `step` slots at a time,
// to hold `need` records, at most `limit`: `capacity` itself when it holds
// them already.
constexpr int64_t GrownCapacity(int64_t capacity, int64_t need, int64_t step, int64_t limit) {
  if (need <= capacity) return capacity;
  return std::min(capacity + (need - capacity + step - 1) / step * step, limit);
}

// The arrays of the growable tables and the sorted indexes. Their slots past
// the count cost nothing until written: every record type here must be all
// zero bytes when value-initialised (RecordsTest checks each).
template <class Rec>
using TableArray = platform::ZeroedVector<Rec>;

// Grid-point Status of a point deleted by the user: the record keeps its slot
// and its index entry, and every reader skips it.
constexpr int32_t kDeletedGridPoint = -999;

// The kind of one end of a haul. Automatic haul records use the values as
// they are; manual haul records know only block, carry-in (source) or
// carry-out (sink), and read any other value as an accumulation block.
enum HaulNodeKind : int32_t {
  kVirtualNode = -1,  // shortage as a source, surplus as a sink
  kBlockNode = 0,
  kCarryInNode = 1,
  kCarryOutNode = 2,
  kAccumulationNode = 3,
};

// One grid point. Value is indexed by SoilItemCode: [0] plan height,
// [1] ground height, [2]..[11] levels of the layer surfaces, [12] topsoil and
// [13] structure residue thickness, [16] tread and [17] consolidation
// settlement, [19] working storage of the water-column plan-height model.
struct GridPointRecord {
  int32_t I = 0;
  int32_t J = 0;
  int32_t Status = 0;  // >= 0 live, kDeletedGridPoint deleted
  double Value[kSoilItemSlots] = {};
};

// The volumes of one grid cell in one construction section.
struct MeshRecord {
  int32_t I = 0;
  int32_t J = 0;
  int32_t Section = 0;  // negative: a free record that PutMesh may reuse
  double CutTotal = 0;  // equal to Volume[15]
  double Xc = 0, Yc = 0, Zc = 0;
  double FillTotal = 0;  // equal to Volume[19]
  double Xb = 0, Yb = 0, Zb = 0;
  double Area = 0;
  double Volume[kSoilItemSlots] = {};
};

// The volumes of one block of meshes.
struct BlockRecord {
  int32_t BlockNumber = 0;
  int32_t Imin = 0, Jmin = 0, Imax = 0, Jmax = 0;
  int32_t Section = 0;  // negative: not in use
  double CutTotal = 0;
  double Xc = 0, Yc = 0, Zc = 0;
  double FillTotal = 0;
  double Xb = 0, Yb = 0, Zb = 0;
  double Area = 0;
  double Volume[kSoilItemSlots] = {};
};

// The haul inside one mesh: from the centroid of its cut to that of its fill.
struct MeshInnerHaulRecord {
  int32_t I = 0, J = 0;
  int32_t Section = 0;
  double Xc = 0, Yc = 0, Zc = 0;
  double Xb = 0, Yb = 0, Zb = 0;
  double Volume = 0;    // sum of the cut items hauled
  double Work = 0;      // volume x distance
  double Distance = 0;  // metres
  double Slope = 0;     // in the study's GradientUnit
  double ItemVolume[kSoilItemSlots] = {};
  double ItemWork[kSoilItemSlots] = {};
};

// The haul inside one block.
struct BlockInnerHaulRecord {
  int32_t BlockNumber = 0;
  int32_t Imin = 0, Jmin = 0, Imax = 0, Jmax = 0;
  int32_t Section = 0;
  double Xc = 0, Yc = 0, Zc = 0;
  double Xb = 0, Yb = 0, Zb = 0;
  double Volume = 0;
  double Work = 0;
  double Distance = 0;
  double Slope = 0;
  double ItemVolume[kSoilItemSlots] = {};
  double ItemWork[kSoilItemSlots] = {};
};

// A haul between blocks entered by hand. The ends are table slots:
// SourceKind 0 block, 1 carry-in block, otherwise accumulation block;
// SinkKind 0 block, 2 carry-out block, otherwise accumulation block.
struct ManualHaulRecord {
  int32_t SourceKind = 0;
  int32_t SourceIndex = 0;
  int32_t SinkKind = 0;
  int32_t SinkIndex = 0;
  int32_t Section = 0;
  int32_t Group = 0;  // manual-haul group number
  int32_t Order = 0;  // order within the group
  double SourceX = 0, SourceY = 0, SourceZ = 0;
  double SinkX = 0, SinkY = 0, SinkZ = 0;
  double Volume = 0, Work = 0, Distance = 0, Slope = 0;
  double ItemVolume[kSoilItemSlots] = {};
  double ItemWork[kSoilItemSlots] = {};
  int32_t DetourCount = 0;
  int32_t Detour[kHaulRouteSlots] = {};  // DetourPoints slots, in route order
};

// A haul between blocks found by the automatic haul; kinds are HaulNodeKind.
struct AutoHaulRecord {
  int32_t SourceKind = 0;
  int32_t SourceIndex = 0;
  int32_t SinkKind = 0;
  int32_t SinkIndex = 0;
  int32_t Section = 0;
  double SourceX = 0, SourceY = 0, SourceZ = 0;
  double SinkX = 0, SinkY = 0, SinkZ = 0;
  double Volume = 0, Work = 0, Distance = 0, Slope = 0;
  double ItemVolume[kSoilItemSlots] = {};
  double ItemWork[kSoilItemSlots] = {};
  int32_t DetourCount = 0;
  int32_t Detour[kHaulRouteSlots] = {};
};

// A carry-in (搬入) or carry-out (搬出) block.
struct CarryBlockRecord {
  int32_t BlockNumber = 0;  // slot + 1
  int32_t Section = 0;
  double Volume = 0;
  double X = 0, Y = 0, Z = 0;
  char Name[128] = {};  // CP932, zero-terminated
};

// An accumulation block (集積): soil stored on the site.
struct AccumulationBlockRecord {
  int32_t BlockNumber = 0;  // slot + 1
  int32_t Section = 0;
  double InitialTotal = 0;  // sum of ItemVolume[1]..[13]
  double ItemVolume[kSoilItemSlots] = {};
  double X = 0, Y = 0, Z = 0;
  char Name[128] = {};
};

// A construction section (工区) and where its label stands.
struct SectionRecord {
  int32_t SectionNumber = 0;  // >= 1 in use
  double X = 0, Y = 0;
};

// A drawing frame (枠) and its centre.
struct FrameRecord {
  int32_t FrameNumber = 0;  // >= 1 in use
  double X = 0, Y = 0;
};

// A fixed list of N points. Slot k is in use when Status[k] lies in 1..N;
// Status[k] is then the point's number.
template <int32_t N>
struct PointList {
  static constexpr int32_t kSlots = N;
  int32_t Status[N] = {};
  double X[N] = {};
  double Y[N] = {};

  bool InUse(int32_t k) const { return k >= 0 && k < N && Status[k] >= 1 && Status[k] <= N; }
};
using BoundaryPointList = PointList<kListPoints>;  // obstacle and boundary points
using DetourPointList = PointList<kDetourPointSlots>;

// A fixed list of lines between the points of the matching point list.
struct LineList {
  static constexpr int32_t kSlots = kListLines;
  int32_t Status[kListLines] = {};  // line number 1..1000 when in use
  int32_t Start[kListLines] = {};   // slots of the end points
  int32_t End[kListLines] = {};

  bool InUse(int32_t k) const { return k >= 0 && k < kListLines && Status[k] >= 1 && Status[k] <= kListLines; }
};

// The table slots of the grid-point or mesh table in ascending key order.
// Position always holds kMaxIndexedRecords entries (the file stores the whole
// image); entries from Count on are unused.
struct SortedIndex {
  int32_t Count = 0;
  TableArray<int32_t> Position = TableArray<int32_t>(kMaxIndexedRecords);
};

// GridPointTable slots of the grid points inside the plan region picked on
// the plan view. Position always holds kMaxIndexedRecords entries.
struct RegionPointList {
  int32_t Unused = 0;  // stored, never read
  int32_t Count = 0;
  TableArray<int32_t> Position = TableArray<int32_t>(kMaxIndexedRecords);
};

}  // namespace brasko
