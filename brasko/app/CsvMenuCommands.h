// The CSV入力 and CSV出力 commands as the window runs them: the explanation
// texts of the import dialog, the import after the dialog's OK (file dialog,
// reader, result message, modified flag), the column-mapping import, the view
// reaction after an import, the export command, and the one table that ties
// every menu item and its tool-bar twin to its kind or code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "brasko/app/CsvCommands.h"
#include "brasko/io/CsvGrid.h"
#include "brasko/model/Project.h"

namespace brasko {

// The filter of the CSV open and save dialogs.
inline constexpr const char* kCsvFileFilter =
    "「CSVﾌｧｲﾙ(*.csv)」|*.CSV|「ﾃｷｽﾄﾌｧｲﾙ(*.txt)」|*.TXT|「全てのﾌｧｲﾙ(*.*)」|*.*";

// ---- Import dialog texts -------------------------------------------------------

struct CsvImportTexts {
  std::string heading;  // Lbl_Dai
  std::string line1;    // Lbl_Msg1: what the method does
  std::string line2;    // Lbl_Msg2: which of two equal records is kept
};
// The explanations for the kind text (UTF-8) and the choices, method kCsvAdd
// or kCsvReplace, priority kCsvEarlierWins or kCsvLaterWins.
CsvImportTexts CsvImportExplanation(const std::string& kindText, int32_t method, int32_t priority);

// ---- View reaction -------------------------------------------------------------

// How the plan view follows an import that stored something.
enum class CsvViewReaction {
  kGridPoints,   // A: grid points with their grid
  kMeshes,       // B: meshes before the haul (plain or numbered)
  kBlocks,       // B: blocks before the haul
  kCarryBlocks,  // C: blocks after the haul with section boundaries
  kSections,     // D: grid points with section boundaries, no obstacles
  kObstacles,    // E: obstacles, detour points, block grid; layer kept
  kNone,         // F: the view stays as it is
};
CsvViewReaction CsvViewReactionOf(CsvImportKind kind);

// What the window does after the switches of the view state were set: the
// display kind to select (none: the layer stays) and whether to fit.
struct CsvViewChange {
  std::optional<int32_t> displayKind;
  bool fit = false;
};
// Sets the display switches of `v` the reaction asks for and returns the
// rest for the window (SetDisplayMode, ZoomToFit).
CsvViewChange ApplyCsvViewReaction(ViewState& v, CsvViewReaction reaction);

// ---- Running an import ---------------------------------------------------------

struct CsvImportOutcome {
  bool fileChosen = false;  // false: the file dialog was cancelled, the form stays open
  int32_t count = 0;        // lines stored, -1 when the file could not be read,
                            // kCsvImportUndone when the import was undone (CsvImport.h)
  CsvViewChange view;       // what the window applies (nothing unless count > 0)
  bool stored() const { return count > 0; }
};

// The import dialog's OK: asks for the file in `dataFolder`, reads it with the
// kind's reader, shows the failure or the result message, and when some line
// was stored sets ModifiedFlag and the view switches. An import undone
// because the file could not hold its results has shown its one box and
// changes nothing.
CsvImportOutcome ImportCsvOfKind(Project& p, CsvImportKind kind, int32_t method, int32_t priority,
                                 const std::string& dataFolder);

// The column-mapping import's OK, from the texts of the 16 combo boxes and
// the mode (1 existing points only, 2 new points too). A duplicate or
// missing choice shows its message and asks for no file (the outcome's
// fileChosen is false, as for a cancelled file dialog).
CsvImportOutcome ImportGridCsvMapped(Project& p, const std::vector<std::string>& comboTexts, int32_t mode,
                                     const std::string& dataFolder);

// ---- Export --------------------------------------------------------------------

// After an inter-block haul export that left out hauls whose block is gone.
inline constexpr const char* kCsvHaulsLeftOutMessage =
    "運土元または運土先のﾌﾞﾛｯｸがない運土ﾃﾞｰﾀ %d 件は出力していません。";

// The CSV出力 commands: proposes the code's default name in `dataFolder`,
// completes a name typed without extension by the chosen filter, asks before
// replacing an existing file, writes, and reports a failure (and hauls left
// out). Returns the writer's result, or 1 when nothing was written
// (cancelled, not replaced).
int32_t ExportCsvByMenu(const Project& p, int32_t code, const std::string& dataFolder);

// ---- Menu wiring ---------------------------------------------------------------

// A CSV入力 item: its tool-bar twin and what it opens (a kind, or the
// column-mapping import when kind is empty).
struct CsvImportCommand {
  const char* item;
  const char* twin;
  std::optional<CsvImportKind> kind;
};
const std::vector<CsvImportCommand>& CsvImportCommands();

// A CSV出力 item, its twin and its export code.
struct CsvExportCommand {
  const char* item;
  const char* twin;
  int32_t code;
};
const std::vector<CsvExportCommand>& CsvExportCommands();

}  // namespace brasko
