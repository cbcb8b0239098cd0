// The base every frame drawing starts with: the frame's extent on the grid,
// snapped so that its edges fall on mesh edges; the paper system of the
// frame (origin at its lower-left corner); the outline; the grid, mesh and
// block lines asked for; and the grid line numbers around the frame. A
// frame's base and its layer together, formed at once for a large frame:
// FrameSheet.h.
#pragma once
#include "common/PlotWriter.h"

#include <cstdint>
#include <memory>
#include <string>

namespace brasko {

struct Project;

// Where one drawing frame lies, handed to every layer writer of its file.
struct PlotFrameGeometry {
  double Imin = 0, Imax = 0;  // extent along I, fractional grid numbers
  double Jmin = 0, Jmax = 0;  // extent along J
  double originX = 0;  // plan offset (m) along paper x of the frame's lower-left corner
  double originY = 0;  // the same along paper y
  double factor = 0;   // millimetres on paper per metre: 1000 / PlotScale
};

// The frame centre along one grid axis, snapped so that a frame of n meshes
// has its edges on mesh edges: under the one-point formula (meshes centred on
// grid points) mesh edges lie at half-integers, under the others at integers.
double SnapFrameCentre(double centre, int32_t meshes, int32_t volumeFormula);

// The paper point of the grid position (I, J) in this frame (no half-mesh
// shift).
void FrameGridToPlot(const Project& p, const PlotFrameGeometry& g, double I, double J, double& px,
                     double& py);

// Writes the base of drawing frame `frame` (index into FrameTable) into the
// open plot file and returns its geometry. gridLines, meshLines, blockLines:
// the 格子点, ﾒｯｼｭ境界 and ﾌﾞﾛｯｸ境界 boxes of the dialog (1 = draw). section:
// the construction section whose meshes and blocks decide the lines under
// GridSquareMode 2, or -1 for all.
// Returns 0; -1 when the frame cannot be drawn (no such frame, mesh widths
// of 0 or less, a centre that is not a number): the writer is then failed
// with the reason, which refuses the drawing run.
int PlotFrameBase(kelvaro::PlotWriter& plot, const Project& p, int frame, int gridLines, int meshLines,
                  int blockLines, PlotFrameGeometry& geometry, int section);

// The geometry PlotFrameBase gives frame `frame`, worked out without
// writing; false, with the reason PlotFrameBase fails the writer with, when
// the frame cannot be drawn (geometry then untouched).
bool FrameGeometry(const Project& p, int frame, PlotFrameGeometry& geometry, std::string& why);

// A frame's base prepared once and formed in parts: the parts 0..count-1
// of a count, written one after the other, are the bytes PlotFrameBase
// writes. Form changes nothing shared: the parts may be formed on several
// threads at once.
class FrameBaseParts {
 public:
  FrameBaseParts();
  ~FrameBaseParts();
  FrameBaseParts(const FrameBaseParts&) = delete;
  FrameBaseParts& operator=(const FrameBaseParts&) = delete;

  // Works out the geometry and what the lines are drawn by; false, with the
  // reason PlotFrameBase fails the writer with, when the frame cannot be
  // drawn (nothing can then be formed).
  bool Prepare(const Project& p, int frame, int gridLines, int meshLines, int blockLines, int section,
               std::string& why);
  // The geometry, once prepared.
  const PlotFrameGeometry& Geometry() const;
  // About how many records the base writes (0 before it is prepared).
  double Work() const;
  // Forms part k of `count` (parts of about equal work) into plot.
  void Form(kelvaro::PlotWriter& plot, int k, int count) const;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace brasko
