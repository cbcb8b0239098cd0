/*
 * Takes a copy of a project's block and haul result tables before a calculation step, and lets the
 * caller keep the step's results or put the old ones back. The constructor records the tables
 * chosen by the `tables` mask, each up to the records that are read, together with every table's
 * count and capacity. AcceptOrRestore must come after the step. When FindUnusableBlockOrHaulValue
 * names a problem, it calls Restore and then shows the message.
 */
#include "brasko/calc/BlockResultsGuard.h"

#include <utility>

#include "brasko/model/Tables.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"

namespace brasko {

// The message is `format` with `step` filled in, then the offending record on a line of its own.
// It is shown as an error with an OK button and an exclamation icon.
void ShowResultBeyondTheFile(const char* format, const char* step, const std::string& record) {
  platform::ShowMessage(platform::Format(format, step) + "\n" + record, platform::kCaptionError,
                        platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

namespace {

// The records below `count` when `kept`, else none: a table the run leaves
// alone needs no copy.
int32_t KeptCount(unsigned tables, unsigned table, int32_t count) { return (tables & table) != 0 ? count : 0; }

// The slots of the blocks' ground stage that are read: those below the
// count, and past it those a manual haul's end names (a mesh calculation
// empties the block table by its count alone, and ﾌﾞﾛｯｸ集計 follows a haul
// to the block that covers the meshes its old slot covered).
int32_t GroundSlotsRead(const Project& p) {
  int32_t slots = p.BlockCount;
  // The haul count is held to the table's size, so a count larger than the table never indexes
  // past its end.
  const int32_t hauls = std::clamp<int32_t>(p.ManualHaulCount, 0, int32_t(p.ManualHaulTable.size()));
  const int32_t size = int32_t(std::min<std::size_t>(p.BlockGroundTable.size(), INT32_MAX));
  for (int32_t k = 0; k < hauls; ++k) {
    const ManualHaulRecord& h = p.ManualHaulTable[std::size_t(k)];
    // Example: BlockCount 5 and a table of 10 slots. A haul whose source is block 7 raises slots
    // to 8. One naming block 12 is ignored because it lies outside the table.
    if (ManualHaulSourceKind(h) == kBlockNode && h.SourceIndex < size) slots = std::max(slots, h.SourceIndex + 1);
    if (ManualHaulSinkKind(h) == kBlockNode && h.SinkIndex < size) slots = std::max(slots, h.SinkIndex + 1);
  }
  return slots;
}

}  // namespace

// Each table's copy gets the count KeptCount returns for it, so a table outside the mask is given
// 0 records. The after-haul stage is kept for either of two bits, so a step that only redoes the
// haul still covers it. Counts and capacities are recorded whatever the mask says.
BlockResultsGuard::BlockResultsGuard(const Project& p, unsigned tables)
    : tables_(tables),
      blockGround_(p.BlockGroundTable, KeptCount(tables_, kBlockStageTables, GroundSlotsRead(p))),
      blockConverted_(p.BlockConvertedTable, KeptCount(tables_, kBlockStageTables, p.BlockCount)),
      blockAfterHaul_(p.BlockAfterHaulTable,
                      KeptCount(tables_, kBlockStageTables | kBlockAfterHaulStage, p.BlockCount)),
      blockRemaining_(p.BlockRemainingTable, KeptCount(tables_, kRemainingTables, p.BlockCount)),
      blockCount_(p.BlockCount),
      blockCapacity_(p.BlockCapacity),
      blockInnerHauls_(p.BlockInnerHaulTable, KeptCount(tables_, kBlockInnerHaulTable, p.BlockInnerHaulCount)),
      blockInnerHaulCount_(p.BlockInnerHaulCount),
      blockInnerHaulCapacity_(p.BlockInnerHaulCapacity),
      manualHauls_(p.ManualHaulTable, KeptCount(tables_, kManualHaulTable, p.ManualHaulCount)),
      manualHaulCount_(p.ManualHaulCount),
      manualHaulCapacity_(p.ManualHaulCapacity),
      autoHauls_(p.AutoHaulTable, KeptCount(tables_, kAutoHaulTable, p.AutoHaulCount)),
      autoHaulCount_(p.AutoHaulCount),
      autoHaulCapacity_(p.AutoHaulCapacity),
      carryIn_(p.CarryInTable, KeptCount(tables_, kEnteredBlockTables, p.CarryInCount)),
      carryOut_(p.CarryOutTable, KeptCount(tables_, kEnteredBlockTables, p.CarryOutCount)),
      accumulation_(p.AccumulationTable, KeptCount(tables_, kEnteredBlockTables, p.AccumulationCount)),
      carryInCount_(p.CarryInCount),
      carryInCapacity_(p.CarryInCapacity),
      carryOutCount_(p.CarryOutCount),
      carryOutCapacity_(p.CarryOutCapacity),
      accumulationCount_(p.AccumulationCount),
      accumulationCapacity_(p.AccumulationCapacity),
      carryInRemaining_(p.CarryInRemainingTable, KeptCount(tables_, kRemainingTables, p.CarryInCount)),
      carryOutRemaining_(p.CarryOutRemainingTable, KeptCount(tables_, kRemainingTables, p.CarryOutCount)),
      accumulationRemaining_(p.AccumulationRemainingTable, KeptCount(tables_, kRemainingTables, p.AccumulationCount)) {}

// Puts back only the tables whose bits were set when the guard was made, because the others were
// given no records.
void BlockResultsGuard::Restore(Project& p) const {
  if (tables_ & kBlockStageTables) {
    blockGround_.PutBack(p.BlockGroundTable);
    blockConverted_.PutBack(p.BlockConvertedTable);
  }
  if (tables_ & (kBlockStageTables | kBlockAfterHaulStage)) blockAfterHaul_.PutBack(p.BlockAfterHaulTable);
  if (tables_ & kRemainingTables) {
    blockRemaining_.PutBack(p.BlockRemainingTable);
    carryInRemaining_.PutBack(p.CarryInRemainingTable);
    carryOutRemaining_.PutBack(p.CarryOutRemainingTable);
    accumulationRemaining_.PutBack(p.AccumulationRemainingTable);
  }
  if (tables_ & kEnteredBlockTables) {
    carryIn_.PutBack(p.CarryInTable);
    carryOut_.PutBack(p.CarryOutTable);
    accumulation_.PutBack(p.AccumulationTable);
    // Counts and capacities of carry-in, carry-out and accumulation are put back only with their
    // tables, since a step outside this bit leaves them as they are.
    p.CarryInCount = carryInCount_;
    p.CarryInCapacity = carryInCapacity_;
    p.CarryOutCount = carryOutCount_;
    p.CarryOutCapacity = carryOutCapacity_;
    p.AccumulationCount = accumulationCount_;
    p.AccumulationCapacity = accumulationCapacity_;
  }
  if (tables_ & kBlockInnerHaulTable) blockInnerHauls_.PutBack(p.BlockInnerHaulTable);
  if (tables_ & kManualHaulTable) manualHauls_.PutBack(p.ManualHaulTable);
  if (tables_ & kAutoHaulTable) autoHauls_.PutBack(p.AutoHaulTable);
  // These counts and capacities are put back whatever the mask says. They are the values recorded
  // by the constructor.
  p.BlockCount = blockCount_;
  p.BlockCapacity = blockCapacity_;
  p.BlockInnerHaulCount = blockInnerHaulCount_;
  p.BlockInnerHaulCapacity = blockInnerHaulCapacity_;
  p.ManualHaulCount = manualHaulCount_;
  p.ManualHaulCapacity = manualHaulCapacity_;
  p.AutoHaulCount = autoHaulCount_;
  p.AutoHaulCapacity = autoHaulCapacity_;
}

// Returns true and changes nothing when no unusable value is found. Otherwise the project is
// restored before the message is shown, so the user sees it with the old results already in place,
// and the call returns false.
bool BlockResultsGuard::AcceptOrRestore(Project& p, const char* step, const char* format) const {
  const std::string problem = FindUnusableBlockOrHaulValue(p, tables_);
  if (problem.empty()) return true;
  Restore(p);
  ShowResultBeyondTheFile(format, step, problem);
  return false;
}

}  // namespace brasko
