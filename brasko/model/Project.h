// The one project that Brasko holds in memory: every table, fixed list,
// condition block and display state, owned by the program and passed by
// reference. Tests build a fresh Project per case.
#pragma once

#include <cstdint>

#include "brasko/model/Conditions.h"

namespace brasko {

struct Project {
  // ---- Condition blocks -------------------------------------------------
  DesignConditions Design;
  CalcConditions Calc;
  SoilLayerConditions SoilLayers;
  ClassTables Classes;
  DrawingConditions Drawing;
  // 0: JIS Z 8401 rule A (halves to even), 1: rule B (halves away from zero).
  // Travels in the file inside Calc.VolumeFormula (+100 per rule).
  int32_t RoundingRule = 0;

  // ---- Tables, lists and records ---------------------------------------
  // (grid points, meshes, blocks, hauls, carry and accumulation blocks,
  // sections, frames, point and line lists, detour matrices)

  // Set by every edit and calculation, cleared by saving.
  int32_t ModifiedFlag = 0;
};

}  // namespace brasko
