// The main window offscreen: start with and without the template, the File
// commands through their menu items, closing and Exit with the save
// question, the end of a pick mode before closing, command enabling,
// display layers, layout and scrolling.
#include "brasko/ui/MainWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <memory>

#include "brasko/app/CommandIds.h"
#include "brasko/app/MainLayout.h"
#include "brasko/app/PlanView.h"
#include "brasko/ui/ForcedChangeDialog.h"
#include "brasko/model/DefaultConditions.h"
#include "support/FileTestSupport.h"
#include "support/MainWindowStart.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/io/ProjectFile.h"
#include "support/RecordingWindow.h"
#include "brasko/ui/GridPointListDialog.h"
#include "support/PlatformDoubles.h"
#include "support/WhenModal.h"
#include "platform/qt/CanvasWidget.h"
#include "platform/qt/QtCanvas.h"

namespace brasko {
namespace {

using platform::MsgResult;

constexpr platform::TColor kCyan = 0xFFFF00;

struct MenuFixture : ::testing::Test {
  brasko_test::TempFolder folder;
  platform_test::PlatformDoubles doubles;
  std::unique_ptr<TFrm_Menu> w;

  void TearDown() override { w.reset(); }

  std::string WriteProject(const std::string& path, int points) {
    Project q;
    DefaultConditions(q);
    for (int k = 0; k < points; ++k) {
      GridPointRecord g;
      g.I = k;
      g.J = 2 * k;
      PutGridPoint(q, g);
    }
    EXPECT_EQ(WriteDataFile(q, path), 0);
    return path;
  }
  void WriteTemplate() { WriteProject(folder / "pirndata.ini", 0); }
  void Start() { w = std::make_unique<TFrm_Menu>(folder.path()); }
  std::string Title() const { return w->windowTitle().toStdString(); }
  bool Enabled(const char* name) const { return w->IsCommandEnabled(name); }
  // The sloped site of brasko_test::AddSlopedSite, drawn.
  void AddSlopedSite() {
    brasko_test::AddSlopedSite(w->project());
    w->RedrawPlanView();
  }
  // Marks a pixel of the plan view that only a redraw paints over.
  void MarkPicture() { w->Image1->canvas().SetPixel(3, 3, kMark); }
  bool Redrawn() const { return w->Image1->canvas().Pixel(3, 3) != kMark; }
  static constexpr platform::TColor kMark = 0x123456;

