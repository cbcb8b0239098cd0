// Haul groups, the haul layer settings of the group dialog, the removals
// (all, a section, a group, one picked haul) and the placing of a new haul
// in (section, group, order) order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brasko/calc/ManualHaul.h"
#include "brasko/calc/ManualHaulGroups.h"
#include "support/ManualHaulFixture.h"
#include "support/PlatformDoubles.h"

using namespace brasko;
using brasko_test::ManualHaulFixture;
using platform::MsgResult;

namespace {

class ManualHaulGroupsTest : public ManualHaulFixture {
 protected:
  // (section, group, order) of every record, in table order.
  std::vector<std::vector<int>> Keys() const {
    std::vector<std::vector<int>> v;
    for (int i = 0; i < p->ManualHaulCount; ++i)
      v.push_back({p->ManualHaulTable[i].Section, p->ManualHaulTable[i].Group, p->ManualHaulTable[i].Order});
    return v;
  }
  platform_test::PlatformDoubles doubles;
};

TEST_F(ManualHaulGroupsTest, GroupListFollowsTheTableOrder) {
  const int a = Block(0, {{kSand, 100}}, {});
  const int f = Block(0, {}, {{kFill, 100}});
  Haul(0, a, 0, f, {{kSand, 1}}, {{kFill, 1}}, 1, 1, 1);
  Haul(0, a, 0, f, {{kSand, 1}}, {{kFill, 1}}, 1, 1, 2);
  Haul(0, a, 0, f, {{kSand, 1}}, {{kFill, 1}}, 2, 5, 1);  // another section
  Haul(0, a, 0, f, {{kSand, 1}}, {{kFill, 1}}, 1, 2, 1);
  Haul(0, a, 0, f, {{kSand, 1}}, {{kFill, 1}}, 1, 10, 1);
  EXPECT_EQ(ManualHaulGroupList(*p, 1), (std::vector<int32_t>{1, 2, 10}));
  EXPECT_EQ(ManualHaulGroupList(*p, 2), (std::vector<int32_t>{5}));
  EXPECT_TRUE(ManualHaulGroupList(*p, 3).empty());
  // A group after a larger one in the table is not listed.
  Haul(0, a, 0, f, {{kSand, 1}}, {{kFill, 1}}, 1, 4, 1);
  EXPECT_EQ(ManualHaulGroupList(*p, 1), (std::vector<int32_t>{1, 2, 10}));
}

TEST_F(ManualHaulGroupsTest, LayerSettingsNormalisedOnShow) {
  p->HaulDistributionMethod = 7;
  p->HaulLayerSelect = -2;
  for (int k = 0; k < 13; ++k) p->HaulLayerSwitches[k] = k % 3 == 0 ? 5 : 0;  // layers 1, 4, 7, 10, 13
  p->SoilLayers.ItemUsed[1] = 0;  // sand stays switchable
  p->SoilLayers.ItemUsed[4] = 0;
  p->SoilLayers.ItemUsed[13] = 2;
  NormaliseHaulLayerSettings(*p);
  EXPECT_EQ(p->HaulDistributionMethod, 1);
  EXPECT_EQ(p->HaulLayerSelect, 1);
  const int expect[13] = {1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0};
  for (int k = 0; k < 13; ++k) EXPECT_EQ(p->HaulLayerSwitches[k], expect[k]) << "layer " << k + 1;
}

TEST_F(ManualHaulGroupsTest, GroupTextMustBeAPositiveWholeNumber) {
  struct Case {
    const char* text;
    bool ok;
    int32_t group;
  };
  const Case cases[] = {{"3", true, 3},   {"  12 ", true, 12}, {"0", false, 0},  {"-4", false, 0},
                        {"", false, 0},   {"2.5", false, 0},   {"abc", false, 0}, {"99999999999", false, 0}};
  for (const Case& c : cases) {
    int32_t g = -1;
    EXPECT_EQ(ParseHaulGroupText(c.text, g), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(g, c.group) << c.text;
    }
  }
}

TEST_F(ManualHaulGroupsTest, StoringTheGroupSettings) {
  p->ViewState.DisplayHaulGroup = 1;
  p->HaulLayerSelect = 0;
  for (int k = 0; k < 13; ++k) p->HaulLayerSwitches[k] = 1;

  // Only the method changes: no redraw, not modified.
  HaulGroupSettings s;
  s.Group = 1;
  s.Method = 1;
  s.LayerSelect = 0;
  EXPECT_EQ(StoreHaulGroupSettings(*p, s), 0);
  EXPECT_EQ(p->HaulDistributionMethod, 1);
  EXPECT_EQ(p->ModifiedFlag, 0);
  // With the selection off the switches are kept whatever the boxes show.
  EXPECT_EQ(p->HaulLayerSwitches[5], 1);

  // A new group: redraw and modified.
  s.Group = 4;
  EXPECT_EQ(StoreHaulGroupSettings(*p, s), 1);
  EXPECT_EQ(p->ViewState.DisplayHaulGroup, 4);
  EXPECT_EQ(p->ModifiedFlag, 1);

  // The selection on with two layers: redraw, switches stored, not a project change.
  p->ModifiedFlag = 0;
  s.LayerSelect = 1;
  s.Switches[0] = 1;
  s.Switches[2] = 9;
  EXPECT_EQ(StoreHaulGroupSettings(*p, s), 1);
  EXPECT_EQ(p->HaulLayerSelect, 1);
  const int expect[13] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int k = 0; k < 13; ++k) EXPECT_EQ(p->HaulLayerSwitches[k], expect[k]);
  EXPECT_EQ(p->ModifiedFlag, 0);

