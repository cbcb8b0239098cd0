// A small project for the volume lists: three meshes and two blocks with
// ground, converted and after-haul volumes that tell the three tables apart,
// change rates that make the derived bases round, and an item (軟岩Ⅱ) whose
// after-haul rate is 0.
//
//   mesh / block   ground            converted         after the haul
//   (1,1) / B1     土砂 10, 軟岩Ⅰ 4.37, 軟岩Ⅱ 2     9, 5.03, 2        9, 5.03, 2       cut only
//   (1,2) / B2     盛土 8                            7.6               7.6              fill only
//   (2,1) / B3     土砂 7.78, 盛土 2                 7, 1.9            5.12, 0.02       cut and fill
//
// Rates after / in haul: 土砂 0.9 / 1.2, 軟岩Ⅰ 1.15 / 1.3, 軟岩Ⅱ 0 / 1.5,
// 盛土 0.95 / 1.05. Volumes to 2 decimals, areas 2, coordinates 3, rule B.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"
#include "platform/core/Cp932.h"

namespace brasko_test {

inline void SetFieldText(char* field, std::size_t size, std::string_view utf8) {
  platform::CopyToField(field, size, platform::ToCp932(utf8));
}

// Volumes by SoilItemCode for ground, converted and after-haul tables.
using ItemVolumes = std::initializer_list<std::pair<int, double>>;

template <class Rec>
void SetVolumes(Rec& r, ItemVolumes items) {
  for (double& v : r.Volume) v = 0;
  for (auto [item, v] : items) r.Volume[item] = v;
  double cut = 0, fill = 0;
  for (int i = 1; i <= 14; ++i) cut += r.Volume[i];
  for (int i = 16; i <= 18; ++i) fill += r.Volume[i];
  r.Volume[15] = r.CutTotal = cut;
  r.Volume[19] = r.FillTotal = fill;
}

inline void VolumeListConditions(brasko::Project& p) {
  using namespace brasko;
  p.Calc.Decimals[kVolume] = 2;
  p.Calc.Decimals[kArea] = 2;
  p.Calc.Decimals[kCoordinate] = 3;
  p.RoundingRule = kRoundingRuleB;
  SetFieldText(p.Design.JobName, sizeof p.Design.JobName, "第２運動公園造成");
  SetFieldText(p.Design.Remarks, sizeof p.Design.Remarks, "切盛土量");
  const char* names[kSoilItemSlots] = {"計画高",  "土　　砂", "軟 岩 Ⅰ", "軟 岩 Ⅱ", "中 硬 岩", "硬　　岩",
                                       "予 備 １", "予 備 ２", "予 備 ３", "予 備 ４", "予 備 ５", "予 備 ６",
                                       "表 土 厚", "構 造 物", "",         "",         "踏込沈下", "圧密沈下",
                                       "盛　　土", "",         "",         "",         "",         ""};
  for (int i = 0; i < kSoilItemSlots; ++i) SetFieldText(p.SoilLayers.ItemName[i], 32, names[i]);
  for (int i : {1, 2, 3, 18}) p.SoilLayers.ItemUsed[i] = 1;
  for (double& r : p.SoilLayers.ChangeRateAfterHaul) r = 1.0;
  for (double& r : p.SoilLayers.ChangeRateInHaul) r = 1.0;
  auto rates = [&](int item, double after, double inHaul) {
    p.SoilLayers.ChangeRateAfterHaul[item] = after;
    p.SoilLayers.ChangeRateInHaul[item] = inHaul;
  };
  rates(1, 0.9, 1.2);
  rates(2, 1.15, 1.3);
  rates(3, 0.0, 1.5);
  rates(18, 0.95, 1.05);
}

// Puts a mesh of `section` with its three stages and centroids; returns its slot.
inline int32_t PutListMesh(brasko::Project& p, int32_t i, int32_t j, int32_t section, ItemVolumes ground,
                           ItemVolumes converted, ItemVolumes after) {
  using namespace brasko;
  MeshRecord r;
  r.I = i;
  r.J = j;
  r.Section = section;
  r.Area = 100.0 - i - j / 4.0;
  r.Xc = 1000 + 10 * i + 5.0625;
  r.Yc = 2000 + 10 * j + 4.5;
  r.Zc = 55.25;
  r.Xb = 1000 + 10 * i + 2.5;
  r.Yb = 2000 + 10 * j + 7.125;
  r.Zb = 50.5;
  SetVolumes(r, ground);
  EXPECT_GT(PutMesh(p, r), 0);
  const int32_t pos = FindMesh(p, i, j, section);
  EXPECT_GE(pos, 0);
  const int32_t slot = p.MeshIndex.Position[static_cast<std::size_t>(pos)];
  MeshRecord c = r, a = r;
  SetVolumes(c, converted);
  SetVolumes(a, after);
  p.MeshConvertedTable[static_cast<std::size_t>(slot)] = c;
  p.MeshAfterHaulTable[static_cast<std::size_t>(slot)] = a;
  return slot;
}

// Appends a block of `section` with its three stages; returns its slot.
inline int32_t PutListBlock(brasko::Project& p, int32_t number, int32_t section, std::array<int32_t, 4> range,
                            ItemVolumes ground, ItemVolumes converted, ItemVolumes after) {
  using namespace brasko;
  const int32_t slot = p.BlockCount;
  BlockRecord r;
  r.BlockNumber = number;
  r.Section = section;
  r.Imin = range[0];
  r.Jmin = range[1];
  r.Imax = range[2];
  r.Jmax = range[3];
  r.Area = 2500.0 + number;
  r.Xc = 100.5 * number;
  r.Yc = 200.25 * number;
  r.Zc = 60;
  r.Xb = 101.5 * number;
  r.Yb = 201.75 * number;
  r.Zb = 58;
  BlockRecord c = r, a = r;
  SetVolumes(r, ground);
  SetVolumes(c, converted);
  SetVolumes(a, after);
  p.BlockGroundTable.at(static_cast<std::size_t>(slot)) = r;
  p.BlockConvertedTable.at(static_cast<std::size_t>(slot)) = c;
  p.BlockAfterHaulTable.at(static_cast<std::size_t>(slot)) = a;
  p.BlockRemainingTable.at(static_cast<std::size_t>(slot)) = a;
  p.BlockCount = slot + 1;
  return slot;
}

// The three meshes of the table above, of section `section`.
inline void PutFixtureMeshes(brasko::Project& p, int32_t section = 0) {
  PutListMesh(p, 2, 1, section, {{1, 7.78}, {18, 2.0}}, {{1, 7.0}, {18, 1.9}}, {{1, 5.12}, {18, 0.02}});
  PutListMesh(p, 1, 2, section, {{18, 8.0}}, {{18, 7.6}}, {{18, 7.6}});
  PutListMesh(p, 1, 1, section, {{1, 10.0}, {2, 4.37}, {3, 2.0}}, {{1, 9.0}, {2, 5.03}, {3, 2.0}},
              {{1, 9.0}, {2, 5.03}, {3, 2.0}});
}

// The three blocks of the table above, of section `section`, numbered 3, 1,
// 2 in table order.
inline void PutFixtureBlocks(brasko::Project& p, int32_t section = 0) {
  PutListBlock(p, 3, section, {1, 1, 10, 5}, {{1, 10.0}, {2, 4.37}, {3, 2.0}}, {{1, 9.0}, {2, 5.03}, {3, 2.0}},
               {{1, 9.0}, {2, 5.03}, {3, 2.0}});
  PutListBlock(p, 1, section, {11, 1, 20, 5}, {{18, 8.0}}, {{18, 7.6}}, {{18, 7.6}});
  PutListBlock(p, 2, section, {1, 6, 10, 10}, {{1, 7.78}, {18, 2.0}}, {{1, 7.0}, {18, 1.9}}, {{1, 5.12}, {18, 0.02}});
}

}  // namespace brasko_test