  int CyanPixels() const {
    const platform::Canvas& c = w->Image1->canvas();
    int n = 0;
    for (int y = 0; y < c.Height(); y += 1)
      for (int x = 0; x < c.Width(); x += 1) n += c.Pixel(x, y) == kCyan;
    return n;
  }
};

TEST_F(MenuFixture, StartsWithoutTemplate) {
  doubles.messages.Expect(MsgResult::Ok, "初期設定ﾌｧｲﾙ(pirndata.ini)が見つかりませんでした。", "ﾒｯｾｰｼﾞ");
  Start();
  EXPECT_EQ(doubles.messages.shown().size(), 1u);
  EXPECT_EQ(Title(), "Kelvaro－無題");
  EXPECT_EQ(w->project().GridPointCount, 0);
  EXPECT_EQ(w->project().ModifiedFlag, 0);
  // The empty view fitted on the design-size plan view.
  EXPECT_EQ(w->Image1->canvas().Width(), 1600);
  EXPECT_EQ(w->Image1->canvas().Height(), 1200);
  EXPECT_EQ(w->view().ViewCentreX, 0.0);
  EXPECT_EQ(w->view().ViewCentreY, 0.0);
  EXPECT_EQ(w->project().ViewState.ViewScale, 1.0);
  EXPECT_EQ(w->view().FitScale, 1.0);
  EXPECT_EQ(w->ScrollBar2->minimum(), -2);
  EXPECT_EQ(w->ScrollBar2->maximum(), 2);
  EXPECT_EQ(w->editor().PickMode, kNoPickMode);
  EXPECT_FALSE(w->Lbl_Msg->isVisibleTo(w.get()));
  EXPECT_FALSE(w->Action(kF1)->isVisible());
  EXPECT_FALSE(w->Action(kN4)->isVisible());
  EXPECT_EQ(w->Cbo_KoukuNo->count(), 1);
  EXPECT_EQ(w->Cbo_KoukuNo->itemText(0).toStdString(), "全体");
  EXPECT_FALSE(w->Cbo_KoukuNo->isEnabled());  // grid-point layer
  EXPECT_TRUE(w->Action(kMnu_DspK)->isChecked());
  w.reset();
  EXPECT_FALSE(std::filesystem::exists(folder / "filepath.env"));  // no file was named
}

// Shown, the window draws its plan view once at the size the layout gives
// it: the same picture a redraw at that size makes, with the view fitted as
// on the design-size plan view the window starts with.
TEST_F(MenuFixture, TheFirstLayoutDrawsThePlanViewAtItsOwnSize) {
  WriteProject(folder / "pirndata.ini", 12);
  Start();
  PlanView designSize;
  Project copy = w->project();
  SetCanvasSize(designSize, 1600, 1200);
  FitViewToData(copy, designSize);
  w->resize(900, 700);
  w->show();
  QApplication::processEvents();
  const platform::CanvasWidget& image = *w->Image1;
  EXPECT_EQ(image.canvas().Width(), image.width());
  EXPECT_EQ(image.canvas().Height(), image.height());
  EXPECT_LT(image.canvas().Width(), 1600);
  EXPECT_EQ(w->view().FitScale, designSize.FitScale);
  EXPECT_EQ(w->project().ViewState.ViewScale, copy.ViewState.ViewScale);
  const QImage shown = image.canvas().image();
  w->RedrawPlanView();
  EXPECT_TRUE(shown == image.canvas().image());
  int lit = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) lit += (shown.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
  EXPECT_GT(lit, 1000);  // grid lines, points and the frame were drawn
}

TEST_F(MenuFixture, StartsWithTemplateQuietly) {
  WriteTemplate();
  Start();
  EXPECT_TRUE(doubles.messages.shown().empty());
  EXPECT_EQ(Title(), "Kelvaro－無題");
  EXPECT_EQ(w->project().Design.MeshWidthI, 10.0);
  EXPECT_EQ(w->menuBar()->actions().size(), 15);
  EXPECT_EQ(w->menuBar()->actions()[0]->text().toStdString(), "ﾌｧｲﾙ(&F)");
}

// Built commands are enabled, commands of parts not built yet are not, and
// a menu whose items are all unbuilt is greyed as a whole.
TEST_F(MenuFixture, OnlyCommandsWithHandlersAreEnabled) {
  WriteTemplate();
  Start();
  for (const char* on : {kMnu_File, kMnu_New, kMnu_Open, kMnu_Save, kMnu_NSave, kMnu_End, kMnu_Dsp,
                         kMnu_DspDt, kMnu_DspMB, kMnu_DspAl, kMnu_DspOp, kSpd_New, kSpd_Zin, kSpd_Left, kSpd_Cin,
                         kSpd_Cout, kSpd_Plot, kMnu_Edit, kMnu_KAdd, kMnu_HIAdd, kMnu_DspSo, kMnu_Undo, kMnu_SyoPA,
                         kMnu_KekS, kMnu_KekSK, kMnu_TKKk})
    EXPECT_TRUE(Enabled(on)) << on;
  // The block-internal haul drawing is built: its items follow their rule,
  // inner hauls of blocks.
  for (const char* off : {kMnu_ZSetBU, kK11})
    EXPECT_FALSE(Enabled(off)) << off;
  w->project().BlockInnerHaulCount = 1;
  w->UpdateMenuStates();
  for (const char* on : {kMnu_ZSetBU, kK11})
    EXPECT_TRUE(Enabled(on)) << on;
  w->project().BlockInnerHaulCount = 0;
  w->UpdateMenuStates();
  // The haul menu is built: its items follow the manual-haul switch.
  EXPECT_TRUE(Enabled(kMnu_UndoSA));  // the template switches manual haul on
  EXPECT_TRUE(Enabled(kMnu_UndoS));
  EXPECT_TRUE(Enabled(kMnu_Undo));
  w->project().Calc.ManualHaulOn = 0;
  w->UpdateMenuStates();
  EXPECT_FALSE(Enabled(kMnu_UndoS));

  w->project().Calc.VolumeFormula = 5;  // average end area: no plan-height models
  w->UpdateMenuStates();
  EXPECT_FALSE(Enabled(kMnu_KekS));

  EXPECT_THROW(w->ConnectCommand("Mnu_NoSuchItem", [] {}), std::invalid_argument);
}

TEST_F(MenuFixture, APickModeGreysTheCommandsButNotTheView) {
  WriteTemplate();
  Start();
  w->DisableAllCommands();
  for (const char* off : {kMnu_File, kMnu_DspDt, kSpd_New, kSpd_Open, kSpd_Save, kSpeedButton1})
    EXPECT_FALSE(Enabled(off)) << off;
  EXPECT_FALSE(w->Cbo_KoukuNo->isEnabled());
  for (const char* on : {kMnu_Dsp, kMnu_DspAl, kMnu_DspZI, kSpd_Zin, kSpd_All, kSpd_Left})
    EXPECT_TRUE(Enabled(on)) << on;
  w->UpdateMenuStates();
  EXPECT_TRUE(Enabled(kMnu_File));
  EXPECT_TRUE(Enabled(kSpd_New));
}

TEST_F(MenuFixture, OpenThroughTheMenuShowsTheProject) {
  WriteTemplate();
  Start();
  std::filesystem::create_directories(folder / "a&b");
  const std::string path = WriteProject(folder / "a&b/site.pdw", 3);
  doubles.files.ExpectOpen(path);
  w->Action(kMnu_Open)->trigger();
  EXPECT_EQ(Title(), "Kelvaro－site");
  EXPECT_EQ(w->project().GridPointCount, 3);
  EXPECT_TRUE(w->Action(kF1)->isVisible());
  EXPECT_TRUE(w->Action(kN4)->isVisible());
  EXPECT_NE(w->Action(kF1)->text().toStdString().find("a&&b/site.pdw (&1)"), std::string::npos);
  EXPECT_FALSE(w->Action(kF2)->isVisible());
  EXPECT_GT(CyanPixels(), 0);  // the grid points are on the picture
  w.reset();
  const std::string env = brasko_test::ReadWholeFile(folder / "filepath.env");
  EXPECT_NE(env.find(path), std::string::npos);
}

// Loading conditions changes what may run, without a redraw.
TEST_F(MenuFixture, LoadConditionsUpdatesTheMenusWithoutARedraw) {
  WriteTemplate();
  Start();
  Project other;
  DefaultConditions(other);
  other.Calc.VolumeFormula = 5;  // average end area: no mesh volumes
  ASSERT_EQ(WriteDataFile(other, folder / "cond.pdw"), 0);
  ASSERT_TRUE(Enabled(kMnu_CalMD));
  MarkPicture();
  doubles.files.ExpectOpen(folder / "cond.pdw");
  doubles.messages.Expect(MsgResult::Ok, "条件を変更すると計算結果が異なることがあります。");
  w->Action(kMnu_ConR)->trigger();
  EXPECT_EQ(w->project().Calc.VolumeFormula, 5);
  EXPECT_FALSE(Enabled(kMnu_CalMD));
  EXPECT_FALSE(Redrawn());
  EXPECT_EQ(Title(), "Kelvaro－無題");
}

TEST_F(MenuFixture, ExitAsksAndEndsThroughTheNormalClose) {
  WriteTemplate();
  Start();
  w->show();
  w->files().DataFolder = folder.path();
  w->files().CurrentFileName = "site";
  w->project().ModifiedFlag = 1;
  doubles.messages.Expect(MsgResult::Cancel, "保存終了しますか");
  w->Action(kMnu_End)->trigger();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->editor().AppClosing, 0);
  doubles.messages.Expect(MsgResult::No, "保存終了しますか");
  w->Action(kMnu_End)->trigger();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(w->editor().AppClosing, 1);
  EXPECT_EQ(doubles.messages.shown().size(), 2u);  // the close did not ask again
  EXPECT_FALSE(std::filesystem::exists(folder / "site.pdw"));
  w.reset();
  EXPECT_TRUE(std::filesystem::exists(folder / "filepath.env"));
}

TEST_F(MenuFixture, AFailedSaveOnCloseKeepsTheWindowOpen) {
  WriteTemplate();
  Start();
  w->show();
  w->files().DataFolder = folder / "missing/";
  w->files().CurrentFileName = "site";
  w->project().ModifiedFlag = 1;
  doubles.messages.Expect(MsgResult::Yes, "保存終了しますか");
  doubles.messages.Expect(MsgResult::Ok, "ﾌｧｲﾙの書き込みに失敗しました。");
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->project().ModifiedFlag, 1);
  doubles.messages.Expect(MsgResult::No, "保存終了しますか");
  EXPECT_TRUE(w->close());
}

