/*
 * Runs the CSV入力 and CSV出力 menu commands for the window. An import asks for a file, hands it to
 * the kind's reader (ReadCsvOfKind) or to the column-mapped grid reader, and then FinishImport
 * shows the failure or result box, marks the project modified and changes the view switches
 * through ApplyCsvViewReaction. The returned CsvImportOutcome tells the window whether a file was
 * chosen, what was stored, and which display kind to select and whether to fit. An export proposes
 * the code's default name, completes the typed name by the chosen filter, asks before replacing,
 * writes and reports. Two static tables tie each menu item and its tool-bar twin to a kind or an
 * export code.
 */
#include "brasko/app/CsvMenuCommands.h"

#include <filesystem>

#include "brasko/app/CommandIds.h"
#include "brasko/app/CsvImport.h"
#include "common/FileLocations.h"
#include "platform/core/FileDialogs.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"

namespace brasko {

using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// The two explanation lines by method (row) and priority (column); %s is the
// kind text.
struct ExplanationRow {
  const char* line1;
  const char* line2[2];
};
// Row 0 is the add method, where line2 weighs current data against the file; row 1 is the replace
// method, where line2 weighs equal records within the file against each other.
const ExplanationRow kExplanations[2] = {
    {"現%sﾃﾞｰﾀにCSVﾌｧｲﾙのﾃﾞｰﾀを追加します。",
     {"同一%sがある場合、現ﾃﾞｰﾀを優先します。", "同一%sがある場合、CSVﾌｧｲﾙのﾃﾞｰﾀを優先します。"}},
    {"現%sﾃﾞｰﾀを削除し、CSVﾌｧｲﾙのﾃﾞｰﾀを読み込みます。",
     {"CSVﾌｧｲﾙに同一%sがある場合、最初のﾃﾞｰﾀを優先します。", "CSVﾌｧｲﾙに同一%sがある場合、最後のﾃﾞｰﾀを優先します。"}},
};

// Returns nothing when the dialog is cancelled; filter index 1 opens the dialog on the CSV filter.
std::optional<std::string> AskCsvFileToRead(const std::string& dataFolder) {
  platform::FileDialogRequest req;
  req.folder = dataFolder;
  req.filter = kCsvFileFilter;
  req.filterIndex = 1;
  const auto chosen = platform::FileDialogs().Open(req);
  if (!chosen) return std::nullopt;
  return chosen->path;
}

// The messages and the project's side of an import that read `count` lines.
void FinishImport(Project& p, CsvImportOutcome& out, const CsvReadReport& report, CsvViewReaction reaction) {
  // kCsvImportUndone is -10, so it must be tested before the negative check; otherwise the
  // read-failure box would follow the box the import already showed.
  if (out.count == kCsvImportUndone) return;  // its box is the whole answer
  if (out.count < 0) {
    platform::ShowMessage(kCsvReadFailedMessage, platform::kCaptionError, MsgButtons::Ok, MsgIcon::Exclamation);
    return;
  }
  // A count of 0 reaches this box too ("0 件") but returns below, so the modified flag and the view
  // stay untouched.
  platform::ShowMessage(CsvImportResultText(out.count, report), platform::kCaptionNotice, MsgButtons::Ok,
                        MsgIcon::Information);
  if (out.count <= 0) return;
  p.ModifiedFlag = 1;
  out.view = ApplyCsvViewReaction(p.ViewState, reaction);
}

}  // namespace

CsvImportTexts CsvImportExplanation(const std::string& kindText, int32_t method, int32_t priority) {
  // Any method other than kCsvAdd selects the replace row, and any priority other than
  // kCsvEarlierWins selects the later-wins text.
  const ExplanationRow& row = kExplanations[method == kCsvAdd ? 0 : 1];
  const char* line2 = row.line2[priority == kCsvEarlierWins ? 0 : 1];
  // Each of the three texts holds one %s, filled with the kind text.
  return CsvImportTexts{platform::Format("同じ%sが２度以上出現した場合の選択方法", kindText.c_str()),
                        platform::Format(row.line1, kindText.c_str()), platform::Format(line2, kindText.c_str())};
}

