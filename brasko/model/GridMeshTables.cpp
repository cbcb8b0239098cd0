/*
 * Looks records up by key in the grid-point and mesh tables, and inserts, deletes and sorts them,
 * through sorted indexes of slot numbers while the records stay where they were written. Every
 * search first checks that the index count matches the table, then runs one binary search that
 * checks each position it reads against the table. PutGridPoint and PutMesh search first and, on a
 * miss, shift the index open at the right position. AppendMesh leaves the index unsorted, so
 * SortMeshIndex must run before the next search. The range scans and consistency checks read the
 * tables slot by slot.
 */
#include "brasko/model/GridMeshTables.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "brasko/model/CombSort.h"
#include "brasko/model/GrowableTable.h"
#include "platform/core/Memory.h"

namespace brasko {

namespace {

// Orders keys by I, then J, and always answers -1, 0 or 1; for example (2, 5) against (2, 7) gives
// -1.
int CompareKeys(int32_t aI, int32_t aJ, int32_t bI, int32_t bJ) {
  if (aI != bI) return aI < bI ? -1 : 1;
  if (aJ != bJ) return aJ < bJ ? -1 : 1;
  return 0;
}

int CompareKeys(int32_t aI, int32_t aJ, int32_t aS, int32_t bI, int32_t bJ, int32_t bS) {
  if (int c = CompareKeys(aI, aJ, bI, bJ)) return c;
  if (aS != bS) return aS < bS ? -1 : 1;
  return 0;
}

// The counts of a table and its index must agree and fit their arrays before
// any position is read.
void RequireIndexFits(const SortedIndex& index, int32_t tableCount, std::size_t tableSlots, const char* what) {
  // Every later read of Position[0..Count-1] and of table[slot] relies on these four tests; a
  // negative Count or one larger than either array would index out of bounds.
  if (index.Count < 0 || index.Count != tableCount || std::size_t(index.Count) > index.Position.size() ||
      std::size_t(tableCount) > tableSlots)
    throw std::out_of_range(std::string(what) + ": index count does not match the table");
}

// The table slot at index position `pos`, checked against the table.
int32_t SlotAt(const SortedIndex& index, int32_t pos, int32_t tableCount, const char* what) {
  // pos must lie in 0..Count-1; only the slot it holds is checked here.
  const int32_t slot = index.Position[std::size_t(pos)];
  if (slot < 0 || slot >= tableCount) throw std::out_of_range(std::string(what) + ": index names no record");
  return slot;
}

// Binary search over positions 0..Count-1. compare(pos) compares the record
// at that position with the searched key (< 0: the record's is smaller).
template <class Compare>
int32_t Search(const SortedIndex& index, Compare compare) {
  // On a miss it returns -lo - 1 for the last probed lo; with keys 10, 20, 30, a search for 25
  // ends at lo 2 (-3, insert at 2), and a search for 35 also ends at lo 2 (-3), although 35
  // belongs at 3.
  const int32_t n = index.Count;
  if (n <= 0) return -1;
  int32_t lo = 0;
  int32_t hi = n - 1;
  for (;;) {
    const int32_t mid = lo + (hi - lo) / 2;
    const int c = compare(mid);
    if (c == 0) return mid;
    // The compare runs before this test, so the last probe is compared before the search gives up.
    if (hi <= lo) return -lo - 1;
    if (c < 0)
      lo = mid == lo ? mid + 1 : mid;
    else
      hi = mid == hi ? mid - 1 : mid;
  }
}

// Inserts `slot` into the index after a search that missed with `r`;
// compare(pos) compares the record at pos with the new key.
template <class Compare>
void InsertPosition(SortedIndex& index, int32_t r, int32_t slot, Compare compare) {
  // Because a miss can name the position before the insertion point (35 above), the record at q is
  // compared once more and q moves up when it is smaller. An empty index gives r = -1, so q is 0
  // and no compare runs. Position must hold Count + 1 entries for the shift.
  int32_t q = -r - 1;
  if (index.Count > 0 && compare(q) < 0) ++q;
  auto& pos = index.Position;
  std::copy_backward(pos.begin() + q, pos.begin() + index.Count, pos.begin() + index.Count + 1);
  pos[std::size_t(q)] = slot;
  ++index.Count;
}

// Sorts the index by comparing the records of its slots; every slot is
// checked once before the sort reads it.
template <class Record, class Greater>
void SortIndex(SortedIndex& index, int32_t tableCount, const TableArray<Record>& table, const char* what,
               Greater greater) {
  // Every slot is validated here, so the comparator below can index the table without checks.
  RequireIndexFits(index, tableCount, table.size(), what);
  for (int32_t k = 0; k < index.Count; ++k) SlotAt(index, k, tableCount, what);
  auto& pos = index.Position;
  CombSort(
      index.Count,
      [&](int32_t a, int32_t b) { return greater(table[std::size_t(pos[std::size_t(a)])],
                                                 table[std::size_t(pos[std::size_t(b)])]); },
      [&](int32_t a, int32_t b) { std::swap(pos[std::size_t(a)], pos[std::size_t(b)]); });
}

// Checks that the index holds each slot of the table once, by count, range and duplicates; an
// empty table with Count 0 passes.
bool IndexIsPermutation(const SortedIndex& index, int32_t tableCount, std::size_t tableSlots) {
  if (index.Count < 0 || index.Count != tableCount || std::size_t(index.Count) > index.Position.size() ||
      std::size_t(tableCount) > tableSlots)
    return false;
  std::vector<bool> seen(std::size_t(tableCount), false);
  for (int32_t k = 0; k < index.Count; ++k) {
    const int32_t slot = index.Position[std::size_t(k)];
    if (slot < 0 || slot >= tableCount || seen[std::size_t(slot)]) return false;
    seen[std::size_t(slot)] = true;
  }
  return true;
}

constexpr const char* kGrid = "grid-point table";
constexpr const char* kMesh = "mesh table";

// Search for (I, J) in the grid index.
int32_t SearchGrid(const Project& p, int32_t I, int32_t J) {
  RequireIndexFits(p.GridIndex, p.GridPointCount, p.GridPointTable.size(), kGrid);
  return Search(p.GridIndex, [&](int32_t pos) {
    const GridPointRecord& r = p.GridPointTable[std::size_t(SlotAt(p.GridIndex, pos, p.GridPointCount, kGrid))];
    return CompareKeys(r.I, r.J, I, J);
  });
}

// pos is an index position, not a slot; the slot it names is checked before the table is read.
const MeshRecord& MeshAt(const Project& p, int32_t pos) {
  return p.MeshGroundTable[std::size_t(SlotAt(p.MeshIndex, pos, p.MeshCount, kMesh))];
}

// Search for the whole key (I, J, Section) in the mesh index.
int32_t SearchMeshKey(const Project& p, int32_t I, int32_t J, int32_t S) {
  RequireIndexFits(p.MeshIndex, p.MeshCount, p.MeshGroundTable.size(), kMesh);
  return Search(p.MeshIndex, [&](int32_t pos) {
    const MeshRecord& r = MeshAt(p, pos);
    return CompareKeys(r.I, r.J, r.Section, I, J, S);
  });
}

}  // namespace

// ---- Grid points -------------------------------------------------------

int32_t FindGridPoint(const Project& p, int32_t I, int32_t J) { return SearchGrid(p, I, J); }

int32_t GetGridPoint(const Project& p, int32_t I, int32_t J, GridPointRecord& out) {
  // The index position found by the search is turned into a table slot, so the answer here is a
  // slot, unlike FindGridPoint's.
  const int32_t slot = LiveGridPointSlot(p, I, J);
  if (slot < 0) return -1;
  out = p.GridPointTable[std::size_t(slot)];
  return slot;
}

int32_t LiveGridPointSlot(const Project& p, int32_t I, int32_t J) {
  const int32_t r = SearchGrid(p, I, J);
  if (r < 0) return -1;
  const int32_t slot = SlotAt(p.GridIndex, r, p.GridPointCount, kGrid);
  // A negative Status marks a deleted point; it stays in the index, so the search still finds it.
  return p.GridPointTable[std::size_t(slot)].Status < 0 ? -1 : slot;
}

int32_t PutGridPoint(Project& p, const GridPointRecord& record) {
  const int32_t r = SearchGrid(p, record.I, record.J);
  // A hit overwrites the record whole, Status included, so a deleted point can come back to life
  // this way.
  if (r >= 0) {
    p.GridPointTable[std::size_t(SlotAt(p.GridIndex, r, p.GridPointCount, kGrid))] = record;
    return 2;
  }
  const int32_t slot = GridPointTableOf(p).NextFreeSlot(kIndexedTableGrowth);
  if (slot < 0) return -1;
  // The record is in place before the insert, but the count rises only afterwards, so the compares
  // see only the old positions.
  p.GridPointTable.at(std::size_t(slot)) = record;
  InsertPosition(p.GridIndex, r, slot, [&](int32_t pos) {
    const GridPointRecord& old = p.GridPointTable[std::size_t(SlotAt(p.GridIndex, pos, p.GridPointCount, kGrid))];
    return CompareKeys(old.I, old.J, record.I, record.J);
  });
  ++p.GridPointCount;
  return 1;
}

int32_t DeleteGridPoint(Project& p, int32_t I, int32_t J) {
  const int32_t r = SearchGrid(p, I, J);
  if (r < 0) return 0;
  // Only the Status changes; index, count and slot stay as they were, so repeated deletes still
  // answer 1.
  p.GridPointTable[std::size_t(SlotAt(p.GridIndex, r, p.GridPointCount, kGrid))].Status = kDeletedGridPoint;
  return 1;
}

int32_t SortGridIndex(Project& p) {
  SortIndex(p.GridIndex, p.GridPointCount, p.GridPointTable, kGrid,
            [](const GridPointRecord& a, const GridPointRecord& b) { return CompareKeys(a.I, a.J, b.I, b.J) > 0; });
  return 0;
}

int32_t GridPointRange(const Project& p, int32_t& maxI, int32_t& minI, int32_t& maxJ, int32_t& minJ) {
  maxI = 1;
  minI = -1;
  maxJ = 1;
  minJ = -1;
  // The extremes start from opposite ends of int32, so hiI < loI afterwards means no live point
  // was seen.
  int32_t hiI = INT32_MIN, loI = INT32_MAX, hiJ = INT32_MIN, loJ = INT32_MAX;
  // The scan covers slots 0..Count-1 and never goes past the table, even when the count is too
  // large.
  const int32_t n = std::min<int32_t>(p.GridPointCount, int32_t(p.GridPointTable.size()));
  for (int32_t s = 0; s < n; ++s) {
    const GridPointRecord& r = p.GridPointTable[std::size_t(s)];
    platform::PrefetchAhead(p.GridPointTable, std::size_t(s));
    if (r.Status < 0) continue;
    hiI = std::max(hiI, r.I);
    loI = std::min(loI, r.I);
    hiJ = std::max(hiJ, r.J);
    loJ = std::min(loJ, r.J);
  }
  if (hiI < loI || hiJ < loJ) return -1;
  maxI = hiI;
  minI = loI;
  maxJ = hiJ;
  minJ = loJ;
  return 0;
}

bool AnyLiveGridPoint(const Project& p) {
  const int32_t n = std::min<int32_t>(p.GridPointCount, int32_t(p.GridPointTable.size()));
  for (int32_t s = 0; s < n; ++s)
    if (p.GridPointTable[std::size_t(s)].Status >= 0) return true;
  return false;
}

// ---- Meshes ------------------------------------------------------------

int32_t FindMesh(const Project& p, int32_t I, int32_t J, int32_t Section) {
  // A negative Section ignores sections and searches by cell only.
  if (Section < 0) return FindMeshByCell(p, I, J);
  return SearchMeshKey(p, I, J, Section);
}

int32_t FindMeshByCell(const Project& p, int32_t I, int32_t J) {
  RequireIndexFits(p.MeshIndex, p.MeshCount, p.MeshGroundTable.size(), kMesh);
  return Search(p.MeshIndex, [&](int32_t pos) {
    const MeshRecord& r = MeshAt(p, pos);
    return CompareKeys(r.I, r.J, I, J);
  });
}

void ForEachFoundMesh(const Project& p, int32_t I0, int32_t I1, int32_t J0, int32_t J1, int32_t Section,
                      const std::function<void(int32_t pos)>& fn) {
  // An empty rectangle calls nothing.
  if (I0 > I1 || J0 > J1) return;
  RequireIndexFits(p.MeshIndex, p.MeshCount, p.MeshGroundTable.size(), kMesh);
  const int32_t n = p.MeshIndex.Count;
  const auto& position = p.MeshIndex.Position;
  // Every slot valid and the keys strictly ascending: then a search's
  // answer is the one record of the key (of the cell, when it holds one).
  bool ordered = true;
  // Checks the index once per call; the 8-ahead prefetch reads the slot only after range-checking
  // it.
  for (int32_t k = 0; k < n && ordered; ++k) {
    const int32_t slot = position[std::size_t(k)];
    if (k + 8 < n) {
      const int32_t ahead = position[std::size_t(k) + 8];
      if (ahead >= 0 && ahead < p.MeshCount) __builtin_prefetch(&p.MeshGroundTable[std::size_t(ahead)]);
    }
    if (slot < 0 || slot >= p.MeshCount) {
      ordered = false;
    } else if (k > 0) {
      const MeshRecord& a = p.MeshGroundTable[std::size_t(position[std::size_t(k - 1)])];
      const MeshRecord& b = p.MeshGroundTable[std::size_t(slot)];
      ordered = CompareKeys(a.I, a.J, a.Section, b.I, b.J, b.Section) < 0;
    }
  }
  // A damaged or unsorted index falls back to one FindMesh per cell, so fn sees exactly what
  // FindMesh would answer.
  if (!ordered) {
    for (int32_t I = I0; I <= I1; ++I)
      for (int32_t J = J0; J <= J1; ++J) {
        const int32_t pos = FindMesh(p, I, J, Section);
        if (pos >= 0) fn(pos);
      }
    return;
  }
  auto at = [&](int32_t pos) -> const MeshRecord& { return p.MeshGroundTable[std::size_t(position[std::size_t(pos)])]; };
  for (int32_t I = I0; I <= I1; ++I) {
    // The first position at or after (I, J0).
    int32_t lo = 0, hi = n;
    while (lo < hi) {
      const int32_t mid = lo + (hi - lo) / 2;
      if (CompareKeys(at(mid).I, at(mid).J, I, J0) < 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    for (int32_t k = lo; k < n;) {
      const MeshRecord& r = at(k);
      if (r.I != I || r.J > J1) break;
      int32_t end = k + 1;  // the records of the cell: k .. end - 1
      while (end < n && at(end).I == r.I && at(end).J == r.J) ++end;
      if (Section >= 0) {
        // Within a cell the sections are strictly ascending, so the first match is the only one
        // and is the position the exact search would find.
        for (int32_t q = k; q < end; ++q)
          if (at(q).Section == Section) {
            fn(q);
            break;
          }
      } else if (end - k == 1) {
        // A cell with a single record gives the same position as FindMeshByCell.
        fn(k);
      } else {
        // With several sections the bisection's first hit depends on how it probes, so it is asked
        // directly.
        const int32_t pos = FindMeshByCell(p, r.I, r.J);
        if (pos >= 0) fn(pos);
      }
      k = end;
    }
  }
}

int32_t PutMesh(Project& p, const MeshRecord& record) {
  const int32_t r = SearchMeshKey(p, record.I, record.J, record.Section);
  if (r >= 0) {
    p.MeshGroundTable[std::size_t(SlotAt(p.MeshIndex, r, p.MeshCount, kMesh))] = record;
    return 2;
  }
  // A free record among the slots in use keeps its index entry, so it can
  // take the new key once the index is sorted again. Slots at or beyond the
  // count are not in the index and are never reused here.
  for (int32_t s = 0; s < p.MeshCount; ++s) {
    // A free record (Section < 0) already has an index entry; the new key makes its position
    // wrong, hence the full re-sort.
    if (p.MeshGroundTable[std::size_t(s)].Section < 0) {
      p.MeshGroundTable[std::size_t(s)] = record;
      SortMeshIndex(p);
      return 2;
    }
  }
  // A new slot is taken only when no free record exists below MeshCount.
  const int32_t slot = MeshTableOf(p).NextFreeSlot(kIndexedTableGrowth);
  if (slot < 0) return -1;
  p.MeshGroundTable.at(std::size_t(slot)) = record;
  InsertPosition(p.MeshIndex, r, slot, [&](int32_t pos) {
    const MeshRecord& old = MeshAt(p, pos);
    return CompareKeys(old.I, old.J, old.Section, record.I, record.J, record.Section);
  });
  ++p.MeshCount;
  return 1;
}

int32_t AppendMesh(Project& p, const MeshRecord& record) {
  RequireIndexFits(p.MeshIndex, p.MeshCount, p.MeshGroundTable.size(), kMesh);
  const int32_t slot = MeshTableOf(p).NextFreeSlot(kIndexedTableGrowth);
  if (slot < 0) return -1;
  p.MeshGroundTable.at(std::size_t(slot)) = record;
  // Position must have room at Count; the entry goes at the end whatever its key, so searches may
  // miss until the index is sorted.
  p.MeshIndex.Position[std::size_t(p.MeshIndex.Count)] = slot;
  ++p.MeshIndex.Count;
  ++p.MeshCount;
  return 1;
}

int32_t SortMeshIndex(Project& p) {
  SortIndex(p.MeshIndex, p.MeshCount, p.MeshGroundTable, kMesh, [](const MeshRecord& a, const MeshRecord& b) {
    return CompareKeys(a.I, a.J, a.Section, b.I, b.J, b.Section) > 0;
  });
  return 0;
}

int32_t MeshRange(const Project& p, int32_t section, int32_t& maxI, int32_t& minI, int32_t& maxJ,
                  int32_t& minJ) {
  int32_t hiI = INT32_MIN, loI = INT32_MAX, hiJ = INT32_MIN, loJ = INT32_MAX;
  const int32_t n = std::min<int32_t>(p.MeshCount, int32_t(p.MeshGroundTable.size()));
  for (int32_t s = 0; s < n; ++s) {
    const MeshRecord& r = p.MeshGroundTable[std::size_t(s)];
    platform::PrefetchAhead(p.MeshGroundTable, std::size_t(s));
    if (r.Section < 0) continue;
    // A section of 0 or less includes every live mesh; otherwise only records of that exact
    // Section count.
    if (section > 0 && r.Section != section) continue;
    hiI = std::max(hiI, r.I);
    loI = std::min(loI, r.I);
    hiJ = std::max(hiJ, r.J);
    loJ = std::min(loJ, r.J);
  }
  // Unlike GridPointRange, this leaves the outputs unwritten when nothing matched.
  if (hiI < loI || hiJ < loJ) return -1;
  maxI = hiI;
  minI = loI;
  maxJ = hiJ;
  minJ = loJ;
  return 0;
}

// ---- Checks ------------------------------------------------------------

bool GridIndexIsConsistent(const Project& p) {
  return IndexIsPermutation(p.GridIndex, p.GridPointCount, p.GridPointTable.size());
}

bool MeshIndexIsConsistent(const Project& p) {
  return IndexIsPermutation(p.MeshIndex, p.MeshCount, p.MeshGroundTable.size());
}

}  // namespace brasko
