// The rule every manual-haul operation keeps: after any sequence of new
// hauls, corrections (accepted or abandoned), over-hauls, stale records,
// removals one by one, by group, by section and of everything, rebuilds and
// the calculation command, each remaining record equals its base record
// minus the effect of the haul records that take part, per soil item.
// A fixed seed makes the sequence the same on every run.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "brasko/calc/ManualHaul.h"
#include "brasko/app/ManualHaulEntry.h"
#include "brasko/calc/ManualHaulGroups.h"
#include "support/ManualHaulInvariant.h"
#include "support/PlatformDoubles.h"

using namespace brasko;
using brasko_test::ManualHaulInvariantFixture;

namespace {

struct End {
  int kind;
  int slot;
};

class ManualHaulInvariantTest : public ManualHaulInvariantFixture {
 protected:
  // Sections 1 and 2 are registered before any block uses them. Random steps run into refusals, so
  // an unexpected message is answered with Ok instead of failing the test.
  void SetUp() override {
    ManualHaulInvariantFixture::SetUp();
    doubles.messages.AnswerUnexpectedWith(platform::MsgResult::Ok);
    Section(0, 1);
    Section(1, 2);
  }

  // Returns a value in [0, n), so n must not be zero; callers check counts or list sizes first.
  uint32_t Next(uint32_t n) { return static_cast<uint32_t>(rng() % n); }
  // Next(most * 4 + 1) gives 0 to most * 4, so Amount(60) is one of 0, 0.25, ..., 60. Quarters add
  // up exactly in binary floating point.
  double Amount(int most) { return double(Next(uint32_t(most) * 4 + 1)) / 4.0; }  // multiples of 0.25

  // Each of sections 1 and 2 gets four blocks holding cut and fill items, one carry-in, one
  // carry-out, an accumulation holding sand and medium rock, and an empty accumulation.
  void Build() {
    for (int s = 1; s <= 2; ++s) {
      for (int i = 0; i < 4; ++i) {
        Block(s, {{kSand, Amount(60)}, {kSoftRock1, Amount(20)}, {kTopsoil, Amount(10)}, {kStructure, Amount(5)}},
              {{kTreadSettlement, Amount(5)}, {kConsolidation, Amount(5)}, {kFill, Amount(60)}}, 10.0 * i, 5.0 * s,
              1, 10.0 * i + 3, 5.0 * s + 2, 2);
      }
      CarryIn(s, Amount(80), 50, 10.0 * s, 3);
      CarryOut(s, Amount(80), 60, 10.0 * s, 1);
      Store(s, {{kSand, Amount(30)}, {kMediumRock, Amount(15)}}, 70, 10.0 * s, 2);
      Store(s, {}, 80, 10.0 * s, 2);
    }
  }

  // Blocks and accumulations can be either end of a haul. Sources add carry-ins and Sinks add
  // carry-outs, each listed in table order.
  std::vector<End> Sources(int s) const {
    std::vector<End> v;
    for (int i = 0; i < p->BlockCount; ++i)
      if (p->BlockAfterHaulTable[i].Section == s) v.push_back({kBlockNode, i});
    for (int i = 0; i < p->CarryInCount; ++i)
      if (p->CarryInTable[i].Section == s) v.push_back({kCarryInNode, i});
    for (int i = 0; i < p->AccumulationCount; ++i)
      if (p->AccumulationTable[i].Section == s) v.push_back({kAccumulationNode, i});
    return v;
  }
  std::vector<End> Sinks(int s) const {
    std::vector<End> v;
    for (int i = 0; i < p->BlockCount; ++i)
      if (p->BlockAfterHaulTable[i].Section == s) v.push_back({kBlockNode, i});
    for (int i = 0; i < p->CarryOutCount; ++i)
      if (p->CarryOutTable[i].Section == s) v.push_back({kCarryOutNode, i});
    for (int i = 0; i < p->AccumulationCount; ++i)
      if (p->AccumulationTable[i].Section == s) v.push_back({kAccumulationNode, i});
    return v;
  }

  // A record as the pick handler appends it: ends, section, group, order.
  int AppendPicked(int s, int group) {
    const std::vector<End> from = Sources(s), to = Sinks(s);
    End a = from[Next(uint32_t(from.size()))], b = to[Next(uint32_t(to.size()))];
    // Sinks lists the section's blocks first, and Build gives each section four of them, so
    // to.front() is a block. A haul therefore never runs from an accumulation into itself.
    if (a.kind == kAccumulationNode && b.kind == kAccumulationNode && a.slot == b.slot) b = to.front();  // a block
    ManualHaulRecord m;
    m.SourceKind = a.kind, m.SourceIndex = a.slot;
    m.SinkKind = b.kind, m.SinkIndex = b.slot;
    m.Section = s, m.Group = group, m.Order = NextManualHaulOrder(*p, s, group);
    return PutManualHaul(*p, -1, m);
  }

