#include "brasko/model/Tables.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "brasko/model/CombSort.h"
#include "brasko/model/GrowableTable.h"

namespace brasko {

namespace {

// Puts `record` into the first array of `table` at the slot SlotForPut
// gives. In a Numbered table (carry and accumulation blocks) an append
// gives the record BlockNumber = the new count. The slot written, or -1.
template <bool Numbered = false, class Table, class Rec>
int32_t PutRecord(Table table, int32_t index, const Rec& record) {
  const int32_t slot = table.SlotForPut(index);
  if (slot < 0) return -1;
  Rec& stored = table.Records().at(std::size_t(slot));
  stored = record;
  if constexpr (Numbered) {
    if (index < 0) stored.BlockNumber = slot + 1;
  }
  return slot;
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
      AutoHaulTableOf(p).Remove(i);
      ++removed;
    }
  }
  return removed;
}

void ResetIndex(SortedIndex& index) {
  index.Count = 0;
  index.Position = TableArray<int32_t>(std::size_t(kMaxIndexedRecords));
}

// Removes a carry or accumulation block from both tables of its kind and
// makes the hauls follow. 0 or -1.
template <class Table>
int32_t DeleteNumberedBlock(Project& p, Table table, HaulNodeKind kind, int32_t index, int32_t* removedHauls) {
  if (!table.template Remove<true>(index)) return -1;
  const int32_t removed = FollowBlockRemoval(p, kind, index);
  if (removedHauls) *removedHauls += removed;
  return 0;
}

}  // namespace

// ---- Allocation --------------------------------------------------------

int32_t AllocateProjectTables(Project& p) {
  GridPointTableOf(p).Reset(kGridPointStartCapacity);
  ResetIndex(p.GridIndex);
  // The picked plan region lists grid-point slots; with the grid points gone
  // it lists nothing (a stale slot would make the saved file unreadable).
  p.PlanRegionPoints.Count = 0;

  MeshTableOf(p).Reset(kMeshStartCapacity);
  ResetIndex(p.MeshIndex);

  BlockTableOf(p).Reset(kBlockStartCapacity);
  MeshInnerHaulTableOf(p).Reset(kMeshInnerHaulStartCapacity);
  BlockInnerHaulTableOf(p).Reset(kBlockInnerHaulStartCapacity);
  ManualHaulTableOf(p).Reset(kManualHaulStartCapacity);
  AutoHaulTableOf(p).Reset(kAutoHaulStartCapacity);
  CarryInTableOf(p).Reset(kCarryBlockStartCapacity);
  CarryOutTableOf(p).Reset(kCarryBlockStartCapacity);
  AccumulationTableOf(p).Reset(kCarryBlockStartCapacity);
  return 0;
}

int32_t AllocateDetourMatrices(Project& p) {
  p.DetourDistance.Clear();
  p.DetourHopCount.Clear();
  p.DetourPath.Clear();
  return 0;
}

// ---- Capacity ----------------------------------------------------------

void SetGridPointCapacity(Project& p, int32_t capacity) { GridPointTableOf(p).Resize(capacity); }
void SetMeshCapacity(Project& p, int32_t capacity) { MeshTableOf(p).Resize(capacity); }
void SetBlockCapacity(Project& p, int32_t capacity) { BlockTableOf(p).Resize(capacity); }
void SetMeshInnerHaulCapacity(Project& p, int32_t capacity) { MeshInnerHaulTableOf(p).Resize(capacity); }
void SetBlockInnerHaulCapacity(Project& p, int32_t capacity) { BlockInnerHaulTableOf(p).Resize(capacity); }
void SetManualHaulCapacity(Project& p, int32_t capacity) { ManualHaulTableOf(p).Resize(capacity); }
void SetAutoHaulCapacity(Project& p, int32_t capacity) { AutoHaulTableOf(p).Resize(capacity); }
void SetCarryInCapacity(Project& p, int32_t capacity) { CarryInTableOf(p).Resize(capacity); }
void SetCarryOutCapacity(Project& p, int32_t capacity) { CarryOutTableOf(p).Resize(capacity); }
void SetAccumulationCapacity(Project& p, int32_t capacity) { AccumulationTableOf(p).Resize(capacity); }

// ---- Blocks and hauls --------------------------------------------------

int32_t PutBlock(Project& p, int32_t index, const BlockRecord& record) {
  return PutRecord(BlockTableOf(p), index, record) < 0 ? -1 : 0;
}

int32_t PutMeshInnerHaul(Project& p, int32_t index, const MeshInnerHaulRecord& record) {
  return PutRecord(MeshInnerHaulTableOf(p), index, record) < 0 ? -1 : 0;
}

int32_t PutBlockInnerHaul(Project& p, int32_t index, const BlockInnerHaulRecord& record) {
  return PutRecord(BlockInnerHaulTableOf(p), index, record) < 0 ? -1 : 0;
}

int32_t PutManualHaul(Project& p, int32_t index, const ManualHaulRecord& record) {
  return PutRecord(ManualHaulTableOf(p), index, record);
}

int32_t DeleteManualHaul(Project& p, int32_t index) { return ManualHaulTableOf(p).Remove(index) ? 0 : -1; }

int32_t PutAutoHaul(Project& p, int32_t index, const AutoHaulRecord& record) {
  return PutRecord(AutoHaulTableOf(p), index, record) < 0 ? -1 : 0;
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
  return PutRecord<true>(CarryInTableOf(p), index, record);
}

int32_t DeleteCarryInBlock(Project& p, int32_t index, int32_t* removedHauls) {
  return DeleteNumberedBlock(p, CarryInTableOf(p), kCarryInNode, index, removedHauls);
}

int32_t PutCarryOutBlock(Project& p, int32_t index, const CarryBlockRecord& record) {
  return PutRecord<true>(CarryOutTableOf(p), index, record);
}

int32_t DeleteCarryOutBlock(Project& p, int32_t index, int32_t* removedHauls) {
  return DeleteNumberedBlock(p, CarryOutTableOf(p), kCarryOutNode, index, removedHauls);
}

int32_t PutAccumulationBlock(Project& p, int32_t index, const AccumulationBlockRecord& record) {
  return PutRecord<true>(AccumulationTableOf(p), index, record);
}

int32_t DeleteAccumulationBlock(Project& p, int32_t index, int32_t* removedHauls) {
  return DeleteNumberedBlock(p, AccumulationTableOf(p), kAccumulationNode, index, removedHauls);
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
