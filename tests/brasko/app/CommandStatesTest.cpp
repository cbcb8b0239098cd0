// Command enabling from the project's state, the display-layer commands and
// the controls a display kind sets, and the consistency of the menu tables.
#include "brasko/app/CommandStates.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "brasko/app/DisplayMode.h"
#include "brasko/app/MainLayout.h"
#include "brasko/app/MenuTree.h"
#include "brasko/model/Project.h"

namespace brasko {
namespace {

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
  for (int32_t n : numbers) p.SectionTable[p.SectionCount++].SectionNumber = n;
  return p;
}

TEST(CommandStates, WithoutSectionsTheSectionShownBecomesWholeSiteAndEditsAreAllowed) {
  Project p;
  p.ViewState.DisplaySection = 5;
  auto s = States(p);
  EXPECT_EQ(p.ViewState.DisplaySection, 0);
  for (const char* n : {"Mnu_Mesh", "Mnu_Block", "Mnu_Hanny", "Mnu_Hansy", "Mnu_Sysek", "Mnu_UndoG", "Mnu_TDChg",
                        "Mnu_KekS", "Mnu_KekC"})
    EXPECT_TRUE(s.at(n)) << n;
  EXPECT_FALSE(s.at("Mnu_UndoS"));  // manual haul switched off
  p.Calc.ManualHaulOn = 1;
  EXPECT_TRUE(States(p).at("Mnu_UndoS"));
}

TEST(CommandStates, WholeSiteWithSectionsDisablesTheEditingCommands) {
  Project p = WithSections({1, 2});
  p.Calc.ManualHaulOn = 1;
  p.ViewState.DisplaySection = 0;
  auto s = States(p);
  for (const char* n : {"Mnu_Mesh", "Mnu_Block", "Mnu_Hanny", "Mnu_Hansy", "Mnu_Sysek", "Mnu_UndoG", "Mnu_TDChg",
                        "Mnu_UndoS", "Mnu_KekS", "Mnu_KekC"})
    EXPECT_FALSE(s.at(n)) << n;
  p.ViewState.DisplaySection = 2;
  s = States(p);
  EXPECT_TRUE(s.at("Mnu_Mesh"));
  EXPECT_TRUE(s.at("Mnu_UndoS"));
  p.ViewState.DisplaySection = 3;  // not registered
  EXPECT_FALSE(States(p).at("Mnu_Mesh"));
  EXPECT_EQ(p.ViewState.DisplaySection, 3);
}

TEST(CommandStates, GridPointsOnlyEnableTheGridOutputs) {
  Project p;
  p.GridPointCount = 3;
  auto s = States(p);
  for (const char* n : {"Mnu_COK", "Mnu_TSetK", "Mnu_ZSetK", "Mnu_ZSetC", "Mnu_ZSetV", "Mnu_ZSetP", "Mnu_ZSetCo",
                        "Mnu_ZSetTB", "MenuItem14", "K1", "K7", "K18", "K19", "K20", "K22"})
    EXPECT_TRUE(s.at(n)) << n;
  for (const char* n : {"Mnu_COMB", "Mnu_TSetM", "Mnu_COBB", "Mnu_TSetB", "K2", "K4", "Mnu_TSetTBL", "Mnu_COHI"})
    EXPECT_FALSE(s.at(n)) << n;
  EXPECT_EQ(s.count("V2"), 0u);  // the pop-up twin of 土量計算図 is not governed
}

TEST(CommandStates, AverageEndAreaDisablesMeshCalculationAndPlanHeights) {
  Project p;
  p.Calc.MeshCalcAllowed = 1;
  p.Calc.BlockCalcAllowed = 1;
  p.Calc.VolumeFormula = 5;
  auto s = States(p);
  EXPECT_FALSE(s.at("Mnu_CalMD"));
  EXPECT_FALSE(s.at("Mnu_CalMU"));
  EXPECT_FALSE(s.at("Mnu_KekS"));
  EXPECT_TRUE(s.at("Mnu_CalBT"));
  p.Calc.BlockCalcAllowed = 0;
  p.Calc.VolumeFormula = 2;
  s = States(p);
  EXPECT_TRUE(s.at("Mnu_CalMD"));
  EXPECT_FALSE(s.at("Mnu_CalBU"));
  EXPECT_TRUE(s.at("Mnu_CalSC"));
  EXPECT_TRUE(s.at("Mnu_CalAC"));
}

TEST(CommandStates, AMeshInternalHaulAloneEnablesTheConversionSheetOnly) {
  Project p;
  p.MeshInnerHaulCount = 1;
  auto s = States(p);
  EXPECT_TRUE(s.at("Mnu_TSetTBL"));
  EXPECT_TRUE(s.at("KJ1"));
  EXPECT_TRUE(s.at("Mnu_COMU"));
  EXPECT_FALSE(s.at("Mnu_TSetTU"));
  EXPECT_FALSE(s.at("K6"));
  p.MeshInnerHaulCount = 0;
  p.ManualHaulCount = 1;
  s = States(p);
  EXPECT_TRUE(s.at("Mnu_TSetTU"));
  EXPECT_TRUE(s.at("Mnu_COS"));
  EXPECT_FALSE(s.at("Mnu_COA"));
}

TEST(CommandStates, EveryNameIsAComponentOfTheWindow) {
  std::set<std::string> names;
  for (const MenuEntry& e : MenuEntries()) names.insert(e.name);
  for (const ToolButtonEntry& b : ToolButtons()) names.insert(b.name);
  names.insert("Cbo_KoukuNo");
  Project p;
  for (const CommandState& s : ComputeMenuStates(p)) EXPECT_TRUE(names.count(s.name)) << s.name;
  for (const std::string& n : CommandsDisabledDuringPick()) EXPECT_TRUE(names.count(n)) << n;
  for (const std::string& n : SectionGuardedCommands()) EXPECT_TRUE(names.count(n)) << n;
  // A pick greys the main menus but never the view commands.
  for (const char* view : {"Mnu_Dsp", "Mnu_DspAl", "Mnu_DspZI", "Spd_Zin", "Spd_All", "Spd_Left"})
    EXPECT_EQ(std::count(CommandsDisabledDuringPick().begin(), CommandsDisabledDuringPick().end(), view), 0)
        << view;
}

TEST(MenuTree, FifteenMenusWithTheirCaptionsAndUniqueNames) {
  std::vector<std::string> top;
  std::set<std::string> names;
  for (const MenuEntry& e : MenuEntries()) {
    EXPECT_TRUE(names.insert(e.name).second) << "duplicate " << e.name;
    if (std::string(e.parent) == kMainMenu) top.push_back(e.caption);
  }
  EXPECT_EQ(top, (std::vector<std::string>{"ﾌｧｲﾙ(&F)", "編集(&E)", "表示(&V)", "CSV入力(&I)", "CSV出力(&O)",
                                           "条件設定(&C)", "計算(&C)", "運土(&S)", "工区(&A)", "計画高(&P)",
                                           "帳票設定(&L)", "図面設定(&D)", "ｺﾝﾀ図(&C)", "ﾂｰﾙ(&T)", "ﾍﾙﾌﾟ(&H)"}));
  // The File menu from top to bottom.
  std::vector<std::string> file;
  for (const MenuEntry& e : MenuEntries())
    if (std::string(e.parent) == "Mnu_File") file.push_back(e.name);
  EXPECT_EQ(file, (std::vector<std::string>{"Mnu_New", "Mnu_Open", "Mnu_ConR", "N1", "Mnu_Save", "Mnu_NSave", "N2",
                                            "Mnu_PrSet", "N3", "F1", "F2", "F3", "F4", "F5", "N4", "Mnu_End"}));
  for (const MenuEntry& e : MenuEntries()) {
    const std::string n = e.name;
    if (n == "F1" || n == "N4" || n == "Mnu_CalDC" || n == "Mnu_CalPC") EXPECT_FALSE(e.visible) << n;
    if (n == "Mnu_DspK") EXPECT_TRUE(e.checked);
    if (n == "Mnu_NSave") EXPECT_STREQ(e.caption, "ﾌｧｲﾙ名を付けて保存(&A)");
    if (n == "Mnu_DspTU") EXPECT_STREQ(e.caption, "ﾌﾞﾛｯｸ間自動運土(&Ａ)");
  }
}

TEST(DisplayMode, ControlsOfEachKind) {
  const char* checked[] = {"Mnu_DspK", "Mnu_DspMB", "Mnu_DspBB", "Mnu_DspMU", "Mnu_DspBU", "Mnu_DspSU",
                           "Mnu_DspTU", "Mnu_DspMB", "Mnu_DspBB", "Mnu_DspMA", "Mnu_DspBA", "Mnu_DspC"};
  for (int32_t kind = 0; kind < kDisplayKindCount; ++kind) {
    const DisplayModeControls c = ControlsForDisplayKind(kind);
    EXPECT_STREQ(c.checkedItem, checked[kind]);
    EXPECT_EQ(c.sectionBoxVisible, kind != kShowContourMap) << kind;
    EXPECT_EQ(c.sectionBoxEnabled, kind != kShowGridPoints) << kind;
  }
  EXPECT_EQ(ControlsForDisplayKind(12).checkedItem, nullptr);
}

TEST(DisplayMode, ALayerAlreadyShownIsLeftAlone) {
  Project p;
  p.ViewState.LayerFlags[kLayerMeshesBefore] = 1;
  EXPECT_EQ(SelectDisplayLayer(p, "Mnu_DspMB"), -1);
  EXPECT_EQ(p.ModifiedFlag, 0);
  EXPECT_EQ(p.ViewState.ShowMeshGrid, 0);
  // With point numbers on, the same layer is wanted in its numbered form.
  p.ViewState.ShowPointNumbers = 1;
  EXPECT_EQ(SelectDisplayLayer(p, "Mnu_DspMB"), kShowMeshesBeforeNumbered);
  EXPECT_EQ(p.ViewState.LayerFlags[kLayerMeshesBefore], 2);
  EXPECT_EQ(p.ViewState.ShowMeshGrid, 1);
  EXPECT_EQ(p.ModifiedFlag, 1);
}

TEST(DisplayMode, HaulLayersAlsoNeedTheSectionLines) {
  Project p;
  p.ViewState.LayerFlags[kLayerMeshInnerHaul] = 1;
  EXPECT_EQ(SelectDisplayLayer(p, "Mnu_DspMU"), kShowMeshInnerHaul);  // section lines were off
  EXPECT_EQ(p.ViewState.ShowSectionBoundaries, 1);
  EXPECT_EQ(p.ViewState.ShowMeshGrid, 1);
  EXPECT_EQ(SelectDisplayLayer(p, "Mnu_DspMU"), -1);
  EXPECT_EQ(SelectDisplayLayer(p, "Mnu_DspC"), kShowContourMap);
  EXPECT_EQ(p.ContourMapShown, 1);
  EXPECT_EQ(p.ViewState.LayerFlags[kLayerMeshInnerHaul], 0);
  EXPECT_EQ(SelectDisplayLayer(p, "Mnu_DspC"), -1);
  EXPECT_EQ(SelectDisplayLayer(p, "Mnu_Nothing"), -2);
}

TEST(MainLayout, ControlsFollowTheWindowSize) {
  const MainWindowLayout l = LayoutMainWindow(800, 600);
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
  EXPECT_EQ(tiny.Image1.width, 1);
  EXPECT_EQ(tiny.Image1.height, 1);
}

}  // namespace
}  // namespace brasko
