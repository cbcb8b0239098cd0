#include "support/SmallSite.h"

#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"

#include <vector>

namespace kelvaro_fuzz {

std::unique_ptr<brasko::Project> SmallSite(int side) {
  auto p = std::make_unique<brasko::Project>();
  brasko::DefaultConditions(*p);
  for (int I = 1; I <= side; ++I) {
    for (int J = 1; J <= side; ++J) {
      brasko::GridPointRecord r;
      r.I = I;
      r.J = J;
      r.Value[0] = 100.0 + 0.25 * I;
      r.Value[1] = 99.0 + 0.5 * J + 0.1 * I;
      for (int k = 2; k <= 11; ++k) r.Value[k] = -9999.0;  // no rock layer
      brasko::PutGridPoint(*p, r);
    }
  }
  // Section 1 is bounded by a square far around the site.
  const double corners[4][2] = {{-1000.0, -1000.0}, {1000.0, -1000.0}, {1000.0, 1000.0}, {-1000.0, 1000.0}};
  for (int k = 0; k < 4; ++k) {
    p->SectionBoundaryPoints.Status[k] = k + 1;
    p->SectionBoundaryPoints.X[k] = corners[k][0];
    p->SectionBoundaryPoints.Y[k] = corners[k][1];
    p->SectionBoundaryLines.Status[k] = k + 1;
    p->SectionBoundaryLines.Start[k] = k;
    p->SectionBoundaryLines.End[k] = (k + 1) % 4;
  }
  p->SectionCount = 1;
  p->SectionTable[0] = brasko::SectionRecord{1, 25.0, 25.0};
  p->FrameCount = 1;
  p->FrameTable[0] = brasko::FrameRecord{1, 25.0, 25.0};

  brasko::CarryBlockRecord in;
  in.Section = 1;
  in.Volume = 50.0;
  in.X = 10.0, in.Y = 10.0, in.Z = 100.0;
  const int32_t inSlot = brasko::PutCarryInBlock(*p, -1, in);
  p->CarryInRemainingTable[inSlot] = p->CarryInTable[inSlot];
  brasko::CarryBlockRecord out = in;
  out.Volume = 30.0;
  out.X = 50.0, out.Y = 50.0;
  const int32_t outSlot = brasko::PutCarryOutBlock(*p, -1, out);
  p->CarryOutRemainingTable[outSlot] = p->CarryOutTable[outSlot];

  // An obstacle line across the middle and a detour point beside its end.
  auto& pts = p->ObstaclePoints;
  pts.Status[0] = 1, pts.X[0] = 20.0, pts.Y[0] = 5.0;
  pts.Status[1] = 2, pts.X[1] = 20.0, pts.Y[1] = 40.0;
  p->ObstacleLines.Status[0] = 1;
  p->ObstacleLines.Start[0] = 0;
  p->ObstacleLines.End[0] = 1;
  p->DetourPoints.Status[0] = 1;
  p->DetourPoints.X[0] = 20.0;
  p->DetourPoints.Y[0] = 45.0;
  return p;
}

namespace {

// Storage of exactly the table's size: what the copy of a fresh table has.
template <class T>
void ExactStorage(T& v) {
  if (v.capacity() != v.size()) T(v).swap(v);
}

// Every table of a project (the vectors of Project, nested ones included).
void GiveEveryTableExactStorage(brasko::Project& p) {
  ExactStorage(p.GridPointTable);
  ExactStorage(p.GridIndex.Position);
  ExactStorage(p.MeshGroundTable);
  ExactStorage(p.MeshConvertedTable);
  ExactStorage(p.MeshAfterHaulTable);
  ExactStorage(p.MeshIndex.Position);
  ExactStorage(p.BlockGroundTable);
  ExactStorage(p.BlockConvertedTable);
  ExactStorage(p.BlockAfterHaulTable);
  ExactStorage(p.BlockRemainingTable);
  ExactStorage(p.MeshInnerHaulTable);
  ExactStorage(p.BlockInnerHaulTable);
  ExactStorage(p.ManualHaulTable);
  ExactStorage(p.AutoHaulTable);
  ExactStorage(p.CarryInTable);
  ExactStorage(p.CarryInRemainingTable);
  ExactStorage(p.CarryOutTable);
  ExactStorage(p.CarryOutRemainingTable);
  ExactStorage(p.AccumulationTable);
  ExactStorage(p.AccumulationRemainingTable);
  ExactStorage(p.PlanRegionPoints.Position);
  // The detour matrices are one block each, of exactly their cells.
  for (auto& path : p.DetourPath.Cells()) ExactStorage(path);
  ExactStorage(p.PlanContourLabels);
  ExactStorage(p.GroundContourLabels);
  ExactStorage(p.CutFillLabels);
}

}  // namespace

brasko::Project& FreshSmallSite() {
  static const std::unique_ptr<brasko::Project> site = SmallSite();
  static std::unique_ptr<brasko::Project> work;
  if (!work) {
    work = std::make_unique<brasko::Project>(*site);
  } else {
    *work = *site;  // copy assignment keeps each table's storage
    GiveEveryTableExactStorage(*work);
  }
  return *work;
}

}  // namespace kelvaro_fuzz
