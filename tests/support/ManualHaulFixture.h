// The haul site of HaulSiteFixture with the manual haul switched on and
// every soil item in use, and haul records written straight into the table,
// for the manual-haul tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "support/HaulSiteFixture.h"
#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"

namespace brasko_test {

class ManualHaulFixture : public HaulSiteFixture {
 protected:
  void SetUp() override {
    HaulSiteFixture::SetUp();
    p->Calc.ManualHaulOn = 1;
    for (int k = 0; k < kSoilItemSlots; ++k) p->SoilLayers.ItemUsed[k] = 1;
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
};

}  // namespace brasko_test
