// The CSV menu commands apart from their forms: the explanation texts, the
// view reactions after an import, an import that reads nothing usable, the
// column-mapping checks, the export's name, overwrite question and failure,
// and the table that ties each menu item and its twin to one kind or code.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "brasko/app/CsvMenuCommands.h"
#include "brasko/app/MainCommands.h"
#include "brasko/app/MenuTree.h"
#include "brasko/app/CommandIds.h"
#include "brasko/calc/VolumeSummary.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Tables.h"
#include "platform/core/Format.h"
#include "support/CsvTestSupport.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

using brasko_test::CsvProject;
using brasko_test::ReadWholeFile;
using brasko_test::TempFolder;
using brasko_test::WriteSjisFile;
using brasko_test::WriteWholeFile;
using platform::MsgResult;

// The kind name is placed into the heading and both lines. Add mode compares the current data with
// the file's, while replace mode compares the first and last occurrences within the file.
TEST(CsvImportExplanation, FollowsMethodAndPriority) {
  struct Case {
    int32_t method, priority;
    const char* line1;
    const char* line2;
  };
  const Case cases[] = {
      {kCsvAdd, kCsvEarlierWins, "現障害点ﾃﾞｰﾀにCSVﾌｧｲﾙのﾃﾞｰﾀを追加します。", "同一障害点がある場合、現ﾃﾞｰﾀを優先します。"},
      {kCsvAdd, kCsvLaterWins, "現障害点ﾃﾞｰﾀにCSVﾌｧｲﾙのﾃﾞｰﾀを追加します。",
       "同一障害点がある場合、CSVﾌｧｲﾙのﾃﾞｰﾀを優先します。"},
      {kCsvReplace, kCsvEarlierWins, "現障害点ﾃﾞｰﾀを削除し、CSVﾌｧｲﾙのﾃﾞｰﾀを読み込みます。",
       "CSVﾌｧｲﾙに同一障害点がある場合、最初のﾃﾞｰﾀを優先します。"},
      {kCsvReplace, kCsvLaterWins, "現障害点ﾃﾞｰﾀを削除し、CSVﾌｧｲﾙのﾃﾞｰﾀを読み込みます。",
       "CSVﾌｧｲﾙに同一障害点がある場合、最後のﾃﾞｰﾀを優先します。"},
  };
  for (const Case& c : cases) {
    const CsvImportTexts t = CsvImportExplanation("障害点", c.method, c.priority);
    EXPECT_EQ(t.heading, "同じ障害点が２度以上出現した場合の選択方法");
    EXPECT_EQ(t.line1, c.line1) << c.method << "/" << c.priority;
    EXPECT_EQ(t.line2, c.line2) << c.method << "/" << c.priority;
  }
}

// The switches a reaction may touch, as one comparable value.
struct Switches {
  // Each field mirrors one ViewState switch. The defaulted operator== compares them member by
  // member, so one EXPECT_EQ checks all seven.
  int32_t numbers = 0, gridPoints = 0, sections = 0, obstacles = 0, detours = 0, meshGrid = 0, blockGrid = 0;
  bool operator==(const Switches&) const = default;
};
Switches SwitchesOf(const ViewState& v) {
  // The values are given by position, so their order must follow the field order of Switches.
  return {v.ShowPointNumbers, v.ShowGridPointGrid, v.ShowSectionBoundaries, v.ShowObstacleLines,
          v.ShowDetourPoints, v.ShowMeshGrid,      v.ShowBlockGrid};
}
// gtest finds this by argument-dependent lookup and uses it to print both sides of a failed
// comparison.
void PrintTo(const Switches& s, std::ostream* os) {
  *os << "{num " << s.numbers << " grid " << s.gridPoints << " sec " << s.sections << " obs " << s.obstacles
      << " det " << s.detours << " mesh " << s.meshGrid << " block " << s.blockGrid << "}";
}

