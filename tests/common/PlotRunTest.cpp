/*
 * Tests PlotRunFiles and FinishPlotRun in a fresh folder per test, with the program runner and
 * message boxes replaced by the PlatformDoubles test doubles. A run goes BeginRun, then Open or
 * OpenNamed per sheet with a PlotWriter, then primitives and the PL 999 end record, then
 * FinishPlotRun. FinishPlotRun either writes DirPath2.inf and starts the plotter, or shows a
 * message and deletes the run's files. The tests check the hand-off file's bytes, which older plot
 * files are gone before the plotter starts, that a failed run starts nothing, and that no call
 * changes the current folder.
 */
#include "common/PlotRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/PlatformDoubles.h"
#include "common/PlotWriter.h"
#include "platform/core/Cp932.h"

namespace fs = std::filesystem;

namespace kelvaro {
namespace {

// Binary mode keeps CR LF and CP932 bytes as they are on disk, so comparisons are exact; a missing
// file reads as an empty string.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class PlotRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep parallel processes and tests apart, and remove_all
    // clears what an earlier run of the same test left behind.
    folder_ = fs::temp_directory_path() /
              ("kelvaro_plotrun_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // Saved so TearDown can check that no run moved the process's current folder.
    cwd_ = fs::current_path();
  }
  void TearDown() override {
    EXPECT_EQ(fs::current_path(), cwd_);  // nothing changes the current folder
    fs::remove_all(folder_);
  }

  // Writes `sheets` plot files, each with one line.
  void Draw(PlotRunFiles& files, PlotWriter& plot, int sheets) {
    // A later Draw on the same PlotRunFiles starts a new run, which is how the tests see what a
    // run does with the files of the one before.
    files.BeginRun();
    for (int n = 0; n < sheets; ++n) {
      ASSERT_EQ(files.Open(plot, n, "sheet"), 0);
      // Sheet n draws from (0, 0) to (n, n), so sheet 1 comes out as DL0,0,100,100 in hundredths;
      // the PL 999 after it is the end record, and without it FinishPlotRun refuses the run.
      PlotLine(plot, 0, 0, n, n, 1, 0, 1, 1);
      PlotPL(plot, 0, 0, 999);
    }
  }

  // DirPath2.inf is the file FinishPlotRun writes for the plotter to read.
  std::string HandOff() const { return ReadBytes(folder_ / "DirPath2.inf"); }
  bool Exists(const char* name) const { return fs::exists(folder_ / name); }