  // Either a typed total is capped by LimitHaulTotal and spread over the layers, or one layer is
  // typed and capped by LimitHaulLayerVolume. A carry-in source only offers layer 1, so it always
  // takes the single-layer path on layer 1.
  void NewHaul() {
    const int s = 1 + int(Next(2));
    const int idx = AppendPicked(s, 1 + int(Next(3)));
    // A negative index means PutManualHaul refused the record, and there is nothing to enter.
    if (idx < 0) return;
    p->HaulDistributionMethod = int32_t(Next(2));
    ManualHaulEntry e;
    ASSERT_EQ(BeginManualHaulEntry(*p, idx, 0, e), 0);
    if (Next(2) == 0 && e.SourceKind != kCarryInNode) {
      DistributeHaulVolume(*p, e, LimitHaulTotal(*p, e, Amount(40)));
    } else {
      const int n = e.SourceKind == kCarryInNode ? 1 : 1 + int(Next(13));
      // std::to_string writes six decimals, so 2.25 becomes "2.250000", which the layer field must
      // parse.
      ChangeHaulLayerText(*p, e, n, std::to_string(Amount(10)));
      LimitHaulLayerVolume(*p, e, n);
    }
    // Close is called whatever Finish returned, so each path through the dialog ends the way the
    // window would end it.
    const int r = FinishManualHaulEntry(*p, e);
    CloseManualHaulEntry(*p, e);
    if (r < 0) {
      DeleteManualHaul(*p, idx);  // the pick handler removes a haul not accepted
    } else {
      MoveManualHaulIntoOrder(*p, idx);
    }
  }

  void Correct() {
    if (p->ManualHaulCount == 0) return;
    const int idx = int(Next(uint32_t(p->ManualHaulCount)));
    ManualHaulEntry e;
    // Begin refuses stale records before giving anything back, so returning here leaves the tables
    // as they were.
    if (BeginManualHaulEntry(*p, idx, 1, e) != 0) return;  // refused: nothing was changed
    // The three branches cover an abandoned correction, a new total and OK without a change. Close
    // then either re-applies the original haul or does nothing.
    switch (Next(3)) {
      case 0:
        break;  // abandoned
      case 1:
        if (e.SourceKind != kCarryInNode) DistributeHaulVolume(*p, e, LimitHaulTotal(*p, e, Amount(40)));
        FinishManualHaulEntry(*p, e);
        break;
      default:
        FinishManualHaulEntry(*p, e);  // OK without a change
        break;
    }
    CloseManualHaulEntry(*p, e);
  }

  // A caller that applies more than is left: allowed, shows below zero.
  void OverHaul() {
    const int s = 1 + int(Next(2));
    const int idx = AppendPicked(s, 4);
    if (idx < 0) return;
    ManualHaulRecord& m = p->ManualHaulTable[idx];
    // 500 is beyond any amount Build gives a source or a sink, so the remaining tables go below
    // zero. The invariant must still hold for them.
    m.ItemVolume[kSand] = m.ItemVolume[kCutTotal] = 500;
    m.ItemVolume[kFill] = m.ItemVolume[kFillTotal] = 500;
    m.Volume = 500;
    ASSERT_EQ(ApplyManualHaul(*p, idx), 0);
  }

  // Records that must never take part: a gone end, a section not registered.
  void Outsider() {
    ManualHaulRecord m;
    // Section 1 records name block slots 90 to 94, far past the eight blocks Build makes. Section
    // 3 is never registered. Either way ApplyManualHaul must refuse with -1.
    m.Section = Next(2) == 0 ? 1 : 3;
    m.SourceKind = kBlockNode;
    m.SourceIndex = m.Section == 1 ? 90 + int(Next(5)) : 0;
    m.SinkKind = kCarryOutNode;
    m.SinkIndex = 0;
    m.ItemVolume[kSand] = m.ItemVolume[kCutTotal] = 3;
    m.ItemVolume[kFill] = m.ItemVolume[kFillTotal] = 3;
    m.Volume = 3;
    m.Group = 1;
    const int idx = PutManualHaul(*p, -1, m);
    EXPECT_EQ(ApplyManualHaul(*p, idx), -1);
  }

