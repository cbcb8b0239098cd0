// The main window offscreen: help contexts on the menu items once shown, the
// help window from the menu, F1 in a dialog, a missing document, and the
// version box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <memory>

#include "brasko/app/CommandIds.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/Project.h"
#include "brasko/ui/AboutBox.h"
#include "brasko/ui/DisplayOptionsDialog.h"
#include "brasko/ui/MainWindow.h"
#include "platform/qt/HelpWindow.h"
#include "support/FileTestSupport.h"
#include "support/MainWindowStart.h"
#include "support/PlatformDoubles.h"
#include "support/WhenModal.h"

namespace brasko {
namespace {

const std::string kDocument = std::string(KELVARO_TEST_DATA) + "/../../brasko/help/brasko.html";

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
    if (platform::HelpWindow* h = platform::CurrentHelpWindow()) delete h;
    w.reset();
  }
  static int Context(const QObject* o) { return o->property(platform::kHelpContextProperty).toInt(); }
};

TEST_F(HelpFixture, ShownWindowCarriesTheNumbers) {
  EXPECT_EQ(Context(w.get()), 10004);
  EXPECT_EQ(Context(w->Action(kMnu_ZSetCo)), 10085);
  EXPECT_EQ(Context(w->Action(kK20)), 10085);
  EXPECT_EQ(Context(w->Action(kMnu_HelpV)), 10003);
  EXPECT_EQ(Context(w->Action(kMnu_Cal)), 10012);
  EXPECT_EQ(Context(w->Action(kMnu_CalMD)), 0);
  EXPECT_EQ(Context(w->Action(kMnu_UndoST)), 10108);
}

TEST_F(HelpFixture, HelpCommandOpensTheContents) {
  w->Action(kMnu_HelpD)->trigger();
  platform::HelpWindow* h = platform::CurrentHelpWindow();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->isVisible());
  EXPECT_TRUE(h->Browser()->toPlainText().contains(QString::fromUtf8("領域拡大")));
  EXPECT_TRUE(doubles.messages.shown().empty());
}

TEST_F(HelpFixture, MissingDocumentGivesAMessage) {
  w->SetHelpDocument(folder.path() + "/help/none.html");
  doubles.messages.Expect(platform::MsgResult::Ok, "ﾍﾙﾌﾟﾌｧｲﾙ(");
  w->Action(kMnu_HelpD)->trigger();
  EXPECT_EQ(doubles.messages.shown().size(), 1u);
  EXPECT_EQ(platform::CurrentHelpWindow(), nullptr);
}

TEST_F(HelpFixture, MissingSectionGivesAMessage) {
  doubles.messages.Expect(platform::MsgResult::Ok, "ﾍﾙﾌﾟの項目( 12345 )");
  EXPECT_FALSE(platform::ShowHelp(kDocument, 12345, w.get()));
  EXPECT_EQ(doubles.messages.shown().size(), 1u);
}

TEST_F(HelpFixture, F1InADialogOpensItsSection) {
  static bool installed = false;
  if (!installed) platform::InstallHelpKey(kDocument, &TFrm_Menu::FormHelpContext);
  installed = true;
  TFrm_DspOp dialog(w->project(), w.get());
  dialog.show();
  EXPECT_EQ(Context(&dialog), 10129);
  QTest::keyClick(&dialog, Qt::Key_F1);
  platform::HelpWindow* h = platform::CurrentHelpWindow();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->isVisible());
  EXPECT_TRUE(doubles.messages.shown().empty());
}

TEST_F(HelpFixture, VersionBox) {
  std::string product, platformLine, version;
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
  EXPECT_NE(version.find(BuildVersion()), std::string::npos);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace brasko
