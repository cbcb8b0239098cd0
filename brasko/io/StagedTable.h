// The copy of a table an import edits beside the project's own, to be
// swapped in when the whole file was read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "brasko/model/Records.h"

namespace brasko {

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

}  // namespace brasko
