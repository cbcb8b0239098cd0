// The help context table: its 210 assignments, pop-up twins equal to their
// main-menu items, and a section in the help document for every number.
#include "brasko/app/HelpContexts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "brasko/app/CommandIds.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"

namespace brasko {
namespace {

TEST(HelpContexts, TwoHundredTenUniqueAssignmentsInRange) {
  std::set<std::string> names;
  int forms = 0;
  for (const HelpContext& c : HelpContexts()) {
    EXPECT_TRUE(names.insert(c.name).second) << c.name;
    EXPECT_GE(c.number, 10003) << c.name;
    EXPECT_LE(c.number, 10138) << c.name;
    forms += c.name[0] == 'T' || std::string(c.name) == "Frm_Menu";
  }
  EXPECT_EQ(HelpContexts().size(), 210u);
  EXPECT_EQ(forms, 42);
}

TEST(HelpContexts, TwinsShareTheirNumber) {
  const std::pair<const char*, const char*> twins[] = {
      {kMnu_TSetK, kK1},   {kMnu_TSetTBL, kKJ1}, {kMnu_ZSetI, kK14},    {kMnu_ZSetK, kK7},
      {kMnu_ZSetCo, kK20}, {kMnu_ZSetTB, kK22},  {kMnu_CIK, kMenuItem1}, {kMnu_COK, kMenuItem14},
      {kMnu_COPL, kMenuItem32}, {kMnu_HelpV, "TAboutBox"}, {"Frm_Menu", "TFrm_Zahyo"}, {kMnu_DspOp, "TFrm_DspOp"}};
  for (auto [main, twin] : twins) {
    EXPECT_NE(HelpContextOf(main), 0) << main;
    EXPECT_EQ(HelpContextOf(main), HelpContextOf(twin)) << main << " " << twin;
  }
  EXPECT_EQ(HelpContextOf(kMnu_ZSetCo), 10085);
  EXPECT_EQ(HelpContextOf("brasko::TFrm_DspOp"), 10129);
}

TEST(HelpContexts, ItemsLeftOutKeepZero) {
  for (const char* name : {kMnu_CalMD, kMnu_CalAC, kMnu_ZSetMP, kMnu_ZSetV, kMnu_ZAdd, kK23, kV2, kMenuItem64,
                           kMnu_UndoSDS, kMnu_DspK, kMnu_CID, "TFrm_Msg", "TKHV_Draw"})
    EXPECT_EQ(HelpContextOf(name), 0) << name;
}

TEST(HelpContexts, EveryNumberHasItsSectionInTheDocument) {
  std::ifstream in(std::string(KELVARO_TEST_DATA) + "/../../brasko/help/brasko.html", std::ios::binary);
  ASSERT_TRUE(in);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string html;
  ASSERT_TRUE(platform::Cp932ToUtf8(bytes, html));
  EXPECT_NE(html.find("id=\"contents\""), std::string::npos);
  for (const HelpContext& c : HelpContexts()) {
    const std::string anchor = platform::Format("id=\"%d\"", c.number);
    EXPECT_NE(html.find(anchor), std::string::npos) << c.name << " " << c.number;
    EXPECT_NE(html.find(platform::Format("href=\"#%d\"", c.number)), std::string::npos) << c.number;
  }
}

}  // namespace
}  // namespace brasko
