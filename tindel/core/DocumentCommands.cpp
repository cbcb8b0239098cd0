#include "tindel/core/DocumentCommands.h"

#include <filesystem>
#include <iterator>
#include <system_error>

#include "common/AtomicFile.h"
#include "platform/core/FileDialogs.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"

namespace tindel {

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

const char* const kSectionFileExtensionMessage = "拡張子\"TDW\"のﾌｧｲﾙを選択してください。";
const char* const kReadFailedMessage = "ﾌｧｲﾙの読み込みに失敗しました。";
const char* const kWriteFailedMessage = "ﾌｧｲﾙの書き込みに失敗しました。";
const char* const kSaveQuestion = "ﾃﾞｰﾀが変更されています。保存終了しますか？";
const char* const kSectionFileFilter = "「ﾃﾞｰﾀﾌｧｲﾙ (*.tdw)」|*.TDW";
const char* const kEnvFileName = "filepath2.env";

namespace {

constexpr const char* kExtension = ".tdw";
constexpr const char* kUntitled = kelvaro::kUntitledName;

void ShowError(const std::string& text) {
  platform::ShowMessage(text, platform::kCaptionError, MsgButtons::Ok, MsgIcon::Exclamation);
}

std::string Absolute(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  return ec ? path : p.string();
}

// The outcome of a decoded file as ReadSectionFile gives it: a damaged file
// is said here, naming what is wrong, and is refused (1); a file whose read
// failed or whose version is too old has nothing of the reader's own to say
// and is left to the caller's failed-read message (-1).
int ReportRead(const SectionFileResult& r) {
  if (r.ok()) return 0;
  if (r.Status != SectionFileStatus::Corrupt) return -1;
  ShowError(std::string("ﾃﾞｰﾀﾌｧｲﾙの内容が正しくありません。\n") + r.Reason);
  return 1;
}

// A section file chosen by its name: one of another kind is refused with
// its own message (1), unread.
int RefuseOtherKind(const std::string& path) {
  if (HasSectionFileExtension(path)) return 0;
  platform::ShowMessage(kSectionFileExtensionMessage, platform::kCaptionError, MsgButtons::Ok, MsgIcon::None);
  return 1;
}

platform::FileDialogRequest SectionFileRequest(const SectionDocument& doc) {
  platform::FileDialogRequest req;
  req.folder = doc.Files.DataFolder;
  req.filter = kSectionFileFilter;
  req.defaultExt = "tdw";
  return req;
}

// The save question's Yes: save under the current name or ask for one.
// 0 saved, anything else not.
int SaveForQuestion(SectionDocument& doc, DocumentView& view) {
  if (doc.Files.CurrentFileName.empty()) return SaveSectionFileAs(doc, view);
  if (WriteSectionFile(doc) != 0) {
    ShowError(kWriteFailedMessage);
    return -1;
  }
  return 0;
}

// One box for a failed open: the failed read where nothing has been said,
// none after a refusal that said why.
void AfterOpen(SectionDocument& doc, int result, DocumentView& view) {
  if (result == -1) ShowError(kReadFailedMessage);
  if (result != 0) return;
  view.ShowWholeSection();
  view.SetCaption(WindowCaption(doc));
}

}  // namespace

std::string WindowCaption(const SectionDocument& doc) {
  const std::string& name = doc.Files.CurrentFileName;
  return platform::Format("Kelvaro－横断編集(%s)", name.empty() ? kUntitled : name.c_str());
}

std::string CurrentSectionFilePath(const SectionDocument& doc) {
  return doc.Files.DataFolder + doc.Files.CurrentFileName + kExtension;
}

bool HasSectionFileExtension(const std::string& path) {
  std::string ext = kelvaro::FileExtension(path);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext == kExtension;
}

std::vector<RecentFileItem> RecentFileMenu(const SectionDocument& doc) {
  std::vector<RecentFileItem> items(kelvaro::kRecentFileCount);
  for (int k = 0; k < kelvaro::kRecentFileCount; ++k) {
    const std::string& path = doc.Files.RecentFiles[k];
    items[k].Visible = !path.empty();
    if (!path.empty()) items[k].Caption = kelvaro::RecentFileCaption(k, path);
  }
  return items;
}

// ---- Reading and writing ----------------------------------------------------

int ReadSectionFile(SectionDocument& doc, const std::string& path, DocumentView& view) {
  if (const int refused = RefuseOtherKind(path); refused != 0) return refused;
  const std::string full = Absolute(path);
  SectionFileContent content;
  {
    FileSource src(full);
    if (!src.IsOpen()) return -1;
    if (const int read = ReportRead(DecodeSectionFile(src, false, content)); read != 0) return read;
  }

  // The whole file was read: only now does the document change.
  std::string folder, base;
  kelvaro::SplitFilePath(full, folder, base);
  doc.Files.DataFolder = folder;
  doc.Files.CurrentFileName = base;
  doc.Files.LastFileName = base;
  doc.FreeAllSections();
  static_cast<SectionSettings&>(doc) = std::move(content.Settings);
  doc.SectionList = content.SectionList;
  for (std::size_t i = 0; i < content.Sections.size(); ++i) doc.CrossSectionTable[i] = std::move(content.Sections[i]);
  doc.SortSectionsByChainage(1);
  // The document is the file as read: what was on screen before, saved or
  // not at the question, is gone.
  doc.DocumentModified = 0;
  if (doc.Section(0)) {
    doc.SectionList.CurrentSectionIndex = 0;
    doc.LoadWorkingSection(0);
  } else {
    doc.SectionList.CurrentSectionIndex = -1;
    doc.ClearWorkingSection();
  }
  view.SectionListChanged();
  view.ShowWholeSection();
  AddRecentSectionFile(doc, full, view);
  return 0;
}

int WriteSectionFile(const SectionDocument& doc) {
  kelvaro::AtomicFileWriter out;
  if (!out.Open(CurrentSectionFilePath(doc))) return -1;
  if (!EncodeSectionFile(doc, [&](std::string_view piece) { return out.Write(piece); })) {
    out.Abandon();
    return -1;
  }
  return out.Commit() ? 0 : -1;
}

int OpenDataFile(SectionDocument& doc, DocumentView& view) {
  platform::FileDialogRequest req = SectionFileRequest(doc);
  req.title = "ﾌｧｲﾙを開く";
  const std::string& name = doc.Files.CurrentFileName.empty() ? doc.Files.LastFileName : doc.Files.CurrentFileName;
  if (!name.empty() && kelvaro::IsRegularFile(doc.Files.DataFolder + name + kExtension)) req.fileName = name + kExtension;
  auto chosen = platform::FileDialogs().Open(req);
  if (!chosen) return 0;
  return ReadSectionFile(doc, chosen->path, view);
}

int SaveSectionFileAs(SectionDocument& doc, DocumentView& view) {
  platform::FileDialogRequest req = SectionFileRequest(doc);
  req.fileName = (doc.Files.CurrentFileName.empty() ? std::string(kUntitled) : doc.Files.CurrentFileName) + kExtension;
  req.title = "名前を付けて保存";
  req.confirmOverwrite = false;  // asked below, about the file actually written
  auto chosen = platform::FileDialogs().Save(req);
  if (!chosen) return 1;

  // The whole chosen name is kept; only a last extension gives way to .tdw.
  std::string folder, base;
  kelvaro::SplitFilePath(Absolute(chosen->path), folder, base);
  const std::string target = folder + base + kExtension;
  const bool ownFile = !doc.Files.CurrentFileName.empty() && kelvaro::SameFile(target, CurrentSectionFilePath(doc));
  if (!ownFile && kelvaro::IsRegularFile(target) &&
      platform::ShowMessage(kelvaro::OverwriteQuestion(base + kExtension), platform::kCaptionConfirm,
                            MsgButtons::YesNo, MsgIcon::Question, 2) != MsgResult::Yes)
    return 1;

  const std::string oldFolder = doc.Files.DataFolder;
  const std::string oldName = doc.Files.CurrentFileName;
  doc.Files.DataFolder = folder;
  doc.Files.CurrentFileName = base;
  if (WriteSectionFile(doc) != 0) {
    doc.Files.DataFolder = oldFolder;
    doc.Files.CurrentFileName = oldName;
    ShowError(kWriteFailedMessage);
    return -1;
  }
  doc.Files.LastFileName = doc.Files.CurrentFileName;
  view.SetCaption(WindowCaption(doc));
  doc.DocumentModified = 0;
  AddRecentSectionFile(doc, target, view);
  return 0;
}

int ConfirmSaveSections(SectionDocument& doc, DocumentView& view) {
  if (doc.DocumentModified != 1) return 0;
  const MsgResult answer =
      platform::ShowMessage(kSaveQuestion, platform::kCaptionConfirm, MsgButtons::YesNoCancel, MsgIcon::Question);
  if (answer == MsgResult::Cancel) return -1;
  if (answer == MsgResult::Yes && SaveForQuestion(doc, view) != 0) return -1;
  // No: the command goes on without saving. The document stays modified
  // until another one replaces it; a command that then replaces nothing (its
  // dialog cancelled, its file refused) leaves it to be asked about again.
  return 0;
}

int ReadConditions(SectionDocument& doc, DocumentView& view) {
  platform::FileDialogRequest req = SectionFileRequest(doc);
  req.title = "条件を読み込む";
  auto chosen = platform::FileDialogs().Open(req);
  if (!chosen) return 0;
  if (const int refused = RefuseOtherKind(chosen->path); refused != 0) return refused;
  SectionFileContent content;
  {
    FileSource src(chosen->path);
    if (!src.IsOpen()) return -1;
    if (const int read = ReportRead(DecodeSectionFile(src, true, content)); read != 0) return read;
  }
  // The chosen sections of another file name that file's slots: this
  // document keeps its own list. The highlight cache described the other
  // file's screen and is emptied.
  SectionSettings& s = content.Settings;
  const ConversionSettings& mine = doc.Conversion;
  s.Conversion.ChosenSlots = mine.ChosenSlots;
  s.Conversion.ChosenChainages = mine.ChosenChainages;
  s.Conversion.ChosenCount = mine.ChosenCount;
  s.View.HighlightCount = 0;
  static_cast<SectionSettings&>(doc) = std::move(s);
  return 0;
}

int AddRecentSectionFile(SectionDocument& doc, const std::string& path, DocumentView& view) {
  kelvaro::AddRecentFile(doc.Files, path);
  view.RecentFilesChanged();
  return 0;
}

// ---- Handlers ---------------------------------------------------------------

bool NewDocument(SectionDocument& doc, DocumentView& view) {
  if (ConfirmSaveSections(doc, view) != 0) return false;
  doc.FreeAllSections();
  doc.InitDocument();
  doc.ClearWorkingSection();
  doc.DocumentModified = 0;
  view.SectionListChanged();
  view.SetCaption(WindowCaption(doc));
  view.RedrawView();
  return true;
}

void OpenDocument(SectionDocument& doc, DocumentView& view) {
  if (ConfirmSaveSections(doc, view) != 0) return;
  AfterOpen(doc, OpenDataFile(doc, view), view);
}

void OpenRecentDocument(SectionDocument& doc, int k, DocumentView& view) {
  if (k < 0 || k >= kelvaro::kRecentFileCount || doc.Files.RecentFiles[k].empty()) return;
  if (ConfirmSaveSections(doc, view) != 0) return;
  // A copy: reading the file reorders the list.
  const std::string path = doc.Files.RecentFiles[k];
  AfterOpen(doc, ReadSectionFile(doc, path, view), view);
}

void ReadConditionsCommand(SectionDocument& doc, DocumentView& view) {
  if (const int read = ReadConditions(doc, view); read != 0) {
    // One box: the failed read where the reader has said nothing.
    if (read == -1) ShowError(kReadFailedMessage);
    return;
  }
  view.ShowWholeSection();
  doc.DocumentModified = 1;
}

void SaveDocument(SectionDocument& doc, DocumentView& view) {
  if (doc.Files.CurrentFileName.empty()) {
    SaveSectionFileAs(doc, view);
    return;
  }
  if (doc.DocumentModified != 1) return;
  if (WriteSectionFile(doc) != 0) {
    ShowError(kWriteFailedMessage);
    return;
  }
  doc.DocumentModified = 0;
}

void SaveDocumentAs(SectionDocument& doc, DocumentView& view) { SaveSectionFileAs(doc, view); }

bool ExitProgram(SectionDocument& doc, DocumentView& view) {
  const bool go = ConfirmSaveSections(doc, view) == 0;
  SaveSectionFilePaths(doc);
  return go;
}

bool CloseMainWindow(SectionDocument& doc, DocumentView& view) { return ExitProgram(doc, view); }

bool DeleteCurrentSection(SectionDocument& doc, int selected, DocumentView& view) {
  if (!doc.Section(selected)) return false;
  if (platform::ShowMessage("現在の断面を削除しますか？", platform::kCaptionConfirm, MsgButtons::YesNo,
                            MsgIcon::Question) == MsgResult::No)
    return false;
  doc.DeleteSection(selected);
  doc.SortSectionsByChainage(selected);
  // No section is current any more: nothing may be edited or stored back
  // from the copy of the deleted one.
  doc.ClearWorkingSection();
  view.SectionListChanged();
  view.RedrawView();
  return true;
}

// ---- filepath2.env ------------------------------------------------------------

void LoadSectionFilePaths(SectionDocument& doc, const std::string& workingFolder, DocumentView& view) {
  kelvaro::LoadFilePathEnv(doc.Files, workingFolder, kEnvFileName);
  AddRecentSectionFile(doc, "", view);
}

int SaveSectionFilePaths(const SectionDocument& doc) { return kelvaro::SaveFilePathEnv(doc.Files, kEnvFileName); }

}  // namespace tindel
