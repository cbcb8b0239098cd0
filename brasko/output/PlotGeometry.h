// Placing things on the paper of one drawing frame.
//
// Paper is millimetres from the frame's lower-left corner, x right, y up. A
// site point (X, Y) reaches paper through its plan offsets from the reference
// point, (up, right) = ModelToViewAxes(X, Y):
//   px = (right - originX) * factor,  py = (up - originY) * factor,
// with the frame's origin (metres) and factor (mm per metre, 1000 / scale).
// Label positions and character sizes of the drawings are counted in per
// cent of a mesh: ux and uy are the paper length of 1 % of a mesh along x
// and along y.
#pragma once
#include "common/PlotWriter.h"

#include <cstdint>

namespace brasko {

struct Project;

// The line styles of PlotClippedLine.
enum ClippedLineStyle : int {
  kClipSectionBoundary = 1,  // one-dot chain
  kClipObstacle = 2,         // thin dotted
  kClipThin = 3,             // thin solid
  kClipRouteEnd = 4,         // arrow when the end lies in the frame, else thin solid
  kClipThick = 5,            // thick solid (index contours)
};

// Shortens the segment by gapStart / 2 at its start and gapEnd / 2 at its
// end (each only when the gap is above 0.0001 and the segment longer than
// 0.01), clips it to the frame rectangle (given as right, left, top, bottom)
// and writes the visible part in the style. Returns 1 and writes nothing when
// no part of the segment lies inside the frame (a segment lying on an edge
// line, or only touching the frame, counts as outside), else 0; an unknown
// style writes nothing and returns 0.
int PlotClippedLine(kelvaro::PlotWriter& plot, double x1, double y1, double x2, double y2, double right,
                    double left, double top, double bottom, int style, double gapStart, double gapEnd);

// value * mesh width * 0.01 along paper x (ax) and y (ay). Passing the
// frame's factor gives ux and uy, the paper length of 1 % of a mesh.
void MeshPercentToPlot(const Project& p, double value, double& ax, double& ay);

// The same for 1 % of a block: the mesh's lengths times the block pitch
// (BlockPitchJ along x and BlockPitchI along y; swapped when GridAxes is 3).
void BlockPercentToPlot(const Project& p, double value, double& ax, double& ay);

// A site point on paper.
void ModelToPlot(const Project& p, double x, double y, double originX, double originY, double factor,
                 double& px, double& py);

// The paper point of the fractional grid position (I, J). Under the one-point
// formula (meshes centred on their grid points) it is moved half a mesh left
// and up: the top-left corner on paper of the mesh of (I, J).
void GridToPlot(const Project& p, double I, double J, double originX, double originY, double factor,
                double ux, double uy, double& px, double& py);

// As GridToPlot, but under the one-point formula the vertical half-mesh
// shift follows GridAxes (up under 造成, down otherwise), giving the corner
// (I - 0.5, J - 0.5) of the mesh (I, J).
void GridToPlotByAxes(const Project& p, double I, double J, double originX, double originY,
                      double factor, double ux, double uy, double& px, double& py);

// Top-left corner of a legend box one mesh wide and high, beside the frame at
// the corner LegendPosition names, LegendOffset mm away. 1 (and no point)
// when LegendPosition is not 0..3, else 0.
int LegendAnchor(const Project& p, double Imin, double Imax, double Jmin, double Jmax, double originX,
                 double originY, double factor, double ux, double uy, double& lx, double& ly);

// Start point and angle (degrees) of a text of n character cells of the given
// pitch, centred along the segment (x1, y1)-(x2, y2) and moved `offset` mm to
// the left of its direction. Every mode counts the text as n * pitch long
// (the callers pass value 0 and mode 2). Returns 0.
int PlaceTextOnSegment(double x1, double y1, double x2, double y2, double value, int mode, int n,
                       double pitch, double offset, double& x, double& y, double& angle);

// The same for several texts on one segment: its length and direction are
// worked out once, each text's place as PlaceTextOnSegment gives it.
class SegmentTextPlacer {
 public:
  SegmentTextPlacer(double x1, double y1, double x2, double y2);
  void Place(int n, double pitch, double offset, double& x, double& y, double& angle) const;

 private:
  double x1_, y1_, segment_, a_;
};

}  // namespace brasko
