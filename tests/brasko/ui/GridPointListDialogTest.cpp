// TKH_Print on the report frame: the controls, the presets on show, 印刷 into
// the start folder with the viewer started there, and the clean-up and the
// stored options on every way of closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "common/FileLocations.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/ui/GridPointListDialog.h"
#include "platform/core/Cp932.h"
#include "support/PlatformDoubles.h"

namespace fs = std::filesystem;

namespace brasko {
namespace {

// Reads the file in binary so the CRLF line ends survive and the contents can be compared byte for
// byte.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Sends the press and release straight to the widget, so the key reaches it without the window
// having to be active.
void Key(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

class KhPrintDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name carries the process id so that concurrent runs use separate folders;
    // remove_all clears anything an earlier run left.
    dir_ = fs::temp_directory_path() / ("kelvaro_khdialog_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "start");
    fs::create_directories(dir_ / "data");
    // The working folder is saved for TearDown and moved to data, so a file written under a
    // relative name lands there and can be told apart from one written into the start folder.
    oldCwd_ = fs::current_path();
    fs::current_path(dir_ / "data");  // as after a file dialog
    // The start folder ends in a slash; DirPath.inf is expected to hold it exactly like this.
    loc_.StartFolder = (dir_ / "start").string() + "/";
    loc_.CurrentFileName = "site01";
    // Two height decimals give the 9.50 and 8.25 found in the data file.
    p_.Calc.Decimals[kHeight] = 2;
    p_.SoilLayers.ItemUsed[2] = 1;
    // The layer name is stored in CP932 in a 32-byte field.
    platform::CopyToField(p_.SoilLayers.ItemName[2], 32, platform::ToCp932("運搬土"));
    // Column width 12 is what Edit1 shows on open.
    p_.DialogSettings.KhPrintSettings.SetWord(kColumnWidthWord, 12);
    // One grid point at I 1, J 2 with three values; the first belongs to item box 1.
    GridPointRecord r;
    r.I = 1;
    r.J = 2;
    r.Value[0] = 10.125;
    r.Value[1] = 9.5;
    r.Value[2] = 8.25;
    PutGridPoint(p_, r);
  }
  void TearDown() override {
    fs::current_path(oldCwd_);
    fs::remove_all(dir_);
  }
  fs::path Start(const char* name) const { return dir_ / "start" / name; }

  fs::path dir_, oldCwd_;
  Project p_;
  kelvaro::FileLocations loc_;
  platform_test::PlatformDoubles doubles_;
};

TEST_F(KhPrintDialogTest, ControlsOfTheFrame) {
  TKH_Print dlg(p_, loc_);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("格子点標高一覧表"));
  EXPECT_EQ(dlg.HelpContext(), 10088);
  EXPECT_EQ(dlg.GroupBox1->title(), QStringLiteral("印刷項目"));
  EXPECT_EQ(dlg.Label1->text(), QStringLiteral("データ桁数/項目"));
  EXPECT_EQ(dlg.Label3->text(), QStringLiteral("桁"));
  EXPECT_EQ(dlg.Button3->text(), QStringLiteral("印　　刷"));
  EXPECT_EQ(dlg.Button4->text(), QStringLiteral("戻　　る"));
  EXPECT_EQ(dlg.Button4->palette().color(QPalette::ButtonText), QColor(Qt::red));
  EXPECT_EQ(dlg.Label4->palette().color(QPalette::WindowText), QColor(Qt::red));
  // Item boxes are numbered 1 to 16 by CheckBox(n), while ItemBoxes() holds the same 16.
  ASSERT_EQ(dlg.ItemBoxes().size(), 16u);
  EXPECT_EQ(dlg.CheckBox(1)->text(), QStringLiteral("計 画 高"));
  EXPECT_EQ(dlg.CheckBox(6)->text(), QStringLiteral("硬　　岩"));
  EXPECT_EQ(dlg.CheckBox(12)->text(), QStringLiteral("予 備 ６"));
  EXPECT_EQ(dlg.CheckBox(16)->text(), QStringLiteral("圧密沈下"));
  EXPECT_EQ(dlg.CheckBox(16)->objectName(), QStringLiteral("CheckBox16"));
  EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());  // a fixed-size dialog
}

