// Applying and giving back one manual haul on every kind of end, the refusal
// of records whose ends are gone, and the manual haul calculation: trimming
// to what is left, the split of the larger side, removal of spent and stale
// records, renumbering, and the sections a record belongs to.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "brasko/calc/ManualHaul.h"
#include "support/ManualHaulFixture.h"
#include "support/PlatformDoubles.h"

using namespace brasko;
using brasko_test::ManualHaulFixture;
using platform::MsgResult;

namespace {

class ManualHaulTest : public ManualHaulFixture {
 protected:
  double& BV(int slot, int item) { return p->BlockRemainingTable[slot].Volume[item]; }
  double& SV(int slot, int item) { return p->AccumulationRemainingTable[slot].ItemVolume[item]; }

  // The four remaining tables equal their base tables, field by field that
  // the manual haul writes.
  void ExpectRemainingEqualsBase() {
    for (int i = 0; i < p->BlockCount; ++i) {
      for (int k = 0; k < kSoilItemSlots; ++k)
        EXPECT_NEAR(p->BlockRemainingTable[i].Volume[k], p->BlockAfterHaulTable[i].Volume[k], 1e-9) << i << "/" << k;
      EXPECT_NEAR(p->BlockRemainingTable[i].CutTotal, p->BlockAfterHaulTable[i].CutTotal, 1e-9);
      EXPECT_NEAR(p->BlockRemainingTable[i].FillTotal, p->BlockAfterHaulTable[i].FillTotal, 1e-9);
    }
    for (int i = 0; i < p->CarryInCount; ++i)
      EXPECT_NEAR(p->CarryInRemainingTable[i].Volume, p->CarryInTable[i].Volume, 1e-9);
    for (int i = 0; i < p->CarryOutCount; ++i)
      EXPECT_NEAR(p->CarryOutRemainingTable[i].Volume, p->CarryOutTable[i].Volume, 1e-9);
    for (int i = 0; i < p->AccumulationCount; ++i) {
      for (int k = 0; k < kSoilItemSlots; ++k)
        EXPECT_NEAR(p->AccumulationRemainingTable[i].ItemVolume[k], p->AccumulationTable[i].ItemVolume[k], 1e-9);
      EXPECT_NEAR(p->AccumulationRemainingTable[i].InitialTotal, p->AccumulationTable[i].InitialTotal, 1e-9);
    }
  }

