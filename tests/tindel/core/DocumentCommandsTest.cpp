/*
 * Tests the section editor's document commands against real files in a temporary folder. It covers
 * opening and reading (including damaged, unsorted and unreadable files), saving and save-as, the
 * save question that guards New, Open and Exit, reading conditions from another file, deleting a
 * section, and the recent-file list with its filepath2.env store. Message boxes and file dialogs
 * come from PlatformDoubles, whose expected answers each test queues in the order the command will
 * ask. RecordingView counts what the commands tell the main window. Each fixture test works in a
 * fresh folder that serves as both the start and the data folder and is removed afterwards.
 */
#include "tindel/core/DocumentCommands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "support/PlatformDoubles.h"
#include "SectionFixtures.h"
#include "platform/core/LittleEndian.h"

using namespace tindel;
using namespace tindel::testing;
using platform::MsgIcon;
using platform::MsgResult;
namespace fs = std::filesystem;

namespace {

// Records what the main window was asked to do.
struct RecordingView : DocumentView {
  // Keeps a count of each notification and the last caption, so a test can tell whether a command
  // reached the view at all.
  int listChanges = 0, wholeShows = 0, redraws = 0, recentChanges = 0;
  std::string caption;
  void SectionListChanged() override { ++listChanges; }
  void ShowWholeSection() override { ++wholeShows; }
  void RedrawView() override { ++redraws; }
  void SetCaption(const std::string& c) override { caption = c; }
  void RecentFilesChanged() override { ++recentChanges; }
};

class DocumentCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place and creates the folder, so each test starts with an
    // empty folder of its own.
    std::string tmpl = (fs::temp_directory_path() / "tindel-doc-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    // The trailing slash matters: paths are built by plain concatenation, and DataFolder is
    // compared against this string.
    dir_ = tmpl + "/";
    doc_.Files.StartFolder = dir_;
    doc_.Files.DataFolder = dir_;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static void Put(const std::string& path, const std::string& bytes) {
    // A temporary ofstream: the bytes are flushed and the file is closed at the end of the
    // statement, before the test reads it.
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // Writes a document of three sections (chosen: No.3, No.1) to dir/name.
  std::string WriteSample(const std::string& name) {
    SectionDocument d;
    AddSection(d, "No.1", 20.0);
    AddSection(d, "No.2", 40.0, {0, 1, 12});
    AddSection(d, "No.3", 60.0, {1});
    // Sorting first makes slots 0, 1 and 2 hold No.1, No.2 and No.3, so Choose({2, 0}) picks No.3
    // and then No.1, in that order.
    d.SortSectionsByChainage(0);
    d.SectionList.CurrentSectionIndex = 0;
    Choose(d, {2, 0});
    const std::string path = dir_ + name;
    // The file holds exactly the bytes EncodeSectionFile gives; later tests compare saved and
    // reread documents against that same encoder.
    Put(path, EncodeSectionFile(d));
    return path;
  }

  std::string dir_;
  platform_test::PlatformDoubles doubles_;
  SectionDocument doc_;
  RecordingView view_;
};

}  // namespace

// ---- Reading --------------------------------------------------------------------

TEST_F(DocumentCommandsTest, OpenReadsTheFileAndMakesTheFirstSectionCurrent) {
  const std::string path = WriteSample("site.tdw");
  // The open dialog returns this path; the request it was given is checked at the end of the test.
  doubles_.files.ExpectOpen(path);
  OpenDocument(doc_, view_);
  EXPECT_EQ(Names(doc_), (std::vector<std::string>{"No.1", "No.2", "No.3"}));
  EXPECT_EQ(doc_.SectionList.CurrentSectionIndex, 0);
  // Opening loads section 0 into the working copy. The file name is kept without folder or
  // extension, and the full path goes to the front of the recent list.
  EXPECT_EQ(doc_.WorkingSection.Name, "No.1");
  EXPECT_EQ(doc_.WorkingSection.Lines[1].Count(), 3);
  EXPECT_EQ(doc_.Files.DataFolder, dir_);
  EXPECT_EQ(doc_.Files.CurrentFileName, "site");
  EXPECT_EQ(doc_.Files.LastFileName, "site");
  EXPECT_EQ(doc_.Files.RecentFiles[0], path);
  EXPECT_EQ(view_.caption, "Kelvaro－横断編集(site)");
  EXPECT_GE(view_.wholeShows, 1);
  // The chosen list survives the round trip in its own order, not in sorted order.
  EXPECT_EQ(ChosenNames(doc_), (std::vector<std::string>{"No.3", "No.1"}));

  const auto& req = doubles_.files.shown().at(0).request;
  EXPECT_EQ(req.title, "ﾌｧｲﾙを開く");
  EXPECT_EQ(req.folder, dir_);
  EXPECT_EQ(req.filter, "「ﾃﾞｰﾀﾌｧｲﾙ (*.tdw)」|*.TDW");
  EXPECT_EQ(req.defaultExt, "tdw");
}

TEST_F(DocumentCommandsTest, SectionsStoredOutOfOrderAreSortedWithTheirChosenList) {
  SectionDocument d;
  d.WorkingSection.Name = "far";
  d.WorkingSection.Chainage = 80.0;
  d.StoreWorkingSection(0);
  d.WorkingSection.Name = "near";
  d.WorkingSection.Chainage = 10.0;
  d.StoreWorkingSection(1);
  // Stored at slots 0 and 1 by hand and never sorted, so the file lists far (80) before near (10).
  d.SectionList.CrossSectionCount = 2;  // written unsorted
  // Slot 0 is far. After reading, the chosen list must still name far, although far then sits at
  // slot 1.
  Choose(d, {0});
  const std::string path = dir_ + "unsorted.TDW";
  Put(path, EncodeSectionFile(d));

  // ReadSectionFile returns 0 when the file has been read.
  ASSERT_EQ(ReadSectionFile(doc_, path, view_), 0) << "the extension is compared without regard to case";
  EXPECT_EQ(Names(doc_), (std::vector<std::string>{"near", "far"}));
  EXPECT_EQ(doc_.WorkingSection.Name, "near");
  EXPECT_EQ(ChosenNames(doc_), (std::vector<std::string>{"far"}));
}

TEST_F(DocumentCommandsTest, DamagedFilesLeaveTheOpenDocumentUntouched) {
  const std::string good = WriteSample("good.tdw");
  ASSERT_EQ(ReadSectionFile(doc_, good, view_), 0);
  doc_.DocumentModified = 0;
  // Snapshots of the loaded document; every damaged open below must leave these unchanged.
  const std::string image = EncodeSectionFile(doc_);
  const SectionWorkingCopy working = doc_.WorkingSection;
  const kelvaro::FileLocations files = doc_.Files;

  const std::string bytes = Slurp(good);
  std::string oversized = bytes;
  std::string count;
  // Writes 501 as a 32-bit integer over four bytes at a fixed offset; the reader's message names
  // it as the section count.
  platform::ByteWriter(count).I32(501);
  oversized.replace(21060 + 16, 4, count);
  std::string longLine = bytes;
  std::string n;
  // In the same way, writes 1001 at another fixed offset; the reader's message quotes the number.
  platform::ByteWriter(n).I32(1001);
  longLine.replace(23084 + 364, 4, n);
  std::string tooOld = bytes;
  std::string v;
  // `tooOld` overwrites the first four bytes with 119, a case for which the reader has no message
  // of its own.
  platform::ByteWriter(v).I32(119);
  tooOld.replace(0, 4, v);

  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;  // "" = no message of the reader's own
  };
  // One box for each: the reader's, naming what is wrong, or, where the
  // reader has nothing of its own to say, the failed read.
  const Case cases[] = {
      {"truncated.tdw", bytes.substr(0, bytes.size() - 10), "ﾃﾞｰﾀﾌｧｲﾙの内容が正しくありません。\nﾌｧｲﾙが途中で終わっています。"},
      {"header-only.tdw", bytes.substr(0, 100), "途中で終わっています"},
      {"oversized.tdw", oversized, "断面数(501)"},
      {"longline.tdw", longLine, "1001"},
      {"old.tdw", tooOld, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_ + c.name;
    Put(path, c.bytes);
    const std::size_t shown = doubles_.messages.shown().size();
    // An empty reason makes the expected box the caller's general failed-read message.
    doubles_.messages.Expect(MsgResult::Ok, *c.reason ? c.reason : "ﾌｧｲﾙの読み込みに失敗しました。", "ｴﾗｰ");
    // Each case is opened through recent slot 4, so a successful read would move the path to the
    // front; `before` catches that.
    doc_.Files.RecentFiles[4] = path;
    const kelvaro::FileLocations before = doc_.Files;
    OpenRecentDocument(doc_, 4, view_);
    // The document, working copy, folder and name must all match what was captured before the
    // loop, which shows that nothing was partly read into them.
    EXPECT_EQ(EncodeSectionFile(doc_), image);
    EXPECT_EQ(doc_.WorkingSection, working);
    EXPECT_EQ(doc_.Files.DataFolder, files.DataFolder);
    EXPECT_EQ(doc_.Files.CurrentFileName, files.CurrentFileName);
    EXPECT_EQ(doc_.Files.RecentFiles, before.RecentFiles) << "a file that was not read is not recorded";
    EXPECT_EQ(doubles_.messages.remaining(), 0u);
    // Exactly one box per case, never the reader's reason followed by the failed read as well.
    EXPECT_EQ(doubles_.messages.shown().size(), shown + 1);
  }

  // A folder named like a data file cannot be opened: the caller's message
  // only, none of the reader's own.
  const std::string folder = dir_ + "folder.tdw";
  ASSERT_TRUE(fs::create_directory(folder));
  doubles_.messages.Expect(MsgResult::Ok, "ﾌｧｲﾙの読み込みに失敗しました。", "ｴﾗｰ");
  doc_.Files.RecentFiles[4] = folder;
  OpenRecentDocument(doc_, 4, view_);
  EXPECT_EQ(EncodeSectionFile(doc_), image);
  EXPECT_EQ(doc_.Files.CurrentFileName, files.CurrentFileName);
  EXPECT_EQ(doubles_.messages.remaining(), 0u);
}

TEST_F(DocumentCommandsTest, WrongExtensionIsRefusedWithItsOwnMessage) {
  const std::string path = dir_ + "site.txt";
  Put(path, EncodeSectionFile(doc_));
  // Refused by its name, unread: no failed read follows.
  doubles_.messages.Expect(MsgResult::Ok, "拡張子\"TDW\"のﾌｧｲﾙを選択してください。", "ｴﾗｰ");
  doubles_.files.ExpectOpen(path);
  OpenDocument(doc_, view_);
  ASSERT_EQ(doubles_.messages.shown().size(), 1u);
  // The extension box carries no icon.
  EXPECT_EQ(doubles_.messages.shown()[0].icon, MsgIcon::None);
  // The refused file is not taken as the document's file.
  EXPECT_EQ(doc_.Files.CurrentFileName, "");
}

// A file whose read fails is not said to be damaged or cut short: 開く and
// 条件読み込み show the failed read alone.
TEST_F(DocumentCommandsTest, AReadErrorShowsTheFailedReadAlone) {
  const std::string path = dir_ + "disk.tdw";
  // The system's file of this process's memory: a regular file whose first
  // read fails.
  fs::create_symlink("/proc/self/mem", path);
  // Where opening fails there is no read error to cause, so the test is skipped rather than
  // failed.
  if (!FileSource(path).IsOpen()) GTEST_SKIP() << "no /proc/self/mem to fail a read on";
  const std::string image = EncodeSectionFile(doc_);
  doubles_.messages.Expect(MsgResult::Ok, "ﾌｧｲﾙの読み込みに失敗しました。", "ｴﾗｰ");
  doc_.Files.RecentFiles[0] = path;
  OpenRecentDocument(doc_, 0, view_);
  doubles_.messages.Expect(MsgResult::Ok, "ﾌｧｲﾙの読み込みに失敗しました。", "ｴﾗｰ");
  doubles_.files.ExpectOpen(path);
  // 条件読み込み asks for its file through the open dialog; the read fails in the same way and shows the
  // same single box.
  ReadConditionsCommand(doc_, view_);
  EXPECT_EQ(doubles_.messages.shown().size(), 2u);
  EXPECT_EQ(EncodeSectionFile(doc_), image);
  // Neither failed read marks the document modified.
  EXPECT_EQ(doc_.DocumentModified, 0);
}

// "No" lets the command go on without saving, but the work is lost only when
// another document replaces it: an open that is cancelled or fails leaves the
// document on screen and still modified, so that 終了, 新規 and 開く ask
// again.
TEST_F(DocumentCommandsTest, NoThenAnOpenThatDoesNotHappenKeepsTheDocumentModified) {
  // A .tdw whose content holds no sections, and a file with another extension, serve two of the
  // failures.
  const std::string notSections = dir_ + "notes.tdw";
  Put(notSections, "no sections in here\r\n");
  const std::string otherKind = dir_ + "site.csv";
  Put(otherKind, "No.1\r\n");
  struct Failure {
    const char* what;
    std::function<void(SectionDocument&, RecordingView&)> run;
    std::vector<const char*> boxes;  // after the save question, in order
  };
  const Failure failures[] = {
      {"open dialog cancelled",
       [&](SectionDocument& doc, RecordingView& view) {
         // A cancelled dialog is followed by no further box.
         doubles_.files.ExpectOpen(std::nullopt);
         OpenDocument(doc, view);
       },
       {}},
      {"a file that holds no sections",
       [&](SectionDocument& doc, RecordingView& view) {
         doubles_.files.ExpectOpen(notSections);
         OpenDocument(doc, view);
       },
       {"ﾃﾞｰﾀﾌｧｲﾙの内容が正しくありません。"}},
      {"a file of another kind",
       [&](SectionDocument& doc, RecordingView& view) {
         doubles_.files.ExpectOpen(otherKind);
         OpenDocument(doc, view);
       },
       {kSectionFileExtensionMessage}},
      {"a recent entry that cannot be read",
       [&](SectionDocument& doc, RecordingView& view) {
         doc.Files.RecentFiles[0] = dir_ + "gone.tdw";
         OpenRecentDocument(doc, 0, view);
       },
       {kReadFailedMessage}},
  };
  const std::vector<std::pair<const char*, std::function<void(SectionDocument&, RecordingView&)>>> nextCommands{
      {"終了", [](SectionDocument& doc, RecordingView& view) { EXPECT_FALSE(ExitProgram(doc, view)); }},
      {"新規", [](SectionDocument& doc, RecordingView& view) { EXPECT_FALSE(NewDocument(doc, view)); }},
      {"開く", [](SectionDocument& doc, RecordingView& view) { OpenDocument(doc, view); }}};
  // Every failure is combined with every next command. Each pair runs on a fresh, modified
  // document titled site, so a save taken by mistake would write site.tdw.
  for (const Failure& f : failures) {
    for (const auto& [next, runNext] : nextCommands) {
      SCOPED_TRACE(std::string(f.what) + ", then " + next);
      SectionDocument doc;
      RecordingView view;
      AddSection(doc, "A", 1.0);
      doc.SortSectionsByChainage(0);
      doc.Files.StartFolder = doc.Files.DataFolder = dir_;
      doc.Files.CurrentFileName = "site";
      doc.DocumentModified = 1;
      const std::size_t before = doubles_.messages.shown().size();
      // The save question comes first and is answered No; the failure's own boxes follow in order.
      doubles_.messages.Expect(MsgResult::No, kSaveQuestion, "確認");
      for (const char* box : f.boxes) doubles_.messages.Expect(MsgResult::Ok, box);
      f.run(doc, view);
      EXPECT_EQ(doubles_.messages.shown().size() - before, 1 + f.boxes.size()) << "one box for the failure";
      EXPECT_EQ(doc.SectionList.CrossSectionCount, 1);
      EXPECT_EQ(doc.Files.CurrentFileName, "site");
      EXPECT_EQ(doc.DocumentModified, 1) << "the work on screen is still unsaved";
      // The next command that would drop the document asks again.
      doubles_.messages.Expect(MsgResult::Cancel, kSaveQuestion, "確認");
      // Cancel at the repeated question makes 終了 and 新規 return false and keeps the document. No
      // open dialog is queued for 開く here.
      runNext(doc, view);
      EXPECT_EQ(doc.DocumentModified, 1);
      EXPECT_EQ(doc.SectionList.CrossSectionCount, 1);
      EXPECT_EQ(doubles_.messages.remaining(), 0u);
    }
  }
  EXPECT_FALSE(fs::exists(dir_ + "site.tdw")) << "No never saves";
}

// Once another document has replaced the one the user chose not to save,
// nothing is left to ask about.
TEST_F(DocumentCommandsTest, NoThenAnotherDocumentReplacesItAndNothingIsAskedAgain) {
  const std::string other = WriteSample("other.tdw");
  const std::vector<std::pair<const char*, std::function<void()>>> replacing{
      {"開く",
       [&] {
         doubles_.files.ExpectOpen(other);
         OpenDocument(doc_, view_);
       }},
      {"a recent entry",
       [&] {
         doc_.Files.RecentFiles[2] = other;
         OpenRecentDocument(doc_, 2, view_);
       }},
      {"新規", [&] { EXPECT_TRUE(NewDocument(doc_, view_)); }}};
  for (const auto& [what, run] : replacing) {
    SCOPED_TRACE(what);
    // doc_ is reused across the three replacements; each one starts by adding a section and
    // marking the document modified, then answers No.
    AddSection(doc_, "changed", 99.0);
    doc_.DocumentModified = 1;
    doubles_.messages.Expect(MsgResult::No, kSaveQuestion, "確認");
    run();
    // Once another document is in place the flag is clear, so the following 終了 has nothing to ask.
    EXPECT_EQ(doc_.DocumentModified, 0);
    const std::size_t before = doubles_.messages.shown().size();
    EXPECT_TRUE(ExitProgram(doc_, view_));
    EXPECT_EQ(doubles_.messages.shown().size(), before) << "終了 asks nothing";
  }
}

// ---- Writing ----------------------------------------------------------------------

TEST_F(DocumentCommandsTest, SavedFileReadsBackToTheSameBytes) {
  // doc_ is read from a sample and then saved under the new name b in the same folder.
  ASSERT_EQ(ReadSectionFile(doc_, WriteSample("a.tdw"), view_), 0);
  doc_.DocumentModified = 1;
  doc_.Files.CurrentFileName = "b";
  SaveDocument(doc_, view_);
  EXPECT_EQ(doc_.DocumentModified, 0);
  const std::string written = Slurp(dir_ + "b.tdw");
  // The saved file is byte for byte the encoder's image, and reading it back and encoding again
  // gives the same bytes.
  EXPECT_EQ(written, EncodeSectionFile(doc_));

  SectionDocument again;
  ASSERT_EQ(ReadSectionFile(again, dir_ + "b.tdw", view_), 0);
  EXPECT_EQ(EncodeSectionFile(again), written);
  // No temporary file is left behind.
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir_)) files += e.is_regular_file() ? 1 : 0;
  // Only a.tdw and b.tdw; any other regular file would have been left over from the write.
  EXPECT_EQ(files, 2);
}