// Closing while a point is being moved: the move is put back before the save
// question, so the saved file holds the point where it was.
TEST_F(MenuFixture, ClosingDuringAMoveSavesThePointWhereItWas) {
  WriteTemplate();
  Start();
  w->show();
  Project& p = w->project();
  p.ObstaclePoints.Status[0] = 3;
  p.ObstaclePoints.X[0] = 10.0;
  p.ObstaclePoints.Y[0] = 20.0;
  EditorState& e = w->editor();
  bool askedBeforeCancel = false;
  w->RegisterPickMode(55, PickModeHandler{
                              .Click = [](MouseButton, int32_t, int32_t) {},
                              .Move = {},
                              .RedrawFeedback = {},
                              .Cancel =
                                  [&] {
                                    askedBeforeCancel = !doubles.messages.shown().empty();
                                    p.ObstaclePoints.Status[0] = e.NewPointNumber;
                                    p.ObstaclePoints.X[0] = e.MoveOriginX;
                                    p.ObstaclePoints.Y[0] = e.MoveOriginY;
                                    e.PickMode = kNoPickMode;
                                  },
                          });
  // The point is held by a move: not in use, on its way elsewhere.
  e.PickMode = 55;
  e.EditSubMode = 1;
  e.PickStep = 10;
  e.NewPointNumber = 3;
  e.MoveOriginX = 10.0;
  e.MoveOriginY = 20.0;
  p.ObstaclePoints.Status[0] = -1;
  p.ObstaclePoints.X[0] = 99.0;
  w->files().DataFolder = folder.path();
  w->files().CurrentFileName = "site";
  p.ModifiedFlag = 1;
  doubles.messages.Expect(MsgResult::Yes, "保存終了しますか");
  EXPECT_TRUE(w->close());
  EXPECT_FALSE(askedBeforeCancel);
  EXPECT_EQ(e.PickMode, kNoPickMode);

  Project saved;
  kelvaro::FileLocations loc;
  loc.StartFolder = folder.path();
  brasko_test::RecordingWindow window;
  ASSERT_EQ(window.Apply(LoadDataFile(saved, loc, folder / "site.pdw", 0)), 0);
  EXPECT_EQ(saved.ObstaclePoints.Status[0], 3);
  EXPECT_EQ(saved.ObstaclePoints.X[0], 10.0);
  EXPECT_EQ(saved.ObstaclePoints.Y[0], 20.0);
}

