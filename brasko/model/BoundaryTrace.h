// Construction sections and plan regions are not stored as polygons: the
// user draws boundary points and lines, and names a section (or a region) by
// a label point inside it. When a polygon is needed it is traced from the
// lines around the label point: start at the boundary line nearest to the
// point, oriented so that the point lies to its right, and walk along
// connected lines, always taking the sharpest turn toward the point's side
// (the smallest counter-clockwise turn from the way back), until the walk
// comes back to its first vertex. On a planar network of lines this follows
// the boundary of the smallest face that holds the label point, clockwise.
//
// Ring convention (every polygon of the program):
// - A closed ring lists its first vertex again at its end; a triangle has 4
//   entries. Code that needs a polygon calls CloseRing, which appends the
//   first vertex only when the last entry is not already that vertex, so a
//   closed walk never gets a zero-length closing edge and an open chain is
//   closed by the straight line from its last vertex back to its first.
// - TracedPolygon::Closed tells whether the walk itself came back to its
//   first vertex. A walk that ends at a dead end, or stops after 1000
//   vertices, is an open chain: the lines do not enclose the point, and a
//   caller that needs a real face (registering a section) refuses it.
//
// The walk only uses lines in use whose two ends are different points in use
// of the matching point list; a line whose end slot is out of range or names
// a deleted point is passed over as if it were not drawn. Coordinates are
// rounded as coordinates every time they are read.
#pragma once

#include <cstdint>
#include <vector>

namespace brasko {

struct Project;

constexpr int kMaxTracedVertices = 1000;

struct TracedPolygon {
  // Point slots in walking order; a closed walk repeats Slots[0] at the end.
  std::vector<int32_t> Slots;
  // Site coordinates of the same entries, rounded as coordinates.
  std::vector<double> X, Y;
  // The walk came back to its first vertex.
  bool Closed = false;

  int VertexCount() const { return static_cast<int>(Slots.size()); }
};

// Traces the section-boundary polygon around the site point (x, y) into out
// and returns its number of entries (2 to 1000), or -1 when no usable
// section-boundary line lies within 9999.9 of the point (out untouched).
int TraceSectionPolygon(const Project& p, double x, double y, TracedPolygon& out);
// The same over the plan-boundary points and lines.
int TracePlanPolygon(const Project& p, double x, double y, TracedPolygon& out);

// Brings a traced polygon into the ring convention: appends its first vertex
// when the last entry differs from it. Returns the number of entries. An
// empty polygon stays empty.
int CloseRing(TracedPolygon& polygon);

}  // namespace brasko
