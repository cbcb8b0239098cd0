// The automatic haul as the calculation command runs it: nodes of each
// section, the virtual block, routes round obstacles, class weights, the
// records with their soil items, the manual hauls taken out first, and the
// refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <regex>
#include <utility>
#include <vector>

#include "support/HaulSiteFixture.h"
#include "brasko/calc/AutoHaul.h"
#include "brasko/calc/AutoHaulRecords.h"
#include "brasko/calc/DetourNetwork.h"
#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"
#include "support/PlatformDoubles.h"

using namespace brasko;
using platform::MsgResult;

namespace {

using brasko_test::ItemList;

class AutoHaulTest : public brasko_test::HaulSiteFixture {
 protected:
  void SetUp() override {
    HaulSiteFixture::SetUp();
    p->Calc.AutoHaulOn = 1;
  }

  // The pieces of the site, written position first. Each returns its slot.
  int Block(int section, double xc, double yc, double zc, ItemList cut, double xb, double yb, double zb,
            ItemList fill) {
    return HaulSiteFixture::Block(section, cut, fill, xc, yc, zc, xb, yb, zb);
  }
  int Cut(int section, double x, double y, double z, ItemList items) {
    return Block(section, x, y, z, items, 0, 0, 0, {});
  }
  int Fill(int section, double x, double y, double z, ItemList items) {
    return Block(section, 0, 0, 0, {}, x, y, z, items);
  }
  int CarryIn(int section, double x, double y, double z, double volume) {
    return HaulSiteFixture::CarryIn(section, volume, x, y, z);
  }
  int CarryOut(int section, double x, double y, double z, double volume) {
    return HaulSiteFixture::CarryOut(section, volume, x, y, z);
  }
  int Store(int section, double x, double y, double z, ItemList cut, double fill) {
    return HaulSiteFixture::Store(section, cut, x, y, z, fill);
  }

  // The calculation command: the detour network, then the haul.
  int Run(int mode = kAutoHaulNormal) {
    CalcDetourDistance(*p);
    messages.Expect(MsgResult::Ok, "Start=", "確認");
    return CalcAutoHaul(*p, mode);
  }
  TableArray<AutoHaulRecord> Records() const {
    return TableArray<AutoHaulRecord>(p->AutoHaulTable.begin(), p->AutoHaulTable.begin() + p->AutoHaulCount);
  }
  void ExpectWarning(const char* text) { messages.Expect(MsgResult::Ok, text, "エラー"); }

  platform_test::PlatformDoubles doubles;
  platform_test::ScriptedMessages& messages = doubles.messages;
};

// A record's items add up to its volume on both ends.
void ExpectItemsAddUp(const AutoHaulRecord& r) {
  double cut = 0, fill = 0;
  for (int n = kSand; n <= kStructure; ++n) cut += r.ItemVolume[n];
  for (int n = kTreadSettlement; n <= kFill; ++n) fill += r.ItemVolume[n];
  EXPECT_NEAR(cut, r.ItemVolume[kCutTotal], 1e-9);
  EXPECT_NEAR(fill, r.ItemVolume[kFillTotal], 1e-9);
  EXPECT_NEAR(r.ItemVolume[kCutTotal], r.Volume, 1e-9);
  EXPECT_NEAR(r.ItemVolume[kFillTotal], r.Volume, 1e-9);
}

}  // namespace

