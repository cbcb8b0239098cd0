// The file-location state: filepath.env, the recent list, and the File
// commands' save question, Save and Save As.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/FileTestSupport.h"
#include "support/RecordingWindow.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/app/FileCommands.h"
#include "common/FileLocations.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/Project.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

using brasko_test::ReadWholeFile;
using brasko_test::RecordingWindow;
using brasko_test::TempFolder;
using brasko_test::WriteWholeFile;
using platform::MsgResult;

using Recent = std::array<std::string, kelvaro::kRecentFileCount>;

TEST(RecentFiles, MoveToTopAndDropTheOldest) {
  kelvaro::FileLocations loc;
  // The recent list is kept newest first in kRecentFileCount slots, so adding five distinct paths
  // from e to a leaves a at index 0 and e at index 4.
  for (const char* p : {"/d/e.pdw", "/d/d.pdw", "/d/c.pdw", "/d/b.pdw", "/d/a.pdw"}) kelvaro::AddRecentFile(loc, p);
  EXPECT_EQ(loc.RecentFiles, (Recent{"/d/a.pdw", "/d/b.pdw", "/d/c.pdw", "/d/d.pdw", "/d/e.pdw"}));
  kelvaro::AddRecentFile(loc, "/d/a.pdw");  // already at the top
  EXPECT_EQ(loc.RecentFiles, (Recent{"/d/a.pdw", "/d/b.pdw", "/d/c.pdw", "/d/d.pdw", "/d/e.pdw"}));
  // Re-adding the entry at index 2 moves it to the top and shifts only the entries above it down
  // one: a and b move, while d and e keep their slots.
  kelvaro::AddRecentFile(loc, "/d/c.pdw");  // the third moves up, the first two down
  EXPECT_EQ(loc.RecentFiles, (Recent{"/d/c.pdw", "/d/a.pdw", "/d/b.pdw", "/d/d.pdw", "/d/e.pdw"}));
  // With every slot full, a new path pushes each entry down and the one in the last slot (e) falls
  // off.
  kelvaro::AddRecentFile(loc, "/d/f.pdw");  // a sixth distinct file drops the oldest
  EXPECT_EQ(loc.RecentFiles, (Recent{"/d/f.pdw", "/d/c.pdw", "/d/a.pdw", "/d/b.pdw", "/d/d.pdw"}));
  // "/D/F.pdw" and "/d/f.pdw" count as different paths, so the new one goes on top and f moves to
  // index 1.
  kelvaro::AddRecentFile(loc, "/D/F.pdw");  // compared byte for byte
  EXPECT_EQ(loc.RecentFiles[1], "/d/f.pdw");
  // An empty path is not added: the top entry stays "/D/F.pdw".
  kelvaro::AddRecentFile(loc, "");
  EXPECT_EQ(loc.RecentFiles[0], "/D/F.pdw");
  // The index passed in is zero-based and the accelerator shows it plus one, so index 2 gives
  // "&3".
  EXPECT_EQ(kelvaro::RecentFileCaption(2, "/d/c.pdw"), "/d/c.pdw (&3)");
}