  // After the calculation nothing is taken beyond what was there.
  void ExpectNothingBelowZero() {
    // Only checked after a successful CalcManualHaul, because over-hauls may leave negatives at
    // other times.
    for (int i = 0; i < p->BlockCount; ++i)
      for (int k : {int(kSand), int(kSoftRock1), int(kTopsoil), int(kStructure), int(kFill), int(kCutTotal),
                    int(kFillTotal)})
        ASSERT_GE(p->BlockRemainingTable[i].Volume[k], -kTol) << "block " << i << " item " << k;
    for (int i = 0; i < p->CarryInCount; ++i) ASSERT_GE(p->CarryInRemainingTable[i].Volume, -kTol);
    for (int i = 0; i < p->CarryOutCount; ++i) ASSERT_GE(p->CarryOutRemainingTable[i].Volume, -kTol);
    for (int i = 0; i < p->AccumulationCount; ++i)
      for (int k = kSand; k <= kCutTotal; ++k) ASSERT_GE(p->AccumulationRemainingTable[i].ItemVolume[k], -kTol);
  }

  std::mt19937 rng;
  platform_test::PlatformDoubles doubles;
};

TEST_F(ManualHaulInvariantTest, HoldsAfterAnySequenceOfOperations) {
  Build();
  int calculations = 0, removals = 0, applied = 0;
  // The seeds run one after another on the same project, so the records and tables left by one
  // seed start the next.
  for (const uint32_t seed : {20240611u, 7u, 99991u}) {
    rng.seed(seed);
    for (int step = 0; step < 300; ++step) {
      // Out of every 100 draws: 35 new hauls, 15 corrections, 5 over-hauls, 4 outsiders, 10
      // single, 7 group, 3 section and 1 full removal, 12 calculations and 8 recomputes.
      const uint32_t op = Next(100);
      std::string name;
      if (op < 35) {
        name = "new haul";
        NewHaul();
      } else if (op < 50) {
        name = "correction";
        Correct();
      } else if (op < 55) {
        name = "over-haul";
        OverHaul();
      } else if (op < 59) {
        name = "outsider";
        Outsider();
      } else if (op < 69) {
        name = "delete one";
        if (p->ManualHaulCount > 0) removals += DeleteManualHaulAt(*p, int(Next(uint32_t(p->ManualHaulCount))));
      } else if (op < 76) {
        name = "delete group";
        removals += DeleteManualHaulGroup(*p, 1 + int(Next(3)), 1 + int(Next(4)));
      } else if (op < 79) {
        name = "delete section";
        // Draws sections 0 to 3, so removal is also tried on section 3, where outsider records
        // sit.
        removals += DeleteManualHaulsOfSection(*p, int(Next(4)));
      } else if (op < 80) {
        name = "delete all";
        removals += DeleteAllManualHauls(*p);
      } else if (op < 92) {
        name = "calculation";
        if (CalcManualHaul(*p) == 0) {
          ++calculations;
          ExpectInvariant("calculation");
          ExpectNothingBelowZero();
        }
      } else {
        name = "recompute";
        RecomputeManualHaul(*p);
      }
      ExpectInvariant(name + " at step " + std::to_string(step) + " seed " + std::to_string(seed));
      // An ASSERT inside a helper only leaves that helper, so the loop stops here instead of
      // running on with broken tables.
      if (HasFatalFailure()) return;
      // Counts the records taking part after each step, summed over all steps, so one record
      // counts again every step it survives.
      for (int r = 0; r < p->ManualHaulCount; ++r) applied += TakesPart(p->ManualHaulTable[r]);
    }
  }
  // The sequence really exercised the operations.
  EXPECT_GT(calculations, 20);
  EXPECT_GT(removals, 50);
  EXPECT_GT(applied, 500);
}

// Hauls entered one by one and a rebuild from the base tables give the same
// remaining tables.
TEST_F(ManualHaulInvariantTest, EnteringOneByOneEqualsTheRebuild) {
  Build();
  rng.seed(4242u);
  for (int i = 0; i < 40; ++i) NewHaul();
  ASSERT_GT(p->ManualHaulCount, 20);
  // Snapshots of the remaining tables built one entry at a time. The rebuild below must reproduce
  // them within 1e-9 per soil item.
  const TableArray<BlockRecord> blocks(p->BlockRemainingTable.begin(), p->BlockRemainingTable.begin() + p->BlockCount);
  const TableArray<AccumulationBlockRecord> stores(p->AccumulationRemainingTable.begin(),
                                                    p->AccumulationRemainingTable.begin() + p->AccumulationCount);
  ASSERT_EQ(RecomputeManualHaul(*p), 0);
  for (int i = 0; i < p->BlockCount; ++i)
    for (int k = 0; k < kSoilItemSlots; ++k) EXPECT_NEAR(p->BlockRemainingTable[i].Volume[k], blocks[i].Volume[k], 1e-9);
  for (int i = 0; i < p->AccumulationCount; ++i)
    for (int k = 0; k < kSoilItemSlots; ++k)
      EXPECT_NEAR(p->AccumulationRemainingTable[i].ItemVolume[k], stores[i].ItemVolume[k], 1e-9);
  ASSERT_EQ(CalcManualHaul(*p), 0);
  ExpectInvariant("calculation");
  ExpectNothingBelowZero();
}

}  // namespace