  platform_test::PlatformDoubles doubles;
};

// Each kind of source and sink, applied one after the other, then given back
// in reverse order: every value worked by hand, and the base again at the end.
TEST_F(ManualHaulTest, ApplyAndUndoOnEveryKindOfEnd) {
  const int b0 = Block(0, {{kSand, 100}, {kSoftRock1, 40}}, {});
  const int b1 = Block(0, {}, {{kTreadSettlement, 10}, {kFill, 90}});
  const int c0 = CarryIn(0, 70);
  const int o0 = CarryOut(0, 80);
  const int s0 = Store(0, {{kSand, 30}, {kMediumRock, 20}});
  const int s1 = Store(0, {});

  struct Step {
    const char* name;
    std::function<int()> add;
    std::function<void()> check;
  };
  const std::vector<Step> steps = {
      {"block to block", [&] { return Haul(0, b0, 0, b1, {{kSand, 50}, {kSoftRock1, 10}}, {{kTreadSettlement, 6}, {kFill, 54}}); },
       [&] {
         EXPECT_DOUBLE_EQ(BV(b0, kSand), 50);
         EXPECT_DOUBLE_EQ(BV(b0, kSoftRock1), 30);
         EXPECT_DOUBLE_EQ(BV(b0, kCutTotal), 80);
         EXPECT_DOUBLE_EQ(p->BlockRemainingTable[b0].CutTotal, 80);
         EXPECT_DOUBLE_EQ(BV(b1, kTreadSettlement), 4);
         EXPECT_DOUBLE_EQ(BV(b1, kFill), 36);
         EXPECT_DOUBLE_EQ(BV(b1, kFillTotal), 40);
         EXPECT_DOUBLE_EQ(p->BlockRemainingTable[b1].FillTotal, 40);
       }},
      {"carry-in to carry-out", [&] { return Haul(1, c0, 2, o0, {{kSand, 25}}, {{kFill, 25}}); },
       [&] {
         EXPECT_DOUBLE_EQ(p->CarryInRemainingTable[c0].Volume, 45);
         EXPECT_DOUBLE_EQ(p->CarryOutRemainingTable[o0].Volume, 55);
       }},
      {"accumulation to accumulation", [&] { return Haul(3, s0, 3, s1, {{kSand, 10}, {kMediumRock, 5}}, {{kFill, 15}}); },
       [&] {
         EXPECT_DOUBLE_EQ(SV(s0, kSand), 20);
         EXPECT_DOUBLE_EQ(SV(s0, kMediumRock), 15);
         EXPECT_DOUBLE_EQ(SV(s0, kCutTotal), 35);
         EXPECT_DOUBLE_EQ(p->AccumulationRemainingTable[s0].InitialTotal, 35);
         // The sink receives the cut items with their soil classes.
         EXPECT_DOUBLE_EQ(SV(s1, kSand), 10);
         EXPECT_DOUBLE_EQ(SV(s1, kMediumRock), 5);
         EXPECT_DOUBLE_EQ(SV(s1, kCutTotal), 15);
         EXPECT_DOUBLE_EQ(SV(s1, kFill), 0);
       }},
      {"block to accumulation", [&] { return Haul(0, b0, 3, s1, {{kSand, 20}}, {{kFill, 20}}); },
       [&] {
         EXPECT_DOUBLE_EQ(BV(b0, kSand), 30);
         EXPECT_DOUBLE_EQ(SV(s1, kSand), 30);
         EXPECT_DOUBLE_EQ(p->AccumulationRemainingTable[s1].InitialTotal, 35);
       }},
      {"accumulation to block, unknown kinds read as accumulation",
       [&] { return Haul(7, s0, 9, s1, {{kSand, 5}}, {{kFill, 5}}); },
       [&] {
         EXPECT_DOUBLE_EQ(SV(s0, kSand), 15);
         EXPECT_DOUBLE_EQ(SV(s1, kSand), 35);
       }},
  };
  std::vector<int> slots;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    const int slot = s.add();
    ASSERT_GE(slot, 0);
    EXPECT_EQ(ApplyManualHaul(*p, slot), 0);
    s.check();
    slots.push_back(slot);
  }
  for (auto it = slots.rbegin(); it != slots.rend(); ++it) EXPECT_EQ(UndoManualHaul(*p, *it), 0);
  ExpectRemainingEqualsBase();
}

// Giving back a haul into an accumulation block after a later haul took
// that soil away again is the exact reverse of applying it: the block shows
// the shortfall (below zero) instead of soil that was never there, and the
// next calculation trims the later haul.
TEST_F(ManualHaulTest, UndoIsTheExactReverseEvenWhenTheSoilMovedOn) {
  const int b = Block(0, {{kSand, 50}}, {});
  const int f = Block(0, {}, {{kFill, 50}});
  const int s = Store(0, {});
  const int in = Haul(0, b, 3, s, {{kSand, 20}}, {{kFill, 20}});
  const int out = Haul(3, s, 0, f, {{kSand, 20}}, {{kFill, 20}});
  ASSERT_EQ(ApplyManualHaul(*p, in), 0);
  ASSERT_EQ(ApplyManualHaul(*p, out), 0);
  EXPECT_DOUBLE_EQ(SV(s, kSand), 0);

  ASSERT_EQ(UndoManualHaul(*p, in), 0);
  EXPECT_DOUBLE_EQ(SV(s, kSand), -20);
  ASSERT_EQ(DeleteManualHaul(*p, in), 0);

  ASSERT_EQ(CalcManualHaul(*p), 0);
  EXPECT_EQ(p->ManualHaulCount, 0);  // nothing left to take from the accumulation block
  ExpectRemainingEqualsBase();
}

