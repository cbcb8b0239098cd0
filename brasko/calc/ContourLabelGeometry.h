// The plane geometry of contour labels, shared by the labels on screen and
// the plotted contour drawing: where a text is centred on a chord, the chord
// of a label cell, and text sizes in pixels.
#pragma once

#include <cstdint>
#include <span>

#include "brasko/calc/ContourEngine.h"

namespace brasko {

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

}  // namespace brasko