TEST_F(AutoHaulTest, TwoBlocksHaulEverythingStraight) {
  Cut(0, 0, 0, 10, {{kSand, 100}});
  Fill(0, 30, 40, 12, {{kFill, 100}});
  const BlockRecord before = p->BlockRemainingTable[0];
  ASSERT_EQ(Run(), 0);

  const auto recs = Records();
  ASSERT_EQ(recs.size(), 1u);
  const AutoHaulRecord& r = recs[0];
  EXPECT_EQ(r.SourceKind, kBlockNode);
  EXPECT_EQ(r.SourceIndex, 0);
  EXPECT_EQ(r.SinkKind, kBlockNode);
  EXPECT_EQ(r.SinkIndex, 1);
  EXPECT_EQ(r.Section, 0);
  EXPECT_DOUBLE_EQ(r.Volume, 100.0);
  EXPECT_DOUBLE_EQ(r.Distance, 50.0);
  EXPECT_DOUBLE_EQ(r.Work, 5000.0);
  EXPECT_DOUBLE_EQ(r.Slope, 4.0);  // 2 m up over 50 m
  EXPECT_DOUBLE_EQ(r.SinkX, 30.0);
  EXPECT_DOUBLE_EQ(r.SinkZ, 12.0);
  EXPECT_DOUBLE_EQ(r.ItemVolume[kSand], 100.0);
  EXPECT_DOUBLE_EQ(r.ItemVolume[kFill], 100.0);
  EXPECT_DOUBLE_EQ(r.ItemWork[kSand], 5000.0);
  EXPECT_DOUBLE_EQ(r.ItemWork[kCutTotal], 5000.0);
  EXPECT_DOUBLE_EQ(r.ItemWork[kFillTotal], 5000.0);
  EXPECT_EQ(r.DetourCount, 0);
  ExpectItemsAddUp(r);

  // The remaining tables are read, not used up.
  EXPECT_EQ(p->BlockRemainingTable[0].CutTotal, before.CutTotal);
  EXPECT_EQ(p->BlockRemainingTable[0].Volume[kSand], before.Volume[kSand]);

  // The progress texts and the times reported at the end.
  const auto lines = doubles.progress.Line1History();
  const std::vector<std::string> expected = {"迂回点間距離の計算中です [loop:  0回]",
                                             "迂回点間距離の計算中です [loop:  1回]",
                                             "自動運土の計算中です",
                                             "切盛土量の確認と仮想ブロックの追加",
                                             "ブロック間の運搬距離を設定しています",
                                             "ブロック間の運搬距離を補正しています",
                                             "運搬土量の初期設定をしています",
                                             "自動運土の計算中です [loop:  1回]",
                                             "自動運土データを登録しています",
                                             ""};
  EXPECT_EQ(lines, expected);
  EXPECT_FALSE(doubles.progress.IsShown());
  EXPECT_EQ(doubles.progress.line2(), "");
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_TRUE(std::regex_match(messages.shown()[0].text,
                               std::regex("Start=\\d\\d:\\d\\d:\\d\\d  End=\\d\\d:\\d\\d:\\d\\d      ")))
      << messages.shown()[0].text;
  EXPECT_EQ(messages.shown()[0].icon, platform::MsgIcon::Question);
}

TEST_F(AutoHaulTest, NodesInOrderWithWholeUnitsAndTheVirtualBlockLast) {
  Cut(0, 1, 2, 0, {{kSand, 100}});
  CarryIn(0, 5.00049, 6, 0, 20.004);   // rounded: 20.00 m³ at (5.000, 6)
  Store(0, 7, 8, 0, {{kSand, 10}}, 15);  // gives 10, takes 15
  Fill(0, 3, 4, 0, {{kFill, 60}});
  CarryOut(0, 9, 9, 0, 0.004);  // rounds to 0: not a sink
  Cut(1, 0, 0, 0, {{kSand, 5}});  // another section

  AutoHaulProblem pr;
  ASSERT_EQ(SetupHaulNodes(*p, 0, pr), 0);
  ASSERT_EQ(pr.HaulSourceCount(), 3);
  EXPECT_EQ(pr.HaulSources[0].kind, kBlockNode);
  EXPECT_EQ(pr.HaulSources[0].volume, 10000.0);
  EXPECT_EQ(pr.HaulSources[1].kind, kCarryInNode);
  EXPECT_EQ(pr.HaulSources[1].volume, 2000.0);
  EXPECT_DOUBLE_EQ(pr.HaulSources[1].X, 5.0);
  EXPECT_EQ(pr.HaulSources[2].kind, kAccumulationNode);
  EXPECT_EQ(pr.HaulSources[2].volume, 1000.0);
  // Sinks: the block, the accumulation block, then the surplus of
  // 130 - 75 = 55 m³ as the virtual last column.
  ASSERT_EQ(pr.HaulSinkCount(), 3);
  EXPECT_EQ(pr.HaulSinks[0].kind, kBlockNode);
  EXPECT_EQ(pr.HaulSinks[0].index, 1);
  EXPECT_DOUBLE_EQ(pr.HaulSinks[0].X, 3.0);
  EXPECT_EQ(pr.HaulSinks[1].kind, kAccumulationNode);
  EXPECT_EQ(pr.HaulSinks[1].volume, 1500.0);
  EXPECT_EQ(pr.HaulSinks[2].kind, kVirtualNode);
  EXPECT_EQ(pr.HaulSinks[2].volume, 5500.0);
  EXPECT_EQ(pr.HaulSupplyTotal, 13000.0);
  EXPECT_EQ(pr.HaulDemandTotal, 13000.0);

  // No sink in section 1, nothing at all in section 2.
  EXPECT_EQ(SetupHaulNodes(*p, 1, pr), -1);
  EXPECT_EQ(SetupHaulNodes(*p, 2, pr), -1);
}