TEST_F(DocumentCommandsTest, FailedSaveKeepsTheModifiedFlagAndThePreviousFile) {
  ASSERT_EQ(ReadSectionFile(doc_, WriteSample("keep.tdw"), view_), 0);
  const std::string before = Slurp(dir_ + "keep.tdw");
  doc_.DocumentModified = 1;
  // A data folder that does not exist makes the write fail, while keep.tdw still sits in dir_.
  doc_.Files.DataFolder = dir_ + "missing/";
  doubles_.messages.Expect(MsgResult::Ok, "ﾌｧｲﾙの書き込みに失敗しました。", "ｴﾗｰ");
  SaveDocument(doc_, view_);
  EXPECT_EQ(doc_.DocumentModified, 1);
  EXPECT_EQ(Slurp(dir_ + "keep.tdw"), before);
}

TEST_F(DocumentCommandsTest, SaveAsKeepsTheWholeNameAndAsksBeforeReplacingAnotherFile) {
  AddSection(doc_, "A", 1.0);
  doc_.SortSectionsByChainage(0);
  doc_.DocumentModified = 1;

  // The chosen name has two dots. Only the final extension is dropped, so the document becomes
  // plan.old rather than plan.
  doubles_.files.ExpectSave(dir_ + "plan.old.tdw");
  SaveDocumentAs(doc_, view_);
  EXPECT_TRUE(fs::exists(dir_ + "plan.old.tdw"));
  EXPECT_FALSE(fs::exists(dir_ + "plan.tdw"));
  EXPECT_EQ(doc_.Files.CurrentFileName, "plan.old");
  EXPECT_EQ(doc_.Files.LastFileName, "plan.old");
  EXPECT_EQ(doc_.Files.RecentFiles[0], dir_ + "plan.old.tdw") << "the path actually written";
  EXPECT_EQ(doc_.DocumentModified, 0);
  EXPECT_EQ(view_.caption, "Kelvaro－横断編集(plan.old)");
  const auto& req = doubles_.files.shown().at(0).request;
  EXPECT_EQ(req.fileName, "無題.tdw");
  // The dialog suggests 無題.tdw for an untitled document and does not confirm overwriting on its
  // own; the command asks its own question below.
  EXPECT_FALSE(req.confirmOverwrite);

  // Another existing file: the user is asked; No writes nothing.
  Put(dir_ + "other.tdw", "precious");
  doc_.DocumentModified = 1;
  doubles_.files.ExpectSave(dir_ + "other.tdw");
  // Answering No to replacing another existing file returns 1, writes nothing, and keeps the old
  // name and flag.
  doubles_.messages.Expect(MsgResult::No, "other.tdw", "確認");
  EXPECT_EQ(SaveSectionFileAs(doc_, view_), 1);
  EXPECT_EQ(Slurp(dir_ + "other.tdw"), "precious");
  EXPECT_EQ(doc_.Files.CurrentFileName, "plan.old");
  EXPECT_EQ(doc_.DocumentModified, 1);

  doubles_.files.ExpectSave(dir_ + "other.tdw");
  doubles_.messages.Expect(MsgResult::Yes, "other.tdw", "確認");
  // Yes writes the file and returns 0; from here on the document's name is other.
  EXPECT_EQ(SaveSectionFileAs(doc_, view_), 0);
  EXPECT_EQ(Slurp(dir_ + "other.tdw"), EncodeSectionFile(doc_));

  // Its own file again: no question.
  doubles_.files.ExpectSave(dir_ + "other.tdw");
  // Saving over the document's own current file asks nothing; no message is queued for it.
  EXPECT_EQ(SaveSectionFileAs(doc_, view_), 0);

  // A failed write restores the names.
  doubles_.files.ExpectSave(dir_ + "nowhere/x.tdw");
  doubles_.messages.Expect(MsgResult::Ok, "ﾌｧｲﾙの書き込みに失敗しました。");
  doc_.DocumentModified = 1;
  // A failed write returns -1; the name, folder and flag go back to what they were before the
  // dialog.
  EXPECT_EQ(SaveSectionFileAs(doc_, view_), -1);
  EXPECT_EQ(doc_.Files.CurrentFileName, "other");
  EXPECT_EQ(doc_.Files.DataFolder, dir_);
  EXPECT_EQ(doc_.DocumentModified, 1);
}

