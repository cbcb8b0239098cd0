// The logic of the manual-haul entry dialog: the split of a volume over the
// cut layers by each method, the proposal on show, the layer fields, the
// refusals of OK, and the record OK completes (distance along the picked
// detour points, slope, fill split, works) and applies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "brasko/calc/ManualHaul.h"
#include "brasko/app/ManualHaulEntry.h"
#include "support/ManualHaulFixture.h"
#include "support/PlatformDoubles.h"

using namespace brasko;
using brasko_test::ManualHaulFixture;
using platform::MsgResult;

namespace {

class ManualHaulEntryTest : public ManualHaulFixture {
 protected:
  // A record as the pick handler appends it.
  int Picked(int sourceKind, int source, int sinkKind, int sink, double sx = 0, double sy = 0, double sz = 0,
             double tx = 0, double ty = 0, double tz = 0, std::vector<int> detours = {}) {
    ManualHaulRecord m;
    m.SourceKind = sourceKind, m.SourceIndex = source;
    m.SinkKind = sinkKind, m.SinkIndex = sink;
    m.Group = 1, m.Order = 1;
    m.SourceX = sx, m.SourceY = sy, m.SourceZ = sz;
    m.SinkX = tx, m.SinkY = ty, m.SinkZ = tz;
    m.DetourCount = int(detours.size());
    for (std::size_t k = 0; k < detours.size(); ++k) m.Detour[k] = detours[k];
    return PutManualHaul(*p, -1, m);
  }
  void Detour(int slot, double x, double y) {
    p->DetourPoints.Status[slot] = slot + 1;
    p->DetourPoints.X[slot] = x;
    p->DetourPoints.Y[slot] = y;
  }
  // An entry state with source layers set directly.
  ManualHaulEntry Layers(std::vector<double> volumes) {
    ManualHaulEntry e;
    for (std::size_t k = 0; k < volumes.size(); ++k) {
      e.SourceVolumes[k + 1] = volumes[k];
      e.SourceVolumes[kCutTotal] += volumes[k];
    }
    e.SinkCapacity = 1000;
    return e;
  }
  TableArray<BlockRecord> Blocks() const {
    return {p->BlockRemainingTable.begin(), p->BlockRemainingTable.begin() + p->BlockCount};
  }

