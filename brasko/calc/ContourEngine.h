// The contour engine behind the contour map, the cut/fill map and their plot
// files: the choice of levels, the crossings of one level with the triangles
// of the grid cells, and the linking of those crossings into chains.
//
// Triangulation. A grid cell (i, j) has the corners A (i, j), B (i, j+1),
// C (i+1, j), D (i+1, j+1) and, when at least three corners are live, the
// centre E at (i + 0.5, j + 0.5). It is cut into four triangles around E. A
// cell owns six edges: 1 A-B, 2 A-C, 3 A-E, 4 B-E, 5 C-E, 6 D-E; its sides B-D
// and C-D are edge 2 of cell (i, j+1) and edge 1 of cell (i+1, j).
//
// Heights. Every live corner takes its value + 0.0001, so a height equal to a
// level never lies on it; E takes the mean of the four corners, or with one
// corner missing the mean of the diagonal that avoids it. An edge is crossed
// where the level lies strictly between its ends. A cell takes part only when
// two live corners share a side and the level lies within its corner values.
//
// Crossing table. The crossings of one level are listed in cell order (i
// ascending, then j, then edge 1..6), at most kContourCrossingLimit of them;
// a level with more is traced with the first ones only.
//
// Tracing. Two crossings are linked when they lie on one triangle. Every
// crossing has at most two links, so the crossings form open chains and
// rings. Open chains are traced first, each from its end that comes first in
// the table; then rings, each from its first crossing and closed with a last
// segment back to it. A crossing without links is never drawn.
//
// Cost. ContourField::Build gathers the live corners of the working range once
// (O(points + cells)); per level the candidate cells come from a bucket list
// (O(cells the level crosses)), and tracing uses a per-cell index of the
// crossings, so a level costs O(crossings) however much of the table is used.
// The literal FindLinkedCrossings below is kept as the reference the tracer is
// tested against.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <span>
#include <string>
#include <vector>

#include "brasko/model/Conditions.h"
#include "brasko/model/ContourData.h"
#include "brasko/calc/ContourView.h"

namespace brasko {

struct Project;

constexpr int kContourCrossingLimit = 40000;
constexpr double kContourValueOffset = 0.0001;
// Levels one drawing may step through; more means an interval far too small
// for the heights (or heights that are not real numbers) and the map refuses.
constexpr double kContourLevelLimit = 100000.0;

// One point where the current level crosses an edge.
struct ContourCrossing {
  int32_t I = 0;     // the cell that owns the edge
  int32_t J = 0;
  int32_t Edge = 0;  // 1..6
  double X = 0;      // site coordinates of the crossing
  double Y = 0;
  int32_t Used = 0;  // 1 once the tracer has consumed it
};

// The cells visited for a drawing: the working range MinI..MaxI, MinJ..MaxJ
// widened by one cell on every side.
struct ContourCellRange {
  int32_t MinI = 0;
  int32_t MaxI = -1;
  int32_t MinJ = 0;
  int32_t MaxJ = -1;
};

// ---- Settings and levels --------------------------------------------------

// Why these settings cannot draw a map, or "" when they can: the interval must
// be a finite number above 0. (An unusable index interval only means that no
// level is an index level.)
std::string ContourSettingsProblem(const ContourSettings& s);

// The index factor n = trunc(floor((IndexInterval + 1e-7) / Interval)); 0
// when the index interval gives no index levels (below the interval, not
// finite). Requires usable settings.
double ContourIndexFactor(const ContourSettings& s);

// True when the k-th level (k × Interval) is an index level under factor n:
// n != 1 and k mod n = 0 (negative multiples included). With n = 0 none is.
bool IsContourIndexLevel(double k, double n);

// True when the label of a level is printed without decimals: trunc of
// IndexInterval × 10 + 0.01 is a multiple of 10.
bool ContourLabelIsWhole(double indexInterval);
// The label text of a level: "%1.0f" or "%2.1f" by ContourLabelIsWhole.
std::string ContourLabelText(double level, double indexInterval);

// The smallest and largest value `valueIndex` of the live grid points, each
// rounded as a height, narrowed (never widened) to the settings' range when
// |RangeTo - RangeFrom| > 0.01. Values that are not finite are left out.
// False (lo, hi untouched) when no live point has a finite value.
bool ContourHeightRange(const Project& p, int valueIndex, const ContourSettings& s, double& lo, double& hi);

struct ContourLevel {
  double K = 0;      // the level is K × Interval
  double Level = 0;
  bool Index = false;
};

// The levels of a drawing: every k from trunc(lo / Interval) to
// trunc(hi / Interval) with lo <= k × Interval <= hi. -1 (and `why`) when the
// settings are unusable or there would be more than kContourLevelLimit steps.
int ContourLevels(double lo, double hi, const ContourSettings& s, std::vector<ContourLevel>& out,
                  std::string* why = nullptr);

// The label levels of map kind 0 or 1, ascending: every multiple of the index
// interval within the kind's height range (the list the level combo offers).
// Empty without live points or with an index interval that is not a finite
// number above 0.
std::vector<double> ContourLabelLevels(const Project& p, int kind);

// The index level a chosen level belongs to:
// floor(level / IndexInterval + 1e-7) × IndexInterval.
double SnapToIndexLevel(double level, double indexInterval);

// ---- Cell ranges ----------------------------------------------------------

// Table position of the live grid point (I, J), else -1.
int FindLiveGridPoint(const Project& p, int32_t I, int32_t J);

// The working range: the live grid range intersected with the grid cells the
// canvas shows (floor(smaller + 1e-7) .. ceil(larger - 1e-7) of the grid
// positions of its corners). False without live points.
bool ContourWorkingRange(const Project& p, const ContourViewport& view, ContourCellRange& out);

// The live grid range intersected with a range of fractional grid positions
// (a drawing frame). False without live points.
bool ContourRangeWithin(const Project& p, double iMin, double iMax, double jMin, double jMax,
                        ContourCellRange& out);

// ContourRangeWithin and ContourHeightRange of value `valueIndex` (heights:
// its answer) in one pass over the grid table: false, with nothing else
// set, without live points.
bool ContourRangeAndHeightsWithin(const Project& p, double iMin, double iMax, double jMin, double jMax,
                                  int valueIndex, const ContourSettings& s, ContourCellRange& out, bool& heights,
                                  double& lo, double& hi);

// ---- The literal link search ------------------------------------------------

// Among the first `count` crossings of `table`, the unused ones that share a
// triangle with crossing n: scanning forward (stopping at the first unused
// crossing more than one row beyond n's), then backward (stopping one row
// before). Their positions go to out in the order found; returns how many (at
// most 2), 0 when n lies outside 0..count-1.
int FindLinkedCrossings(std::span<const ContourCrossing> table, int n, int out[2], int count);

// ---- The field of one drawing ----------------------------------------------

class ContourLevelCrossings;

class ContourField {
 public:
  // Gathers the live grid points at the corners of the cells visited for
  // `range` and the cells among them that can carry a contour.
  void Build(const Project& p, const ContourCellRange& range);

