// The haul lists: mesh-internal, block-internal, manual and automatic
// inter-block hauls, each on the ground, converted or in-transit basis.
// Export only.
//
// Every line: the leading fields of its list, the volumes of items 1..13, the
// cut total, the volumes of items 16..18, the fill total (volumes), then the
// distance, the slope and the work, and for the inter-block lists the detour
// points of the route (point numbers). An end of an inter-block haul is
// labelled by the number of its block ("%4d"), carry-in or carry-out block
// ("H%3d") or accumulation block ("S%3d"); a virtual end of an automatic haul
// is "不足" (shortage) or "残土" (surplus) in double quotes with three empty
// coordinate fields, and its line ends after the fill total.
//
// The stored volumes are converted volumes. Basis 0 (ground) divides an item
// by its ChangeRateAfterHaul, basis 2 (in transit) also multiplies it by its
// ChangeRateInHaul; an item whose after-haul rate is below 1e-7 is 0 there.
// Items are re-rounded, totals re-summed, the distance rounded as a distance
// and each item's work is the rounded distance × volume; the written work is
// the sum of the cut items' works. Hauls whose cut or fill total is below
// 1e-7 are not listed.
//
// Each writer returns 0 without creating a file when its table is empty, -1
// when the file cannot be written (or the basis is not 0..2), and 0 after
// writing. An inter-block haul whose end names no block of its table is left
// out; *leftOut (when given) receives how many were.
#pragma once

#include <cstdint>
#include <string>

#include "brasko/model/Project.h"

namespace brasko {

int32_t WriteMeshInnerHaulCsv(const Project& p, const std::string& path, int32_t basis);
int32_t WriteBlockInnerHaulCsv(const Project& p, const std::string& path, int32_t basis);
int32_t WriteManualHaulCsv(const Project& p, const std::string& path, int32_t basis, int32_t* leftOut = nullptr);
int32_t WriteAutoHaulCsv(const Project& p, const std::string& path, int32_t basis, int32_t* leftOut = nullptr);

}  // namespace brasko