TEST_F(AutoHaulTest, NodeVolumesRoundToTheNearestUnitWithHalvesDown) {
  p->Calc.Decimals[kVolume] = 1;
  Cut(0, 0, 0, 0, {{kSand, 2.25}});
  Cut(0, 0, 0, 0, {{kSand, 2.26}});
  Fill(0, 1, 0, 0, {{kFill, 4.5}});
  AutoHaulProblem pr;
  ASSERT_EQ(SetupHaulNodes(*p, 0, pr), 0);
  EXPECT_EQ(pr.HaulSources[0].volume, 22.0);
  EXPECT_EQ(pr.HaulSources[1].volume, 23.0);
  // 45 units each way: no virtual node.
  EXPECT_EQ(pr.HaulSourceCount(), 2);
  EXPECT_EQ(pr.HaulSinkCount(), 1);
}

TEST_F(AutoHaulTest, SurplusGoesToTheVirtualSinkAndShortageComesFromTheVirtualSource) {
  Cut(0, 0, 0, 0, {{kSand, 100}});
  Fill(0, 10, 0, 0, {{kFill, 60}});
  ASSERT_EQ(Run(), 0);  // no warning for the virtual cells
  auto recs = Records();
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].SinkKind, kBlockNode);
  EXPECT_DOUBLE_EQ(recs[0].Volume, 60.0);
  const AutoHaulRecord& surplus = recs[1];  // 残土
  EXPECT_EQ(surplus.SinkKind, kVirtualNode);
  EXPECT_EQ(surplus.SinkIndex, 0);
  EXPECT_DOUBLE_EQ(surplus.Volume, 40.0);
  EXPECT_DOUBLE_EQ(surplus.SinkX, 0.0);
  EXPECT_DOUBLE_EQ(surplus.SinkZ, 0.0);
  EXPECT_DOUBLE_EQ(surplus.Distance, kNoRouteDistance);
  EXPECT_DOUBLE_EQ(surplus.ItemVolume[kFill], 40.0);
  EXPECT_DOUBLE_EQ(surplus.ItemVolume[kFillTotal], 40.0);
  EXPECT_DOUBLE_EQ(surplus.ItemVolume[kSand], 40.0);
  EXPECT_EQ(surplus.DetourCount, 0);

  // The other way round.
  p = std::make_unique<Project>();
  SetUp();
  Cut(0, 0, 0, 0, {{kSoftRock1, 60}});
  Fill(0, 10, 0, 0, {{kFill, 100}});
  ASSERT_EQ(Run(), 0);
  recs = Records();
  ASSERT_EQ(recs.size(), 2u);
  const AutoHaulRecord& shortage = recs[1];  // 不足
  EXPECT_EQ(shortage.SourceKind, kVirtualNode);
  EXPECT_DOUBLE_EQ(shortage.Volume, 40.0);
  EXPECT_DOUBLE_EQ(shortage.ItemVolume[kSand], 40.0);
  EXPECT_DOUBLE_EQ(shortage.ItemVolume[kCutTotal], 40.0);
  EXPECT_DOUBLE_EQ(shortage.SourceX, 0.0);
  EXPECT_DOUBLE_EQ(recs[0].ItemVolume[kSoftRock1], 60.0);
}

