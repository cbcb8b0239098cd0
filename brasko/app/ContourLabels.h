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

#include "brasko/app/ContourEngine.h"
#include "brasko/app/ContourView.h"
#include "platform/core/Canvas.h"

namespace brasko {

struct Project;

constexpr double kLabelMinPixels = 7.0;

// Where a text of n characters of advance w starts so that it is centred on
// the chord P1 -> P2 and lies `off` to the left of its direction, and the
// chord's angle in degrees. Screen coordinates (y downward). Returns 0.
int PlaceContourLabel(double x1, double y1, double x2, double y2, int n, double w, double off, double& x,
                      double& y, double& angle);

// Signed distance of P from the line through A and B (positive to the left
// of A -> B in a y-up plane); the distance from A to P when A and B coincide.
double PointLineDistance(double ax, double ay, double bx, double by, double px, double py);

// A text size in millimetres on paper as pixels on the plan view:
// pixels per inch × mm / 25.4 / ViewScale / 3.5.
double LabelPixelSize(double sizeMm, double viewScale, int pixelsPerInch);

struct ContourLabelChord {
  ContourCrossing Left;   // the side crossing with the smaller screen-aligned x
  ContourCrossing Right;
  double Bulge = 0;       // site units, never negative
};

// The chord of a label from the crossings of its cell in table order. False
// when there are fewer than two crossings or not exactly two side crossings.
bool MakeContourLabelChord(std::span<const ContourCrossing> cellCrossings, int32_t coordAxes,
                           ContourLabelChord& out);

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
