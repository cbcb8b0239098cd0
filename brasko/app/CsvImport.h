// The CSV imports that change derived tables: the readers of brasko/io stage
// or store what the file holds, then these commands run the derivations and
// put the soil moved by hand back into the remaining tables, so the project
// is consistent again when they return.
#pragma once
#include <cstdint>
#include <string>

#include "brasko/io/CsvLine.h"
#include "brasko/model/Project.h"

namespace brasko {

// What an import returns when the derivations would leave a value the
// project file cannot hold (values kept from before near its limit,
// converted or with the soil moved by hand taken out): the project is as it
// was, and one box has named kCsvImportStep and the record
// (kEditBeyondTheFileFormat, brasko/calc/BlockResultsGuard.h).
inline constexpr int32_t kCsvImportUndone = -10;
inline constexpr const char* kCsvImportStep = "CSV入力";

// Mesh volumes (ReadMeshVolumeCsv): basis 0 when the file holds ground
// volumes, 1 when it holds converted volumes. The converted and after-haul
// stages are rebuilt from the ground table. Returns the number of lines
// stored, or -1 when the file cannot be read. Nothing is changed unless some
// line is stored.
int32_t ImportMeshVolumeCsv(Project& p, const std::string& path, int32_t method, int32_t priority, int32_t basis,
                            CsvReadReport* report = nullptr);

// Block volumes (ReadBlockVolumeCsv): the blocks are sorted by section and
// number, the converted, after-haul and remaining stages rebuilt, the haul
// records moved with their blocks, and the manual hauls applied again.
int32_t ImportBlockVolumeCsv(Project& p, const std::string& path, int32_t method, int32_t priority, int32_t basis,
                             CsvReadReport* report = nullptr);

// Carry-in, carry-out and accumulation blocks (ReadCarryInCsv, ...): when
// some line was stored, the soil moved by hand is taken out of the new
// remaining twins again.
int32_t ImportCarryInCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                         CsvReadReport* report = nullptr);
int32_t ImportCarryOutCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                          CsvReadReport* report = nullptr);
int32_t ImportAccumulationCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                              CsvReadReport* report = nullptr);

}  // namespace brasko
