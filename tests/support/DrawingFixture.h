// A small site for the label drawings: a 9 × 9 grid of 10 m meshes
// (reference grid (1, 1) = site (0, 0)), 1:500, frames of 4 × 4 meshes,
// 2 × 2 meshes per block, and the soil items, rates and decimals of the
// volume lists (VolumeListFixture.h).
#pragma once

#include <memory>

#include "brasko/model/Coordinates.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "support/VolumeListFixture.h"

namespace brasko_test {

// A frame centred on the grid position (I, J).
inline void AddDrawingFrame(brasko::Project& p, double I, double J) {
  brasko::FrameRecord& f = p.FrameTable[p.FrameCount];
  f.FrameNumber = p.FrameCount + 1;
  brasko::GridToModel(p.Design, I, J, f.X, f.Y);
  ++p.FrameCount;
}

inline void AddDrawingSection(brasko::Project& p, int32_t number) {
  p.SectionTable[p.SectionCount].SectionNumber = number;
  ++p.SectionCount;
}

// Without frames; AddDrawingFrame(p, 3, 3) gives a frame over cells 1..4.
inline std::unique_ptr<brasko::Project> DrawingProject() {
  using namespace brasko;
  auto p = std::make_unique<Project>();
  VolumeListConditions(*p);
  p->Design.MeshWidthI = 10;
  p->Design.MeshWidthJ = 10;
  p->Design.RefGridI = 1;
  p->Design.RefGridJ = 1;
  p->Design.GridAxes = kAxesConstruction;
  p->Design.CoordAxes = kAxesConstruction;
  p->Design.BlockPitchI = 2;
  p->Design.BlockPitchJ = 2;
  p->Design.BlockRange[0] = 1;
  p->Design.BlockRange[1] = 1;
  p->Calc.VolumeFormula = 2;
  p->Drawing.PlotScale = 500;
  p->Drawing.PlotTextSize = 2.5;
  p->Drawing.FrameMeshesI = 4;
  p->Drawing.FrameMeshesJ = 4;
  p->Drawing.GridSquareMode = 1;
  p->Drawing.LegendPosition = 2;
  p->Drawing.LegendOffset = 5;
  for (int i = 1; i <= 9; ++i)
    for (int j = 1; j <= 9; ++j) {
      GridPointRecord g;
      g.I = i;
      g.J = j;
      EXPECT_GE(PutGridPoint(*p, g), 1);
    }
  return p;
}

// Heights on the 9 × 9 grid for the grid-point drawings: plan rising with I,
// ground with J, the top of 軟 岩 Ⅰ below the ground (reaching above the plan
// height for large J), topsoil 0.3 but 0 where I + J divides by 3, and a
// consolidation settlement of 0.05 but 0 on I = 3.
inline void PutHeightGrid(brasko::Project& p) {
  using namespace brasko;
  for (int i = 1; i <= 9; ++i)
    for (int j = 1; j <= 9; ++j) {
      GridPointRecord g;
      g.I = i;
      g.J = j;
      g.Value[0] = 100.0 + 0.25 * i;
      g.Value[1] = 101.0 + 0.1 * j;
      g.Value[2] = 99.5 + 0.2 * j;
      g.Value[12] = (i + j) % 3 == 0 ? 0.0 : 0.3;
      g.Value[17] = i == 3 ? 0.0 : 0.05;
      PutGridPoint(p, g);
    }
}

}  // namespace brasko_test
