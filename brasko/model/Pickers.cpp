/*
 * Picks what a click on the drawing hits within a radius: the nearest point, line, section label,
 * frame, carry or accumulation block, mesh or block centre or haul end, plus free point slots and
 * the extents of all data. Point pickers feed candidates to PointSearch, whose radius shrinks to
 * each accepted distance, so only a nearer or equally near candidate replaces the best. NodeSearch
 * adds a section filter and remembers the node kind across several tables. The centroid pickers
 * run over the sections SectionsToScan returns. Every table count is clamped to its array size
 * with ClampCount before indexing.
 */
#include "brasko/model/Pickers.h"

#include <algorithm>
#include <cmath>

#include "brasko/model/Coordinates.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "platform/core/Geometry2D.h"

namespace brasko {

namespace {

// The shrinking-radius search of the point rule.
class PointSearch {
 public:
  // The squared radius is kept beside the radius so the final test needs no square root; a
  // candidate at exactly the radius is accepted.
  PointSearch(double x, double y, double radius)
      : x_(x), y_(y), r_(radius), limit_(radius * radius) {}

  // Offers a candidate; true when it became the best so far.
  bool Offer(double cx, double cy) {
    // Cheap per-axis rejections come first; only a candidate inside the square around the click
    // reaches the squared-distance test.
    const double dx = std::fabs(cx - x_);
    if (dx > r_) return false;
    const double dy = std::fabs(cy - y_);
    if (dy > r_) return false;
    const double d2 = dx * dx + dy * dy;
    // Equal distance passes, so among equally near candidates the one offered last wins. Click
    // (0,0), radius 5: (3,4) gives d2 25 and is accepted, then (1,1) gives d2 2 and the radius
    // shrinks to about 1.41.
    if (d2 > limit_) return false;
    r_ = std::sqrt(d2);
    limit_ = d2;
    return true;
  }

 private:
  double x_, y_, r_, limit_;
};

// The lowest slot not in use, or -1 when all N slots are taken.
template <int32_t N>
int FreeSlot(const PointList<N>& list) {
  for (int32_t k = 0; k < N; ++k) {
    if (!list.InUse(k)) return k;
  }
  return -1;
}

// Only slots in use are offered, in slot order, so a tie goes to the higher slot.
template <int32_t N>
int NearestPoint(const PointList<N>& list, double x, double y, double radius) {
  PointSearch search(x, y, radius);
  int best = -1;
  for (int32_t k = 0; k < N; ++k) {
    if (list.InUse(k) && search.Offer(list.X[k], list.Y[k])) best = k;
  }
  return best;
}

// Unlike PointSearch, a line must be strictly nearer than the best so far, so a tie keeps the
// lower line.
int NearestLine(const Project& p, const LineList& lines, const BoundaryPointList& points, double x,
                double y, double radius) {
  int best = -1;
  double r = radius;
  double limit = radius * radius;
  for (int32_t k = 0; k < kListLines; ++k) {
    if (!LineIsUsable(lines, points, k)) continue;
    const int32_t s = lines.Start[k];
    const int32_t e = lines.End[k];
    // The ends are rounded as coordinates and shifted so that the click lies at the origin, which
    // lets the foot be projected from (0,0).
    const double ax = RoundValue(p, points.X[s], kCoordinate) - x;
    const double ay = RoundValue(p, points.Y[s], kCoordinate) - y;
    const double bx = RoundValue(p, points.X[e], kCoordinate) - x;
    const double by = RoundValue(p, points.Y[e], kCoordinate) - y;
    // Skips a line whose two ends both lie beyond the radius on one side in x or in y; it cannot
    // come nearer than the radius.
    if ((ax > r && bx > r) || (ax < -r && bx < -r)) continue;
    if ((ay > r && by > r) || (ay < -r && by < -r)) continue;
    double qx = 0, qy = 0;
    const int foot = ProjectOntoSegment(ax, ay, bx, by, 0.0, 0.0, qx, qy);
    if (foot < 0) continue;  // both ends at one place: not a line one can pick
    // A foot inside the segment gives the perpendicular distance; a foot beyond either end gives
    // the distance to the nearer end.
    const double d2 =
        foot == 0 ? qx * qx + qy * qy : std::min(ax * ax + ay * ay, bx * bx + by * by);
    if (d2 < limit) {
      best = k;
      r = std::sqrt(d2);
      limit = d2;
    }
  }
  return best;
}

// A negative count gives 0 and a count beyond the array gives its size: count 12 with 10 slots
// gives 10.
int32_t ClampCount(int32_t count, std::size_t size) {
  return std::clamp<int64_t>(count, 0, static_cast<int64_t>(size));
}

// Offers the cut centre of a mesh or block that holds cut, then its fill
// centre when it holds fill, each only where it is on the canvas; true when
// either became the best so far.
template <class Record>
bool OfferCentres(PointSearch& search, const Record& r, const OnCanvasTest& onCanvas) {
  // Both centres are offered, so the fill centre can displace the cut centre; the caller learns
  // only that the record won, not which centre did.
  bool better = false;
  if (r.CutTotal > 1e-7 && (!onCanvas || onCanvas(r.Xc, r.Yc)) && search.Offer(r.Xc, r.Yc)) better = true;
  if (r.FillTotal > 1e-7 && (!onCanvas || onCanvas(r.Xb, r.Yb)) && search.Offer(r.Xb, r.Yb)) better = true;
  return better;
}

// The search for the nearest haul end of one section: records are offered
// table by table, and the nearest so far is kept with its node kind.
class NodeSearch {
 public:
  // The section is fixed for the whole search; only the table overload filters by it.
  NodeSearch(double x, double y, double radius, int32_t section) : search_(x, y, radius), section_(section) {}