TEST_F(MenuFixture, ClicksGoToTheActivePickMode) {
  WriteTemplate();
  Start();
  std::vector<std::tuple<MouseButton, int32_t, int32_t>> clicks;
  std::vector<std::pair<int32_t, int32_t>> moves;
  w->RegisterPickMode(60, PickModeHandler{.Click =
                                              [&](MouseButton b, int32_t x, int32_t y) {
                                                clicks.emplace_back(b, x, y);
                                                if (b == MouseButton::Right) w->editor().PickMode = kNoPickMode;
                                              },
                                          .Move = [&](int32_t x, int32_t y) { moves.emplace_back(x, y); },
                                          .RedrawFeedback = {},
                                          .Cancel = [&] { w->editor().PickMode = kNoPickMode; }});
  w->editor().PickMode = 60;
  w->Lbl_Msg->show();
  w->Edt_XI->setText("12.000");
  w->Image1MouseDown(MouseButton::Left, 30, 40);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(moves, (std::vector<std::pair<int32_t, int32_t>>{{30, 40}}));  // read-out of the click's own pixel first
  EXPECT_EQ(w->Edt_XI->text().toStdString(), "12.000");
  w->Image1MouseDown(MouseButton::Right, 31, 41);
  EXPECT_EQ(w->editor().PickMode, kNoPickMode);
  EXPECT_TRUE(w->Edt_XI->text().isEmpty());
  EXPECT_FALSE(w->Lbl_Msg->isVisibleTo(w.get()));
  EXPECT_EQ(w->editor().SelectedIndex, -1);
}

TEST_F(MenuFixture, DisplayLayerCommands) {
  WriteTemplate();
  Start();
  w->Action(kMnu_DspMB)->trigger();
  EXPECT_EQ(w->project().ModifiedFlag, 1);
  EXPECT_EQ(w->project().ViewState.LayerFlags[kLayerMeshesBefore], 1);
  EXPECT_TRUE(w->Action(kMnu_DspMB)->isChecked());
  EXPECT_FALSE(w->Action(kMnu_DspK)->isChecked());
  EXPECT_TRUE(w->Cbo_KoukuNo->isEnabled());
  w->Action(kMnu_DspMB)->trigger();  // already shown: nothing changes, the check stays
  EXPECT_TRUE(w->Action(kMnu_DspMB)->isChecked());
  w->Action(kMnu_DspC)->trigger();
  EXPECT_TRUE(w->Action(kMnu_DspC)->isChecked());
  EXPECT_FALSE(w->Cbo_KoukuNo->isVisibleTo(w.get()));
  EXPECT_EQ(w->project().ContourMapShown, 1);
}

TEST_F(MenuFixture, ResizeLaysOutThePlanView) {
  WriteTemplate();
  Start();
  w->setWindowState(Qt::WindowNoState);
  w->show();
  w->resize(1000, 700);
  QApplication::processEvents();
  QWidget* client = w->centralWidget();
  const int outerW = client->width() + kFrameExtraWidth;
  const int outerH = client->height() + kFrameExtraHeight;
  EXPECT_EQ(w->Image1->canvas().Width(), outerW - 80);
  EXPECT_EQ(w->Image1->canvas().Height(), outerH - 180);
  EXPECT_EQ(w->Image1->geometry(), QRect(36, 56, outerW - 80, outerH - 180));
  EXPECT_EQ(w->ScrollBar1->x(), outerW - 39);
  EXPECT_EQ(w->view().CanvasWidth, outerW - 80);
  EXPECT_EQ(w->Image1->canvas().Pixel(0, 0), 0xFFFFFF);  // redrawn with its white frame
}

TEST_F(MenuFixture, ArrowButtonsStopAtTheEndOfTheBar) {
  WriteTemplate();
  Start();
  for (int k = 0; k < 5; ++k) w->ToolButton(kSpd_Left)->click();
  EXPECT_EQ(w->view().ScrollBar2.Position, w->view().ScrollBar2.Min);
  EXPECT_EQ(w->ScrollBar2->value(), w->ScrollBar2->minimum());
  const double centre = w->view().ViewCentreY;  // 測量: Y runs to the right
  w->ToolButton(kSpd_Right)->click();
  EXPECT_GT(w->view().ViewCentreY, centre);
  // The user moving the bar moves the view.
  w->ScrollBar1->setValue(w->ScrollBar1->maximum());
  EXPECT_EQ(w->view().ScrollBar1.Position, w->ScrollBar1->maximum());
}

TEST_F(MenuFixture, PrinterSetUpFromMenuAndButton) {
  WriteTemplate();
  Start();
  int shown = 0;
  w->SetPrinterSetup([&] { ++shown; });
  w->Action(kMnu_PrSet)->trigger();
  w->ToolButton(kSpeedButton1)->click();
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(w->project().ModifiedFlag, 0);
}