TEST_F(AutoHaulTest, EachDistinctSectionIsSolvedOnceInTableOrder) {
  Section(0, 2);
  Section(1, 0);  // not a section
  Section(2, 1);
  Section(3, 2);  // again: solved once
  Cut(1, 0, 0, 0, {{kSand, 10}});
  Fill(1, 5, 0, 0, {{kFill, 10}});
  Cut(2, 0, 0, 0, {{kSand, 20}});
  Fill(2, 8, 0, 0, {{kFill, 20}});
  Cut(0, 0, 0, 0, {{kSand, 30}});  // section 0 is not registered
  Fill(0, 1, 0, 0, {{kFill, 30}});
  EXPECT_EQ(AutoHaulSectionPasses(*p), (std::vector<int32_t>{2, 1}));
  ASSERT_EQ(Run(), 0);
  const auto recs = Records();
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].Section, 2);
  EXPECT_DOUBLE_EQ(recs[0].Volume, 20.0);
  EXPECT_EQ(recs[1].Section, 1);
  EXPECT_DOUBLE_EQ(recs[1].Volume, 10.0);
}

// A wall on x = 10 from y = -50 to 50 stands between the cut block at the
// origin and the fill block at (20, 0). Only detour point 1 (5, 55) can be
// reached from the cut block and only point 0 (15, 55) from the fill block.
TEST_F(AutoHaulTest, HaulRoundAnObstacleGoesThroughTheDetourPoints) {
  Obstacle(10, -50, 10, 50);
  Detour(0, 15, 55);
  Detour(1, 5, 55);
  Cut(0, 0, 0, 0, {{kSand, 10}});
  Fill(0, 20, 0, 0, {{kFill, 10}});
  ASSERT_EQ(Run(), 0);
  const auto recs = Records();
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].DetourCount, 2);
  EXPECT_EQ(recs[0].Detour[0], 1);
  EXPECT_EQ(recs[0].Detour[1], 0);
  const double length = 2 * std::hypot(5.0, 55.0) + 10.0;
  EXPECT_DOUBLE_EQ(recs[0].Distance, std::round(length * 100) / 100);
  EXPECT_DOUBLE_EQ(recs[0].Work, std::round(10 * recs[0].Distance * 100) / 100);
}

TEST_F(AutoHaulTest, HaulWithoutRouteIsStoredStraightWithOneWarning) {
  Obstacle(10, -50, 10, 50);  // no detour point at all
  Cut(0, 0, 0, 0, {{kSand, 10}});
  Cut(0, 0, 3, 0, {{kSand, 10}});
  Fill(0, 20, 0, 0, {{kFill, 20}});
  ExpectWarning("運搬経路のない運土が見つかりました。仮に直線で結びます。");
  ASSERT_EQ(Run(), 0);
  const auto recs = Records();
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_DOUBLE_EQ(recs[0].Distance, 20.0);
  EXPECT_DOUBLE_EQ(recs[0].Work, 200.0);
  EXPECT_DOUBLE_EQ(recs[1].Distance, std::round(std::hypot(20.0, 3.0) * 100) / 100);
  EXPECT_EQ(recs[0].DetourCount, 0);
  EXPECT_EQ(messages.shown().size(), 2u);  // the warning once, then the times
}

TEST_F(AutoHaulTest, ZeroDistanceHaulWarnsOnceAndIsStored) {
  Store(0, 4, 4, 1, {{kSand, 10}}, 10);  // an accumulation block giving to itself
  ExpectWarning("運搬距離が０の運土が見つかりました。このまま計算を続けます。");
  ASSERT_EQ(Run(), 0);
  const auto recs = Records();
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].SourceKind, kAccumulationNode);
  EXPECT_EQ(recs[0].SinkKind, kAccumulationNode);
  EXPECT_DOUBLE_EQ(recs[0].Distance, 0.0);
  EXPECT_DOUBLE_EQ(recs[0].Slope, 0.0);
  EXPECT_DOUBLE_EQ(recs[0].ItemVolume[kFill], 10.0);
}