// Every kind is listed, so the return after the switch is reached only for a value outside the
// enum.
CsvViewReaction CsvViewReactionOf(CsvImportKind kind) {
  switch (kind) {
    case CsvImportKind::kGridPoints: return CsvViewReaction::kGridPoints;
    case CsvImportKind::kMeshGround:
    case CsvImportKind::kMeshConverted: return CsvViewReaction::kMeshes;
    case CsvImportKind::kBlockGround:
    case CsvImportKind::kBlockConverted: return CsvViewReaction::kBlocks;
    case CsvImportKind::kCarryIn:
    case CsvImportKind::kCarryOut:
    case CsvImportKind::kAccumulation: return CsvViewReaction::kCarryBlocks;
    case CsvImportKind::kSectionBoundaryPoints:
    case CsvImportKind::kSectionBoundaryLines: return CsvViewReaction::kSections;
    case CsvImportKind::kObstaclePoints:
    case CsvImportKind::kObstacleLines:
    case CsvImportKind::kDetourPoints: return CsvViewReaction::kObstacles;
    case CsvImportKind::kPlanBoundaryPoints:
    case CsvImportKind::kPlanBoundaryLines: return CsvViewReaction::kNone;
  }
  return CsvViewReaction::kNone;
}

CsvViewChange ApplyCsvViewReaction(ViewState& v, CsvViewReaction reaction) {
  CsvViewChange out;
  // The flags are read live, so a switch set in one case is never seen by a later test in the same
  // call.
  const int32_t* flags = v.LayerFlags;
  // Meshes or blocks before the haul: the plain layer, or the numbered one
  // while point numbers are shown.
  auto volumes = [&](int layer, int32_t& gridSwitch, int32_t plainKind, int32_t numberedKind) {
    // With numbers off, the layer is switched unless its flag is already 1; with numbers on,
    // unless it is already 2. When the wanted variant already shows, no display kind is selected.
    if (v.ShowPointNumbers == 0 && flags[layer] != 1) {
      gridSwitch = 1;
      out.displayKind = plainKind;
    } else if (v.ShowPointNumbers != 0 && flags[layer] != 2) {
      gridSwitch = 1;
      out.displayKind = numberedKind;
    }
  };
  // Every reaction but kNone falls through to fit = true, even when none of its switches changed.
  switch (reaction) {
    case CsvViewReaction::kGridPoints:
      if (flags[kLayerGridPoints] != 1) {
        v.ShowGridPointGrid = 1;
        out.displayKind = kShowGridPoints;
      }
      break;
    case CsvViewReaction::kMeshes:
      volumes(kLayerMeshesBefore, v.ShowMeshGrid, kShowMeshesBefore, kShowMeshesBeforeNumbered);
      break;
    case CsvViewReaction::kBlocks:
      volumes(kLayerBlocksBefore, v.ShowBlockGrid, kShowBlocksBefore, kShowBlocksBeforeNumbered);
      break;
    case CsvViewReaction::kCarryBlocks:
      // The block grid is switched on here without being tested, so it stays off when only it
      // differs.
      if (v.ShowSectionBoundaries != 1 || flags[kLayerBlocksAfter] != 1) {
        v.ShowSectionBoundaries = 1;
        v.ShowBlockGrid = 1;
        out.displayKind = kShowBlocksAfter;
      }
      break;
    case CsvViewReaction::kSections:
      if (flags[kLayerGridPoints] != 1 || v.ShowSectionBoundaries != 1 || v.ShowObstacleLines != 0) {
        v.ShowGridPointGrid = 1;
        v.ShowSectionBoundaries = 1;
        v.ShowObstacleLines = 0;
        out.displayKind = kShowGridPoints;
      }
      break;
    // No display kind is set for obstacles, so the window keeps the current layer and only fits.
    case CsvViewReaction::kObstacles:
      if (v.ShowSectionBoundaries != 0 || v.ShowObstacleLines != 1 || v.ShowDetourPoints != 1) {
        v.ShowSectionBoundaries = 0;
        v.ShowObstacleLines = 1;
        v.ShowDetourPoints = 1;
        v.ShowBlockGrid = 1;
      }
      break;
    // kNone returns before fit is set, so the window neither selects nor fits.
    case CsvViewReaction::kNone: return out;
  }
  out.fit = true;
  return out;
}