  fs::path folder_;
  fs::path cwd_;
  platform_test::PlatformDoubles doubles_;
};

TEST_F(PlotRunTest, HandsTheFilesToThePlotter) {
  PlotRunFiles files(folder_);
  PlotWriter plot;
  std::string seen;
  // The callback reads the hand-off at the moment the plotter would start, so `seen` holds what
  // the plotter would find.
  doubles_.runner.OnRun([&](const platform_test::RunRequest&) { seen = HandOff(); });

  Draw(files, plot, 2);
  EXPECT_EQ(FinishPlotRun(files, plot), PlotRunResult::kPlotted);
  ASSERT_EQ(doubles_.runner.runs().size(), 1u);
  EXPECT_EQ(doubles_.runner.runs()[0].commandLine, "Drevik.exe");
  EXPECT_EQ(doubles_.runner.runs()[0].workingFolder, folder_.string());
  EXPECT_EQ(seen, folder_.string() + "/\r\n");  // two files: the folder only
  // The title line, the PS1,1,1 header written by Open, sheet 1's line and the end record, each
  // ended with CR LF.
  EXPECT_EQ(ReadBytes(folder_ / "pdata001.PLT"),
            "sheet\r\nPS1,1,1\r\nDL0,0,100,100,100,0,1,1\r\nPL0,0,999\r\n");

  // One file: its name on the second line, in lower case.
  Draw(files, plot, 1);
  // The second run rewrites the hand-off, and the callback replaces `seen`.
  EXPECT_EQ(FinishPlotRun(files, plot), PlotRunResult::kPlotted);
  EXPECT_EQ(seen, folder_.string() + "/\r\npdata000.plt\r\n");
}

TEST_F(PlotRunTest, FilesOfEarlierRunsAreGoneBeforeTheHandOff) {
  PlotRunFiles files(folder_);
  PlotWriter plot;
  Draw(files, plot, 3);
  ASSERT_EQ(FinishPlotRun(files, plot), PlotRunResult::kPlotted);
  // Files this program did not write: one that continues the numbering (the
  // plotter would show it as a page of this run), one beyond a gap, and
  // something else.
  std::ofstream(folder_ / "pdata003.plt") << "old";
  // Only pdata003.plt continues the 000 to 002 numbering; its lower-case name must still be
  // matched and removed.
  std::ofstream(folder_ / "pdata009.PLT") << "old";
  std::ofstream(folder_ / "notes.txt") << "keep";
  bool checked = false;
  // The expectations run inside the runner's callback, after the clean-up and before the plotter
  // would start; `checked` proves the callback ran.
  doubles_.runner.OnRun([&](const platform_test::RunRequest&) {
    checked = true;
    EXPECT_TRUE(Exists("pdata002.PLT"));
    EXPECT_FALSE(Exists("pdata003.plt"));
    EXPECT_TRUE(Exists("pdata009.PLT"));
    EXPECT_TRUE(Exists("notes.txt"));
  });
  Draw(files, plot, 3);
  EXPECT_EQ(FinishPlotRun(files, plot), PlotRunResult::kPlotted);
  EXPECT_TRUE(checked);

  // A shorter run: the higher numbers of the earlier run are gone.
  checked = false;
  doubles_.runner.OnRun([&](const platform_test::RunRequest&) {
    checked = true;
    EXPECT_TRUE(Exists("pdata000.PLT"));
    EXPECT_FALSE(Exists("pdata001.PLT"));
    EXPECT_FALSE(Exists("pdata002.PLT"));
  });
  Draw(files, plot, 1);
  EXPECT_EQ(FinishPlotRun(files, plot), PlotRunResult::kPlotted);
  EXPECT_TRUE(checked);

  // Closing the dialog deletes what it wrote, and only that.
  files.DeleteAll();
  // DeleteAll removes only the current run's plot files; foreign files and the hand-off file stay.
  EXPECT_FALSE(Exists("pdata000.PLT"));
  EXPECT_TRUE(Exists("pdata009.PLT"));
  EXPECT_TRUE(Exists("notes.txt"));
  EXPECT_TRUE(Exists("DirPath2.inf"));
}

TEST_F(PlotRunTest, FailedRunDeletesItsFilesAndStartsNothing) {
  PlotRunFiles files(folder_);
  PlotWriter plot;
  Draw(files, plot, 2);
  ASSERT_EQ(FinishPlotRun(files, plot), PlotRunResult::kPlotted);
  // Kept to show that a failed run leaves the earlier hand-off byte for byte.
  const std::string handOff = HandOff();

  files.BeginRun();
  ASSERT_EQ(files.Open(plot, 0, "t"), 0);
  PlotPL(plot, 0, 0, 999);
  ASSERT_EQ(files.Open(plot, 1, "t"), 0);
  // The NaN fails the writer, so the next Open returns -1 and FinishPlotRun shows the writer's
  // error with the ｴﾗｰ caption.
  PlotLine(plot, 0, 0, std::nan(""), 1, 1, 0, 1, 1);  // refused
  PlotPL(plot, 0, 0, 999);
  EXPECT_EQ(files.Open(plot, 2, "t"), -1);  // nothing more after a failure
  doubles_.messages.Expect(platform::MsgResult::Ok, "数値でない", "ｴﾗｰ");
  EXPECT_EQ(FinishPlotRun(files, plot), PlotRunResult::kFailed);
  EXPECT_EQ(doubles_.runner.runs().size(), 1u);  // only the first run
  // Sheet 0 was finished correctly, yet it is deleted with the rest of the failed run.
  EXPECT_FALSE(Exists("pdata000.PLT"));
  EXPECT_FALSE(Exists("pdata001.PLT"));
  EXPECT_FALSE(Exists("pdata002.PLT"));
  EXPECT_EQ(HandOff(), handOff);  // the hand-off file was not rewritten
}

TEST_F(PlotRunTest, UnwritableFileOrUnfinishedFileRefusesTheRun) {
  // The folder does not exist, so Open fails and FinishPlotRun reports "作成できません".
  PlotRunFiles missing(folder_ / "gone");
  PlotWriter plot;
  missing.BeginRun();
  EXPECT_EQ(missing.Open(plot, 0, "t"), -1);
  doubles_.messages.Expect(platform::MsgResult::Ok, "作成できません", "ｴﾗｰ");
  EXPECT_EQ(FinishPlotRun(missing, plot), PlotRunResult::kFailed);

  // A relative folder is refused outright, and nothing is created in the current folder.
  PlotRunFiles relative("plots");
  relative.BeginRun();
  EXPECT_EQ(relative.Open(plot, 0, "t"), -1);
  EXPECT_FALSE(fs::exists("plots"));
  doubles_.messages.Expect(platform::MsgResult::Ok, "絶対パス", "ｴﾗｰ");
  EXPECT_EQ(FinishPlotRun(relative, plot), PlotRunResult::kFailed);

  PlotRunFiles files(folder_);
  files.BeginRun();
  ASSERT_EQ(files.Open(plot, 0, "t"), 0);
  PlotLine(plot, 0, 0, 1, 1, 1, 0, 1, 1);  // and no end record
  doubles_.messages.Expect(platform::MsgResult::Ok, "終了していません", "ｴﾗｰ");
  EXPECT_EQ(FinishPlotRun(files, plot), PlotRunResult::kFailed);
  EXPECT_FALSE(Exists("pdata000.PLT"));

  files.BeginRun();
  // Fail records a message of the caller's own, shown as given. No earlier run finished in this
  // test, so no hand-off file was ever written.
  files.Fail("縮尺が0です。");
  doubles_.messages.Expect(platform::MsgResult::Ok, "縮尺が0です。", "ｴﾗｰ");
  EXPECT_EQ(FinishPlotRun(files, plot), PlotRunResult::kFailed);
  EXPECT_TRUE(doubles_.runner.runs().empty());
  EXPECT_FALSE(Exists("DirPath2.inf"));
}

TEST_F(PlotRunTest, RunThatWroteNothingSaysSo) {
  PlotRunFiles files(folder_);
  PlotWriter plot;
  files.BeginRun();
  // With no sheet opened, the run gets its own result, a plain message with the ﾒｯｾｰｼﾞ caption,
  // and no hand-off.
  doubles_.messages.Expect(platform::MsgResult::Ok, kNothingToPlotMessage, "ﾒｯｾｰｼﾞ");
  EXPECT_EQ(FinishPlotRun(files, plot), PlotRunResult::kNothingWritten);
  EXPECT_TRUE(doubles_.runner.runs().empty());
  EXPECT_FALSE(Exists("DirPath2.inf"));
}

TEST_F(PlotRunTest, PlotterThatCannotStartIsReported) {
  PlotRunFiles files(folder_);
  PlotWriter plot;
  Draw(files, plot, 1);
  // The runner double reports that the program could not start, and FinishPlotRun passes this on
  // as kPlotterNotStarted.
  doubles_.runner.SetResult(platform::kRunNotStarted);
  EXPECT_EQ(FinishPlotRun(files, plot), PlotRunResult::kPlotterNotStarted);
}

TEST_F(PlotRunTest, CrossSectionDrawingNamesItsFile) {
  PlotRunFiles files(folder_);
  PlotWriter plot;
  files.BeginRun();
  // OpenNamed sets a fixed file name; the hand-off's second line keeps that name's case, unlike
  // the lower-cased pdataNNN name.
  ASSERT_EQ(files.OpenNamed(plot, "OdnZumen.PLT", platform::ToCp932("横断図(No.1)")), 0);
  PlotCsRecord(plot, 0, 0, 100, 50);
  PlotPL(plot, 0, 0, 999);
  EXPECT_EQ(FinishPlotRun(files, plot), PlotRunResult::kPlotted);
  EXPECT_EQ(HandOff(), folder_.string() + "/\r\nOdnZumen.PLT\r\n");
}

TEST_F(PlotRunTest, HandOffFolderIsCp932) {
  // A folder name with Japanese characters and a space, written directly through WriteDirPath2.
  fs::path japanese = folder_ / "表示 図面";
  fs::create_directories(japanese);
  std::string error;
  ASSERT_EQ(WriteDirPath2(japanese, "pdata000.plt", &error), 0) << error;
  // Only the folder line is converted to CP932; the file name line is written as given.
  EXPECT_EQ(ReadBytes(japanese / "DirPath2.inf"),
            platform::ToCp932(japanese.string() + "/") + "\r\npdata000.plt\r\n");
  // A missing folder gives -1 and a non-empty error text.
  EXPECT_EQ(WriteDirPath2(folder_ / "gone", "", &error), -1);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace kelvaro
