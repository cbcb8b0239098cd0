// A project with blocks, carry blocks and accumulation blocks written into
// their base and remaining tables alike, for the manual-haul tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>

#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"

namespace brasko_test {

using namespace brasko;
using ItemList = std::initializer_list<std::pair<int, double>>;

class ManualHaulFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    p = std::make_unique<Project>();
    p->Calc.ManualHaulOn = 1;
    p->Calc.GradientUnit = 2;  // percent
    // height, area, volume, distance, coordinate, work, gradient
    const int decimals[kQuantityKinds] = {3, 2, 2, 2, 3, 2, 2};
    for (int k = 0; k < kQuantityKinds; ++k) p->Calc.Decimals[k] = decimals[k];
    for (int k = 0; k < kSoilItemSlots; ++k) p->SoilLayers.ItemUsed[k] = 1;
  }

  // A block with cut items at its cut centroid and fill items at its fill
  // centroid, the same in every block table. Returns its slot.
  int Block(int section, ItemList cut, ItemList fill, double xc = 0, double yc = 0, double zc = 0, double xb = 0,
            double yb = 0, double zb = 0) {
    const int k = p->BlockCount;
    if (k >= p->BlockCapacity) SetBlockCapacity(*p, p->BlockCapacity + 64);
    BlockRecord b;
    b.BlockNumber = k + 1;
    b.Section = section;
    b.Xc = xc, b.Yc = yc, b.Zc = zc;
    b.Xb = xb, b.Yb = yb, b.Zb = zb;
    for (auto [item, v] : cut) b.Volume[item] = v, b.Volume[kCutTotal] += v;
    for (auto [item, v] : fill) b.Volume[item] = v, b.Volume[kFillTotal] += v;
    b.CutTotal = b.Volume[kCutTotal];
    b.FillTotal = b.Volume[kFillTotal];
    p->BlockGroundTable[k] = p->BlockConvertedTable[k] = p->BlockAfterHaulTable[k] = p->BlockRemainingTable[k] = b;
    p->BlockCount = k + 1;
    return k;
  }
  int CarryIn(int section, double volume, double x = 0, double y = 0, double z = 0) {
    CarryBlockRecord c;
    c.Section = section;
    c.Volume = volume;
    c.X = x, c.Y = y, c.Z = z;
    const int k = PutCarryInBlock(*p, -1, c);
    p->CarryInRemainingTable[k] = p->CarryInTable[k];
    return k;
  }
  int CarryOut(int section, double volume, double x = 0, double y = 0, double z = 0) {
    CarryBlockRecord c;
    c.Section = section;
    c.Volume = volume;
    c.X = x, c.Y = y, c.Z = z;
    const int k = PutCarryOutBlock(*p, -1, c);
    p->CarryOutRemainingTable[k] = p->CarryOutTable[k];
    return k;
  }
  int Store(int section, ItemList cut, double x = 0, double y = 0, double z = 0) {
    AccumulationBlockRecord a;
    a.Section = section;
    a.X = x, a.Y = y, a.Z = z;
    for (auto [item, v] : cut) a.ItemVolume[item] = v, a.ItemVolume[kCutTotal] += v;
    a.InitialTotal = a.ItemVolume[kCutTotal];
    const int k = PutAccumulationBlock(*p, -1, a);
    p->AccumulationRemainingTable[k] = p->AccumulationTable[k];
    return k;
  }
  void Section(int slot, int number) {
    p->SectionTable[slot].SectionNumber = number;
    p->SectionCount = std::max(p->SectionCount, slot + 1);
  }

  // A haul record with the given ends, cut items and fill items; Volume is
  // the smaller total. Appended to the table (not applied); returns its slot.
  int Haul(int sourceKind, int source, int sinkKind, int sink, ItemList cut, ItemList fill, int section = 0,
           int group = 1, int order = 1, double distance = 0) {
    ManualHaulRecord m;
    m.SourceKind = sourceKind, m.SourceIndex = source;
    m.SinkKind = sinkKind, m.SinkIndex = sink;
    m.Section = section, m.Group = group, m.Order = order;
    m.Distance = distance;
    for (auto [item, v] : cut) m.ItemVolume[item] = v, m.ItemVolume[kCutTotal] += v;
    for (auto [item, v] : fill) m.ItemVolume[item] = v, m.ItemVolume[kFillTotal] += v;
    m.Volume = std::min(m.ItemVolume[kCutTotal], m.ItemVolume[kFillTotal]);
    return PutManualHaul(*p, -1, m);
  }

  std::unique_ptr<Project> p;
};

}  // namespace brasko_test
