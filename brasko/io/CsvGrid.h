// The grid-point CSV: plan height, ground height, the twelve layer surfaces
// or thicknesses and the two settlements of every grid point (I, J).
//
// Layout (CP932, CR LF):
//   "格子点標高リスト"
//   "Ｉ","Ｊ","計 画 高","地 盤 高",<ItemName 2..13>,<ItemName 16>,<ItemName 17>
//   I,J,<value 0>,<value 1>,<values 2..13>,<value 16>,<value 17>     (heights)
// The cross-section editor writes the same data lines under a title and
// column names of its own; the readers pass over every non-data line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "brasko/io/CsvLine.h"
#include "brasko/model/Project.h"

namespace brasko {

// Data fields of a grid-point line.
constexpr int kGridCsvFields = 18;

// Writes the live grid points in index order (ascending I, then J). 0 without
// creating a file when GridIndex is empty; -1 when the file cannot be
// written; otherwise the number of data lines.
int32_t WriteGridCsv(const Project& p, const std::string& path);
// Writes the records as they are given, in the same layout (also a list
// without records). -1 when the file cannot be written (the target is then
// as it was); otherwise the number of data lines.
int32_t WriteGridCsvRecords(const Project& p, const TableArray<GridPointRecord>& records, const std::string& path);

// Reads a grid-point CSV into the grid-point table. method: kCsvAdd or
// kCsvReplace; priority: kCsvEarlierWins (a point already in the table, or
// put there by an earlier line, is kept) or kCsvLaterWins (every line
// overwrites). A line needs at least 4 fields; missing fields are 0 and
// fields after the 18th are not read. Heights are rounded as heights; a
// point deleted by the user comes back when a line overwrites it.
// Returns the number of lines stored, or -1 when the file cannot be read
// (the table is then as it was). Nothing is changed unless some line is
// stored; in replace mode a file without such a line leaves the table as it
// was (report->TableKept).
int32_t ReadGridCsv(Project& p, const std::string& path, int32_t method, int32_t priority,
                    CsvReadReport* report = nullptr);

// ---- Column-mapping import ---------------------------------------------------

// LayerMapping[f] for the 0-based field index f = 2..17: the GridPointRecord
// value index that field goes to, or -1 when the field is not read. Every
// other entry is -1.
constexpr int kLayerMappingSize = 32;
using LayerMapping = std::array<int32_t, kLayerMappingSize>;

// Reads the heights that `mapping` names from a grid-point CSV. mode 1: only
// live grid points change (lines for other points are passed over); mode 2:
// a missing or deleted point is created with every value 0 first. Values that
// no field maps to keep what the point had. Returns the number of lines
// stored, or -1 when the file cannot be read.
int32_t ReadGridCsvMapped(Project& p, const std::string& path, int32_t mode, const LayerMapping& mapping,
                          CsvReadReport* report = nullptr);

// The 17 item texts of the column-mapping dialog's combo boxes (UTF-8), in
// order: "--------" (not read), "計 画 高", "地 盤 高", the layers and the two
// settlements. Each is 8 bytes in CP932.
constexpr int kLayerItemCount = 17;
const std::array<const char*, kLayerItemCount>& LayerItemTexts();
// The value index item text t stands for: -1 for t 0, t - 1 for t 1 to 14,
// t + 1 for t 15 and 16; -1 for any other t.
int32_t LayerItemValueIndex(int t);

// The combo boxes ComboBox1 .. ComboBox16 serve the 0-based fields 2 to 17.
constexpr int kLayerComboCount = 16;

enum class LayerMappingProblem { kNone, kDuplicate, kMissing };
inline constexpr const char* kLayerDuplicateMessage = "出力先の土層が重複しています。";
inline constexpr const char* kLayerMissingMessage = "出力先の土層が指定されていません。";

// Builds the mapping from the texts the 16 combo boxes show (UTF-8): a text
// equal to an item text maps its field to that item's value index; any other
// text maps nothing. kDuplicate when two fields map to the same value,
// kMissing when no field maps to anything.
LayerMappingProblem BuildLayerMapping(const std::vector<std::string>& comboTexts, LayerMapping& mapping);

}  // namespace brasko
