// The carry-in, carry-out and accumulation block CSV.
//
// Carry lines (7 fields): section, block number, volume, X, Y, Z, name.
// Accumulation lines (20 fields): section, block number, initial total,
// volumes of items 1..13, X, Y, Z, name.
// Volumes are written as volumes, X, Y and Z as coordinates, names in double
// quotes (a quote inside a name doubled).
//
// An imported block is matched to a block of the table by its position: the
// first block whose stored X and Y, rounded as coordinates, lie within 1.0
// of the line's X and Y (|dx| <= 1, |dy| <= 1, dx² + dy² <= 1). A matched
// block keeps its slot and number; any other is appended with the number
// count + 1. The block-number column is written but never read. The
// remaining twin of an imported block is the block itself.
#pragma once

#include <cstdint>
#include <string>

#include "brasko/io/CsvLine.h"
#include "brasko/model/Project.h"

namespace brasko {

constexpr int kCarryCsvFields = 7;
constexpr int kAccumulationCsvFields = 20;

// 0 without creating a file when the table is empty; -1 when the file cannot
// be written; otherwise the number of data lines.
int32_t WriteCarryInCsv(const Project& p, const std::string& path);
int32_t WriteCarryOutCsv(const Project& p, const std::string& path);
// Writes the item volumes rounded as volumes and the initial total as their
// sum; the table itself is not changed.
int32_t WriteAccumulationCsv(const Project& p, const std::string& path);

// method kCsvAdd / kCsvReplace, priority kCsvEarlierWins / kCsvLaterWins.
// The number of lines stored, or -1 when the file cannot be read. Nothing
// changes unless some line is stored. In replace mode the blocks of the new
// table take the place of the old ones at the same position: manual and
// automatic haul records follow them, and those whose block is gone are
// removed (report->RemovedHauls). Accumulation lines read only the items in
// use; the initial total is their sum. The remaining twin of every block
// stored is the whole block: the import command (brasko/app/CsvImport.h)
// takes the soil moved by hand out of them again.
int32_t ReadCarryInCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                       CsvReadReport* report = nullptr);
int32_t ReadCarryOutCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                        CsvReadReport* report = nullptr);
int32_t ReadAccumulationCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                            CsvReadReport* report = nullptr);

}  // namespace brasko
