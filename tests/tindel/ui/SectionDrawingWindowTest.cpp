// Drawing layout through the main window offscreen: the menu item enters the
// mode, the conditions dialog shows, refuses, stores and cancels, a click
// places the frame, the drawing reaches the plotter, and the end of the mode
// leaves no pick behind.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "platform/core/Cp932.h"
#include "support/FileTestSupport.h"
#include "support/GoldenPlot.h"
#include "support/PlatformDoubles.h"
#include "support/WhenModal.h"
#include "tindel/core/DrawingLayout.h"
#include "tindel/core/SectionCheckFixtures.h"
#include "tindel/core/SectionDrawing.h"
#include "tindel/ui/MainWindow.h"
#include "tindel/ui/SectionDrawingDialog.h"

namespace tindel {
namespace {

using platform_test::WhenModal;

class SectionDrawingWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    w_ = std::make_unique<TMain_Frm>(folder_.path());
    doubles_.messages.AllowUnusedAnswers();
  }
  void AddSection() {
    SectionDocument& doc = w_->document();
    testing::Stack(doc, "No.7", 0);
    testing::Store(doc);
    doc.SectionList.CurrentSectionIndex = 0;
    doc.LoadWorkingSection(0);
    w_->SectionListChanged();
    doc.View.Scale = 0.5;
    doc.View.CentreL = 0.0;
    doc.View.CentreH = 0.0;
    w_->RedrawView();
  }
  bool MenuShown(const char* name) { return w_->Menu(name)->menuAction()->isVisible(); }

  brasko_test::TempFolder folder_;
  platform_test::PlatformDoubles doubles_;
  std::unique_ptr<TMain_Frm> w_;
};

TEST_F(SectionDrawingWindow, TheModeNeedsASectionAndShowsItsMenu) {
  w_->Action("ZDraw")->trigger();
  EXPECT_EQ(w_->editor().UiMode, kUiNormal);

  AddSection();
  w_->Action("ZDraw")->trigger();
  EXPECT_EQ(w_->editor().UiMode, kUiDrawingLayout);
  EXPECT_TRUE(MenuShown("MZmnDraw"));
  EXPECT_FALSE(MenuShown("File"));
  EXPECT_FALSE(MenuShown("Edit"));
  for (const char* item : {"ZdInf", "ZdWaku", "ZdDraw", "ZdEnd", "PzdInf", "PzdEnd"})
    EXPECT_TRUE(w_->IsCommandEnabled(item)) << item;
  EXPECT_TRUE(w_->ComboBox_Name->isEnabled());

  w_->Action("ZdEnd")->trigger();
  EXPECT_EQ(w_->editor().UiMode, kUiNormal);
  EXPECT_TRUE(MenuShown("File"));
  EXPECT_FALSE(MenuShown("MZmnDraw"));

  // The working copy of a section no longer in the table is nothing to draw.
  w_->document().SectionList.CurrentSectionIndex = -1;
  w_->Action("ZDraw")->trigger();
  EXPECT_EQ(w_->editor().UiMode, kUiNormal);
}

TEST_F(SectionDrawingWindow, TheDialogShowsRefusesStoresAndCancels) {
  AddSection();
  SectionDocument& doc = w_->document();
  doc.Drawing.LineTypes[2] = 7;
  w_->Action("ZDraw")->trigger();

  // Shown values; a scale below 0.1 typed without leaving the field is
  // refused by 決定 with its message, and the dialog stays.
  bool stayed = false;
  WhenModal<TZSet_Frm>([&](TZSet_Frm* d) {
    EXPECT_EQ(d->Edits[kFieldHorizontalScale]->text(), "1000");
    EXPECT_EQ(d->Edits[kFieldVerticalScale]->text(), "1000");
    EXPECT_EQ(d->Edits[kFieldGridL]->text(), "50.0");
    EXPECT_EQ(d->Edits[kFieldAreaHeight]->text(), "800.0");
    EXPECT_EQ(d->Edits[kFieldLegendSize]->text(), "2.5");
    EXPECT_EQ(d->ComboBoxes[2]->currentIndex(), 7);
    EXPECT_EQ(d->ComboBoxes[kGridLineTypeEntry]->currentIndex(), 4);
    EXPECT_EQ(d->GroundLabels[0]->text(), QStringLiteral("→   50.0 m"));
    doubles_.messages.Expect(platform::MsgResult::Ok, kDrawingScaleMessage, "エラー");
    d->Edits[kFieldVerticalScale]->setText("0.05");
    d->Button1->click();
    stayed = d->isVisible();
    EXPECT_EQ(doubles_.messages.remaining(), 0u);
    d->Edits[kFieldVerticalScale]->setText("500");
    d->Edits[kFieldGridH]->setText("20.0");
    d->ComboBoxes[kRoadLineTypeEntry]->setCurrentIndex(0);
    d->Button1->click();
  });
  w_->Action("ZdInf")->trigger();
  EXPECT_TRUE(stayed);
  EXPECT_EQ(doc.Drawing.VerticalScale, 500.0);
  EXPECT_EQ(doc.Drawing.GridH, 20.0);
  EXPECT_EQ(doc.Drawing.LineTypes[kRoadLineTypeEntry], 0);
  EXPECT_EQ(doc.View.VerticalRatio, 2.0);
  EXPECT_EQ(doc.DocumentModified, 1);

  // Cancel leaves everything as it was.
  doc.DocumentModified = 0;
  const DrawingSettings before = doc.Drawing;
  WhenModal<TZSet_Frm>([&](TZSet_Frm* d) {
    EXPECT_EQ(d->Edits[kFieldVerticalScale]->text(), "500");
    d->Edits[kFieldAreaWidth]->setText("300");
    d->ComboBoxes[0]->setCurrentIndex(1);
    d->Button2->click();
  });
  w_->Action("PzdInf")->trigger();
  EXPECT_EQ(doc.Drawing, before);
  EXPECT_EQ(doc.View.VerticalRatio, 2.0);
  EXPECT_EQ(doc.DocumentModified, 0);
}

