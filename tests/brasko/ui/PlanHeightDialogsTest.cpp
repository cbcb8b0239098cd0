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
#include <filesystem>
#include <memory>

#include "brasko/app/CommandIds.h"
#include "brasko/calc/PlanHeightModels.h"
#include "brasko/app/GridIntervalChange.h"
#include "brasko/app/PlanView.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/ui/GridIntervalDialog.h"
#include "brasko/ui/MainWindow.h"
#include "brasko/ui/PlanHeightChangeDialog.h"
#include "brasko/ui/PlanHeightSettingDialog.h"
#include "support/FileTestSupport.h"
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

}  // namespace