// ---- The save question ---------------------------------------------------------------

TEST_F(DocumentCommandsTest, SaveQuestionProceedsOnlyWhenTheWorkIsSafe) {
  // Each row is one path through the save question that NewDocument asks: whether the command
  // proceeds, the flag left behind, and whether the target file ends up written.
  enum class Dialog { None, Cancel, Choose };
  struct Case {
    const char* what;
    bool modified;
    bool titled;
    bool folderExists;
    std::optional<MsgResult> answer;
    Dialog dialog;
    bool proceeds;
    int flagAfter;
    bool written;
  };
  const Case cases[] = {
      {"unmodified: no question", false, true, true, std::nullopt, Dialog::None, true, 0, false},
      {"cancel", true, true, true, MsgResult::Cancel, Dialog::None, false, 1, false},
      {"no: changes dropped", true, true, true, MsgResult::No, Dialog::None, true, 0, false},
      {"yes, titled, saved", true, true, true, MsgResult::Yes, Dialog::None, true, 0, true},
      {"yes, titled, save failed", true, true, false, MsgResult::Yes, Dialog::None, false, 1, false},
      {"yes, untitled, dialog cancelled", true, false, true, MsgResult::Yes, Dialog::Cancel, false, 1, false},
      {"yes, untitled, saved as", true, false, true, MsgResult::Yes, Dialog::Choose, true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh doubles for each case, so one row's queued answers cannot carry into the next.
    platform_test::PlatformDoubles doubles;
    SectionDocument doc;
    RecordingView view;
    AddSection(doc, "A", 1.0);
    doc.SortSectionsByChainage(0);
    // A missing folder makes the titled save fail.
    doc.Files.DataFolder = c.folderExists ? dir_ : dir_ + "missing/";
    doc.Files.CurrentFileName = c.titled ? "titled" : "";
    doc.DocumentModified = c.modified ? 1 : 0;
    // The file a save would produce: the titled name, or the name the save dialog returns.
    const std::string target = c.titled ? dir_ + "titled.tdw" : dir_ + "chosen.tdw";
    std::error_code ec;
    // Removed first, so `written` reflects only this case.
    fs::remove(target, ec);
    if (c.answer) doubles.messages.Expect(*c.answer, "ﾃﾞｰﾀが変更されています。保存終了しますか？", "確認");
    if (c.answer == MsgResult::Yes && c.titled && !c.folderExists)
      doubles.messages.Expect(MsgResult::Ok, "ﾌｧｲﾙの書き込みに失敗しました。");
    if (c.dialog == Dialog::Cancel) doubles.files.ExpectSave(std::nullopt);
    if (c.dialog == Dialog::Choose) doubles.files.ExpectSave(target);

    const bool proceeded = NewDocument(doc, view);
    EXPECT_EQ(proceeded, c.proceeds);
    // A command that proceeds has emptied the document, so its flag is 0 whatever the answer;
    // otherwise the row's flag applies.
    EXPECT_EQ(doc.DocumentModified, c.proceeds ? 0 : c.flagAfter);
    EXPECT_EQ(doc.SectionList.CrossSectionCount, c.proceeds ? 0 : 1) << "New only after the question";
    EXPECT_EQ(fs::exists(target), c.written);
    if (c.answer) {
      // The save question is the first box and carries the question icon.
      EXPECT_EQ(doubles.messages.shown().at(0).icon, MsgIcon::Question);
    }
  }
}

TEST_F(DocumentCommandsTest, NewEmptiesTheDocumentButKeepsTheFileNames) {
  ASSERT_EQ(ReadSectionFile(doc_, WriteSample("site.tdw"), view_), 0);
  // A changed setting shows that New resets the conversion settings to their default interval of
  // 20.
  doc_.Conversion.GridInterval = 5.0;
  ASSERT_TRUE(NewDocument(doc_, view_));
  EXPECT_EQ(doc_.SectionList.CrossSectionCount, 0);
  EXPECT_EQ(doc_.Section(0), nullptr);
  EXPECT_EQ(doc_.WorkingSection.Name, "");
  EXPECT_EQ(doc_.Conversion.GridInterval, 20.0);
  EXPECT_EQ(doc_.Files.CurrentFileName, "");
  // New clears the current name, so the caption shows 無題, but keeps the last file name.
  EXPECT_EQ(doc_.Files.LastFileName, "site");
  EXPECT_EQ(view_.caption, "Kelvaro－横断編集(無題)");
}

// ---- Read conditions ----------------------------------------------------------------

TEST_F(DocumentCommandsTest, ReadConditionsTakesTheSettingsButKeepsSectionsAndChoice) {
  SectionDocument other;
  other.Conversion.GridInterval = 7.5;
  other.Conversion.Orientation = 3;
  Choose(other, {0, 1, 2, 3});
  // The other file holds settings of every kind: conversion, chosen list, soil rates and view.
  other.SoilLayers.RateAfterHaul[1] = 1.3;
  other.View.HighlightCount = 5;
  const std::string otherPath = dir_ + "other.tdw";
  Put(otherPath, EncodeSectionFile(other));

  ASSERT_EQ(ReadSectionFile(doc_, WriteSample("mine.tdw"), view_), 0);
  doc_.DocumentModified = 0;
  doubles_.files.ExpectOpen(otherPath);
  ReadConditionsCommand(doc_, view_);
  EXPECT_EQ(doc_.Conversion.GridInterval, 7.5);
  EXPECT_EQ(doc_.Conversion.Orientation, 3);
  EXPECT_EQ(doc_.SoilLayers.RateAfterHaul[1], 1.3);
  // Conversion settings and soil rates are taken, but HighlightCount is not: it reads 0 rather
  // than the other file's 5.
  EXPECT_EQ(doc_.View.HighlightCount, 0);
  EXPECT_EQ(Names(doc_), (std::vector<std::string>{"No.1", "No.2", "No.3"}));
  // The sections and the chosen list stay this document's own, although the other file chose four
  // slots. The name stays mine, and the document is marked modified.
  EXPECT_EQ(ChosenNames(doc_), (std::vector<std::string>{"No.3", "No.1"}));
  EXPECT_EQ(doc_.Files.CurrentFileName, "mine");
  EXPECT_EQ(doc_.DocumentModified, 1);
  EXPECT_EQ(doubles_.files.shown().at(0).request.title, "条件を読み込む");
}

// ---- Delete ----------------------------------------------------------------------------

TEST_F(DocumentCommandsTest, DeleteAsksThenDropsTheSectionEverywhere) {
  ASSERT_EQ(ReadSectionFile(doc_, WriteSample("site.tdw"), view_), 0);
  doc_.DocumentModified = 0;
  doubles_.messages.Expect(MsgResult::No, "現在の断面を削除しますか？", "確認");
  // No declines, returns false and keeps all three sections.
  EXPECT_FALSE(DeleteCurrentSection(doc_, 0, view_));
  EXPECT_EQ(doc_.SectionList.CrossSectionCount, 3);

  doubles_.messages.Expect(MsgResult::Yes, "現在の断面を削除しますか？", "確認");
  // Index 0 is No.1, which leaves both the section list and the chosen list. The current index
  // becomes -1 and the working copy is emptied.
  EXPECT_TRUE(DeleteCurrentSection(doc_, 0, view_));
  EXPECT_EQ(Names(doc_), (std::vector<std::string>{"No.2", "No.3"}));
  EXPECT_EQ(ChosenNames(doc_), (std::vector<std::string>{"No.3"}));
  EXPECT_EQ(doc_.SectionList.CurrentSectionIndex, -1);
  EXPECT_EQ(doc_.WorkingSection.Name, "");
  EXPECT_EQ(doc_.DocumentModified, 1);

  // The deletion is saved by Save.
  SaveDocument(doc_, view_);
  // SaveDocument writes to site.tdw, the name taken when the sample was read; reading it back
  // shows that No.1 is gone.
  SectionDocument back;
  ASSERT_EQ(ReadSectionFile(back, dir_ + "site.tdw", view_), 0);
  EXPECT_EQ(Names(back), (std::vector<std::string>{"No.2", "No.3"}));
}

// ---- Recent files and filepath2.env ----------------------------------------------------

TEST_F(DocumentCommandsTest, RecentFilesMoveToTheFrontAndDropTheOldest) {
  doc_.Files.RecentFiles = {"/a.tdw", "/b.tdw", "/c.tdw", "/d.tdw", "/e.tdw"};
  // An entry already in the list moves to the front, and the entries before it shift down one
  // place; the list keeps five entries.
  AddRecentSectionFile(doc_, "/c.tdw", view_);
  EXPECT_EQ(doc_.Files.RecentFiles, (std::array<std::string, 5>{"/c.tdw", "/a.tdw", "/b.tdw", "/d.tdw", "/e.tdw"}));
  // A new path pushes /e.tdw, the last entry, off the end.
  AddRecentSectionFile(doc_, "/new.tdw", view_);
  EXPECT_EQ(doc_.Files.RecentFiles, (std::array<std::string, 5>{"/new.tdw", "/c.tdw", "/a.tdw", "/b.tdw", "/d.tdw"}));
  const auto menu = RecentFileMenu(doc_);
  EXPECT_TRUE(menu[1].Visible);
  // Menu captions number the entries from 1 with an accelerator, so index 1 shows &2.
  EXPECT_EQ(menu[1].Caption, "/c.tdw (&2)");
}

TEST_F(DocumentCommandsTest, EnvFileRemembersFolderLastFileAndRecentFiles) {
  doc_.Files.DataFolder = "/data/sites/";
  doc_.Files.CurrentFileName = "";
  doc_.Files.LastFileName = "";
  // Returns 1 and writes no file while both the current and the last file names are empty.
  EXPECT_EQ(SaveSectionFilePaths(doc_), 1) << "nothing to remember";
  EXPECT_FALSE(fs::exists(dir_ + "filepath2.env"));

  doc_.Files.LastFileName = "last";
  doc_.Files.RecentFiles = {"/data/sites/last.tdw", "", "/x.tdw", "", ""};
  ASSERT_EQ(SaveSectionFilePaths(doc_), 0);
  // One line per item, each ending in LF: the folder, the last name, then all five recent entries,
  // empty ones included.
  EXPECT_EQ(Slurp(dir_ + "filepath2.env"), "/data/sites/\nlast\n/data/sites/last.tdw\n\n/x.tdw\n\n\n");

  SectionDocument fresh;
  RecordingView view;
  // Loading from dir_ makes it the start folder. The current name stays empty, and the view is
  // told once that the recent list changed.
  LoadSectionFilePaths(fresh, dir_, view);
  EXPECT_EQ(fresh.Files.StartFolder, dir_);
  EXPECT_EQ(fresh.Files.DataFolder, "/data/sites/");
  EXPECT_EQ(fresh.Files.LastFileName, "last");
  EXPECT_EQ(fresh.Files.CurrentFileName, "");
  EXPECT_EQ(fresh.Files.RecentFiles, doc_.Files.RecentFiles);
  EXPECT_EQ(view.recentChanges, 1);

  // Two lines only (CR LF): no recent files.
  Put(dir_ + "filepath2.env", "/d/\r\nname\r\n");
  SectionDocument two;
  // CR LF line ends are accepted and stripped.
  LoadSectionFilePaths(two, dir_, view);
  EXPECT_EQ(two.Files.DataFolder, "/d/");
  EXPECT_EQ(two.Files.LastFileName, "name");
  for (const auto& r : two.Files.RecentFiles) EXPECT_EQ(r, "");

  // Missing file: the working folder is the data folder.
  fs::remove(dir_ + "filepath2.env");
  SectionDocument none;
  LoadSectionFilePaths(none, dir_, view);
  EXPECT_EQ(none.Files.DataFolder, dir_);
}

TEST_F(DocumentCommandsTest, ExitAndCloseWriteTheEnvFileEvenWhenCancelled) {
  doc_.Files.LastFileName = "site";
  doc_.DocumentModified = 1;
  doubles_.messages.Expect(MsgResult::Cancel, "保存終了しますか");
  // Cancel keeps the main window open and the work modified, yet filepath2.env is still written.
  EXPECT_FALSE(CloseMainWindow(doc_, view_));
  EXPECT_EQ(doc_.DocumentModified, 1);
  EXPECT_TRUE(fs::exists(dir_ + "filepath2.env"));
  fs::remove(dir_ + "filepath2.env");

  doubles_.messages.Expect(MsgResult::No, "保存終了しますか");
  // No lets the program exit, and the file is written again after being removed.
  EXPECT_TRUE(ExitProgram(doc_, view_));
  EXPECT_TRUE(fs::exists(dir_ + "filepath2.env"));
}