// A record is applied or given back only while both its ends exist in its
// section and the section takes part; otherwise nothing is read or changed.
TEST_F(ManualHaulTest, ApplyAndUndoRefuseRecordsThatDoNotTakePart) {
  Section(0, 1);
  Section(1, 2);
  const int b1 = Block(1, {{kSand, 10}}, {{kFill, 10}});
  const int b2 = Block(2, {{kSand, 10}}, {{kFill, 10}});
  CarryIn(1, 10);
  struct Case {
    const char* name;
    int sourceKind, source, sinkKind, sink, section;
  };
  const Case cases[] = {
      {"source past the block table", 0, 5, 0, b1, 1},
      {"negative source", 0, -1, 0, b1, 1},
      {"sink past the carry-out table", 0, b1, 2, 0, 1},
      {"carry-in slot past its table", 1, 3, 0, b1, 1},
      {"accumulation slot past its table", 3, 0, 0, b1, 1},
      {"sink in another section", 0, b1, 0, b2, 1},
      {"section not registered", 0, b1, 0, b1, 3},
      {"section 0 while sections exist", 0, b1, 0, b1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int slot = Haul(c.sourceKind, c.source, c.sinkKind, c.sink, {{kSand, 5}}, {{kFill, 5}}, c.section);
    EXPECT_FALSE(ManualHaulTakesPart(*p, p->ManualHaulTable[slot]));
    EXPECT_EQ(ApplyManualHaul(*p, slot), -1);
    EXPECT_EQ(UndoManualHaul(*p, slot), -1);
    ExpectRemainingEqualsBase();
  }
  EXPECT_EQ(ApplyManualHaul(*p, -1), -1);
  EXPECT_EQ(ApplyManualHaul(*p, p->ManualHaulCount), -1);
  EXPECT_EQ(UndoManualHaul(*p, p->ManualHaulCount), -1);
  ExpectRemainingEqualsBase();
}

TEST_F(ManualHaulTest, CalculationRefusesSilentlyWhenOffOrEmpty) {
  const int a = Block(0, {{kSand, 10}}, {});
  const int f = Block(0, {}, {{kFill, 10}});
  p->AutoHaulCount = 3;
  EXPECT_EQ(CalcManualHaul(*p), -1);  // no record
  Haul(0, a, 0, f, {{kSand, 5}}, {{kFill, 5}});
  p->Calc.ManualHaulOn = 0;
  EXPECT_EQ(CalcManualHaul(*p), -1);
  EXPECT_EQ(RecomputeManualHaul(*p), -1);
  EXPECT_EQ(p->AutoHaulCount, 3);
  EXPECT_EQ(doubles.progress.showCount(), 0);
  EXPECT_TRUE(doubles.messages.shown().empty());
  ExpectRemainingEqualsBase();
}

// The case worked by hand. Block A holds sand 30 and soft rock 10; the first
// haul asks sand 50 and soft rock 10 with fill 12 + 48 over 100 m. Sand is
// trimmed to 30, the cut total to 40, Volume becomes 40 and the fill side is
// scaled from 60 to 40 with a running remainder: 12 x 40 / 60 = 8, then
// 48 x 32 / 48 = 32. A second haul from A finds nothing left and goes; a
// record whose source is gone goes too (and the user is told); the kept
// records are renumbered run by run of section and group.
TEST_F(ManualHaulTest, CalculationTrimsSplitsDropsAndRenumbers) {
  const int a = Block(0, {{kSand, 30}, {kSoftRock1, 10}}, {});
  const int b = Block(0, {{kSand, 10}}, {});
  const int f = Block(0, {}, {{kTreadSettlement, 20}, {kFill, 80}});
  Haul(0, a, 0, f, {{kSand, 50}, {kSoftRock1, 10}}, {{kTreadSettlement, 12}, {kFill, 48}}, 0, 1, 1, 100);
  Haul(0, a, 0, f, {{kSand, 5}}, {{kFill, 5}}, 0, 1, 2, 10);    // nothing left in A
  Haul(0, b, 0, f, {{kSand, 4}}, {{kFill, 4}}, 0, 2, 1, 10);    // group 2
  Haul(0, b, 0, f, {{kSand, 3}}, {{kFill, 3}}, 0, 1, 3, 10);    // group 1 again
  Haul(0, 99, 0, f, {{kSand, 3}}, {{kFill, 3}}, 0, 1, 4, 10);   // source gone
  Haul(0, b, 0, f, {{kSand, 2}}, {{kFill, 2}}, 0, 1, 5, 10);
  p->AutoHaulCount = 4;
  doubles.messages.Expect(MsgResult::Ok, "1件削除", "ﾒｯｾｰｼﾞ");

  ASSERT_EQ(CalcManualHaul(*p), 0);

  EXPECT_EQ(p->AutoHaulCount, 0);
  EXPECT_EQ(doubles.progress.Line1History().front(), "手動運土の計算中です");
  EXPECT_EQ(doubles.progress.showCount(), 1);
  EXPECT_FALSE(doubles.progress.IsShown());

  ASSERT_EQ(p->ManualHaulCount, 4);
  const ManualHaulRecord& r = p->ManualHaulTable[0];
  EXPECT_DOUBLE_EQ(r.ItemVolume[kSand], 30);
  EXPECT_DOUBLE_EQ(r.ItemVolume[kSoftRock1], 10);
  EXPECT_DOUBLE_EQ(r.ItemVolume[kCutTotal], 40);
  EXPECT_DOUBLE_EQ(r.ItemVolume[kTreadSettlement], 8);
  EXPECT_DOUBLE_EQ(r.ItemVolume[kConsolidation], 0);
  EXPECT_DOUBLE_EQ(r.ItemVolume[kFill], 32);
  EXPECT_DOUBLE_EQ(r.ItemVolume[kFillTotal], 40);
  EXPECT_DOUBLE_EQ(r.Volume, 40);
  EXPECT_DOUBLE_EQ(r.Work, 4000);
  EXPECT_DOUBLE_EQ(r.Distance, 100);  // the stored distance is kept
  EXPECT_DOUBLE_EQ(r.ItemWork[kSand], 3000);
  EXPECT_DOUBLE_EQ(r.ItemWork[kSoftRock1], 1000);
  EXPECT_DOUBLE_EQ(r.ItemWork[kCutTotal], 4000);
  EXPECT_DOUBLE_EQ(r.ItemWork[kTreadSettlement], 800);
  EXPECT_DOUBLE_EQ(r.ItemWork[kFill], 3200);
  EXPECT_DOUBLE_EQ(r.ItemWork[kFillTotal], 4000);

  // (group, order) of the kept records, in table order.
  const std::pair<int, int> kept[] = {{1, 1}, {2, 1}, {1, 1}, {1, 2}};
  const double sand[] = {30, 4, 3, 2};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(p->ManualHaulTable[i].Group, kept[i].first) << i;
    EXPECT_EQ(p->ManualHaulTable[i].Order, kept[i].second) << i;
    EXPECT_DOUBLE_EQ(p->ManualHaulTable[i].ItemVolume[kSand], sand[i]) << i;
  }

  // A and B are spent; F took 40 + 4 + 3 + 2.
  EXPECT_DOUBLE_EQ(BV(a, kCutTotal), 0);
  EXPECT_DOUBLE_EQ(BV(b, kSand), 1);
  EXPECT_DOUBLE_EQ(BV(f, kTreadSettlement), 12);
  EXPECT_DOUBLE_EQ(BV(f, kFill), 80 - 32 - 9);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[f].FillTotal, 100 - 49);

  // A second run changes nothing and renumbers nothing.
  const TableArray<ManualHaulRecord> before(p->ManualHaulTable.begin(), p->ManualHaulTable.begin() + 4);
  ASSERT_EQ(CalcManualHaul(*p), 0);
  ASSERT_EQ(p->ManualHaulCount, 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(p->ManualHaulTable[i].Order, before[i].Order);
    EXPECT_DOUBLE_EQ(p->ManualHaulTable[i].Volume, before[i].Volume);
  }
  EXPECT_DOUBLE_EQ(BV(b, kSand), 1);
}

