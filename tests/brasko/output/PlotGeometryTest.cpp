#include "brasko/output/PlotGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "brasko/model/Coordinates.h"
#include "brasko/model/Project.h"
#include "common/PlotWriter.h"

namespace brasko {
namespace {

// The records a call writes, without the header.
struct Written {
  int result;
  std::string records;
};

Written Clip(double x1, double y1, double x2, double y2, int style = kClipThin, double gapStart = 0,
             double gapEnd = 0) {
  kelvaro::PlotWriter plot;
  kelvaro::PlotOpenInMemory(plot, "t");
  // The frame: x 0..100, y 0..50.
  int r = PlotClippedLine(plot, x1, y1, x2, y2, 100, 0, 50, 0, style, gapStart, gapEnd);
  EXPECT_FALSE(plot.Failed());
  return {r, plot.MemoryText().substr(std::string("t\r\nPS1,1,1\r\n").size())};
}

TEST(PlotClippedLine, ClipsToTheFrame) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2;
    int result;
    const char* records;
  } cases[] = {
      {"inside", 10, 10, 20, 30, 0, "DL1000,1000,2000,3000,100,0,1,1\r\n"},
      {"on the right edge line", 100, 10, 100, 40, 1, ""},
      {"on the bottom edge line", 10, 0, 90, 0, 1, ""},
      {"beyond the top", 10, 60, 90, 70, 1, ""},
      {"across, left to right", -10, 5, 110, 5, 0, "DL0,500,10000,500,100,0,1,1\r\n"},
      {"across, right to left", 110, 5, -10, 5, 0, "DL0,500,10000,500,100,0,1,1\r\n"},
      {"end beyond the top", 50, 25, 50, 80, 0, "DL5000,2500,5000,5000,100,0,1,1\r\n"},
      {"start beyond the left", -20, 10, 30, 10, 0, "DL0,1000,3000,1000,100,0,1,1\r\n"},
      // An end on an edge line is inside; the other end is cut where it leaves.
      {"start on the left edge, end beyond the right", 0, 10, 150, 10, 0,
       "DL0,1000,10000,1000,100,0,1,1\r\n"},
      {"start on the left edge, end beyond the top", 0, 10, 40, 90, 0,
       "DL0,1000,2000,5000,100,0,1,1\r\n"},
      {"end on the right edge, start beyond the left", -20, 10, 100, 10, 0,
       "DL0,1000,10000,1000,100,0,1,1\r\n"},
      {"end on the bottom edge, start beyond the top", 30, 60, 30, 0, 0,
       "DL3000,5000,3000,0,100,0,1,1\r\n"},
      // Only touching the frame shows nothing.
      {"through the corner only", -10, 10, 10, -10, 1, ""},
      {"past the frame", -20, 40, 20, 80, 1, ""},
      // Through a corner into the frame and out at the top.
      {"through a corner and across", -10, -10, 60, 60, 0, "DL0,0,5000,5000,100,0,1,1\r\n"},
  };
  for (const Case& c : cases) {
    Written w = Clip(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(w.result, c.result) << c.what;
    EXPECT_EQ(w.records, c.records) << c.what;
  }
}

TEST(PlotClippedLine, GapsShortenTheEnds) {
  EXPECT_EQ(Clip(10, 10, 20, 10, kClipThin, 2, 4).records, "DL1100,1000,1800,1000,100,0,1,1\r\n");
  // A gap of 0.0001 or less, or a segment of 0.01 or less, is not shortened.
  EXPECT_EQ(Clip(10, 10, 20, 10, kClipThin, 0.0001, 0.0001).records, "DL1000,1000,2000,1000,100,0,1,1\r\n");
  EXPECT_EQ(Clip(10, 10, 10.01, 10, kClipThin, 1, 1).records, "DL1000,1000,1001,1000,100,0,1,1\r\n");
  // Shortened into the frame: an end on the edge moves inside.
  EXPECT_EQ(Clip(0, 10, 50, 10, kClipThin, 2, 0).records, "DL100,1000,5000,1000,100,0,1,1\r\n");
}

TEST(PlotClippedLine, Styles) {
  EXPECT_EQ(Clip(10, 10, 20, 10, kClipSectionBoundary).records, "DL1000,1000,2000,1000,200,100,3,1\r\n");
  EXPECT_EQ(Clip(10, 10, 20, 10, kClipObstacle).records, "DL1000,1000,2000,1000,100,100,2,1\r\n");
  EXPECT_EQ(Clip(10, 10, 20, 10, kClipThick).records, "DL1000,1000,2000,1000,100,0,1,2\r\n");
  // The last leg of a route: an arrow while its end is in the frame...
  EXPECT_EQ(Clip(10, 10, 50, 10, kClipRouteEnd, 0, 4).records, "AH1000,1000,4800,1000,400,200,10\r\n");
  // ... a plain line when the frame cuts it.
  EXPECT_EQ(Clip(10, 10, 150, 10, kClipRouteEnd, 0, 4).records, "DL1000,1000,10000,1000,100,0,1,1\r\n");
  Written unknown = Clip(10, 10, 20, 10, 9);
  EXPECT_EQ(unknown.result, 0);
  EXPECT_EQ(unknown.records, "");
}

TEST(PlaceTextOnSegment, OnePlacerPlacesEveryTextOfItsSegmentAsTheSingleCallDoes) {
  // Segments of every direction, a point and one shorter than the text; texts
  // of several lengths above and below. Bit for bit the same places.
  const double segments[][4] = {{30, 30, 50, 30}, {10, 0, 0, 0}, {1.5, -2.25, 7.125, 9.5},
                                {7, 8, 7, 8},     {0, 0, 0.5, -0.25}};
  for (const auto& s : segments) {
    const SegmentTextPlacer placer(s[0], s[1], s[2], s[3]);
    for (int n : {0, 3, 11}) {
      for (double offset : {0.0, 0.7, -3.1}) {
        double x1, y1, a1, x2, y2, a2;
        PlaceTextOnSegment(s[0], s[1], s[2], s[3], 0, 2, n, 1.25, offset, x1, y1, a1);
        placer.Place(n, 1.25, offset, x2, y2, a2);
        EXPECT_EQ(x1, x2);
        EXPECT_EQ(y1, y2);
        EXPECT_EQ(a1, a2);
      }
    }
  }
}

TEST(PlaceTextOnSegment, CentredAlongAndBesideTheSegment) {
  double x, y, angle;
  // A 4-cell label of size 2.5 centred on a 20 mm chord, half a character below.
  EXPECT_EQ(PlaceTextOnSegment(30, 30, 50, 30, 0, 2, 4, 2.5, -1.25, x, y, angle), 0);
  EXPECT_NEAR(x, 35, 1e-12);
  EXPECT_NEAR(y, 28.75, 1e-12);
  EXPECT_NEAR(angle, 0, 1e-12);
  // A zero-length segment with a text as long as it: the start point, angle 0.
  PlaceTextOnSegment(7, 8, 7, 8, 0, 2, 0, 3, 0, x, y, angle);
  EXPECT_DOUBLE_EQ(x, 7);
  EXPECT_DOUBLE_EQ(y, 8);
  EXPECT_DOUBLE_EQ(angle, 0);
  // Run backwards: "left" of a leftward segment is below it.
  PlaceTextOnSegment(10, 0, 0, 0, 0, 2, 2, 1, 1, x, y, angle);
  EXPECT_NEAR(x, 6, 1e-12);
  EXPECT_NEAR(y, -1, 1e-12);
  EXPECT_NEAR(angle, 180, 1e-12);
  // Upwards: left is towards -x.
  PlaceTextOnSegment(0, 0, 0, 10, 0, 2, 4, 1, 0.5, x, y, angle);
  EXPECT_NEAR(x, -0.5, 1e-12);
  EXPECT_NEAR(y, 3, 1e-12);
  EXPECT_NEAR(angle, 90, 1e-12);
}

std::unique_ptr<Project> PlotProject(int32_t gridAxes, int32_t formula) {
  auto p = std::make_unique<Project>();
  p->Design.MeshWidthI = 10;
  p->Design.MeshWidthJ = 20;
  p->Design.GridAxes = gridAxes;
  p->Design.CoordAxes = kAxesMath;
  p->Design.RefGridI = 1;
  p->Design.RefGridJ = 1;
  p->Design.RefX = 1000;
  p->Design.RefY = 2000;
  p->Calc.VolumeFormula = formula;
  p->Drawing.LegendOffset = 5;
  return p;
}

// Plan offsets (metres) of a grid position, straight from the orientation table.
void Offsets(int32_t gridAxes, double I, double J, double& up, double& right) {
  if (gridAxes == kAxesConstruction) {
    up = -(I - 1) * 10;
    right = (J - 1) * 20;
  } else if (gridAxes == kAxesMath) {
    up = (I - 1) * 10;
    right = (J - 1) * 20;
  } else {
    up = (J - 1) * 20;
    right = (I - 1) * 10;
  }
}

TEST(PlotGeometry, MeshPercentFollowsTheAxes) {
  double ax, ay;
  MeshPercentToPlot(*PlotProject(kAxesConstruction, 2), 2, ax, ay);
  EXPECT_DOUBLE_EQ(ax, 0.4);  // J runs across
  EXPECT_DOUBLE_EQ(ay, 0.2);
  MeshPercentToPlot(*PlotProject(kAxesMath, 2), 2, ax, ay);
  EXPECT_DOUBLE_EQ(ax, 0.4);
  EXPECT_DOUBLE_EQ(ay, 0.2);
  MeshPercentToPlot(*PlotProject(kAxesSurvey, 2), 2, ax, ay);
  EXPECT_DOUBLE_EQ(ax, 0.2);  // I runs across
  EXPECT_DOUBLE_EQ(ay, 0.4);
}

TEST(PlotGeometry, GridToPaperAndTheHalfMeshShift) {
  const double originX = -40, originY = -30, factor = 2, ux = 0.4, uy = 0.2;
  for (int32_t axes : {kAxesConstruction, kAxesMath, kAxesSurvey}) {
    double up, right;
    Offsets(axes, 3, 4.5, up, right);
    const double px0 = (right - originX) * factor, py0 = (up - originY) * factor;
    double px, py;
    GridToPlot(*PlotProject(axes, 2), 3, 4.5, originX, originY, factor, ux, uy, px, py);
    EXPECT_NEAR(px, px0, 1e-9) << axes;
    EXPECT_NEAR(py, py0, 1e-9) << axes;
    GridToPlotByAxes(*PlotProject(axes, 3), 3, 4.5, originX, originY, factor, ux, uy, px, py);
    EXPECT_NEAR(px, px0, 1e-9) << axes;
    EXPECT_NEAR(py, py0, 1e-9) << axes;
    // One-point formula: half a mesh left and up, or down by the axes.
    GridToPlot(*PlotProject(axes, 1), 3, 4.5, originX, originY, factor, ux, uy, px, py);
    EXPECT_NEAR(px, px0 - 20, 1e-9) << axes;
    EXPECT_NEAR(py, py0 + 10, 1e-9) << axes;
    GridToPlotByAxes(*PlotProject(axes, 1), 3, 4.5, originX, originY, factor, ux, uy, px, py);
    EXPECT_NEAR(px, px0 - 20, 1e-9) << axes;
    EXPECT_NEAR(py, axes == kAxesConstruction ? py0 + 10 : py0 - 10, 1e-9) << axes;
  }
}

TEST(PlotGeometry, LegendBesideEachCorner) {
  const double Imin = 2, Imax = 6, Jmin = 3, Jmax = 8;
  const double ux = 0.4, uy = 0.2, factor = 1;
  struct Corner {
    double I, J;
  };
  // [position][axes 造成, 数学, 測量]
  const Corner corners[4][3] = {
      {{Imin, Jmin}, {Imax, Jmin}, {Imin, Jmax}},
      {{Imax, Jmin}, {Imin, Jmin}, {Imin, Jmin}},
      {{Imin, Jmax}, {Imax, Jmax}, {Imax, Jmax}},
      {{Imax, Jmax}, {Imin, Jmax}, {Imax, Jmin}},
  };
  const int32_t axesCodes[3] = {kAxesConstruction, kAxesMath, kAxesSurvey};
  for (int position = 0; position < 4; ++position) {
    for (int a = 0; a < 3; ++a) {
      auto p = PlotProject(axesCodes[a], 2);
      p->Drawing.LegendPosition = position;
      double up, right;
      Offsets(axesCodes[a], corners[position][a].I, corners[position][a].J, up, right);
      double lx, ly;
      ASSERT_EQ(LegendAnchor(*p, Imin, Imax, Jmin, Jmax, 0, 0, factor, ux, uy, lx, ly), 0);
      const double ex = position <= 1 ? right - 40 - 5 : right + 5;
      const double ey = (position == 1 || position == 3) ? up + 20 : up;
      EXPECT_NEAR(lx, ex, 1e-9) << position << " " << a;
      EXPECT_NEAR(ly, ey, 1e-9) << position << " " << a;
      // The corner it stands by really is that corner of the frame on paper.
      double cx[4], cy[4];
      const double Is[2] = {Imin, Imax}, Js[2] = {Jmin, Jmax};
      int k = 0;
      for (double I : Is)
        for (double J : Js) Offsets(axesCodes[a], I, J, cy[k], cx[k]), ++k;
      double minX = std::min({cx[0], cx[1], cx[2], cx[3]}), maxX = std::max({cx[0], cx[1], cx[2], cx[3]});
      double minY = std::min({cy[0], cy[1], cy[2], cy[3]}), maxY = std::max({cy[0], cy[1], cy[2], cy[3]});
      EXPECT_DOUBLE_EQ(right, position <= 1 ? minX : maxX) << position << " " << a;
      EXPECT_DOUBLE_EQ(up, (position == 0 || position == 2) ? maxY : minY) << position << " " << a;
    }
  }
  auto none = PlotProject(kAxesConstruction, 2);
  none->Drawing.LegendPosition = 4;
  double lx = 123, ly = 456;
  EXPECT_EQ(LegendAnchor(*none, Imin, Imax, Jmin, Jmax, 0, 0, factor, ux, uy, lx, ly), 1);
  EXPECT_EQ(lx, 123);
  EXPECT_EQ(ly, 456);
}

}  // namespace
}  // namespace brasko
