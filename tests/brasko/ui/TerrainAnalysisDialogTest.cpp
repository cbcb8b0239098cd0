// 地形分析図 from the main window: the dialog shows the stored settings,
// chains class bounds as fields are left, refuses a field that is not a
// number, keeps symbols within their bytes, runs the drawings and stores only
// what changed when it closes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "brasko/app/CommandIds.h"
#include "brasko/app/TerrainAnalysisForm.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/ui/MainWindow.h"
#include "brasko/ui/TerrainAnalysisDialog.h"
#include "platform/core/Cp932.h"
#include "support/ContourTestSupport.h"
#include "support/FileTestSupport.h"
#include "support/MainWindowStart.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

using platform::MsgResult;

struct TerrainMenu : ::testing::Test {
  brasko_test::TempFolder folder;
  platform_test::PlatformDoubles doubles;
  std::unique_ptr<TFrm_Menu> w;

  void SetUp() override {
    w = brasko_test::StartWithTemplate(folder);
    w->show();
    Project& p = w->project();
    contour_test::FillGrid(p, 8, 8, [](int, int) { return 0.0; }, [](int i, int j) { return 98 + 0.5 * i - 0.25 * j; });
    p.Calc.GradientUnit = 1;
    p.TerrainAnalysisSettings.DirectionCentre[2] = 33.333;
    p.ModifiedFlag = 0;
    w->UpdateMenuStates();
  }
  void TearDown() override { w.reset(); }

  void Open(const char* item, std::function<void(TTKI_Draw*)> fn) {
    brasko_test::RunOnMenuDialog<TTKI_Draw>(*w, item, fn);
  }
  static void Type(QLineEdit* e, const QString& text) {
    e->setFocus(Qt::OtherFocusReason);
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
  }
  // Typing characters QTest has no key for: one at a time, through the
  // edit's validator as typing goes.
  static void TypeWide(QLineEdit* e, const QString& text) {
    e->setFocus(Qt::OtherFocusReason);
    e->selectAll();
    e->del();
    for (QChar c : text) e->insert(QString(c));
    QTest::keyClick(e, Qt::Key_Tab);
  }
};

TEST_F(TerrainMenu, ShowsTheStoredSettings) {
  Open(kMnu_ZSetTB, [&](TTKI_Draw* d) {
    EXPECT_EQ(d->size(), QSize(704, 495));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("地形分析図"));
    // The template: the elevation map unticked (its classes depend on the site).
    for (int n : {kFlowArrowMap, kFlowDirectionMap, kGradientClassMap}) EXPECT_TRUE(d->CheckBox[n]->isChecked()) << n;
    EXPECT_FALSE(d->CheckBox[kElevationClassMap]->isChecked());
    EXPECT_EQ(d->Edit1->text(), QStringLiteral("1.00"));
    EXPECT_EQ(d->Edit2->text(), QStringLiteral("3.0"));
    EXPECT_EQ(d->Edit3->text(), QStringLiteral("1"));
    EXPECT_EQ(d->DirectionCentre[1]->text(), QStringLiteral("45.00"));
    EXPECT_EQ(d->DirectionCentre[2]->text(), QStringLiteral("33.33"));
    EXPECT_EQ(d->DirectionRange[7]->text(), QStringLiteral("22.50"));
    EXPECT_EQ(d->ElevationSymbol[8]->text(), QStringLiteral("９"));
    EXPECT_EQ(d->GradientSymbol[0]->text(), QStringLiteral("ⅠＡ"));
    EXPECT_EQ(d->GradientFrom[1]->text(), QStringLiteral("5.0000"));
    EXPECT_EQ(d->GradientTo[4]->text(), QStringLiteral("999.9000"));
    EXPECT_EQ(d->GradientTo[8]->text(), QStringLiteral("0.0000"));
    EXPECT_EQ(d->Label2->text(), QStringLiteral("mm/度"));
    EXPECT_EQ(d->Label15->text(), QStringLiteral("勾  配(度)の"));
    EXPECT_EQ(d->Memo5->toPlainText(), QStringLiteral("現況標高の範囲\nfrom:   96.250 m\nto  :  101.500 m"));
    EXPECT_FALSE(d->Memo5->isVisible());
    d->CheckBox[kElevationClassMap]->click();
    EXPECT_TRUE(d->Memo5->isVisible());
    EXPECT_FALSE(d->Image[0]->pixmap().isNull());
    if (const char* shots = std::getenv("KELVARO_SCREENSHOT_DIR"))
      d->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/tkidraw-dialog.png"));
  });
  // Closing without a change: the shown 33.33 replaces the held 33.333.
  EXPECT_EQ(w->project().TerrainAnalysisSettings.DirectionCentre[2], 33.33);
  EXPECT_EQ(w->project().ModifiedFlag, 1);
  w->project().ModifiedFlag = 0;
  const TerrainAnalysisSettings before = w->project().TerrainAnalysisSettings;
  Open(kK22, [&](TTKI_Draw* d) { d->Button2->click(); });
  EXPECT_EQ(w->project().ModifiedFlag, 0);
  EXPECT_TRUE(w->project().TerrainAnalysisSettings == before);
}

