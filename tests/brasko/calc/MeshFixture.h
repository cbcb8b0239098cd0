// A small project for the mesh-volume tests: 10 m meshes in the 数学
// orientation (X = 10 J, Y = 10 I), grid points set by hand or from
// functions of the site position, and section or plan boundaries drawn as
// closed polygons with their label points.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "brasko/model/Coordinates.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"

namespace mesh_test {

using brasko::GridPointRecord;
using brasko::Project;

struct MeshFixture : ::testing::Test {
  Project p;

  MeshFixture() { Conditions(p); }

  // The conditions every case starts from.
  static void Conditions(Project& p) {
    brasko::DefaultConditions(p);
    p.Design.MeshWidthI = 10.0;
    p.Design.MeshWidthJ = 10.0;
    p.Design.GridAxes = brasko::kAxesMath;
    p.Design.CoordAxes = brasko::kAxesMath;
    // Fine decimals, so that closed forms can be compared closely.
    p.Calc.Decimals[brasko::kHeight] = 4;
    p.Calc.Decimals[brasko::kArea] = 4;
    p.Calc.Decimals[brasko::kVolume] = 4;
    p.Calc.Decimals[brasko::kCoordinate] = 4;
    p.Calc.VolumeFormula = 3;
    p.Calc.FourPointMinCorners = 2;
    p.Calc.TopsoilMode = 1;
    p.Calc.TreadSettlementMode = 1;
    for (int k = 0; k < brasko::kSoilItemSlots; ++k) p.SoilLayers.ItemUsed[k] = 0;
    p.SoilLayers.ItemUsed[brasko::kSand] = 1;
    p.SoilLayers.ItemUsed[brasko::kFill] = 1;
  }

  void Use(std::initializer_list<int> items) {
    for (int k : items) p.SoilLayers.ItemUsed[k] = 1;
  }

  // A grid point with plan and ground heights and further values by item.
  void Point(int I, int J, double plan, double ground, std::vector<std::pair<int, double>> more = {}) {
    GridPointRecord r;
    r.I = I;
    r.J = J;
    r.Value[brasko::kPlanHeight] = plan;
    r.Value[1] = ground;
    for (int k = 2; k <= 11; ++k) r.Value[k] = -9999.0;
    for (const auto& m : more) r.Value[m.first] = m.second;
    ASSERT_GT(brasko::PutGridPoint(p, r), 0);
  }

  // Grid points I in [i0, i1], J in [j0, j1] with plan and ground heights
  // as functions of the site position.
  void Grid(int i0, int i1, int j0, int j1, const std::function<double(double, double)>& plan,
            const std::function<double(double, double)>& ground) {
    for (int i = i0; i <= i1; ++i)
      for (int j = j0; j <= j1; ++j) {
        double x, y;
        brasko::GridToModel(p.Design, i, j, x, y);
        Point(i, j, plan(x, y), ground(x, y));
      }
  }

  // A closed boundary through the given site points, added to the section
  // (or plan) boundary lists, and for a section its label point.
  void Boundary(const std::vector<std::pair<double, double>>& pts, bool plan = false) {
    brasko::BoundaryPointList& points = plan ? p.PlanBoundaryPoints : p.SectionBoundaryPoints;
    brasko::LineList& lines = plan ? p.PlanBoundaryLines : p.SectionBoundaryLines;
    std::vector<int> slots;
    for (const auto& q : pts) {
      int slot = -1;
      for (int k = 0; k < brasko::kListPoints; ++k) {
        if (points.InUse(k) && points.X[k] == q.first && points.Y[k] == q.second) slot = k;
      }
      if (slot < 0) {
        for (int k = 0; k < brasko::kListPoints && slot < 0; ++k)
          if (!points.InUse(k)) slot = k;
        points.Status[slot] = slot + 1;
        points.X[slot] = q.first;
        points.Y[slot] = q.second;
      }
      slots.push_back(slot);
    }
    for (std::size_t k = 0; k < slots.size(); ++k) {
      const int a = slots[k], b = slots[(k + 1) % slots.size()];
      bool exists = false;
      for (int l = 0; l < brasko::kListLines; ++l)
        if (lines.InUse(l) && ((lines.Start[l] == a && lines.End[l] == b) || (lines.Start[l] == b && lines.End[l] == a)))
          exists = true;
      if (exists) continue;
      int line = 0;
      while (lines.InUse(line)) ++line;
      lines.Status[line] = line + 1;
      lines.Start[line] = a;
      lines.End[line] = b;
    }
  }

  void Section(int number, double x, double y) {
    brasko::SectionRecord& s = p.SectionTable[p.SectionCount++];
    s.SectionNumber = number;
    s.X = x;
    s.Y = y;
  }
};

}  // namespace mesh_test