// Two cut blocks, one fill block that takes only one of them; the rest is
// surplus. The weights decide which one hauls; the record keeps the plain
// distance.
TEST_F(AutoHaulTest, ClassWeightsChangeWhichSourceHauls) {
  auto solve = [&](auto configure) {
    p = std::make_unique<Project>();
    SetUp();
    nextLine = 0;
    Cut(0, 0, 0, 0, {{kSand, 50}});      // 100 m away, 10 m below the fill
    Cut(0, 220, 0, 20, {{kSand, 50}});   // 120 m away, 10 m above it
    Fill(0, 100, 0, 10, {{kFill, 50}});
    configure();
    EXPECT_EQ(Run(), 0);
    const auto recs = Records();
    for (const auto& r : recs)
      if (r.SinkKind == kBlockNode) return std::make_pair(r.SourceIndex, r.Distance);
    return std::make_pair(-1, 0.0);
  };
  EXPECT_EQ(solve([] {}), std::make_pair(0, 100.0));
  // Short hauls (below 110 m) count double.
  EXPECT_EQ(solve([&] {
              auto& d = p->Classes.DistanceClasses;
              d.Count = 2;
              d.From[0] = 0, d.To[0] = 110, d.Weight[0] = 2.0;
              d.From[1] = 110, d.To[1] = 1000, d.Weight[1] = 1.0;
            }),
            std::make_pair(1, 120.0));
  // Uphill hauls (slope 0 % or more) count three times.
  EXPECT_EQ(solve([&] {
              auto& g = p->Classes.GradientClasses;
              g.Count = 2;
              g.From[0] = -100, g.To[0] = 0, g.Weight[0] = 1.0;
              g.From[1] = 0, g.To[1] = 100, g.Weight[1] = 3.0;
            }),
            std::make_pair(1, 120.0));
}

TEST_F(AutoHaulTest, RecordsSplitTheHaulOverTheSoilItemsLeftInTheBlock) {
  Cut(0, 0, 0, 0, {{kSand, 30}, {kSoftRock1, 10}});
  Fill(0, 10, 0, 0, {{kTreadSettlement, 5}, {kFill, 15}});  // nearer: served first
  Fill(0, 20, 0, 0, {{kFill, 12}});
  ASSERT_EQ(Run(), 0);
  const auto recs = Records();
  ASSERT_EQ(recs.size(), 3u);  // and 8 m³ surplus
  EXPECT_DOUBLE_EQ(recs[0].Volume, 20.0);
  EXPECT_DOUBLE_EQ(recs[0].ItemVolume[kSand], 15.0);
  EXPECT_DOUBLE_EQ(recs[0].ItemVolume[kSoftRock1], 5.0);
  EXPECT_DOUBLE_EQ(recs[0].ItemVolume[kTreadSettlement], 5.0);
  EXPECT_DOUBLE_EQ(recs[0].ItemVolume[kFill], 15.0);
  EXPECT_DOUBLE_EQ(recs[0].ItemWork[kSand], 150.0);
  EXPECT_DOUBLE_EQ(recs[0].ItemWork[kCutTotal], 200.0);
  EXPECT_DOUBLE_EQ(recs[0].ItemWork[kFillTotal], 200.0);
  // The second haul splits 12 m³ over the 15 and 5 left: 9 and 3.
  EXPECT_DOUBLE_EQ(recs[1].Volume, 12.0);
  EXPECT_DOUBLE_EQ(recs[1].ItemVolume[kSand], 9.0);
  EXPECT_DOUBLE_EQ(recs[1].ItemVolume[kSoftRock1], 3.0);
  // The surplus takes the 6 and 2 still there.
  EXPECT_EQ(recs[2].SinkKind, kVirtualNode);
  EXPECT_DOUBLE_EQ(recs[2].ItemVolume[kSand], 6.0);
  EXPECT_DOUBLE_EQ(recs[2].ItemVolume[kSoftRock1], 2.0);
  for (const auto& r : recs) ExpectItemsAddUp(r);
}

// Blocks with mixed soil items in a field: every record's items add up to
// its volume and every node hauls exactly its volume.
TEST_F(AutoHaulTest, RecordsConserveEveryNodesVolume) {
  for (int k = 0; k < 6; ++k) {
    Cut(0, 13.0 * k, 7.0 * (k % 3), 1.0 * k,
        {{kSand, 10.37 + k}, {kSoftRock1, 3.11 * k}, {kHardRock, 0.5}, {kTopsoil, 1.25}});
  }
  for (int k = 0; k < 5; ++k) {
    Fill(0, 11.0 * k + 4, 30.0 - 5 * k, 2.0, {{kTreadSettlement, 1.3}, {kConsolidation, 0.77 * k}, {kFill, 14.9}});
  }
  CarryIn(0, 70, 20, 1, 12.346);
  CarryOut(0, -10, 5, 0, 9.99);
  ASSERT_EQ(Run(), 0);
  const auto recs = Records();
  std::vector<double> given(p->BlockCount), taken(p->BlockCount);
  double carriedIn = 0, carriedOut = 0;
  for (const auto& r : recs) {
    ExpectItemsAddUp(r);
    EXPECT_GT(r.Volume, 0.0);
    if (r.SourceKind == kBlockNode) given[r.SourceIndex] += r.Volume;
    if (r.SourceKind == kCarryInNode) carriedIn += r.Volume;
    if (r.SinkKind == kBlockNode) taken[r.SinkIndex] += r.Volume;
    if (r.SinkKind == kCarryOutNode) carriedOut += r.Volume;
  }
  for (int k = 0; k < p->BlockCount; ++k) {
    const BlockRecord& b = p->BlockRemainingTable[k];
    EXPECT_NEAR(given[k], std::round(b.Volume[kCutTotal] * 100) / 100, 1e-9) << k;
    EXPECT_NEAR(taken[k], std::round(b.Volume[kFillTotal] * 100) / 100, 1e-9) << k;
  }
  EXPECT_NEAR(carriedIn, 12.35, 1e-9);
  EXPECT_NEAR(carriedOut, 9.99, 1e-9);
}