// Each case first sets the shown layer with SetDisplayFlags and then the seven switches. It
// applies the reaction and checks the switches, the display kind requested and whether a fit is
// asked for.
TEST(CsvViewReaction, SwitchesKindAndFitByReactionAndStartState) {
  using R = CsvViewReaction;
  // This is used with value_or when the reaction requests no display kind.
  constexpr int kNone = -1;
  struct Case {
    const char* name;
    R reaction;
    int startKind;  // the layer shown before (a DisplayKind)
    Switches start;
    Switches after;
    int kind;  // the kind selected, kNone for no change
    bool fit;
  };
  // Reactions can also switch things off. In case "D", the obstacle lines go from 1 to 0 while
  // grid points and sections come on. In case "E", the section boundaries go off. A reaction whose
  // targets are already on requests no kind but still fits, and only kNone does neither.
  const Case cases[] = {
      {"A from meshes", R::kGridPoints, kShowMeshesBefore, {}, {.gridPoints = 1}, kShowGridPoints, true},
      {"A on grid points", R::kGridPoints, kShowGridPoints, {}, {}, kNone, true},
      {"B plain", R::kMeshes, kShowGridPoints, {}, {.meshGrid = 1}, kShowMeshesBefore, true},
      {"B numbered", R::kMeshes, kShowGridPoints, {.numbers = 1}, {.numbers = 1, .meshGrid = 1},
       kShowMeshesBeforeNumbered, true},
      {"B numbered from plain meshes", R::kMeshes, kShowMeshesBefore, {.numbers = 1},
       {.numbers = 1, .meshGrid = 1}, kShowMeshesBeforeNumbered, true},
      {"B already numbered", R::kMeshes, kShowMeshesBeforeNumbered, {.numbers = 1}, {.numbers = 1}, kNone, true},
      {"B blocks numbered", R::kBlocks, kShowMeshesBefore, {.numbers = 1}, {.numbers = 1, .blockGrid = 1},
       kShowBlocksBeforeNumbered, true},
      {"B blocks plain shown", R::kBlocks, kShowBlocksBefore, {}, {}, kNone, true},
      {"C", R::kCarryBlocks, kShowBlocksAfter, {}, {.sections = 1, .blockGrid = 1}, kShowBlocksAfter, true},
      {"C already", R::kCarryBlocks, kShowBlocksAfter, {.sections = 1}, {.sections = 1}, kNone, true},
      {"D", R::kSections, kShowGridPoints, {.obstacles = 1}, {.gridPoints = 1, .sections = 1}, kShowGridPoints,
       true},
      {"D already", R::kSections, kShowGridPoints, {.sections = 1}, {.sections = 1}, kNone, true},
      {"E keeps the layer", R::kObstacles, kShowMeshesAfter, {.sections = 1},
       {.obstacles = 1, .detours = 1, .blockGrid = 1}, kNone, true},
      {"E already", R::kObstacles, kShowGridPoints, {.obstacles = 1, .detours = 1},
       {.obstacles = 1, .detours = 1}, kNone, true},
      {"F", R::kNone, kShowMeshesBefore, {.sections = 1}, {.sections = 1}, kNone, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewState v;
    // SetDisplayFlags takes the contour value by reference; the test does not look at it.
    int32_t contour = 0;
    SetDisplayFlags(v, contour, c.startKind);
    const Switches& s = c.start;
    v.ShowPointNumbers = s.numbers, v.ShowGridPointGrid = s.gridPoints, v.ShowSectionBoundaries = s.sections;
    v.ShowObstacleLines = s.obstacles, v.ShowDetourPoints = s.detours, v.ShowMeshGrid = s.meshGrid;
    v.ShowBlockGrid = s.blockGrid;
    // This copy lets the loop below show that the reaction leaves every LayerFlags entry as it
    // was.
    ViewState flagsBefore = v;
    const CsvViewChange change = ApplyCsvViewReaction(v, c.reaction);
    EXPECT_EQ(SwitchesOf(v), c.after);
    EXPECT_EQ(change.displayKind.value_or(kNone), c.kind);
    EXPECT_EQ(change.fit, c.fit);
    // The layer itself is the window's to change, through SetDisplayMode.
    for (int l = 0; l < kLayerCount; ++l) EXPECT_EQ(v.LayerFlags[l], flagsBefore.LayerFlags[l]) << l;
  }
}

// Each reaction is checked through one sample kind that maps to it.
TEST(CsvViewReaction, EveryKindHasItsReaction) {
  using K = CsvImportKind;
  using R = CsvViewReaction;
  EXPECT_EQ(CsvViewReactionOf(K::kGridPoints), R::kGridPoints);
  EXPECT_EQ(CsvViewReactionOf(K::kMeshConverted), R::kMeshes);
  EXPECT_EQ(CsvViewReactionOf(K::kBlockGround), R::kBlocks);
  EXPECT_EQ(CsvViewReactionOf(K::kAccumulation), R::kCarryBlocks);
  EXPECT_EQ(CsvViewReactionOf(K::kSectionBoundaryLines), R::kSections);
  EXPECT_EQ(CsvViewReactionOf(K::kDetourPoints), R::kObstacles);
  EXPECT_EQ(CsvViewReactionOf(K::kPlanBoundaryPoints), R::kNone);
}

// The fixture holds three grid points at (1,1), (1,2) and (2,1) whose second value is one below
// the first. It also has two obstacle points with status 1 and 2 at (5,7) and (6,8), and a view
// showing the before meshes. The doubles answer the file dialogs and message boxes from
// expectations queued before each call.
class CsvMenuImport : public ::testing::Test {
 protected:
  void SetUp() override {
    p = CsvProject();
    for (auto [i, j, h] : {std::tuple{1, 1, 10.0}, {1, 2, 11.0}, {2, 1, 12.0}}) {
      GridPointRecord g;
      g.I = i, g.J = j, g.Value[0] = h, g.Value[1] = h - 1;
      ASSERT_GE(PutGridPoint(*p, g), 0);
    }
    SortGridIndex(*p);
    for (int k : {0, 1}) {
      p->ObstaclePoints.Status[k] = k + 1;
      p->ObstaclePoints.X[k] = 5.0 + k;
      p->ObstaclePoints.Y[k] = 7.0 + k;
    }
    int32_t contour = 0;
    SetDisplayFlags(p->ViewState, contour, kShowMeshesBefore);
  }
  // The table of an export code as its file holds it.
  std::string Exported(int32_t code) {
    // This writes the code's table to "x<code>.csv" in the temp folder and returns the file's
    // bytes. A table can then be compared before and after an import.
    const std::string path = dir / ("x" + std::to_string(code) + ".csv");
    EXPECT_GE(WriteCsvOfKind(*p, code, path), 0);
    return ReadWholeFile(path);
  }

  std::unique_ptr<Project> p;
  TempFolder dir;
  platform_test::PlatformDoubles doubles;
};

TEST_F(CsvMenuImport, WrongKindInReplaceModeKeepsTheTableAndSaysWhy) {
  const std::string pointFile = dir / "points.csv";
  WriteSjisFile(pointFile, "\"障害点\"\r\n\"No\",\"X\",\"Y\"\r\n1,100.0,200.0\r\n2,110.0,210.0\r\n");
  const std::string gridFile = std::string(KELVARO_TEST_DATA) + "/csv/tindel_grid.csv";
  struct Case {
    CsvImportKind kind;
    std::string file;
    // Code 0 is the grid-point list and code 8 the obstacle-point list.
    int32_t table;  // the export code of the table that must stay
    const char* skipped;
  };
  const Case cases[] = {
      {CsvImportKind::kGridPoints, pointFile, 0, "読み込めない行が 2 行"},
      {CsvImportKind::kObstaclePoints, gridFile, 8, "読み込めない行が"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CsvImportKindText(c.kind));
    const std::string before = Exported(c.table);
    const ViewState viewBefore = p->ViewState;
    // The dialog double returns this file, and the expected message is answered with Ok.
    doubles.files.ExpectOpen(c.file);
    doubles.messages.Expect(MsgResult::Ok, "読み込んだﾃﾞｰﾀ数は、0 件です。", platform::kCaptionNotice);
    const CsvImportOutcome out = ImportCsvOfKind(*p, c.kind, kCsvReplace, kCsvLaterWins, dir.path());
    EXPECT_TRUE(out.fileChosen);
    EXPECT_EQ(out.count, 0);
    const std::string& text = doubles.messages.shown().back().text;
    EXPECT_NE(text.find(c.skipped), std::string::npos) << text;
    // Nothing usable was read in replace mode, so the report's table-kept line appears and the
    // table's exported bytes stay the same.
    EXPECT_NE(text.find("現ﾃﾞｰﾀはそのままです"), std::string::npos) << text;
    EXPECT_EQ(Exported(c.table), before);
    EXPECT_EQ(p->ModifiedFlag, 0);
    EXPECT_FALSE(out.view.fit);
    EXPECT_EQ(std::memcmp(p->ViewState.LayerFlags, viewBefore.LayerFlags, sizeof viewBefore.LayerFlags), 0);
  }
  // The first open dialog starts in the folder handed to ImportCsvOfKind and uses the CSV filter.
  const auto& dialog = doubles.files.shown().front().request;
  EXPECT_EQ(dialog.folder, dir.path());
  EXPECT_EQ(dialog.filter, kCsvFileFilter);
}

// Storing lines sets ModifiedFlag and asks the window for the grid-point layer with a fit. The
// count message carries the information icon.
TEST_F(CsvMenuImport, StoredLinesMarkTheProjectAndAskForTheView) {
  doubles.files.ExpectOpen(std::string(KELVARO_TEST_DATA) + "/csv/tindel_grid.csv");
  doubles.messages.Expect(MsgResult::Ok, "読み込んだﾃﾞｰﾀ数は、", platform::kCaptionNotice);
  const CsvImportOutcome out = ImportCsvOfKind(*p, CsvImportKind::kGridPoints, kCsvAdd, kCsvLaterWins, "");
  EXPECT_GT(out.count, 0);
  EXPECT_EQ(p->ModifiedFlag, 1);
  EXPECT_EQ(out.view.displayKind.value_or(-1), kShowGridPoints);
  EXPECT_TRUE(out.view.fit);
  EXPECT_EQ(doubles.messages.shown().back().icon, platform::MsgIcon::Information);
}

// A grid-point file from the section editor, whose sections lack 軟岩Ⅰ: the
// editor writes 9999.90 (not determined) for it at every point. With 軟岩Ⅰ
// switched on, the message after the count says so, since the layer would
// otherwise be counted from the ground surface down.
TEST_F(CsvMenuImport, AGridPointFileSaysWhichLayerSwitchedOnNoPointDetermines) {
  // This switches soil item 2 on with input method 1. Both file lines carry 9999.900 in the third
  // column.
  p->SoilLayers.ItemUsed[2] = 1;
  p->SoilLayers.InputMethod[2] = 1;
  WriteWholeFile(dir / "grid.csv",
                 "3,4,105.250,104.100,9999.900,  0.000,  0.000,  0.000,  0.000,  0.000,  0.000,  0.000,  0.000,"
                 "  0.000,  0.300,  0.000,  0.000,  0.000\r\n"
                 "3,5,105.500,104.600,9999.900,  0.000,  0.000,  0.000,  0.000,  0.000,  0.000,  0.000,  0.000,"
                 "  0.000,  0.250,  0.000,  0.000,  0.000\r\n");
  doubles.files.ExpectOpen(dir / "grid.csv");
  doubles.messages.Expect(MsgResult::Ok, "読み込んだﾃﾞｰﾀ数は、2 件です。\n軟岩Ⅰの標高が全ての点で9999.90(未確定)です。",
                          platform::kCaptionNotice);
  EXPECT_EQ(ImportCsvOfKind(*p, CsvImportKind::kGridPoints, kCsvReplace, kCsvLaterWins, "").count, 2);
  // The layer note joins the count message instead of opening a second box.
  EXPECT_EQ(doubles.messages.shown().size(), 1u);
}

TEST_F(CsvMenuImport, UnreadableFileAndCancelledDialogChangeNothing) {
  // A cancelled dialog returns fileChosen false and shows no message at all.
  doubles.files.ExpectOpen(std::nullopt);
  CsvImportOutcome out = ImportCsvOfKind(*p, CsvImportKind::kGridPoints, kCsvReplace, kCsvLaterWins, "");
  EXPECT_FALSE(out.fileChosen);
  EXPECT_TRUE(doubles.messages.shown().empty());

  doubles.files.ExpectOpen(dir / "missing.csv");
  doubles.messages.Expect(MsgResult::Ok, kCsvReadFailedMessage, platform::kCaptionError);
  out = ImportCsvOfKind(*p, CsvImportKind::kGridPoints, kCsvReplace, kCsvLaterWins, "");
  EXPECT_TRUE(out.fileChosen);
  // A missing file gives -1 with the read-failure error. The fixture's three grid points stay and
  // the project is not marked.
  EXPECT_EQ(out.count, -1);
  EXPECT_EQ(p->GridPointCount, 3);
  EXPECT_EQ(p->ModifiedFlag, 0);
}

TEST_F(CsvMenuImport, MappingProblemsAskForNoFile) {
  const std::string none = LayerItemTexts()[0];
  // With every combo on the first item text, no layer is mapped, and the missing-layer message
  // appears.
  std::vector<std::string> combos(kLayerComboCount, none);
  doubles.messages.Expect(MsgResult::Ok, kLayerMissingMessage, platform::kCaptionError);
  EXPECT_FALSE(ImportGridCsvMapped(*p, combos, 1, "").fileChosen);
  // Putting the same item in combos 0 and 5 maps one layer twice. Both problems stop the command
  // before any file dialog opens.
  combos[0] = combos[5] = LayerItemTexts()[3];
  doubles.messages.Expect(MsgResult::Ok, kLayerDuplicateMessage, platform::kCaptionError);
  EXPECT_FALSE(ImportGridCsvMapped(*p, combos, 1, "").fileChosen);
  EXPECT_TRUE(doubles.files.shown().empty());
  EXPECT_EQ(doubles.messages.shown().back().icon, platform::MsgIcon::Exclamation);
}

// The export tests reuse the import fixture's project, folder and doubles.
class CsvMenuExport : public CsvMenuImport {};

TEST_F(CsvMenuExport, ProposesTheDefaultNameWithoutProjectExtension) {
  // The save dialog returns "typed" with filter index 2. The observed results are 3 when a file is
  // written, 1 when the user declines or cancels, 0 when hauls are left out and -1 when writing
  // fails.
  doubles.files.ExpectSave(dir / "typed", 2);
  EXPECT_EQ(ExportCsvByMenu(*p, 0, dir.path()), 3);
  const auto& req = doubles.files.shown().back().request;
  EXPECT_EQ(req.fileName, "Koushi.csv");
  EXPECT_EQ(req.folder, dir.path());
  EXPECT_EQ(req.filterIndex, 1);
  EXPECT_EQ(req.filter, kCsvFileFilter);
  // The request carries no default extension. The ".txt" on the written file comes from the filter
  // index.
  EXPECT_TRUE(req.defaultExt.empty());
  // The text filter completes the typed name.
  EXPECT_FALSE(ReadWholeFile(dir / "typed.txt").empty());
  // Exporting does not mark the project as modified.
  EXPECT_EQ(p->ModifiedFlag, 0);
}

TEST_F(CsvMenuExport, AnExistingFileIsReplacedOnlyWhenTheUserSaysYes) {
  const std::string target = dir / "Koushi.csv";
  WriteWholeFile(target, "keep me");
  doubles.files.ExpectSave(target);
  doubles.messages.Expect(MsgResult::No, "Koushi.csv は既に存在します。", platform::kCaptionConfirm);
  EXPECT_EQ(ExportCsvByMenu(*p, 0, dir.path()), 1);
  EXPECT_EQ(ReadWholeFile(target), "keep me");
  // The overwrite question opens with button 2 as its default.
  EXPECT_EQ(doubles.messages.shown().back().defaultButton, 2);

  // The name completed by the filter is the one asked about.
  doubles.files.ExpectSave(dir / "Koushi", 1);
  doubles.messages.Expect(MsgResult::Yes, "Koushi.csv は既に存在します。", platform::kCaptionConfirm);
  EXPECT_EQ(ExportCsvByMenu(*p, 0, dir.path()), 3);
  EXPECT_EQ(ReadWholeFile(target), Exported(0));
}

TEST_F(CsvMenuExport, AWriterFailureIsReportedAndCancelWritesNothing) {
  // The folder does not exist, so the writer fails. The result is -1 and an error with the
  // exclamation icon.
  doubles.files.ExpectSave(dir / "no-such-folder/Syogaip.csv");
  doubles.messages.Expect(MsgResult::Ok, kCsvWriteFailedMessage, platform::kCaptionError);
  EXPECT_EQ(ExportCsvByMenu(*p, 8, dir.path()), -1);
  EXPECT_EQ(doubles.messages.shown().back().icon, platform::MsgIcon::Exclamation);

  doubles.files.ExpectSave(std::nullopt);
  // Cancelling the save returns 1 and leaves the temp folder empty, including no partial file from
  // the failed attempt.
  EXPECT_EQ(ExportCsvByMenu(*p, 8, dir.path()), 1);
  EXPECT_TRUE(dir.Entries().empty());
}

TEST_F(CsvMenuExport, HaulsWhoseBlockIsGoneAreLeftOutAndCounted) {
  ManualHaulRecord h;
  h.ItemVolume[1] = h.ItemVolume[15] = h.ItemVolume[16] = h.ItemVolume[19] = 5;
  // The record's default ends point at blocks the project lacks, so the code-31 writer leaves it
  // out. The notice is formatted with the count 1, and the export returns 0.
  ASSERT_EQ(PutManualHaul(*p, -1, h), 0);  // its ends name blocks that do not exist
  doubles.files.ExpectSave(dir / "VS_TRA2.csv");
  doubles.messages.Expect(MsgResult::Ok, platform::Format(kCsvHaulsLeftOutMessage, 1), platform::kCaptionNotice);
  EXPECT_EQ(ExportCsvByMenu(*p, 31, dir.path()), 0);
}

TEST(CsvMenuWiring, EveryItemAndTwinIsAMenuEntryOfItsOwnMenu) {
  std::set<std::string> entries;
  for (const MenuEntry& e : MenuEntries()) entries.insert(e.name);
  std::set<std::string> seen;
  std::set<int> kinds;
  for (const CsvImportCommand& c : CsvImportCommands()) {
    EXPECT_TRUE(entries.count(c.item)) << c.item;
    EXPECT_TRUE(entries.count(c.twin)) << c.twin;
    EXPECT_TRUE(seen.insert(c.item).second) << c.item;
    EXPECT_TRUE(seen.insert(c.twin).second) << c.twin;
    // A command without a kind counts as -1, so the expected size of kCsvImportKindCount + 1 means
    // exactly one import command has no kind.
    EXPECT_TRUE(kinds.insert(c.kind ? static_cast<int>(*c.kind) : -1).second) << c.item;
  }
  EXPECT_EQ(kinds.size(), static_cast<std::size_t>(kCsvImportKindCount + 1));

  std::set<int32_t> codes;
  for (const CsvExportCommand& c : CsvExportCommands()) {
    EXPECT_TRUE(entries.count(c.item)) << c.item;
    EXPECT_TRUE(entries.count(c.twin)) << c.twin;
    EXPECT_TRUE(seen.insert(c.item).second) << c.item;
    EXPECT_TRUE(seen.insert(c.twin).second) << c.twin;
    EXPECT_TRUE(IsCsvExportKind(c.code)) << c.item;
    EXPECT_TRUE(codes.insert(c.code).second) << c.item;
  }
  // This number is the codes 0 to 36, which is 37, minus codes 1 and 2, which are not export
  // kinds.
  EXPECT_EQ(codes.size(), 35u);
}

TEST(CsvMenuWiring, ATwinSitsInASubmenuCaptionedLikeItsItems) {
  std::map<std::string, const MenuEntry*> byName;
  for (const MenuEntry& e : MenuEntries()) byName[e.name] = &e;
  auto parentCaption = [&](const char* name) -> std::string {
    // This returns an empty caption when the entry's parent is not itself a menu entry.
    const MenuEntry* parent = byName.count(byName.at(name)->parent) ? byName.at(byName.at(name)->parent) : nullptr;
    return parent ? parent->caption : "";
  };
  // The access key ("&J" of "地山(&J)") of an item and of its twin.
  auto key = [&](const char* name) {
    const std::string caption = byName.at(name)->caption;
    const std::size_t amp = caption.find('&');
    // This takes the ampersand and the letter after it, or an empty string for a caption without
    // an access key.
    return amp == std::string::npos ? std::string() : caption.substr(amp, 2);
  };
  for (const CsvImportCommand& c : CsvImportCommands()) {
    // Import twins without an access key are not compared.
    if (!key(c.twin).empty()) {
      EXPECT_EQ(key(c.item), key(c.twin)) << c.item << " / " << c.twin;
    }
  }
  for (const CsvExportCommand& c : CsvExportCommands()) {
    EXPECT_EQ(key(c.item), key(c.twin)) << c.item << " / " << c.twin;
    const std::string item = parentCaption(c.item), twin = parentCaption(c.twin);
    // Top-level items hang under CSV出力 and PopupMenu4, the rest under
    // submenus of the same caption.
    const std::string expected = item == "CSV出力(&O)" ? "" : item;
    EXPECT_EQ(twin, expected) << c.item << " / " << c.twin;
  }
}

}  // namespace
}  // namespace brasko

