// The plan-height commands from the menu: a click in a plan region opens
// 計画高変更 or 計画高設定 with the volume panels filled; OK keeps the new
// heights, Cancel restores them. And 格子点間隔 from the tool menu.
// First: its helpers use a name Qt defines as a macro.
#include "brasko/calc/MeshFixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <cmath>
#include <filesystem>
#include <memory>

#include "brasko/app/CommandIds.h"
#include "brasko/app/GridIntervalChange.h"
#include "brasko/app/PlanRegion.h"
#include "brasko/app/PlanView.h"
#include "brasko/calc/PlanHeightModels.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/ui/GridIntervalDialog.h"
#include "brasko/ui/MainWindow.h"
#include "brasko/ui/PlanHeightChangeDialog.h"
#include "brasko/ui/PlanHeightSettingDialog.h"
#include "support/FileTestSupport.h"
#include "support/MessageShot.h"
#include "support/PlatformDoubles.h"
#include "support/WhenModal.h"

using namespace brasko;
using platform_test::WhenModal;

namespace {

struct PlanHeightDialogsFixture : mesh_test::MeshFixture {
  brasko_test::TempFolder folder;
  platform_test::PlatformDoubles doubles;
  std::unique_ptr<TFrm_Menu> w;

  void SetUp() override {
    Project defaults;
    DefaultConditions(defaults);
    ASSERT_EQ(WriteDataFile(defaults, folder / "pirndata.ini"), 0);
    p.SoilLayers.ChangeRateAfterHaul[kSand] = 1.0;
    p.SoilLayers.ChangeRateAfterHaul[kFill] = 1.0;
    p.Calc.GradientUnit = 2;
    for (int i = 0; i <= 8; ++i)
      for (int j = 0; j <= 8; ++j) Point(i, j, 10.0, 10.0 + 0.1 * i + 0.05 * j);
    Boundary({{-5, -5}, {85, -5}, {85, 85}, {-5, 85}}, true);
    w = std::make_unique<TFrm_Menu>(folder.path());
    w->project() = p;
    w->ZoomToFit();
    w->UpdateMenuStates();
  }
  void TearDown() override { w.reset(); }