// What a carry-in source and an accumulation sink offer: only 土砂 comes out
// of a carry-in block, only 盛土 goes into an accumulation block.
TEST_F(ManualHaulTest, CarryInOffersSandOnlyAndAccumulationTakesFillOnly) {
  const int c = CarryIn(0, 100);
  const int f = Block(0, {}, {{kFill, 100}});
  const int b = Block(0, {{kSand, 50}}, {});
  const int s = Store(0, {});
  Haul(1, c, 0, f, {{kSand, 20}, {kSoftRock1, 10}}, {{kFill, 30}}, 0, 1, 1, 10);
  Haul(0, b, 3, s, {{kSand, 10}}, {{kTreadSettlement, 3}, {kConsolidation, 2}, {kFill, 5}}, 0, 1, 2, 10);

  ASSERT_EQ(CalcManualHaul(*p), 0);
  ASSERT_EQ(p->ManualHaulCount, 2);
  const ManualHaulRecord& in = p->ManualHaulTable[0];
  EXPECT_DOUBLE_EQ(in.ItemVolume[kSand], 20);
  EXPECT_DOUBLE_EQ(in.ItemVolume[kSoftRock1], 0);
  EXPECT_DOUBLE_EQ(in.Volume, 20);
  EXPECT_DOUBLE_EQ(in.ItemVolume[kFill], 20);  // 30 scaled down to the volume
  EXPECT_DOUBLE_EQ(in.ItemWork[kFillTotal], 200);
  EXPECT_DOUBLE_EQ(p->CarryInRemainingTable[c].Volume, 80);
  EXPECT_DOUBLE_EQ(BV(f, kFill), 80);

  const ManualHaulRecord& st = p->ManualHaulTable[1];
  EXPECT_DOUBLE_EQ(st.ItemVolume[kTreadSettlement], 0);
  EXPECT_DOUBLE_EQ(st.ItemVolume[kConsolidation], 0);
  EXPECT_DOUBLE_EQ(st.ItemVolume[kFill], 5);
  EXPECT_DOUBLE_EQ(st.Volume, 5);
  EXPECT_DOUBLE_EQ(st.ItemVolume[kSand], 5);  // the cut side follows the fill
  EXPECT_DOUBLE_EQ(SV(s, kSand), 5);
  EXPECT_DOUBLE_EQ(BV(b, kSand), 45);
}

