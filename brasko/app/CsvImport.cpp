#include "brasko/app/CsvImport.h"

#include <optional>
#include <string>
#include <utility>

#include "brasko/calc/BlockResultsGuard.h"
#include "brasko/calc/ConvertedBlockTables.h"
#include "brasko/calc/ConvertedTables.h"
#include "brasko/calc/ManualHaul.h"
#include "brasko/io/CsvCarry.h"
#include "brasko/io/CsvVolume.h"

namespace brasko {

namespace {

// Whether an import by `method` keeps records from before beside the
// file's lines, whose derived stages are formed again: values a file held
// near its limit, converted, can leave it. A line's values lie within the
// entry limit, and so what they give.
bool KeptRecordsMayLeaveTheLimit(int32_t method) { return method != kCsvReplace; }

// Whether the manual hauls will be taken out of the remaining tables again:
// only that can take a remaining record beyond the file's limit, the blocks
// as read and as entered lying within it.
bool HaulsMayBeTakenOut(const Project& p) { return p.Calc.ManualHaulOn == 1 && p.ManualHaulCount > 0; }

}  // namespace

int32_t ImportMeshVolumeCsv(Project& p, const std::string& path, int32_t method, int32_t priority, int32_t basis,
                            CsvReadReport* report) {
  VolumeCsvStage stage;
  const int32_t stored = ReadMeshVolumeCsv(p, path, method, priority, stage, report);
  if (stored <= 0 || !stage.Tables) return stored;
  Project& s = *stage.Tables;
  if (basis == 1)
    DeriveGroundMeshVolumes(s);
  else
    BuildConvertedMeshTables(s);
  // Meshes kept from before near the file's limit, converted, can leave it
  // (a line's values lie within the entry limit, and so what they give).
  if (const std::string problem = KeptRecordsMayLeaveTheLimit(method) ? FindUnusableMeshValue(s) : std::string();
      !problem.empty()) {
    ShowResultBeyondTheFile(kEditBeyondTheFileFormat, kCsvImportStep, problem);
    return kCsvImportUndone;
  }
  std::swap(p.MeshGroundTable, s.MeshGroundTable);
  std::swap(p.MeshConvertedTable, s.MeshConvertedTable);
  std::swap(p.MeshAfterHaulTable, s.MeshAfterHaulTable);
  std::swap(p.MeshIndex, s.MeshIndex);
  p.MeshCount = s.MeshCount;
  p.MeshCapacity = s.MeshCapacity;
  return stored;
}

int32_t ImportBlockVolumeCsv(Project& p, const std::string& path, int32_t method, int32_t priority, int32_t basis,
                             CsvReadReport* report) {
  VolumeCsvStage stage;
  const int32_t stored = ReadBlockVolumeCsv(p, path, method, priority, stage, report);
  if (stored <= 0 || !stage.Tables || !stage.Hauls) return stored;
  Project& s = *stage.Tables;
  if (basis == 1)
    DeriveGroundBlockVolumes(s);
  else
    DeriveConvertedBlockVolumes(s);
  // Blocks kept from before near the file's limit, converted, can leave it
  // (a line's values lie within the entry limit, and so what they give); so
  // can a block with the soil moved by hand taken out again.
  if (const std::string problem = KeptRecordsMayLeaveTheLimit(method)
                                      ? FindUnusableBlockOrHaulValue(s, kBlockStageTables | kRemainingTables)
                                      : std::string();
      !problem.empty()) {
    ShowResultBeyondTheFile(kEditBeyondTheFileFormat, kCsvImportStep, problem);
    return kCsvImportUndone;
  }
  std::optional<BlockResultsGuard> guard;
  if (HaulsMayBeTakenOut(p)) guard.emplace(p, kBlockStageTables | kRemainingTables | kManualHaulTable | kAutoHaulTable);
  std::swap(p.BlockGroundTable, s.BlockGroundTable);
  std::swap(p.BlockConvertedTable, s.BlockConvertedTable);
  std::swap(p.BlockAfterHaulTable, s.BlockAfterHaulTable);
  std::swap(p.BlockRemainingTable, s.BlockRemainingTable);
  p.BlockCount = s.BlockCount;
  p.BlockCapacity = s.BlockCapacity;
  stage.Hauls->CommitTo(p);
  // The new remaining table holds the whole blocks: take the soil moved by
  // hand out of it again.
  ReapplyManualHauls(p);
  if (guard && !guard->AcceptOrRestore(p, kCsvImportStep, kEditBeyondTheFileFormat)) return kCsvImportUndone;
  return stored;
}

namespace {

// Reads carry or accumulation blocks (`read` stores them and moves the
// hauls that name them); the new remaining twins hold the whole blocks, so
// the soil moved by hand is taken out of them again. Taken out of ends near
// the file's limit it can leave it: then the read is undone.
template <class Read>
int32_t ImportCarryBlocks(Project& p, Read read) {
  std::optional<BlockResultsGuard> guard;
  if (HaulsMayBeTakenOut(p)) guard.emplace(p, kEnteredBlockTables | kRemainingTables | kManualHaulTable | kAutoHaulTable);
  const int32_t stored = read();
  if (stored <= 0) return stored;
  ReapplyManualHauls(p);
  if (guard && !guard->AcceptOrRestore(p, kCsvImportStep, kEditBeyondTheFileFormat)) return kCsvImportUndone;
  return stored;
}

}  // namespace

int32_t ImportCarryInCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                         CsvReadReport* report) {
  return ImportCarryBlocks(p, [&] { return ReadCarryInCsv(p, path, method, priority, report); });
}

int32_t ImportCarryOutCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                          CsvReadReport* report) {
  return ImportCarryBlocks(p, [&] { return ReadCarryOutCsv(p, path, method, priority, report); });
}

int32_t ImportAccumulationCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                              CsvReadReport* report) {
  return ImportCarryBlocks(p, [&] { return ReadAccumulationCsv(p, path, method, priority, report); });
}

}  // namespace brasko
