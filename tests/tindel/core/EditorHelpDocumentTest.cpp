// The editor's help document: every topic number of a menu item or form on
// the topic named by that item's caption or the form's, every topic once in
// the contents with the workflow first, and no topic a single sentence.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Format.h"
#include "support/HelpDocument.h"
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

}  // namespace
}  // namespace tindel