TEST_F(KhPrintDialogTest, ShowPresetsTheBoxesAndTheWidth) {
  p_.DialogSettings.KhPrintSettings.SetWord(2, 0);  // stored states are not read
  p_.DialogSettings.KhPrintSettings.SetWord(5, 1);
  TKH_Print dlg(p_, loc_);
  dlg.show();
  EXPECT_EQ(dlg.Edit1->text(), QStringLiteral("12"));
  // Only boxes 1 to 3 are ticked, whatever words 2 and 5 hold; the ticks come from the presets.
  for (int n = 1; n <= 16; ++n) EXPECT_EQ(dlg.CheckBox(n)->isChecked(), n <= 3) << n;
  dlg.Button4Click();
}

TEST_F(KhPrintDialogTest, PrintWritesIntoTheStartFolderAndWaitsForTheViewer) {
  std::string data;
  // The callback reads the data file while the viewer run is under way, before any clean-up can
  // remove it.
  doubles_.runner.OnRun([&](const platform_test::RunRequest&) { data = ReadBytes(Start("pdata000.pdt")); });
  TKH_Print dlg(p_, loc_);
  dlg.show();
  dlg.Edit1->setText(QStringLiteral("9"));
  dlg.CheckBox(1)->setChecked(false);
  dlg.Button3->click();
  // A width of 9 comes back as 10 after 印刷.
  EXPECT_EQ(dlg.Edit1->text(), QStringLiteral("10"));
  EXPECT_EQ(dlg.LastRunResult(), PrintRunResult::kShown);
  ASSERT_EQ(doubles_.runner.runs().size(), 1u);
  EXPECT_EQ(doubles_.runner.runs()[0].commandLine, "ViewQuor.exe /PDTOPEN");
  EXPECT_EQ(doubles_.runner.runs()[0].workingFolder, loc_.StartFolder);
  EXPECT_NE(data.find("$0  body2.pfm\r\n01     1\r\n02     2\r\n04        9.50\r\n05        8.25\r\n$H"),
            std::string::npos)
      << data;
  EXPECT_NE(data.find("site01"), std::string::npos);
  // DirPath.inf holds the start folder, the data file name and a line of dollar signs, each ended
  // by CRLF.
  EXPECT_EQ(ReadBytes(Start("DirPath.inf")), loc_.StartFolder + "\r\npdata000.pdt\r\n$$$$$$$$\r\n");
  EXPECT_FALSE(fs::exists(dir_ / "data" / "pdata000.pdt"));  // nothing in the current folder
  EXPECT_TRUE(dlg.isVisible());                               // the dialog stays open
  dlg.Button4Click();
}

// A width box that holds no number is refused by 印刷 with a message and
// prints nothing; closing keeps the width it last showed.
TEST_F(KhPrintDialogTest, AWidthThatIsNoNumberIsRefused) {
  TKH_Print dlg(p_, loc_);
  dlg.show();
  // Letters, an empty box, a negative number, a trailing letter and full-width digits are each
  // refused, and the box keeps the text as typed.
  for (const char* bad : {"ab", "", "-5", "5a", "１２"}) {
    dlg.Edit1->setText(QString::fromUtf8(bad));
    doubles_.messages.Expect(platform::MsgResult::Ok, "データ桁数には数値を指定して下さい。", platform::kCaptionError);
    dlg.Button3->click();
    EXPECT_EQ(dlg.Edit1->text(), QString::fromUtf8(bad));
  }
  EXPECT_EQ(doubles_.runner.runs().size(), 0u);
  EXPECT_FALSE(fs::exists(Start("pdata000.pdt")));
  // Surrounding spaces are trimmed, so " 16 " prints and is shown back as "16".
  dlg.Edit1->setText(QStringLiteral(" 16 "));
  dlg.Button3->click();
  EXPECT_EQ(dlg.Edit1->text(), QStringLiteral("16"));
  EXPECT_EQ(doubles_.runner.runs().size(), 1u);
  dlg.Edit1->setText(QStringLiteral("ab"));
  dlg.Button4Click();
  EXPECT_EQ(ReportColumnWidth(p_.DialogSettings.KhPrintSettings), 16);
}