using platform_test::WhenModal;

// The calculation menu on a small site: each command runs its calculation
// and then shows its result layer, redrawn, with the project marked
// modified; the automatic haul ends with its timing message.
TEST_F(MenuFixture, CalculationsRunAndShowTheirResults) {
  WriteTemplate();
  Start();
  AddSlopedSite();
  Project& p = w->project();
  for (const char* on : {kMnu_Cal, kMnu_CalMD, kMnu_CalMU, kMnu_CalBT, kMnu_CalBU, kMnu_CalSC, kMnu_CalAC})
    EXPECT_TRUE(Enabled(on)) << on;
  EXPECT_FALSE(w->Action(kMnu_CalDC)->isVisible());
  EXPECT_FALSE(w->Action(kMnu_CalPC)->isVisible());

  MarkPicture();
  w->Action(kMnu_CalMD)->trigger();
  const int32_t meshes = p.MeshCount;
  EXPECT_GE(meshes, 50);
  EXPECT_EQ(p.ModifiedFlag, 1);
  EXPECT_EQ(p.ViewState.LayerFlags[kLayerMeshesBefore], 1);
  EXPECT_EQ(p.ViewState.LayerFlags[kLayerGridPoints], 0);
  EXPECT_EQ(p.ViewState.ShowMeshGrid, 1);
  EXPECT_TRUE(w->Action(kMnu_DspMB)->isChecked());
  EXPECT_FALSE(w->Action(kMnu_DspK)->isChecked());
  EXPECT_TRUE(w->Cbo_KoukuNo->isEnabled());
  EXPECT_TRUE(Redrawn());
  const std::vector<std::string> texts = doubles.progress.Line1History();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "メッシュ土量の計算中です"), texts.end());

  // Again with the layer already shown: still recalculated and redrawn.
  p.ModifiedFlag = 0;
  MarkPicture();
  w->Action(kMnu_CalMD)->trigger();
  EXPECT_EQ(p.ModifiedFlag, 1);
  EXPECT_TRUE(Redrawn());
  EXPECT_TRUE(w->Action(kMnu_DspMB)->isChecked());

  EXPECT_EQ(p.MeshCount, meshes);

  w->Action(kMnu_CalBT)->trigger();
  EXPECT_GE(p.BlockCount, 2);
  EXPECT_EQ(p.ViewState.LayerFlags[kLayerBlocksBefore], 1);
  EXPECT_EQ(p.ViewState.LayerFlags[kLayerMeshesBefore], 0);
  EXPECT_EQ(p.ViewState.ShowBlockGrid, 1);
  EXPECT_TRUE(w->Action(kMnu_DspBB)->isChecked());
  double cut = 0, fill = 0;
  for (int k = 0; k < p.BlockCount; ++k) {
    cut += p.BlockGroundTable[k].Volume[kCutTotal];
    fill += p.BlockGroundTable[k].Volume[kFillTotal];
  }
  EXPECT_GT(cut, 0.0);
  EXPECT_GT(fill, 0.0);

  w->Action(kMnu_CalBU)->trigger();
  EXPECT_EQ(p.ViewState.LayerFlags[kLayerBlockInnerHaul], 1);
  EXPECT_EQ(p.ViewState.ShowSectionBoundaries, 1);
  EXPECT_TRUE(w->Action(kMnu_DspBU)->isChecked());

  doubles.messages.Expect(MsgResult::Ok, "Start=", "確認");
  p.ModifiedFlag = 0;
  MarkPicture();
  w->Action(kMnu_CalAC)->trigger();
  ASSERT_EQ(doubles.messages.shown().size(), 1u);
  EXPECT_NE(doubles.messages.shown()[0].text.find("  End="), std::string::npos);
  EXPECT_GE(p.AutoHaulCount, 1);
  EXPECT_EQ(p.ModifiedFlag, 1);
  EXPECT_EQ(p.ViewState.LayerFlags[kLayerAutoHaul], 1);
  EXPECT_TRUE(w->Action(kMnu_DspTU)->isChecked());
  EXPECT_TRUE(Redrawn());
  const std::vector<std::string> later = doubles.progress.Line1History();
  EXPECT_NE(std::find(later.begin(), later.end(), "自動運土の計算中です"), later.end());
  EXPECT_FALSE(doubles.progress.IsShown());

  // The manual haul with no manual haul entered: nothing to compute, but the
  // manual-haul layer is selected all the same.
  w->Action(kMnu_CalSC)->trigger();
  EXPECT_EQ(p.ViewState.LayerFlags[kLayerManualHaul], 1);
  EXPECT_TRUE(w->Action(kMnu_DspSU)->isChecked());
  EXPECT_GE(p.AutoHaulCount, 1);  // untouched by a manual haul that did not run

  // The hidden precise variant asks first; No keeps the results.
  const int32_t hauls = p.AutoHaulCount;
  doubles.messages.Expect(MsgResult::No, "自動運土計算(高精度)は計算時間が掛かります。", "確認");
  w->Mnu_CalPCClick();
  EXPECT_EQ(p.AutoHaulCount, hauls);
  EXPECT_TRUE(w->Action(kMnu_DspTU)->isChecked());
}