  // Refusals store nothing.
  HaulGroupSettings none = s;
  for (int& v : none.Switches) v = 0;
  none.Group = 9;
  doubles.messages.Expect(MsgResult::Ok, kHaulLayerRequiredMessage, "ｴﾗｰ");
  EXPECT_EQ(StoreHaulGroupSettings(*p, none), -1);
  HaulGroupSettings zero = s;
  zero.Group = 0;
  doubles.messages.Expect(MsgResult::Ok, kHaulGroupPositiveMessage, "ｴﾗｰ");
  EXPECT_EQ(StoreHaulGroupSettings(*p, zero), -1);
  EXPECT_EQ(p->ViewState.DisplayHaulGroup, 4);
  EXPECT_EQ(p->HaulLayerSwitches[0], 1);
}

// Hauls in sections 1 and 2, groups 1 and 2; removing by group, by section
// and all gives the soil back every time.
TEST_F(ManualHaulGroupsTest, RemovalsGiveTheSoilBack) {
  Section(0, 1);
  Section(1, 2);
  const int a1 = Block(1, {{kSand, 100}}, {});
  const int f1 = Block(1, {}, {{kFill, 100}});
  const int a2 = Block(2, {{kSand, 100}}, {});
  const int o2 = CarryOut(2, 100);
  const int s2 = Store(2, {});
  Haul(0, a1, 0, f1, {{kSand, 10}}, {{kFill, 10}}, 1, 1, 1);
  Haul(0, a1, 0, f1, {{kSand, 11}}, {{kFill, 11}}, 1, 1, 2);
  Haul(0, a1, 0, f1, {{kSand, 12}}, {{kFill, 12}}, 1, 2, 1);
  Haul(0, a1, 0, f1, {{kSand, 13}}, {{kFill, 13}}, 1, 2, 2);
  Haul(0, a2, 2, o2, {{kSand, 20}}, {{kFill, 20}}, 2, 1, 1);
  Haul(0, a2, 3, s2, {{kSand, 21}}, {{kFill, 21}}, 2, 2, 1);
  Haul(0, 50, 2, o2, {{kSand, 5}}, {{kFill, 5}}, 2, 2, 2);  // its source is gone: never applied
  for (int i = 0; i < p->ManualHaulCount; ++i) ApplyManualHaul(*p, i);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[a1].CutTotal, 54);
  p->AutoHaulCount = 3;

  // Group 1 of section 1: the others keep their orders.
  EXPECT_EQ(DeleteManualHaulGroup(*p, 1, 1), 2);
  EXPECT_EQ(Keys(), (std::vector<std::vector<int>>{{1, 2, 1}, {1, 2, 2}, {2, 1, 1}, {2, 2, 1}, {2, 2, 2}}));
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[a1].CutTotal, 75);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[f1].FillTotal, 75);
  EXPECT_EQ(p->ModifiedFlag, 1);
  EXPECT_EQ(p->AutoHaulCount, 0);

  // A group without records in the section: nothing removed, still modified.
  p->ModifiedFlag = 0;
  p->AutoHaulCount = 3;
  EXPECT_EQ(DeleteManualHaulGroup(*p, 1, 7), 0);
  EXPECT_EQ(p->ModifiedFlag, 1);
  EXPECT_EQ(p->AutoHaulCount, 0);

  // Every group of section 2, the stale record included (nothing to give back for it).
  EXPECT_EQ(DeleteManualHaulsOfSection(*p, 2), 3);
  EXPECT_EQ(Keys(), (std::vector<std::vector<int>>{{1, 2, 1}, {1, 2, 2}}));
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[a2].CutTotal, 100);
  EXPECT_DOUBLE_EQ(p->CarryOutRemainingTable[o2].Volume, 100);
  EXPECT_DOUBLE_EQ(p->AccumulationRemainingTable[s2].InitialTotal, 0);

  // Everything, whatever section is shown.
  EXPECT_EQ(DeleteAllManualHauls(*p), 2);
  EXPECT_EQ(p->ManualHaulCount, 0);
  for (int i = 0; i < p->BlockCount; ++i) {
    EXPECT_DOUBLE_EQ(p->BlockRemainingTable[i].CutTotal, p->BlockAfterHaulTable[i].CutTotal);
    EXPECT_DOUBLE_EQ(p->BlockRemainingTable[i].FillTotal, p->BlockAfterHaulTable[i].FillTotal);
  }
}

