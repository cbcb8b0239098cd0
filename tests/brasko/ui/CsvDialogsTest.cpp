// The CSV forms offscreen, opened through the real menu items and their
// tool-bar twins: the import dialog's reset and explanations, a cancelled
// file dialog, Cancel, an import that switches and fits the view; the
// column-mapping import's refusals, its remembered choices and a mapped
// read; and every export item reaching the code of its twin.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <string>

#include "brasko/app/CommandIds.h"
#include "brasko/app/CsvMenuCommands.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"
#include "brasko/ui/CsvImportDialog.h"
#include "brasko/ui/GridCsvMappingDialog.h"
#include "brasko/ui/MainWindow.h"
#include "platform/qt/RadioGroup.h"
#include "support/FileTestSupport.h"
#include "support/MainWindowStart.h"
#include "support/PlatformDoubles.h"
#include "support/WhenModal.h"

namespace brasko {
namespace {

using platform::MsgResult;
using platform_test::WhenModal;

// The folder comes from the KELVARO_TEST_DATA macro given at build time.
const std::string kGridFile = std::string(KELVARO_TEST_DATA) + "/csv/tindel_grid.csv";

// Converts UTF-8 literals so that the Japanese expectations compare as QString.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

struct CsvDialogs : ::testing::Test {
  brasko_test::TempFolder folder;
  platform_test::PlatformDoubles doubles;
  std::unique_ptr<TFrm_Menu> w;

  void SetUp() override {
    w = brasko_test::StartWithTemplate(folder);
    // Pointing DataFolder at the temporary folder lets the tests check that file dialogs open
    // there.
    w->files().DataFolder = folder.path();
  }
  void TearDown() override { w.reset(); }
  void Trigger(const char* item) { w->Action(item)->trigger(); }
  void PutPoint(int i, int j, double plan, double ground, double rock) {
    GridPointRecord g;
    g.I = i, g.J = j;
    // Index 1 receives the ground height and index 2 the rock height, as the parameter names give
    // them. The grid index is sorted after every insert.
    g.Value[kPlanHeight] = plan, g.Value[1] = ground, g.Value[2] = rock;
    ASSERT_GE(PutGridPoint(w->project(), g), 0);
    SortGridIndex(w->project());
  }
  GridPointRecord Point(int i, int j) {
    GridPointRecord g;
    // EXPECT rather than ASSERT means a missing point is reported with its i and j, and the caller
    // goes on with a default record.
    EXPECT_GE(GetGridPoint(w->project(), i, j, g), 0) << i << "," << j;
    return g;
  }
};

TEST_F(CsvDialogs, ImportDialogResetsExplainsAndStaysOpenOnACancelledFileDialog) {
  bool checked = false;
  // WhenModal is armed before Trigger, so the handler runs while the dialog is modal. The checked
  // flag proves that it ran at all.
  WhenModal<TFrm_CsvIn>([&](TFrm_CsvIn* d) {
    EXPECT_EQ(d->windowTitle(), Q("ＣＳＶ入力"));
    EXPECT_EQ(d->Edt_Syurui->text(), Q("障害点"));
    EXPECT_FALSE(d->Edt_Syurui->isEnabled());
    EXPECT_EQ(d->Rdo_Houhou->ItemIndex(), 1);
    EXPECT_EQ(d->Rdo_Yusen->ItemIndex(), 1);
    EXPECT_EQ(d->Lbl_Dai->text(), Q("同じ障害点が２度以上出現した場合の選択方法"));
    EXPECT_EQ(d->Lbl_Msg1->text(), Q("現障害点ﾃﾞｰﾀを削除し、CSVﾌｧｲﾙのﾃﾞｰﾀを読み込みます。"));
    EXPECT_EQ(d->Lbl_Msg2->text(), Q("CSVﾌｧｲﾙに同一障害点がある場合、最後のﾃﾞｰﾀを優先します。"));

    d->Rdo_Houhou->Button(0)->click();
    EXPECT_EQ(d->Lbl_Msg1->text(), Q("現障害点ﾃﾞｰﾀにCSVﾌｧｲﾙのﾃﾞｰﾀを追加します。"));
    EXPECT_EQ(d->Lbl_Msg2->text(), Q("同一障害点がある場合、CSVﾌｧｲﾙのﾃﾞｰﾀを優先します。"));
    d->Rdo_Yusen->Button(0)->click();
    EXPECT_EQ(d->Lbl_Msg2->text(), Q("同一障害点がある場合、現ﾃﾞｰﾀを優先します。"));

    // A cancelled file dialog (nullopt) keeps the form open, and the two radio choices made before
    // it survive.
    doubles.files.ExpectOpen(std::nullopt);
    d->Btn_Ok->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->Rdo_Houhou->ItemIndex(), 0);
    EXPECT_EQ(d->Rdo_Yusen->ItemIndex(), 0);
    d->Btn_Cancel->click();
    EXPECT_FALSE(d->isVisible());
    checked = true;
  });
  Trigger(kMnu_CISP);
  ASSERT_TRUE(checked);
  const auto& request = doubles.files.shown().at(0).request;
  EXPECT_EQ(request.folder, folder.path());
  EXPECT_EQ(request.filter, kCsvFileFilter);

