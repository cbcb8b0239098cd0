// What the block and haul calculations (ﾌﾞﾛｯｸ集計, ﾌﾞﾛｯｸ内運土, 手動運土計算,
// 自動運土計算) and the edits over blocks and hauls (強制変更, a group of
// manual hauls deleted, a block's volumes typed over, a carry or
// accumulation block stored or deleted, a block or carry CSV read) change,
// held while one runs, so that a run whose results the project file could not
// hold is undone whole. (A step over one manual haul keeps only its two ends:
// HaulEnds, ManualHaul.h.)
//
// A project read from a file holds derived values up to kDerivedValueLimit
// (ValueLimits.h), far above what any site gives. Summed over many meshes,
// converted by a change rate or multiplied by a distance, such values can
// leave the limit, and a save would then refuse the user's work. A run that
// would leave a value beyond the limit is refused instead: the project keeps
// what it held, and a box names the step and the record.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "brasko/model/Project.h"
#include "brasko/model/ValueLimits.h"

namespace brasko {

// Shown (caption ｴﾗｰ) with the record's line ("ﾌﾞﾛｯｸ1(工区1)に数値でない値か
// 大きすぎる値があります。") when a step is undone: "%s" the step's name. A
// calculation of the 計算 menu:
inline constexpr const char* kResultBeyondTheFileFormat = "%sの結果に大きすぎる値が出るため、計算前のままにしました。";
// An edit of the data (a dialog's OK, a deletion, a CSV read):
inline constexpr const char* kEditBeyondTheFileFormat = "%sの結果に大きすぎる値が出るため、変更前のままにしました。";

// What a calculation returns when it was undone that way (its box shown):
// the command then leaves the changed mark and the view as they were.
inline constexpr int32_t kRunUndone = -10;

// The box of a refused run: `format` (one of the two above) with the step,
// and the record.
void ShowResultBeyondTheFile(const char* format, const char* step, const std::string& record);

// The records of a table below a count, and how many slots it had: what the
// program reads of a table and what its file holds. (Slots past the count
// are emptied by the runs themselves.)
template <class Record>
class KeptRecords {
 public:
  KeptRecords(const TableArray<Record>& table, int32_t count)
      : records_(table.begin(), table.begin() + std::ptrdiff_t(UsedOf(table, count))), slots_(table.size()) {}
  void PutBack(TableArray<Record>& table) const {
    if (table.size() != slots_) table.resize(slots_);
    std::copy(records_.begin(), records_.end(), table.begin());
  }

 private:
  static std::size_t UsedOf(const TableArray<Record>& table, int32_t count) {
    return count <= 0 ? 0 : std::min(std::size_t(count), table.size());
  }
  // Copied, not cleared first: the heap hands a run the storage a run before
  // gave back.
  std::vector<Record> records_;
  std::size_t slots_;
};

class BlockResultsGuard {
 public:
  // Keeps the records in use of the `tables` (BlockTables) a step writes,
  // and the counts and capacities of every table of blocks and hauls (with
  // kEnteredBlockTables also of the carry and accumulation blocks). Of the
  // blocks' ground stage it also keeps the slots past the count that a
  // manual haul's end names: ﾌﾞﾛｯｸ集計 reads them to follow the haul to the
  // block that covers the same meshes.
  BlockResultsGuard(const Project& p, unsigned tables);
  BlockResultsGuard(const BlockResultsGuard&) = delete;
  BlockResultsGuard& operator=(const BlockResultsGuard&) = delete;

  // Accepts the run when every value it left in those tables lies within
  // what the file holds (FindUnusableBlockOrHaulValue) and returns true.
  // Otherwise puts back what was kept, shows the refusal (`format` with
  // `step`, and the record) and returns false.
  bool AcceptOrRestore(Project& p, const char* step, const char* format = kResultBeyondTheFileFormat) const;

  // Puts back what was kept, whatever the tables hold now.
  void Restore(Project& p) const;

 private:
  unsigned tables_;
  KeptRecords<BlockRecord> blockGround_, blockConverted_, blockAfterHaul_, blockRemaining_;
  int32_t blockCount_, blockCapacity_;
  KeptRecords<BlockInnerHaulRecord> blockInnerHauls_;
  int32_t blockInnerHaulCount_, blockInnerHaulCapacity_;
  KeptRecords<ManualHaulRecord> manualHauls_;
  int32_t manualHaulCount_, manualHaulCapacity_;
  KeptRecords<AutoHaulRecord> autoHauls_;
  int32_t autoHaulCount_, autoHaulCapacity_;
  KeptRecords<CarryBlockRecord> carryIn_, carryOut_;
  KeptRecords<AccumulationBlockRecord> accumulation_;
  int32_t carryInCount_, carryInCapacity_, carryOutCount_, carryOutCapacity_;
  int32_t accumulationCount_, accumulationCapacity_;
  KeptRecords<CarryBlockRecord> carryInRemaining_, carryOutRemaining_;
  KeptRecords<AccumulationBlockRecord> accumulationRemaining_;
};

}  // namespace brasko