TEST_F(AutoHaulTest, SlopeInDegrees) {
  p->Calc.GradientUnit = 1;
  Cut(0, 0, 0, 5, {{kSand, 1}});
  Fill(0, 100, 0, 15, {{kFill, 1}});
  ASSERT_EQ(Run(), 0);
  ASSERT_EQ(p->AutoHaulCount, 1);
  EXPECT_DOUBLE_EQ(p->AutoHaulTable[0].Slope, 5.71);  // atan2(10, 100) = 5.7106°
}

// Soil moved by hand is taken out of the remaining tables before the
// automatic haul, even when a block calculation has just reset them.
TEST_F(AutoHaulTest, ManualHaulsAreTakenOutFirst) {
  const int a = Cut(0, 0, 0, 0, {{kSand, 100}});
  const int b = Fill(0, 10, 0, 0, {{kFill, 100}});
  p->Calc.ManualHaulOn = 1;
  ManualHaulRecord m;
  m.SourceKind = kBlockNode, m.SourceIndex = a;
  m.SinkKind = kBlockNode, m.SinkIndex = b;
  m.Volume = 60;
  m.ItemVolume[kSand] = m.ItemVolume[kCutTotal] = 60;
  m.ItemVolume[kFill] = m.ItemVolume[kFillTotal] = 60;
  ASSERT_GE(PutManualHaul(*p, -1, m), 0);
  ManualHaulRecord stale = m;  // points past the block table: left out
  stale.SourceIndex = 57;
  ASSERT_GE(PutManualHaul(*p, -1, stale), 0);

  ASSERT_EQ(Run(), 0);
  ASSERT_EQ(p->AutoHaulCount, 1);
  EXPECT_DOUBLE_EQ(p->AutoHaulTable[0].Volume, 40.0);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[a].CutTotal, 40.0);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[b].FillTotal, 40.0);
  EXPECT_EQ(p->ManualHaulCount, 2);  // the records themselves are kept

  // Run again: the manual haul is not taken twice.
  ASSERT_EQ(Run(), 0);
  EXPECT_DOUBLE_EQ(p->AutoHaulTable[0].Volume, 40.0);
}

TEST_F(AutoHaulTest, RefusalsChangeNothing) {
  Cut(0, 0, 0, 0, {{kSand, 10}});
  Fill(0, 5, 0, 0, {{kFill, 10}});
  AutoHaulRecord old;
  old.Volume = 123;
  PutAutoHaul(*p, -1, old);

  // Switched off: -1 and no message.
  p->Calc.AutoHaulOn = 0;
  EXPECT_EQ(CalcAutoHaul(*p, 0), -1);
  p->Calc.AutoHaulOn = 1;

  // A class weight of 0.
  p->Classes.DistanceClasses.Count = 1;
  p->Classes.DistanceClasses.To[0] = 100;
  p->Classes.DistanceClasses.Weight[0] = 0;
  messages.Expect(MsgResult::Ok, "運搬距離", "ｴﾗｰ");
  EXPECT_EQ(CalcAutoHaul(*p, 0), -1);
  p->Classes.DistanceClasses.Weight[0] = 1;

  // The high-precision question declined.
  messages.Expect(MsgResult::No, "自動運土計算(高精度)は計算時間が掛かります。よろしいですか？", "確認");
  EXPECT_EQ(CalcAutoHaul(*p, kAutoHaulHighPrecision), 0);

  EXPECT_EQ(doubles.progress.showCount(), 0);
  ASSERT_EQ(p->AutoHaulCount, 1);
  EXPECT_DOUBLE_EQ(p->AutoHaulTable[0].Volume, 123.0);

  // Accepted, it runs; any other mode runs the same way without asking.
  messages.Expect(MsgResult::Yes, "高精度", "確認");
  EXPECT_EQ(Run(kAutoHaulHighPrecision), 0);
  EXPECT_EQ(p->AutoHaulCount, 1);
  EXPECT_DOUBLE_EQ(p->AutoHaulTable[0].Volume, 10.0);
  EXPECT_EQ(Run(7), 0);
  EXPECT_EQ(doubles.progress.Line1History()[doubles.progress.Line1History().size() - 3],
            "自動運土の計算中です　[loop:  1回]");
}

