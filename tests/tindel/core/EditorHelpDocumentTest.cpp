// The editor's help document: every topic number of a menu item or form on
// the topic named by that item's caption or the form's, every topic once in
// the contents with the workflow first, and no topic a single sentence.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "support/PlatformDoubles.h"
#include "support/HelpDocument.h"
#include "tindel/core/DocumentCommands.h"
#include "tindel/core/EditorHelp.h"
#include "tindel/core/EditorMenus.h"
#include "tindel/core/SectionFile.h"
#include "tindel/core/TabletReading.h"

namespace tindel {
namespace {

const std::string kDocument = std::string(KELVARO_TEST_DATA) + "/../../tindel/help/tindel.html";

// The forms whose number no menu item carries, by their captions.
const std::map<std::string, std::string> kFormsWithoutItem{
    {"TMain_Frm", "メイン画面"}, {"TEdit_Frm", "断面編集"}, {"TCheck_Frm", "断面チェック"}, {"TDan_Frm", "断面の設定"}};

std::string CaptionOf(const std::string& item) {
  for (const EditorMenuEntry& e : EditorMenuEntries())
    if (item == e.name) {
      const std::string c(e.caption);
      return c.substr(0, c.find("(&"));
    }
  return "";
}

TEST(EditorHelpDocument, EveryNumberLandsOnTheTopicOfItsItemOrForm) {
  const kelvaro_test::HelpDocument doc(kDocument);
  ASSERT_TRUE(doc.ok());
  std::set<int32_t> itemNumbers;
  for (const int flag : {0, 1})
    for (const EditorHelpContext& c : EditorHelpContexts(-1, flag)) itemNumbers.insert(c.number);
  int checked = 0;
  for (const int flag : {0, 1})
    for (const EditorHelpContext& c : EditorHelpContexts(0, flag)) {
      const std::string number = platform::Format("%d", c.number);
      const kelvaro_test::HelpSection* section = doc.SectionOf(number);
      ASSERT_NE(section, nullptr) << c.name << " " << c.number;
      EXPECT_EQ(doc.AnchorCount(number), 1) << number;
      std::string caption = CaptionOf(c.name);
      if (caption.empty()) {
        const auto form = kFormsWithoutItem.find(c.name);
        if (form == kFormsWithoutItem.end()) {
          // A form opened by a menu item: it shares the item's number.
          EXPECT_TRUE(itemNumbers.count(c.number)) << c.name << " has no item and no caption here";
          continue;
        }
        caption = form->second;
      }
      ++checked;
      EXPECT_NE(section->heading.find(caption), std::string::npos)
          << c.name << " " << c.number << " lands on \"" << section->heading << "\", not on " << caption;
    }
  EXPECT_GE(checked, 2 * 42 + 2 * 4);
}

TEST(EditorHelpDocument, EveryTopicOnceInTheContentsAndNoneASingleSentence) {
  const kelvaro_test::HelpDocument doc(kDocument);
  ASSERT_TRUE(doc.ok());
  EXPECT_EQ(doc.ContentsProblems(), std::vector<std::string>{});
  EXPECT_EQ(doc.ContentsLinks().size(), doc.sections().size() - 1);
  EXPECT_EQ(doc.ThinTopics(), std::vector<std::string>{});
}

// The explanation a topic gives of a message: the text of the <dd> after the
// <dt> that tells it, or "".
std::string ExplanationOf(const kelvaro_test::HelpSection& topic, const std::string& message) {
  const std::string told = kelvaro_test::HelpDocument::MessageAsTold(message);
  for (std::size_t at = topic.body.find("<dt>"); at != std::string::npos; at = topic.body.find("<dt>", at + 1)) {
    const std::size_t dtEnd = topic.body.find("</dt>", at);
    const std::size_t dd = topic.body.find("<dd>", dtEnd);
    const std::size_t ddEnd = topic.body.find("</dd>", dd);
    if (dtEnd == std::string::npos || dd == std::string::npos || ddEnd == std::string::npos) break;
    if (kelvaro_test::HelpDocument::Text(topic.body.substr(at, dtEnd - at)) == told)
      return kelvaro_test::HelpDocument::Text(topic.body.substr(dd, ddEnd - dd));
  }
  return "";
}

// 開く tells every message a failed open shows, as the command shows it, one
// box for each failure, and names the cause of each: a file of another kind,
// one that ends early, one that is not there, one whose read fails, a
// section file older than Ver1.20, and a file that is no section file whose
// first bytes read as an old version (the last three share the failed read).
TEST(EditorHelpDocument, EachMessageOfAFailedOpenIsToldInTheTopicOfOpen) {
  namespace fs = std::filesystem;
  const kelvaro_test::HelpDocument doc(kDocument);
  ASSERT_TRUE(doc.ok());
  const kelvaro_test::HelpSection* topic = doc.SectionOf("10028");
  ASSERT_NE(topic, nullptr);
  std::string dir = (fs::temp_directory_path() / "tindel-help-XXXXXX").string();
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  dir += "/";
  std::ofstream(dir + "site.csv") << "No.1\r\n";
  std::ofstream(dir + "short.tdw") << "short";
  {
    std::string old = EncodeSectionFile(SectionDocument{});
    const char version110[4] = {110, 0, 0, 0};
    old.replace(0, 4, version110, 4);
    std::ofstream(dir + "old.tdw", std::ios::binary) << old;
  }
  // A list of section names in CP932: "断面" makes its first four bytes a
  // negative version.
  std::ofstream(dir + "names.tdw", std::ios::binary) << platform::ToCp932("断面,L,H\r\nNo.0,0.0,100.0\r\n");
  struct Case {
    std::string path;
    const char* cause;  // what the explanation of its message names
  };
  std::vector<Case> cases = {{dir + "site.csv", "断面ファイル以外"},
                             {dir + "short.tdw", "途中で切れた"},
                             {dir + "gone.tdw", "開けない"},
                             {dir + "old.tdw", "Ver1.20より前の版"},
                             {dir + "names.tdw", "断面ファイルではないファイル"}};
  std::error_code ec;
  fs::create_symlink("/proc/self/mem", dir + "disk.tdw", ec);
  if (!ec) cases.push_back({dir + "disk.tdw", "読み取りの誤り"});
  std::set<std::string> told;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    platform_test::PlatformDoubles doubles;
    doubles.messages.AnswerUnexpectedWith(platform::MsgResult::Ok);
    SectionDocument sections;
    DocumentView view;
    sections.Files.RecentFiles[0] = c.path;
    OpenRecentDocument(sections, 0, view);
    ASSERT_EQ(doubles.messages.shown().size(), 1u);
    const std::string& shown = doubles.messages.shown()[0].text;
    told.insert(shown);
    EXPECT_TRUE(doc.Tells("10028", shown)) << "10028 does not tell " << shown;
    EXPECT_NE(ExplanationOf(*topic, shown).find(c.cause), std::string::npos)
        << "10028 does not name \"" << c.cause << "\" as a cause of " << shown;
  }
  EXPECT_GE(told.size(), 3u);
  EXPECT_TRUE(told.count(kReadFailedMessage));
  fs::remove_all(dir, ec);
}

// The tablet reading's questions and refusals are told in its topic.
TEST(EditorHelpDocument, TheTabletReadingTellsItsBoxes) {
  const kelvaro_test::HelpDocument doc(kDocument);
  ASSERT_TRUE(doc.ok());
  for (const char* box : {kAskAcceptTabletPoints, kTabletPointsTooLargeMessage})
    EXPECT_TRUE(doc.Tells("10066", box)) << "10066 does not tell " << box;
}

}  // namespace
}  // namespace tindel