  // Corner values: grid value `valueIndex` (0 plan, 1 ground, 2..11 layer
  // surfaces), minus value `baseIndex` when baseIndex >= 0 (the cut/fill
  // map's value k - value 0). Each takes the +0.0001 offset.
  void SetValues(const Project& p, int valueIndex, int baseIndex = -1);
  // The same values into `values` (one a corner point), leaving the
  // field's own as they are: several surfaces of one field can be collected
  // at once, each with its own.
  void ValuesInto(const Project& p, int valueIndex, int baseIndex, std::vector<double>& values) const;

  // Reads values first..last of every corner point in one pass, for a
  // drawing that sets several surfaces in turn: SetValues then takes them
  // from here instead of the grid table, until the next Build. Only for a
  // project that does not change in between.
  void LoadValues(const Project& p, int first, int last);

  // Sorts the cells into buckets by the levels k × interval (k in kLo..kHi)
  // that lie within their corner values, so that Collect with a k visits
  // only the cells the level crosses. Falls
  // back to visiting every cell when the buckets would be too large.
  void PrepareLevels(double interval, double kLo, double kHi);

  // The crossings of `level` in cell order (at most `limit`). Pass the level's
  // k after PrepareLevels to use the buckets; a k outside them, or a level
  // that is not k × the interval given there, visits every cell.
  void Collect(double level, ContourLevelCrossings& out, int limit = kContourCrossingLimit,
               const double* k = nullptr) const;
  // Collect of corner values given by ValuesInto (no buckets); none for
  // values not of this field's corner points.
  void CollectWith(const std::vector<double>& values, double level, ContourLevelCrossings& out,
                   int limit = kContourCrossingLimit) const;

  const ContourCellRange& Range() const { return range_; }
  const DesignConditions& Design() const { return design_; }

  // Cells whose four corners are live, in cell order (the grey cell frames).
  void ForEachCompleteCell(const std::function<void(int32_t i, int32_t j)>& fn) const;

  // Internal index of cell (i, j), -1 when it carries no contour.
  int FindCell(int64_t i, int64_t j) const;
  int CellCount() const { return static_cast<int>(cells_.size()); }

 private:
  friend class ContourLevelCrossings;
  struct Cell {
    int32_t i = 0;
    int32_t j = 0;
    uint8_t live = 0;       // bit 0 A, 1 B, 2 C, 3 D
    int32_t pt[4] = {-1, -1, -1, -1};  // the corners' places in pointSlot_
    bool hasCentre = false;     // three corners or more
    int32_t next[2] = {-1, -1};  // cells (i, j+1) and (i+1, j)
    int32_t prev[2] = {-1, -1};  // cells (i, j-1) and (i-1, j)
  };
  int PointIndex(int64_t i, int64_t j) const;
  // The extremes of the live corner values of a cell (NaN left out); false
  // when it has none.
  bool CellRange(const Cell& c, double& lo, double& hi) const;
  void CollectFrom(const double* values, double level, ContourLevelCrossings& out, int limit, const double* k) const;
  void CollectCell(const double* values, const Cell& c, int cellId, double level, ContourLevelCrossings& out,
                   int limit) const;

