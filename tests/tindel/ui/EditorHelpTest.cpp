// The editor's help offscreen: the numbers on the menu items, their pop-up
// twins, tool buttons and forms; the 4-point items following the tablet
// model; the per-layer CSV form following its mode; a section in the help
// document for every number; the help command and F1; the reasons the help
// window and the per-layer CSV reading refuse a file, told in their topics.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <set>
#include <string>

#include "platform/core/Format.h"
#include "platform/qt/HelpWindow.h"
#include "EditorDialogFixture.h"
#include "support/HelpDocument.h"
#include "support/WhenModal.h"
#include "tindel/core/EditorHelp.h"
#include "tindel/core/LayerCsv.h"
#include "tindel/core/SectionConversion.h"
#include "tindel/core/SectionDocument.h"
#include "tindel/core/SectionReports.h"
#include "tindel/ui/ColourDialog.h"
#include "tindel/ui/ConversionDialog.h"
#include "tindel/ui/LayerCsvDialog.h"
#include "tindel/ui/SectionCheckDialog.h"
#include "tindel/ui/SectionDrawingDialog.h"
#include "tindel/ui/SectionReportDialog.h"
#include "tindel/ui/TabletCornerDialog.h"
#include "tindel/ui/TableEditor.h"
#include "tindel/ui/TabletSettingsDialog.h"