TEST_F(SectionDrawingWindow, LeavingAFieldTidiesItAndUpdatesItsLengthOnTheGround) {
  AddSection();
  SectionDocument& doc = w_->document();
  w_->Action("ZDraw")->trigger();
  WhenModal<TZSet_Frm>([&](TZSet_Frm* d) {
    QApplication::setActiveWindow(d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    d->Edits[kFieldHorizontalScale]->setFocus();
    d->Edits[kFieldHorizontalScale]->setText("500.4");
    d->Edits[kFieldAreaWidth]->setFocus();  // leaves the scale
    EXPECT_EQ(d->Edits[kFieldHorizontalScale]->text(), "500");
    EXPECT_EQ(d->GroundLabels[0]->text(), QStringLiteral("→   25.0 m"));
    EXPECT_EQ(d->GroundLabels[2]->text(), QStringLiteral("→  500.0 m"));
    d->Edits[kFieldAreaWidth]->setText("420");
    d->Edits[kFieldVerticalScale]->setFocus();
    EXPECT_EQ(d->Edits[kFieldAreaWidth]->text(), "420.0");
    EXPECT_EQ(d->GroundLabels[2]->text(), QStringLiteral("→  210.0 m"));
    // Text that is not a number stays for 決定 to refuse.
    d->Edits[kFieldNameSize]->setFocus();
    d->Edits[kFieldNameSize]->setText("x");
    d->Edits[kFieldLegendSize]->setFocus();
    EXPECT_EQ(d->Edits[kFieldNameSize]->text(), "x");
    d->Edits[kFieldNameSize]->setText("5.0");
    d->Edits[kFieldVerticalScale]->setFocus();
    // A scale below 0.1 becomes 1 when it is left, also by 決定.
    d->Edits[kFieldVerticalScale]->setText("0.05");
    d->Button1->click();
  });
  w_->Action("ZdInf")->trigger();
  EXPECT_EQ(doc.Drawing.HorizontalScale, 500.0);
  EXPECT_EQ(doc.Drawing.VerticalScale, 1.0);
  EXPECT_EQ(doc.Drawing.AreaWidth, 420.0);
  EXPECT_EQ(doc.View.VerticalRatio, 500.0);
}

TEST_F(SectionDrawingWindow, AClickPlacesTheFrameAndEndingTheModeEndsThePlacing) {
  AddSection();
  SectionDocument& doc = w_->document();
  w_->Action("ZDraw")->trigger();
  w_->Action("ZdWaku")->trigger();
  EXPECT_EQ(w_->picks().PickState, kPickFrameCentre);
  EXPECT_EQ(w_->Panel3->text().toStdString(), kPromptFrameCentre);

  const SectionViewSettings& v = doc.View;
  w_->Image1MouseDown(MouseButton::Left, PixelX(v, 37.0), PixelY(v, -12.0));
  EXPECT_DOUBLE_EQ(doc.Drawing.FrameCentreL, 25.0);
  EXPECT_DOUBLE_EQ(doc.Drawing.FrameCentreH, 0.0);
  EXPECT_EQ(doc.DocumentModified, 1);
  // The outlines stand where the frame is now: its left edge at L = -475.
  const int32_t left = PixelX(v, 25.0 - 500.0);
  EXPECT_NE(w_->Image1->canvas().Pixel(left, PixelY(v, 0.0)), platform::clBlack);

  // Another left click places it again; the right button ends the placing.
  w_->Image1MouseDown(MouseButton::Left, PixelX(v, -60.0), PixelY(v, 80.0));
  EXPECT_DOUBLE_EQ(doc.Drawing.FrameCentreL, -50.0);
  EXPECT_DOUBLE_EQ(doc.Drawing.FrameCentreH, 75.0);
  w_->Image1MouseDown(MouseButton::Right, 10, 10);
  EXPECT_EQ(w_->picks().PickState, 0);

  // Ending the mode while placing leaves no pick for the next click.
  w_->Action("ZdWaku")->trigger();
  w_->Action("ZdEnd")->trigger();
  EXPECT_EQ(w_->picks().PickState, 0);
  w_->Image1MouseDown(MouseButton::Left, PixelX(v, 200.0), PixelY(v, 0.0));
  EXPECT_DOUBLE_EQ(doc.Drawing.FrameCentreL, -50.0);
}

TEST_F(SectionDrawingWindow, DrawingWritesThePlotFileAndStartsThePlotter) {
  AddSection();
  w_->Action("ZDraw")->trigger();
  w_->Action("ZdDraw")->trigger();
  ASSERT_EQ(doubles_.runner.runs().size(), 1u);
  EXPECT_EQ(doubles_.runner.runs()[0].commandLine, "Drevik.exe");
  const std::string plot = brasko_test::ReadWholeFile(folder_ / "OdnZumen.PLT");
  EXPECT_EQ(platform::ToUtf8(plot.substr(0, plot.find('\r'))), "横断図(No.7)");
  EXPECT_EQ(brasko_test::CountOf(plot, "\r\nCS0,0,100000,80000\r\n"), 1);
  EXPECT_EQ(plot.substr(plot.size() - 11), "PL0,0,999\r\n");
  EXPECT_EQ(w_->editor().UiMode, kUiDrawingLayout);
}

}  // namespace
}  // namespace tindel