  platform_test::PlatformDoubles doubles;
};

// Sand, soft rock I and soft rock II hold 10 each. 20 spread in proportion:
// 10 x 20 / 30 = 6.67, then 10 x 13.33 / 20 = 6.665 (a half: rule A keeps
// the even 6.66, rule B goes up to 6.67), and the last layer takes what is
// left, so the shares always add up to exactly 20.
TEST_F(ManualHaulEntryTest, DistributionByEachMethod) {
  struct Case {
    const char* name;
    int method;
    int rule;
    bool select;
    std::vector<int> switchedOff;  // layers 1..13
    std::vector<int> notInUse;
    double total;
    std::vector<double> expect;  // layers 1..3
    double expectTotal;
  };
  const Case cases[] = {
      {"top first", 0, 0, false, {}, {}, 25, {10, 10, 5}, 25},
      {"top first drops what the layers cannot hold", 0, 0, true, {2}, {}, 25, {10, 0, 10}, 20},
      {"top first skips a layer not in use", 0, 0, false, {}, {3}, 25, {10, 10, 0}, 20},
      {"sand takes part even when not in use", 0, 0, false, {}, {1}, 5, {5, 0, 0}, 5},
      {"proportional, rule A", 1, 0, false, {}, {}, 20, {6.67, 6.66, 6.67}, 20},
      {"proportional, rule B", 1, 1, false, {}, {}, 20, {6.67, 6.67, 6.66}, 20},
      {"proportional over the switched-on layers beyond what they hold", 1, 0, true, {2}, {}, 25, {12.5, 0, 12.5}, 25},
      {"switches count only with the selection on", 1, 0, false, {2}, {}, 30, {10, 10, 10}, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p->HaulDistributionMethod = c.method;
    p->RoundingRule = c.rule;
    p->HaulLayerSelect = c.select ? 1 : 0;
    for (int n = 1; n <= 13; ++n) {
      p->HaulLayerSwitches[n - 1] = 1;
      p->SoilLayers.ItemUsed[n] = 1;
    }
    for (int n : c.switchedOff) p->HaulLayerSwitches[n - 1] = 0;
    for (int n : c.notInUse) p->SoilLayers.ItemUsed[n] = 0;
    ManualHaulEntry e = Layers({10, 10, 10});
    DistributeHaulVolume(*p, e, c.total);
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(e.EntryVolumes[k + 1], c.expect[k]) << "layer " << k + 1;
    for (int k = 4; k <= 14; ++k) EXPECT_EQ(e.EntryVolumes[k], 0.0);
    EXPECT_NEAR(e.EntryVolumes[kCutTotal], c.expectTotal, 1e-9);
  }
}

TEST_F(ManualHaulEntryTest, ProposalOnShow) {
  const int a = Block(0, {{kSand, 30}, {kSoftRock1, 10}}, {});
  const int f = Block(0, {}, {{kTreadSettlement, 5}, {kFill, 20}});
  const int c = CarryIn(0, 100);
  const int o = CarryOut(0, 30);
  const int s = Store(0, {{kSand, 8}, {kHardRock, 4}});

  // A block source into a block sink: the smaller of 40 and 25, top first.
  ManualHaulEntry e;
  ASSERT_EQ(BeginManualHaulEntry(*p, Picked(0, a, 0, f), 0, e), 0);
  EXPECT_EQ(e.SourceNumber, a + 1);
  EXPECT_EQ(e.SinkNumber, f + 1);
  EXPECT_DOUBLE_EQ(e.SourceVolumes[kSand], 30);
  EXPECT_DOUBLE_EQ(e.SourceVolumes[kCutTotal], 40);
  EXPECT_DOUBLE_EQ(e.SinkCapacity, 25);
  EXPECT_DOUBLE_EQ(e.EntryVolumes[kSand], 25);
  EXPECT_DOUBLE_EQ(e.EntryVolumes[kSoftRock1], 0);
  EXPECT_DOUBLE_EQ(e.EntryVolumes[kCutTotal], 25);
  EXPECT_STREQ(HaulEntryFormCaption(e.SourceKind), "切土ﾌﾞﾛｯｸからの運土");
  EXPECT_STREQ(HaulEntrySinkCaption(e.SinkKind), "盛土ﾌﾞﾛｯｸ");

  // A carry-in source: layer 1 only, the smaller of what it holds and the sink takes.
  ASSERT_EQ(BeginManualHaulEntry(*p, Picked(1, c, 2, o), 0, e), 0);
  EXPECT_DOUBLE_EQ(e.SourceVolumes[kSand], 100);
  EXPECT_DOUBLE_EQ(e.SinkCapacity, 30);
  EXPECT_DOUBLE_EQ(e.EntryVolumes[kSand], 30);
  EXPECT_DOUBLE_EQ(e.EntryVolumes[kCutTotal], 30);
  EXPECT_STREQ(HaulEntrySourceCaption(e.SourceKind), "搬入ﾌﾞﾛｯｸ");
  EXPECT_STREQ(HaulEntrySinkCaption(e.SinkKind), "搬出ﾌﾞﾛｯｸ");

  // An accumulation source into an accumulation sink that takes anything.
  const int s2 = Store(0, {});
  ASSERT_EQ(BeginManualHaulEntry(*p, Picked(3, s, 3, s2), 0, e), 0);
  EXPECT_DOUBLE_EQ(e.SinkCapacity, 99999999.0);
  EXPECT_DOUBLE_EQ(e.EntryVolumes[kSand], 8);
  EXPECT_DOUBLE_EQ(e.EntryVolumes[kHardRock], 4);
  EXPECT_STREQ(HaulEntryFormCaption(e.SourceKind), "集積ﾌﾞﾛｯｸからの運土");
  EXPECT_TRUE(doubles.messages.shown().empty());
}

// A correction gives its haul back while the dialog is open, shows its own
// layers (never more than the source now holds) and, when abandoned, is
// applied again exactly as it was.
TEST_F(ManualHaulEntryTest, CorrectionGivesBackAndAbandonRestores) {
  const int a = Block(0, {{kSand, 30}, {kSoftRock1, 10}}, {});
  const int f = Block(0, {}, {{kFill, 50}});
  const int h = Haul(0, a, 0, f, {{kSand, 20}, {kSoftRock1, 5}}, {{kFill, 25}});
  ASSERT_EQ(ApplyManualHaul(*p, h), 0);
  const TableArray<BlockRecord> applied = Blocks();

  ManualHaulEntry e;
  ASSERT_EQ(BeginManualHaulEntry(*p, h, 1, e), 0);
  EXPECT_DOUBLE_EQ(e.SourceVolumes[kSand], 30);  // its own volumes included
  EXPECT_DOUBLE_EQ(e.SinkCapacity, 50);
  EXPECT_DOUBLE_EQ(e.EntryVolumes[kSand], 20);
  EXPECT_DOUBLE_EQ(e.EntryVolumes[kSoftRock1], 5);
  EXPECT_DOUBLE_EQ(e.EntryVolumes[kCutTotal], 25);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[a].Volume[kSand], 30);

  CloseManualHaulEntry(*p, e);
  for (int i = 0; i < p->BlockCount; ++i)
    for (int k = 0; k < kSoilItemSlots; ++k)
      EXPECT_DOUBLE_EQ(p->BlockRemainingTable[i].Volume[k], applied[i].Volume[k]);
  CloseManualHaulEntry(*p, e);  // a second close changes nothing
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[a].Volume[kSand], 10);
  EXPECT_EQ(p->ModifiedFlag, 0);
}

