// The main window offscreen: help contexts on the menu items once shown, the
// help window from the menu, F1 in a dialog, a missing document and the
// help topic telling each reason the window cannot show one, and the version
// box.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextList>
#include <memory>
#include <vector>

#include "brasko/app/CommandIds.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/Project.h"
#include "brasko/app/HelpContexts.h"
#include "brasko/ui/AboutBox.h"
#include "brasko/ui/BlockInnerHaulDrawingDialog.h"
#include "brasko/ui/BlockInnerHaulListDialog.h"
#include "brasko/ui/BlockVolumeDrawingDialog.h"
#include "brasko/ui/BlockVolumeListDialog.h"
#include "brasko/ui/ClassConditionsDialog.h"
#include "brasko/ui/ContourConditionsDialog.h"
#include "brasko/ui/ContourDrawingDialog.h"
#include "brasko/ui/ConvertedVolumeSheetDialog.h"
#include "brasko/ui/CsvImportDialog.h"
#include "brasko/ui/CutHeightDrawingDialog.h"
#include "brasko/ui/DisplayOptionsDialog.h"
#include "brasko/ui/DrawingConditionsDialog.h"
#include "brasko/ui/ForcedChangeDialog.h"
#include "brasko/ui/GridIntervalDialog.h"
#include "brasko/ui/GridPointDrawingDialog.h"
#include "brasko/ui/GridPointListDialog.h"
#include "brasko/ui/InterBlockHaulDrawingDialog.h"
#include "brasko/ui/InterBlockHaulListDialog.h"
#include "brasko/ui/InterBlockHaulTableDialog.h"
#include "brasko/ui/ManualHaulDeleteDialog.h"
#include "brasko/ui/ManualHaulGroupDialog.h"
#include "brasko/ui/MeshInnerHaulDrawingDialog.h"
#include "brasko/ui/MeshInnerHaulListDialog.h"
#include "brasko/ui/MeshVolumeDrawingDialog.h"
#include "brasko/ui/MeshVolumeListDialog.h"
#include "brasko/ui/ProtectionDialog.h"
#include "brasko/ui/SoilLayerConditionsDialog.h"
#include "brasko/ui/StudyConditionsDialog.h"
#include "brasko/ui/TerrainAnalysisDialog.h"
#include "brasko/ui/VolumeSummaryDialog.h"
#include "brasko/ui/MainWindow.h"
#include "platform/core/Format.h"
#include "platform/qt/HelpWindow.h"
#include "support/FileTestSupport.h"
#include "support/HelpDocument.h"
#include "support/MainWindowStart.h"
#include "support/PlatformDoubles.h"
#include "support/WhenModal.h"

namespace brasko {
namespace {

// Every test here reads this one help document, found by going up from the test-data folder that
// the build defines, so the topic checks run against the document kept with the program's sources.
const std::string kDocument = std::string(KELVARO_TEST_DATA) + "/../../brasko/help/brasko.html";

// Each test starts the main window from the template in a fresh temporary folder, points it at
// kDocument and shows it. Platform doubles stand in for messages, so a test declares the message
// it expects before the action that raises it.
struct HelpFixture : ::testing::Test {
  brasko_test::TempFolder folder;
  platform_test::PlatformDoubles doubles;
  std::unique_ptr<TFrm_Menu> w;