CsvImportOutcome ImportCsvOfKind(Project& p, CsvImportKind kind, int32_t method, int32_t priority,
                                 const std::string& dataFolder) {
  CsvImportOutcome out;
  // A cancelled dialog returns fileChosen false and count 0, which keeps the form open.
  const auto path = AskCsvFileToRead(dataFolder);
  if (!path) return out;
  out.fileChosen = true;
  CsvReadReport report;
  out.count = ReadCsvOfKind(p, kind, *path, method, priority, &report);
  FinishImport(p, out, report, CsvViewReactionOf(kind));
  return out;
}

CsvImportOutcome ImportGridCsvMapped(Project& p, const std::vector<std::string>& comboTexts, int32_t mode,
                                     const std::string& dataFolder) {
  CsvImportOutcome out;
  LayerMapping mapping;
  // The mapping is checked before any file dialog, so a duplicate or missing choice never opens
  // one.
  switch (BuildLayerMapping(comboTexts, mapping)) {
    case LayerMappingProblem::kDuplicate:
      platform::ShowMessage(kLayerDuplicateMessage, platform::kCaptionError, MsgButtons::Ok, MsgIcon::Exclamation);
      return out;
    case LayerMappingProblem::kMissing:
      platform::ShowMessage(kLayerMissingMessage, platform::kCaptionError, MsgButtons::Ok, MsgIcon::Exclamation);
      return out;
    case LayerMappingProblem::kNone: break;
  }
  const auto path = AskCsvFileToRead(dataFolder);
  if (!path) return out;
  out.fileChosen = true;
  CsvReadReport report;
  out.count = ReadGridCsvMapped(p, *path, mode, mapping, &report);
  FinishImport(p, out, report, CsvViewReaction::kGridPoints);
  return out;
}

int32_t ExportCsvByMenu(const Project& p, int32_t code, const std::string& dataFolder) {
  const char* defaultName = CsvExportDefaultName(code);
  // A code that is not a kind returns 1, the same answer as a cancelled dialog.
  if (!defaultName) return 1;
  platform::FileDialogRequest req;
  req.folder = dataFolder;
  req.filter = kCsvFileFilter;
  req.filterIndex = 1;
  req.fileName = defaultName;
  req.defaultExt.clear();  // the chosen filter completes the name below, never a project extension
  req.confirmOverwrite = false;  // asked below, after the name is complete
  const auto chosen = platform::FileDialogs().Save(req);
  if (!chosen) return 1;
  // For example "Koushi" with filter 2 becomes "Koushi.txt", and "Koushi." with filter 1 becomes
  // "Koushi.csv"; the overwrite check below uses this completed name.
  const std::string target = CompleteCsvExportName(chosen->path, chosen->filterIndex);
  if (kelvaro::PathExists(target)) {
    const std::string name = std::filesystem::path(target).filename().string();
    // Only a Yes answer goes on to write; any other answer returns 1.
    if (platform::ShowMessage(kelvaro::OverwriteQuestion(name), platform::kCaptionConfirm, MsgButtons::YesNo,
                              MsgIcon::Question, 2) != platform::MsgResult::Yes)
      return 1;
  }
  // Starts at 0 so that a writer which leaves it untouched shows no left-out message.
  int32_t leftOut = 0;
  const int32_t written = WriteCsvOfKind(p, code, target, &leftOut);
  // The left-out count is reported only when the write did not fail, and never together with the
  // failure box.
  if (written == -1)
    platform::ShowMessage(kCsvWriteFailedMessage, platform::kCaptionError, MsgButtons::Ok, MsgIcon::Exclamation);
  else if (leftOut > 0)
    platform::ShowMessage(platform::Format(kCsvHaulsLeftOutMessage, leftOut), platform::kCaptionNotice, MsgButtons::Ok,
                          MsgIcon::Information);
  return written;
}