// A haul whose block is gone is not opened: nothing is given back or read.
TEST_F(ManualHaulEntryTest, StaleHaulIsNotOpened) {
  const int a = Block(0, {{kSand, 30}}, {});
  Block(0, {}, {{kFill, 50}});
  const int h = Haul(0, a, 0, 7, {{kSand, 20}}, {{kFill, 20}});
  doubles.messages.Expect(MsgResult::Ok, "手動運土計算を実行", "ｴﾗｰ");
  ManualHaulEntry e;
  EXPECT_EQ(BeginManualHaulEntry(*p, h, 1, e), -1);
  EXPECT_FALSE(e.Undone);
  CloseManualHaulEntry(*p, e);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[a].Volume[kSand], 30);
  EXPECT_EQ(BeginManualHaulEntry(*p, 5, 1, e), -1);  // no such record: no message either
}

TEST_F(ManualHaulEntryTest, LayerFieldsAndTypedTotal) {
  ManualHaulEntry e = Layers({10, 6});
  e.SinkCapacity = 12;
  EXPECT_TRUE(ChangeHaulLayerText(*p, e, 1, "4.126"));
  EXPECT_DOUBLE_EQ(e.EntryVolumes[kSand], 4.13);
  EXPECT_DOUBLE_EQ(e.EntryVolumes[kCutTotal], 4.13);
  EXPECT_FALSE(ChangeHaulLayerText(*p, e, 1, " 4.13 "));  // its own output written back
  EXPECT_TRUE(ChangeHaulLayerText(*p, e, 2, "9"));
  EXPECT_DOUBLE_EQ(e.EntryVolumes[kCutTotal], 13.13);
  LimitHaulLayerVolume(*p, e, 2);  // above the 6 the layer holds
  EXPECT_DOUBLE_EQ(e.EntryVolumes[kSoftRock1], 6);
  EXPECT_DOUBLE_EQ(e.EntryVolumes[kCutTotal], 10.13);
  EXPECT_TRUE(ChangeHaulLayerText(*p, e, 2, ""));  // an empty field is 0
  EXPECT_DOUBLE_EQ(e.EntryVolumes[kCutTotal], 4.13);

  // Not a number: the entry stays, OK refuses.
  EXPECT_FALSE(ChangeHaulLayerText(*p, e, 2, "1,5"));
  EXPECT_TRUE(e.LayerTextBad[2]);
  EXPECT_EQ(ManualHaulEntryProblem(e), kHaulVolumeNotNumberMessage);
  ChangeHaulLayerText(*p, e, 2, "1.5");
  EXPECT_FALSE(e.LayerTextBad[2]);
  EXPECT_EQ(ManualHaulEntryProblem(e), "");

  // 土量配分: the typed total lowered to the smaller limit; below both as typed.
  EXPECT_DOUBLE_EQ(LimitHaulTotal(*p, e, 999), 12);
  EXPECT_DOUBLE_EQ(LimitHaulTotal(*p, e, 11.004), 11);
  double v = 0;
  doubles.messages.Expect(MsgResult::Ok, kHaulVolumeNotNumberMessage, "ｴﾗｰ");
  EXPECT_FALSE(ParseHaulTotalText("", v));
  doubles.messages.Expect(MsgResult::Ok, kHaulVolumeNotNumberMessage, "ｴﾗｰ");
  EXPECT_FALSE(ParseHaulTotalText("１２", v));
  EXPECT_TRUE(ParseHaulTotalText(" 12.5 ", v));
  EXPECT_DOUBLE_EQ(v, 12.5);
}

