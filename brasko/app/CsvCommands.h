// What the CSV import and export commands do apart from their dialogs: the
// kinds of import and their readers, the export codes with their default
// file names and writers, the completion of a typed export name, and the
// texts shown after an import.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "brasko/io/CsvLine.h"
#include "brasko/model/Project.h"

namespace brasko {

// ---- Import ------------------------------------------------------------------

// The kinds of the CSV import dialog, in the order of the CSV入力 menu.
enum class CsvImportKind {
  kGridPoints,             // 格子点
  kMeshGround,             // ﾒｯｼｭ(地山)
  kMeshConverted,          // ﾒｯｼｭ(換算)
  kBlockGround,            // ﾌﾞﾛｯｸ(地山)
  kBlockConverted,         // ﾌﾞﾛｯｸ(換算)
  kCarryIn,                // 搬入ﾌﾞﾛｯｸ
  kCarryOut,               // 搬出ﾌﾞﾛｯｸ
  kAccumulation,           // 集積ﾌﾞﾛｯｸ
  kSectionBoundaryPoints,  // 工区境界点
  kSectionBoundaryLines,   // 工区境界線
  kObstaclePoints,         // 障害点
  kObstacleLines,          // 障害線
  kDetourPoints,           // 迂回点
  kPlanBoundaryPoints,     // 計画境界点
  kPlanBoundaryLines,      // 計画境界線
};
constexpr int kCsvImportKindCount = 15;

// The kind's text (UTF-8) as the dialog shows it in its kind field and puts
// into its explanations.
const char* CsvImportKindText(CsvImportKind kind);
// The kind a text names; nothing for any other text.
std::optional<CsvImportKind> CsvImportKindFromText(std::string_view utf8);

// Calls the reader of the kind (method kCsvAdd / kCsvReplace, priority
// kCsvEarlierWins / kCsvLaterWins). The reader's result: the number of lines
// stored, or -1 when the file cannot be read; the volume and carry imports
// also kCsvImportUndone (CsvImport.h).
int32_t ReadCsvOfKind(Project& p, CsvImportKind kind, const std::string& path, int32_t method, int32_t priority,
                      CsvReadReport* report = nullptr);

inline constexpr const char* kCsvReadFailedMessage = "ﾌｧｲﾙの読み込みに失敗しました。";   // ｴﾗｰ, exclamation
inline constexpr const char* kCsvWriteFailedMessage = "ﾌｧｲﾙの書き込みに失敗しました。";  // ｴﾗｰ, exclamation

// The message after an import that read the file (caption ﾒｯｾｰｼﾞ,
// information icon): "読み込んだﾃﾞｰﾀ数は、%d 件です。", followed by one line
// for each thing the report holds: lines skipped, lines a full table
// refused, a table left as it was, haul records removed, and the layers
// switched on that no grid point of the file determines
// (kUndeterminedLayersMessage: the layers' names without their blanks, then
// the lowest's).
std::string CsvImportResultText(int32_t count, const CsvReadReport& report);
inline constexpr const char* kUndeterminedLayersMessage =
    "\n%sの標高が全ての点で9999.90(未確定)です。地表から%sとして計算されます。"
    "土層がない場合は、土層条件の入力方法を「入力しない」にして下さい。";

// ---- Export ------------------------------------------------------------------

// CsvExportKind codes: 0 grid points, 3..12 carry, accumulation, point and
// line lists, 13..18 mesh volumes (table kind code - 13), 19..21 mesh-internal
// haul (basis code - 19), 22..27 block volumes (table kind code - 22), 28..30
// block-internal haul, 31..33 manual haul, 34..36 automatic haul (basis code
// - 28, - 31, - 34).
bool IsCsvExportKind(int32_t code);
// The file name the save dialog proposes for a code ("Koushi.csv",
// "MeshA_3.csv", ...); nullptr for a code that is not a kind.
const char* CsvExportDefaultName(int32_t code);
// Calls the writer of the code. The writer's result (-1: the file could not
// be written), or -1 for a code that is not a kind. *leftOut receives the
// number of inter-block hauls left out because an end names no block.
int32_t WriteCsvOfKind(const Project& p, int32_t code, const std::string& path, int32_t* leftOut = nullptr);

// The name to write from the name chosen in the save dialog and the dialog's
// filter index (1 CSV, 2 text, 3 all files): a name whose extension is
// shorter than 2 characters (none, or a lone point) loses a lone point at the
// end and gets ".csv" with filter 1 or ".txt" with filter 2; with filter 3 the
// name is taken as typed.
std::string CompleteCsvExportName(const std::string& name, int filterIndex);

}  // namespace brasko