// With sections registered (1, 2 and 1 again): records of section 0 and of
// an unregistered section stay without taking anything; a record whose
// block now lies in another section is removed.
TEST_F(ManualHaulTest, CalculationBySection) {
  Section(0, 1);
  Section(1, 2);
  Section(2, 1);
  const int a1 = Block(1, {{kSand, 10}}, {});
  const int f1 = Block(1, {}, {{kFill, 10}});
  const int a2 = Block(2, {{kSand, 10}}, {});
  const int f2 = Block(2, {}, {{kFill, 10}});
  Haul(0, a1, 0, f1, {{kSand, 4}}, {{kFill, 4}}, 0);
  Haul(0, a1, 0, f1, {{kSand, 6}}, {{kFill, 6}}, 1);
  Haul(0, a2, 0, f1, {{kSand, 5}}, {{kFill, 5}}, 2);  // sink in section 1
  Haul(0, a2, 0, f2, {{kSand, 7}}, {{kFill, 7}}, 2);
  Haul(0, a2, 0, f2, {{kSand, 1}}, {{kFill, 1}}, 3);
  doubles.messages.Expect(MsgResult::Ok, "1件");

  ASSERT_EQ(CalcManualHaul(*p), 0);
  ASSERT_EQ(p->ManualHaulCount, 4);
  const int sections[] = {0, 1, 2, 3};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p->ManualHaulTable[i].Section, sections[i]);
  EXPECT_DOUBLE_EQ(BV(a1, kSand), 4);  // only the section-1 record took its soil
  EXPECT_DOUBLE_EQ(BV(f1, kFill), 4);
  EXPECT_DOUBLE_EQ(BV(a2, kSand), 3);
  EXPECT_DOUBLE_EQ(BV(f2, kFill), 3);
}