  void SetUp() override {
    w = brasko_test::StartWithTemplate(folder);
    w->SetHelpDocument(kDocument);
    w->show();
  }
  void TearDown() override {
    // Any help window a test left open is deleted before the main window is reset, so the help
    // window goes first.
    if (platform::HelpWindow* h = platform::CurrentHelpWindow()) delete h;
    w.reset();
  }
  // The number is read from a Qt dynamic property; toInt gives 0 when the property is absent, so
  // an expectation of 0 cannot tell an unset number from one set to 0.
  static int Context(const QObject* o) { return o->property(platform::kHelpContextProperty).toInt(); }
};

TEST_F(HelpFixture, ShownWindowCarriesTheNumbers) {
  EXPECT_EQ(Context(w.get()), 10004);
  // kMnu_ZSetCo and kK20 carry the same number: two commands that open one topic.
  EXPECT_EQ(Context(w->Action(kMnu_ZSetCo)), 10085);
  EXPECT_EQ(Context(w->Action(kK20)), 10085);
  EXPECT_EQ(Context(w->Action(kMnu_HelpV)), 10003);
  EXPECT_EQ(Context(w->Action(kMnu_Cal)), 10012);
  EXPECT_EQ(Context(w->Action(kMnu_CalMD)), 0);
  EXPECT_EQ(Context(w->Action(kMnu_UndoST)), 10108);
}

TEST_F(HelpFixture, HelpCommandOpensTheContents) {
  // The help command must open the window with the document loaded, which the search for a known
  // word in the plain text shows, and it must not raise any message.
  w->Action(kMnu_HelpD)->trigger();
  platform::HelpWindow* h = platform::CurrentHelpWindow();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->isVisible());
  EXPECT_TRUE(h->Browser()->toPlainText().contains(QString::fromUtf8("領域拡大")));
  EXPECT_TRUE(doubles.messages.shown().empty());
}

TEST_F(HelpFixture, MissingDocumentGivesAMessage) {
  // The path lies under the fresh temporary folder and nothing creates it. Only the start of the
  // expected message is given.
  w->SetHelpDocument(folder.path() + "/help/none.html");
  doubles.messages.Expect(platform::MsgResult::Ok, "ﾍﾙﾌﾟﾌｧｲﾙ(");
  w->Action(kMnu_HelpD)->trigger();
  EXPECT_EQ(doubles.messages.shown().size(), 1u);
  // A document that cannot be found leaves no help window at all.
  EXPECT_EQ(platform::CurrentHelpWindow(), nullptr);
}

TEST_F(HelpFixture, MissingSectionGivesAMessage) {
  doubles.messages.Expect(platform::MsgResult::Ok, "ﾍﾙﾌﾟの項目( 12345 )");
  // ShowHelp is called directly with a number the test takes to be absent from the document; it
  // must report false and raise exactly the one declared message.
  EXPECT_FALSE(platform::ShowHelp(kDocument, 12345, w.get()));
  EXPECT_EQ(doubles.messages.shown().size(), 1u);
}

// No fixture is used here; only the document is read. The topic anchored at "10065" must tell each
// of the four reasons, and a failure prints the message in the form the topic would tell it.
TEST(HelpWindowMessages, EveryReasonADocumentCannotShowIsToldUnderTheHelpCommand) {
  const kelvaro_test::HelpDocument doc(kDocument);
  ASSERT_TRUE(doc.ok());
  for (const char* message : {platform::kHelpMissingMessage, platform::kHelpNotAFileMessage,
                              platform::kHelpUnreadableMessage, platform::kHelpTopicMissingMessage})
    EXPECT_TRUE(doc.Tells("10065", message)) << kelvaro_test::HelpDocument::MessageAsTold(message);
}

TEST_F(HelpFixture, F1InADialogOpensItsSection) {
  // The static flag means the key is installed only once for the whole process, even when the test
  // is repeated; TearDown never undoes the installation.
  static bool installed = false;
  if (!installed) platform::InstallHelpKey(kDocument, &TFrm_Menu::FormHelpContext);
  installed = true;
  TFrm_DspOp dialog(w->project(), w.get());
  dialog.show();
  // The dialog's own number must be in place once it is shown. F1 sent to the dialog must then
  // open a visible help window without any message.
  EXPECT_EQ(Context(&dialog), 10129);
  QTest::keyClick(&dialog, Qt::Key_F1);
  platform::HelpWindow* h = platform::CurrentHelpWindow();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->isVisible());
  EXPECT_TRUE(doubles.messages.shown().empty());
}

// Every dialog that can be opened on its own, by the number its class
// carries: the topic it lands on names it by the caption it shows.
TEST_F(HelpFixture, EachDialogLandsOnTheTopicOfItsCaption) {
  const kelvaro_test::HelpDocument doc(kDocument);
  ASSERT_TRUE(doc.ok());
  Project& p = w->project();
  kelvaro::FileLocations& f = w->files();
  const std::string dir = folder.path();
  // The forms are only constructed, never shown; each title is read from the constructed object.
  // This list covers the dialogs whose constructors need no more than the project, the folder or
  // the file locations.
  std::vector<std::unique_ptr<QDialog>> forms;
  forms.push_back(std::make_unique<TAboutBox>());
  forms.push_back(std::make_unique<TFrm_DspOp>(p));
  forms.push_back(std::make_unique<TFrm_DspSo>(p, dir));
  forms.push_back(std::make_unique<TFrm_CsvIn>(p, f));
  forms.push_back(std::make_unique<TFrm_EnvDo>(p));
  forms.push_back(std::make_unique<TFrm_EnvKe>(p));
  forms.push_back(std::make_unique<TFrm_EnvKU>(p));
  forms.push_back(std::make_unique<TFrm_EnvB>(p));
  forms.push_back(std::make_unique<TFrm_EnvZ>(p));
  forms.push_back(std::make_unique<TFrm_Cnt>(p));
  forms.push_back(std::make_unique<TKH_Dist>(p, dir));
  forms.push_back(std::make_unique<TFrm_MKyse>(p));
  forms.push_back(std::make_unique<TFrm_CalSC>(p));
  forms.push_back(std::make_unique<TFrm_UndSD>(p));
  forms.push_back(std::make_unique<TKH_Print>(p, f));
  forms.push_back(std::make_unique<TMV_Print>(p, f));
  forms.push_back(std::make_unique<TMT_Print>(p, f));
  forms.push_back(std::make_unique<TBV_Print>(p, f));
  forms.push_back(std::make_unique<TBT_Print>(p, f));
  forms.push_back(std::make_unique<TAT_Print>(p, f));
  forms.push_back(std::make_unique<TVTBL_Print>(p, f));
  forms.push_back(std::make_unique<TKH_Draw>(p, f));
  forms.push_back(std::make_unique<TMV_Draw>(p, f));
  forms.push_back(std::make_unique<TMT_Draw>(p, f));
  forms.push_back(std::make_unique<TBV_Draw>(p, f));
  forms.push_back(std::make_unique<TBT_Draw>(p, f));
  forms.push_back(std::make_unique<TAT_Draw>(p, f));
  forms.push_back(std::make_unique<TAT_Table>(p, f));
  forms.push_back(std::make_unique<TKHCB_Draw>(p, f));
  forms.push_back(std::make_unique<TCont_Draw>(p, dir));
  forms.push_back(std::make_unique<TTKI_Draw>(p, dir));
  for (const std::unique_ptr<QDialog>& form : forms) {
    const char* cls = form->metaObject()->className();
    // The class name from the meta-object is the key for the lookup. A 0 fails the test at once,
    // so every class listed above must have a registered number.
    const int32_t number = HelpContextOf(cls);
    ASSERT_NE(number, 0) << cls;
    const kelvaro_test::HelpSection* section = doc.SectionOf(platform::Format("%d", number));
    ASSERT_NE(section, nullptr) << cls;
    const std::string caption = form->windowTitle().toStdString();
    // The caption need only appear somewhere inside the heading, so a heading may carry more words
    // than the dialog's title.
    EXPECT_NE(section->heading.find(caption), std::string::npos)
        << cls << " (" << caption << ") lands on \"" << section->heading << "\"";
  }
}

