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

#include "platform/core/Format.h"
#include "support/PlatformDoubles.h"
#include "support/HelpDocument.h"
#include "tindel/core/DocumentCommands.h"
#include "tindel/core/EditorHelp.h"
#include "tindel/core/EditorMenus.h"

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

// 開く tells every message a failed open shows, as the command shows it, one
// box for each failure: a file of another kind, one that ends early, one
// whose read fails, one that is not there.
TEST(EditorHelpDocument, EachMessageOfAFailedOpenIsToldInTheTopicOfOpen) {
  namespace fs = std::filesystem;
  const kelvaro_test::HelpDocument doc(kDocument);
  ASSERT_TRUE(doc.ok());
  std::string dir = (fs::temp_directory_path() / "tindel-help-XXXXXX").string();
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  dir += "/";
  std::ofstream(dir + "site.csv") << "No.1\r\n";
  std::ofstream(dir + "short.tdw") << "short";
  std::vector<std::string> paths = {dir + "site.csv", dir + "short.tdw", dir + "gone.tdw"};
  std::error_code ec;
  fs::create_symlink("/proc/self/mem", dir + "disk.tdw", ec);
  if (!ec) paths.push_back(dir + "disk.tdw");
  std::set<std::string> told;
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    platform_test::PlatformDoubles doubles;
    doubles.messages.AnswerUnexpectedWith(platform::MsgResult::Ok);
    SectionDocument sections;
    DocumentView view;
    sections.Files.RecentFiles[0] = path;
    OpenRecentDocument(sections, 0, view);
    ASSERT_EQ(doubles.messages.shown().size(), 1u);
    const std::string& shown = doubles.messages.shown()[0].text;
    told.insert(shown);
    EXPECT_TRUE(doc.Tells("10028", shown)) << "10028 does not tell " << shown;
  }
  EXPECT_GE(told.size(), 3u);
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace tindel
