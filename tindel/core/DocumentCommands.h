// The File menu of the cross-section editor as core operations: New, Open,
// the recent files, reading the conditions of another file, Save, Save As,
// the save question, Exit and closing the window, plus filepath2.env.
//
// The operations show their messages and dialogs through the platform
// services (platform::ShowMessage, platform::FileDialogs()); what the main
// window must do afterwards (refill the section box, fit the view, set the
// caption, show the recent files) reaches it through DocumentView.
//
// Saving never loses work: the data file is written through a temporary file,
// a failed or cancelled save keeps DocumentModified and cancels the command
// that asked for it, and Save As asks before it replaces another file.
#pragma once

#include <string>
#include <vector>

#include "tindel/core/SectionDocument.h"
#include "tindel/core/SectionFile.h"

namespace tindel {

// What the main window does when the document changes under it. Every hook
// does nothing by default.
class DocumentView {
 public:
  virtual ~DocumentView() = default;
  // The section table changed: refill the name box from SectionNames() and
  // select CurrentSectionIndex (none when -1).
  virtual void SectionListChanged() {}
  // Fit the view to the current section and redraw.
  virtual void ShowWholeSection() {}
  // Redraw the view as it is.
  virtual void RedrawView() {}
  // The window caption.
  virtual void SetCaption(const std::string& caption) {}
  // The recent-file entries changed (see RecentFileMenu).
  virtual void RecentFilesChanged() {}
};

// Texts of the commands.
extern const char* const kSectionFileExtensionMessage;  // 拡張子"TDW"の...
extern const char* const kReadFailedMessage;            // ﾌｧｲﾙの読み込みに失敗しました。
extern const char* const kWriteFailedMessage;           // ﾌｧｲﾙの書き込みに失敗しました。
extern const char* const kSaveQuestion;                 // ﾃﾞｰﾀが変更されています。...
extern const char* const kSectionFileFilter;
extern const char* const kEnvFileName;  // "filepath2.env"

// "Kelvaro－横断編集(name)", "(無題)" while untitled.
std::string WindowCaption(const SectionDocument& doc);
// DataFolder + CurrentFileName + ".tdw".
std::string CurrentSectionFilePath(const SectionDocument& doc);
// True when the path's extension is .tdw in any case.
bool HasSectionFileExtension(const std::string& path);

// One entry of the File menu's recent files: F1..F5.
struct RecentFileItem {
  bool Visible = false;
  std::string Caption;  // the path and " (&1)" .. " (&5)"
};
std::vector<RecentFileItem> RecentFileMenu(const SectionDocument& doc);

// ---- Operations (0 success, -1 failure) ----------------------------------
// Reads a data file into the document. The document changes only when the
// whole file was read; it is then unmodified. A file of another kind (by
// its extension) or a damaged one (cut short, a count out of range, a value
// not a number) is refused after the one message saying why: 1. A file that
// cannot be opened, whose read fails or whose version is below 120 returns
// -1 with nothing said, for the caller's kReadFailedMessage. On 1 and -1
// everything is left as it was.
int ReadSectionFile(SectionDocument& doc, const std::string& path, DocumentView& view);
// Writes the document to CurrentSectionFilePath() through a temporary file;
// -1 when anything failed (the previous file is then untouched).
int WriteSectionFile(const SectionDocument& doc);
// Open dialog, then ReadSectionFile; 0 when cancelled or read, else
// ReadSectionFile's 1 or -1.
int OpenDataFile(SectionDocument& doc, DocumentView& view);
// Save dialog, then WriteSectionFile. 0 saved, 1 cancelled (also when the
// user declined to replace an existing file), -1 the write failed (message
// shown, names restored). The chosen name is kept whole; only a last
// extension gives way to ".tdw".
int SaveSectionFileAs(SectionDocument& doc, DocumentView& view);
// The save question when the document is modified. -1 when the user
// cancelled or the save he asked for did not happen; else 0. No leaves
// DocumentModified set: the changes are given up only when the command
// replaces the document, and one that ends without replacing it (a
// cancelled dialog, a refused or unreadable file) leaves it modified, to be
// asked about again.
int ConfirmSaveSections(SectionDocument& doc, DocumentView& view);
// Open dialog, then reads only the settings blocks of the chosen file. The
// sections, their chosen list and the names of the document stay. Codes as
// OpenDataFile's.
int ReadConditions(SectionDocument& doc, DocumentView& view);
// Puts path at the front of the recent files (an empty path only refreshes
// the menu).
int AddRecentSectionFile(SectionDocument& doc, const std::string& path, DocumentView& view);

// ---- File menu handlers ---------------------------------------------------
// New: the save question first (Cancel ends the command), then an empty
// untitled document. False when cancelled.
bool NewDocument(SectionDocument& doc, DocumentView& view);
// Open: the save question, the open dialog, the read. A failed read shows
// one message: the reader's own, or else kReadFailedMessage.
void OpenDocument(SectionDocument& doc, DocumentView& view);
// A recent file k (0-4): as Open with that file.
void OpenRecentDocument(SectionDocument& doc, int k, DocumentView& view);
// Read conditions of another file; marks the document modified.
void ReadConditionsCommand(SectionDocument& doc, DocumentView& view);
// Save: Save As while untitled, otherwise writes when modified.
void SaveDocument(SectionDocument& doc, DocumentView& view);
void SaveDocumentAs(SectionDocument& doc, DocumentView& view);
// Exit and closing the window: the save question; true when the program may
// end. filepath2.env is written in both cases, also when the user cancelled.
bool ExitProgram(SectionDocument& doc, DocumentView& view);
bool CloseMainWindow(SectionDocument& doc, DocumentView& view);

// ---- Deleting a section ---------------------------------------------------
// The delete command on the selected section: asks "現在の断面を削除しますか？",
// then deletes it, orders the table and redraws. The working copy is cleared
// and the document marked modified. False when nothing was deleted.
bool DeleteCurrentSection(SectionDocument& doc, int selected, DocumentView& view);

// ---- filepath2.env ----------------------------------------------------------
// Sets the working folder and reads workingFolder/filepath2.env: the data
// folder, the last file and the five recent files. A missing file leaves
// DataFolder at the working folder and no recent files.
void LoadSectionFilePaths(SectionDocument& doc, const std::string& workingFolder, DocumentView& view);
// Writes filepath2.env when there is a current or last file name. 0 written,
// 1 nothing to write, -1 when it could not be written.
int SaveSectionFilePaths(const SectionDocument& doc);

}  // namespace tindel
