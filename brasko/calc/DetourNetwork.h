// The detour-point distance network.
//
// Haul routes must not cross obstacle lines (障害線). The user places up to
// 120 detour points (迂回点) through which a haul may go around them. For
// every pair of detour points in use the network holds the shortest known
// plan distance between them whose legs cross no obstacle line, possibly
// through other detour points, and the intermediate points of that path.
// The automatic haul adds the legs from a source to a first detour point and
// from a last detour point to a sink, and expands the stored paths into the
// route of each haul.
//
// The three matrices of the project (DetourDistance, DetourHopCount,
// DetourPath) are indexed by detour-point slot and only their upper triangle
// is used: the pair (p, q) is read at [min(p, q)][max(p, q)], and a stored
// path runs from the lower slot toward the higher one. A pair without any
// obstacle-free path keeps kNoRouteDistance and no path; any distance above
// kNoRouteLimit means "no route". Such a value is a marker, never a length:
// code that adds distances or works up must test IsNoRoute first (a haul
// with no route is stored with the straight distance between its ends).
// DetourPairDistance, DetourPairHasRoute and DetourPairPath read a pair in
// either order and answer "no route" for slots not in use.
//
// Coordinates of detour and obstacle points are rounded as coordinates
// before any distance or crossing is computed.
#pragma once

#include <cstdint>
#include <vector>

namespace brasko {

struct Project;

// NoRouteDistance: the distance of a detour pair or a haul without a route.
constexpr double kNoRouteDistance = 9999999.0;
// Any distance above this means that there is no route.
constexpr double kNoRouteLimit = 9000000.0;
inline bool IsNoRoute(double distance) { return distance > kNoRouteLimit; }

// Most intermediate points a stored path may hold: a haul route lists the
// first point, the intermediates and the last point in 120 entries.
constexpr int kMaxDetourPathHops = 118;

// The obstacle lines in use, with their ends rounded as coordinates, taken
// once from the project for many crossing tests. A line takes part when it
// is in use and both its end slots are obstacle points in use; a line whose
// ends are out of range or deleted blocks nothing.
class ObstacleSegments {
 public:
  explicit ObstacleSegments(const Project& p);

  // True when the segment (x1, y1)-(x2, y2) crosses or touches at least one
  // obstacle line (IntersectSegments gives 0: the crossing lies on both,
  // ends included). A segment parallel to an obstacle line, a collinear
  // overlap included, never counts.
  bool Crosses(double x1, double y1, double x2, double y2) const;
  int Count() const { return static_cast<int>(x1_.size()); }

 private:
  std::vector<double> x1_, y1_, x2_, y2_;
  // Bounding boxes, widened a little so that the box test can never reject
  // a pair that the exact test would count as crossing.
  std::vector<double> minX_, minY_, maxX_, maxY_;
};

// 1 when the segment (x1, y1)-(x2, y2), in site coordinates, crosses at
// least one obstacle line in use, else 0.
int SegmentCrossesObstacle(const Project& p, double x1, double y1, double x2, double y2);

// Recomputes the three matrices from the current detour points, obstacle
// points and obstacle lines, showing "迂回点間距離の計算中です [loop:%3d回]"
// in the progress window; returns 0.
//
// Direct legs first: the straight distance of every pair in use whose leg
// crosses no obstacle line, kNoRouteDistance otherwise. Then relaxation
// passes over every pair (i < j) and every third point k, in ascending
// order, each update seen at once by later triples: a path through k
// replaces the pair's path when it is more than 0.01 shorter. The passes
// end with the first pass that changes nothing.
//
// A path through k is not taken when its length would reach the no-route
// range (so a pass can never go on changing nothing but the marker) or when
// it would hold more than kMaxDetourPathHops intermediate points (it could
// not be stored in a haul route).
int CalcDetourDistance(Project& p);

// The stored distance of the pair in either order: 0 for a point with
// itself, kNoRouteDistance when either slot is not a detour point in use.
double DetourPairDistance(const Project& p, int a, int b);
// Whether the network knows an obstacle-free path between the two points.
bool DetourPairHasRoute(const Project& p, int a, int b);
// The intermediate points of the pair's path in the order met going from
// `from` to `to` (a stored path read backwards when from > to); empty for a
// direct leg, a pair without route or slots not in use.
std::vector<int32_t> DetourPairPath(const Project& p, int from, int to);

}  // namespace brasko
