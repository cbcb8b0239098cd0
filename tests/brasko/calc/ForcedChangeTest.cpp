// The forced volume change: block cut and fill scaled to typed totals with
// one running rest, the result when carry blocks exist, the sections it
// works on, the manual hauls taken out again afterwards, and the refusal of
// typed totals that are not numbers, below zero or beyond the value limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brasko/calc/ForcedChange.h"
#include "brasko/calc/ManualHaul.h"
#include "brasko/model/ValueLimits.h"
#include "support/ManualHaulFixture.h"
#include "support/PlatformDoubles.h"

using namespace brasko;
using brasko_test::ManualHaulFixture;
using platform::MsgResult;

namespace {

class ForcedChangeTest : public ManualHaulFixture {
 protected:
  const BlockRecord& After(int i) const { return p->BlockAfterHaulTable[i]; }
  double CutOfBlocks() const {
    double s = 0;
    for (int i = 0; i < p->BlockCount; ++i) s += After(i).Volume[kCutTotal];
    return s;
  }
  double FillOfBlocks() const {
    double s = 0;
    for (int i = 0; i < p->BlockCount; ++i) s += After(i).Volume[kFillTotal];
    return s;
  }
  // Every changed block: items re-summed, totals set, and its remaining row
  // a copy (no manual haul in these cases); the ground and converted tables
  // untouched.
  void ExpectConsistent() {
    for (int i = 0; i < p->BlockCount; ++i) {
      const BlockRecord& b = After(i);
      double cut = 0, fill = 0;
      for (int k = kSand; k <= 14; ++k) cut += b.Volume[k];
      for (int k = kTreadSettlement; k <= kFill; ++k) fill += b.Volume[k];
      EXPECT_NEAR(b.Volume[kCutTotal], cut, 1e-9);
      EXPECT_DOUBLE_EQ(b.CutTotal, b.Volume[kCutTotal]);
      EXPECT_NEAR(b.Volume[kFillTotal], fill, 1e-9);
      EXPECT_DOUBLE_EQ(b.FillTotal, b.Volume[kFillTotal]);
      for (int k = 0; k < kSoilItemSlots; ++k) {
        EXPECT_DOUBLE_EQ(p->BlockRemainingTable[i].Volume[k], b.Volume[k]) << i << "/" << k;
        EXPECT_DOUBLE_EQ(p->BlockGroundTable[i].Volume[k], p->BlockConvertedTable[i].Volume[k]);
      }
    }
  }
  platform_test::PlatformDoubles doubles;
};

// Three blocks of 30 scaled to 100: 30 x 100 / 90 = 33.33, then
// 30 x 66.67 / 60 = 33.335 (33.34 under rule A), then the rest 33.33: the
// blocks add up to exactly the typed total. Inside a block the items follow
// the block's own share the same way.
TEST_F(ForcedChangeTest, BlocksFollowTheTypedTotalsExactly) {
  const int a = Block(0, {{kSand, 20}, {kSoftRock1, 10}}, {{kFill, 40}});
  const int b = Block(0, {{kSand, 30}}, {});
  const int c = Block(0, {{kSand, 15}, {kTopsoil, 15}}, {{kTreadSettlement, 7}, {kFill, 13}});
  const int d = Block(0, {}, {{kFill, 11}});  // no cut: keeps its cut items
  EXPECT_DOUBLE_EQ(ForcedChangeCurrent(*p, 0).Cut, 90);
  EXPECT_DOUBLE_EQ(ForcedChangeCurrent(*p, 0).Fill, 71);

  ASSERT_EQ(ForcedChangeOk(*p, " 100 ", "50", nullptr), 0);
  EXPECT_DOUBLE_EQ(After(a).Volume[kCutTotal], 33.33);
  EXPECT_DOUBLE_EQ(After(a).Volume[kSand], 22.22);    // 20 x 33.33 / 30
  EXPECT_DOUBLE_EQ(After(a).Volume[kSoftRock1], 11.11);
  EXPECT_DOUBLE_EQ(After(b).Volume[kCutTotal], 33.34);
  EXPECT_DOUBLE_EQ(After(c).Volume[kCutTotal], 33.33);
  EXPECT_DOUBLE_EQ(After(c).Volume[kSand] + After(c).Volume[kTopsoil], 33.33);
  EXPECT_DOUBLE_EQ(After(d).Volume[kCutTotal], 0);
  EXPECT_NEAR(CutOfBlocks(), 100, 1e-9);
  EXPECT_NEAR(FillOfBlocks(), 50, 1e-9);
  EXPECT_DOUBLE_EQ(After(a).Volume[kFill], 28.17);  // 40 x 50 / 71
  EXPECT_EQ(p->ModifiedFlag, 1);
  ExpectConsistent();
  EXPECT_TRUE(doubles.messages.shown().empty());
}

// Without manual hauls too, the automatic haul worked out from the old
// volumes is cleared; the manual haul records are left alone.
TEST_F(ForcedChangeTest, AutomaticHaulResultsAreCleared) {
  Block(0, {{kSand, 10}}, {{kFill, 10}});
  p->AutoHaulCount = 4;
  ASSERT_EQ(ForcedChangeOk(*p, "5", "5", nullptr), 0);
  EXPECT_EQ(p->AutoHaulCount, 0);
  EXPECT_EQ(p->ManualHaulCount, 0);
}

// Kept as the system has always done it: carry-in, carry-out and
// accumulation volumes count in the current totals but only blocks are
// scaled, by typed / current. Blocks 100 and carry-in 50 with 120 typed give
// blocks 80 and a total of 130; on the fill side blocks 60 and carry-out 40
// with 50 typed give blocks 30 and a total of 70.
TEST_F(ForcedChangeTest, CarryBlocksAreCountedButNotScaled) {
  const int a = Block(0, {{kSand, 100}}, {{kFill, 60}});
  const int c = CarryIn(0, 50);
  const int o = CarryOut(0, 40);
  ASSERT_EQ(ForcedChangeOk(*p, "120", "50", nullptr), 0);
  EXPECT_DOUBLE_EQ(After(a).Volume[kCutTotal], 80);
  EXPECT_DOUBLE_EQ(After(a).Volume[kFillTotal], 30);
  EXPECT_DOUBLE_EQ(p->CarryInTable[c].Volume, 50);
  EXPECT_DOUBLE_EQ(p->CarryOutTable[o].Volume, 40);
  const CutFillTotals now = ForcedChangeCurrent(*p, 0);
  EXPECT_DOUBLE_EQ(now.Cut, 130);
  EXPECT_DOUBLE_EQ(now.Fill, 70);

  // An accumulation block counts on the cut side the same way.
  Store(0, {{kSand, 20}, {kHardRock, 10}});
  EXPECT_DOUBLE_EQ(ForcedChangeCurrent(*p, 0).Cut, 160);
  ExpectConsistent();
}

TEST_F(ForcedChangeTest, ZeroAndNothingToScale) {
  const int a = Block(0, {{kSand, 10}, {kSoftRock2, 5}}, {});
  const int b = Block(0, {{kStructure, 3}}, {});
  // Typed cut 0 empties every cut item; there is no fill to scale at all.
  ASSERT_EQ(ForcedChangeOk(*p, "0", "500", nullptr), 0);
  for (int k = 0; k < kSoilItemSlots; ++k) {
    EXPECT_EQ(After(a).Volume[k], 0.0) << k;
    EXPECT_EQ(After(b).Volume[k], 0.0) << k;
  }
  // Now the cut is below 1e-5 too: another change leaves every block alone.
  ASSERT_EQ(ForcedChangeOk(*p, "100", "100", nullptr), 0);
  EXPECT_EQ(After(a).Volume[kSand], 0.0);
  EXPECT_EQ(After(a).Volume[kFillTotal], 0.0);
  ExpectConsistent();
}

// Unchanged totals still rewrite the blocks, each item rounded as a volume.
TEST_F(ForcedChangeTest, UnchangedTotalsRoundTheItems) {
  const int a = Block(0, {{kSand, 10.004}}, {});
  Block(0, {{kSand, 5}}, {});
  ASSERT_EQ(ForcedChangeOk(*p, FormatForcedTotal(*p, ForcedChangeCurrent(*p, 0).Cut), "0", nullptr), 0);
  EXPECT_DOUBLE_EQ(After(a).Volume[kSand], 10);
  EXPECT_EQ(p->ModifiedFlag, 1);
}

// The whole site shown (0) with sections 1, 2 and 1 again: both sections in
// slot order with one running rest. Section 2 shown: only its blocks.
TEST_F(ForcedChangeTest, SectionsWorkedOn) {
  Section(0, 1);
  Section(1, 2);
  Section(2, 1);
  const int a1 = Block(1, {{kSand, 30}}, {});
  const int a2 = Block(2, {{kSand, 30}}, {});
  const int b1 = Block(1, {{kSand, 30}}, {});
  const int z = Block(0, {{kSand, 30}}, {});  // section 0 is not registered
  EXPECT_DOUBLE_EQ(ForcedChangeCurrent(*p, 0).Cut, 90);
  EXPECT_DOUBLE_EQ(ForcedChangeCurrent(*p, 1).Cut, 60);

  p->ViewState.DisplaySection = 0;
  ASSERT_EQ(ForcedChangeOk(*p, "100", "0", nullptr), 0);
  // Section 1 first (a1, b1), then section 2 (a2).
  EXPECT_DOUBLE_EQ(After(a1).Volume[kSand], 33.33);
  EXPECT_DOUBLE_EQ(After(b1).Volume[kSand], 33.34);
  EXPECT_DOUBLE_EQ(After(a2).Volume[kSand], 33.33);
  EXPECT_DOUBLE_EQ(After(z).Volume[kSand], 30);

  p->ViewState.DisplaySection = 2;
  EXPECT_DOUBLE_EQ(ForcedChangeCurrent(*p, 2).Cut, 33.33);
  ASSERT_EQ(ForcedChangeOk(*p, "10", "0", nullptr), 0);
  EXPECT_DOUBLE_EQ(After(a2).Volume[kSand], 10);
  EXPECT_DOUBLE_EQ(After(a1).Volume[kSand], 33.33);
  EXPECT_DOUBLE_EQ(After(b1).Volume[kSand], 33.34);
}

// The blocks' remaining rows are rebuilt without the manual hauls; the
// hauls are taken out of them again at once, so no soil is hauled twice.
TEST_F(ForcedChangeTest, ManualHaulsAreTakenOutAgain) {
  const int a = Block(0, {{kSand, 100}}, {});
  const int f = Block(0, {}, {{kFill, 100}});
  ASSERT_EQ(ApplyManualHaul(*p, Haul(0, a, 0, f, {{kSand, 30}}, {{kFill, 30}})), 0);
  p->AutoHaulCount = 6;
  ASSERT_EQ(ForcedChangeOk(*p, "50", "100", nullptr), 0);
  EXPECT_DOUBLE_EQ(After(a).Volume[kSand], 50);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[a].Volume[kSand], 20);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[a].CutTotal, 20);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[f].FillTotal, 70);
  EXPECT_EQ(p->AutoHaulCount, 0);
}