const std::vector<CsvImportCommand>& CsvImportCommands() {
  using K = CsvImportKind;
  // Built once on first call; the kMnu_CID entry has no kind and stands for the column-mapping
  // import.
  static const std::vector<CsvImportCommand> commands{
      {kMnu_CIK, kMenuItem1, K::kGridPoints},
      {kMnu_CID, kMenuItem64, std::nullopt},
      {kMnu_CIMB, kMenuItem35, K::kMeshGround},
      {kMnu_CIMU, kMenuItem36, K::kMeshConverted},
      {kMnu_CIBB, kMenuItem37, K::kBlockGround},
      {kMnu_CIBU, kMenuItem38, K::kBlockConverted},
      {kMnu_CIHI, kMenuItem4, K::kCarryIn},
      {kMnu_CIHO, kMenuItem5, K::kCarryOut},
      {kMnu_CIHS, kMenuItem6, K::kAccumulation},
      {kMnu_CIKP, kMenuItem7, K::kSectionBoundaryPoints},
      {kMnu_CIKL, kMenuItem8, K::kSectionBoundaryLines},
      {kMnu_CISP, kMenuItem9, K::kObstaclePoints},
      {kMnu_CISL, kMenuItem10, K::kObstacleLines},
      {kMnu_CIU, kMenuItem11, K::kDetourPoints},
      {kMnu_CIPP, kMenuItem12, K::kPlanBoundaryPoints},
      {kMnu_CIPL, kMenuItem13, K::kPlanBoundaryLines},
  };
  return commands;
}

const std::vector<CsvExportCommand>& CsvExportCommands() {
  // The order follows the menu, not the codes. Each of codes 0 and 3 to 36 appears once, and 1 and
  // 2 have no item.
  static const std::vector<CsvExportCommand> commands{
      {kMnu_COK, kMenuItem14, 0},
      {kMnu_COMBJ, kMenuItem40, 13}, {kMnu_COMBK, kMenuItem41, 14}, {kMnu_COMBU, kMenuItem42, 15},
      {kMnu_COMUJ, kMenuItem43, 19}, {kMnu_COMUK, kMenuItem44, 20}, {kMnu_COMUU, kMenuItem45, 21},
      {kMnu_COMAJ, kMenuItem46, 16}, {kMnu_COMAK, kMenuItem47, 17}, {kMnu_COMAU, kMenuItem48, 18},
      {kMnu_COBBJ, kMenuItem49, 22}, {kMnu_COBBK, kMenuItem50, 23}, {kMnu_COBBU, kMenuItem51, 24},
      {kMnu_COBUJ, kMenuItem52, 28}, {kMnu_COBUK, kMenuItem53, 29}, {kMnu_COBUU, kMenuItem54, 30},
      {kMnu_COBAJ, kMenuItem55, 25}, {kMnu_COBAK, kMenuItem56, 26}, {kMnu_COBAU, kMenuItem57, 27},
      {kMnu_COSJ, kMenuItem58, 31},  {kMnu_COSK, kMenuItem59, 32},  {kMnu_COSU, kMenuItem60, 33},
      {kMnu_COAJ, kMenuItem61, 34},  {kMnu_COAK, kMenuItem62, 35},  {kMnu_COAU, kMenuItem63, 36},
      {kMnu_COHI, kMenuItem17, 3},   {kMnu_COHO, kMenuItem18, 4},   {kMnu_COHS, kMenuItem19, 5},
      {kMnu_COKP, kMenuItem20, 6},   {kMnu_COKL, kMenuItem21, 7},   {kMnu_COSP, kMenuItem22, 8},
      {kMnu_COSL, kMenuItem23, 9},   {kMnu_COU, kMenuItem24, 10},   {kMnu_COPP, kMenuItem25, 11},
      {kMnu_COPL, kMenuItem26, 12},
  };
  return commands;
}

}  // namespace brasko
