// Keyed access to the grid-point and mesh tables.
//
// Records stay in the slot they were written to; GridIndex and MeshIndex list
// the slots in ascending key order, (I, J) for grid points and
// (I, J, Section) for meshes, live records and deleted or free ones alike.
//
// Find* return an index position p >= 0 (the record is at slot
// Index.Position[p]) or, on a miss, a negative r whose -r - 1 is the last
// position the search probed: the insertion position or the one before it.
// Callers test the sign before using a result.
//
// An index position that names no slot of its table (only a damaged file can
// produce one) makes these functions throw std::out_of_range before they
// change anything.
#pragma once

#include <cstdint>
#include <functional>

#include "brasko/model/Project.h"

namespace brasko {

// ---- Grid points -------------------------------------------------------

// Calls fn(record) for every grid point in index order, as a search finds
// them, and returns true; returns false (having stopped) when a search could
// not use the index: counts that disagree with the table, a position naming
// no record, or keys not strictly ascending (a damaged project's may not be).
template <class Fn>
bool ForEachGridPointInKeyOrder(const Project& p, Fn fn) {
  const SortedIndex& index = p.GridIndex;
  const int32_t n = index.Count;
  if (n < 0 || n != p.GridPointCount || std::size_t(n) > index.Position.size() ||
      std::size_t(n) > p.GridPointTable.size())
    return false;
  int32_t lastI = 0, lastJ = 0;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t slot = index.Position[std::size_t(k)];
    if (slot < 0 || slot >= n) return false;
    // Large records: each fetched some records ahead.
    if (k + 8 < n) {
      const int32_t ahead = index.Position[std::size_t(k) + 8];
      if (ahead >= 0 && ahead < n) __builtin_prefetch(&p.GridPointTable[std::size_t(ahead)]);
    }
    const GridPointRecord& r = p.GridPointTable[std::size_t(slot)];
    if (k > 0 && (r.I < lastI || (r.I == lastI && r.J <= lastJ))) return false;
    lastI = r.I;
    lastJ = r.J;
    fn(r);
  }
  return true;
}

// Index position of (I, J), deleted points included; -1 - probe when absent,
// -1 when the index is empty.
int32_t FindGridPoint(const Project& p, int32_t I, int32_t J);
// Table slot of the live point (I, J) and a copy of its record; -1 when it
// is absent or deleted, `out` untouched.
int32_t GetGridPoint(const Project& p, int32_t I, int32_t J, GridPointRecord& out);
// Table slot of the live point (I, J), -1 when it is absent or deleted: the
// slot GetGridPoint answers, without the copy.
int32_t LiveGridPointSlot(const Project& p, int32_t I, int32_t J);
// 2: the record of that (I, J) was replaced whole, Status included;
// 1: added (the table grows by 1024 when full); -1: the table already holds
// kMaxIndexedRecords records, nothing changed.
int32_t PutGridPoint(Project& p, const GridPointRecord& record);
// 1: Status set to kDeletedGridPoint (also when already deleted); 0: no such point.
int32_t DeleteGridPoint(Project& p, int32_t I, int32_t J);
// Reorders GridIndex by (I, J); 0.
int32_t SortGridIndex(Project& p);
// The extremes of I and J over the live points: 0. With no live point -1,
// and the outputs read maxI 1, minI -1, maxJ 1, minJ -1.
int32_t GridPointRange(const Project& p, int32_t& maxI, int32_t& minI, int32_t& maxJ, int32_t& minJ);
// True when the table holds a live point (GridPointRange would answer 0);
// stops at the first one.
bool AnyLiveGridPoint(const Project& p);

// ---- Meshes ------------------------------------------------------------

// Index position of (I, J, Section) or -1 - probe; with Section < 0 as
// FindMeshByCell.
int32_t FindMesh(const Project& p, int32_t I, int32_t J, int32_t Section);
// Index position of some record of cell (I, J), the first the search meets
// whatever its Section, or -1 - probe.
int32_t FindMeshByCell(const Project& p, int32_t I, int32_t J);
// Calls fn(pos) for every cell (I, J) of I0..I1 x J0..J1, I then J
// ascending, that FindMesh(p, I, J, Section) finds, with the position it
// gives: the cells of a row are read off the index in one walk instead of
// one search each (per cell searches when the index is not in strict key
// order, so the answers stay FindMesh's own).
void ForEachFoundMesh(const Project& p, int32_t I0, int32_t I1, int32_t J0, int32_t J1, int32_t Section,
                      const std::function<void(int32_t pos)>& fn);
// 2: replaced the record with the same key, or reused the first free record
// (Section < 0) among the slots in use and re-sorted MeshIndex; 1: added;
// -1: table full. MeshGroundTable is written; the other stages keep their slot.
int32_t PutMesh(Project& p, const MeshRecord& record);
// 1: appended to MeshGroundTable and to the end of MeshIndex, which is left
// unsorted (call SortMeshIndex after the last); -1: table full.
int32_t AppendMesh(Project& p, const MeshRecord& record);
// Reorders MeshIndex by (I, J, Section); 0.
int32_t SortMeshIndex(Project& p);
// The extremes over the live meshes (Section >= 0) of `section`, or of all
// sections when it is 0 or less: 0. With none -1, outputs untouched.
int32_t MeshRange(const Project& p, int32_t section, int32_t& maxI, int32_t& minI, int32_t& maxJ,
                  int32_t& minJ);

// ---- Checks for indexes read from a file --------------------------------

// True when the index count equals the table count and its first Count
// positions are distinct slots of the table. Order is not checked: an
// unordered index only makes searches miss, and SortGridIndex/SortMeshIndex
// repair it.
bool GridIndexIsConsistent(const Project& p);
bool MeshIndexIsConsistent(const Project& p);

}  // namespace brasko