  // Offers the records of `table` (the first `count`) in the section that
  // `wanted` accepts, at (r.*x, r.*y), as nodes of `kind`.
  template <class Record, class Wanted>
  void Offer(const TableArray<Record>& table, int32_t count, int32_t kind, double Record::*x, double Record::*y,
             Wanted wanted) {
    // Records run in slot order and tables in the caller's order, so on a tie the later table's
    // record wins.
    for (int32_t k = 0, n = ClampCount(count, table.size()); k < n; ++k) {
      const Record& r = table[k];
      if (r.Section == section_ && wanted(r)) Offer(r.*x, r.*y, k, kind);
    }
  }
  void Offer(double x, double y, int slot, int32_t kind) {
    if (!search_.Offer(x, y)) return;
    best_ = slot;
    kind_ = kind;
  }

  // The slot of the nearest end, or -1; `kind` its kind (kBlockNode when
  // there is none).
  int Best(int32_t& kind) const {
    // With no candidate the kind still gets a defined value, kBlockNode, beside the -1 slot.
    kind = best_ < 0 ? kBlockNode : kind_;
    return best_;
  }

 private:
  PointSearch search_;
  int32_t section_;
  int best_ = -1;
  int32_t kind_ = kBlockNode;
};

// The sections a centroid picker scans: 0 when none is registered, else each
// distinct number >= 1 in table order, only displaySection when that is set.
std::vector<int32_t> SectionsToScan(const Project& p, int32_t displaySection) {
  std::vector<int32_t> out;
  // The count is clamped to the section slots, so a negative count scans nothing.
  const int32_t count = std::clamp(p.SectionCount, 0, kSectionSlots);
  // With no section registered the scan runs once over section 0.
  if (count == 0) {
    out.push_back(0);
    return out;
  }
  for (int32_t k = 0; k < count; ++k) {
    const int32_t s = p.SectionTable[k].SectionNumber;
    if (s < 1) continue;
    if (displaySection != 0 && s != displaySection) continue;
    // Duplicates keep their first position: numbers 2, 0, 2, 3 give {2, 3}; with displaySection 3
    // they give {3}; with a display section that is absent the list is empty.
    if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
  }
  return out;
}

// True when any of the first SectionCount entries (clamped to the slots) has this number.
bool SectionIsRegistered(const Project& p, int32_t section) {
  const int32_t count = std::clamp(p.SectionCount, 0, kSectionSlots);
  for (int32_t k = 0; k < count; ++k) {
    if (p.SectionTable[k].SectionNumber == section) return true;
  }
  return false;
}

// The cut volume a manual haul may take from a block or accumulation block:
// its cut total, or with the layer selection on the sum over the cut layers
// switched on (layers 2..13 only when in use).
double SelectedCutVolume(const Project& p, const double* layerVolumes, double total) {
  // Any value other than 1 takes the total unchanged.
  if (p.HaulLayerSelect != 1) return total;
  double sum = 0.0;
  for (int n = 1; n <= kHaulLayerCount; ++n) {
    if (p.HaulLayerSwitches[n - 1] == 0) continue;
    // Layer 1 counts whenever its switch is on; layers from 2 up also need their item in use.
    // Switches on for 1 and 3 with layer 3 unused give layer 1 alone. layerVolumes is read from
    // index 1, never 0.
    if (n >= 2 && p.SoilLayers.ItemUsed[n] == 0) continue;
    sum += layerVolumes[n];
  }
  return sum;
}

// The frame cell of a fractional grid position along one axis.
double FrameCellAlong(double v, int32_t frameMeshes) {
  // An odd mesh count rounds up directly, an even one after shifting half a mesh: v 2.3 gives 3
  // with odd, ceil(1.8) = 2 with even; v 2.6 gives 3 either way.
  return frameMeshes % 2 != 0 ? std::ceil(v) : std::ceil(v - 0.5);
}

bool FrameCellOf(const Project& p, double x, double y, double& ci, double& cj) {
  double i = 0, j = 0;
  // A nonzero result from ModelToGrid means the point has no grid position, and so no cell.
  if (ModelToGrid(p.Design, x, y, i, j) != 0) return false;
  // With formula 1 the grid position is shifted back half a mesh on both axes before the cell is
  // taken.
  if (p.Calc.VolumeFormula == 1) {
    i -= 0.5;
    j -= 0.5;
  }
  ci = FrameCellAlong(i, p.Drawing.FrameMeshesI);
  cj = FrameCellAlong(j, p.Drawing.FrameMeshesJ);
  return true;
}

}  // namespace

// A line is usable only when it is in use, its ends differ and both end points are in use.
bool LineIsUsable(const LineList& lines, const BoundaryPointList& points, int32_t k) {
  if (!lines.InUse(k)) return false;
  const int32_t s = lines.Start[k];
  const int32_t e = lines.End[k];
  return s != e && points.InUse(s) && points.InUse(e);
}

// Finds the foot of P on the line through A and B as the parameter t along A to B, with l2 the
// squared length.
int ProjectOntoSegment(double ax, double ay, double bx, double by, double px, double py, double& qx,
                       double& qy) {
  const double l2 = (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
  // A segment shorter than about 1e-5 has no direction; the outputs are left untouched.
  if (std::fabs(l2) < 1e-10) return -1;
  const double t = platform::DotProduct(ax, ay, bx, by, ax, ay, px, py) / l2;
  qx = ax * (1.0 - t) + bx * t;
  qy = ay * (1.0 - t) + by * t;
  // Returns 0 for a foot within the segment, with a tolerance of about 1e-9 at each end, and 1 for
  // a foot outside it: t 1.5 lies beyond B.
  return (t >= 1.000000001 || t <= -1e-9) ? 1 : 0;
}

int DataExtents(const Project& p, double& minX, double& minY, double& maxX, double& maxY) {
  // The sentinels make any real point widen the box; a box left inverted means nothing was found.
  double x0 = 99999999.0, y0 = 99999999.0, x1 = -99999999.0, y1 = -99999999.0;
  auto widen = [&](double x, double y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  };
  auto widenByList = [&](const auto& list) {
    for (int32_t k = 0; k < list.kSlots; ++k) {
      if (list.InUse(k)) widen(list.X[k], list.Y[k]);
    }
  };
  widenByList(p.ObstaclePoints);
  widenByList(p.DetourPoints);
  widenByList(p.SectionBoundaryPoints);
  widenByList(p.PlanBoundaryPoints);
  for (int32_t k = 0, n = ClampCount(p.CarryInCount, p.CarryInTable.size()); k < n; ++k) {
    widen(p.CarryInTable[k].X, p.CarryInTable[k].Y);
  }
  for (int32_t k = 0, n = ClampCount(p.CarryOutCount, p.CarryOutTable.size()); k < n; ++k) {
    widen(p.CarryOutTable[k].X, p.CarryOutTable[k].Y);
  }
  for (int32_t k = 0, n = ClampCount(p.AccumulationCount, p.AccumulationTable.size()); k < n; ++k) {
    widen(p.AccumulationTable[k].X, p.AccumulationTable[k].Y);
  }

  // Grid range of the volume results.
  bool haveRange = false;
  int32_t maxI = 0, minI = 0, maxJ = 0, minJ = 0;
  // A zero result from MeshRange gives the grid range of section 0; block ranges are merged into
  // it or start it when it fails.
  if (MeshRange(p, 0, maxI, minI, maxJ, minJ) == 0) haveRange = true;
  for (int32_t k = 0, n = ClampCount(p.BlockCount, p.BlockGroundTable.size()); k < n; ++k) {
    const BlockRecord& b = p.BlockGroundTable[k];
    // Blocks with a negative section are left out of the range.
    if (b.Section < 0) continue;
    if (!haveRange) {
      maxI = b.Imax;
      minI = b.Imin;
      maxJ = b.Jmax;
      minJ = b.Jmin;
      haveRange = true;
    } else {
      maxI = std::max(maxI, b.Imax);
      minI = std::min(minI, b.Imin);
      maxJ = std::max(maxJ, b.Jmax);
      minJ = std::min(minJ, b.Jmin);
    }
  }
  if (haveRange) {
    double x = 0, y = 0;
    GridToModel(p.Design, maxI, maxJ, x, y);
    widen(x, y);
    GridToModel(p.Design, minI, minJ, x, y);
    widen(x, y);
  }

  // Returns -1 with the outputs untouched when no point, block or mesh was found.
  if (x1 < x0 || y1 < y0) return -1;
  minX = x0;
  minY = y0;
  maxX = x1;
  maxY = y1;
  return 0;
}

// Each list's first free slot, or -1 when it is full.
int FreeObstaclePointSlot(const Project& p) { return FreeSlot(p.ObstaclePoints); }
int FreeDetourPointSlot(const Project& p) { return FreeSlot(p.DetourPoints); }
int FreeSectionBoundaryPointSlot(const Project& p) { return FreeSlot(p.SectionBoundaryPoints); }
int FreePlanBoundaryPointSlot(const Project& p) { return FreeSlot(p.PlanBoundaryPoints); }

// Nearest in-use point of each list within the radius, or -1.
int NearestObstaclePoint(const Project& p, double x, double y, double radius) {
  return NearestPoint(p.ObstaclePoints, x, y, radius);
}
int NearestDetourPoint(const Project& p, double x, double y, double radius) {
  return NearestPoint(p.DetourPoints, x, y, radius);
}
int NearestSectionBoundaryPoint(const Project& p, double x, double y, double radius) {
  return NearestPoint(p.SectionBoundaryPoints, x, y, radius);
}
int NearestPlanBoundaryPoint(const Project& p, double x, double y, double radius) {
  return NearestPoint(p.PlanBoundaryPoints, x, y, radius);
}

// Every section entry up to the clamped count is a candidate, with no in-use check.
int NearestSectionLabel(const Project& p, double x, double y, double radius) {
  PointSearch search(x, y, radius);
  int best = -1;
  const int32_t count = std::clamp(p.SectionCount, 0, kSectionSlots);
  for (int32_t k = 0; k < count; ++k) {
    if (search.Offer(p.SectionTable[k].X, p.SectionTable[k].Y)) best = k;
  }
  return best;
}

// Only frames numbered 1 or above are candidates.
int NearestFrame(const Project& p, double x, double y, double radius) {
  PointSearch search(x, y, radius);
  int best = -1;
  for (int32_t k = 0; k < kFrameSlots; ++k) {
    const FrameRecord& f = p.FrameTable[k];
    if (f.FrameNumber >= 1 && search.Offer(f.X, f.Y)) best = k;
  }
  return best;
}

// Compares whole cells rather than distances; the last frame slot in the click's cell wins, and -1
// when the click has no cell.
int FrameAtCell(const Project& p, double x, double y) {
  double ci = 0, cj = 0;
  if (!FrameCellOf(p, x, y, ci, cj)) return -1;
  int best = -1;
  for (int32_t k = 0; k < kFrameSlots; ++k) {
    const FrameRecord& f = p.FrameTable[k];
    if (f.FrameNumber < 1) continue;
    double fi = 0, fj = 0;
    // The cells are whole numbers from ceil, so the exact comparison is exact.
    if (FrameCellOf(p, f.X, f.Y, fi, fj) && fi == ci && fj == cj) best = k;
  }
  return best;
}

int NearestCarryBlock(const Project& p, double x, double y, double radius, int32_t kind) {
  const int32_t displaySection = p.ViewState.DisplaySection;
  // With sections registered, a display section that is not among them picks nothing; the blocks
  // themselves are not filtered by section.
  if (p.SectionCount > 0 && !SectionIsRegistered(p, displaySection)) return -1;
  PointSearch search(x, y, radius);
  int best = -1;
  // Any other kind leaves the result at -1.
  if (kind == kCarryInBlocks || kind == kCarryOutBlocks) {
    const auto& table = kind == kCarryInBlocks ? p.CarryInTable : p.CarryOutTable;
    const int32_t n =
        ClampCount(kind == kCarryInBlocks ? p.CarryInCount : p.CarryOutCount, table.size());
    for (int32_t k = 0; k < n; ++k) {
      if (search.Offer(table[k].X, table[k].Y)) best = k;
    }
  } else if (kind == kAccumulationBlocks) {
    const int32_t n = ClampCount(p.AccumulationCount, p.AccumulationTable.size());
    for (int32_t k = 0; k < n; ++k) {
      if (search.Offer(p.AccumulationTable[k].X, p.AccumulationTable[k].Y)) best = k;
    }
  }
  return best;
}

int NearestMeshCentroid(const Project& p, double x, double y, double radius,
                        const OnCanvasTest& onCanvas) {
  const int32_t displaySection = p.ViewState.DisplaySection;
  if (p.MeshCount <= 0) return -1;
  // Stage 1 searches the after-haul records; any other stage the ground records.
  const auto& table = p.Calc.VolumeEditStage == 1 ? p.MeshAfterHaulTable : p.MeshGroundTable;
  // The smaller clamped count keeps a slot valid in both the ground table, used for the section
  // check, and the table searched.
  const int32_t count = std::min(
      {ClampCount(p.MeshCount, p.MeshGroundTable.size()), ClampCount(p.MeshCount, table.size())});
  PointSearch search(x, y, radius);
  int best = -1;
  for (int32_t section : SectionsToScan(p, displaySection)) {
    int32_t maxI = 0, minI = 0, maxJ = 0, minJ = 0;
    if (MeshRange(p, section, maxI, minI, maxJ, minJ) != 0) continue;
    for (int32_t i = minI; i <= maxI; ++i) {
      for (int32_t j = minJ; j <= maxJ; ++j) {
        // The grid cell leads to a position in the mesh index, and that position to the record
        // slot; either out of range skips the cell.
        const int32_t pos = FindMesh(p, i, j, section);
        if (pos < 0 || pos >= p.MeshIndex.Count) continue;
        const int32_t slot = p.MeshIndex.Position[pos];
        if (slot < 0 || slot >= count || p.MeshGroundTable[slot].Section < 0) continue;
        const MeshRecord& m = table[slot];
        if (OfferCentres(search, m, onCanvas)) best = slot;
      }
    }
  }
  return best;
}

int NearestBlockCentroid(const Project& p, double x, double y, double radius,
                         const OnCanvasTest& onCanvas) {
  const int32_t displaySection = p.ViewState.DisplaySection;
  // With one search across all sections, the nearest centre of any scanned section wins.
  if (p.BlockCount <= 0) return -1;
  const auto& table = p.Calc.VolumeEditStage == 1 ? p.BlockAfterHaulTable : p.BlockGroundTable;
  const int32_t count = ClampCount(p.BlockCount, table.size());
  PointSearch search(x, y, radius);
  int best = -1;
  for (int32_t section : SectionsToScan(p, displaySection)) {
    for (int32_t k = 0; k < count; ++k) {
      const BlockRecord& b = table[k];
      if (b.Section != section) continue;
      if (OfferCentres(search, b, onCanvas)) best = k;
    }
  }
  return best;
}

// Picks the start of a haul from the display section: a block at its cut centre, a carry-in block
// or an accumulation block, from the remaining tables. kind gets the node kind of the result.
int NearestHaulSource(const Project& p, double x, double y, double radius, int32_t any,
                      int32_t& kind) {
  NodeSearch nodes(x, y, radius, p.ViewState.DisplaySection);
  // With `any` 0 (a new haul), only ends that still have soil to give; to
  // correct or delete a haul its ends are picked whatever they have left.
  nodes.Offer(p.BlockRemainingTable, p.BlockCount, kBlockNode, &BlockRecord::Xc, &BlockRecord::Yc,
              [&](const BlockRecord& b) { return any != 0 || !(SelectedCutVolume(p, b.Volume, b.CutTotal) < 1e-7); });
  // A volume of 1e-7 or more passes the test; so does a NaN volume.
  nodes.Offer(p.CarryInRemainingTable, p.CarryInCount, kCarryInNode, &CarryBlockRecord::X, &CarryBlockRecord::Y,
              [&](const CarryBlockRecord& c) { return any != 0 || !(c.Volume < 1e-7); });
  nodes.Offer(p.AccumulationRemainingTable, p.AccumulationCount, kAccumulationNode, &AccumulationBlockRecord::X,
              &AccumulationBlockRecord::Y, [&](const AccumulationBlockRecord& a) {
                return any != 0 || !(SelectedCutVolume(p, a.ItemVolume, a.InitialTotal) < 1e-7);
              });
  return nodes.Best(kind);
}

// Picks the end of a haul: a block at its fill centre, a carry-out block, an accumulation block
// or, for a new haul, a detour point.
int NearestHaulSink(const Project& p, double x, double y, double radius, int32_t any,
                    int32_t& kind) {
  // Detour points return their own point slot with this kind.
  constexpr int32_t kDetourPointSink = 4;
  NodeSearch nodes(x, y, radius, p.ViewState.DisplaySection);
  // With `any` 0, only ends that still take soil (an accumulation block
  // takes any amount) and the detour points; otherwise any end.
  nodes.Offer(p.BlockRemainingTable, p.BlockCount, kBlockNode, &BlockRecord::Xb, &BlockRecord::Yb,
              [&](const BlockRecord& b) { return any != 0 || !(b.FillTotal < 1e-7); });
  nodes.Offer(p.CarryOutRemainingTable, p.CarryOutCount, kCarryOutNode, &CarryBlockRecord::X, &CarryBlockRecord::Y,
              [&](const CarryBlockRecord& c) { return any != 0 || !(c.Volume < 1e-7); });
  // Accumulation blocks are offered whatever their volume, even with any 0.
  nodes.Offer(p.AccumulationRemainingTable, p.AccumulationCount, kAccumulationNode, &AccumulationBlockRecord::X,
              &AccumulationBlockRecord::Y, [](const AccumulationBlockRecord&) { return true; });
  // Detour points skip the section filter, since they go through the point overload of Offer.
  if (any == 0) {
    for (int32_t k = 0; k < kDetourPointSlots; ++k) {
      if (p.DetourPoints.InUse(k)) nodes.Offer(p.DetourPoints.X[k], p.DetourPoints.Y[k], k, kDetourPointSink);
    }
  }
  return nodes.Best(kind);
}

// Nearest usable line of each list within the radius, measured to the rounded end coordinates, or
// -1.
int NearestObstacleLine(const Project& p, double x, double y, double radius) {
  return NearestLine(p, p.ObstacleLines, p.ObstaclePoints, x, y, radius);
}
int NearestSectionBoundaryLine(const Project& p, double x, double y, double radius) {
  return NearestLine(p, p.SectionBoundaryLines, p.SectionBoundaryPoints, x, y, radius);
}
int NearestPlanBoundaryLine(const Project& p, double x, double y, double radius) {
  return NearestLine(p, p.PlanBoundaryLines, p.PlanBoundaryPoints, x, y, radius);
}

}  // namespace brasko