// The help window on each number: the topic's heading is in view, for a
// number anchored beside another one on a shared topic as well.
TEST_F(HelpFixture, EveryNumberBringsItsTopicsHeadingIntoView) {
  const kelvaro_test::HelpDocument doc(kDocument);
  ASSERT_TRUE(doc.ok());
  platform::HelpWindow h;
  ASSERT_TRUE(h.Load(kDocument));
  // The window is given a fixed size, shown, and has its events processed, so the layout exists
  // before any block position or scroll value is measured.
  h.resize(800, 600);
  h.show();
  QApplication::processEvents();
  QTextBrowser* b = h.Browser();
  // Every registered context is checked, including numbers that are anchored beside another number
  // on a shared topic.
  for (const HelpContext& c : HelpContexts()) {
    ASSERT_TRUE(h.ShowSection(c.number)) << c.number;
    const QString heading = QString::fromStdString(doc.SectionOf(platform::Format("%d", c.number))->heading);
    QTextBlock block = b->document()->begin();
    while (block.isValid() && (block.text() != heading || block.textList())) block = block.next();  // not the contents' entry
    ASSERT_TRUE(block.isValid()) << c.number;
    const QRectF r = b->document()->documentLayout()->blockBoundingRect(block);
    const int top = b->verticalScrollBar()->value();
    // The one-pixel allowance absorbs rounding between the block's floating top and the integer
    // scroll value. Together with the next check, the whole heading must lie inside the viewport.
    EXPECT_GE(r.top() + 1, top) << c.number << " " << heading.toStdString();
    EXPECT_LE(r.bottom(), top + b->viewport()->height()) << c.number << " " << heading.toStdString();
  }
  // Screenshots are taken only when the environment variable names a folder. Events are processed
  // after each jump, so the scroll has been applied before the grab.
  if (const char* shots = std::getenv("KELVARO_SCREENSHOT_DIR"))
    for (const int32_t number : {10004, 10075, 10098, 10118}) {
      ASSERT_TRUE(h.ShowSection(number));
      QApplication::processEvents();
      h.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/help-%1.png").arg(number));
    }
}

TEST_F(HelpFixture, VersionBox) {
  std::string product, platformLine, version;
  // The callback runs while the box is modal. It reads the labels at that point, since the box
  // exists only until OK closes it and lets the trigger below return.
  platform_test::WhenModal<TAboutBox>([&](TAboutBox* box) {
    product = box->ProductName->text().toStdString();
    platformLine = box->Platform->text().toStdString();
    version = box->Version->text().toStdString();
    EXPECT_EQ(box->windowTitle().toStdString(), "ﾊﾞｰｼﾞｮﾝ情報");
    EXPECT_EQ(box->OKButton->text().toStdString(), "Ｏ　Ｋ");
    box->OKButton->click();
  });
  w->Action(kMnu_HelpV)->trigger();
  EXPECT_EQ(product, "Kelvaro");
  EXPECT_EQ(platformLine, "for Linux");
  // The version label must contain the build's version string somewhere, not equal it.
  EXPECT_NE(version.find(BuildVersion()), std::string::npos);
  // Once the box has closed, no modal widget may remain.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace brasko