namespace brasko {
namespace {

// The sample site of examples/ as the README walks it, on the template's
// conditions: it imports, its mesh volumes are the figures the README
// quotes (converted in the summary, ground in the mesh volume list), and
// its cut surplus leaves by its two carry-out blocks, so that the automatic
// haul leaves no surplus (残土) and needs no soil (不足).
TEST(SampleSite, ImportsComputesAndHaulsItsSurplusAway) {
  // The project starts from the default conditions. Any message not expected is answered with Ok,
  // so the import notices do not stop the run.
  auto p = std::make_unique<Project>();
  DefaultConditions(*p);
  platform_test::PlatformDoubles doubles;
  doubles.messages.AnswerUnexpectedWith(MsgResult::Ok);
  const std::string examples = std::string(KELVARO_TEST_DATA) + "/../../examples/";
  doubles.files.ExpectOpen(examples + "sample_site_grid.csv");
  EXPECT_EQ(ImportCsvOfKind(*p, CsvImportKind::kGridPoints, kCsvReplace, kCsvLaterWins, "").count, 1600);
  doubles.files.ExpectOpen(examples + "sample_site_carry_out.csv");
  EXPECT_EQ(ImportCsvOfKind(*p, CsvImportKind::kCarryOut, kCsvReplace, kCsvLaterWins, "").count, 2);
  EXPECT_EQ(p->CarryOutCount, 2);
  EXPECT_EQ(p->CarryInCount, 0);
  // No import message may report unreadable lines.
  for (const std::string& text : doubles.messages.Texts())
    EXPECT_EQ(text.find("読み込めない"), std::string::npos) << text;

  // This builds the summary of section 0 on the given basis, and the build must return 0.
  auto summary = [&](int32_t basis) {
    VolumeSummary s;
    s.SummarySection = 0;
    EXPECT_EQ(BuildVolumeSummary(*p, s, basis), 0);
    return s;
  };
  // The mesh calculation runs before any summary. Each calculation command must return a non-null
  // result.
  ASSERT_NE(RunCalculationCommand(*p, kMnu_CalMD), nullptr);
  const VolumeSummary converted = summary(kSummaryConverted), ground = summary(kSummaryGround);
  // The cut differs between the converted and ground bases, while the fill is 8631.2 on both. The
  // tolerance of 0.05 allows half a unit in the first decimal.
  EXPECT_NEAR(converted.VolumeSummaryRows[kRowMeshes][kCutTotal], 68715.4, 0.05);
  EXPECT_NEAR(converted.VolumeSummaryRows[kRowMeshes][kFillTotal], 8631.2, 0.05);
  EXPECT_NEAR(ground.VolumeSummaryRows[kRowMeshes][kCutTotal], 76348.4, 0.05);
  EXPECT_NEAR(ground.VolumeSummaryRows[kRowMeshes][kFillTotal], 8631.2, 0.05);

  for (const char* calc : {kMnu_CalMU, kMnu_CalBT, kMnu_CalBU, kMnu_CalAC})
    ASSERT_NE(RunCalculationCommand(*p, calc), nullptr) << calc;
  const VolumeSummary hauled = summary(kSummaryConverted);
  // 68715.4 converted cut minus 8631.2 fill gives 60084.2, the volume the carry-out blocks must
  // take for the balance rows to reach zero.
  EXPECT_NEAR(hauled.VolumeSummaryRows[kRowCarryBlocks][kFillTotal], 60084.2, 0.05);
  EXPECT_NEAR(hauled.VolumeSummaryRows[kRowBalance][kCutTotal], 0.0, 0.05);
  EXPECT_NEAR(hauled.VolumeSummaryRows[kRowBalance][kFillTotal], 0.0, 0.05);
  EXPECT_GT(p->AutoHaulCount, 0);
}

}  // namespace
}  // namespace brasko
