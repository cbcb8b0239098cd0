#include "brasko/calc/CutFillLabel.h"

#include <cstdint>

#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "platform/core/Cp932.h"

namespace brasko {

bool CutFillLayerConsidered(const Project& p, int k) { return k == kSand || p.SoilLayers.ItemUsed[k] == 1; }

namespace {

std::string ItemNameOf(const Project& p, int k) {
  return platform::FieldText(p.SoilLayers.ItemName[k], sizeof p.SoilLayers.ItemName[k]);
}

}  // namespace

bool CutFillLabelName(const Project& p, int32_t I, int32_t J, std::string& name) {
  GridPointRecord corner[4];
  const int64_t ci[4] = {I, I, int64_t(I) + 1, int64_t(I) + 1};
  const int64_t cj[4] = {J, int64_t(J) + 1, J, int64_t(J) + 1};
  for (int c = 0; c < 4; ++c) {
    if (ci[c] > INT32_MAX || cj[c] > INT32_MAX) return false;
    if (GetGridPoint(p, static_cast<int32_t>(ci[c]), static_cast<int32_t>(cj[c]), corner[c]) < 0) return false;
  }
  // Layers are scanned from the highest down. The first considered layer whose mean height above
  // layer 0 over the four corners is strictly positive names the cell.
  for (int k = kCutFillLastLayer; k >= 1; --k) {
    if (!CutFillLayerConsidered(p, k)) continue;
    const double sum = (corner[0].Value[k] - corner[0].Value[0]) + (corner[1].Value[k] - corner[1].Value[0]) +
                       (corner[2].Value[k] - corner[2].Value[0]) + (corner[3].Value[k] - corner[3].Value[0]);
    if (sum / 4.0 > 0.0) {
      name = ItemNameOf(p, k);
      return true;
    }
  }
  // When no layer lies above layer 0, the cell takes the fill item's name.
  name = ItemNameOf(p, kFillItemName);
  return true;
}

}  // namespace brasko
