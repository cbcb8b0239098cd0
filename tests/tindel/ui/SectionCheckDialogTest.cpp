// The check dialog offscreen: opened from its menu item it lists the
// findings of every section, 取り消し changes nothing, 登録 repairs and stores
// every section, and 印刷 prints the list in columns to a PDF printer.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/FileTestSupport.h"
#include "support/PlatformDoubles.h"
#include "support/WhenModal.h"
#include "tindel/core/SectionCheck.h"
#include "tindel/core/SectionCheckFixtures.h"
#include "tindel/ui/MainWindow.h"
#include "tindel/ui/SectionCheckDialog.h"

namespace tindel {
namespace {

using platform_test::WhenModal;

// Joins the lines with '\n' into the form Memo1 shows as plain text; an empty vector gives an
// empty string.
QString Joined(const std::vector<std::string>& lines) {
  QStringList out;
  for (const std::string& l : lines) out << QString::fromStdString(l);
  return out.join('\n');
}

// The scripted message service is installed before the window is built and restored only after the
// window is destroyed, so any message shown while the window lives or dies reaches the script.
class CheckDialogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = platform::SetMessages(&messages_);
    window_ = std::make_unique<TMain_Frm>(folder_.path());
  }
  void TearDown() override {
    // The window goes first: restoring the previous service while the window still exists could
    // let its teardown reach the real message service.
    window_.reset();
    platform::SetMessages(previous_);
  }
  SectionDocument& doc() { return window_->document(); }

  brasko_test::TempFolder folder_;
  platform_test::ScriptedMessages messages_;
  platform::MessageService* previous_ = nullptr;
  std::unique_ptr<TMain_Frm> window_;
};

TEST_F(CheckDialogFixture, ListsFindingsAndCancelChangesNothing) {
  testing::AddFindingSections(doc(), true);
  std::vector<CrossSection> before;
  // Copies of the first five slots are taken by value, so the comparison after 取り消し sees any
  // change the dialog could have made.
  for (int i = 0; i < 5; ++i) before.push_back(*doc().Section(i));
  QString memo;
  QString explanation;
  // The handler is registered before the menu item is triggered, because the dialog runs modally
  // inside trigger() and the test can only act on it from within that handler.
  WhenModal<TCheck_Frm>([&](TCheck_Frm* d) {
    memo = d->Memo1->toPlainText();
    explanation = d->Memo2->toPlainText();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("断面チェック"));
    // Button2 is 取り消し: the test then expects every section equal to its copy and DocumentModified
    // still 0.
    d->Button2->click();
  });
  window_->Action("DCheck")->trigger();
  EXPECT_EQ(memo, Joined(testing::AllFindingsList()));
  EXPECT_TRUE(explanation.startsWith(QStringLiteral("断面形状をチェックしました。\n")));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(*doc().Section(i), before[static_cast<std::size_t>(i)]);
  EXPECT_EQ(doc().DocumentModified, 0);
}

TEST_F(CheckDialogFixture, RegisterRepairsAndTheNextCheckListsOnlyNames) {
  testing::AddFindingSections(doc(), false);
  // Button1 is 登録; the repair and store sets DocumentModified to 1.
  WhenModal<TCheck_Frm>([](TCheck_Frm* d) { d->Button1->click(); });
  window_->Action("DCheck")->trigger();
  EXPECT_EQ(doc().DocumentModified, 1);
  QString memo;
  WhenModal<TCheck_Frm>([&](TCheck_Frm* d) {
    memo = d->Memo1->toPlainText();
    d->Button2->click();
  });
  window_->Action("DCheck")->trigger();
  // After the repair the second check still lists these three sections by bracketed name, with no
  // finding under any of them.
  EXPECT_EQ(memo, QStringLiteral("[S3]\n[S4]\n[S5]"));
}

