/*
 * Both public tracers hand one shared Trace their own line list, point list and nearest-line pick,
 * so the two boundary kinds differ only in their data. Trace rounds every point once, collects the
 * usable lines, orients the start line, then steps vertex to vertex until the walk closes,
 * dead-ends or reaches the entry cap. CloseRing works on the result afterwards and is not called
 * by the tracers.
 */
#include "brasko/model/BoundaryTrace.h"

#include <array>

#include "brasko/model/Pickers.h"
#include "brasko/model/Polygon.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"

namespace brasko {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

int Trace(const Project& p, const LineList& lines, const BoundaryPointList& points, int startLine,
          double x, double y, TracedPolygon& out) {
  // A negative start index is the picker's result when it found no line; returning before any
  // write leaves out as it was.
  if (startLine < 0) return -1;

  // Rounded coordinates of every point, read once.
  std::vector<double> px(kListPoints), py(kListPoints);
  for (int32_t k = 0; k < kListPoints; ++k) {
    px[k] = RoundValue(p, points.X[k], kCoordinate);
    py[k] = RoundValue(p, points.Y[k], kCoordinate);
  }
  // The lines the walk may use.
  std::vector<int32_t> usable;
  usable.reserve(kListLines);
  for (int32_t k = 0; k < kListLines; ++k) {
    if (LineIsUsable(lines, points, k)) usable.push_back(k);
  }

  int32_t s = lines.Start[startLine];
  int32_t t = lines.End[startLine];
  // Orient the start line so that the label point lies to its right.
  double w = PlanAngle(px[s] - x, py[s] - y) - PlanAngle(px[t] - x, py[t] - y);
  if (w < 0) w += kTwoPi;
  if (w > kPi) std::swap(s, t);

  std::vector<int32_t> slots{s, t};
  bool closed = false;
  int32_t previous = s;
  int32_t current = t;
  int32_t currentLine = startLine;
  while (true) {
    // back points from the current vertex to the previous one, so every candidate's turn is
    // measured from the way back.
    const double back = PlanAngle(px[previous] - px[current], py[previous] - py[current]);
    // 999.9 exceeds any turn in [0, 2π), so the first candidate always replaces it.
    double bestTurn = 999.9;
    int32_t bestLine = -1;
    int32_t bestNext = -1;
    for (int32_t k : usable) {
      // Skipping the line just walked keeps the walk from reversing along it; a vertex with no
      // other line leaves bestLine at -1.
      if (k == currentLine) continue;
      int32_t next;
      if (lines.Start[k] == current) {
        next = lines.End[k];
      } else if (lines.End[k] == current) {
        next = lines.Start[k];
      } else {
        continue;
      }
      double turn = PlanAngle(px[next] - px[current], py[next] - py[current]) - back;
      if (turn < 0) turn += kTwoPi;
      if (turn <= bestTurn) {  // among equal turns the later line wins
        bestTurn = turn;
        bestLine = k;
        bestNext = next;
      }
    }
    if (bestLine < 0) break;  // dead end: an open chain
    slots.push_back(bestNext);
    // Closing is tested against the first entry, so a closed triangle ends as {s, t, u, s}.
    if (bestNext == slots.front()) {
      closed = true;
      break;
    }
    // The cap counts entries, so an open walk stops once it holds kMaxTracedVertices entries.
    if (static_cast<int>(slots.size()) >= kMaxTracedVertices) break;
    previous = current;
    current = bestNext;
    currentLine = bestLine;
  }

  out.Slots = std::move(slots);
  out.X.resize(out.Slots.size());
  out.Y.resize(out.Slots.size());
  for (std::size_t k = 0; k < out.Slots.size(); ++k) {
    out.X[k] = px[out.Slots[k]];
    out.Y[k] = py[out.Slots[k]];
  }
  out.Closed = closed;
  return out.VertexCount();
}

}  // namespace

int TraceSectionPolygon(const Project& p, double x, double y, TracedPolygon& out) {
  return Trace(p, p.SectionBoundaryLines, p.SectionBoundaryPoints,
               NearestSectionBoundaryLine(p, x, y, kPickAnywhere), x, y, out);
}

int TracePlanPolygon(const Project& p, double x, double y, TracedPolygon& out) {
  return Trace(p, p.PlanBoundaryLines, p.PlanBoundaryPoints,
               NearestPlanBoundaryLine(p, x, y, kPickAnywhere), x, y, out);
}

int CloseRing(TracedPolygon& polygon) {
  if (polygon.Slots.empty()) return 0;
  // A single entry equals its own front yet is still copied, giving a two-entry ring.
  if (polygon.Slots.back() != polygon.Slots.front() || polygon.Slots.size() == 1) {
    polygon.Slots.push_back(polygon.Slots.front());
    polygon.X.push_back(polygon.X.front());
    polygon.Y.push_back(polygon.Y.front());
  }
  return polygon.VertexCount();
}

}  // namespace brasko