TEST(FilePathEnv, MissingShortLongAndRoundTrip) {
  TempFolder start;
  kelvaro::FileLocations loc;
  // The start folder is passed without its trailing separator; StartFolder gets it back. With no
  // filepath.env, DataFolder falls back to the start folder and the name and recent list stay
  // empty.
  kelvaro::LoadFilePathEnv(loc, start.path().substr(0, start.path().size() - 1));  // separator added
  EXPECT_EQ(loc.StartFolder, start.path());
  EXPECT_EQ(loc.DataFolder, start.path());
  EXPECT_EQ(loc.LastFileName, "");
  EXPECT_EQ(loc.RecentFiles, Recent{});
  // A return of 1 means nothing was written, because both LastFileName and CurrentFileName are
  // empty.
  EXPECT_EQ(kelvaro::SaveFilePathEnv(loc), 1);  // no file was ever named: nothing written
  EXPECT_FALSE(std::filesystem::exists(start / "filepath.env"));

  // CR LF lines, a name that is not CP932 nor UTF-8 kept as it is, and a
  // file that ends after two recent entries.
  const std::string oddName = "/data/\xe9t\xe9.pdw";
  // The line layout is the data folder, the last file name, then up to five recent paths. CR LF
  // endings are stripped, and the folder gains a trailing '/', so "/data/site" becomes
  // "/data/site/". A file that ends after two recent lines leaves the other three slots empty.
  WriteWholeFile(start / "filepath.env", "/data/site\r\nplan\r\n/data/plan.pdw\r\n" + oddName + "\r\n");
  kelvaro::LoadFilePathEnv(loc, start.path());
  EXPECT_EQ(loc.DataFolder, "/data/site/");
  EXPECT_EQ(loc.LastFileName, "plan");
  EXPECT_EQ(loc.RecentFiles, (Recent{"/data/plan.pdw", oddName, "", "", ""}));

  // An over-long line is ignored without shifting the lines after it.
  WriteWholeFile(start / "filepath.env",
                 std::string(600, 'x') + "\n" + std::string(300, 'y') + "\n/r1.pdw\n/r2.pdw\n/r3.pdw\n/r4.pdw\n/r5.pdw");
  kelvaro::LoadFilePathEnv(loc, start.path());
  EXPECT_EQ(loc.DataFolder, start.path());
  EXPECT_EQ(loc.LastFileName, "");
  EXPECT_EQ(loc.RecentFiles, (Recent{"/r1.pdw", "/r2.pdw", "/r3.pdw", "/r4.pdw", "/r5.pdw"}));

  // Written back: data folder, current (else last) name, five entries, LF.
  loc.DataFolder = "/data/site/";
  loc.LastFileName = "plan";
  loc.RecentFiles[4] = "";
  // A return of 0 means the file was written. Each of the seven lines ends in LF, so the emptied
  // fifth slot shows up as the final "\n\n".
  ASSERT_EQ(kelvaro::SaveFilePathEnv(loc), 0);
  EXPECT_EQ(ReadWholeFile(start / "filepath.env"), "/data/site/\nplan\n/r1.pdw\n/r2.pdw\n/r3.pdw\n/r4.pdw\n\n");
  // When CurrentFileName is set, it is written in place of LastFileName, so a fresh load reads it
  // back as LastFileName "now".
  loc.CurrentFileName = "now";
  ASSERT_EQ(kelvaro::SaveFilePathEnv(loc), 0);
  kelvaro::FileLocations again;
  kelvaro::LoadFilePathEnv(again, start.path());
  EXPECT_EQ(again.LastFileName, "now");
  EXPECT_EQ(again.DataFolder, "/data/site/");
  EXPECT_EQ(again.RecentFiles, loc.RecentFiles);
}

TEST(FilePaths, SplittingAndExtensions) {
  std::string folder, name;
  // The split happens at the last '/', which the folder keeps. Only the final extension is
  // dropped, so "plan.old.pdw" gives the name "plan.old".
  kelvaro::SplitFilePath("/a/b/plan.old.pdw", folder, name);
  EXPECT_EQ(folder, "/a/b/");
  EXPECT_EQ(name, "plan.old");
  kelvaro::SplitFilePath("plan", folder, name);
  EXPECT_EQ(folder, "");
  EXPECT_EQ(name, "plan");
  // The extension check looks only at the final component and ignores case. Dots in folder names
  // do not count, ".pdwx" fails, and a bare ".pdw" with no stem fails.
  EXPECT_TRUE(kelvaro::HasDataFileExtension("/a/x.PDW"));
  EXPECT_TRUE(kelvaro::HasDataFileExtension("/a.b/x.Pdw"));
  EXPECT_FALSE(kelvaro::HasDataFileExtension("/a.pdw/x"));
  EXPECT_FALSE(kelvaro::HasDataFileExtension("/a/x.pdwx"));
  EXPECT_FALSE(kelvaro::HasDataFileExtension("/a/.pdw"));
}

// ---- The save question, Save and Save As -----------------------------------

