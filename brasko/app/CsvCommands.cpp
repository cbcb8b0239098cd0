/*
 * Maps CSV import kinds and export codes to their texts, default names and reader or writer
 * functions, and builds the message shown after an import. Import kinds index kImportKindTexts
 * directly. Export codes 0 to 36 index kExportNames, where a null entry means the code has no
 * export. ReadCsvOfKind and WriteCsvOfKind dispatch to the readers and writers and return -1 for a
 * kind or code they do not handle. CompleteCsvExportName adds the extension that the chosen file
 * filter implies.
 */
#include "brasko/app/CsvCommands.h"

#include <cstring>

#include "brasko/app/CsvImport.h"
#include "brasko/io/CsvCarry.h"
#include "brasko/io/CsvGrid.h"
#include "brasko/io/CsvHaul.h"
#include "brasko/io/CsvPointLine.h"
#include "brasko/io/CsvVolume.h"
#include "brasko/model/MessageNames.h"
#include "platform/core/Format.h"

namespace brasko {

namespace {

// Indexed by the CsvImportKind value, so the order must follow the enum.
const char* const kImportKindTexts[kCsvImportKindCount] = {
    "格子点",     "ﾒｯｼｭ(地山)", "ﾒｯｼｭ(換算)", "ﾌﾞﾛｯｸ(地山)", "ﾌﾞﾛｯｸ(換算)",
    "搬入ﾌﾞﾛｯｸ",  "搬出ﾌﾞﾛｯｸ",  "集積ﾌﾞﾛｯｸ",  "工区境界点",  "工区境界線",
    "障害点",     "障害線",     "迂回点",     "計画境界点",  "計画境界線"};

// Default names of the export codes 0..36 (1 and 2 are not kinds).
const char* const kExportNames[37] = {
    "Koushi.csv",  nullptr,       nullptr,       "Hannyu.csv",   "Hansyutu.csv", "Syuseki.csv",
    "Kyokaip.csv", "Kyokail.csv", "Syogaip.csv", "Syogail.csv",  "Ukai.csv",     "Keikakup.csv",
    "Keikakul.csv", "MeshB_2.csv", "MeshB_3.csv", "MeshB_4.csv", "MeshA_2.csv",  "MeshA_3.csv",
    "MeshA_4.csv", "TM_TRA2.csv", "TM_TRA3.csv", "TM_TRA4.csv",  "BlockB_2.csv", "BlockB_3.csv",
    "BlockB_4.csv", "BlockA_2.csv", "BlockA_3.csv", "BlockA_4.csv", "VB_TRA2.csv", "VB_TRA3.csv",
    "VB_TRA4.csv", "VS_TRA2.csv", "VS_TRA3.csv", "VS_TRA4.csv",  "VU_TRA2.csv",  "VU_TRA3.csv",
    "VU_TRA4.csv"};

}  // namespace

// ---- Import ------------------------------------------------------------------

const char* CsvImportKindText(CsvImportKind kind) {
  const int k = static_cast<int>(kind);
  // A value outside the enum's range gives an empty text.
  return k >= 0 && k < kCsvImportKindCount ? kImportKindTexts[k] : "";
}

// Needs an exact match of the whole text; the first kind that matches is returned.
std::optional<CsvImportKind> CsvImportKindFromText(std::string_view utf8) {
  for (int k = 0; k < kCsvImportKindCount; ++k)
    if (utf8 == kImportKindTexts[k]) return static_cast<CsvImportKind>(k);
  return std::nullopt;
}

int32_t ReadCsvOfKind(Project& p, CsvImportKind kind, const std::string& path, int32_t method, int32_t priority,
                      CsvReadReport* report) {
  switch (kind) {
    case CsvImportKind::kGridPoints: return ReadGridCsv(p, path, method, priority, report);
    case CsvImportKind::kMeshGround: return ImportMeshVolumeCsv(p, path, method, priority, 0, report);
    case CsvImportKind::kMeshConverted: return ImportMeshVolumeCsv(p, path, method, priority, 1, report);
    case CsvImportKind::kBlockGround: return ImportBlockVolumeCsv(p, path, method, priority, 0, report);
    case CsvImportKind::kBlockConverted: return ImportBlockVolumeCsv(p, path, method, priority, 1, report);
    case CsvImportKind::kCarryIn: return ImportCarryInCsv(p, path, method, priority, report);
    case CsvImportKind::kCarryOut: return ImportCarryOutCsv(p, path, method, priority, report);
    case CsvImportKind::kAccumulation: return ImportAccumulationCsv(p, path, method, priority, report);
    case CsvImportKind::kSectionBoundaryPoints: return ReadSectionBoundaryPointCsv(p, path, method, priority, report);
    case CsvImportKind::kSectionBoundaryLines: return ReadSectionBoundaryLineCsv(p, path, method, priority, report);
    case CsvImportKind::kObstaclePoints: return ReadObstaclePointCsv(p, path, method, priority, report);
    case CsvImportKind::kObstacleLines: return ReadObstacleLineCsv(p, path, method, priority, report);
    case CsvImportKind::kDetourPoints: return ReadDetourPointCsv(p, path, method, priority, report);
    case CsvImportKind::kPlanBoundaryPoints: return ReadPlanBoundaryPointCsv(p, path, method, priority, report);
    case CsvImportKind::kPlanBoundaryLines: return ReadPlanBoundaryLineCsv(p, path, method, priority, report);
  }
  // Reached only for a value that is not one of the enum's kinds.
  return -1;
}

std::string CsvImportResultText(int32_t count, const CsvReadReport& report) {
  // Each later line is added only when its count or flag is set.
  std::string text = platform::Format("読み込んだﾃﾞｰﾀ数は、%d 件です。", count);
  if (report.Skipped > 0)
    text += platform::Format("\n読み込めない行が %d 行あり、読み飛ばしました。", report.Skipped);
  if (report.Refused > 0)
    text += platform::Format("\nﾃﾞｰﾀ数が上限を超えるため、%d 行は読み込んでいません。", report.Refused);
  if (report.TableKept) text += "\n読み込めるﾃﾞｰﾀがないため、現ﾃﾞｰﾀはそのままです。";
  if (report.RemovedHauls > 0)
    text += platform::Format("\n運土元または運土先のﾌﾞﾛｯｸがなくなった運土ﾃﾞｰﾀを %d 件削除しました。",
                             report.RemovedHauls);
  if (!report.UndeterminedLayers.empty()) {
    // Every surface above the lowest of them is the ground: that layer
    // reaches up to the ground.
    std::string names;
    for (const std::string& name : report.UndeterminedLayers)
      names += (names.empty() ? "" : "、") + NameWithoutBlanks(name);
    text += platform::Format(kUndeterminedLayersMessage, names.c_str(),
                             NameWithoutBlanks(report.UndeterminedLayers.back()).c_str());
  }
  return text;
}

// ---- Export ------------------------------------------------------------------

bool IsCsvExportKind(int32_t code) { return CsvExportDefaultName(code) != nullptr; }

// Codes 1 and 2 hold null, so IsCsvExportKind is false for them.
const char* CsvExportDefaultName(int32_t code) {
  if (code < 0 || code > 36) return nullptr;
  return kExportNames[code];
}

int32_t WriteCsvOfKind(const Project& p, int32_t code, const std::string& path, int32_t* leftOut) {
  // Cleared first, so only the haul writers can report rows left out.
  if (leftOut) *leftOut = 0;
  switch (code) {
    case 0: return WriteGridCsv(p, path);
    case 3: return WriteCarryInCsv(p, path);
    case 4: return WriteCarryOutCsv(p, path);
    case 5: return WriteAccumulationCsv(p, path);
    case 6: return WriteSectionBoundaryPointCsv(p, path);
    case 7: return WriteSectionBoundaryLineCsv(p, path);
    case 8: return WriteObstaclePointCsv(p, path);
    case 9: return WriteObstacleLineCsv(p, path);
    case 10: return WriteDetourPointCsv(p, path);
    case 11: return WritePlanBoundaryPointCsv(p, path);
    case 12: return WritePlanBoundaryLineCsv(p, path);
    default: break;
  }
  // Each range is offset to its writer's variant; for example, code 16 gives variant 3, the file
  // "MeshA_2.csv".
  if (code >= 13 && code <= 18) return WriteMeshVolumeCsv(p, path, code - 13);
  if (code >= 19 && code <= 21) return WriteMeshInnerHaulCsv(p, path, code - 19);
  if (code >= 22 && code <= 27) return WriteBlockVolumeCsv(p, path, code - 22);
  if (code >= 28 && code <= 30) return WriteBlockInnerHaulCsv(p, path, code - 28);
  // Only the manual and automatic haul writers receive leftOut.
  if (code >= 31 && code <= 33) return WriteManualHaulCsv(p, path, code - 31, leftOut);
  if (code >= 34 && code <= 36) return WriteAutoHaulCsv(p, path, code - 34, leftOut);
  return -1;
}

std::string CompleteCsvExportName(const std::string& name, int filterIndex) {
  // Filter 3 keeps the name exactly as typed.
  if (filterIndex == 3) return name;
  const std::size_t slash = name.find_last_of('/');
  const std::size_t dot = name.find_last_of('.');
  // A dot counts only after the last slash, so a dot in a folder name is not taken as an
  // extension.
  const bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  // The length includes the dot. "a.c" gives 2 and is kept as it is. "a." gives 1, so the dot is
  // dropped and, with filter 1, the result is "a.csv".
  const std::size_t extension = hasDot ? name.size() - dot : 0;
  if (extension >= 2) return name;
  std::string out = hasDot ? name.substr(0, dot) : name;
  // Any filter other than 1, 2 or 3 drops a lone trailing dot and adds no extension.
  if (filterIndex == 1) out += ".csv";
  if (filterIndex == 2) out += ".txt";
  return out;
}

}  // namespace brasko
