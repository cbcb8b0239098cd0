// The site the volume benchmarks share: a 253 x 253 grid (64,009 points)
// 10 m apart, every soil layer in use, the four-point average (formula 3),
// ground rolling a few metres over a plan rising gently northwards.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "brasko/model/Coordinates.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"

namespace bench_site {

using brasko::Project;

inline constexpr int kSide = 253;
inline constexpr double kWidth = 10.0;

// The site with its grid points and conditions, no section yet; `rows` x
// `cols` points where a benchmark needs another shape.
inline std::unique_ptr<Project> MakeGridSite(int rows = kSide, int cols = kSide) {
  using namespace brasko;
  auto p = std::make_unique<Project>();
  DefaultConditions(*p);
  p->Design.MeshWidthI = kWidth;
  p->Design.MeshWidthJ = kWidth;
  p->Calc.VolumeFormula = 3;
  p->Calc.MeshCalcAllowed = 1;
  p->Calc.BlockCalcAllowed = 1;
  for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18}) p->SoilLayers.ItemUsed[k] = 1;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      GridPointRecord r;
      r.I = i;
      r.J = j;
      const double x = i * kWidth, y = j * kWidth;
      const double ground = 50.0 + 6.0 * std::sin(x / 170.0) * std::cos(y / 230.0) + 0.002 * x;
      r.Value[kPlanHeight] = 50.0 + 0.001 * y;
      r.Value[1] = ground;
      // Ten layer surfaces below the ground, some of them under the plan.
      for (int k = 2; k <= 11; ++k) r.Value[k] = ground - 0.6 * (k - 1) - 0.3 * std::sin((x + y) / 90.0 + k);
      r.Value[kTopsoil] = 0.2;
      r.Value[kStructure] = 0.05;
      r.Value[kTreadSettlement] = 0.1;
      r.Value[kConsolidation] = 0.05;
      PutGridPoint(*p, r);
    }
  }
  return p;
}

// Makes `ring` (in tracing order) the boundary of construction section 1,
// labelled at (labelX, labelY).
inline void AddSection(Project& p, const std::vector<std::pair<double, double>>& ring, double labelX,
                       double labelY) {
  for (std::size_t k = 0; k < ring.size(); ++k) {
    p.SectionBoundaryPoints.Status[k] = int32_t(k) + 1;
    p.SectionBoundaryPoints.X[k] = ring[k].first;
    p.SectionBoundaryPoints.Y[k] = ring[k].second;
    p.SectionBoundaryLines.Status[k] = int32_t(k) + 1;
    p.SectionBoundaryLines.Start[k] = int32_t(k);
    p.SectionBoundaryLines.End[k] = int32_t((k + 1) % ring.size());
  }
  p.SectionTable[0] = {1, labelX, labelY};
  p.SectionCount = 1;
}

// A rectangle just inside the grid, its edges through the middle of cells,
// labelled in the middle of the site.
inline void AddRectangularSection(Project& p) {
  const double lo = 5.0, hi = (kSide - 1) * kWidth - 5.0;
  AddSection(p, {{lo, lo}, {lo, hi}, {hi, hi}, {hi, lo}}, 1260.0, 1260.0);
}

// The rectangular section cut into blocks of 10 x 10 meshes, with the
// mesh-internal and block-internal hauls switched on.
inline void AddBlockedSection(Project& p) {
  p.Design.BlockPitchI = 10;
  p.Design.BlockPitchJ = 10;
  p.Design.AutoExtendRange = 1;
  p.Calc.MeshHaulOn = 1;
  p.Calc.BlockInnerHaulOn = 1;
  AddRectangularSection(p);
}

// What the drawings and the haul reports of the site need: 64 distance
// classes 2 m wide, a scale of 1:1000 and one frame over the whole site.
inline void AddFrameAndClasses(Project& p) {
  brasko::ClassTable& c = p.Classes.DistanceClasses;
  c.Count = 64;
  for (int k = 0; k < c.Count; ++k) c.From[k] = 2.0 * k, c.To[k] = 2.0 * (k + 1), c.Weight[k] = 1;
  p.Drawing.PlotScale = 1000;
  p.Drawing.FrameMeshesI = p.Drawing.FrameMeshesJ = kSide;
  p.FrameCount = 1;
  p.FrameTable[0].FrameNumber = 1;
  brasko::GridToModel(p.Design, kSide / 2.0, kSide / 2.0, p.FrameTable[0].X, p.FrameTable[0].Y);
}

}  // namespace bench_site