class FileCommandsTest : public ::testing::Test {
 protected:
  // Saves land in the separate data folder. The project starts marked as modified, so
  // ConfirmSaveChanges asks its question unless a test clears the flag.
  void SetUp() override {
    kelvaro::LoadFilePathEnv(loc, start.path());
    loc.DataFolder = data.path();
    DefaultConditions(p);
    p.ModifiedFlag = 1;
  }
  TempFolder start, data;
  kelvaro::FileLocations loc;
  RecordingWindow window;
  Project p;
  // Each Expect queues the answer for the next message box or file dialog, optionally checking its
  // text and caption; shown() records what was displayed.
  platform_test::PlatformDoubles doubles;
};

TEST_F(FileCommandsTest, QuestionOnlyWhenModifiedAndCancelStops) {
  p.ModifiedFlag = 0;
  // ConfirmSaveChanges returns 0 to let the command go on and -1 to stop it. It asks nothing while
  // ModifiedFlag is 0.
  EXPECT_EQ(window.Apply(ConfirmSaveChanges(p, loc)), 0);
  EXPECT_TRUE(doubles.messages.shown().empty());

  p.ModifiedFlag = 1;
  doubles.messages.Expect(MsgResult::Cancel, "ﾃﾞｰﾀが変更されています。保存終了しますか？", "確認");
  EXPECT_EQ(window.Apply(ConfirmSaveChanges(p, loc)), -1);
  EXPECT_EQ(p.ModifiedFlag, 1);
  EXPECT_EQ(doubles.messages.shown()[0].buttons, platform::MsgButtons::YesNoCancel);
  EXPECT_EQ(doubles.messages.shown()[0].icon, platform::MsgIcon::Question);

  // No lets the command go on unsaved; the project stays changed until the
  // command replaces it.
  doubles.messages.Expect(MsgResult::No);
  EXPECT_EQ(window.Apply(ConfirmSaveChanges(p, loc)), 0);
  EXPECT_EQ(p.ModifiedFlag, 1);
  EXPECT_TRUE(data.Entries().empty());
}

TEST_F(FileCommandsTest, YesSavesATitledProject) {
  loc.CurrentFileName = "site";
  doubles.messages.Expect(MsgResult::Yes);
  EXPECT_EQ(window.Apply(ConfirmSaveChanges(p, loc)), 0);
  EXPECT_EQ(p.ModifiedFlag, 0);
  // Yes writes DataFolder + CurrentFileName + ".pdw" with the same bytes EncodeDataFile gives,
  // then clears the flag.
  EXPECT_EQ(ReadWholeFile(data / "site.pdw"), EncodeDataFile(p));
}

TEST_F(FileCommandsTest, AFailedOrCancelledSaveStopsTheCommand) {
  // Untitled: Yes opens Save As; cancelling it keeps the changes.
  doubles.messages.Expect(MsgResult::Yes);
  // A nullopt answer is a cancelled Save As dialog; with an untitled project it turns Yes into a
  // stop (-1).
  doubles.files.ExpectSave(std::nullopt);
  EXPECT_EQ(window.Apply(ConfirmSaveChanges(p, loc)), -1);
  EXPECT_EQ(p.ModifiedFlag, 1);

  // Titled, but the folder is gone: the write fails, the message is shown.
  loc.CurrentFileName = "site";
  // The folder does not exist, so the write fails. An error box with an exclamation icon follows,
  // the result is -1, and the flag stays set.
  loc.DataFolder = data / "gone/";
  doubles.messages.Expect(MsgResult::Yes);
  doubles.messages.Expect(MsgResult::Ok, "ﾌｧｲﾙの書き込みに失敗しました。", "ｴﾗｰ");
  EXPECT_EQ(window.Apply(ConfirmSaveChanges(p, loc)), -1);
  EXPECT_EQ(p.ModifiedFlag, 1);
  EXPECT_EQ(doubles.messages.shown().back().icon, platform::MsgIcon::Exclamation);
}

