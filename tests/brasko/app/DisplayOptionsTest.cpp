// The display options dialog's logic: the layer found on show, the scale
// and its slider, the section and group lists, and what OK stores.
#include "brasko/app/DisplayOptions.h"

#include <gtest/gtest.h>

#include "brasko/model/Project.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

using platform::MsgResult;

// Builds the choice of an OK pressed with nothing touched: each field copies what
// ShowDisplayOptions showed. The group box counts as visible only on the manual-haul layer when a
// group can be chosen, and the section text is the shown entry at the selected index, so that
// index must lie inside entries.
DisplayOptionsChoice Untouched(const DisplayOptionsShown& s) {
  DisplayOptionsChoice c;
  c.layer = s.layer;
  c.pointNumbers = s.pointNumbers;
  c.groupVisible = s.layer == kManualHaulOptionLayer && s.groupAvailable;
  c.groupText = s.groupText;
  c.scaleText = s.scaleText;
  c.sectionEntry = s.sections.selected;
  c.sectionText = s.sections.entries[static_cast<std::size_t>(s.sections.selected)];
  c.switches = s.switches;
  return c;
}

// Appends a section number and bumps SectionCount; the same number may be added twice, which
// GroupChoiceAndList relies on.
void AddSection(Project& p, int32_t number) { p.SectionTable[p.SectionCount++].SectionNumber = number; }

// Only Section and Group are set; records go in call order, so the table keeps the order the test
// gives.
void AddManualHaul(Project& p, int32_t section, int32_t group) {
  ManualHaulRecord r;
  r.Section = section;
  r.Group = group;
  p.ManualHaulTable[static_cast<std::size_t>(p.ManualHaulCount++)] = r;
}

// The pairs fit position = 100·log10(scale), cut toward zero: log10(2.5) = 0.398 gives 39, not 40;
// 0.3456 gives -46.1, so -46; 0.05 would be -130 and shows as -100. Typed texts outside 0.1 to
// 100, in exponent form, nan or empty give no position.
TEST(DisplayOptions, ScaleSlider) {
  EXPECT_EQ(ScaleTextOfSlider(-100), "0.10");
  EXPECT_EQ(ScaleTextOfSlider(0), "1.00");
  EXPECT_EQ(ScaleTextOfSlider(200), "100.00");
  EXPECT_EQ(ScaleSliderPosition(0.3456), -46);
  EXPECT_EQ(ScaleSliderPosition(0.05), -100);  // shown clamped
  EXPECT_EQ(ScaleSliderPosition(2.5), 39);
  EXPECT_EQ(SliderPositionOfText("10"), 100);
  EXPECT_EQ(SliderPositionOfText("0.05"), std::nullopt);
  EXPECT_EQ(SliderPositionOfText("1e3"), std::nullopt);
  EXPECT_EQ(SliderPositionOfText("nan"), std::nullopt);
  EXPECT_EQ(SliderPositionOfText(""), std::nullopt);
}

// Accepted texts are trimmed and clamped to 0.10 to 100.00, with a message only when clamping
// changed them; texts that are no number, "1,5" included, are refused with a message, and their
// text is not checked.
TEST(DisplayOptions, LeavingTheScaleBox) {
  struct Case {
    const char* typed;
    bool accepted, message;
    const char* text;
  } cases[] = {
      {"2.5", true, false, "2.50"},   {" 0.1 ", true, false, "0.10"}, {"0.05", true, true, "0.10"},
      {"150", true, true, "100.00"},  {"-3", true, true, "0.10"},     {"abc", false, true, ""},
      {"nan", false, true, ""},       {"", false, true, ""},          {"1,5", false, true, ""},
  };
  for (const Case& c : cases) {
    const ScaleExitResult r = CheckViewScaleText(c.typed);
    EXPECT_EQ(r.accepted, c.accepted) << c.typed;
    EXPECT_EQ(r.message, c.message) << c.typed;
    if (c.accepted) {
      EXPECT_EQ(r.text, c.text) << c.typed;
    }
  }
}

// Each layer flag maps to list items 0 to 8 and the contour map to 9; with nothing shown the item
// is 0, the same as grid points. A flag value of 2 (numbered meshes) still finds item 1.
TEST(DisplayOptions, LayerFoundOnShow) {
  struct Case {
    int flag;  // LayerIndex, -1 the contour map, -2 nothing
    int32_t value;
    int32_t item;
  } cases[] = {
      {kLayerGridPoints, 1, 0},   {kLayerMeshesBefore, 2, 1},  {kLayerMeshInnerHaul, 1, 2},
      {kLayerMeshesAfter, 1, 3},  {kLayerBlocksBefore, 1, 4},  {kLayerBlockInnerHaul, 1, 5},
      {kLayerBlocksAfter, 1, 6},  {kLayerManualHaul, 1, 7},    {kLayerAutoHaul, 1, 8},
      {-1, 1, 9},                 {-2, 0, 0},
  };
  for (const Case& c : cases) {
    Project p;
    // The -1 and -2 cases set no layer flag.
    if (c.flag >= 0) p.ViewState.LayerFlags[c.flag] = c.value;
    if (c.flag == -1) p.ContourMapShown = 1;
    EXPECT_EQ(DisplayOptionLayerOf(p), c.item) << c.flag;
  }
}

