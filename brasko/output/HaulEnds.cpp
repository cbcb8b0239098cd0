#include "brasko/output/HaulEnds.h"

#include <algorithm>

#include "brasko/model/Project.h"
#include "common/PrintFormat.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"

namespace brasko {
namespace {

constexpr const char* kUnknownEnd = "????";

enum class Table { kBlock, kCarryIn, kCarryOut, kAccumulation };

// The slot `index` of a table when it lies within the table's count.
template <class Rec>
const Rec* Slot(const TableArray<Rec>& table, int32_t count, int32_t index) {
  // The count is clamped to 0..table size, so with a negative count every index misses.
  const int32_t n = std::min(std::max(count, 0), static_cast<int32_t>(table.size()));
  return index >= 0 && index < n ? &table[static_cast<std::size_t>(index)] : nullptr;
}

// The block number of an end, or -1 when its index is out of range.
int32_t NumberOf(const Project& p, Table t, int32_t index) {
  switch (t) {
    case Table::kBlock: {
      const BlockRecord* r = Slot(p.BlockGroundTable, p.BlockCount, index);
      return r ? r->BlockNumber : -1;
    }
    case Table::kCarryIn: {
      const CarryBlockRecord* r = Slot(p.CarryInTable, p.CarryInCount, index);
      return r ? r->BlockNumber : -1;
    }
    case Table::kCarryOut: {
      const CarryBlockRecord* r = Slot(p.CarryOutTable, p.CarryOutCount, index);
      return r ? r->BlockNumber : -1;
    }
    case Table::kAccumulation: {
      const AccumulationBlockRecord* r = Slot(p.AccumulationTable, p.AccumulationCount, index);
      return r ? r->BlockNumber : -1;
    }
  }
  // This covers a Table value outside the four cases.
  return -1;
}

std::string Key(const Project& p, Table t, int32_t index) {
  const int32_t number = NumberOf(p, t, index);
  if (number < 0) return kUnknownEnd;
  // "%4d", "H%3d", "S%3d" of the number.
  char text[40];
  char* at = text;
  switch (t) {
    case Table::kBlock:
      return std::string(text, platform::PaddedIntTo(at, number, 4));
    case Table::kCarryIn:
    case Table::kCarryOut:
      *at++ = 'H';
      return std::string(text, platform::PaddedIntTo(at, number, 3));
    case Table::kAccumulation:
      *at++ = 'S';
      return std::string(text, platform::PaddedIntTo(at, number, 3));
  }
  return kUnknownEnd;
}

template <class Rec>
std::string NameOf(const TableArray<Rec>& table, int32_t count, int32_t index) {
  const Rec* r = Slot(table, count, index);
  return r ? platform::FieldText(r->Name, sizeof r->Name) : std::string();
}

}  // namespace

std::string HaulSourceKey(const Project& p, int32_t kind, int32_t index) {
  if (kind < 0) return kelvaro::PrintLiteral("不足");
  // Kind 0 maps to the block table and kind 1 to carry-in; any other non-negative kind, 2
  // included, reads the accumulation table.
  return Key(p, kind == 0 ? Table::kBlock : kind == 1 ? Table::kCarryIn : Table::kAccumulation, index);
}

std::string HaulSinkKey(const Project& p, int32_t kind, int32_t index) {
  if (kind < 0) return kelvaro::PrintLiteral("残土");
  // Kind 0 maps to the block table and kind 2 to carry-out; any other non-negative kind, 1
  // included, reads the accumulation table.
  return Key(p, kind == 0 ? Table::kBlock : kind == 2 ? Table::kCarryOut : Table::kAccumulation, index);
}

std::string HaulRemarks(const Project& p, int32_t sourceKind, int32_t sourceIndex, int32_t sinkKind,
                        int32_t sinkIndex, int32_t count, const int32_t* detours, bool skipUnusedDetours) {
  std::string text;
  // A count above kHaulRouteSlots is cut down to it, so no more detours than that are read from
  // the array.
  const int32_t n = std::clamp<int32_t>(count, 0, kHaulRouteSlots);
  if (n > 0) {
    bool first = true;
    for (int32_t k = 0; k < n; ++k) {
      const int32_t slot = detours[k];
      const bool inRange = slot >= 0 && slot < kHaulRouteSlots;
      // A skipped slot does not clear first, so commas appear only between printed numbers. For
      // example, slots 2, 5, 9 with slot 5 unused give "3,10 ". If every slot is skipped, only the
      // blank remains.
      if (inRange && skipUnusedDetours && !p.DetourPoints.InUse(slot)) continue;
      if (!first) text += ',';
      first = false;
      text += inRange ? platform::Format("%d", slot + 1) : std::string(kUnknownEnd);
    }
    text += ' ';
  }
  // At most one name is appended, and the source kinds are tested before the sink kinds.
  if (sourceKind == 1)
    text += NameOf(p.CarryInTable, p.CarryInCount, sourceIndex);
  else if (sourceKind == 3)
    text += NameOf(p.AccumulationTable, p.AccumulationCount, sourceIndex);
  else if (sinkKind == 2)
    text += NameOf(p.CarryOutTable, p.CarryOutCount, sinkIndex);
  else if (sinkKind == 3)
    text += NameOf(p.AccumulationTable, p.AccumulationCount, sinkIndex);
  return text;
}

}  // namespace brasko