TEST_F(ManualHaulTest, EveryRecordSpentEmptiesTheTable) {
  const int a = Block(0, {}, {});
  const int f = Block(0, {}, {{kFill, 10}});
  Haul(0, a, 0, f, {{kSand, 4}}, {{kFill, 4}});
  Haul(0, a, 0, f, {{kSand, 6}}, {{kFill, 6}});
  ASSERT_EQ(CalcManualHaul(*p), 0);
  EXPECT_EQ(p->ManualHaulCount, 0);
  EXPECT_TRUE(doubles.messages.shown().empty());  // spent records go silently
  ExpectRemainingEqualsBase();
}

// Equal totals after trimming: the items stay as trimmed, no split.
TEST_F(ManualHaulTest, EqualTotalsAfterTrimmingAreNotSplit) {
  const int a = Block(0, {{kSand, 7}, {kSoftRock1, 3}}, {});
  const int f = Block(0, {}, {{kTreadSettlement, 2}, {kFill, 8}});
  Haul(0, a, 0, f, {{kSand, 9}, {kSoftRock1, 3}}, {{kTreadSettlement, 4}, {kFill, 8}}, 0, 1, 1, 10);
  ASSERT_EQ(CalcManualHaul(*p), 0);
  const ManualHaulRecord& r = p->ManualHaulTable[0];
  EXPECT_DOUBLE_EQ(r.ItemVolume[kSand], 7);
  EXPECT_DOUBLE_EQ(r.ItemVolume[kSoftRock1], 3);
  EXPECT_DOUBLE_EQ(r.ItemVolume[kTreadSettlement], 2);
  EXPECT_DOUBLE_EQ(r.ItemVolume[kFill], 8);
  EXPECT_DOUBLE_EQ(r.Volume, 10);
  EXPECT_DOUBLE_EQ(r.Work, 100);
}

// The rebuild without the command keeps every record as it is, leaves out
// the ones that do not take part and lets an over-haul show below zero.
TEST_F(ManualHaulTest, RecomputeKeepsRecordsAndAppliesThoseThatTakePart) {
  const int a = Block(0, {{kSand, 10}}, {});
  const int f = Block(0, {}, {{kFill, 30}});
  Haul(0, a, 0, f, {{kSand, 25}}, {{kFill, 25}});
  Haul(0, 42, 0, f, {{kSand, 5}}, {{kFill, 5}});
  p->AutoHaulCount = 2;
  ASSERT_EQ(RecomputeManualHaul(*p), 0);
  EXPECT_EQ(p->ManualHaulCount, 2);
  EXPECT_DOUBLE_EQ(p->ManualHaulTable[0].ItemVolume[kSand], 25);
  EXPECT_DOUBLE_EQ(BV(a, kSand), -15);
  EXPECT_DOUBLE_EQ(BV(f, kFill), 5);
  EXPECT_EQ(p->AutoHaulCount, 0);
  EXPECT_EQ(doubles.progress.showCount(), 0);
  EXPECT_TRUE(doubles.messages.shown().empty());
}

TEST_F(ManualHaulTest, HaulsRemovedWithTheirCarryBlockGiveTheirSoilBack) {
  const int in = CarryIn(0, 40);
  const int f = Block(0, {}, {{kFill, 30}});
  const int h = Haul(1, in, 0, f, {{kSand, 20}}, {{kFill, 20}});
  ASSERT_EQ(ApplyManualHaul(*p, h), 0);
  ASSERT_DOUBLE_EQ(BV(f, kFill), 10);
  int32_t removed = 0;
  ASSERT_EQ(DeleteCarryInBlock(*p, in, &removed), 0);
  ASSERT_EQ(removed, 1);
  ASSERT_EQ(p->ManualHaulCount, 0);
  RecomputeManualHaul(*p);
  EXPECT_DOUBLE_EQ(BV(f, kFill), 30);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[f].FillTotal, 30);
}

}  // namespace