TEST_F(ForcedChangeTest, TypedTotalsAreRefusedUnlessNumbersOfZeroOrMore) {
  const int a = Block(0, {{kSand, 10}}, {{kFill, 10}});
  struct Case {
    const char* cut;
    const char* fill;
    const char* message;
    ForcedChangeField field;
  };
  const Case cases[] = {
      {"", "10", kForcedCutNotNumberMessage, ForcedChangeField::Cut},
      {"abc", "10", kForcedCutNotNumberMessage, ForcedChangeField::Cut},
      {"-1", "10", kForcedCutNegativeMessage, ForcedChangeField::Cut},
      {"5", "  ", kForcedFillNotNumberMessage, ForcedChangeField::Fill},
      {"5", "1e999", kForcedFillNotNumberMessage, ForcedChangeField::Fill},
      {"5", "-0.5", kForcedFillNegativeMessage, ForcedChangeField::Fill},
      // Near the largest double every scaled volume turned infinite.
      {"1e308", "10", kForcedCutTooLargeMessage, ForcedChangeField::Cut},
      {"5", "1000000000.01", kForcedFillTooLargeMessage, ForcedChangeField::Fill},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cut) + " / " + c.fill);
    doubles.messages.Expect(MsgResult::Ok, c.message, "ｴﾗｰ");
    ForcedChangeField field = ForcedChangeField::None;
    EXPECT_EQ(ForcedChangeOk(*p, c.cut, c.fill, &field), -1);
    EXPECT_EQ(field, c.field);
    EXPECT_EQ(doubles.messages.shown().back().icon, platform::MsgIcon::Exclamation);
    EXPECT_DOUBLE_EQ(After(a).Volume[kSand], 10);
    EXPECT_DOUBLE_EQ(After(a).Volume[kFill], 10);
    EXPECT_EQ(p->ModifiedFlag, 0);
    EXPECT_EQ(FindUnusableProjectValue(*p), "");
  }
}