TEST_F(FileCommandsTest, SaveAsKeepsTheWholeNameAndAsksBeforeReplacing) {
  doubles.files.ExpectSave(data / "plan.old.pdw");
  // SaveDataFileAs returns 0 when saved, 1 when the dialog is cancelled or the overwrite is
  // declined, and -1 when the write fails. On success the chosen name, minus its last extension,
  // becomes both the current and the last name; its folder becomes the data folder; the caption is
  // updated; and the path goes to the top of both recent lists.
  ASSERT_EQ(window.Apply(SaveDataFileAs(p, loc)), 0);
  const auto& req = doubles.files.shown()[0].request;
  EXPECT_EQ(req.fileName, "無題.pdw");
  EXPECT_EQ(req.folder, data.path());
  EXPECT_EQ(req.defaultExt, "pdw");
  EXPECT_EQ(req.filter, "「ﾃﾞｰﾀﾌｧｲﾙ (*.pdw)」|*.PDW");
  EXPECT_TRUE(std::filesystem::exists(data / "plan.old.pdw"));
  EXPECT_FALSE(std::filesystem::exists(data / "plan.pdw"));
  EXPECT_EQ(loc.CurrentFileName, "plan.old");
  EXPECT_EQ(loc.LastFileName, "plan.old");
  EXPECT_EQ(loc.DataFolder, data.path());
  EXPECT_EQ(window.caption, "Kelvaro－plan.old");
  EXPECT_EQ(loc.RecentFiles[0], data / "plan.old.pdw");
  EXPECT_EQ(window.recent[0], data / "plan.old.pdw");
  EXPECT_EQ(p.ModifiedFlag, 0);

  // Saving over its own file asks nothing.
  doubles.files.ExpectSave(data / "plan.old.pdw");
  ASSERT_EQ(window.Apply(SaveDataFileAs(p, loc)), 0);
  // Once the project is titled, the dialog proposes the current name plus ".pdw", and choosing
  // that same file skips the overwrite question.
  EXPECT_EQ(doubles.files.shown()[1].request.fileName, "plan.old.pdw");
  EXPECT_TRUE(doubles.messages.shown().empty());

  // Another existing file: No leaves everything as it was; a chosen
  // extension other than .pdw is replaced.
  WriteWholeFile(data / "other.pdw", "someone else's project");
  p.ModifiedFlag = 1;
  // The chosen ".txt" is replaced by ".pdw", so the question is about other.pdw. Answering No
  // returns 1 and leaves the file, the names and the flag as they were.
  doubles.files.ExpectSave(data / "other.txt");
  doubles.messages.Expect(MsgResult::No, "other.pdw は既に存在します。上書きしますか？", "確認");
  EXPECT_EQ(window.Apply(SaveDataFileAs(p, loc)), 1);
  EXPECT_EQ(ReadWholeFile(data / "other.pdw"), "someone else's project");
  EXPECT_EQ(loc.CurrentFileName, "plan.old");
  EXPECT_EQ(p.ModifiedFlag, 1);

  doubles.files.ExpectSave(data / "other.pdw");
  doubles.messages.Expect(MsgResult::Yes, "other.pdw");
  EXPECT_EQ(window.Apply(SaveDataFileAs(p, loc)), 0);
  EXPECT_EQ(ReadWholeFile(data / "other.pdw"), EncodeDataFile(p));
  EXPECT_EQ(loc.CurrentFileName, "other");
}

TEST_F(FileCommandsTest, SaveAsFailureRestoresTheNames) {
  loc.CurrentFileName = "site";
  doubles.files.ExpectSave(data / "missing/x.pdw");
  doubles.messages.Expect(MsgResult::Ok, "ﾌｧｲﾙの書き込みに失敗しました。", "ｴﾗｰ");
  // A failed write restores every name and the folder to their values before the dialog and makes
  // no call on the window, so the caption and recent list stay unchanged.
  EXPECT_EQ(window.Apply(SaveDataFileAs(p, loc)), -1);
  EXPECT_EQ(loc.CurrentFileName, "site");
  EXPECT_EQ(loc.DataFolder, data.path());
  EXPECT_EQ(loc.LastFileName, "");
  EXPECT_EQ(p.ModifiedFlag, 1);
  EXPECT_TRUE(window.calls.empty());
}

