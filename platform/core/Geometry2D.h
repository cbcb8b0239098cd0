// Plane geometry shared by both programs: the cross and dot products of two
// vectors given by their end points, and the crossing of two segments.
//
// These are the one definition of the segment test for the whole system:
// the obstacle test of the haul routes, the contour labels, the manual-haul
// picking, the plot clipping and the cross-section editor all call them, so
// that two parts of the system never disagree about whether two lines cross.
#pragma once

namespace platform {

// Cross product of the vectors (a, b)->(c, d) and (e, f)->(g, h):
// (c - a)(h - f) - (d - b)(g - e).
double Cross2D(double a, double b, double c, double d, double e, double f, double g, double h);

// Dot product of the vectors (x1, y1)->(x2, y2) and (x3, y3)->(x4, y4):
// (x2 - x1)(x4 - x3) + (y2 - y1)(y4 - y3).
double DotProduct(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                  double y4);

// Signed distance of P from the line through A and B (positive to the left
// of A -> B in a y-up plane); the distance from A to P when A and B lie less
// than 1e-10 apart.
double PointLineDistance(double ax, double ay, double bx, double by, double px, double py);

// Results of IntersectSegments.
constexpr int kSegmentsParallel = -1;      // no crossing point (outputs untouched)
constexpr int kCrossOnBoth = 0;            // the crossing lies on both segments, ends included
constexpr int kCrossOutsideFirst = 1;      // outside P1P2 only
constexpr int kCrossOutsideSecond = 2;     // outside P3P4 only
constexpr int kCrossOutsideBoth = 3;

// The segment P1P2 = (x1, y1)-(x2, y2) against P3P4 = (x3, y3)-(x4, y4).
// With den = Cross2D(P1, P2, P3, P4): |den| < 1e-10 means the carrier lines
// are parallel (collinear overlaps included): the result is -1 and outX,
// outY are not written. Otherwise t is the crossing's parameter on P1P2 and
// s its parameter on P3P4; the point is taken from the parameter of smaller
// magnitude (P1 + t(P2 - P1) when |s| >= |t|, else P3 + s(P4 - P3)), each
// coordinate as (1 - t) * start + t * end. The result is 1 when t lies
// outside [0, 1], plus 2 when s does; 0 means the segments cross or touch.
int IntersectSegments(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                      double y4, double& outX, double& outY);

}  // namespace platform