// The current total passes back as the dialog shows it even beyond the value
// limit (blocks derived from heights at the limit may sum that far); a total
// typed anew there is refused, one at the limit is not.
TEST_F(ForcedChangeTest, ACurrentTotalBeyondTheLimitPassesBackAsShown) {
  struct Case {
    const char* cut;  // null: the current total as shown
    int result;
    double blockCut;  // afterwards
  } cases[] = {
      {nullptr, 0, 1.5e9},
      {"1600000000", -1, 1.5e9},
      {"1000000000", 0, 1e9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cut ? c.cut : "as shown");
    SetUp();
    const int a = Block(0, {{kSand, 1.5e9}}, {{kFill, 10}});
    const std::string cut = c.cut ? c.cut : FormatForcedTotal(*p, ForcedChangeCurrent(*p, 0).Cut);
    if (c.result != 0) doubles.messages.Expect(MsgResult::Ok, kForcedCutTooLargeMessage, "ｴﾗｰ");
    EXPECT_EQ(ForcedChangeOk(*p, cut, "10", nullptr), c.result);
    EXPECT_DOUBLE_EQ(After(a).Volume[kSand], c.blockCut);
    EXPECT_EQ(doubles.messages.remaining(), 0u);
    EXPECT_EQ(FindUnusableProjectValue(*p), "");
  }
}

TEST_F(ForcedChangeTest, ShownTexts) {
  EXPECT_EQ(FormatForcedTotal(*p, 150), "      150.00");
  EXPECT_EQ(FormatForcedTotal(*p, -3.456), "       -3.46");
  EXPECT_EQ(ForcedChangeDifferenceText(*p, " 150", "20.004"), "      130.00");
  EXPECT_EQ(ForcedChangeDifferenceText(*p, "150", ""), "");
  EXPECT_EQ(ForcedChangeDifferenceText(*p, "x", "1"), "");
}

}  // namespace
