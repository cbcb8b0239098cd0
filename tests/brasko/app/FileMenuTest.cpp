// The start of the project and the File menu with scripted answers: the
// template message, the save question and its cancellations, Save without
// changes, the recent list, Load conditions.
#include "brasko/app/FileMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "brasko/app/DamagedProjectFiles.h"
#include "brasko/app/FileCommands.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"
#include "support/FileTestSupport.h"
#include "support/PlatformDoubles.h"
#include "support/RecordingWindow.h"

namespace brasko {
namespace {

using platform::MsgIcon;
using platform::MsgResult;

struct FileMenuFixture : ::testing::Test {
  brasko_test::TempFolder folder;
  platform_test::PlatformDoubles doubles;
  brasko_test::RecordingWindow window;
  Project p;
  kelvaro::FileLocations loc;
  FileMenuContext ctx{p, loc};

  void SetUp() override { loc.StartFolder = folder.path(); }

  // A project file of the default conditions with `points` grid points.
  std::string WriteProject(const std::string& name, int points, double meshWidth = 10.0) {
    Project q;
    DefaultConditions(q);
    q.Design.MeshWidthI = meshWidth;
    for (int k = 0; k < points; ++k) {
      GridPointRecord g;
      g.I = k;
      g.J = 0;
      PutGridPoint(q, g);
    }
    const std::string path = folder / name;
    EXPECT_EQ(WriteDataFile(q, path), 0);
    return path;
  }
  void WriteTemplate() { WriteProject("pirndata.ini", 0); }
  // A titled, modified project of one grid point.
  void MakeTitledModified(const std::string& dataFolder) {
    DefaultConditions(p);
    GridPointRecord g;
    PutGridPoint(p, g);
    loc.DataFolder = dataFolder;
    loc.CurrentFileName = "site";
    p.ModifiedFlag = 1;
  }
};

TEST_F(FileMenuFixture, StartWithoutTemplateShowsOneMessageAndUsableConditions) {
  doubles.messages.Expect(MsgResult::Ok, "初期設定ﾌｧｲﾙ(pirndata.ini)が見つかりませんでした。", "ﾒｯｾｰｼﾞ");
  window.Apply(StartProject(ctx, folder.path()));
  ASSERT_EQ(doubles.messages.shown().size(), 1u);
  EXPECT_EQ(doubles.messages.shown()[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(window.caption, "Kelvaro－無題");
  EXPECT_EQ(window.fits, 1);
  EXPECT_EQ(p.GridPointCount, 0);
  EXPECT_EQ(p.MeshCount, 0);
  EXPECT_EQ(p.BlockCount, 0);
  EXPECT_EQ(p.ModifiedFlag, 0);
  EXPECT_EQ(p.HaulLayerSwitches[0], 1);
  EXPECT_EQ(p.HaulLayerSwitches[1], 0);
  // Nothing that is divided by may be zero.
  EXPECT_GT(p.Design.MeshWidthI, 0.0);
  EXPECT_GT(p.Design.MeshWidthJ, 0.0);
  EXPECT_GE(p.Design.BlockPitchI, 1);
  EXPECT_GE(p.Design.BlockPitchJ, 1);
  EXPECT_GT(p.ContourSettings[0].Interval, 0.0);
  EXPECT_GT(p.ContourSettings[1].IndexInterval, 0.0);
  EXPECT_GT(p.Drawing.PlotScale, 0);
  EXPECT_EQ(window.displayKind, kShowGridPoints);
  EXPECT_EQ(window.sectionBox, (std::vector<std::string>{"全体"}));
}

// 新規 without a usable template, as the help of 新規 tells it: the
// conditions and the fixed lists (sections, frames, obstacle and detour
// points, obstacle lines, section and plan boundaries, contour label
// positions) stay; the tables of grid points, meshes, blocks, hauls and
// carry and accumulation blocks are empty.
TEST_F(FileMenuFixture, NewWithoutAUsableTemplateKeepsTheConditionsAndFixedLists) {
  MakeTitledModified(folder.path());
  p.Design.MeshWidthI = 7.5;
  p.SectionTable[0] = SectionRecord{3, 1.0, 2.0};
  p.SectionCount = 1;
  p.FrameTable[0] = FrameRecord{2, 5.0, 6.0};
  p.FrameCount = 1;
  for (BoundaryPointList* list : {&p.ObstaclePoints, &p.SectionBoundaryPoints, &p.PlanBoundaryPoints})
    list->Status[0] = 1;
  p.DetourPoints.Status[0] = 1;
  for (auto* list : {&p.ObstacleLines, &p.SectionBoundaryLines, &p.PlanBoundaryLines}) list->Status[0] = 1;
  p.PlanContourLabels.push_back(ContourLabel{12.0, 1, 1, 1});
  CarryBlockRecord carry;
  PutCarryInBlock(p, -1, carry);
  const Project before = p;
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "a damaged template" : "no template");
    Project q = before;
    std::swap(p, q);
    if (damaged)
      brasko_test::WriteWholeFile(folder / "pirndata.ini", "not a project");
    else
      std::filesystem::remove(folder / "pirndata.ini");
    p.ModifiedFlag = 0;
    doubles.messages.AnswerUnexpectedWith(MsgResult::Ok);
    EXPECT_EQ(window.Apply(NewProject(ctx)), 0);
    EXPECT_EQ(p.GridPointCount, 0);
    EXPECT_EQ(p.CarryInCount, 0);
    EXPECT_EQ(p.Design.MeshWidthI, 7.5);
    EXPECT_EQ(p.SectionCount, 1);
    EXPECT_EQ(p.SectionTable[0].SectionNumber, 3);
    EXPECT_EQ(p.FrameCount, 1);
    EXPECT_EQ(p.FrameTable[0].FrameNumber, 2);
    for (const BoundaryPointList* list : {&p.ObstaclePoints, &p.SectionBoundaryPoints, &p.PlanBoundaryPoints})
      EXPECT_EQ(list->Status[0], 1);
    EXPECT_EQ(p.DetourPoints.Status[0], 1);
    for (const auto* list : {&p.ObstacleLines, &p.SectionBoundaryLines, &p.PlanBoundaryLines})
      EXPECT_EQ(list->Status[0], 1);
    EXPECT_EQ(p.PlanContourLabels.size(), 1u);
  }
}

TEST_F(FileMenuFixture, StartWithTemplateShowsNothing) {
  WriteTemplate();
  window.Apply(StartProject(ctx, folder.path()));
  EXPECT_TRUE(doubles.messages.shown().empty());
  EXPECT_EQ(window.caption, "Kelvaro－無題");
  EXPECT_EQ(loc.StartFolder, folder.path());
  EXPECT_EQ(window.fits, 1);
  EXPECT_EQ(p.Design.MeshWidthI, 10.0);
  EXPECT_TRUE(std::filesystem::exists(folder / "checklist.txt"));
}

TEST_F(FileMenuFixture, DamagedTemplateIsReportedAsAFailedRead) {
  brasko_test::WriteWholeFile(folder / "pirndata.ini", std::string("\x85\x00\x00\x00\x01\x02", 6));
  doubles.messages.Expect(MsgResult::Ok, "ﾌｧｲﾙの読み込みに失敗しました。", "ｴﾗｰ");
  window.Apply(StartProject(ctx, folder.path()));
  EXPECT_EQ(doubles.messages.shown().size(), 1u);
  EXPECT_GT(p.Design.MeshWidthI, 0.0);
}

TEST_F(FileMenuFixture, StartReadsTheRecentList) {
  brasko_test::WriteWholeFile(folder / "filepath.env", "/data/\nsite\n/data/site.pdw\n/data/old.pdw\n");
  WriteTemplate();
  window.Apply(StartProject(ctx, folder.path()));
  EXPECT_EQ(loc.DataFolder, "/data/");
  EXPECT_EQ(loc.LastFileName, "site");
  EXPECT_EQ(loc.CurrentFileName, "");
  EXPECT_EQ(window.recent[0], "/data/site.pdw");
  EXPECT_EQ(window.recent[1], "/data/old.pdw");
}

// Cancel on the save question: the command stops and the project stays.
TEST_F(FileMenuFixture, CancelOnTheSaveQuestionKeepsEverything) {
  MakeTitledModified(folder.path());
  const std::vector<std::pair<const char*, std::function<int()>>> commands{
      {"New", [this] { return window.Apply(NewProject(ctx)); }},
      {"Open", [this] { return window.Apply(OpenProject(ctx)); }},
      {"Recent", [this] {
         loc.RecentFiles[0] = folder / "other.pdw";
         return window.Apply(OpenRecentFile(ctx, 1));
       }},
      {"Exit", [this] { return window.Apply(ConfirmExit(ctx)); }}};
  for (const auto& [name, run] : commands) {
    doubles.messages.Expect(MsgResult::Cancel, "ﾃﾞｰﾀが変更されています。保存終了しますか？", "確認");
    EXPECT_EQ(run(), -1) << name;
    EXPECT_EQ(p.GridPointCount, 1) << name;
    EXPECT_EQ(p.ModifiedFlag, 1) << name;
    EXPECT_EQ(loc.CurrentFileName, "site") << name;
  }
  EXPECT_TRUE(doubles.files.shown().empty());
  EXPECT_EQ(window.fits, 0);
  EXPECT_FALSE(std::filesystem::exists(folder / "site.pdw"));
}

// "Yes" whose save fails cancels the command too, and the flag stays set.
TEST_F(FileMenuFixture, AFailedSaveCancelsNewOpenAndExit) {
  MakeTitledModified(folder / "missing-folder/");
  const std::vector<std::pair<const char*, std::function<int()>>> commands{
      {"New", [this] { return window.Apply(NewProject(ctx)); }},
      {"Open", [this] { return window.Apply(OpenProject(ctx)); }},
      {"Exit", [this] { return window.Apply(ConfirmExit(ctx)); }}};
  for (const auto& [name, run] : commands) {
    doubles.messages.Expect(MsgResult::Yes, "保存終了しますか");
    doubles.messages.Expect(MsgResult::Ok, "ﾌｧｲﾙの書き込みに失敗しました。", "ｴﾗｰ");
    EXPECT_EQ(run(), -1) << name;
    EXPECT_EQ(p.GridPointCount, 1) << name;
    EXPECT_EQ(p.ModifiedFlag, 1) << name;
  }
  EXPECT_TRUE(doubles.files.shown().empty());
  EXPECT_EQ(window.fits, 0);
}

// "No" lets the command go on without saving, but the work is lost only when
// another project replaces it: an open that is cancelled or fails leaves the
// project on screen and still changed, so that 終了, 新規 and 開く ask again.
// Each failed open shows one box, the one that says why.
TEST_F(FileMenuFixture, NoThenAnOpenThatDoesNotHappenKeepsTheProjectChanged) {
  const std::string notAProject = folder / "notes.pdw";
  brasko_test::WriteWholeFile(notAProject, "no project in here\r\n");
  const std::string otherKind = folder / "site.csv";
  brasko_test::WriteWholeFile(otherKind, "1,1,100.0\r\n");
  struct Failure {
    const char* what;
    std::function<int()> run;
    std::vector<const char*> boxes;  // after the save question, in order
  };
  const Failure failures[] = {
      {"open dialog cancelled",
       [&] {
         doubles.files.ExpectOpen(std::nullopt);
         return window.Apply(OpenProject(ctx));
       },
       {}},
      {"a file that is no project",
       [&] {
         doubles.files.ExpectOpen(notAProject);
         return window.Apply(OpenProject(ctx));
       },
       {kReadFailedMessage}},
      {"a file of another kind",
       [&] {
         doubles.files.ExpectOpen(otherKind);
         return window.Apply(OpenProject(ctx));
       },
       {kWrongExtensionMessage}},
      {"a recent entry that cannot be read",
       [&] {
         loc.RecentFiles[0] = folder / "gone.pdw";
         return window.Apply(OpenRecentFile(ctx, 1));
       },
       {kReadFailedMessage}},
  };
  const std::vector<std::pair<const char*, std::function<int()>>> nextCommands{
      {"終了", [this] { return window.Apply(ConfirmExit(ctx)); }},
      {"新規", [this] { return window.Apply(NewProject(ctx)); }},
      {"開く", [this] { return window.Apply(OpenProject(ctx)); }}};
  for (const Failure& f : failures) {
    for (const auto& [next, runNext] : nextCommands) {
      SCOPED_TRACE(std::string(f.what) + ", then " + next);
      MakeTitledModified(folder.path());
      const std::size_t before = doubles.messages.shown().size();
      doubles.messages.Expect(MsgResult::No, kSaveChangesQuestion, "確認");
      for (const char* box : f.boxes) doubles.messages.Expect(MsgResult::Ok, box);
      EXPECT_NE(f.run(), 0);
      EXPECT_EQ(doubles.messages.shown().size() - before, 1 + f.boxes.size()) << "one box for the failure";
      EXPECT_EQ(p.GridPointCount, 1);
      EXPECT_EQ(loc.CurrentFileName, "site");
      EXPECT_EQ(p.ModifiedFlag, 1) << "the work on screen is still unsaved";
      // The next command that would drop the project asks again.
      doubles.messages.Expect(MsgResult::Cancel, kSaveChangesQuestion, "確認");
      EXPECT_EQ(runNext(), -1);
      EXPECT_EQ(p.ModifiedFlag, 1);
      EXPECT_EQ(doubles.messages.remaining(), 0u);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "site.pdw")) << "No never saves";
}

// Once another project has replaced the one the user chose not to save,
// nothing is left to ask about.
TEST_F(FileMenuFixture, NoThenAnotherProjectReplacesItAndNothingIsAskedAgain) {
  WriteTemplate();
  const std::string other = WriteProject("other.pdw", 2);
  const std::vector<std::pair<const char*, std::function<int()>>> replacing{
      {"開く",
       [&] {
         doubles.files.ExpectOpen(other);
         return window.Apply(OpenProject(ctx));
       }},
      {"a recent entry",
       [&] {
         loc.RecentFiles[0] = other;
         return window.Apply(OpenRecentFile(ctx, 1));
       }},
      {"新規", [this] { return window.Apply(NewProject(ctx)); }}};
  for (const auto& [what, run] : replacing) {
    SCOPED_TRACE(what);
    MakeTitledModified(folder.path());
    doubles.messages.Expect(MsgResult::No, kSaveChangesQuestion, "確認");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(p.ModifiedFlag, 0);
    const std::size_t before = doubles.messages.shown().size();
    EXPECT_EQ(window.Apply(ConfirmExit(ctx)), 0);
    EXPECT_EQ(doubles.messages.shown().size(), before) << "終了 asks nothing";
  }
  // New without its template still empties the tables: that project is gone too.
  std::filesystem::remove(folder / "pirndata.ini");
  MakeTitledModified(folder.path());
  doubles.messages.Expect(MsgResult::No, kSaveChangesQuestion, "確認");
  doubles.messages.Expect(MsgResult::Ok, kTemplateMissingMessage);
  EXPECT_EQ(window.Apply(NewProject(ctx)), 0);
  EXPECT_EQ(p.GridPointCount, 0);
  EXPECT_EQ(p.ModifiedFlag, 0);
}

// The same for an untitled project whose Save As dialog is cancelled.
TEST_F(FileMenuFixture, ACancelledSaveAsAfterYesCancelsNew) {
  DefaultConditions(p);
  GridPointRecord g;
  PutGridPoint(p, g);
  p.ModifiedFlag = 1;
  doubles.messages.Expect(MsgResult::Yes, "保存終了しますか");
  doubles.files.ExpectSave(std::nullopt);
  EXPECT_EQ(window.Apply(NewProject(ctx)), -1);
  EXPECT_EQ(p.GridPointCount, 1);
  EXPECT_EQ(p.ModifiedFlag, 1);
}

// A command that saves first returns what both steps changed: the recent
// entry of the save, the caption and the fit of the command itself.
TEST_F(FileMenuFixture, SaveBeforeNewOrOpenIsShownWithTheCommand) {
  WriteTemplate();
  const std::string other = WriteProject("other.pdw", 2);
  struct Case {
    const char* name;
    std::function<FileCommandResult()> run;
    const char* caption;
    const char* savedAs;
  };
  const Case cases[] = {
      {"New", [this] { return NewProject(ctx); }, "Kelvaro－無題", "saved-new.pdw"},
      {"Open", [this, &other] {
         doubles.files.ExpectOpen(other);
         return OpenProject(ctx);
       },
       "Kelvaro－other", "saved-open.pdw"},
  };
  for (const Case& c : cases) {
    DefaultConditions(p);
    p.ModifiedFlag = 1;
    loc.CurrentFileName.clear();
    doubles.messages.Expect(MsgResult::Yes, "保存終了しますか");
    const std::string saved = folder / c.savedAs;
    doubles.files.ExpectSave(saved);
    const FileCommandResult r = c.run();
    EXPECT_EQ(r.code, 0) << c.name;
    ASSERT_TRUE(r.changes.recentFiles.has_value()) << c.name;
    EXPECT_EQ(std::count(r.changes.recentFiles->begin(), r.changes.recentFiles->end(), saved), 1)
        << c.name;
    EXPECT_EQ(r.changes.caption, c.caption) << c.name;
    EXPECT_TRUE(r.changes.fitView) << c.name;
    EXPECT_TRUE(r.changes.displayKind.has_value()) << c.name;
    EXPECT_TRUE(std::filesystem::exists(saved)) << c.name;
  }
}

TEST_F(FileMenuFixture, SaveWritesOnlyAChangedTitledProject) {
  MakeTitledModified(folder.path());
  p.ModifiedFlag = 0;
  EXPECT_EQ(window.Apply(SaveProject(ctx)), 0);
  EXPECT_FALSE(std::filesystem::exists(folder / "site.pdw"));
  p.ModifiedFlag = 1;
  EXPECT_EQ(window.Apply(SaveProject(ctx)), 0);
  EXPECT_TRUE(std::filesystem::exists(folder / "site.pdw"));
  EXPECT_EQ(p.ModifiedFlag, 0);
  // Untitled: always the dialog.
  loc.CurrentFileName.clear();
  doubles.files.ExpectSave(std::nullopt);
  EXPECT_EQ(window.Apply(SaveProject(ctx)), 1);
  EXPECT_EQ(doubles.files.shown().size(), 1u);
}

TEST_F(FileMenuFixture, AFailedSaveKeepsTheFlagSoTheNextSaveTriesAgain) {
  MakeTitledModified(folder / "missing-folder/");
  doubles.messages.Expect(MsgResult::Ok, "ﾌｧｲﾙの書き込みに失敗しました。");
  EXPECT_EQ(window.Apply(SaveProject(ctx)), -1);
  EXPECT_EQ(p.ModifiedFlag, 1);
  std::filesystem::create_directories(folder / "missing-folder");
  EXPECT_EQ(window.Apply(SaveProject(ctx)), 0);
  EXPECT_TRUE(std::filesystem::exists(folder / "missing-folder/site.pdw"));
}

TEST_F(FileMenuFixture, OpeningFilesMovesThemToTheFrontOfTheRecentList) {
  const std::string a = WriteProject("a.pdw", 2);
  const std::string b = WriteProject("b.pdw", 3);
  doubles.files.ExpectOpen(a);
  ASSERT_EQ(window.Apply(OpenProject(ctx)), 0);
  EXPECT_EQ(window.caption, "Kelvaro－a");
  doubles.files.ExpectOpen(b);
  ASSERT_EQ(window.Apply(OpenProject(ctx)), 0);
  EXPECT_EQ(window.recent[0], b);
  EXPECT_EQ(window.recent[1], a);
  ASSERT_EQ(window.Apply(OpenRecentFile(ctx, 2)), 0);
  EXPECT_EQ(window.recent[0], a);
  EXPECT_EQ(window.recent[1], b);
  EXPECT_EQ(window.recent[2], "");
  EXPECT_EQ(p.GridPointCount, 2);
  EXPECT_EQ(window.caption, "Kelvaro－a");
  EXPECT_EQ(window.fits, 3);
  EXPECT_TRUE(doubles.messages.shown().empty());
}

TEST_F(FileMenuFixture, AFailedOpenLeavesProjectCaptionAndView) {
  WriteProject("ok.pdw", 4);
  const std::string ok = folder / "ok.pdw";
  doubles.files.ExpectOpen(ok);
  ASSERT_EQ(window.Apply(OpenProject(ctx)), 0);
  window.caption = "unchanged";
  const std::string damaged = folder / "damaged.pdw";
  brasko_test::WriteWholeFile(damaged, std::string("\x85\x00\x00\x00", 4));
  doubles.files.ExpectOpen(damaged);
  doubles.messages.Expect(MsgResult::Ok, "ﾌｧｲﾙの読み込みに失敗しました。", "ｴﾗｰ");
  EXPECT_EQ(window.Apply(OpenProject(ctx)), -1);
  EXPECT_EQ(p.GridPointCount, 4);
  EXPECT_EQ(window.caption, "unchanged");
  EXPECT_EQ(window.fits, 1);
  // A recent entry whose file has gone: the same message, the same project.
  loc.RecentFiles[0] = folder / "gone.pdw";
  doubles.messages.Expect(MsgResult::Ok, "ﾌｧｲﾙの読み込みに失敗しました。");
  EXPECT_EQ(window.Apply(OpenRecentFile(ctx, 1)), -1);
  EXPECT_EQ(p.GridPointCount, 4);
  // A cancelled dialog: nothing at all.
  doubles.files.ExpectOpen(std::nullopt);
  EXPECT_EQ(window.Apply(OpenProject(ctx)), 1);
  EXPECT_EQ(window.fits, 1);
}

// A file holding a grid key twice is damaged: File > Open shows the
// reader's message naming the key, alone, and keeps the project, its
// caption and its view.
TEST_F(FileMenuFixture, OpeningAFileWithAGridKeyTwiceKeepsTheProject) {
  const std::string ok = WriteProject("ok.pdw", 4);
  doubles.files.ExpectOpen(ok);
  ASSERT_EQ(window.Apply(OpenProject(ctx)), 0);
  window.caption = "unchanged";
  Project twice;
  DefaultConditions(twice);
  for (int k = 0; k < 3; ++k) {
    GridPointRecord g;
    g.I = 12;
    g.J = k - 1;
    PutGridPoint(twice, g);
  }
  twice.GridPointTable[2].J = -1;
  const std::string damaged = folder / "twice.pdw";
  brasko_test::WriteWholeFile(damaged, EncodeDataFile(twice));
  doubles.files.ExpectOpen(damaged);
  doubles.messages.Expect(MsgResult::Ok, "ﾃﾞｰﾀﾌｧｲﾙの内容が正しくありません。\n格子点(I=12, J=-1)が重複しています。", "ｴﾗｰ");
  EXPECT_EQ(window.Apply(OpenProject(ctx)), 1);
  EXPECT_EQ(doubles.messages.shown().size(), 1u);
  EXPECT_EQ(p.GridPointCount, 4);
  EXPECT_EQ(loc.CurrentFileName, "ok");
  EXPECT_EQ(window.caption, "unchanged");
  EXPECT_EQ(window.fits, 1);
  EXPECT_EQ(window.recent[0], ok);
}

// Every failure shows one box: a file whose content the reader refuses gets
// the reader's box naming the record and nothing after it, whether it is
// opened by 開く, from the recent list or by 条件読み込み (where the damage
// lies in the conditions), or is the template read at the start or by 新規.
// The project, its names and its view stay as they were.
TEST_F(FileMenuFixture, ADamagedProjectShowsTheReadersBoxAlone) {
  struct Command {
    const char* name;
    bool conditionsOnly;  // reads only the condition blocks
    bool isTemplate;      // reads pirndata.ini
    std::function<void(const std::string&)> run;
  };
  const Command commands[] = {
      {"開く", false, false,
       [this](const std::string& path) {
         doubles.files.ExpectOpen(path);
         EXPECT_EQ(window.Apply(OpenProject(ctx)), 1);
       }},
      {"a recent entry", false, false,
       [this](const std::string& path) {
         loc.RecentFiles[0] = path;
         EXPECT_EQ(window.Apply(OpenRecentFile(ctx, 1)), 1);
       }},
      {"条件読み込み", true, false,
       [this](const std::string& path) {
         doubles.files.ExpectOpen(path);
         EXPECT_EQ(window.Apply(LoadConditions(ctx)), 1);
       }},
      {"新規", false, true, [this](const std::string&) { window.Apply(NewProject(ctx)); }},
      {"the start", false, true, [this](const std::string&) { window.Apply(StartProject(ctx, folder.path())); }},
  };
  doubles.messages.AnswerUnexpectedWith(MsgResult::Ok);
  for (const brasko_test::DamagedProjectFile& file : brasko_test::kDamagedProjectFiles) {
    for (const Command& command : commands) {
      if (command.conditionsOnly && !file.inConditions) continue;
      SCOPED_TRACE(std::string(file.kind) + ", " + command.name);
      const std::string path = folder / (command.isTemplate ? std::string(kelvaro::kTemplateFileName) : "damaged.pdw");
      brasko_test::WriteDamagedProjectFile(file, path);
      // A titled, unchanged project of one grid point: no save question.
      MakeTitledModified(folder.path());
      p.Design.MeshWidthI = 4.0;
      p.ModifiedFlag = 0;
      window.fits = 0;
      const std::size_t before = doubles.messages.shown().size();
      command.run(path);
      std::vector<std::string> shown;
      for (std::size_t k = before; k < doubles.messages.shown().size(); ++k) {
        EXPECT_EQ(doubles.messages.shown()[k].caption, "ｴﾗｰ");
        shown.push_back(doubles.messages.shown()[k].text);
      }
      EXPECT_EQ(shown, std::vector<std::string>{brasko_test::DamagedContentBox(file)}) << "one box for the failure";
      if (command.isTemplate) {
        // The template's conditions are not taken: usable ones stay.
        EXPECT_GT(p.Design.MeshWidthI, 0.0);
        EXPECT_EQ(p.GridPointCount, 0);
        std::filesystem::remove(path);
        continue;
      }
      EXPECT_EQ(p.GridPointCount, 1);
      EXPECT_EQ(p.Design.MeshWidthI, 4.0);
      EXPECT_EQ(p.ModifiedFlag, 0);
      EXPECT_EQ(loc.CurrentFileName, "site");
      EXPECT_EQ(window.fits, 0);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "checklist.txt")) << "nothing refused is taken in";
}

// Load conditions replaces every condition block, so the project counts as
// changed; no save question, no fit, no caption.
TEST_F(FileMenuFixture, LoadConditionsMarksTheProjectChanged) {
  const std::string other = WriteProject("other.pdw", 5, 7.5);
  DefaultConditions(p);
  GridPointRecord g;
  PutGridPoint(p, g);
  doubles.files.ExpectOpen(other);
  doubles.messages.Expect(MsgResult::Ok, "条件を変更すると計算結果が異なることがあります。再計算を行って下さい。",
                          "ﾒｯｾｰｼﾞ");
  EXPECT_EQ(window.Apply(LoadConditions(ctx)), 0);
  EXPECT_EQ(p.ModifiedFlag, 1);
  EXPECT_EQ(p.Design.MeshWidthI, 7.5);
  EXPECT_EQ(p.GridPointCount, 1);
  EXPECT_EQ(window.fits, 0);
  EXPECT_EQ(window.caption, "");
  // Cancelled: nothing shown, the flag as it was.
  p.ModifiedFlag = 0;
  doubles.files.ExpectOpen(std::nullopt);
  EXPECT_EQ(window.Apply(LoadConditions(ctx)), 1);
  EXPECT_EQ(p.ModifiedFlag, 0);
}

// New with the template gone keeps the conditions and fixed lists of the
// project before, with empty tables.
TEST_F(FileMenuFixture, NewWithoutTemplateKeepsConditionsAndLists) {
  DefaultConditions(p);
  p.Design.MeshWidthI = 3.0;
  p.SectionCount = 1;
  p.SectionTable[0].SectionNumber = 4;
  p.ObstaclePoints.Status[0] = 1;
  GridPointRecord g;
  PutGridPoint(p, g);
  loc.CurrentFileName = "site";
  doubles.messages.Expect(MsgResult::Ok, "pirndata.ini");
  EXPECT_EQ(window.Apply(NewProject(ctx)), 0);
  EXPECT_EQ(p.GridPointCount, 0);
  EXPECT_EQ(p.Design.MeshWidthI, 3.0);
  EXPECT_EQ(p.SectionCount, 1);
  EXPECT_EQ(p.ObstaclePoints.Status[0], 1);
  EXPECT_EQ(loc.CurrentFileName, "");
  EXPECT_EQ(window.caption, "Kelvaro－無題");
  EXPECT_EQ(window.fits, 1);
}

TEST_F(FileMenuFixture, NewWithTemplateStartsFromIt) {
  WriteTemplate();
  MakeTitledModified(folder.path());
  p.Design.MeshWidthI = 3.0;
  doubles.messages.Expect(MsgResult::No, "保存終了しますか");
  EXPECT_EQ(window.Apply(NewProject(ctx)), 0);
  EXPECT_EQ(p.GridPointCount, 0);
  EXPECT_EQ(p.Design.MeshWidthI, 10.0);
  EXPECT_EQ(p.ModifiedFlag, 0);
  EXPECT_FALSE(std::filesystem::exists(folder / "site.pdw"));  // No discards
}

}  // namespace
}  // namespace brasko