namespace tindel {
namespace {

using platform_test::WhenModal;

// The help document is found relative to the test data folder, and every test in this file reads
// this one document, whether it uses the fixture or not.
const std::string kDocument = std::string(KELVARO_TEST_DATA) + "/../../tindel/help/tindel.html";

// Points the editor window at the help document before each test and deletes any help window a
// test leaves open, so CurrentHelpWindow starts out empty for the next test.
class EditorHelpFixture : public testing::EditorDialogFixture {
 protected:
  void SetUp() override {
    EditorDialogFixture::SetUp();
    window_->SetHelpDocument(kDocument);
  }
  void TearDown() override {
    // This runs before the base TearDown, and the F1 test counts on it to close the help window it
    // leaves open.
    if (platform::HelpWindow* h = platform::CurrentHelpWindow()) delete h;
    EditorDialogFixture::TearDown();
  }
  // A null object gives -1, which no expected number equals, so a missing action or form fails its
  // check instead of crashing; an object without the property gives 0 from toInt.
  static int Context(const QObject* o) { return o ? o->property(platform::kHelpContextProperty).toInt() : -1; }
};

TEST_F(EditorHelpFixture, ItemsTwinsButtonsAndFormsCarryTheirNumbers) {
  const struct {
    const char* name;
    int number;
  } items[] = {{"New_Data", 10027}, {"PdAdd", 10041},  {"PzdInf", 10060},  {"P_Del", 10055},
               {"Ptab4Ten", 10064}, {"Tab4Ten", 10064}, {"HelpDisp", 10068}, {"TabEnd", 10067}};
  // Ptab4Ten and Tab4Ten are a menu item and its pop-up twin, and both must carry the same number.
  for (const auto& c : items) EXPECT_EQ(Context(window_->Action(c.name)), c.number) << c.name;
  EXPECT_EQ(Context(window_->ToolButton("BitBtnHelp")), 10068);
  EXPECT_EQ(Context(window_->ToolButton("BitBtnCout")), 10033);
  EXPECT_EQ(Context(window_.get()), 10001);
  EXPECT_EQ(Context(window_->Print_Frm), 10051);
  EXPECT_EQ(Context(window_->ZSet_Frm), 10060);
  EXPECT_EQ(Context(window_->Hosei_Frm), 10064);
  EXPECT_EQ(Context(window_->RS_Frm), 10052);
}

TEST_F(EditorHelpFixture, FourPointItemsFollowTheTabletModelAfterTheSettings) {
  // Model 1 runs first and 0 second, so the second pass shows the number goes back again instead
  // of staying where the first pass left it.
  for (const int model : {1, 0}) {
    doc().Tablet.Model = model;
    // The model is set directly on the document and the settings dialog is cancelled, so the
    // numbers change only because the settings command ran.
    WhenModal<TRS_Frm>([](TRS_Frm* d) { d->reject(); });
    window_->Action("TabSet")->trigger();
    // Any nonzero model gives 10065 and 0 gives 10064; for example, model 1 gives 10065 on both
    // items.
    const int expected = model != 0 ? 10065 : 10064;
    EXPECT_EQ(Context(window_->Action("Tab4Ten")), expected) << model;
    EXPECT_EQ(Context(window_->Action("Ptab4Ten")), expected) << model;
    // The correction form keeps 10064 whatever the model is, unlike the two menu items.
    EXPECT_EQ(Context(window_->Hosei_Frm), 10064);
  }
}

TEST_F(EditorHelpFixture, PerLayerCsvFormFollowsItsMode) {
  int seen = 0;
  // The number is read while the dialog is shown, inside the modal callback.
  WhenModal<TCsv_Frm>([&](TCsv_Frm* d) {
    seen = Context(d);
    d->reject();
  });
  // The same form class is opened in write mode by KCSV2 and in read mode by KCSV1, and it carries
  // a different number in each mode.
  window_->Action("KCSV2")->trigger();
  EXPECT_EQ(seen, kCsvWriteHelpContext);
  WhenModal<TCsv_Frm>([&](TCsv_Frm* d) {
    seen = Context(d);
    d->reject();
  });
  window_->Action("KCSV1")->trigger();
  EXPECT_EQ(seen, kCsvReadHelpContext);
}

TEST(EditorHelpDocument, EveryNumberHasItsSection) {
  platform::HelpWindow help;
  ASSERT_TRUE(help.Load(kDocument));
  std::set<int32_t> numbers;
  // The numbers go into a set for both values of the second argument, so a number that several
  // items share, such as 10064, counts only once.
  for (const int flag : {0, 1})
    for (const EditorHelpContext& c : EditorHelpContexts(0, flag)) numbers.insert(c.number);
  // Adding or removing a distinct help number changes this count of 47.
  EXPECT_EQ(numbers.size(), 47u);
  for (const int32_t n : numbers) EXPECT_TRUE(help.ShowSection(n)) << n;
  // A namespace-qualified class name is accepted, the second argument true selects the write mode,
  // and an unknown class gives 0.
  EXPECT_EQ(EditorFormHelpContext("tindel::TPrint_Frm"), 10051);
  EXPECT_EQ(EditorFormHelpContext("TCsv_Frm", true), kCsvWriteHelpContext);
  EXPECT_EQ(EditorFormHelpContext("QDialog"), 0);
}

TEST(EditorHelpDocument, FilesItCannotReadAreToldInTheirTopics) {
  const kelvaro_test::HelpDocument doc(kDocument);
  ASSERT_TRUE(doc.ok());
  // Each reason the help window gives for refusing a file must be told in topic 10068, the number
  // that HelpDisp and BitBtnHelp carry.
  for (const char* message :
       {platform::kHelpMissingMessage, platform::kHelpNotAFileMessage, platform::kHelpUnreadableMessage})
    EXPECT_TRUE(doc.Tells("10068", message)) << kelvaro_test::HelpDocument::MessageAsTold(message);
  // A per-layer CSV whose first read fails: what the reading says, its path
  // the variable part.
  const std::string path = "/proc/self/mem";
  SectionDocument sections;
  std::string error;
  // ReadLayerCsv returns -1 on failure and puts a message naming the path into error.
  ASSERT_EQ(ReadLayerCsv(sections, path, 0, &error), -1);
  ASSERT_NE(error.find(path), std::string::npos) << error;
  // The path is swapped for %s, so the topic is checked for the message's fixed text with the path
  // left as a variable part.
  error.replace(error.find(path), path.size(), "%s");
  EXPECT_TRUE(doc.Tells("10032", error)) << kelvaro_test::HelpDocument::MessageAsTold(error);
}

// A negative road thickness is told where it is met: the per-layer CSV
// refuses it, conversion and the volume reports ask about it.
TEST(EditorHelpDocument, NegativeRoadThicknessIsToldInItsTopics) {
  const kelvaro_test::HelpDocument doc(kDocument);
  ASSERT_TRUE(doc.ok());
  // Each entry pairs a topic with a message. Topic 10051, the print form's number, must tell the
  // doubt and the print question joined as one string.
  const std::pair<const char*, std::string> cases[] = {
      {"10032", kCsvNegativeRoadMessage},
      {"10050", kNegativeRoadDoubt},
      {"10050", kConversionDoubtsQuestion},
      {"10051", std::string(kNegativeRoadDoubt) + kPrintDoubtsQuestion},
  };
  for (const auto& [topic, message] : cases)
    EXPECT_TRUE(doc.Tells(topic, message)) << topic << " " << kelvaro_test::HelpDocument::MessageAsTold(message);
}

// The forms of the window, by the number their class carries: the topic each
// lands on names it by the caption it shows.
TEST_F(EditorHelpFixture, EachFormLandsOnTheTopicOfItsCaption) {
  const kelvaro_test::HelpDocument doc(kDocument);
  ASSERT_TRUE(doc.ok());
  int checked = 0;
  QWidget* const forms[] = {window_->Edit_Frm, window_->Color_Frm, window_->Check_Frm,
                            window_->Print_Frm, window_->Cnv_Frm,   window_->Csv_Frm,
                            window_->ZSet_Frm,  window_->RS_Frm,    window_->Hosei_Frm};
  for (QWidget* form : forms) {
    // Forms the window has not made are skipped, but at least four must be checked for the test to
    // pass.
    if (!form) continue;
    const char* cls = form->metaObject()->className();
    // className can carry the namespace, which EditorFormHelpContext accepts.
    const int32_t number = EditorFormHelpContext(cls);
    ASSERT_NE(number, 0) << cls;
    // Sections are looked up by their number written out in decimal.
    const kelvaro_test::HelpSection* section = doc.SectionOf(platform::Format("%d", number));
    ASSERT_NE(section, nullptr) << cls;
    const std::string caption = form->windowTitle().toStdString();
    // The caption only has to appear somewhere in the section heading.
    EXPECT_NE(section->heading.find(caption), std::string::npos)
        << cls << " (" << caption << ") lands on \"" << section->heading << "\"";
    ++checked;
  }
  EXPECT_GE(checked, 4);
}

TEST_F(EditorHelpFixture, HelpCommandOpensTheContentsAndAMissingDocumentIsSaid) {
  window_->Action("HelpDisp")->trigger();
  platform::HelpWindow* h = platform::CurrentHelpWindow();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->isVisible());
  // The contents are recognised by a fixed phrase in the browser's text.
  EXPECT_TRUE(h->Browser()->toPlainText().contains(QString::fromUtf8("横断作図")));
  EXPECT_TRUE(messages_.shown().empty());
  // The window is deleted so that the check in the second half starts with no help window.
  delete h;

  // This path lies under the test folder and does not exist.
  window_->SetHelpDocument(folder_.path() + "/help/none.html");
  messages_.Expect(platform::MsgResult::Ok, "ﾍﾙﾌﾟﾌｧｲﾙ(");
  window_->Action("HelpDisp")->trigger();
  EXPECT_EQ(messages_.shown().size(), 1u);
  // A missing document shows one message and opens no help window.
  EXPECT_EQ(platform::CurrentHelpWindow(), nullptr);
}

TEST_F(EditorHelpFixture, F1InAFormOpensItsSection) {
  // F1 is routed through the window's FormHelpContext, so the key pressed in the print form opens
  // that form's section.
  platform::InstallHelpKey(kDocument, &TMain_Frm::FormHelpContext);
  WhenModal<TPrint_Frm>([](TPrint_Frm* d) {
    QTest::keyClick(d, Qt::Key_F1);
    d->reject();
  });
  // The Mesh command opens the print form modally, and F1 is pressed inside it.
  window_->Action("Mesh")->trigger();
  platform::HelpWindow* h = platform::CurrentHelpWindow();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->isVisible());
  EXPECT_TRUE(messages_.shown().empty());
}

}  // namespace
}  // namespace tindel
