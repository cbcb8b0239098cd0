// The soil-item name a cell of the cut/fill map is labelled with, shared by
// the map on screen and the plotted map.
#pragma once
#include <cstdint>
#include <string>

#include "brasko/model/Conditions.h"

namespace brasko {

struct Project;

constexpr int kFillItemName = kFill;  // 盛土

// The layers the cut/fill map looks at, 1..kCutFillLastLayer: 土砂 always,
// the others when they are in use.
constexpr int kCutFillLastLayer = kSpare6;
bool CutFillLayerConsidered(const Project& p, int k);

// The CP932 name for the cut/fill label of cell (I, J); false (name
// untouched) unless all four corners are live grid points.
bool CutFillLabelName(const Project& p, int32_t I, int32_t J, std::string& name);

}  // namespace brasko
