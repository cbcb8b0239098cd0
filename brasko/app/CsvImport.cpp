#include "brasko/app/CsvImport.h"

#include <utility>

#include "brasko/calc/ConvertedBlockTables.h"
#include "brasko/calc/ConvertedTables.h"
#include "brasko/calc/ManualHaul.h"
#include "brasko/io/CsvCarry.h"
#include "brasko/io/CsvVolume.h"

namespace brasko {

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
  return stored;
}

namespace {

// The new remaining twins hold the whole blocks: take the soil moved by hand
// out of them again.
int32_t AfterCarryImport(Project& p, int32_t stored) {
  if (stored > 0) ReapplyManualHauls(p);
  return stored;
}

}  // namespace

int32_t ImportCarryInCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                         CsvReadReport* report) {
  return AfterCarryImport(p, ReadCarryInCsv(p, path, method, priority, report));
}

int32_t ImportCarryOutCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                          CsvReadReport* report) {
  return AfterCarryImport(p, ReadCarryOutCsv(p, path, method, priority, report));
}

int32_t ImportAccumulationCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                              CsvReadReport* report) {
  return AfterCarryImport(p, ReadAccumulationCsv(p, path, method, priority, report));
}

}  // namespace brasko