  // The twin opens the same kind, back at 置換 and 後ﾃﾞｰﾀ; Cancel reads nothing.
  checked = false;
  WhenModal<TFrm_CsvIn>([&](TFrm_CsvIn* d) {
    EXPECT_EQ(d->Edt_Syurui->text(), Q("障害点"));
    EXPECT_EQ(d->Rdo_Houhou->ItemIndex(), 1);
    EXPECT_EQ(d->Rdo_Yusen->ItemIndex(), 1);
    d->Btn_Cancel->click();
    checked = true;
  });
  Trigger(kMenuItem9);
  ASSERT_TRUE(checked);
  EXPECT_EQ(doubles.files.shown().size(), 1u);
  EXPECT_EQ(w->project().ModifiedFlag, 0);
}

TEST_F(CsvDialogs, EveryImportItemAndItsTwinOpenTheSameKind) {
  for (const CsvImportCommand& c : CsvImportCommands()) {
    // Commands without a kind do not open this form and are skipped. Both the item and its twin
    // must show the kind text of the same command.
    if (!c.kind) continue;
    for (const char* item : {c.item, c.twin}) {
      QString kind;
      WhenModal<TFrm_CsvIn>([&](TFrm_CsvIn* d) {
        kind = d->Edt_Syurui->text();
        d->Btn_Cancel->click();
      });
      Trigger(item);
      EXPECT_EQ(kind, Q(CsvImportKindText(*c.kind))) << item;
    }
  }
}

TEST_F(CsvDialogs, GridImportThroughTheToolBarSelectsAndFitsTheGridPoints) {
  // The display starts on meshes-before, so the import is seen to switch it. After the import the
  // grid-point layer is on, meshes-before is off, kMnu_DspK is checked and a positive scale shows
  // the view was fitted.
  w->SetDisplayMode(kShowMeshesBefore);
  WhenModal<TFrm_CsvIn>([&](TFrm_CsvIn* d) {
    doubles.files.ExpectOpen(kGridFile);
    doubles.messages.Expect(MsgResult::Ok, "読み込んだﾃﾞｰﾀ数は、", platform::kCaptionNotice);
    d->Btn_Ok->click();
    EXPECT_FALSE(d->isVisible());
  });
  Trigger(kMenuItem1);
  const Project& p = w->project();
  EXPECT_GT(p.GridPointCount, 0);
  EXPECT_EQ(p.ModifiedFlag, 1);
  EXPECT_EQ(p.ViewState.LayerFlags[kLayerGridPoints], 1);
  EXPECT_EQ(p.ViewState.LayerFlags[kLayerMeshesBefore], 0);
  EXPECT_EQ(p.ViewState.ShowGridPointGrid, 1);
  EXPECT_TRUE(w->Action(kMnu_DspK)->isChecked());
  EXPECT_GT(p.ViewState.ViewScale, 0);
}

TEST_F(CsvDialogs, MappingRefusesBadChoicesWithoutAFileDialog) {
  bool checked = false;
  WhenModal<TFrm_khcsv>([&](TFrm_khcsv* d) {
    EXPECT_EQ(d->windowTitle(), Q("格子点(土層指定)CSV入力"));
    EXPECT_TRUE(d->RadioButton1->isChecked());
    for (QComboBox* c : d->ComboBoxes) {
      EXPECT_EQ(c->currentText(), Q("--------"));
      EXPECT_EQ(c->count(), kLayerItemCount);
    }
    // With no combo chosen, OK refuses before any file dialog.
    doubles.messages.Expect(MsgResult::Ok, kLayerMissingMessage, platform::kCaptionError);
    d->Btn_Ok->click();
    EXPECT_TRUE(d->isVisible());
    d->ComboBox(3)->setCurrentIndex(2);
    // The duplicate is found even though combo 9 was typed rather than picked, so the check
    // compares texts and not indices.
    d->ComboBox(9)->setEditText(Q("地 盤 高"));  // typed, the same text as an item
    doubles.messages.Expect(MsgResult::Ok, kLayerDuplicateMessage, platform::kCaptionError);
    d->Btn_Ok->click();
    EXPECT_TRUE(d->isVisible());
    d->Btn_Cancel->click();
    checked = true;
  });
  Trigger(kMnu_CID);
  ASSERT_TRUE(checked);
  // Neither refusal reached the file dialog, and exactly the two error messages were shown.
  EXPECT_TRUE(doubles.files.shown().empty());
  EXPECT_EQ(doubles.messages.shown().size(), 2u);
}

TEST_F(CsvDialogs, MappingChoicesSurviveAndCopyGroundHeightsIntoPlanHeights) {
  PutPoint(3, 4, 50.0, 49.0, 48.0);
  PutPoint(4, 4, 60.0, 59.0, 58.0);
  // Blocks-before is shown first, so the read can be seen to turn the grid-point layer on.
  w->SetDisplayMode(kShowBlocksBefore);
  bool checked = false;
  WhenModal<TFrm_khcsv>([&](TFrm_khcsv* d) {
    d->ComboBox(2)->setCurrentIndex(1);  // field 4 (地盤高) -> 計 画 高
    d->RadioButton1->setChecked(true);   // existing points only
    // Cancel on the first opening must not throw away the combo and radio choices.
    d->Btn_Cancel->click();
    checked = true;
  });
  Trigger(kMnu_CID);
  ASSERT_TRUE(checked);

  // The tool-bar item opens the same form, with the last choices.
  checked = false;
  WhenModal<TFrm_khcsv>([&](TFrm_khcsv* d) {
    EXPECT_EQ(d->ComboBox(1)->currentText(), Q("--------"));
    // The twin item shows the same choices, so they live beyond a single dialog.
    EXPECT_EQ(d->ComboBox(2)->currentText(), Q("計 画 高"));
    EXPECT_TRUE(d->RadioButton1->isChecked());
    doubles.files.ExpectOpen(std::nullopt);
    d->Btn_Ok->click();
    EXPECT_TRUE(d->isVisible());  // a cancelled file dialog keeps the form
    doubles.files.ExpectOpen(kGridFile);
    doubles.messages.Expect(MsgResult::Ok, "読み込んだﾃﾞｰﾀ数は、2 件です。", platform::kCaptionNotice);
    d->Btn_Ok->click();
    EXPECT_FALSE(d->isVisible());
    checked = true;
  });
  Trigger(kMenuItem64);
  ASSERT_TRUE(checked);

  const GridPointRecord a = Point(3, 4), b = Point(4, 4);
  // These plan heights come from the CSV file's mapped field, not from the 50 and 60 set before.
  EXPECT_DOUBLE_EQ(a.Value[kPlanHeight], 104.1);
  EXPECT_DOUBLE_EQ(b.Value[kPlanHeight], 105.0);
  EXPECT_DOUBLE_EQ(a.Value[1], 49.0);  // the other heights stay
  EXPECT_DOUBLE_EQ(a.Value[2], 48.0);
  EXPECT_DOUBLE_EQ(b.Value[1], 59.0);
  // RadioButton1 updates only existing points, so the count stays at the 2 points put before the
  // read.
  EXPECT_EQ(w->project().GridPointCount, 2);  // mode 1 makes no new points
  EXPECT_EQ(w->project().ModifiedFlag, 1);
  EXPECT_EQ(w->project().ViewState.LayerFlags[kLayerGridPoints], 1);
}

TEST_F(CsvDialogs, EveryExportItemAndItsTwinProposeTheNameOfOneCode) {
  // A record in every table, so that every export item is enabled.
  Project& p = w->project();
  PutPoint(1, 1, 1, 1, 1);
  MeshRecord m;
  ASSERT_EQ(PutMesh(p, m), 1);
  ASSERT_EQ(PutBlock(p, -1, BlockRecord{}), 0);
  ASSERT_EQ(PutCarryInBlock(p, -1, CarryBlockRecord{}), 0);
  ASSERT_EQ(PutCarryOutBlock(p, -1, CarryBlockRecord{}), 0);
  ASSERT_EQ(PutAccumulationBlock(p, -1, AccumulationBlockRecord{}), 0);
  ASSERT_EQ(PutMeshInnerHaul(p, -1, MeshInnerHaulRecord{}), 0);
  ASSERT_EQ(PutBlockInnerHaul(p, -1, BlockInnerHaulRecord{}), 0);
  ASSERT_EQ(PutManualHaul(p, -1, ManualHaulRecord{}), 0);
  ASSERT_EQ(PutAutoHaul(p, -1, AutoHaulRecord{}), 0);
  // Menu states are recomputed after the records are added, so that every export item is enabled
  // when triggered.
  w->UpdateMenuStates();
  for (const CsvExportCommand& c : CsvExportCommands()) {
    for (const char* item : {c.item, c.twin}) {
      // Each save dialog is cancelled. Only the proposed name is checked, and it must be the
      // default for the command's code for both the item and its twin.
      doubles.files.ExpectSave(std::nullopt);
      Trigger(item);
      ASSERT_FALSE(doubles.files.shown().empty()) << item;
      EXPECT_EQ(doubles.files.shown().back().request.fileName, CsvExportDefaultName(c.code)) << item;
    }
  }
  // The 70 dialogs are two per export command. No message appeared on the way.
  EXPECT_EQ(doubles.files.shown().size(), 70u);
  EXPECT_TRUE(doubles.messages.shown().empty());
}

TEST_F(CsvDialogs, ExportFromTheMenuWritesTheFileTheUserNamed) {
  PutPoint(3, 4, 50.0, 49.0, 48.0);
  w->UpdateMenuStates();
  // The user names site without an extension, and the written file is site.csv.
  doubles.files.ExpectSave(folder / "site", 1);
  Trigger(kMenuItem14);
  const std::string text = brasko_test::ReadWholeFile(folder / "site.csv");
  // The row holds I, J and the three heights, each with three decimals.
  EXPECT_NE(text.find("3,4,50.000,49.000,48.000"), std::string::npos) << text;
  // An export leaves ModifiedFlag at 0.
  EXPECT_EQ(w->project().ModifiedFlag, 0);
}

}  // namespace
}  // namespace brasko
