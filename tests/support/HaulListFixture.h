// Mesh-internal haul records for the haul lists' tests, on the conditions of
// VolumeListFixture.h (土砂 after-haul rate 0.9, 軟岩Ⅱ 0); distances to 1
// decimal, works to 1, gradients to 2.
#pragma once

#include "brasko/model/Project.h"
#include "support/VolumeListFixture.h"

namespace brasko_test {

inline void HaulListConditions(brasko::Project& p) {
  VolumeListConditions(p);
  p.Calc.Decimals[brasko::kDistance] = 1;
  p.Calc.Decimals[brasko::kWork] = 1;
  p.Calc.Decimals[brasko::kGradient] = 2;
}

// Appends a mesh-internal haul of (i, j) with the converted item volumes
// given (totals summed) and its distance and gradient.
inline void PutMeshHaul(brasko::Project& p, int32_t i, int32_t j, int32_t section, double distance, double slope,
                        ItemVolumes items) {
  using namespace brasko;
  MeshInnerHaulRecord r;
  r.I = i;
  r.J = j;
  r.Section = section;
  r.Xc = 1000 + 10 * i + 2.5;
  r.Yc = 2000 + 10 * j + 7.5;
  r.Zc = 52.25;
  r.Xb = 1000 + 10 * i + 6.5;
  r.Yb = 2000 + 10 * j + 3.5;
  r.Zb = 50.75;
  r.Distance = distance;
  r.Slope = slope;
  for (auto [item, v] : items) r.ItemVolume[item] = v;
  for (int k = 1; k <= 14; ++k) r.ItemVolume[15] += r.ItemVolume[k];
  for (int k = 16; k <= 18; ++k) r.ItemVolume[19] += r.ItemVolume[k];
  r.Volume = r.ItemVolume[15];
  const std::size_t slot = static_cast<std::size_t>(p.MeshInnerHaulCount);
  if (p.MeshInnerHaulTable.size() <= slot) p.MeshInnerHaulTable.resize(slot + 1);
  p.MeshInnerHaulTable[slot] = r;
  p.MeshInnerHaulCount = static_cast<int32_t>(slot + 1);
}

inline void SetClasses(brasko::ClassTable& t, std::initializer_list<std::pair<double, double>> rows) {
  t.Count = 0;
  for (auto [from, to] : rows) {
    t.From[t.Count] = from;
    t.To[t.Count] = to;
    ++t.Count;
  }
}

}  // namespace brasko_test