// A protected calculation is greyed and cannot be run from the menu; run by
// its handler it leaves the results it protects as they were.
TEST_F(MenuFixture, ProtectedCalculationsChangeNothing) {
  WriteTemplate();
  Start();
  AddSlopedSite();
  Project& p = w->project();
  w->Action(kMnu_CalMD)->trigger();
  w->Action(kMnu_CalBT)->trigger();
  const int32_t meshes = p.MeshCount, blocks = p.BlockCount;
  ASSERT_GT(meshes, 0);
  ASSERT_GT(blocks, 0);
  const double cut = p.MeshGroundTable[meshes - 1].CutTotal;
  p.Calc.MeshCalcAllowed = 0;
  p.Calc.BlockCalcAllowed = 0;
  w->RedrawPlanView();
  for (const char* off : {kMnu_CalMD, kMnu_CalMU, kMnu_CalBT, kMnu_CalBU}) EXPECT_FALSE(Enabled(off)) << off;
  EXPECT_TRUE(Enabled(kMnu_CalAC));

  for (GridPointRecord& g : p.GridPointTable) g.Value[1] += 1.0;  // the ground changes under protected results
  p.ModifiedFlag = 0;
  w->Action(kMnu_CalMD)->trigger();
  w->Action(kMnu_CalBT)->trigger();
  EXPECT_EQ(p.ModifiedFlag, 0);
  EXPECT_TRUE(w->Action(kMnu_DspBB)->isChecked());

  w->Mnu_CalMDClick();
  w->Mnu_CalBTClick();
  EXPECT_EQ(p.MeshCount, meshes);
  EXPECT_EQ(p.MeshGroundTable[meshes - 1].CutTotal, cut);
  EXPECT_EQ(p.BlockCount, blocks);
  EXPECT_TRUE(doubles.messages.shown().empty());

  // The average end-area method has no grid: mesh calculations are greyed
  // whatever the protection says, block calculations follow their switch.
  p.Calc.MeshCalcAllowed = 1;
  p.Calc.BlockCalcAllowed = 1;
  p.Calc.VolumeFormula = 5;
  w->RedrawPlanView();
  EXPECT_FALSE(Enabled(kMnu_CalMD));
  EXPECT_TRUE(Enabled(kMnu_CalBT));
}

