// The File commands' shared steps: reading a data file or the template into
// the project, the open dialog, the question before unsaved changes would
// be lost, Save and Save As. The dialogs and message boxes go through the
// platform services (platform/core/FileDialogs.h, MessageBox.h). A command
// never reaches into the main window: it returns what changed, and the
// window applies that and redraws once.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "brasko/app/CommandStates.h"
#include "brasko/io/ProjectFile.h"
#include "common/FileLocations.h"

namespace brasko {

struct Project;

inline constexpr const char* kSaveChangesQuestion = "ﾃﾞｰﾀが変更されています。保存終了しますか？";
inline constexpr const char* kDataFileFilter = "「ﾃﾞｰﾀﾌｧｲﾙ (*.pdw)」|*.PDW";

// "Kelvaro－" and the current file name, or "Kelvaro－無題" while untitled.
std::string MainWindowCaption(const kelvaro::FileLocations& loc);

// What a command changed that the main window shows. Every part that is set
// is to be applied; the window then draws the plan view once.
struct WindowChanges {
  // The recent list, for the File menu items F1..F5 (RecentFileCaption) and
  // the separator N4; only non-empty entries are shown.
  std::optional<std::array<std::string, kelvaro::kRecentFileCount>> recentFiles;
  // The entries of the section box Cbo_KoukuNo and the one selected.
  std::optional<SectionBoxEntries> sectionBox;
  // The project was replaced or its conditions were: the menu states are
  // to be computed again.
  bool menuStates = false;
  // The display layer (DisplayKind 0..11) to check in 表示ﾃﾞｰﾀ; the
  // project's layer flags are already set for it.
  std::optional<int32_t> displayKind;
  // The main window caption (UTF-8; file names as they are).
  std::optional<std::string> caption;
  // The plan view is to be fitted to the project (ZoomToFit), which redraws.
  bool fitView = false;

  // Takes in what a later step changed: its parts replace these.
  void Add(const WindowChanges& later);
};

struct FileCommandResult {
  int code = 0;  // the command's result, as each command documents it
  WindowChanges changes;
};

// The display layer after a load (DisplayKindAfterLoad with the state of
// the two display commands it depends on): sets the project's layer flags
// for it and returns it.
int32_t SelectLayerAfterLoad(Project& p, const LoadDisplayCommands& commands);

// Reads a data file (ReadDataFile, checklist.txt in the start folder) and,
// when everything was read, takes it into `p`: a whole file replaces the
// project except for what the file does not hold (the detour network, the
// manual-haul layer settings and ModifiedFlag), and sets the data folder,
// the current and last file names and the front of the recent list; a
// conditions-only read replaces the project's condition blocks. Then the
// display layer is chosen (SelectLayerAfterLoad) and haul group 0 becomes 1.
// The code is ReadDataFile's; on any code but 0 nothing changed.
// `commands` is the state of the display commands; left out, CommandStates
// gives it for the loaded project.
FileCommandResult LoadDataFile(Project& p, kelvaro::FileLocations& loc, const std::string& path,
                               int32_t conditionsOnly, std::optional<LoadDisplayCommands> commands = std::nullopt);

// Loads the template (LoadDefaultData) into `p` as LoadDataFile loads a
// whole file, keeping the file names and the recent list. The code is
// LoadDefaultData's; on any code but 0 nothing changed and no message but
// the reader's own refusal (code 1: the version, or the damaged record) has
// been shown.
FileCommandResult LoadDefaultProject(Project& p, const kelvaro::FileLocations& loc,
                                     std::optional<LoadDisplayCommands> commands = std::nullopt);

// File > Open (conditionsOnly 0) and File > 条件読み込み (1): shows the open
// dialog in the data folder and reads the chosen file. Code 1 when the
// dialog was cancelled, otherwise LoadDataFile's.
FileCommandResult OpenDataFileDialog(Project& p, kelvaro::FileLocations& loc, int32_t conditionsOnly);

// Asks "ﾃﾞｰﾀが変更されています。保存終了しますか？" (Yes/No/Cancel) when the
// project is modified. Code 0: the command may go on (saved, or not to be
// saved with No, or nothing to save). No leaves ModifiedFlag set: the
// changes are given up only when the command replaces the project (and
// clears the flag then); a command that ends without replacing it (a
// cancelled dialog, a refused or unreadable file) leaves it changed, to be
// asked about again. -1: cancelled, or the save after Yes failed or its
// Save As dialog was cancelled; ModifiedFlag stays set and the command must
// stop.
FileCommandResult ConfirmSaveChanges(Project& p, kelvaro::FileLocations& loc);

// File > ﾌｧｲﾙ名を付けて保存. The chosen name is kept whole; only a last
// extension is replaced by ".pdw". Replacing another existing file asks
// first. 0 saved (file names, caption, recent list updated, ModifiedFlag
// cleared); 1 cancelled (nothing changed); -1 the write failed (after
// kWriteFailedMessage; names restored, ModifiedFlag kept).
FileCommandResult SaveDataFileAs(Project& p, kelvaro::FileLocations& loc);

// File > 上書き保存: an untitled project goes through SaveDataFileAs; a
// titled one is written only when modified. 0 saved or nothing to save,
// 1 Save As cancelled, -1 failed (after the message; ModifiedFlag kept).
FileCommandResult SaveDataFile(Project& p, kelvaro::FileLocations& loc);

}  // namespace brasko
