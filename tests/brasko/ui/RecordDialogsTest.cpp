// The record dialogs and the summary table from the main window, offscreen:
// 格子点 追加 storing a point, a carry-in block added and then added and
// cancelled by clicks on the plan view, a block's volumes corrected through
// its pick, an accumulation block's total, and 総括表 writing soukatu.csv
// when its close box is used.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <memory>

#include "brasko/app/CommandIds.h"
#include "brasko/app/GridPointEdit.h"
#include "brasko/app/PlanView.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/Coordinates.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/ui/AccumulationBlockDialog.h"
#include "brasko/ui/CarryBlockDialog.h"
#include "brasko/ui/GridPointDialog.h"
#include "brasko/ui/MainWindow.h"
#include "brasko/ui/MeshBlockVolumeDialog.h"
#include "brasko/ui/VolumeSummaryDialog.h"
#include "platform/core/Format.h"
#include "platform/qt/RadioGroup.h"
#include "support/FileTestSupport.h"
#include "support/MessageShot.h"
#include "support/PlatformDoubles.h"
#include "support/WhenModal.h"

namespace brasko {
namespace {

using platform_test::WhenModal;

struct RecordDialogsFixture : ::testing::Test {
  brasko_test::TempFolder folder;
  platform_test::PlatformDoubles doubles;
  std::unique_ptr<TFrm_Menu> w;

  void SetUp() override {
    Project defaults;
    DefaultConditions(defaults);
    ASSERT_EQ(WriteDataFile(defaults, folder / "pirndata.ini"), 0);
    w = std::make_unique<TFrm_Menu>(folder.path());
    Project& p = w->project();
    p.Calc.Decimals[kVolume] = 3;
    p.Calc.Decimals[kCoordinate] = 3;
    p.Calc.Decimals[kHeight] = 3;
    p.Design.MeshWidthI = p.Design.MeshWidthJ = 10;
    w->ZoomToFit();
  }
  void TearDown() override { w.reset(); }
  // The pixel of a site point.
  std::pair<int32_t, int32_t> PixelOf(double x, double y) {
    int32_t px = 0, py = 0;
    ModelToPixel(w->project(), w->view(), x, y, px, py, 1);
    return {px, py};
  }
  static void Type(QLineEdit* e, const char* text) {
    e->setText(QString::fromUtf8(text));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(e, &out);
  }
};

TEST_F(RecordDialogsFixture, AddingGridPointsFromTheEditMenu) {
  ASSERT_TRUE(w->IsCommandEnabled(kMnu_KAdd));
  doubles.messages.Expect(platform::MsgResult::Ok, kNotNumberMessage, platform::kCaptionError);
  WhenModal<TFrm_Koshi>([](TFrm_Koshi* d) {
    EXPECT_EQ(d->Btn_Ok->text(), QStringLiteral("登録"));
    EXPECT_EQ(d->Edt_KI->text(), QStringLiteral("1"));
    EXPECT_EQ(d->Edt_KJ->text(), QStringLiteral("1"));
    d->ValueEdits[1]->setText(QStringLiteral("12.5"));
    d->Btn_Ok->click();  // stores (1, 1) and proposes the next number
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->Edt_KJ->text().toInt() + d->Edt_KI->text().toInt(), 3);
    d->Edt_KJ->setText(QStringLiteral("abc"));
    d->Btn_Ok->click();  // refused: no number
    d->Btn_Cancel->click();
  });
  w->Action(kMnu_KAdd)->trigger();
  GridPointRecord r;
  ASSERT_GE(GetGridPoint(w->project(), 1, 1, r), 0);
  EXPECT_DOUBLE_EQ(r.Value[1], 12.5);
  EXPECT_EQ(w->project().GridPointCount, 1);
  EXPECT_EQ(w->project().ModifiedFlag, 1);
}

TEST_F(RecordDialogsFixture, AGridPointCorrectedThroughItsPick) {
  Project& p = w->project();
  GridPointRecord g;
  g.I = 2, g.J = 3;
  g.Value[0] = 4.25;
  PutGridPoint(p, g);
  ASSERT_TRUE(w->EnterPickMode(0, 1));
  double x = 0, y = 0;
  GridToModel(p.Design, 2, 3, x, y);
  const auto [px, py] = PixelOf(x, y);
  WhenModal<TFrm_Koshi>([](TFrm_Koshi* d) {
    EXPECT_EQ(d->Btn_Ok->text(), QStringLiteral("OK"));
    EXPECT_FALSE(d->Edt_KI->isEnabled());
    EXPECT_FALSE(d->Lbl_Msg->isVisible());
    EXPECT_EQ(d->ValueEdits[0]->text(), QStringLiteral("4.250"));
    d->ValueEdits[0]->setText(QStringLiteral("6"));
    d->Btn_Ok->click();
  });
  w->Image1MouseDown(MouseButton::Left, px, py);
  GridPointRecord r;
  ASSERT_GE(GetGridPoint(p, 2, 3, r), 0);
  EXPECT_DOUBLE_EQ(r.Value[0], 6);
  EXPECT_EQ(w->editor().PickMode, 0);  // the mode stays for the next point
}

// A thickness that puts its layer's level beyond the value limit is refused
// at OK, naming the layer; the dialog stays open and the point as it was.
TEST_F(RecordDialogsFixture, AThicknessPuttingALevelBeyondTheLimitIsRefused) {
  Project& p = w->project();
  p.SoilLayers.ItemUsed[kSoftRock1] = 1;
  p.SoilLayers.InputMethod[kSoftRock1] = 0;  // by thickness
  GridPointRecord g;
  g.I = 2, g.J = 3;
  g.Value[1] = -900000000;
  g.Value[kSoftRock1] = -900000001;
  PutGridPoint(p, g);
  ASSERT_TRUE(w->EnterPickMode(0, 1));
  double x = 0, y = 0;
  GridToModel(p.Design, 2, 3, x, y);
  const auto [px, py] = PixelOf(x, y);
  const std::string message = platform::Format(kThicknessLevelTooLargeMessage, "軟岩Ⅰ");
  doubles.messages.Expect(platform::MsgResult::Ok, message, platform::kCaptionError);
  WhenModal<TFrm_Koshi>([&](TFrm_Koshi* d) {
    EXPECT_EQ(d->ValueEdits[2]->text(), QStringLiteral("1.000"));
    d->ValueEdits[2]->setText(QStringLiteral("200000000"));
    d->Btn_Ok->click();
    EXPECT_TRUE(d->isVisible());
    brasko_test::SaveDialogWithMessage(d, "koshi-refused", message.c_str(), platform::kCaptionError);
    d->Btn_Cancel->click();
  });
  w->Image1MouseDown(MouseButton::Left, px, py);
  GridPointRecord r;
  ASSERT_GE(GetGridPoint(p, 2, 3, r), 0);
  EXPECT_EQ(r.Value[kSoftRock1], -900000001);
  EXPECT_EQ(p.ModifiedFlag, 0);
}

TEST_F(RecordDialogsFixture, CarryInBlocksAddedByClicksAndCancelled) {
  Project& p = w->project();
  ASSERT_TRUE(w->EnterPickMode(65, 0));
  const auto [px, py] = PixelOf(30, 20);
  WhenModal<TFrm_HanIO>([](TFrm_HanIO* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("搬入ﾌﾞﾛｯｸ"));
    EXPECT_EQ(d->Lbl_Doryo->text(), QStringLiteral("搬入土量"));
    EXPECT_FALSE(d->Cbo_KoukuNo->isVisible());
    EXPECT_EQ(d->Edt_BlkNo->text(), QStringLiteral("1"));
    d->Edt_Doryo->setText(QStringLiteral("250"));
    d->Btn_Ok->click();
  });
  w->Image1MouseDown(MouseButton::Left, px, py);
  ASSERT_EQ(p.CarryInCount, 1);
  EXPECT_DOUBLE_EQ(p.CarryInTable[0].Volume, 250);
  EXPECT_DOUBLE_EQ(p.CarryInRemainingTable[0].Volume, 250);
  // The block is red on the picture.
  EXPECT_EQ(w->Image1->canvas().Pixel(px, py), 0x0000FFu);

