// The report dialog offscreen: opened from 帳票印刷 it lists the sections and
// the last choice, its fields reformat when left, 印刷 writes the chosen
// reports and starts the print viewer, and closing deletes the reports.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Cp932.h"
#include "support/FileTestSupport.h"
#include "support/PlatformDoubles.h"
#include "support/WhenModal.h"
#include "tindel/core/SectionShape.h"
#include "tindel/ui/MainWindow.h"
#include "tindel/ui/SectionReportDialog.h"

namespace tindel {
namespace {

using platform_test::WhenModal;

// Item texts in row order; an empty box gives an empty list.
QStringList Texts(const QListWidget* box) {
  QStringList out;
  for (int r = 0; r < box->count(); ++r) out << box->item(r)->text();
  return out;
}

class ReportDialogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Any message the test does not script is answered Ok, so an unplanned message cannot block
    // the modal dialogs.
    doubles_.messages.AnswerUnexpectedWith(platform::MsgResult::Ok);
    window_ = std::make_unique<TMain_Frm>(folder_.path());
    for (double td : {0.0, 20.0, 40.0}) {
      SectionDocument& d = doc();
      d.ClearWorkingSection();
      // Names are stored as CP932 bytes, which is why the name is read back through ToUtf8 further
      // down.
      d.WorkingSection.Name = platform::ToCp932("No." + std::to_string(static_cast<int>(td)));
      d.WorkingSection.Chainage = td;
      d.WorkingSection.Lines[0].Assign({InsertedPoint(-14, 14), InsertedPoint(0, 8), InsertedPoint(14, 14)});
      d.WorkingSection.Lines[1].Assign({InsertedPoint(-20, 10), InsertedPoint(20, 10)});
      // Each section goes into the next free slot, so slots 0, 1 and 2 hold chainages 0, 20 and
      // 40.
      d.StoreWorkingSection(d.FindFreeSectionSlot());
    }
    // After sorting, the current section is loaded again so the working copy matches the table.
    doc().SortSectionsByChainage(0);
    doc().LoadWorkingSection(doc().SectionList.CurrentSectionIndex);
  }
  SectionDocument& doc() { return window_->document(); }
  bool Has(const char* name) const { return std::filesystem::exists(std::filesystem::path(folder_.path()) / name); }

  platform_test::PlatformDoubles doubles_;
  brasko_test::TempFolder folder_;
  std::unique_ptr<TMain_Frm> window_;
};

TEST_F(ReportDialogFixture, ShowsTheLastChoiceSkippingStaleSlots) {
  doc().Conversion.ChosenCount = 3;
  doc().Conversion.ChosenSlots[0] = 2;
  // Slots 2 and 0 hold No.40 and No.0, so ListBox2 shows those two in the chosen order and drops
  // slot 7.
  doc().Conversion.ChosenSlots[1] = 7;  // no section there any more
  doc().Conversion.ChosenSlots[2] = 0;
  // Taken by value to show that closing with Button5 leaves the stored choice untouched.
  const ConversionSettings before = doc().Conversion;
  WhenModal<TPrint_Frm>([](TPrint_Frm* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("帳票印刷"));
    EXPECT_EQ(Texts(d->ListBox1), (QStringList{"No.0", "No.20", "No.40"}));
    EXPECT_EQ(Texts(d->ListBox2), (QStringList{"No.40", "No.0"}));
    EXPECT_TRUE(d->RadioButton1->isChecked());
    EXPECT_FALSE(d->Edit5->isEnabled());
    EXPECT_FALSE(d->CheckBox1->isChecked());
    EXPECT_TRUE(d->CheckBox2->isChecked());
    EXPECT_TRUE(d->Edit1->isEnabled());
    // Unchecking CheckBox2 disables Edit1, and choosing RadioButton2 enables Edit5.
    d->CheckBox2->click();
    EXPECT_FALSE(d->Edit1->isEnabled());
    d->RadioButton2->click();
    EXPECT_TRUE(d->Edit5->isEnabled());
    d->Button5->click();
  });
  window_->Action("Mesh")->trigger();
  EXPECT_EQ(doc().Conversion, before);
  EXPECT_TRUE(doubles_.runner.runs().empty());
}