TEST_F(KhPrintDialogTest, EveryWayOfClosingCleansUpAndStores) {
  enum class Way { kBack, kCloseBox, kEscape };
  for (Way way : {Way::kBack, Way::kCloseBox, Way::kEscape}) {
    // The flag is cleared on each pass so every way of closing must mark the project itself.
    p_.ModifiedFlag = 0;
    // Stale data files are left in both folders; closing must delete only the one in the start
    // folder.
    std::ofstream(Start("pdata000.pdt")) << "x";
    std::ofstream(dir_ / "data" / "pdata000.pdt") << "x";
    TKH_Print dlg(p_, loc_);
    dlg.show();
    dlg.CheckBox(16)->setChecked(true);
    dlg.Edit1->setText(QStringLiteral("14"));
    switch (way) {
      case Way::kBack: dlg.Button4->click(); break;
      case Way::kCloseBox: dlg.close(); break;
      case Way::kEscape: Key(&dlg, Qt::Key_Escape); break;
    }
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(fs::exists(Start("pdata000.pdt"))) << static_cast<int>(way);
    EXPECT_TRUE(fs::exists(dir_ / "data" / "pdata000.pdt"));  // never a relative name
    EXPECT_EQ(p_.ModifiedFlag, 1);
    // CheckBox(16) is stored as item 15, counted from zero.
    EXPECT_EQ(ReportItemOn(p_.DialogSettings.KhPrintSettings, 15), 1);
    EXPECT_EQ(ReportColumnWidth(p_.DialogSettings.KhPrintSettings), 14);
    // Word 15 is reset so that the next pass's tick differs from the stored state again; the width
    // 14 would match and leave the project unmarked.
    p_.DialogSettings.KhPrintSettings.SetWord(15, 0);
  }
  EXPECT_EQ(doubles_.runner.runs().size(), 0u);
}

TEST_F(KhPrintDialogTest, OpeningAndClosingUntouchedKeepsTheProjectUnmodified) {
  // The presets and the width "12" are stored first, so an untouched close finds nothing to
  // change.
  const KhPrintOptions presets = KhPrintPresets(p_);
  StoreKhPrintOptions(p_, presets, "12");
  p_.ModifiedFlag = 0;
  TKH_Print dlg(p_, loc_);
  dlg.show();
  dlg.Button4Click();
  EXPECT_EQ(p_.ModifiedFlag, 0);
  // Presets that differ from the stored states mark the project (the boxes
  // are preset, never loaded from the block).
  p_.SoilLayers.ItemUsed[5] = 1;
  // With layer 5 now in use the presets differ from what was stored, and the same untouched close
  // marks the project.
  dlg.show();
  dlg.Button4Click();
  EXPECT_EQ(p_.ModifiedFlag, 1);
}

TEST_F(KhPrintDialogTest, EnterInTheWidthBoxNeitherPrintsNorCloses) {
  TKH_Print dlg(p_, loc_);
  dlg.show();
  dlg.Edit1->setFocus();
  // Return in the width box does not act as a default button for 印刷 or close.
  Key(dlg.Edit1, Qt::Key_Return);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(doubles_.runner.runs().empty());
  dlg.Button4Click();
}

TEST_F(KhPrintDialogTest, AStartFolderThatCannotBeWrittenIsReported) {
  // The start folder does not exist, so writing the sheet fails; the expected message is matched
  // against head.pfm.
  loc_.StartFolder = (dir_ / "gone").string() + "/";
  doubles_.messages.Expect(platform::MsgResult::Ok, "head.pfm", platform::kCaptionError);
  TKH_Print dlg(p_, loc_);
  dlg.show();
  // Button3Click is called directly, and the viewer is never started after the failure.
  dlg.Button3Click();
  EXPECT_EQ(dlg.LastRunResult(), PrintRunResult::kFailed);
  EXPECT_TRUE(doubles_.runner.runs().empty());
  dlg.Button4Click();
}

}  // namespace
}  // namespace brasko
