/*
 * Implements the cross and dot products, point-line distance and segment crossing;
 * IntersectSegments derives every quantity through Cross2D.
 */
#include "platform/core/Geometry2D.h"

#include <cmath>

namespace platform {

double Cross2D(double a, double b, double c, double d, double e, double f, double g, double h) {
  return (c - a) * (h - f) - (d - b) * (g - e);
}

double DotProduct(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                  double y4) {
  return (x2 - x1) * (x4 - x3) + (y2 - y1) * (y4 - y3);
}

double PointLineDistance(double ax, double ay, double bx, double by, double px, double py) {
  const double length = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
  // Distance to A is unsigned, unlike the signed line distance below.
  if (length < 1e-10) return std::sqrt((px - ax) * (px - ax) + (py - ay) * (py - ay));
  return Cross2D(ax, ay, bx, by, ax, ay, px, py) / length;
}

int IntersectSegments(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                      double y4, double& outX, double& outY) {
  // Example: P1(0,0), P2(2,0), P3(1,-1), P4(1,1): den = 4, m = -4, o = 2, r = -2, so t = s = 0.5
  // and the point is (1,0).
  const double den = Cross2D(x1, y1, x2, y2, x3, y3, x4, y4);
  const double m = Cross2D(x3, y3, x4, y4, x1, y1, x2, y2);  // -den
  const double o = Cross2D(x1, y1, x3, y3, x3, y3, x4, y4);
  const double r = Cross2D(x3, y3, x1, y1, x1, y1, x2, y2);
  if (std::fabs(den) < 1e-10) {
    return kSegmentsParallel;
  }
  const double t = o / den;  // along P1P2
  const double s = r / m;    // along P3P4
  // The smaller parameter loses the least precision on a long segment.
  if (std::fabs(s) >= std::fabs(t)) {
    outX = (1.0 - t) * x1 + t * x2;
    outY = (1.0 - t) * y1 + t * y2;
  } else {
    outX = (1.0 - s) * x3 + s * x4;
    outY = (1.0 - s) * y3 + s * y4;
  }
  int result = 0;
  // Endpoints pass: t of exactly 0 or 1 still counts as on the segment.
  if (t < 0.0 || t > 1.0) result += kCrossOutsideFirst;
  if (s < 0.0 || s > 1.0) result += kCrossOutsideSecond;
  return result;
}

}  // namespace platform