// OK refuses, in this order, a layer that is not a number, a negative
// layer, a total of nothing, beyond the sink and beyond the source; nothing
// is written then.
TEST_F(ManualHaulEntryTest, OkRefusals) {
  const int a = Block(0, {{kSand, 30}, {kSoftRock1, 10}}, {});
  const int f = Block(0, {}, {{kFill, 35}});
  const int h = Picked(0, a, 0, f);
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> layers;
    const char* message;
  };
  const Case cases[] = {
      {"not a number", {{1, "abc"}, {2, "5"}}, kHaulVolumeNotNumberMessage},
      {"negative layer", {{1, "-5"}, {2, "10"}}, kHaulVolumeNegativeMessage},
      {"nothing", {{1, "0"}, {2, ""}}, kHaulVolumeMissingMessage},
      {"beyond the sink", {{1, "30"}, {2, "6"}}, kHaulVolumeOverSinkMessage},
      {"beyond the source", {{1, "31"}, {2, "10"}}, kHaulVolumeOverSourceMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ManualHaulEntry e;
    ASSERT_EQ(BeginManualHaulEntry(*p, h, 0, e), 0);
    if (std::string(c.name) == "beyond the source") e.SinkCapacity = 1000;
    for (const auto& [n, text] : c.layers) ChangeHaulLayerText(*p, e, n, text);
    doubles.messages.Expect(MsgResult::Ok, c.message, "ｴﾗｰ");
    EXPECT_EQ(FinishManualHaulEntry(*p, e), -1);
    EXPECT_FALSE(e.Accepted);
    EXPECT_EQ(doubles.messages.shown().back().icon, platform::MsgIcon::Exclamation);
    EXPECT_DOUBLE_EQ(p->ManualHaulTable[h].Volume, 0);
    EXPECT_DOUBLE_EQ(p->BlockRemainingTable[a].Volume[kSand], 30);
    EXPECT_EQ(p->ModifiedFlag, 0);
  }
}