TEST_F(AutoHaulTest, ASectionTooLargeForMemoryIsRefusedBeforeAnythingChanges) {
  const int n = 5001;  // 5001 x 5001 cells
  SetBlockCapacity(*p, 2 * n + 16);
  for (int k = 0; k < n; ++k) {
    Cut(0, k, 0, 0, {{kSand, 1}});
    Fill(0, k, 1, 0, {{kFill, 1}});
  }
  AutoHaulRecord old;
  PutAutoHaul(*p, -1, old);
  messages.Expect(MsgResult::Ok, "5001×5001", "ｴﾗｰ");
  EXPECT_EQ(CalcAutoHaul(*p, 0), -1);
  EXPECT_EQ(p->AutoHaulCount, 1);
}

// The route of a record, from a network whose path between points 2 and 5
// runs 2 -> 7 -> 5: a haul entering at 5 and leaving at 2 lists 5, 7, 2.
// A path too long for the record is refused as no route.
TEST_F(AutoHaulTest, RecordRouteReadsTheNetworkPathInTravelOrder) {
  for (int k : {2, 5, 7}) Detour(k, k, 0);
  p->DetourDistance[2][5] = 40;
  p->DetourHopCount[2][5] = 1;
  p->DetourPath[2][5] = {7};
  Cut(0, 0, 0, 0, {{kSand, 3}});
  Fill(0, 30, 40, 0, {{kFill, 3}});

  AutoHaulProblem pr;
  ASSERT_EQ(SetupHaulNodes(*p, 0, pr), 0);
  pr.AllocateMatrices();
  pr.HaulVolumes[0] = 300;
  pr.HaulCosts[0] = 77.0;
  pr.HaulRouteFirst[0] = 5;
  pr.HaulRouteLast[0] = 2;
  HaulTableCopies copies = CopyRemainingTables(*p);
  EXPECT_EQ(WriteAutoHaulRecords(*p, pr, copies, 0), 1);
  ASSERT_EQ(p->AutoHaulCount, 1);
  EXPECT_EQ(p->AutoHaulTable[0].DetourCount, 3);
  EXPECT_EQ(std::vector<int32_t>(p->AutoHaulTable[0].Detour, p->AutoHaulTable[0].Detour + 3),
            (std::vector<int32_t>{5, 7, 2}));
  EXPECT_DOUBLE_EQ(p->AutoHaulTable[0].Distance, 77.0);

  // 119 intermediate points: 121 entries would not fit.
  p->DetourPath[2][5].assign(119, 7);
  p->DetourHopCount[2][5] = 119;
  p->AutoHaulCount = 0;
  copies = CopyRemainingTables(*p);
  ExpectWarning("運搬経路のない運土");
  EXPECT_EQ(WriteAutoHaulRecords(*p, pr, copies, 0), 1);
  EXPECT_EQ(p->AutoHaulTable[0].DetourCount, 0);
  EXPECT_DOUBLE_EQ(p->AutoHaulTable[0].Distance, 50.0);  // straight

  // A first point that is no detour point in use.
  pr.HaulRouteFirst[0] = 119;
  p->AutoHaulCount = 0;
  ExpectWarning("運搬経路のない運土");
  EXPECT_EQ(WriteAutoHaulRecords(*p, pr, copies, 0), 1);
  EXPECT_EQ(p->AutoHaulTable[0].DetourCount, 0);
}