// 土量変更 opens the forced change on the section shown; OK scales the
// blocks to the typed total and redraws. Without a registered section shown
// it stops at the guard's message.
TEST_F(MenuFixture, ForcedVolumeChangeFromTheToolMenu) {
  WriteTemplate();
  Start();
  AddSlopedSite();
  Project& p = w->project();
  w->Action(kMnu_CalMD)->trigger();
  w->Action(kMnu_CalBT)->trigger();
  ASSERT_GE(p.BlockCount, 2);
  EXPECT_TRUE(Enabled(kMnu_TDChg));

  p.ModifiedFlag = 0;
  MarkPicture();
  QString shownCut;
  WhenModal<TFrm_MKyse>([&](TFrm_MKyse* d) {
    shownCut = d->Edt_KiriP->text();
    d->Edt_KiriA->setText("100");
    d->Btn_Ok->click();
  });
  w->Action(kMnu_TDChg)->trigger();
  EXPECT_FALSE(shownCut.trimmed().isEmpty());
  double cut = 0;
  for (int k = 0; k < p.BlockCount; ++k) cut += p.BlockAfterHaulTable[k].Volume[kCutTotal];
  EXPECT_NEAR(cut, 100.0, 1e-6);
  EXPECT_EQ(p.ModifiedFlag, 1);
  EXPECT_TRUE(Redrawn());

  // Two sections registered and the whole site shown: the guard refuses and
  // greys the section-bound commands until the next redraw.
  p.SectionTable[0].SectionNumber = 1;
  p.SectionTable[1].SectionNumber = 2;
  p.SectionCount = 2;
  p.ViewState.DisplaySection = 0;
  w->UpdateMenuStates();
  EXPECT_FALSE(Enabled(kMnu_TDChg));
  doubles.messages.Expect(MsgResult::Ok, "工区番号を指定して下さい");
  w->Mnu_TDChgClick();
  EXPECT_EQ(doubles.messages.shown().size(), 1u);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// 帳票設定 > 格子点 and its pop-up twin open the grid-point list after the
// progress window has shown and hidden its text; both are available only
// with grid points.
TEST_F(MenuFixture, GridPointReportBehindTheProgressText) {
  WriteTemplate();
  Start();
  EXPECT_FALSE(Enabled(kMnu_TSetK));
  EXPECT_FALSE(Enabled(kK1));
  EXPECT_FALSE(Enabled(kMnu_TSetM));  // no meshes yet
  AddSlopedSite();
  EXPECT_TRUE(Enabled(kMnu_TSetK));
  EXPECT_TRUE(Enabled(kK1));
  EXPECT_TRUE(Enabled(kMnu_TSet));
  EXPECT_TRUE(Enabled(kSpd_Print));

  for (const char* item : {kMnu_TSetK, kK1}) {
    const std::size_t before = doubles.progress.events().size();
    bool progressHidden = false;
    QString caption;
    WhenModal<TKH_Print>([&](TKH_Print* d) {
      progressHidden = !doubles.progress.IsShown();
      caption = d->windowTitle();
      d->Button4->click();  // 戻る
    });
    w->Action(item)->trigger();
    EXPECT_TRUE(progressHidden) << item;
    EXPECT_EQ(caption.toStdString(), "格子点標高一覧表") << item;
    const auto& ev = doubles.progress.events();
    ASSERT_GE(ev.size(), before + 3) << item;
    EXPECT_EQ(ev[before].kind, platform_test::ProgressEvent::Kind::Line1);
    EXPECT_EQ(ev[before].text, "帳票設定を起動しています");
    EXPECT_EQ(ev[before + 1].kind, platform_test::ProgressEvent::Kind::Show);
    EXPECT_EQ(ev.back().kind, platform_test::ProgressEvent::Kind::Hide);
  }
}

// 帳票設定 > ﾒｯｼｭ土量, ﾌﾞﾛｯｸ土量 and 地山変換土量, and their pop-up twins, open
// their reports once the tables they list have records.
TEST_F(MenuFixture, VolumeReportsFromTheMenuAndItsPopUp) {
  WriteTemplate();
  Start();
  AddSlopedSite();
  for (const char* item : {kMnu_TSetM, kK2, kMnu_TSetB, kK4, kMnu_TSetTBL, kKJ1})
    EXPECT_FALSE(Enabled(item)) << item;
  doubles.messages.AnswerUnexpectedWith(MsgResult::Ok);  // the automatic haul's timing
  for (const char* calc : {kMnu_CalMD, kMnu_CalBT, kMnu_CalAC}) w->Action(calc)->trigger();
  ASSERT_GT(w->project().AutoHaulCount, 0);

  const struct {
    const char* item;
    const char* caption;
  } reports[] = {{kMnu_TSetM, "メッシュ土量一覧表"}, {kK2, "メッシュ土量一覧表"},
                 {kMnu_TSetB, "ブロック土量一覧表"}, {kK4, "ブロック土量一覧表"},
                 {kMnu_TSetTBL, "地山変換土量計算書"}, {kKJ1, "地山変換土量計算書"}};
  for (const auto& r : reports) {
    EXPECT_TRUE(Enabled(r.item)) << r.item;
    QString caption;
    WhenModal<ReportDialog>([&](ReportDialog* d) {
      caption = d->windowTitle();
      d->Button4->click();
    });
    w->Action(r.item)->trigger();
    EXPECT_EQ(caption.toStdString(), r.caption) << r.item;
    EXPECT_EQ(doubles.progress.events().back().kind, platform_test::ProgressEvent::Kind::Hide) << r.item;
  }
}

// 帳票設定 > ﾒｯｼｭ内運土, ﾌﾞﾛｯｸ内運土 and ﾌﾞﾛｯｸ間運土 and their pop-up twins
// open the haul lists once there are hauls of their kind.
TEST_F(MenuFixture, HaulReportsFromTheMenuAndItsPopUp) {
  WriteTemplate();
  Start();
  AddSlopedSite();
  for (const char* item : {kMnu_TSetMU, kK3, kMnu_TSetBU, kK5, kMnu_TSetTU, kK6}) EXPECT_FALSE(Enabled(item)) << item;
  doubles.messages.AnswerUnexpectedWith(MsgResult::Ok);
  // The sloped site crosses the plan height at grid points, so no mesh holds
  // both cut and fill: one haul is put in by hand.
  MeshInnerHaulRecord haul;
  haul.I = haul.J = 1;
  haul.Distance = 5.0;
  haul.ItemVolume[1] = haul.ItemVolume[15] = 3.0;
  haul.ItemVolume[18] = haul.ItemVolume[19] = 2.5;
  w->project().MeshInnerHaulTable.at(0) = haul;
  w->project().MeshInnerHaulCount = 1;
  BlockInnerHaulRecord blockHaul;
  std::copy(std::begin(haul.ItemVolume), std::end(haul.ItemVolume), blockHaul.ItemVolume);
  w->project().BlockInnerHaulTable.at(0) = blockHaul;
  w->project().BlockInnerHaulCount = 1;
  ManualHaulRecord manual;
  manual.Group = 1;
  w->project().ManualHaulTable.at(0) = manual;
  w->project().ManualHaulCount = 1;
  w->UpdateMenuStates();
  const struct {
    const char* item;
    const char* caption;
  } reports[] = {{kMnu_TSetMU, "メッシュ内運土一覧表"}, {kK3, "メッシュ内運土一覧表"},
                 {kMnu_TSetBU, "ブロック内運土一覧表"}, {kK5, "ブロック内運土一覧表"},
                 {kMnu_TSetTU, "ブロック間運土一覧表"}, {kK6, "ブロック間運土一覧表"}};
  for (const auto& [item, expected] : reports) {
    EXPECT_TRUE(Enabled(item)) << item;
    QString caption;
    WhenModal<ReportDialog>([&](ReportDialog* d) {
      caption = d->windowTitle();
      d->Button3->click();
      d->Button4->click();
    });
    w->Action(item)->trigger();
    EXPECT_EQ(caption.toStdString(), expected) << item;
  }
}

// Every drawing settings command and its pop-up twin opens its dialog after
// the progress window has shown "図面設定を起動しています" and hidden it
// again, the first opening (which makes the dialog) and a later one alike.
TEST_F(MenuFixture, DrawingSettingsBehindTheProgressText) {
  WriteTemplate();
  Start();
  AddSlopedSite();
  doubles.messages.AnswerUnexpectedWith(MsgResult::Ok);
  for (const char* calc : {kMnu_CalMD, kMnu_CalBT, kMnu_CalAC}) w->Action(calc)->trigger();
  ASSERT_GT(w->project().AutoHaulCount, 0);
  MeshInnerHaulRecord haul;
  haul.I = haul.J = 1;
  haul.Distance = 5.0;
  haul.ItemVolume[1] = haul.ItemVolume[15] = 3.0;
  w->project().MeshInnerHaulTable.at(0) = haul;
  w->project().MeshInnerHaulCount = 1;
  BlockInnerHaulRecord blockHaul;
  std::copy(std::begin(haul.ItemVolume), std::end(haul.ItemVolume), blockHaul.ItemVolume);
  w->project().BlockInnerHaulTable.at(0) = blockHaul;
  w->project().BlockInnerHaulCount = 1;
  w->UpdateMenuStates();

  const char* const items[][2] = {{kMnu_ZSetM, kK8},   {kMnu_ZSetB, kK10},   {kMnu_ZSetK, kK7},  {kMnu_ZSetC, kK18},
                                  {kMnu_ZSetV, kV2},   {kMnu_ZSetBP, kK24},  {kMnu_ZSetMP, kK23}, {kMnu_ZSetTU, kK12},
                                  {kMnu_ZSetTBL, kK13}, {kMnu_ZSetMU, kK9},  {kMnu_ZSetBU, kK11}, {kMnu_ZSetCo, kK20}};
  for (const auto& pair : items) {
    QString firstCaption;
    for (const char* item : pair) {
      ASSERT_TRUE(Enabled(item)) << item;
      const std::size_t before = doubles.progress.events().size();
      bool opened = false, progressHidden = false;
      QString caption;
      QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr) << item;
        opened = true;
        progressHidden = !doubles.progress.IsShown();
        caption = d->windowTitle();
        d->done(0);
      });
      w->Action(item)->trigger();
      EXPECT_TRUE(opened) << item;
      EXPECT_TRUE(progressHidden) << item;
      if (firstCaption.isEmpty()) firstCaption = caption;
      EXPECT_EQ(caption, firstCaption) << item;  // the twin opens the same dialog
      const auto& ev = doubles.progress.events();
      ASSERT_GE(ev.size(), before + 3) << item;
      EXPECT_EQ(ev[before].kind, platform_test::ProgressEvent::Kind::Line1) << item;
      EXPECT_EQ(ev[before].text, "図面設定を起動しています") << item;
      EXPECT_EQ(ev[before + 1].kind, platform_test::ProgressEvent::Kind::Show) << item;
      EXPECT_EQ(ev.back().kind, platform_test::ProgressEvent::Kind::Hide) << item;
    }
  }
}

