// The contour and cut/fill maps on paper: what the contour drawing writes
// into the plot file of each drawing frame, after the frame's base.
//
// The same levels, crossings, chains and label rules as the plan view, with
// four differences: coordinates are millimetres from the frame origin, lines
// are clipped to the frame rectangle, index contours are thick lines instead
// of a colour, and labels are always text. The frame's cell range (its grid
// extent within the live grid, one cell around it visited) stands in for the
// visible range, so contours run right up to the frame edge.
#pragma once
#include "common/PlotWriter.h"

#include "brasko/output/FrameBase.h"

namespace brasko {

struct Project;

// The contour lines and labels of ContourMapKind 0 or 1 for one frame:
// thin lines (style 3) for the levels, thick (style 5) for index levels,
// labels whose chord lies inside the frame. Returns 0; -1 writing nothing
// when the kind is not 0 or 1 or no live grid point exists. Settings that
// cannot draw (an interval of 0 or less, or not a number) refuse the whole
// drawing: the writer is failed with the reason, and -1 is returned.
int PlotContours(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g);
// The same for the map kind given instead of ContourMapKind.
int PlotContours(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g, int kind);

// The cut/fill map for one frame: the zero lines of the ground and of the
// layers in use (all thin), and the names of the labelled cells whose 20 mm
// by text-size box fits the frame. Returns 0; -1 writing nothing without a
// live grid point.
int PlotCutFillMap(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g);

}  // namespace brasko
