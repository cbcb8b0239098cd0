// One growable table of the project as the table code handles it: its count,
// its capacity and every array that holds a slot of it (the stages of the
// blocks, the remaining twin of a carry table, ...). All of them grow and
// shrink together, so every array always has exactly `capacity` slots.
//
// The project's tables are named by the accessors at the end; Tables.cpp and
// GridMeshTables.cpp do their puts, deletes and growth through them.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <vector>

#include "brasko/model/Project.h"
#include "platform/core/Memory.h"

namespace brasko {

template <class... Recs>
class GrowableTable {
 public:
  GrowableTable(int32_t& count, int32_t& capacity, int32_t limit, TableArray<Recs>&... arrays)
      : count_(count), capacity_(capacity), limit_(limit), arrays_(arrays...) {}

  // Every array empty at `capacity` zero slots, the count 0. The old storage
  // goes; the new is fresh (its slots cost nothing until written).
  void Reset(int32_t capacity) {
    std::apply([&](auto&... a) { ((a = std::remove_reference_t<decltype(a)>(std::size_t(capacity))), ...); },
               arrays_);
    count_ = 0;
    capacity_ = capacity;
  }

  // Gives every array `capacity` slots, at most the limit and never fewer
  // than the count (new slots zero, records in use kept).
  void Resize(int32_t capacity) {
    capacity = std::max({std::min(capacity, limit_), count_, int32_t{0}});
    std::apply([&](auto&... a) { (ResizeArray(a, std::size_t(capacity)), ...); }, arrays_);
    capacity_ = capacity;
  }

  // The slot after the last one in use, after growing the table by `step`
  // when it is full; -1 when the table already holds `limit` records. The
  // count is the caller's to raise once the slot is filled.
  int32_t NextFreeSlot(int32_t step) {
    if (count_ >= limit_) return -1;
    if (count_ >= capacity_) Resize(capacity_ + step);
    return count_;
  }

  // The slot a put writes: the index itself when it names a record in use,
  // the next free slot (growing by kTableGrowth when full, the count raised)
  // for a negative index, -1 otherwise.
  int32_t SlotForPut(int32_t index) {
    if (index >= 0) return InUse(index) ? index : -1;
    const int32_t slot = NextFreeSlot(kTableGrowth);
    if (slot >= 0) ++count_;
    return slot;
  }

  bool InUse(int32_t index) const { return index >= 0 && index <= count_ - 1; }

  // Removes slot `index` from every array: later records move down one slot
  // and the last slot in use is cleared. With KeepNumbers every slot keeps
  // the BlockNumber it had. False when index is not a slot in use.
  template <bool KeepNumbers = false>
  bool Remove(int32_t index) {
    if (!InUse(index)) return false;
    std::apply([&](auto&... a) { (RemoveFrom<KeepNumbers>(a, index), ...); }, arrays_);
    --count_;
    return true;
  }

  // The first array: the one a put writes.
  auto& Records() { return std::get<0>(arrays_); }

 private:
  // vector::resize, except that an array growing beyond its storage gets
  // fresh storage whose part the records in use move to is backed with
  // memory in one step (as a loaded table is) instead of a page fault for
  // every 4 KiB. The slots are the same either way: the old ones kept, the
  // new ones zero (and free until written).
  template <class Rec>
  static void ResizeArray(TableArray<Rec>& table, std::size_t slots) {
    if (slots > table.capacity()) {
      // Room at least doubles, as vector::resize gives it, so a table grown
      // step by step is not copied at every step.
      TableArray<Rec> fresh;
      fresh.reserve(std::max(slots, 2 * table.size()));
      platform::PrepareForWriting(fresh.data(), table.size() * sizeof(Rec));
      fresh.insert(fresh.end(), table.begin(), table.end());
      fresh.resize(slots);
      table.swap(fresh);
    } else {
      table.resize(slots);
    }
  }

  template <bool KeepNumbers, class Rec>
  void RemoveFrom(TableArray<Rec>& table, int32_t index) {
    for (int32_t s = index; s < count_ - 1; ++s) {
      Rec& slot = table.at(std::size_t(s));
      if constexpr (KeepNumbers) {
        const int32_t number = slot.BlockNumber;
        slot = table.at(std::size_t(s) + 1);
        slot.BlockNumber = number;
      } else {
        slot = table.at(std::size_t(s) + 1);
      }
    }
    table.at(std::size_t(count_) - 1) = Rec{};
  }

  int32_t& count_;
  int32_t& capacity_;
  int32_t limit_;
  std::tuple<TableArray<Recs>&...> arrays_;
};

// ---- The project's tables ------------------------------------------------

inline auto GridPointTableOf(Project& p) {
  return GrowableTable(p.GridPointCount, p.GridPointCapacity, kMaxIndexedRecords, p.GridPointTable);
}
inline auto MeshTableOf(Project& p) {
  return GrowableTable(p.MeshCount, p.MeshCapacity, kMaxIndexedRecords, p.MeshGroundTable, p.MeshConvertedTable,
                       p.MeshAfterHaulTable);
}
inline auto BlockTableOf(Project& p) {
  return GrowableTable(p.BlockCount, p.BlockCapacity, INT32_MAX, p.BlockGroundTable, p.BlockConvertedTable,
                       p.BlockAfterHaulTable, p.BlockRemainingTable);
}
inline auto MeshInnerHaulTableOf(Project& p) {
  return GrowableTable(p.MeshInnerHaulCount, p.MeshInnerHaulCapacity, INT32_MAX, p.MeshInnerHaulTable);
}
inline auto BlockInnerHaulTableOf(Project& p) {
  return GrowableTable(p.BlockInnerHaulCount, p.BlockInnerHaulCapacity, INT32_MAX, p.BlockInnerHaulTable);
}
inline auto ManualHaulTableOf(Project& p) {
  return GrowableTable(p.ManualHaulCount, p.ManualHaulCapacity, INT32_MAX, p.ManualHaulTable);
}
inline auto AutoHaulTableOf(Project& p) {
  return GrowableTable(p.AutoHaulCount, p.AutoHaulCapacity, INT32_MAX, p.AutoHaulTable);
}
inline auto CarryInTableOf(Project& p) {
  return GrowableTable(p.CarryInCount, p.CarryInCapacity, INT32_MAX, p.CarryInTable, p.CarryInRemainingTable);
}
inline auto CarryOutTableOf(Project& p) {
  return GrowableTable(p.CarryOutCount, p.CarryOutCapacity, INT32_MAX, p.CarryOutTable, p.CarryOutRemainingTable);
}
inline auto AccumulationTableOf(Project& p) {
  return GrowableTable(p.AccumulationCount, p.AccumulationCapacity, INT32_MAX, p.AccumulationTable,
                       p.AccumulationRemainingTable);
}

}  // namespace brasko