// A stored scale outside the slider's range is shown clamped and stays as
// it is, through an untouched OK too; so does an untouched OK of a scale
// finer than two decimals.
TEST(DisplayOptions, UntouchedOkChangesNothing) {
  // A scale finer than two decimals, one below the slider's range and one above it.
  for (double scale : {0.3456, 0.05, 250.0}) {
    Project p;
    p.ViewState.ViewScale = scale;
    p.ViewState.LayerFlags[kLayerBlocksAfter] = 1;
    p.ViewState.ShowMeshGrid = 1;
    const DisplayOptionsShown s = ShowDisplayOptions(p);
    // Showing displays the clamped value but does not write it back.
    EXPECT_EQ(p.ViewState.ViewScale, scale);
    const DisplayOptionsResult r = ApplyDisplayOptions(p, s, Untouched(s));
    EXPECT_EQ(r.code, 0);
    // An untouched choice matches what was shown, so nothing is stored: no redraw kind and no
    // modified flag.
    EXPECT_FALSE(r.changed) << scale;
    EXPECT_FALSE(r.displayKind);
    EXPECT_EQ(p.ModifiedFlag, 0);
    EXPECT_EQ(p.ViewState.ViewScale, scale);
  }
}

// On the before-haul mesh layer the point-number box alone turns flag 1 into 2 and back, each time
// marking the project modified.
TEST(DisplayOptions, PointNumbersAloneFlipTheMeshFlag) {
  Project p;
  p.ViewState.LayerFlags[kLayerMeshesBefore] = 1;
  DisplayOptionsShown s = ShowDisplayOptions(p);
  EXPECT_EQ(s.layer, 1);
  DisplayOptionsChoice c = Untouched(s);
  c.pointNumbers = 1;
  DisplayOptionsResult r = ApplyDisplayOptions(p, s, c);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(r.displayKind, kShowMeshesBeforeNumbered);
  EXPECT_EQ(p.ViewState.LayerFlags[kLayerMeshesBefore], 2);
  EXPECT_EQ(p.ViewState.ShowPointNumbers, 1);
  EXPECT_EQ(p.ModifiedFlag, 1);

  // Cleared so the second apply's flag shows only its own change.
  p.ModifiedFlag = 0;
  s = ShowDisplayOptions(p);
  c = Untouched(s);
  c.pointNumbers = 0;
  r = ApplyDisplayOptions(p, s, c);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(r.displayKind, kShowMeshesBefore);
  EXPECT_EQ(p.ViewState.LayerFlags[kLayerMeshesBefore], 1);
  EXPECT_EQ(p.ModifiedFlag, 1);
}

TEST(DisplayOptions, OkStoresWhatChanged) {
  Project p;
  AddSection(p, 1);
  AddSection(p, 2);
  p.ViewState.ViewScale = 1.0;
  p.ViewState.LayerFlags[kLayerGridPoints] = 1;
  p.ViewState.ShowFrames = 1;
  const DisplayOptionsShown s = ShowDisplayOptions(p);
  // The list starts with 全体 and then has one entry per section number.
  EXPECT_EQ(s.sections.entries, (std::vector<std::string>{"全体", "1", "2"}));
  DisplayOptionsChoice c = Untouched(s);
  // Item 9 selects the contour map, which clears the grid-point flag.
  c.layer = 9;
  c.scaleText = "2.50";
  c.sectionEntry = 2;
  c.sectionText = "2";
  c.switches[6] = 0;  // 作図枠
  c.switches[2] = 1;  // 障害線
  const DisplayOptionsResult r = ApplyDisplayOptions(p, s, c);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(r.displayKind, kShowContourMap);
  EXPECT_EQ(p.ContourMapShown, 1);
  EXPECT_EQ(p.ViewState.LayerFlags[kLayerGridPoints], 0);
  EXPECT_EQ(p.ViewState.ViewScale, 2.5);
  EXPECT_EQ(p.ViewState.DisplaySection, 2);
  EXPECT_EQ(r.sectionEntry, 2);
  EXPECT_EQ(p.ViewState.ShowFrames, 0);
  EXPECT_EQ(p.ViewState.ShowObstacleLines, 1);
  EXPECT_EQ(p.ModifiedFlag, 1);
}