  void ClickAt(double x, double y) {
    int32_t px = 0, py = 0;
    ModelToPixel(w->project(), w->view(), x, y, px, py, 1);
    w->Image1MouseDown(MouseButton::Left, px, py);
  }
  std::vector<double> Plans() const {
    std::vector<double> out;
    for (int k = 0; k < w->project().GridPointCount; ++k) out.push_back(w->project().GridPointTable[k].Value[0]);
    return out;
  }
  static void Type(QLineEdit* e, const char* text) {
    e->setText(QString::fromUtf8(text));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(e, &out);
  }
  static void Screenshot(QWidget* dialog, const char* name, const char* message) {
    brasko_test::SaveDialogWithMessage(dialog, name, message);
  }
};

TEST_F(PlanHeightDialogsFixture, ChangeByAnAmountDoesNotAddUpAndOkKeepsIt) {
  ASSERT_TRUE(w->IsCommandEnabled(kMnu_KekCR));
  w->Action(kMnu_KekCR)->trigger();
  ASSERT_EQ(w->editor().PickMode, 88);
  const std::vector<double> before = Plans();
  WhenModal<TFrm_KekC>([](TFrm_KekC* d) {
    EXPECT_EQ(d->Label1->text(), QStringLiteral("標高変更量"));
    EXPECT_EQ(d->Edt_H->text(), QStringLiteral("0.0000"));
    // The region is the whole grid (80 m x 80 m), the ground above the plan.
    EXPECT_EQ(d->Panels.RegionEdits[0][3]->text(), QStringLiteral("6400.0000"));
    EXPECT_EQ(d->Panels.RegionEdits[0][1]->text(), QStringLiteral("0.0000"));
    EXPECT_EQ(d->Panels.RegionEdits[0][3]->objectName(), QStringLiteral("Edt_PJ4"));
    Type(d->Edt_H, "0.5");
    d->Btn_Cal->click();
    d->Btn_Cal->click();
    EXPECT_NE(d->Panels.RegionEdits[1][1]->text(), QStringLiteral("0.0000"));  // fill now
    d->Btn_Ok->click();
  });
  ClickAt(40, 40);
  const std::vector<double> after = Plans();
  for (std::size_t k = 0; k < after.size(); ++k) EXPECT_DOUBLE_EQ(after[k], before[k] + 0.5);
  EXPECT_EQ(w->project().ModifiedFlag, 1);
  EXPECT_EQ(w->project().PlanRegionPoints.Count, 81);
  EXPECT_EQ(w->editor().PickMode, 88);  // the mode stays for the next region
}

TEST_F(PlanHeightDialogsFixture, CancelRestoresTheHeightsAndBadInputIsRefused) {
  w->Action(kMnu_KekCA)->trigger();
  for (int k = 0; k < w->project().GridPointCount; ++k) w->project().GridPointTable[k].Value[0] += 1.0 / 3.0;
  const std::vector<double> before = Plans();
  doubles.messages.Expect(platform::MsgResult::Ok, "指定標高は、数値で入力して下さい。", "ﾒｯｾｰｼﾞ");
  WhenModal<TFrm_KekC>([this](TFrm_KekC* d) {
    EXPECT_EQ(d->Label1->text(), QStringLiteral("指定標高"));
    d->Edt_H->setText(QStringLiteral("12.3"));
    d->Btn_Cal->click();
    EXPECT_DOUBLE_EQ(w->project().GridPointTable[5].Value[0], 12.3);
    d->Edt_H->setText(QString());
    d->Btn_Ok->click();  // refused: stays open
    EXPECT_TRUE(d->isVisible());
    d->Btn_Cancel->click();
  });
  ClickAt(40, 40);
  EXPECT_EQ(Plans(), before);  // bit for bit
  EXPECT_EQ(w->project().ModifiedFlag, 0);
}

TEST_F(PlanHeightDialogsFixture, GradientModelSearchAndOkKeepsAPlane) {
  ASSERT_TRUE(w->IsCommandEnabled(kMnu_KekSK));
  w->Action(kMnu_KekSK)->trigger();
  ASSERT_EQ(w->editor().PickMode, 97);
  WhenModal<TFrm_KekS>([](TFrm_KekS* d) {
    EXPECT_FALSE(d->Edt_G->isVisible());
    EXPECT_EQ(d->Label17->text(), QStringLiteral("％"));
    EXPECT_EQ(d->Edt_K->text(), QStringLiteral("0.0000"));
    EXPECT_FALSE(d->Panels.RegionEdits[1][0]->text().isEmpty());
    Type(d->Edt_H, "30");
    Type(d->Edt_K, "1");
    d->Btn_Min->click();
    d->Btn_Ok->click();
  });
  ClickAt(40, 40);
  Project& q = w->project();
  // A plane: equal steps along I and along J.
  GridPointRecord a, b, c;
  GetGridPoint(q, 2, 2, a), GetGridPoint(q, 3, 2, b), GetGridPoint(q, 4, 2, c);
  EXPECT_NEAR(b.Value[0] - a.Value[0], c.Value[0] - b.Value[0], 2e-4);
  EXPECT_EQ(q.ModifiedFlag, 1);
}

TEST_F(PlanHeightDialogsFixture, LongSearchIsAskedFirstAndNoChangesNothing) {
  w->Action(kMnu_KekSK)->trigger();
  const std::vector<double> before = Plans();
  doubles.messages.Expect(platform::MsgResult::No,
                          "探索の試行回数は18,360,000回です。計算に時間がかかりますが、探索しますか？", "確認");
  WhenModal<TFrm_KekS>([](TFrm_KekS* d) {
    Type(d->Edt_H, "0.001");  // 360,000 directions x 51 gradients
    Type(d->Edt_K, "5");
    d->Btn_Min->click();
    EXPECT_EQ(d->Edt_H->text(), QStringLiteral("0.0010"));
    EXPECT_EQ(d->Edt_K->text(), QStringLiteral("5.0000"));
    d->Btn_Cancel->click();
  });
  ClickAt(40, 40);
  EXPECT_EQ(Plans(), before);
  EXPECT_EQ(w->project().ModifiedFlag, 0);
}

TEST_F(PlanHeightDialogsFixture, LongSearchRunsWhenTheUserSaysYes) {
  w->Action(kMnu_KekSK)->trigger();
  doubles.messages.Expect(platform::MsgResult::Yes,
                          "探索の試行回数は22,000回です。計算に時間がかかりますが、探索しますか？", "確認");
  WhenModal<TFrm_KekS>([](TFrm_KekS* d) {
    Type(d->Edt_H, "0.18");  // 2,000 directions
    Type(d->Edt_K, "1");     // 11 gradients: 0, 0.1, ... 1.0
    d->Btn_Min->click();
    d->Btn_Ok->click();
  });
  ClickAt(40, 40);
  EXPECT_EQ(w->project().ModifiedFlag, 1);
  // The progress window counted the trials up to the last block.
  bool counted = false, reachedEnd = false;
  for (const platform_test::ProgressEvent& e : doubles.progress.events()) {
    if (e.kind != platform_test::ProgressEvent::Kind::Line2) continue;
    counted = counted || e.text.find("[1/22000回]") != std::string::npos;
    reachedEnd = reachedEnd || (e.text.find("/22000回]") != std::string::npos && e.text.find("[1/") == std::string::npos);
  }
  EXPECT_TRUE(counted);
  EXPECT_TRUE(reachedEnd);
}

TEST_F(PlanHeightDialogsFixture, WaterColumnRefusesAZeroTolerance) {
  w->Action(kMnu_KekSS)->trigger();
  const std::vector<double> before = Plans();
  doubles.messages.Expect(platform::MsgResult::Ok, "勾配許容誤差は、0より大きい値を入力して下さい。", "ﾒｯｾｰｼﾞ");
  WhenModal<TFrm_KekS>([](TFrm_KekS* d) {
    EXPECT_TRUE(d->Edt_G->isVisible());
    d->Btn_Cal->click();  // tolerance 0.0000
    d->Btn_Cancel->click();
  });
  ClickAt(40, 40);
  EXPECT_EQ(Plans(), before);
}

// Heights the project file cannot hold (beyond ±1e9) are refused when the
// user acts, naming the field, not at the next save: 再計算 and OK leave the
// heights as they were and the dialog open.
TEST_F(PlanHeightDialogsFixture, ChangeRefusesHeightsTheFileCannotHold) {
  struct Case {
    const char* command;
    const char* refused;  // typed, refused
    const char* message;
    const char* accepted;  // typed next, accepted
    double height;         // of every region point after it
  } cases[] = {
      {kMnu_KekCR, "999999995", "計画高が大きすぎる値になります。\n標高変更量を見直して下さい。", "999999990",
       1000000000.0},
      {kMnu_KekCA, "-1e10", "計画高が大きすぎる値になります。\n指定標高を見直して下さい。", "-1e9", -1e9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    w->Action(c.command)->trigger();
    const std::vector<double> before = Plans();
    doubles.messages.Expect(platform::MsgResult::Ok, c.message, "ﾒｯｾｰｼﾞ");
    doubles.messages.Expect(platform::MsgResult::Ok, c.message, "ﾒｯｾｰｼﾞ");
    WhenModal<TFrm_KekC>([&](TFrm_KekC* d) {
      Type(d->Edt_H, c.refused);
      d->Btn_Cal->click();
      EXPECT_EQ(Plans(), before);
      Screenshot(d, c.command == kMnu_KekCR ? "kekc-refused" : "kekc-refused-absolute", c.message);
      d->Btn_Ok->click();
      EXPECT_TRUE(d->isVisible());
      EXPECT_EQ(Plans(), before);
      Type(d->Edt_H, c.accepted);
      d->Btn_Cal->click();
      for (double h : Plans()) EXPECT_EQ(h, c.height);
      d->Btn_Cancel->click();
    });
    ClickAt(40, 40);
    EXPECT_EQ(Plans(), before);
    EXPECT_EQ(doubles.messages.remaining(), 0u);
  }
  EXPECT_EQ(w->project().ModifiedFlag, 0);
}

// A plane falling across a region that spans the coordinate limit: its
// heights pass ±1e9 after the balance; 再計算 puts the heights back as they
// were before it and says so. (The region is selected at a site point near
// its edge, as the pick handler does: a click finds a boundary within
// 9999.9 m, finer than a pixel of this view.)
TEST_F(PlanHeightDialogsFixture, SettingPutsBackAPlaneTheFileCannotHold) {
  Project& q = w->project();
  q.Calc.GradientUnit = 1;  // degrees
  q.Design.MeshWidthI = q.Design.MeshWidthJ = 2.2e8;
  q.Design.RefX = q.Design.RefY = -8.8e8;  // the 9 x 9 points from -8.8e8 to 8.8e8
  for (int k = 0; k < 4; ++k) {
    q.PlanBoundaryPoints.X[k] = q.PlanBoundaryPoints.X[k] < 0 ? -9.9e8 : 9.9e8;
    q.PlanBoundaryPoints.Y[k] = q.PlanBoundaryPoints.Y[k] < 0 ? -9.9e8 : 9.9e8;
  }
  const double x = 0, y = -9.9e8 + 50;
  ASSERT_EQ(SelectGridPointsInPlanRegion(q, w->view(), w->Image1->canvas(), x, y, 0), 0);
  ASSERT_EQ(q.PlanRegionPoints.Count, 81);
  w->editor().PickMode = 97;
  const std::vector<double> before = Plans();
  doubles.messages.Expect(platform::MsgResult::Ok, kModelHeightsTooLargeMessage, "ﾒｯｾｰｼﾞ");
  WhenModal<TFrm_KekS>([&](TFrm_KekS* d) {
    Type(d->Edt_H, "45");
    Type(d->Edt_K, "60");
    d->Btn_Cal->click();
    EXPECT_EQ(Plans(), before);
    Screenshot(d, "keks-refused", kModelHeightsTooLargeMessage);
    Type(d->Edt_K, "1");  // a plane the file holds
    d->Btn_Cal->click();
    EXPECT_NE(Plans(), before);
    d->Btn_Ok->click();
  });
  TFrm_KekS dialog(q, w->editor(), x, y, w.get());
  dialog.exec();
  for (double h : Plans()) EXPECT_LE(std::fabs(h), 1e9);
  EXPECT_EQ(q.ModifiedFlag, 1);
}

// 最小 with a gradient of 0 (the opening 0 / 0) would search nothing: it says
// why, in either model, and changes nothing. A direction step of 0 is read
// as 10 and searches.
TEST_F(PlanHeightDialogsFixture, LeastSearchSaysWhyAGradientOfZeroSearchesNothing) {
  struct Case {
    const char* command;
    const char* message;
  } cases[] = {{kMnu_KekSK, kLeastCutPlaneZeroMessage}, {kMnu_KekSS, kLeastCutWaterZeroMessage}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    w->Action(c.command)->trigger();
    const std::vector<double> before = Plans();
    doubles.messages.Expect(platform::MsgResult::Ok, c.message, "ﾒｯｾｰｼﾞ");
    WhenModal<TFrm_KekS>([&](TFrm_KekS* d) {
      if (d->Edt_G->isVisible()) Type(d->Edt_G, "10");
      d->Btn_Min->click();
      EXPECT_EQ(Plans(), before);
      EXPECT_EQ(d->Edt_H->text(), QStringLiteral("0.0000"));
      Screenshot(d, c.command == kMnu_KekSK ? "keks-least-plane" : "keks-least-water", c.message);
      Type(d->Edt_K, "0.2");  // step 0: the directions 0, 10, ... 350
      d->Btn_Min->click();
      d->Btn_Cancel->click();
    });
    ClickAt(40, 40);
    EXPECT_EQ(Plans(), before);
    EXPECT_EQ(doubles.messages.remaining(), 0u);
  }
  // The trials of the last search: 36 directions.
  bool searched = false;
  for (const platform_test::ProgressEvent& e : doubles.progress.events())
    searched =
        searched || (e.kind == platform_test::ProgressEvent::Kind::Line2 && e.text.find("/36回]") != std::string::npos);
  EXPECT_TRUE(searched);
}

TEST_F(PlanHeightDialogsFixture, GridIntervalRefinedFromTheToolMenu) {
  ASSERT_TRUE(w->IsCommandEnabled(kMnu_TKKk));
  doubles.messages.Expect(platform::MsgResult::Yes, kGridIntervalConfirmMessage, "確認");
  WhenModal<TKH_Dist>([](TKH_Dist* d) {
    EXPECT_EQ(d->Edit_i_old->text(), QStringLiteral("10.00"));
    EXPECT_EQ(d->Edit_pnt_old->text(), QStringLiteral("81"));
    Type(d->Edit_i_new, "5");
    Type(d->Edit_j_new, "5");
    EXPECT_EQ(d->Edit_i_new->text(), QStringLiteral("5.00"));
    d->Button3->click();
    EXPECT_EQ(d->Edit_pnt_new->text(), QStringLiteral("289"));
    d->Button1->click();
  });
  w->Action(kMnu_TKKk)->trigger();
  EXPECT_EQ(w->project().GridIndex.Count, 289);
  EXPECT_EQ(w->project().Design.MeshWidthI, 5.0);
  EXPECT_EQ(w->project().ViewState.ShowGridPointGrid, 1);
  EXPECT_TRUE(std::filesystem::exists(folder / kGridIntervalFile));
}

// 計算 refuses a reference number the project file cannot hold, before it
// writes anything, and computes one 30,000 numbers below the grid at once.
TEST_F(PlanHeightDialogsFixture, GridIntervalRefusesAReferenceTheFileCannotHold) {
  const std::string before = EncodeDataFile(w->project());
  doubles.messages.Expect(platform::MsgResult::Ok, kGridReferenceRangeMessage, "ﾒｯｾｰｼﾞ");
  WhenModal<TKH_Dist>([&](TKH_Dist* d) {
    Type(d->Edit_i_new, "20");
    Type(d->Edit_j_new, "20");
    Type(d->Edit_i_kijun, "-40000");
    d->Button3->click();
    EXPECT_TRUE(d->Edit_pnt_new->text().isEmpty());
    EXPECT_FALSE(std::filesystem::exists(folder / kGridIntervalFile));
    Screenshot(d, "khdist-refused", kGridReferenceRangeMessage);
    Type(d->Edit_i_kijun, "-30000");
    Type(d->Edit_j_kijun, "-30000");
    d->Button3->click();
    EXPECT_EQ(d->Edit_pnt_new->text(), QStringLiteral("25"));  // I and J 0, 2, ... 8
    d->Button2->click();
  });
  w->Action(kMnu_TKKk)->trigger();
  EXPECT_EQ(EncodeDataFile(w->project()), before);
  EXPECT_EQ(doubles.messages.remaining(), 0u);
}

}  // namespace
