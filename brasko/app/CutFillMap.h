// The cut/fill distribution map (切盛分布図) of the plan view.
//
// For the ground (layer 1, always) and every soil layer in use (2..11,
// ItemUsed = 1) it draws the line where the plan height meets that surface:
// the zero line of value k - value 0 (+0.0001, so a point where they are equal
// counts as just above). The ground's line is the boundary between cut and
// fill, in aqua; the layers' lines outline where the formation reaches into
// them, in teal. At the cells the user chose (CutFillLabels) it writes the
// material at formation level: the name of the deepest layer in use whose
// surface lies above the plan on the cell's average, or the fill item's name
// (ItemName[18]) where none does.
#pragma once

#include <cstdint>
#include <string>

#include "brasko/calc/ContourView.h"
#include "brasko/calc/CutFillLabel.h"
#include "brasko/model/Conditions.h"
#include "platform/core/Canvas.h"

namespace brasko {

struct Project;
struct ContourWorkspace;


// Draws the cut/fill label of cell (I, J): a box when the text size is below
// 7 pixels, else the name, starting two text heights left of the cell centre
// and vertically centred on it. colour: 0 white, 1 yellow, any other value
// black (the label pick erases with black). False when a corner is not live.
bool DrawCutFillLabel(platform::Canvas& canvas, const Project& p, const ContourViewport& view, int32_t I, int32_t J,
                      int colour);

// Draws the whole map: grey cell frames, the zero lines, the labels of the
// visible cells. -1 drawing nothing without a live grid point or with a view
// scale that cannot draw; otherwise 0.
int DrawCutFillMapOnView(platform::Canvas& canvas, const Project& p, const ContourViewport& view);
// The same with working storage kept by the caller between redraws.
int DrawCutFillMapOnView(platform::Canvas& canvas, const Project& p, const ContourViewport& view,
                         ContourWorkspace& work);

}  // namespace brasko
