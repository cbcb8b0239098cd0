// Closed polygons in the plan: their turning sense, whether a point lies
// inside, and the terrain height at a site point.
//
// A polygon is passed as two coordinate arrays X[n], Y[n] holding a closed
// ring: point n - 1 repeats point 0, so n counts the first vertex twice (a
// triangle has n = 4). This is the ring convention of the whole program; a
// traced boundary is brought into it by CloseRing (BoundaryTrace.h).
#pragma once

#include <vector>

namespace brasko {

struct Project;

// The direction of the vector (dx, dy) in radians, as atan2(dy, dx). A vector
// whose two components are both below 1e-6 in magnitude has no direction and
// is given the angle 0.
double PlanAngle(double dx, double dy);

// Results of PolygonOrientation.
constexpr int kClockwise = 0;
constexpr int kCounterClockwise = 1;

// The turning sense of a closed ring: 1 counter-clockwise, 0 clockwise.
// It looks at the lowest vertex (the first one with the smallest Y) and
// compares the direction to the next vertex with that to the previous one:
// both point upward from there, so a smaller angle toward the next vertex
// means the ring turns counter-clockwise. Neighbours that coincide with the
// lowest vertex (a point repeated in the ring) are passed over, since they
// have no direction. Any coordinates are accepted; a ring of fewer than three
// entries, or one whose points all coincide, gives 0.
int PolygonOrientation(const double* X, const double* Y, int n);

// Results of PointInPolygon.
constexpr int kInside = 0;
constexpr int kOutside = 1;
constexpr int kUndecided = 2;  // on an edge, or a ring walked the wrong way
constexpr int kOnVertex = 3;

// Whether (x, y) lies inside the closed ring, by the angle it sweeps: the
// edges are walked in stored order when reverse is 0, backwards otherwise;
// callers pass the ring's PolygonOrientation so that every ring is walked
// clockwise. A point within 1e-7 (in X and in Y) of a vertex gives 3 at once.
// Otherwise the swept angles, each brought into -pi..pi, are summed: within
// 0.001 of 2 pi the point is inside (0), within 0.001 of 0 outside (1), any
// other sum undecided (2). A point on an edge (its two ends seen in opposite
// directions, within 1e-9 rad) is undecided whichever way the edge runs.
int PointInPolygon(double x, double y, const double* X, const double* Y, int n, int reverse);

// A closed ring asked about many points: gives what PointInPolygon gives for
// the ring walked clockwise, without summing angles for points clear of it.
// Those the winding number decides (once around the walk inside, zero
// outside, else undecided); a point within a small band of an edge or a
// vertex (1e-6 plus 1e-9 of the largest coordinate) gets the angle sum.
class PolygonRing {
 public:
  PolygonRing(std::vector<double> x, std::vector<double> y);
  int Classify(double px, double py) const;

 private:
  bool NearSegment(double px, double py, double x0, double y0, double x1, double y1) const;

  std::vector<double> x_, y_;
  int n_ = 0;
  int reverse_ = 0;
  double minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0, tol_ = 0;
};

// The terrain height at the site point (x, y), weighted over the four grid
// points of the cell around it (each weight the area of the rectangle
// between the point and the diagonally opposite corner). The height of a grid
// point is its ground value when GradientHeightBasis is 1, its plan value
// when 2, and their mean otherwise. 0 when no corner exists, when the weights
// add up to 0.0001 or less, or when the mesh widths cannot place the point.
double InterpolateHeight(const Project& project, double x, double y);

}  // namespace brasko