  const auto [qx, qy] = PixelOf(60, 20);
  const platform::TColor before = w->Image1->canvas().Pixel(qx, qy);
  WhenModal<TFrm_HanIO>([](TFrm_HanIO* d) {
    d->Edt_Doryo->setText(QStringLiteral("99"));
    d->Btn_Cancel->click();
  });
  w->Image1MouseDown(MouseButton::Left, qx, qy);
  EXPECT_EQ(p.CarryInCount, 1);
  EXPECT_EQ(w->Image1->canvas().Pixel(qx, qy), before);
  w->Image1MouseDown(MouseButton::Right, qx, qy);
  EXPECT_EQ(w->editor().PickMode, kNoPickMode);
}

// A carry-in volume typed beyond the value limit is refused at OK, naming
// the field; the dialog stays open for the user to mend it, and the block
// stored then is one the save keeps.
TEST_F(RecordDialogsFixture, ACarryInVolumeBeyondTheLimitIsRefusedUntilMended) {
  Project& p = w->project();
  ASSERT_TRUE(w->EnterPickMode(65, 0));
  const auto [px, py] = PixelOf(30, 20);
  const char* message = "搬入土量の値が大きすぎます。";
  doubles.messages.Expect(platform::MsgResult::Ok, message, platform::kCaptionError);
  WhenModal<TFrm_HanIO>([&](TFrm_HanIO* d) {
    d->Edt_Doryo->setText(QStringLiteral("2e9"));
    d->Btn_Ok->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->Edt_Doryo->text(), QStringLiteral("2e9"));
    brasko_test::SaveDialogWithMessage(d, "hanio-refused", message, platform::kCaptionError);
    d->Edt_Doryo->setText(QStringLiteral("250"));
    d->Btn_Ok->click();
  });
  w->Image1MouseDown(MouseButton::Left, px, py);
  EXPECT_EQ(doubles.messages.remaining(), 0u);
  ASSERT_EQ(p.CarryInCount, 1);
  EXPECT_DOUBLE_EQ(p.CarryInTable[0].Volume, 250);
  EXPECT_EQ(FindProjectFileProblem(p), "");
}

