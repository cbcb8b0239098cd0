// The copy of a table an import edits beside the project's own, to be
// swapped in when the whole file was read.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "brasko/model/Records.h"

namespace brasko {

// The slots a table of `capacity` slots holding `count` records has once
// `adds` more are appended, grown by `step` at a time up to `limit` as a put
// grows it: the room a staged copy takes for an import of `adds` lines.
inline std::size_t GrownTableRoom(int32_t capacity, int32_t count, std::size_t adds, int32_t step, int32_t limit) {
  capacity = std::max(capacity, 0);
  const int64_t need =
      std::min<int64_t>(int64_t(std::max(count, 0)) + int64_t(std::min<std::size_t>(adds, INT32_MAX)), limit);
  return std::size_t(GrownCapacity(capacity, need, step, limit));
}

// GrownTableRoom of a grid-point or mesh table.
inline std::size_t IndexedTableRoom(int32_t capacity, int32_t count, std::size_t adds) {
  return GrownTableRoom(capacity, count, adds, kIndexedTableGrowth, kMaxIndexedRecords);
}

// GrownTableRoom of the block tables.
inline std::size_t BlockTableRoom(int32_t capacity, int32_t count, std::size_t adds) {
  return GrownTableRoom(capacity, count, adds, kTableGrowth, INT32_MAX);
}

// The same slots holding the same records, in fresh zeroed storage into
// which only the records that are not all zero bytes are written: the empty
// slots past a table's count (most of a table at its start capacity) are
// only read, and the copy costs the pages its records take.
//
// The storage has room for `room` slots (at least the table's), so that an
// import growing the copy to that many moves nothing; `writes`, the slots
// the import is about to write (the records copied among them), may take a
// block given back before, or have their pages backed in one step.
template <class Rec>
TableArray<Rec> StagedCopy(const TableArray<Rec>& table, std::size_t room = 0, std::size_t writes = 0) {
  static_assert(std::is_trivially_copyable_v<Rec>);
  static const Rec kZero{};
  TableArray<Rec> copy;
  const std::size_t slots = std::max(room, table.size());
  if (writes > 0) {
    copy.ReserveForOverwrite(slots, writes);
  } else {
    copy.reserve(slots);
  }
  copy.resize(table.size());
  for (std::size_t k = 0; k < table.size(); ++k)
    if (std::memcmp(&table[k], &kZero, sizeof(Rec)) != 0) copy[k] = table[k];
  return copy;
}

// `slots` zero records in fresh storage with room for `room`: a stage that
// grows with a staged copy, in place, and costs the pages written. With
// `writes`, the slots about to be written (a stage emptied whole before it
// is formed anew), the storage may be a block given back before, cleared,
// or have those pages backed in one step rather than faulted in one by one.
template <class Rec>
TableArray<Rec> ZeroTable(std::size_t slots, std::size_t room, std::size_t writes = 0) {
  TableArray<Rec> table;
  if (writes > 0) {
    table.ReserveForOverwrite(std::max(slots, room), writes);
  } else {
    table.reserve(std::max(slots, room));
  }
  table.resize(slots);
  return table;
}

}  // namespace brasko