// The zero-height tool redraws the grid points it deleted; the contour
// menu's bulk deletion redraws the contour map it changed.
TEST_F(MenuFixture, ToolsRedrawWhatTheyChanged) {
  WriteTemplate();
  Start();
  AddSlopedSite();
  Project& p = w->project();
  p.GridPointTable[0].Value[kPlanHeight] = 0.0;
  EXPECT_TRUE(Enabled(kMnu_TKk));
  MarkPicture();
  doubles.messages.Expect(MsgResult::Yes, "計画高=0の格子点を削除します。");
  doubles.messages.Expect(MsgResult::Ok, "削除した格子点ﾃﾞｰﾀ数は、1 件です。");
  w->Action(kMnu_TKk)->trigger();
  EXPECT_EQ(p.GridPointTable[0].Status, kDeletedGridPoint);
  EXPECT_EQ(p.ModifiedFlag, 1);
  EXPECT_TRUE(Redrawn());

  w->Action(kMnu_DspC)->trigger();
  p.PlanContourLabels.resize(1);
  p.ContourMapKind = kContourPlan;
  EXPECT_TRUE(Enabled(kMnu_ContD));
  p.ModifiedFlag = 0;
  MarkPicture();
  doubles.messages.Expect(MsgResult::Yes, "ｺﾝﾀ図(計画)の標高記入位置を全て削除します。");
  w->Action(kMnu_ContD)->trigger();
  EXPECT_TRUE(p.PlanContourLabels.empty());
  EXPECT_EQ(p.ModifiedFlag, 1);
  EXPECT_TRUE(Redrawn());
}

}  // namespace
}  // namespace brasko
