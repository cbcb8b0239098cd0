// The volumes a drawing writes for a mesh or block (and the haul drawings
// for their records): a copy of the stored record on the volume basis
// (地山, 換算, 運搬中) and stage (before or after the internal haul) the
// dialog asks for.
//
// The table read and the conversion of each item follow VolumeBasis.h. When
// the items were converted, the drawings total them again from the rounded
// items: Volume[15] = items 1..14, Volume[19] = items 16..18, and the
// record's CutTotal and FillTotal take the same sums. A record shown as
// stored keeps its stored totals.
#pragma once

#include <cstdint>

#include "brasko/model/Project.h"
#include "brasko/model/VolumeBasis.h"

namespace brasko {

// Sets r's cut and fill totals (items 15 and 19 and the record's own) to
// the sums of its converted items.
template <class Rec>
void RetotalConvertedVolumes(Rec& r) {
  double cut = 0, fill = 0;
  for (int i = 1; i <= 14; ++i) cut += r.Volume[i];
  for (int i = 16; i <= 18; ++i) fill += r.Volume[i];
  r.Volume[15] = cut;
  r.Volume[19] = fill;
  r.CutTotal = cut;
  r.FillTotal = fill;
}

// Converts r's items (read from the table of `stage` and `basis`) in place
// and retotals them when they were converted.
template <class Rec>
void ConvertVolumesForDrawing(const Project& p, Rec& r, int32_t stage, int32_t basis) {
  if (!IsDerivedVolumeBasis(stage, basis)) return;
  for (int i = 0; i <= 19; ++i) r.Volume[i] = ItemVolumeOnBasis(p, r.Volume[i], i, stage, basis);
  RetotalConvertedVolumes(r);
}

// The same with the stage's and basis's conversion taken once (`once` made
// for them), for a drawing that converts many records.
template <class Rec>
void ConvertVolumesForDrawing(Rec& r, const ItemVolumeBasis& once) {
  if (!once.Derived()) return;
  for (int i = 0; i <= 19; ++i) r.Volume[i] = once(r.Volume[i], i);
  RetotalConvertedVolumes(r);
}

// Sets a converted haul's cut and fill totals (items 15 and 19) and its
// volume (the cut) to the sums of its items.
template <class Haul>
void RetotalHaulItems(Haul& h) {
  double cut = 0, fill = 0;
  for (int k = 1; k <= 14; ++k) cut += h.ItemVolume[k];
  for (int k = 16; k <= 18; ++k) fill += h.ItemVolume[k];
  h.ItemVolume[15] = cut;
  h.ItemVolume[19] = fill;
  h.Volume = cut;
}

// A copy of a haul record (its items are converted volumes after the
// internal haul) on `basis`: for 地山 and 運搬中 the items converted and
// totalled again (ItemVolume[15], [19]) and the haul volume := item 15; for
// 換算 as stored.
template <class Haul>
Haul HaulOnBasis(const Project& p, const Haul& stored, int32_t basis) {
  Haul h = stored;
  if (!IsDerivedVolumeBasis(kAfterInnerHaul, basis)) return h;
  for (int k = 0; k <= 19; ++k) h.ItemVolume[k] = ItemVolumeOnBasis(p, stored.ItemVolume[k], k, kAfterInnerHaul, basis);
  RetotalHaulItems(h);
  return h;
}

// The same with the conversion taken once: `once` made for the stage after
// the internal haul and the basis.
template <class Haul>
Haul HaulOnBasis(const Haul& stored, const ItemVolumeBasis& once) {
  Haul h = stored;
  if (!once.Derived()) return h;
  for (int k = 0; k <= 19; ++k) h.ItemVolume[k] = once(stored.ItemVolume[k], k);
  RetotalHaulItems(h);
  return h;
}

// The record of table slot `slot` as a drawing shows it.
inline MeshRecord MeshForDrawing(const Project& p, int32_t slot, int32_t stage, int32_t basis) {
  MeshRecord r = MeshVolumeTable(p, stage, basis)[static_cast<std::size_t>(slot)];
  ConvertVolumesForDrawing(p, r, stage, basis);
  return r;
}
// The same with the conversion taken once (`once` made for stage and basis).
inline MeshRecord MeshForDrawing(const Project& p, int32_t slot, int32_t stage, int32_t basis,
                                 const ItemVolumeBasis& once) {
  MeshRecord r = MeshVolumeTable(p, stage, basis)[static_cast<std::size_t>(slot)];
  ConvertVolumesForDrawing(r, once);
  return r;
}
inline BlockRecord BlockForDrawing(const Project& p, int32_t slot, int32_t stage, int32_t basis) {
  BlockRecord r = BlockVolumeTable(p, stage, basis)[static_cast<std::size_t>(slot)];
  ConvertVolumesForDrawing(p, r, stage, basis);
  return r;
}
// The same with the conversion taken once (`once` made for stage and basis).
inline BlockRecord BlockForDrawing(const Project& p, int32_t slot, int32_t stage, int32_t basis,
                                   const ItemVolumeBasis& once) {
  BlockRecord r = BlockVolumeTable(p, stage, basis)[static_cast<std::size_t>(slot)];
  ConvertVolumesForDrawing(r, once);
  return r;
}

}  // namespace brasko
