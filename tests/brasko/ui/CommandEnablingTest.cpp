// The enabling rule holds on the window whatever handlers are connected:
// every command the rule governs gets a handler here (as the commands not
// built yet will get theirs), and over the projects the rule singles out the
// enabled state of every item is the rule's, before, during and after a
// pick mode.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <algorithm>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "brasko/app/CommandIds.h"
#include "brasko/app/CommandStates.h"
#include "brasko/app/MenuTree.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/ui/MainWindow.h"
#include "support/FileTestSupport.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

constexpr int32_t kTestPickMode = 4242;

struct ProjectCase {
  const char* name;
  void (*setUp)(Project&);
};

void PrintTo(const ProjectCase& c, std::ostream* os) { *os << c.name; }

void AddSections(Project& p, std::initializer_list<int32_t> numbers) {
  for (int32_t n : numbers) p.SectionTable[p.SectionCount++].SectionNumber = n;
}

void AddGridPoints(Project& p) {
  for (int i = 0; i < 3; ++i) {
    GridPointRecord g;
    g.I = i;
    PutGridPoint(p, g);
  }
}

const ProjectCase kCases[] = {
    {"no section, a stale section shown", [](Project& p) { p.ViewState.DisplaySection = 5; }},
    {"sections 1 and 2, whole site shown",
     [](Project& p) {
       AddSections(p, {1, 2});
       p.Calc.ManualHaulOn = 1;
       p.ViewState.DisplaySection = 0;
     }},
    {"sections 1 and 2, section 2 shown",
     [](Project& p) {
       AddSections(p, {1, 2});
       p.Calc.ManualHaulOn = 1;
       p.ViewState.DisplaySection = 2;
     }},
    {"grid points only", [](Project& p) { AddGridPoints(p); }},
    {"end area with mesh calculation allowed",
     [](Project& p) {
       AddGridPoints(p);
       p.Calc.VolumeFormula = 5;
       p.Calc.MeshCalcAllowed = 1;
       p.Calc.BlockCalcAllowed = 0;
     }},
    {"a mesh-internal haul alone", [](Project& p) { p.MeshInnerHaulCount = 1; }},
    {"everything protected, manual haul off",
     [](Project& p) {
       p.Calc.MeshCalcAllowed = 0;
       p.Calc.BlockCalcAllowed = 0;
       p.Calc.ManualHaulOn = 0;
       p.ManualHaulCount = 1;
       p.CarryOutCount = 1;
     }},
};

class CommandEnabling : public ::testing::TestWithParam<ProjectCase> {
 protected:
  void SetUp() override {
    Project q;
    DefaultConditions(q);
    ASSERT_EQ(WriteDataFile(q, folder / "pirndata.ini"), 0);
    w = std::make_unique<TFrm_Menu>(folder.path());
    GetParam().setUp(w->project());
    w->RebuildSectionBox(SectionBoxOf(w->project()));
    w->UpdateMenuStates();
  }
  void TearDown() override { w.reset(); }

  // A handler for every item and button, as later commands will connect theirs.
  void ConnectEverything() {
    for (const MenuEntry& e : MenuEntries())
      if (e.kind == MenuEntryKind::Item) w->ConnectCommand(e.name, [] {});
    for (const ToolButtonEntry& b : ToolButtons())
      if (!PopupOfToolButton(b.name)) w->ConnectCommand(b.name, [] {});
  }

  // Every item the rule governs has the rule's state, except those a pick
  // mode greys.
  void ExpectTheRule(const char* when, bool pickMode) {
    Project copy = w->project();
    const auto& greyed = CommandsDisabledDuringPick();
    for (const CommandState& s : ComputeMenuStates(copy)) {
      const bool grey = pickMode && std::find(greyed.begin(), greyed.end(), s.name) != greyed.end();
      EXPECT_EQ(w->IsCommandEnabled(s.name), s.enabled && !grey) << s.name << " " << when;
    }
    if (pickMode) {
      for (const std::string& name : greyed) EXPECT_FALSE(w->IsCommandEnabled(name)) << name << " " << when;
    }
  }

  brasko_test::TempFolder folder;
  platform_test::PlatformDoubles doubles;
  std::unique_ptr<TFrm_Menu> w;
};

TEST_P(CommandEnabling, RuleHolds) {
  ConnectEverything();
  ExpectTheRule("after connecting", false);

  // A pick mode greys the commands; a zoom during it redraws and keeps them grey.
  bool cancelled = false;
  PickModeHandler pick;
  pick.Click = [&](MouseButton b, int32_t, int32_t) {
    if (b == MouseButton::Right) w->editor().PickMode = kNoPickMode;
  };
  pick.Cancel = [&] { cancelled = true; };
  w->RegisterPickMode(kTestPickMode, pick);
  w->editor().PickMode = kTestPickMode;
  w->DisableAllCommands();
  ExpectTheRule("during the pick", true);
  EXPECT_FALSE(w->Cbo_KoukuNo->isEnabled());
  for (const char* view : {kMnu_DspZI, kMnu_DspZO, kMnu_DspAl, kMnu_DspRl, kSpd_Zin, kSpd_Left})
    EXPECT_TRUE(w->IsCommandEnabled(view)) << view;
  w->Action(kMnu_DspZO)->trigger();
  w->Action(kMnu_DspRl)->trigger();
  ExpectTheRule("after a zoom during the pick", true);
  // A handler connected while the pick runs does not bring its item back.
  w->ConnectCommand(kMnu_New, [] {});
  EXPECT_FALSE(w->IsCommandEnabled(kMnu_File));

  // The right click ends the pick: the rule again.
  w->Image1MouseDown(MouseButton::Right, 10, 10);
  EXPECT_EQ(w->editor().PickMode, kNoPickMode);
  EXPECT_FALSE(cancelled);
  ExpectTheRule("after the pick", false);
}

INSTANTIATE_TEST_SUITE_P(Edge, CommandEnabling, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ProjectCase>& info) {
                           std::string n;
                           for (const char* c = info.param.name; *c; ++c)
                             n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return n;
                         });

// The window as it starts: every item, menu and button already has the state
// a later connection (which applies availability to all of them) leaves.
TEST(CommandEnablingAtStart, EveryComponentHasItsStateBeforeAnyLaterConnection) {
  brasko_test::TempFolder folder;
  platform_test::PlatformDoubles doubles;
  Project q;
  DefaultConditions(q);
  ASSERT_EQ(WriteDataFile(q, folder / "pirndata.ini"), 0);
  TFrm_Menu w(folder.path());
  std::vector<std::string> names;
  for (const MenuEntry& e : MenuEntries())
    if (e.kind != MenuEntryKind::Separator) names.push_back(e.name);
  for (const ToolButtonEntry& b : ToolButtons()) names.push_back(b.name);
  std::vector<bool> atStart;
  int disabled = 0;
  for (const std::string& n : names) {
    atStart.push_back(w.IsCommandEnabled(n));
    disabled += atStart.back() ? 0 : 1;
  }
  EXPECT_GT(disabled, 0);  // some commands have no handler or are ruled off

  w.ConnectCommand(kMnu_New, [] {});  // a second handler: availability unchanged
  for (std::size_t k = 0; k < names.size(); ++k) EXPECT_EQ(w.IsCommandEnabled(names[k]), atStart[k]) << names[k];
}

}  // namespace
}  // namespace brasko
