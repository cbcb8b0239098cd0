#include "brasko/model/Tables.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "brasko/model/CombSort.h"

namespace brasko {

namespace {

// Gives every array of one table `capacity` slots (never fewer than the
// count) and records the capacity.
template <class... Arrays>
void ResizeTogether(int32_t& capacityField, int32_t count, int32_t capacity, Arrays&... arrays) {
  capacity = std::max({capacity, count, int32_t{0}});
  (arrays.resize(std::size_t(capacity)), ...);
  capacityField = capacity;
}

// The slot a put writes: the index itself when it names a record in use, the
// next free slot (after `grow` made room when the table was full) for a
// negative index, -1 otherwise.
template <class Grow>
int32_t SlotForPut(int32_t index, int32_t& count, int32_t capacity, Grow grow) {
  if (index >= 0) return index > count - 1 ? -1 : index;
  if (count >= capacity) grow(capacity + kTableGrowth);
  return count++;
}

template <class Rec>
void RemoveSlot(std::vector<Rec>& table, int32_t index, int32_t count) {
  for (int32_t s = index; s < count - 1; ++s) table.at(std::size_t(s)) = table.at(std::size_t(s) + 1);
  table.at(std::size_t(count) - 1) = Rec{};
}

// Removes a carry or accumulation block; every slot keeps its BlockNumber.
template <class Rec>
void RemoveSlotKeepingNumbers(std::vector<Rec>& table, int32_t index, int32_t count) {
  for (int32_t s = index; s < count - 1; ++s) {
    const int32_t number = table.at(std::size_t(s)).BlockNumber;
    table.at(std::size_t(s)) = table.at(std::size_t(s) + 1);
    table.at(std::size_t(s)).BlockNumber = number;
  }
  table.at(std::size_t(count) - 1) = Rec{};
}

// Moves one haul end along with the removal of slot `index` from its table.
// False when the end was the removed slot.
bool FollowRemoval(int32_t& slot, bool sameTable, int32_t index) {
  if (!sameTable) return true;
  if (slot == index) return false;
  if (slot > index) --slot;
  return true;
}

// Keeps the haul records pointing at the same blocks after slot `index` of
// the table of `kind` was removed; drops those that used that block.
int32_t FollowBlockRemoval(Project& p, HaulNodeKind kind, int32_t index) {
  int32_t removed = 0;
  for (int32_t i = p.ManualHaulCount - 1; i >= 0; --i) {
    ManualHaulRecord& h = p.ManualHaulTable.at(std::size_t(i));
    bool keep = FollowRemoval(h.SourceIndex, ManualHaulSourceKind(h) == kind, index);
    keep = FollowRemoval(h.SinkIndex, ManualHaulSinkKind(h) == kind, index) && keep;
    if (!keep) {
      DeleteManualHaul(p, i);
      ++removed;
    }
  }
  for (int32_t i = p.AutoHaulCount - 1; i >= 0; --i) {
    AutoHaulRecord& h = p.AutoHaulTable.at(std::size_t(i));
    bool keep = FollowRemoval(h.SourceIndex, h.SourceKind == kind, index);
    keep = FollowRemoval(h.SinkIndex, h.SinkKind == kind, index) && keep;
    if (!keep) {
      RemoveSlot(p.AutoHaulTable, i, p.AutoHaulCount);
      --p.AutoHaulCount;
      ++removed;
    }
  }
  return removed;
}

void ResetIndex(SortedIndex& index) {
  index.Count = 0;
  index.Position.assign(std::size_t(kMaxIndexedRecords), 0);
}

}  // namespace

// ---- Allocation --------------------------------------------------------

int32_t AllocateProjectTables(Project& p) {
  p.GridPointTable.assign(std::size_t(kGridPointStartCapacity), {});
  p.GridPointCount = 0;
  p.GridPointCapacity = kGridPointStartCapacity;
  ResetIndex(p.GridIndex);
  // The picked plan region lists grid-point slots; with the grid points gone
  // it lists nothing (a stale slot would make the saved file unreadable).
  p.PlanRegionPoints.Count = 0;

  for (auto* t : {&p.MeshGroundTable, &p.MeshConvertedTable, &p.MeshAfterHaulTable})
    t->assign(std::size_t(kMeshStartCapacity), {});
  p.MeshCount = 0;
  p.MeshCapacity = kMeshStartCapacity;
  ResetIndex(p.MeshIndex);

  for (auto* t : {&p.BlockGroundTable, &p.BlockConvertedTable, &p.BlockAfterHaulTable, &p.BlockRemainingTable})
    t->assign(std::size_t(kBlockStartCapacity), {});
  p.BlockCount = 0;
  p.BlockCapacity = kBlockStartCapacity;

  p.MeshInnerHaulTable.assign(std::size_t(kMeshInnerHaulStartCapacity), {});
  p.MeshInnerHaulCount = 0;
  p.MeshInnerHaulCapacity = kMeshInnerHaulStartCapacity;
  p.BlockInnerHaulTable.assign(std::size_t(kBlockInnerHaulStartCapacity), {});
  p.BlockInnerHaulCount = 0;
  p.BlockInnerHaulCapacity = kBlockInnerHaulStartCapacity;
  p.ManualHaulTable.assign(std::size_t(kManualHaulStartCapacity), {});
  p.ManualHaulCount = 0;
  p.ManualHaulCapacity = kManualHaulStartCapacity;
  p.AutoHaulTable.assign(std::size_t(kAutoHaulStartCapacity), {});
  p.AutoHaulCount = 0;
  p.AutoHaulCapacity = kAutoHaulStartCapacity;

  for (auto* t : {&p.CarryInTable, &p.CarryInRemainingTable, &p.CarryOutTable, &p.CarryOutRemainingTable})
    t->assign(std::size_t(kCarryBlockStartCapacity), {});
  p.CarryInCount = 0;
  p.CarryInCapacity = kCarryBlockStartCapacity;
  p.CarryOutCount = 0;
  p.CarryOutCapacity = kCarryBlockStartCapacity;
  p.AccumulationTable.assign(std::size_t(kCarryBlockStartCapacity), {});
  p.AccumulationRemainingTable.assign(std::size_t(kCarryBlockStartCapacity), {});
  p.AccumulationCount = 0;
  p.AccumulationCapacity = kCarryBlockStartCapacity;
  return 0;
}

int32_t AllocateDetourMatrices(Project& p) {
  const auto n = std::size_t(kDetourPointSlots);
  p.DetourDistance.assign(n, std::vector<double>(n, 0.0));
  p.DetourHopCount.assign(n, std::vector<int32_t>(n, 0));
  p.DetourPath.assign(n, std::vector<std::vector<int32_t>>(n));
  return 0;
}

// ---- Capacity ----------------------------------------------------------

void SetGridPointCapacity(Project& p, int32_t capacity) {
  ResizeTogether(p.GridPointCapacity, p.GridPointCount, std::min(capacity, kMaxIndexedRecords),
                 p.GridPointTable);
}

void SetMeshCapacity(Project& p, int32_t capacity) {
  ResizeTogether(p.MeshCapacity, p.MeshCount, std::min(capacity, kMaxIndexedRecords), p.MeshGroundTable,
                 p.MeshConvertedTable, p.MeshAfterHaulTable);
}

void SetBlockCapacity(Project& p, int32_t capacity) {
  ResizeTogether(p.BlockCapacity, p.BlockCount, capacity, p.BlockGroundTable, p.BlockConvertedTable,
                 p.BlockAfterHaulTable, p.BlockRemainingTable);
}

void SetMeshInnerHaulCapacity(Project& p, int32_t capacity) {
  ResizeTogether(p.MeshInnerHaulCapacity, p.MeshInnerHaulCount, capacity, p.MeshInnerHaulTable);
}

void SetBlockInnerHaulCapacity(Project& p, int32_t capacity) {
  ResizeTogether(p.BlockInnerHaulCapacity, p.BlockInnerHaulCount, capacity, p.BlockInnerHaulTable);
}

void SetManualHaulCapacity(Project& p, int32_t capacity) {
  ResizeTogether(p.ManualHaulCapacity, p.ManualHaulCount, capacity, p.ManualHaulTable);
}

void SetAutoHaulCapacity(Project& p, int32_t capacity) {
  ResizeTogether(p.AutoHaulCapacity, p.AutoHaulCount, capacity, p.AutoHaulTable);
}

void SetCarryInCapacity(Project& p, int32_t capacity) {
  ResizeTogether(p.CarryInCapacity, p.CarryInCount, capacity, p.CarryInTable, p.CarryInRemainingTable);
}

void SetCarryOutCapacity(Project& p, int32_t capacity) {
  ResizeTogether(p.CarryOutCapacity, p.CarryOutCount, capacity, p.CarryOutTable, p.CarryOutRemainingTable);
}

void SetAccumulationCapacity(Project& p, int32_t capacity) {
  ResizeTogether(p.AccumulationCapacity, p.AccumulationCount, capacity, p.AccumulationTable,
                 p.AccumulationRemainingTable);
}

// ---- Blocks and hauls --------------------------------------------------

int32_t PutBlock(Project& p, int32_t index, const BlockRecord& record) {
  const int32_t slot =
      SlotForPut(index, p.BlockCount, p.BlockCapacity, [&](int32_t c) { SetBlockCapacity(p, c); });
  if (slot < 0) return -1;
  p.BlockGroundTable.at(std::size_t(slot)) = record;
  return 0;
}

int32_t PutMeshInnerHaul(Project& p, int32_t index, const MeshInnerHaulRecord& record) {
  const int32_t slot = SlotForPut(index, p.MeshInnerHaulCount, p.MeshInnerHaulCapacity,
                                  [&](int32_t c) { SetMeshInnerHaulCapacity(p, c); });
  if (slot < 0) return -1;
  p.MeshInnerHaulTable.at(std::size_t(slot)) = record;
  return 0;
}

int32_t PutBlockInnerHaul(Project& p, int32_t index, const BlockInnerHaulRecord& record) {
  const int32_t slot = SlotForPut(index, p.BlockInnerHaulCount, p.BlockInnerHaulCapacity,
                                  [&](int32_t c) { SetBlockInnerHaulCapacity(p, c); });
  if (slot < 0) return -1;
  p.BlockInnerHaulTable.at(std::size_t(slot)) = record;
  return 0;
}

int32_t PutManualHaul(Project& p, int32_t index, const ManualHaulRecord& record) {
  const int32_t slot = SlotForPut(index, p.ManualHaulCount, p.ManualHaulCapacity,
                                  [&](int32_t c) { SetManualHaulCapacity(p, c); });
  if (slot < 0) return -1;
  p.ManualHaulTable.at(std::size_t(slot)) = record;
  return slot;
}

int32_t DeleteManualHaul(Project& p, int32_t index) {
  if (index < 0 || index > p.ManualHaulCount - 1) return -1;
  RemoveSlot(p.ManualHaulTable, index, p.ManualHaulCount);
  --p.ManualHaulCount;
  return 0;
}

int32_t PutAutoHaul(Project& p, int32_t index, const AutoHaulRecord& record) {
  const int32_t slot =
      SlotForPut(index, p.AutoHaulCount, p.AutoHaulCapacity, [&](int32_t c) { SetAutoHaulCapacity(p, c); });
  if (slot < 0) return -1;
  p.AutoHaulTable.at(std::size_t(slot)) = record;
  return 0;
}

HaulNodeKind ManualHaulSourceKind(const ManualHaulRecord& record) {
  if (record.SourceKind == kBlockNode) return kBlockNode;
  if (record.SourceKind == kCarryInNode) return kCarryInNode;
  return kAccumulationNode;
}

HaulNodeKind ManualHaulSinkKind(const ManualHaulRecord& record) {
  if (record.SinkKind == kBlockNode) return kBlockNode;
  if (record.SinkKind == kCarryOutNode) return kCarryOutNode;
  return kAccumulationNode;
}

// ---- Carry-in, carry-out and accumulation blocks -------------------------

int32_t PutCarryInBlock(Project& p, int32_t index, const CarryBlockRecord& record) {
  const bool append = index < 0;
  const int32_t slot =
      SlotForPut(index, p.CarryInCount, p.CarryInCapacity, [&](int32_t c) { SetCarryInCapacity(p, c); });
  if (slot < 0) return -1;
  CarryBlockRecord& stored = p.CarryInTable.at(std::size_t(slot));
  stored = record;
  if (append) stored.BlockNumber = p.CarryInCount;
  return slot;
}

int32_t DeleteCarryInBlock(Project& p, int32_t index, int32_t* removedHauls) {
  if (index < 0 || index > p.CarryInCount - 1) return -1;
  RemoveSlotKeepingNumbers(p.CarryInTable, index, p.CarryInCount);
  RemoveSlotKeepingNumbers(p.CarryInRemainingTable, index, p.CarryInCount);
  --p.CarryInCount;
  const int32_t removed = FollowBlockRemoval(p, kCarryInNode, index);
  if (removedHauls) *removedHauls += removed;
  return 0;
}

int32_t PutCarryOutBlock(Project& p, int32_t index, const CarryBlockRecord& record) {
  const bool append = index < 0;
  const int32_t slot =
      SlotForPut(index, p.CarryOutCount, p.CarryOutCapacity, [&](int32_t c) { SetCarryOutCapacity(p, c); });
  if (slot < 0) return -1;
  CarryBlockRecord& stored = p.CarryOutTable.at(std::size_t(slot));
  stored = record;
  if (append) stored.BlockNumber = p.CarryOutCount;
  return slot;
}

int32_t DeleteCarryOutBlock(Project& p, int32_t index, int32_t* removedHauls) {
  if (index < 0 || index > p.CarryOutCount - 1) return -1;
  RemoveSlotKeepingNumbers(p.CarryOutTable, index, p.CarryOutCount);
  RemoveSlotKeepingNumbers(p.CarryOutRemainingTable, index, p.CarryOutCount);
  --p.CarryOutCount;
  const int32_t removed = FollowBlockRemoval(p, kCarryOutNode, index);
  if (removedHauls) *removedHauls += removed;
  return 0;
}

int32_t PutAccumulationBlock(Project& p, int32_t index, const AccumulationBlockRecord& record) {
  const bool append = index < 0;
  const int32_t slot = SlotForPut(index, p.AccumulationCount, p.AccumulationCapacity,
                                  [&](int32_t c) { SetAccumulationCapacity(p, c); });
  if (slot < 0) return -1;
  AccumulationBlockRecord& stored = p.AccumulationTable.at(std::size_t(slot));
  stored = record;
  if (append) stored.BlockNumber = p.AccumulationCount;
  return slot;
}

int32_t DeleteAccumulationBlock(Project& p, int32_t index, int32_t* removedHauls) {
  if (index < 0 || index > p.AccumulationCount - 1) return -1;
  RemoveSlotKeepingNumbers(p.AccumulationTable, index, p.AccumulationCount);
  RemoveSlotKeepingNumbers(p.AccumulationRemainingTable, index, p.AccumulationCount);
  --p.AccumulationCount;
  const int32_t removed = FollowBlockRemoval(p, kAccumulationNode, index);
  if (removedHauls) *removedHauls += removed;
  return 0;
}

// ---- Sections ----------------------------------------------------------

int32_t SortSections(Project& p) {
  const int32_t count = std::clamp(p.SectionCount, int32_t{0}, kSectionSlots);
  CombSort(
      count,
      [&](int32_t a, int32_t b) { return p.SectionTable[a].SectionNumber > p.SectionTable[b].SectionNumber; },
      [&](int32_t a, int32_t b) { std::swap(p.SectionTable[a], p.SectionTable[b]); });
  return 0;
}

}  // namespace brasko
