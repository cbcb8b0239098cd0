// Mesh- and block-internal haul records for the haul lists' tests, on the conditions of
// VolumeListFixture.h (土砂 after-haul rate 0.9, 軟岩Ⅱ 0); distances to 1
// decimal, works to 1, gradients to 2.
#pragma once

#include <array>
#include <vector>

#include "brasko/model/Project.h"
#include "support/VolumeListFixture.h"

namespace brasko_test {

inline void HaulListConditions(brasko::Project& p) {
  VolumeListConditions(p);
  p.Calc.Decimals[brasko::kDistance] = 1;
  p.Calc.Decimals[brasko::kWork] = 1;
  p.Calc.Decimals[brasko::kGradient] = 2;
}

// The centroids, distance, gradient and volumes (totals summed) of a haul.
template <class Rec>
void SetHaul(Rec& r, int32_t a, int32_t b, int32_t section, double distance, double slope, ItemVolumes items) {
  r.Section = section;
  r.Xc = 1000 + 10 * a + 2.5;
  r.Yc = 2000 + 10 * b + 7.5;
  r.Zc = 52.25;
  r.Xb = 1000 + 10 * a + 6.5;
  r.Yb = 2000 + 10 * b + 3.5;
  r.Zb = 50.75;
  r.Distance = distance;
  r.Slope = slope;
  for (auto [item, v] : items) r.ItemVolume[item] = v;
  for (int k = 1; k <= 14; ++k) r.ItemVolume[15] += r.ItemVolume[k];
  for (int k = 16; k <= 18; ++k) r.ItemVolume[19] += r.ItemVolume[k];
  r.Volume = r.ItemVolume[15];
}

template <class Rec>
void Append(brasko::TableArray<Rec>& table, int32_t& count, const Rec& r) {
  const std::size_t slot = static_cast<std::size_t>(count);
  if (table.size() <= slot) table.resize(slot + 1);
  table[slot] = r;
  count = static_cast<int32_t>(slot + 1);
}

// Appends a mesh-internal haul of (i, j) with the converted item volumes
// given, its distance and gradient.
inline void PutMeshHaul(brasko::Project& p, int32_t i, int32_t j, int32_t section, double distance, double slope,
                        ItemVolumes items) {
  brasko::MeshInnerHaulRecord r;
  r.I = i;
  r.J = j;
  SetHaul(r, i, j, section, distance, slope, items);
  Append(p.MeshInnerHaulTable, p.MeshInnerHaulCount, r);
}

// Appends a block-internal haul of block `number` over the range
// (Imin, Jmin)-(Imax, Jmax).
inline void PutBlockHaul(brasko::Project& p, int32_t number, std::array<int32_t, 4> range, int32_t section,
                         double distance, double slope, ItemVolumes items) {
  brasko::BlockInnerHaulRecord r;
  r.BlockNumber = number;
  r.Imin = range[0];
  r.Jmin = range[1];
  r.Imax = range[2];
  r.Jmax = range[3];
  SetHaul(r, number, number, section, distance, slope, items);
  Append(p.BlockInnerHaulTable, p.BlockInnerHaulCount, r);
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
