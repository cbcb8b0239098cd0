// A project for the haul tests, built piece by piece: blocks, carry blocks
// and accumulation blocks written into their base and remaining tables
// alike, sections, detour points and obstacle lines. Quantities round to
// height 3, area 2, volume 2, distance 2, coordinate 3, work 2 and gradient
// 2 decimals; gradients are in percent.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"

namespace brasko_test {

using namespace brasko;
using ItemList = std::initializer_list<std::pair<int, double>>;

// Detour point `slot` at (x, y).
inline void PutDetourPoint(Project& p, int slot, double x, double y) {
  p.DetourPoints.Status[slot] = slot + 1;
  p.DetourPoints.X[slot] = x;
  p.DetourPoints.Y[slot] = y;
}

// Obstacle line `line` from (x1, y1) to (x2, y2), on obstacle points
// 2 line and 2 line + 1 of its own.
inline void PutObstacleLine(Project& p, int line, double x1, double y1, double x2, double y2) {
  const int a = 2 * line, b = 2 * line + 1;
  auto& pts = p.ObstaclePoints;
  pts.Status[a] = a + 1;
  pts.X[a] = x1, pts.Y[a] = y1;
  pts.Status[b] = b + 1;
  pts.X[b] = x2, pts.Y[b] = y2;
  p.ObstacleLines.Status[line] = line + 1;
  p.ObstacleLines.Start[line] = a;
  p.ObstacleLines.End[line] = b;
}

class HaulSiteFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    p = std::make_unique<Project>();
    p->Calc.GradientUnit = 2;  // percent
    // height, area, volume, distance, coordinate, work, gradient
    const int decimals[kQuantityKinds] = {3, 2, 2, 2, 3, 2, 2};
    for (int k = 0; k < kQuantityKinds; ++k) p->Calc.Decimals[k] = decimals[k];
  }

  // A block with cut items at its cut centroid and fill items at its fill
  // centroid, the same in every block table. Returns its slot.
  int Block(int section, ItemList cut, ItemList fill, double xc = 0, double yc = 0, double zc = 0, double xb = 0,
            double yb = 0, double zb = 0) {
    const int k = p->BlockCount;
    if (k >= p->BlockCapacity) SetBlockCapacity(*p, p->BlockCapacity + 1024);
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
  // Carry blocks, in their table and its remaining twin. Return the slot.
  int CarryIn(int section, double volume, double x = 0, double y = 0, double z = 0) {
    const int k = PutCarryInBlock(*p, -1, Carry(section, volume, x, y, z));
    p->CarryInRemainingTable[k] = p->CarryInTable[k];
    return k;
  }
  int CarryOut(int section, double volume, double x = 0, double y = 0, double z = 0) {
    const int k = PutCarryOutBlock(*p, -1, Carry(section, volume, x, y, z));
    p->CarryOutRemainingTable[k] = p->CarryOutTable[k];
    return k;
  }
  // An accumulation block holding the cut items, able to take `fill`, in its
  // table and the remaining twin. Returns its slot.
  int Store(int section, ItemList cut, double x = 0, double y = 0, double z = 0, double fill = 0) {
    AccumulationBlockRecord a;
    a.Section = section;
    a.X = x, a.Y = y, a.Z = z;
    for (auto [item, v] : cut) a.ItemVolume[item] = v, a.ItemVolume[kCutTotal] += v;
    a.InitialTotal = a.ItemVolume[kCutTotal];
    a.ItemVolume[kFillTotal] = fill;
    const int k = PutAccumulationBlock(*p, -1, a);
    p->AccumulationRemainingTable[k] = p->AccumulationTable[k];
    return k;
  }
  void Section(int slot, int number) {
    p->SectionTable[slot].SectionNumber = number;
    p->SectionCount = std::max(p->SectionCount, slot + 1);
  }
  void Detour(int slot, double x, double y) { PutDetourPoint(*p, slot, x, y); }
  // The next obstacle line (counting from nextLine).
  void Obstacle(double x1, double y1, double x2, double y2) { PutObstacleLine(*p, nextLine++, x1, y1, x2, y2); }

  std::unique_ptr<Project> p;
  int nextLine = 0;

 private:
  static CarryBlockRecord Carry(int section, double volume, double x, double y, double z) {
    CarryBlockRecord c;
    c.Section = section;
    c.Volume = volume;
    c.X = x, c.Y = y, c.Z = z;
    return c;
  }
};

}  // namespace brasko_test