TEST_F(FileCommandsTest, SaveWritesOnlyAModifiedTitledProject) {
  loc.CurrentFileName = "site";
  p.ModifiedFlag = 0;
  // SaveDataFile returns 0 both when it skips an unmodified titled project and when it writes a
  // modified one.
  EXPECT_EQ(window.Apply(SaveDataFile(p, loc)), 0);
  EXPECT_FALSE(std::filesystem::exists(data / "site.pdw"));
  p.ModifiedFlag = 1;
  EXPECT_EQ(window.Apply(SaveDataFile(p, loc)), 0);
  EXPECT_TRUE(std::filesystem::exists(data / "site.pdw"));
  EXPECT_EQ(p.ModifiedFlag, 0);
  // Untitled: Save goes through Save As even when nothing changed.
  loc.CurrentFileName.clear();
  doubles.files.ExpectSave(std::nullopt);
  // A cancelled dialog gives 1.
  EXPECT_EQ(window.Apply(SaveDataFile(p, loc)), 1);
}

// A loaded file replaces the project but for what the file does not hold.
TEST_F(FileCommandsTest, LoadKeepsTheDetourNetworkHaulLayersAndFlag) {
  Project other;
  DefaultConditions(other);
  other.HaulLayerSelect = 0;
  other.HaulDistributionMethod = 0;
  // The file is written with haul settings that differ from p's, to show they are not taken from
  // the file.
  ASSERT_EQ(WriteDataFile(other, data / "other.pdw"), 0);
  p.DetourDistance[1][2] = 42.0;
  p.HaulLayerSelect = 1;
  p.HaulLayerSwitches[3] = 1;
  p.HaulDistributionMethod = 1;
  p.ModifiedFlag = 1;
  p.Design.MeshWidthI = 99.0;
  // Mode 0 replaces the design from the file but keeps p's DetourDistance, haul layer choice and
  // switches, distribution method and ModifiedFlag. It sets the current name and puts the path at
  // the top of the recent list.
  EXPECT_EQ(window.Apply(LoadDataFile(p, loc, data / "other.pdw", 0)), 0);
  EXPECT_EQ(p.Design.MeshWidthI, other.Design.MeshWidthI);
  EXPECT_EQ(p.DetourDistance[1][2], 42.0);
  EXPECT_EQ(p.HaulLayerSelect, 1);
  EXPECT_EQ(p.HaulLayerSwitches[3], 1);
  EXPECT_EQ(p.HaulDistributionMethod, 1);
  EXPECT_EQ(p.ModifiedFlag, 1);
  EXPECT_EQ(loc.CurrentFileName, "other");
  EXPECT_EQ(window.recent[0], data / "other.pdw");
}

TEST_F(FileCommandsTest, OpenDialogPresetsTheFileAndReadsTheChoice) {
  loc.LastFileName = "site";
  ASSERT_EQ(WriteDataFile(p, data / "site.pdw"), 0);
  doubles.files.ExpectOpen(std::nullopt);
  // The dialog is preset to LastFileName + ".pdw" in the data folder; a cancelled dialog returns
  // 1.
  EXPECT_EQ(window.Apply(OpenDataFileDialog(p, loc, 0)), 1);
  const auto& req = doubles.files.shown()[0].request;
  EXPECT_EQ(req.title, "ﾌｧｲﾙを開く");
  EXPECT_EQ(req.fileName, "site.pdw");
  EXPECT_EQ(req.folder, data.path());

  doubles.files.ExpectOpen(data / "site.pdw");
  // Mode 1 uses its own title and takes conditions only, so no current name is set.
  EXPECT_EQ(window.Apply(OpenDataFileDialog(p, loc, 1)), 0);
  EXPECT_EQ(doubles.files.shown()[1].request.title, "条件読み込みﾌｧｲﾙを開く");
  EXPECT_EQ(loc.CurrentFileName, "");  // conditions only: no name

  doubles.files.ExpectOpen(data / "site.pdw");
  EXPECT_EQ(window.Apply(OpenDataFileDialog(p, loc, 0)), 0);
  EXPECT_EQ(loc.CurrentFileName, "site");
  // The caption is a fixed prefix plus the current name, or the untitled word when the name is
  // empty.
  EXPECT_EQ(MainWindowCaption(loc), "Kelvaro－site");
  loc.CurrentFileName.clear();
  EXPECT_EQ(MainWindowCaption(loc), "Kelvaro－無題");
}

}  // namespace
}  // namespace brasko
