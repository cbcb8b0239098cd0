// A project whose meshes are written directly (no grid points): the block,
// inner-haul and summary tests build the few records they need by hand.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "brasko/calc/ConvertedTables.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"

namespace block_test {

using brasko::MeshRecord;
using brasko::Project;

struct BlockHaulFixture : ::testing::Test {
  Project p;

  BlockHaulFixture() {
    brasko::DefaultConditions(p);
    p.Calc.Decimals[brasko::kVolume] = 2;
    p.Calc.Decimals[brasko::kCoordinate] = 3;
    p.Calc.Decimals[brasko::kHeight] = 3;
    p.Calc.Decimals[brasko::kArea] = 2;
    p.Calc.Decimals[brasko::kDistance] = 2;
    p.Calc.Decimals[brasko::kWork] = 2;
    p.Calc.Decimals[brasko::kGradient] = 2;
    p.Calc.MeshCalcAllowed = 1;
    p.Calc.BlockCalcAllowed = 1;
    p.Calc.MeshHaulOn = 0;
    p.Calc.BlockInnerHaulOn = 1;
    p.Calc.ManualHaulOn = 1;
    for (int k = 0; k < brasko::kSoilItemSlots; ++k) {
      p.SoilLayers.ChangeRateAfterHaul[k] = 1.0;
      p.SoilLayers.ChangeRateInHaul[k] = 1.0;
    }
    p.Design.BlockPitchI = 2;
    p.Design.BlockPitchJ = 2;
    p.Design.AutoExtendRange = 1;
    for (int k = 0; k < 4; ++k) p.Design.BlockRange[k] = 0;
  }

  // A mesh with items by SoilItemCode, its totals summed, centroids at the
  // cell's centre (10 m cells, X = 10 J + 5, Y = 10 I + 5) unless given.
  static MeshRecord Mesh(int I, int J, int section, std::initializer_list<std::pair<int, double>> items,
                         double zc = 0, double zb = 0) {
    MeshRecord m;
    m.I = I;
    m.J = J;
    m.Section = section;
    m.Area = 100.0;
    m.Xc = m.Xb = 10.0 * J + 5.0;
    m.Yc = m.Yb = 10.0 * I + 5.0;
    m.Zc = zc;
    m.Zb = zb;
    for (const auto& [k, v] : items) m.Volume[k] = v;
    brasko::RecomputeMeshTotals(m);
    return m;
  }

  void Add(const MeshRecord& m) { ASSERT_EQ(brasko::AppendMesh(p, m), 1); }

  // Index sorted and the converted stages built, as after a calculation.
  void Finish() {
    brasko::SortMeshIndex(p);
    brasko::BuildConvertedMeshTables(p);
  }

  void Section(int number) {
    p.SectionTable[p.SectionCount].SectionNumber = number;
    ++p.SectionCount;
  }
};

}  // namespace block_test