TEST_F(CheckDialogFixture, RegisterRefusedForASectionPastThePointLimit) {
  testing::AddFindingSections(doc(), false);
  testing::Stack(doc(), "S6", 100);
  std::vector<SectionPoint> lower;
  std::vector<SectionPoint> layer;
  for (int k = 0; k < 600; ++k) {
    // The two lines alternate their heights point by point: k = 0 gives lower (-600, -10.0) and
    // layer (0, -9.0), k = 1 gives (-599, -10.1) and (1, -8.9).
    lower.push_back(InsertedPoint(-600.0 + k, -10.0 - 0.1 * (k % 2)));
    layer.push_back(InsertedPoint(k, -9.0 + 0.1 * (k % 2)));
  }
  doc().WorkingSection.Lines[5].Assign(lower);
  doc().WorkingSection.Lines[4].Assign(layer);
  testing::Store(doc());
  const CrossSection first = *doc().Section(0);
  // The refusal names the section in its message, and the later checks show that no section is
  // stored and nothing is marked modified, not even the sections within the limit.
  messages_.Expect(platform::MsgResult::Ok, "断面(S6)", "エラー");
  WhenModal<TCheck_Frm>([](TCheck_Frm* d) { d->Button1->click(); });
  window_->Action("DCheck")->trigger();
  EXPECT_EQ(*doc().Section(0), first);
  EXPECT_EQ(doc().DocumentModified, 0);
}

// Counts the pages of a PDF file written by Qt.
int PdfPages(const QString& path) {
  QFile f(path);
  // -1 marks a file that could not be opened, so the page count assertions fail instead of passing
  // on zero.
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray data = f.readAll();
  // Each delimiter after "/Type /Page" rules out "/Type /Pages", whose next character is 's', so
  // only page objects are counted.
  return static_cast<int>(data.count("/Type /Page\n") + data.count("/Type /Page\r") +
                          data.count("/Type /Page>") + data.count("/Type /Page "));
}

TEST_F(CheckDialogFixture, PrintsTheListInColumnsOnPages) {
  // Three rounds of findings make the list long enough to need more than one page at 12 lines per
  // column and two columns per page.
  for (int k = 0; k < 3; ++k) testing::AddFindingSections(doc(), true);
  // The dialog is built directly rather than from the menu; FormShow fills Memo1, whose line count
  // feeds the layout below.
  TCheck_Frm dialog(doc(), {});
  dialog.FormShow();
  const int lines = dialog.Memo1->toPlainText().split('\n').size();

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = QString::fromStdString(folder_ / "list.pdf");
  printer.setOutputFileName(pdf);
  printer.setPageMargins(QMarginsF(0, 0, 0, 0));
  // A page 2.5 text widths wide and 12 lines high.
  const QFontMetrics metrics(QPainter().font(), &printer);
  const double tw = metrics.horizontalAdvance(QStringLiteral("    土層(%d)に層厚マイナスがあるため、0.0に修正"));
  const double th = metrics.height();
  // Resolution is in dots per inch and a point is 1/72 inch; at 1200 dpi this is 16.67 dots per
  // point.
  const double dotsPerPoint = printer.resolution() / 72.0;
  printer.setPageSize(QPageSize(QSizeF(2.5 * tw / dotsPerPoint, 12.5 * th / dotsPerPoint), QPageSize::Point));
  // The margins are zeroed again after the page size is set, so the paint rect passed to the
  // layout covers the whole page.
  printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);

  bool asked = false;
  // The stub stands in for the print dialog; returning false acts as a cancel, so Button3Click
  // writes no PDF.
  dialog.SetPrintDialog([&](QPrinter&) {
    asked = true;
    return false;  // cancelled: nothing printed
  });
  dialog.Button3Click();
  EXPECT_TRUE(asked);
  EXPECT_FALSE(QFile::exists(pdf));

  // PrintList prints straight to the printer, without the dialog stub.
  dialog.PrintList(printer);
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  // The layout is recomputed from the same page and text sizes, so its page and column placements
  // can be checked against the written PDF.
  const std::vector<ListLinePlace> places =
      LayoutListColumns(page.width(), page.height(), static_cast<int>(tw), static_cast<int>(th), lines);
  ASSERT_FALSE(places.empty());
  // Two columns a page, gaps of a sixth of a text width.
  std::set<int> columns;
  for (const ListLinePlace& p : places) {
    // Only page 0 is looked at; the distinct X values there are its columns.
    if (p.Page == 0) columns.insert(p.X);
  }
  EXPECT_EQ(columns.size(), 2u);
  EXPECT_NEAR(places[0].X, tw / 6.0, tw * 0.01);  // page size rounds to points
  // Pages are numbered from 0, so the PDF should hold one more page than the last place's index.
  EXPECT_EQ(PdfPages(pdf), places.back().Page + 1);
  EXPECT_GE(PdfPages(pdf), 2);
}

}  // namespace
}  // namespace tindel