TEST_F(ReportDialogFixture, ListButtonsEditTheChoice) {
  WhenModal<TPrint_Frm>([](TPrint_Frm* d) {
    // The dialog must be the active window for focus changes, and with them the field exits run by
    // Tab, to take effect.
    QApplication::setActiveWindow(d);
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
    EXPECT_EQ(Texts(d->ListBox2), (QStringList{"No.0", "No.20", "No.40"}));  // nothing chosen yet: all
    // Button7 empties the choice and Button1 appends the selected sections; a section already
    // chosen is not added again.
    d->Button7->click();
    EXPECT_EQ(d->ListBox2->count(), 0);
    d->ListBox1->item(2)->setSelected(true);
    d->Button1->click();
    d->ListBox1->item(2)->setSelected(true);
    d->ListBox1->item(0)->setSelected(true);
    d->Button1->click();  // No.40 is not listed twice
    EXPECT_EQ(Texts(d->ListBox2), (QStringList{"No.40", "No.0"}));
    // Button8 turns No.40, No.0 into No.0, No.40; Button6 then appends the one section not yet
    // chosen, No.20.
    d->Button8->click();
    EXPECT_EQ(Texts(d->ListBox2), (QStringList{"No.0", "No.40"}));
    d->Button6->click();
    EXPECT_EQ(Texts(d->ListBox2), (QStringList{"No.0", "No.40", "No.20"}));
    d->ListBox2->item(1)->setSelected(true);
    // Button2 removes the selected row 1 (No.40).
    d->Button2->click();
    EXPECT_EQ(Texts(d->ListBox2), (QStringList{"No.0", "No.20"}));
    d->RadioButton2->click();
    // Text typed, then the text after Tab leaves the field: 12.6 is rounded to 13, an empty Edit1
    // keeps its previous 8, text that is not a number in Edit5 becomes 0.0, and 3 gains a decimal
    // place.
    const std::pair<QLineEdit*, QStringList> typed[] = {
        {d->Edit1, {"12.6", "13"}}, {d->Edit1, {"5", "8"}}, {d->Edit1, {"", "8"}},
        {d->Edit5, {"abc", "0.0"}}, {d->Edit6, {"3", "3.0"}}};
    for (const auto& [edit, texts] : typed) {
      edit->setFocus(Qt::OtherFocusReason);
      // Selecting first makes the typed keys replace the field's text.
      edit->selectAll();
      QTest::keyClicks(edit, texts[0]);
      QTest::keyClick(edit, Qt::Key_Tab);
      EXPECT_EQ(edit->text(), texts[1]) << texts[0].toStdString();
    }
    d->Button5->click();
  });
  window_->Action("Mesh")->trigger();
}

TEST_F(ReportDialogFixture, PrintRenumbersWritesAndStartsTheViewerThenCloseDeletes) {
  bool sawReport = false;
  // Checked at the moment the viewer is started: the report has to exist by then.
  doubles_.runner.OnRun([&](const platform_test::RunRequest&) { sawReport = Has("OdanVol1.PDT"); });
  WhenModal<TPrint_Frm>([&](TPrint_Frm* d) {
    d->Button7->click();
    // Rows 2 then 0 make the choice No.40, No.0.
    for (int r : {2, 0}) {
      d->ListBox1->item(r)->setSelected(true);
      d->Button1->click();
    }
    d->RadioButton2->click();
    d->Edit5->setText("100.0");
    // With start 100.0 and step 10.0 the chosen sections are renumbered in choice order: No.40
    // gets chainage 100 and No.0 gets 110.
    d->Edit6->setText("10.0");
    // Button4 is 印刷; it writes the reports and starts the viewer once.
    d->Button4->click();
    EXPECT_TRUE(d->isVisible());  // stays open after 印刷
    d->Button5->click();
  });
  window_->Action("Mesh")->trigger();
  ASSERT_EQ(doubles_.runner.runs().size(), 1u);
  EXPECT_EQ(doubles_.runner.runs()[0].commandLine, "ViewQuor.exe /PDTOPEN");
  EXPECT_TRUE(sawReport);
  // Closing deletes the report file but leaves vbody1.pfm in the folder.
  EXPECT_FALSE(Has("OdanVol1.PDT"));  // deleted on close
  EXPECT_TRUE(Has("vbody1.pfm"));
  EXPECT_EQ(doc().Conversion.ChosenCount, 2);
  EXPECT_EQ(platform::ToUtf8(doc().Section(doc().Conversion.ChosenSlots[0])->Name), "No.40");
  EXPECT_EQ(doc().Section(doc().Conversion.ChosenSlots[0])->Chainage, 100.0);
  EXPECT_EQ(doc().Section(doc().Conversion.ChosenSlots[1])->Chainage, 110.0);
  EXPECT_EQ(doc().DocumentModified, 1);
}

}  // namespace
}  // namespace tindel
