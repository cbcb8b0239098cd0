// Command enabling from the project's state, the display-layer commands and
// the controls a display kind sets, and the consistency of the menu tables.
#include "brasko/app/CommandStates.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "brasko/app/CommandIds.h"
#include "brasko/app/DisplayMode.h"
#include "brasko/app/MainLayout.h"
#include "brasko/app/MenuTree.h"
#include "brasko/model/Project.h"

namespace brasko {
namespace {

// ComputeMenuStates may list a name once only; a second entry fails the test, and s.at() on a name
// absent from the map throws, so each test also checks that its commands are governed at all.
std::map<std::string, bool> States(Project& p) {
  std::map<std::string, bool> m;
  for (const CommandState& s : ComputeMenuStates(p)) {
    EXPECT_EQ(m.count(s.name), 0u) << "listed twice: " << s.name;
    m[s.name] = s.enabled;
  }
  return m;
}

Project WithSections(std::initializer_list<int32_t> numbers) {
  Project p;
  // SectionCount serves as the next free slot, so sections are registered in the order given.
  for (int32_t n : numbers) p.SectionTable[p.SectionCount++].SectionNumber = n;
  return p;
}

TEST(CommandStates, WithoutSectionsTheSectionShownBecomesWholeSiteAndEditsAreAllowed) {
  Project p;
  p.ViewState.DisplaySection = 5;
  auto s = States(p);
  // Computing the states also writes the project: with no sections registered, the section shown
  // is reset to 0.
  EXPECT_EQ(p.ViewState.DisplaySection, 0);
  for (const char* n : {kMnu_Mesh, kMnu_Block, kMnu_Hanny, kMnu_Hansy, kMnu_Sysek, kMnu_UndoG, kMnu_TDChg,
                        kMnu_KekS, kMnu_KekC})
    EXPECT_TRUE(s.at(n)) << n;
  // kMnu_UndoS follows Calc.ManualHaulOn even when every other edit is allowed.
  EXPECT_FALSE(s.at(kMnu_UndoS));  // manual haul switched off
  p.Calc.ManualHaulOn = 1;
  EXPECT_TRUE(States(p).at(kMnu_UndoS));
}

TEST(CommandStates, WholeSiteWithSectionsDisablesTheEditingCommands) {
  Project p = WithSections({1, 2});
  p.Calc.ManualHaulOn = 1;
  p.ViewState.DisplaySection = 0;
  auto s = States(p);
  for (const char* n : {kMnu_Mesh, kMnu_Block, kMnu_Hanny, kMnu_Hansy, kMnu_Sysek, kMnu_UndoG, kMnu_TDChg,
                        kMnu_UndoS, kMnu_KekS, kMnu_KekC})
    EXPECT_FALSE(s.at(n)) << n;
  p.ViewState.DisplaySection = 2;
  s = States(p);
  EXPECT_TRUE(s.at(kMnu_Mesh));
  EXPECT_TRUE(s.at(kMnu_UndoS));
  // An unregistered section disables editing like the whole site but, unlike the no-section case,
  // is left in DisplaySection.
  p.ViewState.DisplaySection = 3;  // not registered
  EXPECT_FALSE(States(p).at(kMnu_Mesh));
  EXPECT_EQ(p.ViewState.DisplaySection, 3);
}

TEST(CommandStates, GridPointsOnlyEnableTheGridOutputs) {
  Project p;
  p.GridPointCount = 3;
  auto s = States(p);
  for (const char* n : {kMnu_COK, kMnu_TSetK, kMnu_ZSetK, kMnu_ZSetC, kMnu_ZSetV, kMnu_ZSetP, kMnu_ZSetCo,
                        kMnu_ZSetTB, kMenuItem14, kK1, kK7, kK18, kK19, kK20, kK22})
    EXPECT_TRUE(s.at(n)) << n;
  for (const char* n : {kMnu_COMB, kMnu_TSetM, kMnu_COBB, kMnu_TSetB, kK2, kK4, kMnu_TSetTBL, kMnu_COHI})
    EXPECT_FALSE(s.at(n)) << n;
  // kV2 has no entry at all, so count is used here instead of at(), which would throw.
  EXPECT_EQ(s.count(kV2), 0u);  // the pop-up twin of 土量計算図 is not governed
}

TEST(CommandStates, AverageEndAreaDisablesMeshCalculationAndPlanHeights) {
  Project p;
  p.Calc.MeshCalcAllowed = 1;
  p.Calc.BlockCalcAllowed = 1;
  // Formula 5 turns off the mesh calculations and plan heights but keeps the block total; formula
  // 2 with block calculation off enables the mesh ones and leaves the block one off.
  p.Calc.VolumeFormula = 5;
  auto s = States(p);
  EXPECT_FALSE(s.at(kMnu_CalMD));
  EXPECT_FALSE(s.at(kMnu_CalMU));
  EXPECT_FALSE(s.at(kMnu_KekS));
  EXPECT_TRUE(s.at(kMnu_CalBT));
  p.Calc.BlockCalcAllowed = 0;
  p.Calc.VolumeFormula = 2;
  s = States(p);
  EXPECT_TRUE(s.at(kMnu_CalMD));
  EXPECT_FALSE(s.at(kMnu_CalBU));
  EXPECT_TRUE(s.at(kMnu_CalSC));
  EXPECT_TRUE(s.at(kMnu_CalAC));
}

TEST(CommandStates, AMeshInternalHaulAloneEnablesTheConversionSheetOnly) {
  Project p;
  // Mesh internal hauls and manual hauls enable different outputs; each count is tested alone.
  p.MeshInnerHaulCount = 1;
  auto s = States(p);
  EXPECT_TRUE(s.at(kMnu_TSetTBL));
  EXPECT_TRUE(s.at(kKJ1));
  EXPECT_TRUE(s.at(kMnu_COMU));
  EXPECT_FALSE(s.at(kMnu_TSetTU));
  EXPECT_FALSE(s.at(kK6));
  p.MeshInnerHaulCount = 0;
  p.ManualHaulCount = 1;
  s = States(p);
  EXPECT_TRUE(s.at(kMnu_TSetTU));
  EXPECT_TRUE(s.at(kMnu_COS));
  EXPECT_FALSE(s.at(kMnu_COA));
}

TEST(CommandStates, EveryNameIsAComponentOfTheWindow) {
  std::set<std::string> names;
  for (const MenuEntry& e : MenuEntries()) names.insert(e.name);
  for (const ToolButtonEntry& b : ToolButtons()) names.insert(b.name);
  names.insert(kCbo_KoukuNo);
  Project p;
  // Every governed name, every command greyed during a pick and every section-guarded command must
  // exist as a menu entry, a tool button or the section combo box.
  for (const CommandState& s : ComputeMenuStates(p)) EXPECT_TRUE(names.count(s.name)) << s.name;
  for (const std::string& n : CommandsDisabledDuringPick()) EXPECT_TRUE(names.count(n)) << n;
  for (const std::string& n : SectionGuardedCommands()) EXPECT_TRUE(names.count(n)) << n;
  // A pick greys the main menus but never the view commands.
  for (const char* view : {kMnu_Dsp, kMnu_DspAl, kMnu_DspZI, kSpd_Zin, kSpd_All, kSpd_Left})
    EXPECT_EQ(std::count(CommandsDisabledDuringPick().begin(), CommandsDisabledDuringPick().end(), view), 0)
        << view;
}

TEST(MenuTree, FifteenMenusWithTheirCaptionsAndUniqueNames) {
  std::vector<std::string> top;
  std::set<std::string> names;
  for (const MenuEntry& e : MenuEntries()) {
    EXPECT_TRUE(names.insert(e.name).second) << "duplicate " << e.name;
    // Top-level menus are the entries whose parent is kMainMenu, collected in table order.
    if (std::string(e.parent) == kMainMenu) top.push_back(e.caption);
  }
  EXPECT_EQ(top, (std::vector<std::string>{"ﾌｧｲﾙ(&F)", "編集(&E)", "表示(&V)", "CSV入力(&I)", "CSV出力(&O)",
                                           "条件設定(&C)", "計算(&C)", "運土(&S)", "工区(&A)", "計画高(&P)",
                                           "帳票設定(&L)", "図面設定(&D)", "ｺﾝﾀ図(&C)", "ﾂｰﾙ(&T)", "ﾍﾙﾌﾟ(&H)"}));
  // The File menu from top to bottom.
  std::vector<std::string> file;
  for (const MenuEntry& e : MenuEntries())
    if (std::string(e.parent) == kMnu_File) file.push_back(e.name);
  EXPECT_EQ(file, (std::vector<std::string>{kMnu_New, kMnu_Open, kMnu_ConR, kN1, kMnu_Save, kMnu_NSave, kN2,
                                            kMnu_PrSet, kN3, kF1, kF2, kF3, kF4, kF5, kN4, kMnu_End}));
  for (const MenuEntry& e : MenuEntries()) {
    const std::string n = e.name;
    // These four entries are in the table but have visible set to false.
    if (n == kF1 || n == kN4 || n == kMnu_CalDC || n == kMnu_CalPC) {
      EXPECT_FALSE(e.visible) << n;
    }
    if (n == kMnu_DspK) {
      EXPECT_TRUE(e.checked);
    }
    if (n == kMnu_NSave) {
      EXPECT_STREQ(e.caption, "ﾌｧｲﾙ名を付けて保存(&A)");
    }
    if (n == kMnu_DspTU) {
      EXPECT_STREQ(e.caption, "ﾌﾞﾛｯｸ間自動運土(&Ａ)");
    }
  }
}

TEST(DisplayMode, ControlsOfEachKind) {
  // Indexed by display kind; kinds 1 and 7 both check kMnu_DspMB and kinds 2 and 8 check
  // kMnu_DspBB, so two kinds can share one menu item.
  const char* checked[] = {kMnu_DspK, kMnu_DspMB, kMnu_DspBB, kMnu_DspMU, kMnu_DspBU, kMnu_DspSU,
                           kMnu_DspTU, kMnu_DspMB, kMnu_DspBB, kMnu_DspMA, kMnu_DspBA, kMnu_DspC};
  for (int32_t kind = 0; kind < kDisplayKindCount; ++kind) {
    const DisplayModeControls c = ControlsForDisplayKind(kind);
    EXPECT_STREQ(c.checkedItem, checked[kind]);
    // The section box is hidden only for the contour map and disabled only for grid points.
    EXPECT_EQ(c.sectionBoxVisible, kind != kShowContourMap) << kind;
    EXPECT_EQ(c.sectionBoxEnabled, kind != kShowGridPoints) << kind;
  }
  // A kind past the table gives no checked item rather than failing.
  EXPECT_EQ(ControlsForDisplayKind(12).checkedItem, nullptr);
}

TEST(DisplayMode, ALayerAlreadyShownIsLeftAlone) {
  Project p;
  p.ViewState.LayerFlags[kLayerMeshesBefore] = 1;
  // -1 means no change: the layer flag is already 1 and point numbers are off, so neither the
  // modified flag nor the mesh grid is touched.
  EXPECT_EQ(SelectDisplayLayer(p, kMnu_DspMB), -1);
  EXPECT_EQ(p.ModifiedFlag, 0);
  EXPECT_EQ(p.ViewState.ShowMeshGrid, 0);
  // With point numbers on, the same layer is wanted in its numbered form.
  p.ViewState.ShowPointNumbers = 1;
  // Flag 2 marks the numbered form; switching to it turns on the mesh grid and marks the project
  // modified.
  EXPECT_EQ(SelectDisplayLayer(p, kMnu_DspMB), kShowMeshesBeforeNumbered);
  EXPECT_EQ(p.ViewState.LayerFlags[kLayerMeshesBefore], 2);
  EXPECT_EQ(p.ViewState.ShowMeshGrid, 1);
  EXPECT_EQ(p.ModifiedFlag, 1);
}

TEST(DisplayMode, HaulLayersAlsoNeedTheSectionLines) {
  Project p;
  p.ViewState.LayerFlags[kLayerMeshInnerHaul] = 1;
  // A haul layer turns on the section boundaries as well as the mesh grid; a second call finds it
  // shown and returns -1.
  EXPECT_EQ(SelectDisplayLayer(p, kMnu_DspMU), kShowMeshInnerHaul);  // section lines were off
  EXPECT_EQ(p.ViewState.ShowSectionBoundaries, 1);
  EXPECT_EQ(p.ViewState.ShowMeshGrid, 1);
  EXPECT_EQ(SelectDisplayLayer(p, kMnu_DspMU), -1);
  EXPECT_EQ(SelectDisplayLayer(p, kMnu_DspC), kShowContourMap);
  // Choosing the contour map clears the haul layer's flag, and an unknown command name gives -2.
  EXPECT_EQ(p.ContourMapShown, 1);
  EXPECT_EQ(p.ViewState.LayerFlags[kLayerMeshInnerHaul], 0);
  EXPECT_EQ(SelectDisplayLayer(p, kMnu_DspC), -1);
  EXPECT_EQ(SelectDisplayLayer(p, "Mnu_Nothing"), -2);
}

TEST(MainLayout, ControlsFollowTheWindowSize) {
  const MainWindowLayout l = LayoutMainWindow(800, 600);
  // At 800 x 600 the canvas spans 36 to 756 across and 56 to 476 down; the vertical scroll bar
  // sits at 761 and the horizontal one at 479, just past those edges.
  EXPECT_EQ(l.Image1, (ControlRect{36, 56, 720, 420}));
  EXPECT_EQ(l.Image2, (ControlRect{36, 40, 750, 13}));
  EXPECT_EQ(l.Image3, (ControlRect{0, 56, 33, 440}));
  EXPECT_EQ(l.ScrollBar1.left, 761);
  EXPECT_EQ(l.ScrollBar1.height, 420);
  EXPECT_EQ(l.ScrollBar2.top, 479);
  EXPECT_EQ(l.ScrollBar2.width, 720);
  EXPECT_EQ(l.Panel1.width, 770);
  EXPECT_EQ(l.Edt_XI.top, 508);
  EXPECT_EQ(l.Btn_Zahyo.left, 702);
  EXPECT_EQ(l.Btn_Zahyo.top, 504);
  // A window smaller than its fixed parts still gets a canvas of at least one pixel.
  const MainWindowLayout tiny = LayoutMainWindow(40, 60);
  // Width and height are clamped to 1 when the fixed margins exceed the window.
  EXPECT_EQ(tiny.Image1.width, 1);
  EXPECT_EQ(tiny.Image1.height, 1);
}

}  // namespace
}  // namespace brasko