TEST_F(RecordDialogsFixture, BlockVolumesCorrectedThroughThePick) {
  Project& p = w->project();
  BlockRecord b;
  b.BlockNumber = 1;
  b.Volume[1] = b.Volume[15] = b.CutTotal = 40;
  b.Volume[18] = b.Volume[19] = b.FillTotal = 10;
  b.Xc = 20, b.Yc = 20, b.Xb = 40, b.Yb = 40;
  p.BlockGroundTable[0] = p.BlockConvertedTable[0] = p.BlockAfterHaulTable[0] = p.BlockRemainingTable[0] = b;
  p.BlockCount = 1;
  ASSERT_TRUE(w->EnterPickMode(75, 2));  // converted volumes after the internal haul
  const auto [px, py] = PixelOf(20, 20);
  WhenModal<TFrm_Block>([](TFrm_Block* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("ﾌﾞﾛｯｸ土量"));
    EXPECT_TRUE(d->Grp_Block->isVisible());
    EXPECT_FALSE(d->Grp_Mesh->isVisible());
    EXPECT_EQ(d->Edt_Zengo->text(), QStringLiteral("ﾌﾞﾛｯｸ内運土後"));
    d->Edt_H[1]->setText(QStringLiteral("55.5"));  // the total follows as it is typed
    EXPECT_EQ(d->Edt_H[15]->text().trimmed(), QStringLiteral("55.500"));
    Type(d->Edt_BlkNo, "8");
    d->Btn_Ok->click();
  });
  w->Image1MouseDown(MouseButton::Left, px, py);
  EXPECT_DOUBLE_EQ(p.BlockAfterHaulTable[0].CutTotal, 55.5);
  EXPECT_DOUBLE_EQ(p.BlockRemainingTable[0].Volume[1], 55.5);
  EXPECT_DOUBLE_EQ(p.BlockGroundTable[0].Volume[1], 40);
  EXPECT_EQ(p.BlockGroundTable[0].BlockNumber, 8);
  EXPECT_EQ(p.ModifiedFlag, 1);
}

TEST_F(RecordDialogsFixture, AccumulationTotalIsShownOnly) {
  Project& p = w->project();
  p.SoilLayers.ItemUsed[12] = 1;
  ASSERT_TRUE(w->EnterPickMode(67, 0));
  const auto [px, py] = PixelOf(30, 30);
  WhenModal<TFrm_Sysek>([](TFrm_Sysek* d) {
    EXPECT_TRUE(d->Edt_H[15]->isReadOnly());
    d->Edt_H[1]->setText(QStringLiteral("7"));
    d->Edt_H[12]->setText(QStringLiteral("3"));
    EXPECT_EQ(d->Edt_H[15]->text().trimmed(), QStringLiteral("10.000"));
    d->Btn_Ok->click();
  });
  w->Image1MouseDown(MouseButton::Left, px, py);
  ASSERT_EQ(p.AccumulationCount, 1);
  EXPECT_DOUBLE_EQ(p.AccumulationTable[0].InitialTotal, 10);
}

TEST_F(RecordDialogsFixture, SummaryTableWritesItsFileWhenClosedByTheCloseBox) {
  Project& p = w->project();
  p.SoilLayers.ItemUsed[2] = 0;
  p.Calc.MeshHaulOn = 0;
  WhenModal<TFrm_DspSo>([](TFrm_DspSo* d) {
    EXPECT_EQ(d->Rdo_Kubun->ItemIndex(), 1);
    EXPECT_EQ(d->Cbo_KoukuNo->count(), 1);
    EXPECT_EQ(d->SummaryCells[0][1]->text(), QString());  // item 2 not in use
    EXPECT_EQ(d->SummaryCells[1][0]->text(), QString());  // mesh-internal haul off
    EXPECT_FALSE(d->SummaryCells[0][0]->text().isEmpty());
    d->close();
  });
  w->Action(kMnu_DspSo)->trigger();
  EXPECT_TRUE(std::filesystem::exists(folder / "soukatu.csv"));
}

}  // namespace
}  // namespace brasko
