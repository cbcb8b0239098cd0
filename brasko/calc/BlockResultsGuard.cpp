#include "brasko/calc/BlockResultsGuard.h"

#include <utility>

#include "brasko/model/ValueLimits.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"

namespace brasko {

void ShowResultBeyondTheFile(const char* calculation, const std::string& record) {
  platform::ShowMessage(platform::Format(kResultBeyondTheFileFormat, calculation) + "\n" + record,
                        platform::kCaptionError, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

BlockResultsGuard::BlockResultsGuard(const Project& p)
    : blockGround_(p.BlockGroundTable),
      blockConverted_(p.BlockConvertedTable),
      blockAfterHaul_(p.BlockAfterHaulTable),
      blockRemaining_(p.BlockRemainingTable),
      blockCount_(p.BlockCount),
      blockCapacity_(p.BlockCapacity),
      blockInnerHauls_(p.BlockInnerHaulTable),
      blockInnerHaulCount_(p.BlockInnerHaulCount),
      blockInnerHaulCapacity_(p.BlockInnerHaulCapacity),
      manualHauls_(p.ManualHaulTable),
      manualHaulCount_(p.ManualHaulCount),
      manualHaulCapacity_(p.ManualHaulCapacity),
      autoHauls_(p.AutoHaulTable),
      autoHaulCount_(p.AutoHaulCount),
      autoHaulCapacity_(p.AutoHaulCapacity),
      carryInRemaining_(p.CarryInRemainingTable),
      carryOutRemaining_(p.CarryOutRemainingTable),
      accumulationRemaining_(p.AccumulationRemainingTable) {}

bool BlockResultsGuard::Keep(Project& p, const char* calculation) {
  const std::string problem = FindUnusableBlockOrHaulValue(p);
  if (problem.empty()) return true;
  p.BlockGroundTable = std::move(blockGround_);
  p.BlockConvertedTable = std::move(blockConverted_);
  p.BlockAfterHaulTable = std::move(blockAfterHaul_);
  p.BlockRemainingTable = std::move(blockRemaining_);
  p.BlockCount = blockCount_;
  p.BlockCapacity = blockCapacity_;
  p.BlockInnerHaulTable = std::move(blockInnerHauls_);
  p.BlockInnerHaulCount = blockInnerHaulCount_;
  p.BlockInnerHaulCapacity = blockInnerHaulCapacity_;
  p.ManualHaulTable = std::move(manualHauls_);
  p.ManualHaulCount = manualHaulCount_;
  p.ManualHaulCapacity = manualHaulCapacity_;
  p.AutoHaulTable = std::move(autoHauls_);
  p.AutoHaulCount = autoHaulCount_;
  p.AutoHaulCapacity = autoHaulCapacity_;
  p.CarryInRemainingTable = std::move(carryInRemaining_);
  p.CarryOutRemainingTable = std::move(carryOutRemaining_);
  p.AccumulationRemainingTable = std::move(accumulationRemaining_);
  ShowResultBeyondTheFile(calculation, problem);
  return false;
}

}  // namespace brasko
