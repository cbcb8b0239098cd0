// The conversion dialog and its section dialog offscreen: opened from the
// menu they show the stored settings, 取り消し changes nothing, bad input is
// refused with its message, and OK chooses the sections and writes the
// files Brasko imports.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QImage>
#include <QTest>
#include <QRadioButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/core/Cp932.h"
#include "platform/qt/RadioGroup.h"
#include "support/FileTestSupport.h"
#include "support/PlatformDoubles.h"
#include "support/WhenModal.h"
#include "EditorDialogFixture.h"
#include "tindel/core/DocumentCommands.h"
#include "tindel/core/SectionConversion.h"
#include "tindel/core/SectionShape.h"
#include "tindel/ui/ConversionDialog.h"
#include "tindel/ui/MainWindow.h"
#include "tindel/ui/OrientationPicture.h"
#include "tindel/ui/SectionChoiceDialog.h"

namespace tindel {
namespace {

using platform_test::WhenModal;

// Reads the whole file as bytes, so the searches below see the written rows exactly as they were
// written; a file that cannot be opened gives an empty string, and every find on it then fails.
std::string ReadAll(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Each test gets the editor window and its scripted message boxes from EditorDialogFixture, plus a
// document of three identical sections whose only difference is their name and chainage.
class ConversionDialogFixture : public testing::EditorDialogFixture {
 protected:
  void SetUp() override {
    EditorDialogFixture::SetUp();
    // Three equal sections, added out of chainage order.
    for (double td : {40.0, 0.0, 20.0}) {
      SectionDocument& d = doc();
      d.ClearWorkingSection();
      d.WorkingSection.Name = platform::ToCp932("No." + std::to_string(static_cast<int>(td)));
      d.WorkingSection.Chainage = td;
      // Turns (L, H) pairs into inserted section points, so each line can be written as a short
      // list of coordinates.
      auto line = [](std::initializer_list<std::pair<double, double>> pts) {
        std::vector<SectionPoint> out;
        for (auto [l, h] : pts) out.push_back(InsertedPoint(l, h));
        return out;
      };
      d.WorkingSection.Lines[0].Assign(line({{-14, 14}, {-10, 10}, {10, 10}, {14, 14}}));
      d.WorkingSection.Lines[1].Assign(line({{-20, 12}, {20, 12}}));
      d.StoreWorkingSection(d.FindFreeSectionSlot());
    }
    doc().SortSectionsByChainage(0);
    // Loads the current section back into the working copy after the sort, so the working copy
    // matches a stored slot before any dialog opens.
    doc().LoadWorkingSection(doc().SectionList.CurrentSectionIndex);
    // Only the first two layer flags are on, matching the two lines the sections carry.
    doc().Conversion.LayerFlags.fill(0);
    doc().Conversion.LayerFlags[0] = doc().Conversion.LayerFlags[1] = 1;
  }
};

// With GridPointOutput 0 and MeshVolumeOutput 1, the dialog must show the grid-point name box
// disabled and the mesh name box enabled; a click on CheckBox1 then enables the grid box. Edits
// made before 取り消し (Button4) must leave the settings and the modified flag as they were.
TEST_F(ConversionDialogFixture, ShowsTheSettingsAndCancelKeepsThem) {
  doc().Conversion.GridInterval = 12.5;
  doc().Conversion.Orientation = 5;
  doc().Conversion.GridPointOutput = 0;
  doc().Conversion.MeshVolumeOutput = 1;
  doc().Conversion.MeshVolumeFileName = platform::ToCp932("/tmp/土量.csv");
  const ConversionSettings before = doc().Conversion;
  // WhenModal only registers the script; it runs when the menu action below opens the dialog
  // modally, so it must be set up before the trigger.
  WhenModal<TCnv_Frm>([](TCnv_Frm* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("データ変換"));
    EXPECT_EQ(d->Edit1->text(), QStringLiteral("12.5"));
    EXPECT_EQ(d->ComboBox1->currentIndex(), 5);
    EXPECT_EQ(d->ComboBox1->count(), 9);
    EXPECT_TRUE(d->CheckBox2->isChecked());
    EXPECT_TRUE(d->Edit3->isEnabled());
    EXPECT_FALSE(d->Edit2->isEnabled());
    EXPECT_EQ(d->Edit3->text(), QStringLiteral("/tmp/土量.csv"));
    EXPECT_EQ(d->Edit4->text(), QStringLiteral("0"));
    d->Edit1->setText("30");
    d->CheckBox1->click();
    EXPECT_TRUE(d->Edit2->isEnabled());
    d->Button4->click();
  });
  // Triggering the action returns only after the script has closed the dialog, so the checks after
  // it see the final state.
  window_->Action("Koushi")->trigger();
  EXPECT_EQ(doc().Conversion, before);
  EXPECT_EQ(doc().DocumentModified, 0);
}

// The picture of the orientations frames the one chosen in the list and
// follows it; it is a picture only: a click on a cell chooses nothing.
TEST_F(ConversionDialogFixture, OrientationPictureFollowsTheList) {
  doc().Conversion.Orientation = 5;
  // The fill the picture gives the chosen cell; filled() samples a pixel 6 px inside a cell's
  // top-left corner, clear of its frame.
  const QColor chosenFill(255, 244, 170);
  WhenModal<TCnv_Frm>([&](TCnv_Frm* d) {
    ASSERT_NE(d->Image1, nullptr);
    EXPECT_TRUE(d->Image1->isVisible());
    EXPECT_EQ(d->Image1->chosen(), 5);
    const auto filled = [&](int o) {
      const QImage shot = d->Image1->grab().toImage();
      const QPoint corner = d->Image1->cellRect(o).topLeft() + QPoint(6, 6);
      return shot.pixelColor(corner) == chosenFill;
    };
    const QImage before = d->Image1->grab().toImage();
    EXPECT_TRUE(filled(5));
    EXPECT_FALSE(filled(2));
    d->ComboBox1->setCurrentIndex(2);
    EXPECT_EQ(d->Image1->chosen(), 2);
    EXPECT_TRUE(filled(2));
    EXPECT_FALSE(filled(5));
    // The screenshot is saved only when the environment variable is set, and it does not affect
    // the result.
    const char* shots = std::getenv("KELVARO_SHOT_DIR");
    if (shots) d->grab().save(QString::fromUtf8(shots) + "/conversion-dialog.png");
    d->ComboBox1->setCurrentIndex(8);  // the empty item: nothing framed
    EXPECT_EQ(d->Image1->chosen(), -1);
    EXPECT_FALSE(filled(2));
    const QImage none = d->Image1->grab().toImage();
    // With nothing framed, the picture must differ from the one taken with orientation 5 framed,
    // so clearing the choice really redraws it.
    EXPECT_NE(before, none);
    // Clicking cell 6 must change neither the list nor the picture, both with nothing chosen and
    // with orientation 3 chosen.
    QTest::mouseClick(d->Image1, Qt::LeftButton, {}, d->Image1->cellRect(6).center());
    EXPECT_EQ(d->ComboBox1->currentIndex(), 8);
    EXPECT_EQ(d->Image1->chosen(), -1);
    EXPECT_EQ(none, d->Image1->grab().toImage());
    d->ComboBox1->setCurrentIndex(3);
    QTest::mouseClick(d->Image1, Qt::LeftButton, {}, d->Image1->cellRect(6).center());
    EXPECT_EQ(d->ComboBox1->currentIndex(), 3);
    EXPECT_TRUE(filled(3));
    EXPECT_FALSE(filled(6));
    d->Button4->click();
  });
  window_->Action("Koushi")->trigger();
  // Only the cancelled dialog's list changed, so the stored orientation is still 5.
  EXPECT_EQ(doc().Conversion.Orientation, 5);  // cancelled
}

// The list's first item is chosen before the picture listens to it: a stored
// first orientation is framed all the same.
TEST_F(ConversionDialogFixture, OrientationPictureFramesAStoredFirstOrientation) {
  doc().Conversion.Orientation = 0;
  WhenModal<TCnv_Frm>([&](TCnv_Frm* d) {
    EXPECT_EQ(d->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(d->Image1->chosen(), 0);
    const QImage shot = d->Image1->grab().toImage();
    EXPECT_EQ(shot.pixelColor(d->Image1->cellRect(0).topLeft() + QPoint(6, 6)), QColor(255, 244, 170));
    d->Button4->click();
  });
  window_->Action("Koushi")->trigger();
}

// Each OK click (Button3) fixes the previous fault and meets the next check, so the four expected
// messages come in this order; remaining() of 0 at the end shows that each one was raised.
TEST_F(ConversionDialogFixture, RefusesBadInputAndStaysOpen) {
  messages_.Expect(platform::MsgResult::Ok, "変換する断面が選択されていません。", "エラー");
  messages_.Expect(platform::MsgResult::Ok, "格子間隔には0より大きい値", "エラー");
  messages_.Expect(platform::MsgResult::Ok, "座標系を選択してください。", "エラー");
  messages_.Expect(platform::MsgResult::Ok, "格子点ＣＳＶファイル名が入っていません。", "エラー");
  WhenModal<TCnv_Frm>([this](TCnv_Frm* d) {
    d->Button3->click();  // nothing chosen
    EXPECT_TRUE(d->isVisible());
    // The chosen sections are set in the document while the dialog is open, and the next OK then
    // passes the section check, so OK reads the choice from the document.
    doc().Conversion.ChosenCount = 1;
    doc().Conversion.ChosenSlots[0] = 0;
    d->Edit1->setText("0");
    d->Button3->click();
    d->Edit1->setText("20");
    d->ComboBox1->setCurrentIndex(8);  // the empty item
    d->Button3->click();
    d->ComboBox1->setCurrentIndex(0);
    d->CheckBox1->setChecked(true);
    d->Edit2->clear();
    d->Button3->click();
    EXPECT_TRUE(d->isVisible());
    d->Button4->click();
  });
  window_->Action("Koushi")->trigger();
  EXPECT_EQ(messages_.remaining(), 0u);
}

// A section whose ground is far wider than the grid interval allows is
// refused from the dialog by name, which stays open, and no file is written.
TEST_F(ConversionDialogFixture, RefusesASectionTooWideForTheGrid) {
  const std::string grid = folder_ / "grid.csv";
  SectionDocument& d0 = doc();
  d0.LoadWorkingSection(0);
  // A ground line reaching L = -1e8 spans about five million 20 m intervals, far beyond the 64200
  // grid points the message names.
  d0.WorkingSection.Lines[1].Assign({InsertedPoint(-1e8, 12), InsertedPoint(20, 12)});
  d0.StoreWorkingSection(0);
  // Reloads the current section into the working copy so that slot 0, not the working copy,
  // carries the wide ground line.
  d0.LoadWorkingSection(d0.SectionList.CurrentSectionIndex);
  doc().Conversion.ChosenCount = 1;
  doc().Conversion.ChosenSlots[0] = 0;
  doc().Conversion.ChosenChainages[0] = 0.0;
  messages_.Expect(platform::MsgResult::Ok, "断面(No.0)の格子点が64200を超えます。", "エラー");
  WhenModal<TCnv_Frm>([&](TCnv_Frm* d) {
    d->Edit1->setText("20");
    d->ComboBox1->setCurrentIndex(0);
    d->CheckBox1->setChecked(true);
    d->CheckBox2->setChecked(false);
    d->CheckBox3->setChecked(false);
    d->Edit2->setText(QString::fromStdString(grid));
    d->Button3->click();
    EXPECT_TRUE(d->isVisible());
    if (const char* shots = std::getenv("KELVARO_SHOT_DIR"))
      d->grab().save(QString::fromUtf8(shots) + "/conversion-refused.png");
    d->Button4->click();
  });
  window_->Action("Koushi")->trigger();
  EXPECT_EQ(messages_.remaining(), 0u);
  // The refusal must come before anything is written, so the grid file must not exist.
  EXPECT_FALSE(std::filesystem::exists(grid));
}

// The section dialog's script is registered inside the conversion dialog's script, since only
// Button5 of the open conversion dialog opens it.
TEST_F(ConversionDialogFixture, ChoosesSectionsAndWritesTheFiles) {
  const std::string grid = folder_ / "grid.csv";
  const std::string mesh = folder_ / "mesh.csv";
  WhenModal<TCnv_Frm>([&](TCnv_Frm* d) {
    WhenModal<TDan_Frm>([](TDan_Frm* s) {
      EXPECT_EQ(s->ListBox1->count(), 3);
      EXPECT_EQ(s->ListBox2->count(), 3);  // nothing chosen yet: all of them
      EXPECT_FALSE(s->Edit5->isEnabled());
      // Button7 empties the chosen list. Button1 appends the selected sections in list order,
      // giving No.0, No.40, No.20; removing No.40 and adding it again leaves the chosen order
      // No.0, No.20, No.40.
      s->Button7->click();
      EXPECT_EQ(s->ListBox2->count(), 0);
      s->ListBox1->item(2)->setSelected(true);
      s->ListBox1->item(0)->setSelected(true);
      s->Button1->click();
      s->ListBox1->item(1)->setSelected(true);
      s->Button1->click();
      ASSERT_EQ(s->ListBox2->count(), 3);
      EXPECT_EQ(s->ListBox2->item(1)->text(), QStringLiteral("No.40"));
      s->ListBox2->item(1)->setSelected(true);
      s->Button2->click();
      s->ListBox1->item(2)->setSelected(true);
      s->Button1->click();
      EXPECT_EQ(s->ListBox2->item(2)->text(), QStringLiteral("No.40"));
      // Edit3 feeds the base I, which is checked as 50 after the run; Button4 confirms the section
      // dialog.
      s->Edit3->setText("50");
      s->Edit4->setText("10");
      s->Button4->click();
    });
    d->Button5->click();
    // Edit4 of the conversion dialog shows how many sections are chosen.
    EXPECT_EQ(d->Edit4->text(), QStringLiteral("3"));
    d->CheckBox1->setChecked(true);
    d->CheckBox2->setChecked(true);
    d->CheckBox3->setChecked(false);
    d->Edit2->setText(QString::fromStdString(grid));
    d->Edit3->setText(QString::fromStdString(mesh));
    // OK with both outputs checked writes the grid-point file and the mesh file and marks the
    // document modified.
    d->Button3->click();
  });
  window_->Action("Koushi")->trigger();
  EXPECT_EQ(doc().DocumentModified, 1);
  EXPECT_EQ(doc().Conversion.BaseI, 50);
  EXPECT_EQ(doc().Conversion.ChosenCount, 3);
  const std::string g = ReadAll(grid);
  EXPECT_NE(g.find("50,10,10.00,12.00"), std::string::npos);
  EXPECT_NE(g.find("48,10,10.00,12.00"), std::string::npos);
  const std::string m = ReadAll(mesh);
  EXPECT_NE(m.find("0,49,9,400,190.000,990.000,0.000,440,"), std::string::npos) << m;
  EXPECT_NE(m.find("0,48,10,400,210.000,970.000,0.000,440,"), std::string::npos) << m;
  // The temporary mesh-volume file also appears in the working folder.
  EXPECT_TRUE(std::filesystem::exists(folder_ / "MeshVol.Tmp"));
}

// With chainages 0 and 40 the two sections are two grid lines apart, so the mesh output asks for
// confirmation; answering No keeps the dialog open and writes no mesh file.
TEST_F(ConversionDialogFixture, MeshDoubtNoStopsTheRun) {
  doc().Conversion.ChosenCount = 2;
  doc().Conversion.ChosenSlots[0] = 0;
  doc().Conversion.ChosenSlots[1] = 2;  // two grid lines apart
  doc().Conversion.ChosenChainages[0] = 0.0;
  doc().Conversion.ChosenChainages[1] = 40.0;
  const std::string mesh = folder_ / "mesh.csv";
  messages_.Expect(platform::MsgResult::No, "隣り合う格子線上にありません", "確認");
  WhenModal<TCnv_Frm>([&](TCnv_Frm* d) {
    d->CheckBox1->setChecked(false);
    d->CheckBox2->setChecked(true);
    d->Edit3->setText(QString::fromStdString(mesh));
    d->Button3->click();
    EXPECT_TRUE(d->isVisible());
    d->Button4->click();
  });
  window_->Action("Koushi")->trigger();
  EXPECT_FALSE(std::filesystem::exists(mesh));
}

// The sample road with a negative road thickness on row 2 of No.0's plan
// line, as a file written elsewhere may hold it: it raises the plan of the
// grid points and takes 10 m3 off the mesh cut. Either file asks first,
// naming the row; いいえ writes nothing, はい writes what was asked for.
TEST_F(ConversionDialogFixture, NegativeRoadThicknessIsAskedAboutBeforeEitherFile) {
  // Each case chooses which outputs are checked and how the confirmation is answered.
  struct Case {
    const char* name;
    bool grid, mesh;
    platform::MsgResult answer;
  };
  const Case cases[] = {
      {"mesh, no", false, true, platform::MsgResult::No},
      {"grid, no", true, false, platform::MsgResult::No},
      {"both, no", true, true, platform::MsgResult::No},
      {"both, yes", true, true, platform::MsgResult::Yes},
  };
  const std::string sample = std::string(KELVARO_TEST_DATA) + "/../../examples/sample_road.tdw";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocumentView view;
    // The sample is read anew for each case, which also undoes the previous case's road-thickness
    // edit.
    ASSERT_EQ(ReadSectionFile(doc(), sample, view), 0);
    SectionDocument& d = doc();
    // The slot is found by name, so the test does not depend on where the sample file stores No.0.
    int slot = -1;
    for (int k = 0; k < d.SectionList.CrossSectionCount && slot < 0; ++k)
      if (platform::ToUtf8(d.Section(k)->Name) == "No.0") slot = k;
    ASSERT_GE(slot, 0);
    d.LoadWorkingSection(slot);
    // Row index 1 is the "2行目" that the expected message names.
    d.WorkingSection.Lines[kPlanLine][1].Road = -0.5;
    d.StoreWorkingSection(slot);
    d.LoadWorkingSection(d.SectionList.CurrentSectionIndex);
    const std::string grid = folder_ / "grid.csv";
    const std::string mesh = folder_ / "mesh.csv";
    // Files left by the previous case are removed, so the exists checks below reflect only this
    // case.
    std::filesystem::remove(grid);
    std::filesystem::remove(mesh);
    // Only one question is expected per case, even when both files are checked, so the run asks
    // once before writing either file.
    messages_.Expect(c.answer, "断面(No.0)の計画高の2行目の路厚がマイナスです。\nこのまま変換しますか？", "確認");
    WhenModal<TCnv_Frm>([&](TCnv_Frm* f) {
      f->CheckBox1->setChecked(c.grid);
      f->CheckBox2->setChecked(c.mesh);
      f->CheckBox3->setChecked(false);
      f->Edit2->setText(QString::fromStdString(grid));
      f->Edit3->setText(QString::fromStdString(mesh));
      f->Button3->click();
      // After いいえ the dialog stays open and needs 取り消し; after はい it has already closed.
      if (f->isVisible()) f->Button4->click();
    });
    window_->Action("Koushi")->trigger();
    EXPECT_EQ(messages_.remaining(), 0u);
    // Files are written only after はい, and only the ones whose box was checked.
    const bool written = c.answer == platform::MsgResult::Yes;
    EXPECT_EQ(std::filesystem::exists(grid), written && c.grid);
    EXPECT_EQ(std::filesystem::exists(mesh), written && c.mesh);
  }
}

}  // namespace
}  // namespace tindel