// A text that is no number is refused with a message before anything is
// stored; typed scales are clamped, groups of 0 or less become 1.
TEST(DisplayOptions, OkParsesScaleAndGroupStrictly) {
  struct Case {
    const char* scale;
    const char* group;
    int code;
    const char* message;
    double storedScale;
    int32_t storedGroup;
  } cases[] = {
      {"abc", "2", -1, kViewScaleRangeMessage, 1.0, 5},
      {"nan", "2", -1, kViewScaleRangeMessage, 1.0, 5},
      {"3", "x", -1, kHaulGroupNotNumberMessage, 1.0, 5},
      {"3", "", -1, kHaulGroupNotNumberMessage, 1.0, 5},
      {"500", "0", 0, nullptr, 100.0, 1},
      {"0.01", " 3 ", 0, nullptr, 0.1, 3},
  };
  // Every case starts at scale 1, group 5 and mesh grid on; a refused text returns -1 before
  // anything is stored, so even the cleared mesh-grid switch (4) stays on. Accepted cases clamp
  // 500 to 100 and 0.01 to 0.1, turn group 0 into 1 and trim " 3 ".
  for (const Case& k : cases) {
    Project p;
    p.ViewState.ViewScale = 1.0;
    p.ViewState.DisplayHaulGroup = 5;
    p.ViewState.LayerFlags[kLayerManualHaul] = 1;
    p.ViewState.ShowMeshGrid = 1;
    platform_test::PlatformDoubles doubles;
    // Only refused cases expect a message box, captioned ｴﾗｰ.
    if (k.message) doubles.messages.Expect(MsgResult::Ok, k.message, "ｴﾗｰ");
    const DisplayOptionsShown s = ShowDisplayOptions(p);
    ASSERT_TRUE(s.groupAvailable);
    DisplayOptionsChoice c = Untouched(s);
    c.scaleText = k.scale;
    c.groupText = k.group;
    c.switches[4] = 0;
    const DisplayOptionsResult r = ApplyDisplayOptions(p, s, c);
    EXPECT_EQ(r.code, k.code) << k.scale << " " << k.group;
    EXPECT_EQ(p.ViewState.ViewScale, k.storedScale);
    EXPECT_EQ(p.ViewState.DisplayHaulGroup, k.storedGroup);
    EXPECT_EQ(p.ViewState.ShowMeshGrid, k.code == 0 ? 0 : 1);
    EXPECT_EQ(p.ModifiedFlag, k.code == 0 ? 1 : 0);
  }
}

TEST(DisplayOptions, GroupChoiceAndList) {
  Project p;
  // With no sections a group can be chosen at any entry; with sections only a real section entry
  // allows it, not 全体 (0) or an index past the distinct numbers (3).
  EXPECT_TRUE(HaulGroupChoiceAvailable(p, 0));  // no sections
  AddSection(p, 1);
  AddSection(p, 2);
  AddSection(p, 1);  // a repeated number adds no entry
  EXPECT_EQ(DisplayOptionSections(p).entries.size(), 3u);
  EXPECT_FALSE(HaulGroupChoiceAvailable(p, 0));  // 全体 with sections
  EXPECT_TRUE(HaulGroupChoiceAvailable(p, 2));
  EXPECT_FALSE(HaulGroupChoiceAvailable(p, 3));
  // The table in (section, group, order) order.
  for (auto [section, group] : {std::pair{1, 1}, {1, 1}, {1, 2}, {1, 10}, {2, 4}, {2, 4}, {2, 7}})
    AddManualHaul(p, section, group);
  // Each group appears once, sorted as text, so "10" comes before "2".
  EXPECT_EQ(HaulGroupEntries(p, 1), (std::vector<std::string>{"1", "10", "2"}));
  EXPECT_EQ(HaulGroupEntries(p, 2), (std::vector<std::string>{"4", "7"}));
  EXPECT_TRUE(HaulGroupEntries(p, 3).empty());

  p.ViewState.LayerFlags[kLayerManualHaul] = 1;
  p.ViewState.DisplaySection = 0;
  DisplayOptionsShown s = ShowDisplayOptions(p);
  EXPECT_FALSE(s.groupAvailable);
  EXPECT_TRUE(s.groups.empty());
  p.ViewState.DisplaySection = 2;
  p.ViewState.DisplayHaulGroup = 7;
  s = ShowDisplayOptions(p);
  EXPECT_TRUE(s.groupAvailable);
  EXPECT_EQ(s.sections.selected, 2);
  EXPECT_EQ(s.groupText, "7");
  // Showing leaves a section that is not registered alone.
  p.ViewState.DisplaySection = 9;
  // Section 9 has no entry: the selection falls back to 全体 but the stored section is left as it
  // is.
  s = ShowDisplayOptions(p);
  EXPECT_EQ(s.sections.selected, 0);
  EXPECT_EQ(p.ViewState.DisplaySection, 9);
}

}  // namespace
}  // namespace brasko
