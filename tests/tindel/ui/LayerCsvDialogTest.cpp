// The per-layer CSV dialog offscreen: 書き出し writes the named layers,
// 読み込み reads them back into the table and shows the first section, a
// refused file names itself and changes nothing, 取り消し does nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/Cp932.h"
#include "support/FileTestSupport.h"
#include "support/NamedPipe.h"
#include "support/PlatformDoubles.h"
#include "support/WhenModal.h"
#include "EditorDialogFixture.h"
#include "tindel/core/SectionShape.h"
#include "tindel/ui/LayerCsvDialog.h"
#include "tindel/ui/MainWindow.h"

namespace tindel {
namespace {

using platform_test::WhenModal;

// Adds sections to the editor's table through its working section, as the editor itself would.
class LayerCsvDialogFixture : public testing::EditorDialogFixture {
 protected:
  void AddSection(const char* name, double td) {
    doc().ClearWorkingSection();
    doc().WorkingSection.Name = platform::ToCp932(name);
    doc().WorkingSection.Chainage = td;
    doc().WorkingSection.Lines[0].Assign({InsertedPoint(-10, 10), InsertedPoint(10, 11)});
    doc().WorkingSection.Lines[1].Assign({InsertedPoint(-12, 12), InsertedPoint(12, 12.5)});
    doc().StoreWorkingSection(doc().FindFreeSectionSlot());
    doc().SortSectionsByChainage(0);
  }
};

TEST_F(LayerCsvDialogFixture, WritesAndReadsBack) {
  AddSection("No.1", 20.0);
  AddSection("No.0", 0.0);
  const std::string plan = folder_ / "plan.csv";
  const std::string ground = folder_ / "ground.csv";
  WhenModal<TCsv_Frm>([&](TCsv_Frm* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("CSVファイルの指定"));
    EXPECT_EQ(d->Button17->text(), QStringLiteral("書き出し"));
    EXPECT_EQ(d->Label17->text(), QStringLiteral("書き込むＣＳＶファイル名"));
    // Only the first two layer fields are filled for the write.
    d->Edit[0]->setText(QString::fromStdString(plan));
    d->Edit[1]->setText(QString::fromStdString(ground));
    d->Button17->click();
  });
  window_->Action("KCSV2")->trigger();
  ASSERT_TRUE(std::filesystem::exists(plan));
  ASSERT_TRUE(std::filesystem::exists(ground));

  // Into a new document: both sections come back, ordered, the first shown.
  window_ = std::make_unique<TMain_Frm>(folder_.path());
  WhenModal<TCsv_Frm>([&](TCsv_Frm* d) {
    EXPECT_EQ(d->Button17->text(), QStringLiteral("読み込み"));
    d->Edit[0]->setText(QString::fromStdString(plan));
    d->Edit[1]->setText(QString::fromStdString(ground));
    // A missing file in another field is passed over, and the read of the other two still
    // succeeds.
    d->Edit[5]->setText(QString::fromStdString(folder_ / "missing.csv"));  // passed over
    d->Button17->click();
  });
  window_->Action("KCSV1")->trigger();
  ASSERT_EQ(doc().SectionList.CrossSectionCount, 2);
  EXPECT_EQ(platform::ToUtf8(doc().Section(0)->Name), "No.0");
  EXPECT_EQ(doc().SectionList.CurrentSectionIndex, 0);
  EXPECT_EQ(platform::ToUtf8(doc().WorkingSection.Name), "No.0");
  EXPECT_EQ(doc().Section(1)->Lines[1].Count(), 2);
  EXPECT_DOUBLE_EQ(doc().Section(1)->Lines[1][1].H, 12.5);
  EXPECT_EQ(doc().DocumentModified, 1);
}

TEST_F(LayerCsvDialogFixture, RefusedFileIsNamedAndCancelDoesNothing) {
  AddSection("No.0", 0.0);
  const std::string bad = folder_ / "bad.csv";
  {
    std::ofstream out(bad, std::ios::binary);
    // The file holds one row whose first quoted field is 300 characters long, and reading refuses
    // this file.
    out << "\"" << std::string(300, 'x') << "\",1,0,2\r\n";
  }
  const CrossSection before = *doc().Section(0);
  messages_.Expect(platform::MsgResult::Ok, "bad.csv", "エラー");
  WhenModal<TCsv_Frm>([&](TCsv_Frm* d) {
    d->Edit[1]->setText(QString::fromStdString(bad));
    // Once the read is refused the dialog stays open, and Button18 then cancels it.
    d->Button17->click();
    EXPECT_TRUE(d->isVisible());
    d->Button18->click();
  });
  window_->Action("KCSV1")->trigger();
  // After the refusal the table still has its one section, unchanged.
  EXPECT_EQ(doc().SectionList.CrossSectionCount, 1);
  EXPECT_EQ(*doc().Section(0), before);
}

// What is no file (a folder, a named pipe) is refused at once with the
// can't-open message naming it; the table keeps its sections.
TEST_F(LayerCsvDialogFixture, AFolderOrANamedPipeIsNamedAsAFileThatCannotBeOpened) {
  AddSection("No.0", 0.0);
  const CrossSection before = *doc().Section(0);
  kelvaro_test::NamedPipe pipe;
  ASSERT_TRUE(pipe.ok());
  // The folder's name ends in .csv, so it is refused for being a folder and not for its name.
  const std::string folder = folder_ / "layers.csv";
  std::filesystem::create_directory(folder);
  for (const std::string& path : {folder, pipe.path()}) {
    SCOPED_TRACE(path);
    messages_.Expect(platform::MsgResult::Ok, "ファイル(" + path + ")を開けません。", "エラー");
    WhenModal<TCsv_Frm>([&](TCsv_Frm* d) {
      d->Edit[1]->setText(QString::fromStdString(path));
      d->Button17->click();
      EXPECT_TRUE(d->isVisible());
      d->Button18->click();
    });
    window_->Action("KCSV1")->trigger();
    // Nothing left to come means the expected message was shown for this path.
    EXPECT_EQ(messages_.remaining(), 0u);
    EXPECT_EQ(doc().SectionList.CrossSectionCount, 1);
    EXPECT_EQ(*doc().Section(0), before);
  }
}

}  // namespace
}  // namespace tindel
