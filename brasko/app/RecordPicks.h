// The click handlers of the record pick modes: grid points (0), mesh volumes
// (70), block volumes (75), carry-in, carry-out and accumulation blocks
// (65, 66, 67). Each picks one record, marks it and hands it to its dialog
// through the editor state; the dialog stores, deletes and redraws. A right
// click ends the mode (PickMode -1). A click that hits nothing does nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "brasko/app/EditorState.h"
#include "brasko/app/RecordMarks.h"
#include "brasko/model/Pickers.h"

namespace brasko {

struct Project;

// Dialog results.
constexpr int kDialogOk = 1;
constexpr int kDialogCancel = 2;

struct RecordPickContext {
  Project& project;
  EditorState& editor;
  PlanMarks marks;
  // Shows the dialog of the current PickMode modally; kDialogOk or kDialogCancel.
  std::function<int()> showDialog;
  // Empties the read-out boxes of the main window.
  std::function<void()> clearReadOut;
  // Whether a site point shows on the plan view (mesh and block picks).
  OnCanvasTest onCanvas;
};

// (i, j): the grid number under the click.
void PickGridPoint(RecordPickContext& c, MouseButton button, int32_t i, int32_t j);
// (x, y): the site point under the click.
void PickMeshVolume(RecordPickContext& c, MouseButton button, double x, double y);
void PickBlockVolume(RecordPickContext& c, MouseButton button, double x, double y);
void PickCarryBlock(RecordPickContext& c, MouseButton button, double x, double y);

}  // namespace brasko
