// The editing state of the main window: the mouse pick mode and what the
// current operation holds. It belongs to the main window (not to the
// project) and is shared with the click handlers and the dialogs they open.
#pragma once

#include <cstdint>
#include <functional>

namespace brasko {

// No pick mode is active.
constexpr int32_t kNoPickMode = -1;

enum class MouseButton { Left, Right, Middle };

struct EditorState {
  int32_t PickMode = kNoPickMode;  // the mouse pick mode, -1 none
  int32_t EditSubMode = 0;         // operation within the mode (0 add, 1 move/correct, 2 delete, ...)
  int32_t SelectedIndex = -1;      // table slot picked or being added, -1 none
  int32_t NewPointNumber = 0;      // number shown for the point, frame or section being placed
  int32_t PickStep = 0;            // 0 waiting for the first click, 10 after it (20 in some handlers)
  int32_t CrosshairX = -1;         // pixel of the crosshair of pick mode 0, -1 none drawn
  int32_t CrosshairY = -1;
  double RubberBandEndX = 0, RubberBandEndY = 0;  // site point of the last rubber band
  int32_t AreaZoomMode = 0;        // 0 off, 1 enlarge (領域拡大), 2 reduce (領域縮小)
  int32_t AreaZoomStep = 0;        // 0 waiting for the first corner, 10 after it
  int32_t AreaZoomRect[4] = {};    // first corner x, y and the opposite corner last drawn
  double CurrentContourLevel = 0;  // contour level chosen for label placement
  double MoveOriginX = 0, MoveOriginY = 0;  // where a moved object came from
  int32_t DialogAccepted = 0;      // set to 1 by a record dialog once its OK has stored
  int32_t AppClosing = 0;          // 1 once the program is allowed to close
};

// What a pick mode does with the mouse. The main window keeps one per mode
// value and calls it while that mode is active.
struct PickModeHandler {
  // A click on the plan view at pixel (x, y). A right click ends the mode by
  // setting PickMode to -1 (after putting back anything the mode holds).
  std::function<void(MouseButton button, int32_t x, int32_t y)> Click;
  // A mouse move over the plan view at pixel (x, y): the read-out and the
  // exclusive-or feedback (crosshair, rubber band). May be empty.
  std::function<void(int32_t x, int32_t y)> Move;
  // Draws the mode's selection, rubber band or outlines again after the
  // picture was redrawn by a view command. May be empty.
  std::function<void()> RedrawFeedback;
  // Ends the mode at once, as a right click at its first step would: an
  // object held in a temporary state (a point being moved, a frame being
  // placed, a haul being entered) is put back or dropped, and PickMode
  // becomes -1. Called before the window may close, so that no half-edited
  // state reaches the save question. Required.
  std::function<void()> Cancel;
};

}  // namespace brasko