// A new haul from (0, 0) through detour points at (30, 40) and (30, 100) to
// (90, 180): 50 + 60 + 100 = 210 m, climbing 21 m (10 %). 20 of sand and 10
// of soft rock I go into a block whose fill items are 10, 0 and 40: the fill
// side is split 30 x 10 / 50 = 6, 0, and 24 x 40 / 40 = 24.
TEST_F(ManualHaulEntryTest, OkCompletesAndAppliesANewHaul) {
  const int a = Block(0, {{kSand, 30}, {kSoftRock1, 10}}, {});
  const int f = Block(0, {}, {{kTreadSettlement, 10}, {kFill, 40}});
  Detour(3, 30.0001, 40);
  Detour(7, 30, 100);
  const int h = Picked(0, a, 0, f, 0, 0, 1, 90, 180, 22, {3, 7});
  p->AutoHaulCount = 5;
  ManualHaulEntry e;
  ASSERT_EQ(BeginManualHaulEntry(*p, h, 0, e), 0);
  ChangeHaulLayerText(*p, e, 1, "20");
  ChangeHaulLayerText(*p, e, 2, "10");
  ASSERT_EQ(FinishManualHaulEntry(*p, e), 1);
  EXPECT_TRUE(e.Accepted);

  const ManualHaulRecord& r = p->ManualHaulTable[h];
  EXPECT_DOUBLE_EQ(r.Distance, 210);
  EXPECT_DOUBLE_EQ(r.Slope, 10);
  EXPECT_DOUBLE_EQ(r.Volume, 30);
  EXPECT_DOUBLE_EQ(r.Work, 6300);
  EXPECT_DOUBLE_EQ(r.ItemVolume[kSand], 20);
  EXPECT_DOUBLE_EQ(r.ItemVolume[kSoftRock1], 10);
  EXPECT_DOUBLE_EQ(r.ItemVolume[kCutTotal], 30);
  EXPECT_DOUBLE_EQ(r.ItemVolume[kTreadSettlement], 6);
  EXPECT_DOUBLE_EQ(r.ItemVolume[kConsolidation], 0);
  EXPECT_DOUBLE_EQ(r.ItemVolume[kFill], 24);
  EXPECT_DOUBLE_EQ(r.ItemVolume[kFillTotal], 30);
  EXPECT_DOUBLE_EQ(r.ItemWork[kSand], 4200);
  EXPECT_DOUBLE_EQ(r.ItemWork[kSoftRock1], 2100);
  EXPECT_DOUBLE_EQ(r.ItemWork[kCutTotal], 6300);
  EXPECT_DOUBLE_EQ(r.ItemWork[kTreadSettlement], 1260);
  EXPECT_DOUBLE_EQ(r.ItemWork[kFill], 5040);
  EXPECT_DOUBLE_EQ(r.ItemWork[kFillTotal], 6300);
  EXPECT_EQ(r.DetourCount, 2);

  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[a].Volume[kSand], 10);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[a].CutTotal, 10);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[f].Volume[kTreadSettlement], 4);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[f].FillTotal, 20);
  EXPECT_EQ(p->ModifiedFlag, 1);
  EXPECT_EQ(p->AutoHaulCount, 0);
  CloseManualHaulEntry(*p, e);  // accepted: nothing more happens
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[a].Volume[kSand], 10);
}