TEST_F(TerrainMenu, LeavingBoundsChainsTheNeighbours) {
  Open(kMnu_ZSetTB, [&](TTKI_Draw* d) {
    d->CheckBox[kElevationClassMap]->click();  // enables its classes
    Type(d->ElevationTo[2], QStringLiteral("25.5"));
    EXPECT_EQ(d->ElevationTo[2]->text(), QStringLiteral("25.50"));
    EXPECT_EQ(d->ElevationFrom[3]->text(), QStringLiteral("25.50"));
    EXPECT_EQ(d->ElevationFrom[2]->text(), QStringLiteral("0.00"));
    Type(d->ElevationFrom[3], QStringLiteral("26"));
    EXPECT_EQ(d->ElevationTo[2]->text(), QStringLiteral("26.00"));
    EXPECT_EQ(d->ElevationTo[3]->text(), QStringLiteral("26.00"));  // the from lay above the to
    Type(d->GradientTo[0], QStringLiteral("2.345"));
    EXPECT_EQ(d->GradientTo[0]->text(), QStringLiteral("2.3450"));
    EXPECT_EQ(d->GradientFrom[1]->text(), QStringLiteral("2.3450"));
    Type(d->DirectionCentre[0], QStringLiteral("0"));
    EXPECT_EQ(d->DirectionCentre[1]->text(), QStringLiteral("45.00"));
    EXPECT_EQ(d->DirectionRange[1]->text(), QStringLiteral("22.50"));
    Type(d->DirectionRange[7], QStringLiteral("10"));
    EXPECT_EQ(d->DirectionCentre[6]->text(), QStringLiteral("295.00"));  // 315 - 2 x 10
    EXPECT_EQ(d->DirectionCentre[0]->text(), QStringLiteral("0.00"));  // no wrap
    d->Button2->click();
  });
  const TerrainAnalysisSettings& t = w->project().TerrainAnalysisSettings;
  EXPECT_EQ(t.ElevationFrom[3], 26.0);
  EXPECT_EQ(t.GradientFrom[1], 2.345);
  EXPECT_EQ(t.DirectionCentre[6], 295.0);
  EXPECT_EQ(w->project().ModifiedFlag, 1);
}

TEST_F(TerrainMenu, AFieldThatIsNotANumberIsRefusedAndGetsItsTextBack) {
  Open(kMnu_ZSetTB, [&](TTKI_Draw* d) {
    doubles.messages.Expect(MsgResult::Ok, kTerrainNotNumberMessage, "ｴﾗｰ");
    Type(d->Edit1, QStringLiteral("abc"));
    EXPECT_EQ(d->Edit1->text(), QStringLiteral("1.00"));
    doubles.messages.Expect(MsgResult::Ok, kTerrainNotNumberMessage, "ｴﾗｰ");
    Type(d->GradientFrom[4], QStringLiteral("x1"));
    EXPECT_EQ(d->GradientFrom[4]->text(), QStringLiteral("30.0000"));
    doubles.messages.Expect(MsgResult::Ok, kTerrainNotNumberMessage, "ｴﾗｰ");
    Type(d->Edit3, QStringLiteral("1.5"));
    EXPECT_EQ(d->Edit3->text(), QStringLiteral("1"));
    d->Button2->click();
  });
  EXPECT_EQ(doubles.messages.shown().size(), 3u);
  EXPECT_EQ(w->project().TerrainAnalysisSettings.FlowArrowLength, 1.0);
  // Closed with Escape while a field still holds letters: its last number is kept.
  Open(kMnu_ZSetTB, [&](TTKI_Draw* d) {
    d->Edit2->setFocus(Qt::OtherFocusReason);
    d->Edit2->setText(QStringLiteral("big"));
    d->DirectionRange[3]->setText(QStringLiteral("10"));
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
  });
  EXPECT_EQ(w->project().TerrainAnalysisSettings.FlowArrowTextSize, 3.0);
  EXPECT_EQ(w->project().TerrainAnalysisSettings.DirectionRange[3], 10.0);
}

TEST_F(TerrainMenu, EnteringTextSizeOrDecimalsReformatsTheArrowLength) {
  Open(kMnu_ZSetTB, [&](TTKI_Draw* d) {
    d->ElevationSymbol[0]->setFocus(Qt::OtherFocusReason);  // a field without exit handler
    d->Edit1->setText(QStringLiteral("2"));
    d->DirectionRange[0]->setText(QStringLiteral("20"));
    d->Edit3->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(d->Edit1->text(), QStringLiteral("2.00"));
    EXPECT_EQ(d->DirectionRange[0]->text(), QStringLiteral("20.00"));
  });
}