// 全工区 copies the base tables back even where the remaining tables had
// drifted (for instance after a forced change), and drops every record.
TEST_F(ManualHaulGroupsTest, DeleteAllRestoresEveryRemainingTable) {
  const int a = Block(0, {{kSand, 10}}, {});
  const int c = CarryIn(0, 10);
  const int s = Store(0, {{kSand, 4}});
  Haul(0, a, 0, a, {{kSand, 1}}, {{kFill, 1}});
  p->BlockRemainingTable[a].Volume[kSand] = 3;
  p->CarryInRemainingTable[c].Volume = 2;
  p->AccumulationRemainingTable[s].ItemVolume[kSand] = 1;
  EXPECT_EQ(DeleteAllManualHauls(*p), 1);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[a].Volume[kSand], 10);
  EXPECT_DOUBLE_EQ(p->CarryInRemainingTable[c].Volume, 10);
  EXPECT_DOUBLE_EQ(p->AccumulationRemainingTable[s].ItemVolume[kSand], 4);
  EXPECT_EQ(p->ManualHaulTable[0].Volume, 0);
}

// With orders 1, 2, 3 in group 1 of section 2, removing order 2 leaves 1 and
// 2, and a new haul in that group gets order 3.
TEST_F(ManualHaulGroupsTest, RemovingOnePickedHaulRenumbersItsGroup) {
  Section(0, 2);
  const int a = Block(2, {{kSand, 100}}, {});
  const int f = Block(2, {}, {{kFill, 100}});
  Haul(0, a, 0, f, {{kSand, 1}}, {{kFill, 1}}, 2, 1, 1);
  Haul(0, a, 0, f, {{kSand, 2}}, {{kFill, 2}}, 2, 1, 2);
  Haul(0, a, 0, f, {{kSand, 3}}, {{kFill, 3}}, 2, 1, 3);
  Haul(0, a, 0, f, {{kSand, 4}}, {{kFill, 4}}, 2, 2, 1);
  for (int i = 0; i < 4; ++i) ApplyManualHaul(*p, i);
  p->AutoHaulCount = 1;
  EXPECT_EQ(DeleteManualHaulAt(*p, 1), 1);
  EXPECT_EQ(Keys(), (std::vector<std::vector<int>>{{2, 1, 1}, {2, 1, 2}, {2, 2, 1}}));
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[a].Volume[kSand], 92);
  EXPECT_EQ(p->AutoHaulCount, 0);
  EXPECT_EQ(p->ModifiedFlag, 1);
  EXPECT_EQ(NextManualHaulOrder(*p, 2, 1), 3);
  EXPECT_EQ(NextManualHaulOrder(*p, 2, 5), 1);
  EXPECT_EQ(DeleteManualHaulAt(*p, 3), 0);
  EXPECT_EQ(DeleteManualHaulAt(*p, -1), 0);
}

