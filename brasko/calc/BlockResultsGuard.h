// What the block and haul calculations (ﾌﾞﾛｯｸ集計, ﾌﾞﾛｯｸ内運土, 手動運土計算,
// 自動運土計算) change, held while one runs, so that a run whose results the
// project file could not hold is undone whole.
//
// A project read from a file holds derived values up to kDerivedValueLimit
// (ValueLimits.h), far above what any site gives. Summed over many meshes,
// converted by a change rate or multiplied by a distance, such values can
// leave the limit, and a save would then refuse the user's work. A run that
// would leave a value beyond the limit is refused instead: the project keeps
// what it held, and a box names the calculation and the record.
#pragma once

#include <string>

#include "brasko/model/Project.h"

namespace brasko {

// Shown (caption ｴﾗｰ) with the record's line ("ﾌﾞﾛｯｸ1(工区1)に数値でない値か
// 大きすぎる値があります。") when a calculation is undone: "%s" the
// calculation's name.
inline constexpr const char* kResultBeyondTheFileFormat =
    "%sの結果に大きすぎる値が出るため、計算前のままにしました。";

// The box of a refused run: the calculation and the record.
void ShowResultBeyondTheFile(const char* calculation, const std::string& record);

class BlockResultsGuard {
 public:
  // Keeps a copy of the blocks of every stage, the block-internal, manual
  // and automatic hauls and the remaining twins of the carry and
  // accumulation blocks, with their counts and capacities.
  explicit BlockResultsGuard(const Project& p);
  BlockResultsGuard(const BlockResultsGuard&) = delete;
  BlockResultsGuard& operator=(const BlockResultsGuard&) = delete;

  // True when every value the run left in those tables lies within what the
  // file holds (FindUnusableBlockOrHaulValue). Otherwise puts the copy back,
  // shows the refusal naming `calculation` and the record, and returns false.
  bool Keep(Project& p, const char* calculation);

 private:
  TableArray<BlockRecord> blockGround_, blockConverted_, blockAfterHaul_, blockRemaining_;
  int32_t blockCount_, blockCapacity_;
  TableArray<BlockInnerHaulRecord> blockInnerHauls_;
  int32_t blockInnerHaulCount_, blockInnerHaulCapacity_;
  TableArray<ManualHaulRecord> manualHauls_;
  int32_t manualHaulCount_, manualHaulCapacity_;
  TableArray<AutoHaulRecord> autoHauls_;
  int32_t autoHaulCount_, autoHaulCapacity_;
  TableArray<CarryBlockRecord> carryInRemaining_, carryOutRemaining_;
  TableArray<AccumulationBlockRecord> accumulationRemaining_;
};

}  // namespace brasko
