#include "brasko/calc/BlockResultsGuard.h"

#include <utility>

#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"

namespace brasko {

void ShowResultBeyondTheFile(const char* calculation, const std::string& record) {
  platform::ShowMessage(platform::Format(kResultBeyondTheFileFormat, calculation) + "\n" + record,
                        platform::kCaptionError, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

namespace {

// The records below `count` when `kept`, else none: a table the run leaves
// alone needs no copy.
int32_t KeptCount(unsigned tables, unsigned table, int32_t count) { return (tables & table) != 0 ? count : 0; }

}  // namespace

BlockResultsGuard::BlockResultsGuard(const Project& p, unsigned tables)
    : tables_(tables & ~unsigned{kEnteredBlockTables}),
      blockGround_(p.BlockGroundTable, KeptCount(tables_, kBlockStageTables, p.BlockCount)),
      blockConverted_(p.BlockConvertedTable, KeptCount(tables_, kBlockStageTables, p.BlockCount)),
      blockAfterHaul_(p.BlockAfterHaulTable, KeptCount(tables_, kBlockStageTables, p.BlockCount)),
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
      carryInRemaining_(p.CarryInRemainingTable, KeptCount(tables_, kRemainingTables, p.CarryInCount)),
      carryOutRemaining_(p.CarryOutRemainingTable, KeptCount(tables_, kRemainingTables, p.CarryOutCount)),
      accumulationRemaining_(p.AccumulationRemainingTable, KeptCount(tables_, kRemainingTables, p.AccumulationCount)) {}

bool BlockResultsGuard::Keep(Project& p, const char* calculation) {
  const std::string problem = FindUnusableBlockOrHaulValue(p, tables_);
  if (problem.empty()) return true;
  if (tables_ & kBlockStageTables) {
    blockGround_.PutBack(p.BlockGroundTable);
    blockConverted_.PutBack(p.BlockConvertedTable);
    blockAfterHaul_.PutBack(p.BlockAfterHaulTable);
  }
  if (tables_ & kRemainingTables) {
    blockRemaining_.PutBack(p.BlockRemainingTable);
    carryInRemaining_.PutBack(p.CarryInRemainingTable);
    carryOutRemaining_.PutBack(p.CarryOutRemainingTable);
    accumulationRemaining_.PutBack(p.AccumulationRemainingTable);
  }
  if (tables_ & kBlockInnerHaulTable) blockInnerHauls_.PutBack(p.BlockInnerHaulTable);
  if (tables_ & kManualHaulTable) manualHauls_.PutBack(p.ManualHaulTable);
  if (tables_ & kAutoHaulTable) autoHauls_.PutBack(p.AutoHaulTable);
  p.BlockCount = blockCount_;
  p.BlockCapacity = blockCapacity_;
  p.BlockInnerHaulCount = blockInnerHaulCount_;
  p.BlockInnerHaulCapacity = blockInnerHaulCapacity_;
  p.ManualHaulCount = manualHaulCount_;
  p.ManualHaulCapacity = manualHaulCapacity_;
  p.AutoHaulCount = autoHaulCount_;
  p.AutoHaulCapacity = autoHaulCapacity_;
  ShowResultBeyondTheFile(calculation, problem);
  return false;
}

}  // namespace brasko