// A new haul in group 2 of section 1 goes after every record of section 1
// group 1 and before those of section 1 group 3 and of section 2.
TEST_F(ManualHaulGroupsTest, NewHaulMovesIntoPlace) {
  const int a = Block(0, {{kSand, 100}}, {});
  const int f = Block(0, {}, {{kFill, 100}});
  for (auto k : std::vector<std::vector<int>>{{1, 1, 1}, {1, 1, 2}, {1, 2, 1}, {1, 3, 1}, {2, 1, 1}})
    Haul(0, a, 0, f, {{kSand, 1}}, {{kFill, 1}}, k[0], k[1], k[2]);
  ManualHaulRecord m = p->ManualHaulTable[0];
  m.Section = 1, m.Group = 2, m.Order = NextManualHaulOrder(*p, 1, 2);
  EXPECT_EQ(m.Order, 2);
  m.Volume = 42;
  const int idx = PutManualHaul(*p, -1, m);
  const int at = MoveManualHaulIntoOrder(*p, idx);
  EXPECT_EQ(at, 3);
  EXPECT_EQ(p->ManualHaulTable[3].Volume, 42);
  EXPECT_EQ(Keys(),
            (std::vector<std::vector<int>>{{1, 1, 1}, {1, 1, 2}, {1, 2, 1}, {1, 2, 2}, {1, 3, 1}, {2, 1, 1}}));
  EXPECT_EQ(MoveManualHaulIntoOrder(*p, 0), 0);  // already in place
}

TEST_F(ManualHaulGroupsTest, SameHaulInTheGroup) {
  const int a = Block(0, {{kSand, 100}}, {});
  const int f = Block(0, {}, {{kFill, 100}});
  const int c = CarryIn(0, 10);
  Haul(0, a, 0, f, {{kSand, 1}}, {{kFill, 1}}, 0, 1, 1);
  Haul(1, c, 0, f, {{kSand, 1}}, {{kFill, 1}}, 0, 1, 2);
  ManualHaulRecord m;
  m.SourceKind = 0, m.SourceIndex = a, m.SinkKind = 0, m.SinkIndex = f, m.Group = 1;
  EXPECT_EQ(FindSameManualHaul(*p, m, -1), 0);
  EXPECT_EQ(FindSameManualHaul(*p, m, 0), -1);  // the record itself does not count
  m.Group = 2;
  EXPECT_EQ(FindSameManualHaul(*p, m, -1), -1);
  // Slot 0 of the carry-in table is another source than block slot 0.
  ASSERT_EQ(a, c);
  m.Group = 1, m.SourceKind = 1, m.SourceIndex = c;
  EXPECT_EQ(FindSameManualHaul(*p, m, -1), 1);
  m.SinkKind = 2;
  EXPECT_EQ(FindSameManualHaul(*p, m, -1), -1);
}

}  // namespace