TEST_F(TerrainMenu, SymbolsTakeAtMostSevenBytes) {
  Open(kMnu_ZSetTB, [&](TTKI_Draw* d) {
    d->CheckBox[kElevationClassMap]->click();  // enables its symbols
    TypeWide(d->GradientSymbol[0], QStringLiteral("ⅠＡⅡＢ"));
    EXPECT_EQ(d->GradientSymbol[0]->text(), QStringLiteral("ⅠＡⅡ"));
    Type(d->ElevationSymbol[1], QStringLiteral("ABCDEFGHI"));
    EXPECT_EQ(d->ElevationSymbol[1]->text(), QStringLiteral("ABCDEFG"));
    d->Button2->click();
  });
  const TerrainAnalysisSettings& t = w->project().TerrainAnalysisSettings;
  EXPECT_EQ(platform::ToUtf8(platform::FieldText(t.GradientSymbol[0], kTerrainSymbolBytes)), "ⅠＡⅡ");
  EXPECT_EQ(platform::FieldText(t.ElevationSymbol[1], kTerrainSymbolBytes), "ABCDEFG");
}

TEST_F(TerrainMenu, BoxesEnableTheGroupsAndTheRun) {
  w->project().Calc.GradientUnit = 2;
  Open(kMnu_ZSetTB, [&](TTKI_Draw* d) {
    EXPECT_EQ(d->Label2->text(), QStringLiteral("mm/％"));
    EXPECT_EQ(d->Label15->text(), QStringLiteral("勾  配(％)の"));
    d->CheckBox[kElevationClassMap]->click();  // ticked: unticked in the template
    EXPECT_TRUE(d->Memo5->isVisible());
    EXPECT_TRUE(d->GroupBox4->isEnabled());
    d->CheckBox[kElevationClassMap]->click();
    EXPECT_FALSE(d->Memo5->isVisible());
    EXPECT_FALSE(d->GroupBox4->isEnabled());
    EXPECT_TRUE(d->Button1->isEnabled());
    for (int n : {kFlowArrowMap, kFlowDirectionMap, kGradientClassMap}) d->CheckBox[n]->click();
    EXPECT_FALSE(d->Button1->isEnabled());
    for (QGroupBox* g : {d->GroupBox2, d->GroupBox3, d->GroupBox4, d->GroupBox5}) EXPECT_FALSE(g->isEnabled());
    d->CheckBox[kGradientClassMap]->click();
    EXPECT_TRUE(d->Button1->isEnabled());
    EXPECT_TRUE(d->GroupBox5->isEnabled());
    d->Button2->click();
  });
  const TerrainAnalysisSettings& t = w->project().TerrainAnalysisSettings;
  EXPECT_EQ(t.FlowArrowMapOn + t.FlowDirectionMapOn + t.ElevationClassMapOn, 0);
  EXPECT_EQ(t.GradientClassMapOn, 1);
}

TEST_F(TerrainMenu, RunWritesTheTickedDrawingsAndClosingDeletesThem) {
  Project& p = w->project();
  p.FrameTable[0] = FrameRecord{1, 30, 30};
  p.FrameCount = 1;
  std::vector<std::string> written;
  doubles.runner.OnRun([&](const platform_test::RunRequest&) {
    for (const char* f : {"pdata000.PLT", "pdata001.PLT", "pdata002.PLT", "DirPath2.inf"})
      if (std::filesystem::exists(folder / f)) written.push_back(f);
  });
  Open(kMnu_ZSetTB, [&](TTKI_Draw* d) {
    d->CheckBox[kFlowDirectionMap]->click();  // leaves 流水方向図(1) and 勾配分析図
    d->Button1->click();
    EXPECT_TRUE(d->isVisible());  // the dialog stays open after a run
    d->Button2->click();
  });
  EXPECT_EQ(written, (std::vector<std::string>{"pdata000.PLT", "pdata001.PLT", "DirPath2.inf"}));
  EXPECT_FALSE(std::filesystem::exists(folder / "pdata000.PLT"));
  EXPECT_EQ(doubles.runner.runs().size(), 1u);
}

TEST_F(TerrainMenu, NothingOpensWhileTheGridIsEmpty) {
  w->project().GridPointCount = 0;
  bool opened = false;
  QTimer::singleShot(0, [&] {
    if (QWidget* d = QApplication::activeModalWidget()) opened = true, d->close();
  });
  w->Mnu_ZSetTBClick();
  QApplication::processEvents();
  EXPECT_FALSE(opened);
}

}  // namespace
}  // namespace brasko
