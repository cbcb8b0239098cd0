// Working data of the automatic inter-block haul (ブロック間自動運土).
//
// Each construction section is solved as one transportation problem: the
// rows are the places that give soil (sources), the columns the places that
// take it (sinks), and one virtual node takes up the difference when the two
// totals differ. The steps of a run share the data below:
//
//   SetupHaulNodes        fills the nodes and totals       (AutoHaul.h)
//   SetHaulDistances      distances and detour routes      (AutoHaulDistances.h)
//   CorrectHaulDistances  class weights on the costs       (AutoHaulDistances.h)
//   InitHaulVolumes ...   the allocation                   (AutoHaulSolver.h)
//   WriteAutoHaulRecords  one record per carrying cell     (AutoHaulRecords.h)
//
// Volumes inside the problem are whole units of 10^-k m³ (k = the volume
// decimals), so every allocation step moves whole units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "brasko/model/Records.h"

namespace brasko {

struct Project;

// eps = 1e-11 decides whether a cell, row or column holds volume (a value of
// at least eps does) and is the margin of every cost comparison. Volumes are
// whole units, so every exchange moves at least one unit.
constexpr double kHaulEps = 1e-11;

// One row or column of the problem.
struct HaulNode {
  int32_t kind = kVirtualNode;  // HaulNodeKind
  int32_t index = 0;            // slot in its remaining table; 0 for the virtual node
  int32_t reserved = -1;        // -1 for every real node; not read
  double volume = 0;            // whole units of 10^-k m³
  double X = 0, Y = 0;          // site coordinates, for the distances
};

// Working copies of the four remaining tables, made once per run. Their
// volumes are used up as records are written, so that the soil-class split
// of a later record from the same block follows what is left in it. Each
// holds exactly the records in use of its table.
struct HaulTableCopies {
  TableArray<BlockRecord> Blocks;
  TableArray<CarryBlockRecord> CarryIn;
  TableArray<CarryBlockRecord> CarryOut;
  TableArray<AccumulationBlockRecord> Accumulation;
};

// Copies BlockRemainingTable, CarryInRemainingTable, CarryOutRemainingTable
// and AccumulationRemainingTable (the records below each count; a count
// beyond its array is taken as the array's size).
HaulTableCopies CopyRemainingTables(const Project& p);

// The cap on the lanes of the allocation's kernels (AutoHaulLanes.h).
enum class HaulLanes : uint8_t {
  Widest,      // the widest the processor has
  None,        // the plain twins, one cell at a time
  AtMostAvx2,  // four lanes at most
};

// Settings of the allocation (AutoHaulSolver.h) that change how it goes,
// never what it allocates; default-constructed, those the program runs
// with. Tests change them to take each way the allocation can go.
struct HaulTuning {
  // The widest lanes the kernels (AutoHaulLanes.h) may use.
  HaulLanes lanes = HaulLanes::Widest;

  // The rectangle sweeps (mode 0):
  // They copy the costs column by column while the copy fits in this many
  // bytes, and otherwise look a column's costs up a block of rows at a time.
  std::size_t columnCopyBudget = std::size_t{256} << 20;
  // A stream looks at up to this many cells below (at least 1) before it
  // waits for the walk to get there. Looking far costs little where the
  // cell stays occupied, as most do; it saves a turn through the heap for
  // every stretch.
  int lookAhead = 2048;
  // A later row takes the lists of the occupied cells below an earlier
  // row's walk on (passing over the rows it has left behind) while at most
  // this many cells have been occupied below since; 0: the lists are made
  // for every row.
  int carriedCells = 16;

  // The triple sweeps (mode 1):
  // They read the costs of a sink's column from a transposed copy of the
  // costs while it fits in this many bytes, and from the matrix itself, a
  // row apart, beyond.
  std::size_t costTableBudget = std::size_t{256} << 20;
  // A sweep goes by lists of the gaining triples, not as it comes, once at
  // most one occupied cell in this many (at least 1) is new since the last
  // sweep.
  std::size_t fewChangesRatio = 64;
};

// How the allocation went where the tuning leaves it a choice, for tests to
// see each way taken; the allocation adds to it and never reads it.
struct HaulSweepCounts {
  // The triple sweeps (mode 1) that went as they came, and by updated lists.
  int triplesAsTheyCome = 0;
  int triplesByLists = 0;
};

// The per-section solver state. The virtual node, when there is one, is the
// last source or the last sink.
struct AutoHaulProblem {
  std::vector<HaulNode> HaulSources;
  std::vector<HaulNode> HaulSinks;
  double HaulSupplyTotal = 0;  // sums of the node volumes; equal after balancing
  double HaulDemandTotal = 0;

  // R x C matrices, row-major (cell (i, j) at i * C + j):
  std::vector<double> HaulVolumes;       // allocated units
  std::vector<double> HaulCosts;         // the cost minimised; plain distances again when records are written
  std::vector<double> HaulRawDistances;  // distances before the class weights
  std::vector<int32_t> HaulRouteFirst;   // first and last detour slot of a route, -1 without one
  std::vector<int32_t> HaulRouteLast;

  HaulTuning Tuning;
  HaulSweepCounts SweepCounts;

  int HaulSourceCount() const { return static_cast<int>(HaulSources.size()); }
  int HaulSinkCount() const { return static_cast<int>(HaulSinks.size()); }
  std::size_t Cell(int i, int j) const {
    return static_cast<std::size_t>(i) * HaulSinks.size() + static_cast<std::size_t>(j);
  }

  // Gives the five matrices R x C cells (volumes and costs 0, routes -1).
  void AllocateMatrices();
  // Frees them.
  void ReleaseMatrices();
};

}  // namespace brasko
