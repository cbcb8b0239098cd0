// Contour labels: height numbers written along an index contour inside a
// grid cell the user has chosen, and the plane operations that place them.
//
// A label sits in the cell (I, J)..(I+1, J+1). The crossings of its cell are
// the crossings of the level owned by the cell (any edge), plus the one on
// edge 2 of cell (I, J+1) and the one on edge 1 of cell (I+1, J); its side
// crossings are those on the four sides (edges 1 and 2). A cell carries a
// label only when the contour enters and leaves it once: exactly two side
// crossings. The text is centred on the chord between them, lifted 0.2 of its
// height plus the bulge of the contour above the chord, and never reads
// upside down. Below 7 pixels of text height a small box stands in for it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "brasko/calc/ContourEngine.h"
#include "brasko/calc/ContourLabelGeometry.h"
#include "brasko/calc/ContourView.h"
#include "platform/core/Canvas.h"

namespace brasko {

struct Project;

constexpr double kLabelMinPixels = 7.0;

// The small box standing in for a label: the frame of the pixel rectangle
// between the grid positions (I + 0.15, J + 0.15) and (I + 0.85, J + 0.85),
// one pixel, in `color`, with a clear brush.
void DrawLabelBox(platform::Canvas& canvas, const ContourViewport& view, int32_t I, int32_t J, platform::TColor color);

// The colour of a label box for a DrawRotatedText colour argument.
platform::TColor LabelColour(int colour);

// Draws the label of `level` for the cell (I, J) from the crossings of that
// level: a box when size < 7 pixels, else the level's text. colour: 0 white,
// 1 yellow, any other value black. False (nothing drawn) when the cell does
// not carry a label of this level.
bool DrawContourLabelFromCrossings(platform::Canvas& canvas, const ContourViewport& view,
                                   const ContourLevelCrossings& crossings, int32_t I, int32_t J, double level,
                                   double indexInterval, double size, int colour);

// The label pick's view of one cell, for map kind 0 or 1: whether the contour
// of `level` crosses exactly two sides of the cell (I, J) of the live grid.
bool CanLabelContourCell(const Project& p, int kind, double level, int32_t I, int32_t J);

// Draws the one label of `level` in cell (I, J) for map kind 0 or 1, as the
// full drawing would (yellow for a label just placed, black to erase one),
// at the label size of the kind's settings. False when the cell cannot carry it.
bool DrawContourLabel(platform::Canvas& canvas, const Project& p, const ContourViewport& view, int kind,
                      double level, int32_t I, int32_t J, int colour);

}  // namespace brasko