// Distance and slope of new hauls: degrees, zero length, and a route entry
// that names a detour point no longer in use (taken out, never read).
TEST_F(ManualHaulEntryTest, DistanceAndSlopeOfNewHauls) {
  const int a = Block(0, {{kSand, 100}}, {});
  const int f = Block(0, {}, {{kFill, 100}});
  p->Calc.Decimals[kGradient] = 6;

  struct Case {
    const char* name;
    int unit;
    double tx, ty, tz;
    std::vector<int> detours;
    double distance, slope;
  };
  Detour(2, 50, 0);
  p->DetourPoints.X[4] = 1000;  // a deleted point (Status 0) keeps old coordinates
  const Case cases[] = {
      {"degrees, 5 m up over 100 m", 1, 100, 0, 5, {}, 100, 2.862405},
      {"percent, 5 m down over 100 m", 2, 100, 0, -5, {}, 100, -5},
      {"source and sink at one point", 1, 0, 0, 0, {}, 0, 0},
      {"a deleted and an unknown detour slot", 2, 100, 0, 10, {4, 2, 300}, 100, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p->Calc.GradientUnit = c.unit;
    const int h = Picked(0, a, 0, f, 0, 0, 0, c.tx, c.ty, c.tz, c.detours);
    ManualHaulEntry e;
    ASSERT_EQ(BeginManualHaulEntry(*p, h, 0, e), 0);
    DistributeHaulVolume(*p, e, 1);
    ASSERT_EQ(FinishManualHaulEntry(*p, e), 1);
    const ManualHaulRecord& r = p->ManualHaulTable[h];
    EXPECT_DOUBLE_EQ(r.Distance, c.distance);
    EXPECT_DOUBLE_EQ(r.Slope, c.slope);
    EXPECT_DOUBLE_EQ(r.Work, c.distance);
  }
  const ManualHaulRecord& last = p->ManualHaulTable[p->ManualHaulCount - 1];
  ASSERT_EQ(last.DetourCount, 1);
  EXPECT_EQ(last.Detour[0], 2);
}

TEST_F(ManualHaulEntryTest, FillSideOfEachKindOfSink) {
  const int a = Block(0, {{kSand, 100}}, {});
  const int f = Block(0, {}, {{kFill, 50}});  // fill items 0, 0, 50
  const int o = CarryOut(0, 80);
  const int s = Store(0, {});
  for (auto [kind, slot] : {std::pair{0, f}, std::pair{2, o}, std::pair{3, s}}) {
    SCOPED_TRACE(kind);
    const int h = Picked(0, a, kind, slot);
    ManualHaulEntry e;
    ASSERT_EQ(BeginManualHaulEntry(*p, h, 0, e), 0);
    DistributeHaulVolume(*p, e, 12.5);
    ASSERT_EQ(FinishManualHaulEntry(*p, e), 1);
    const ManualHaulRecord& r = p->ManualHaulTable[h];
    EXPECT_DOUBLE_EQ(r.ItemVolume[kTreadSettlement], 0);
    EXPECT_DOUBLE_EQ(r.ItemVolume[kConsolidation], 0);
    EXPECT_DOUBLE_EQ(r.ItemVolume[kFill], 12.5);
    EXPECT_DOUBLE_EQ(r.ItemVolume[kFillTotal], 12.5);
  }
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[f].Volume[kFill], 37.5);
  EXPECT_DOUBLE_EQ(p->CarryOutRemainingTable[o].Volume, 67.5);
  EXPECT_DOUBLE_EQ(p->AccumulationRemainingTable[s].ItemVolume[kSand], 12.5);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[a].Volume[kSand], 62.5);
}

// OK on a correction left as it was applies it again and leaves the
// modified flag and the automatic results alone; a changed correction keeps
// the stored distance and slope.
TEST_F(ManualHaulEntryTest, CorrectionOk) {
  const int a = Block(0, {{kSand, 30}}, {});
  const int f = Block(0, {}, {{kFill, 50}});
  const int h = Haul(0, a, 0, f, {{kSand, 20}}, {{kFill, 20}}, 0, 1, 1, 80);
  p->ManualHaulTable[h].Slope = 3.5;
  p->ManualHaulTable[h].SinkX = 5000;  // would give another distance if it were recomputed
  ASSERT_EQ(ApplyManualHaul(*p, h), 0);
  p->AutoHaulCount = 2;

  ManualHaulEntry e;
  ASSERT_EQ(BeginManualHaulEntry(*p, h, 1, e), 0);
  EXPECT_EQ(FinishManualHaulEntry(*p, e), 0);
  CloseManualHaulEntry(*p, e);
  EXPECT_EQ(p->ModifiedFlag, 0);
  EXPECT_EQ(p->AutoHaulCount, 2);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[a].Volume[kSand], 10);

  ASSERT_EQ(BeginManualHaulEntry(*p, h, 1, e), 0);
  ChangeHaulLayerText(*p, e, 1, "25");
  EXPECT_EQ(FinishManualHaulEntry(*p, e), 1);
  CloseManualHaulEntry(*p, e);
  const ManualHaulRecord& r = p->ManualHaulTable[h];
  EXPECT_DOUBLE_EQ(r.Distance, 80);
  EXPECT_DOUBLE_EQ(r.Slope, 3.5);
  EXPECT_DOUBLE_EQ(r.Volume, 25);
  EXPECT_DOUBLE_EQ(r.Work, 2000);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[a].Volume[kSand], 5);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[f].Volume[kFill], 25);
  EXPECT_EQ(p->ModifiedFlag, 1);
  EXPECT_EQ(p->AutoHaulCount, 0);
}

}  // namespace