  DesignConditions design_;
  ContourCellRange range_;
  std::vector<Cell> cells_;
  // Corner lookup: a dense array over the corner range when it is small
  // enough, else a sorted list of (key, slot).
  bool dense_ = false;
  int64_t cornerMinI_ = 0, cornerMinJ_ = 0, cornerRows_ = 0, cornerCols_ = 0;
  // Both give a corner's place in the list of corner points, whose table
  // slots pointSlot_ holds in key order; SetValues reads each point once.
  std::vector<int32_t> denseSlot_;
  std::vector<std::pair<int64_t, int32_t>> sparseSlot_;
  std::vector<int32_t> pointSlot_;
  std::vector<double> pointValue_;  // the values SetValues set, with the offset
  // LoadValues: value first + v of point n at [v * points + n].
  int loadedFirst_ = 0, loadedLast_ = -1;
  std::vector<double> loaded_;
  // Cell lookup: dense over the visited range, or binary search in cells_.
  std::vector<int32_t> denseCell_;
  // Level buckets (cell ids per k, in cell order).
  bool bucketed_ = false;
  double bucketInterval_ = 0, bucketKLo_ = 0, bucketKHi_ = -1;
  std::vector<int32_t> bucketStart_;
  std::vector<int32_t> bucketCells_;
  std::vector<std::pair<int32_t, int32_t>> spans_;
  // Working storage of Build, kept for the next one.
  std::vector<std::pair<int64_t, int32_t>> points_;
  std::vector<int64_t> candidates_;
};

// The crossings of one level, with the index that lets the tracer and the
// label step find a cell's crossings directly.
class ContourLevelCrossings {
 public:
  std::vector<ContourCrossing> items;  // table order

  void Reset(const ContourField& field);
  int Count() const { return static_cast<int>(items.size()); }

  // Position of the crossing on edge `edge` of cell (i, j), or -1.
  int Find(int64_t i, int64_t j, int edge) const;

  // The crossings of the label cell (i, j) in table order: every crossing of
  // the cell itself, then edge 2 of cell (i, j+1) and edge 1 of cell (i+1, j).
  void CellCrossings(int32_t i, int32_t j, std::vector<ContourCrossing>& out) const;

  // The same link search as FindLinkedCrossings, answered from the index.
  int Links(int n, int out[2]) const;

  // Traces the chains (open ones first, then rings with their closing
  // segment) and calls `segment(from, to)` for every segment in drawing
  // order. Marks the crossings used.
  template <class Segment>
  void Trace(Segment&& segment) {
    using Fn = std::remove_reference_t<Segment>;
    TraceWith(
        [](void* fn, const ContourCrossing& from, const ContourCrossing& to) { (*static_cast<Fn*>(fn))(from, to); },
        const_cast<void*>(static_cast<const void*>(std::addressof(segment))));
  }

 private:
  friend class ContourField;
  using SegmentFn = void (*)(void* fn, const ContourCrossing& from, const ContourCrossing& to);
  void TraceWith(SegmentFn segment, void* fn);
  void Add(int cellId, const ContourCrossing& c);
  // Position of the crossing on `edge` of cell `cellId`, or -1.
  int InCell(int cellId, int edge) const {
    if (cellId < 0) return -1;
    const CellIndex& x = index_[static_cast<std::size_t>(cellId)];
    return x.stamp == fill_ ? x.edgeAt[edge - 1] : -1;
  }
  // The link candidates of every crossing, in the order Links tries them,
  // found once per trace: Links then only asks which are still unused.
  void FindCandidates();
  int CandidateLinks(int n, int out[2]) const;
  std::vector<std::array<int32_t, 4>> candidates_;
  std::vector<uint8_t> candidateCount_;
  const ContourField* field_ = nullptr;
  std::vector<int32_t> cellOf_;
  // Per cell, in one place (a level's cells lie scattered over the grid):
  // the fill that wrote the rest, the position of its first crossing and
  // the position by edge 1..6, or -1.
  struct alignas(32) CellIndex {
    uint32_t stamp = 0;
    int32_t first = 0;
    int32_t edgeAt[6] = {};
  };
  std::vector<CellIndex> index_;
  uint32_t fill_ = 0;
};

// The working storage of the drawings: the field and the crossings of a
// level. Kept from one redraw to the next, it stops allocating once it has
// grown to the site (a full grid needs several megabytes). A drawing fills
// it anew, so whatever an earlier drawing left in it does not matter.
struct ContourWorkspace {
  ContourField field;
  ContourLevelCrossings crossings;
};

}  // namespace brasko
