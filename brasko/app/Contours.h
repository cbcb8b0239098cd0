// The contour map of the plan view: contour lines of the plan heights or of
// the existing-ground heights, with their index levels and labels, drawn on a
// canvas through the plan view's transform.
//
// The main window draws the contour or cut/fill map while ContourMapShown is
// set, after the data layer and before the boundary, obstacle, detour-point
// and frame overlays. The plan-view renderer does that once the maps are
// handed to it:
//
//   InstallContourPainters(renderer);
//
// (or, drawing by hand: DrawContourMapLayer(canvas, project, view, appClosing)).
//
// Colours (the background is black): grey cell frames, teal levels, aqua
// index levels, yellow for the level highlighted during label editing, white
// labels (yellow while highlighted). Lines are solid, one pixel, copy mode.
#pragma once

#include <string>

#include "brasko/calc/ContourView.h"
#include "platform/core/Canvas.h"

namespace brasko {

struct Project;
struct ContourWorkspace;
class PlanViewRenderer;
struct PlanView;

constexpr platform::TColor kContourFrameColour = 0x808080;  // grey (128, 128, 128)
constexpr platform::TColor kContourColour = 0x808000;       // teal (0, 128, 128)
constexpr platform::TColor kIndexContourColour = 0xFFFF00;  // aqua (0, 255, 255)
constexpr platform::TColor kHighlightColour = 0x00FFFF;     // yellow (255, 255, 0)

// Draws the contour map of ContourMapKind (0 plan heights, 1 ground heights):
// grey frames of the complete cells, every level between the lowest and the
// highest height (narrowed by the kind's range), index levels in aqua, and
// the labels of the index levels (of every level when the index interval
// equals the interval). Sets Shown of each label it draws and clears it on
// the others. Returns 0, or -1 drawing nothing when the map kind is not 0 or
// 1, no live grid point exists, or the settings or the view cannot draw a map;
// in the last case the reason is written on the canvas and into *why.
int DrawContoursOnView(platform::Canvas& canvas, Project& p, const ContourViewport& view,
                       std::string* why = nullptr);
// The same with working storage kept by the caller between redraws.
int DrawContoursOnView(platform::Canvas& canvas, Project& p, const ContourViewport& view, ContourWorkspace& work,
                       std::string* why = nullptr);

// Draws one level of the current map kind again, yellow with yellow labels
// when highlight != 0, else in its normal colour (aqua, or teal when the
// index interval equals the interval or gives no index level), with the labels the last
// full drawing showed. -1 when the map kind is not 0 or 1, no live grid
// point exists, the settings are unusable, or the level has no crossing in
// the visible cells.
int DrawContourLevel(platform::Canvas& canvas, const Project& p, const ContourViewport& view, double level,
                     int highlight);
int DrawContourLevel(platform::Canvas& canvas, const Project& p, const ContourViewport& view, double level,
                     int highlight, ContourWorkspace& work);

// The plan view's contour layer: nothing unless ContourMapShown is set; then
// the cut/fill map when ContourMapKind is 2 and the contour map otherwise,
// with the hourglass cursor during the drawing unless the program is closing.
void DrawContourMapLayer(platform::Canvas& canvas, Project& p, const ContourViewport& view, bool appClosing);

// The main window's view (PlanView.h) as the maps see it, at the scale its
// own layers use.
ContourViewport ContourViewportOf(const Project& p, const PlanView& view);

// Gives the renderer its contour and cut/fill painters: each draws on the
// renderer's image through ContourViewportOf(project, view) as the redraw
// calls it (the renderer chooses by ContourMapKind and shows the hourglass).
void InstallContourPainters(PlanViewRenderer& renderer);

// Writes why a map cannot be drawn in the top-left corner of the canvas.
void DrawContourProblem(platform::Canvas& canvas, const std::string& text);

// Shared by the contour and cut/fill maps.
class ContourField;
class ContourLevelCrossings;
// The grey frame of every cell of the field whose four corners are live.
void DrawContourCellFrames(platform::Canvas& canvas, const ContourField& field, const ContourViewport& view);
// Traces the crossings and draws every segment whose pixel box overlaps the
// canvas, with the canvas pen as it is.
void DrawContourChains(platform::Canvas& canvas, ContourLevelCrossings& crossings, const ContourViewport& view);

}  // namespace brasko
