/*
 * Click handlers for the record pick modes. Each handler turns a plan-view click into a table slot
 * in the editor's SelectedIndex, marks that slot through the context's renderer and repaint
 * callback, then opens the mode's dialog through showDialog. Any callback may be empty: a missing
 * dialog counts as cancelled, and a missing renderer skips the markers. In carry-block add mode
 * the handler itself stores the new record before the dialog opens.
 */
#include "brasko/app/RecordPicks.h"

#include <algorithm>

#include "brasko/model/Coordinates.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Polygon.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/Tables.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"

namespace brasko {

namespace {

// Handles the right click; true when the click is a left one to act on.
bool LeftClick(RecordPickContext& c, MouseButton button) {
  // A right click only leaves pick mode. Other buttons, such as the middle one, neither leave the
  // mode nor pick.
  if (button == MouseButton::Right) c.editor.PickMode = kNoPickMode;
  return button == MouseButton::Left;
}

void ClearReadOut(RecordPickContext& c) {
  if (c.clearReadOut) c.clearReadOut();
}

// Without a dialog callback, the pick behaves as if the dialog had been cancelled.
int ShowDialog(RecordPickContext& c) { return c.showDialog ? c.showDialog() : kDialogCancel; }

void YellowCross(RecordPickContext& c, double x, double y, int32_t number) {
  if (!c.marks.renderer) return;
  // The cross is drawn at coordinates rounded to the coordinate decimals, the same rounding a new
  // carry block's X and Y receive.
  const double rx = RoundValue(c.project, x, kCoordinate), ry = RoundValue(c.project, y, kCoordinate);
  c.marks.renderer->DrawCrossMarker(rx, ry, kMarkYellow);
  c.marks.renderer->DrawPointNumber(number, rx, ry, kMarkYellow, kPlainLabel);
  c.marks.Repaint();
}

void PickVolume(RecordPickContext& c, MouseButton button, double x, double y, bool mesh) {
  if (!LeftClick(c, button)) return;
  // With no visibility test, every centroid counts as on the canvas.
  const OnCanvasTest anywhere = [](double, double) { return true; };
  const OnCanvasTest& onCanvas = c.onCanvas ? c.onCanvas : anywhere;
  // The result is the slot of the nearest mesh or block centroid. A negative slot leaves the
  // read-out and the selection untouched.
  const int slot = mesh ? NearestMeshCentroid(c.project, x, y, kPickAnywhere, onCanvas)
                        : NearestBlockCentroid(c.project, x, y, kPickAnywhere, onCanvas);
  if (slot < 0) return;
  ClearReadOut(c);
  c.editor.SelectedIndex = slot;
  ShowDialog(c);
}

}  // namespace

void PickGridPoint(RecordPickContext& c, MouseButton button, int32_t i, int32_t j) {
  if (!LeftClick(c, button)) return;
  const int32_t position = FindGridPoint(c.project, i, j);
  if (position < 0) return;
  // FindGridPoint gives a position in the grid index, and the index maps that position to the slot
  // in GridPointTable.
  const int32_t slot = c.project.GridIndex.Position.at(static_cast<std::size_t>(position));
  // A grid point record with negative Status cannot be picked.
  if (c.project.GridPointTable.at(static_cast<std::size_t>(slot)).Status < 0) return;
  double x = 0, y = 0;
  GridToModel(c.project.Design, i, j, x, y);
  if (c.marks.renderer) c.marks.renderer->DrawSquareMarker(x, y, kMarkYellow, 1);
  c.marks.Repaint();
  c.editor.SelectedIndex = slot;
  const int result = ShowDialog(c);
  // The square turns cyan again on cancel, and also after OK when EditSubMode is 1. After OK in
  // any other sub-mode it stays yellow.
  if (result != kDialogOk || c.editor.EditSubMode == 1) {
    if (c.marks.renderer) c.marks.renderer->DrawSquareMarker(x, y, kMarkCyan, 1);
    c.marks.Repaint();
  }
}

void PickMeshVolume(RecordPickContext& c, MouseButton button, double x, double y) { PickVolume(c, button, x, y, true); }

void PickBlockVolume(RecordPickContext& c, MouseButton button, double x, double y) {
  PickVolume(c, button, x, y, false);
}

void PickCarryBlock(RecordPickContext& c, MouseButton button, double x, double y) {
  if (!LeftClick(c, button)) return;
  Project& p = c.project;
  // PickMode 65, 66 and 67 give kind 0 (carry-in), 1 (carry-out) and 2 (accumulation). The clamp
  // folds any other mode into that range: 70 gives 2, 60 gives 0.
  const int32_t kind = std::clamp(c.editor.PickMode - 65, 0, 2);
  // Sub-mode 0 adds a new block at the click. Any other sub-mode picks an existing block of the
  // kind.
  if (c.editor.EditSubMode == 0) {
    // A click within kTooClose of an existing block of the same kind adds nothing.
    if (NearestCarryBlock(p, x, y, kTooClose, kind) >= 0) return;
    x = RoundValue(p, x, kCoordinate), y = RoundValue(p, y, kCoordinate);
    ClearReadOut(c);
    const int32_t count = kind == 0 ? p.CarryInCount : kind == 1 ? p.CarryOutCount : p.AccumulationCount;
    // The new block is numbered one past its kind's current count. For example, with 4 carry-in
    // blocks the new one is number 5, named with that number.
    const int32_t number = count + 1;
    // The height is interpolated at the rounded point, so Z matches the stored X and Y.
    const double z = InterpolateHeight(p, x, y);
    const int32_t section = p.ViewState.DisplaySection;
    YellowCross(c, x, y, number);
    int32_t slot = -1;
    if (kind == 2) {
      AccumulationBlockRecord r;
      r.BlockNumber = number, r.Section = section, r.X = x, r.Y = y, r.Z = z;
      platform::CopyToField(r.Name, sizeof r.Name, platform::ToCp932(platform::Format("集積点ブロック［%d］", number)));
      slot = PutAccumulationBlock(p, -1, r);
      // On success, the remaining table gets a copy of the new record at the same slot, so its
      // remaining amounts start equal to the record's own.
      if (slot >= 0) p.AccumulationRemainingTable[static_cast<std::size_t>(slot)] = p.AccumulationTable[static_cast<std::size_t>(slot)];
    } else {
      CarryBlockRecord r;
      r.BlockNumber = number, r.Section = section, r.X = x, r.Y = y, r.Z = z;
      const char* format = kind == 0 ? "搬入土ブロック［%d］" : "搬出土ブロック［%d］";
      platform::CopyToField(r.Name, sizeof r.Name, platform::ToCp932(platform::Format(format, number)));
      if (kind == 0) {
        slot = PutCarryInBlock(p, -1, r);
        if (slot >= 0) p.CarryInRemainingTable[static_cast<std::size_t>(slot)] = p.CarryInTable[static_cast<std::size_t>(slot)];
      } else {
        slot = PutCarryOutBlock(p, -1, r);
        if (slot >= 0) p.CarryOutRemainingTable[static_cast<std::size_t>(slot)] = p.CarryOutTable[static_cast<std::size_t>(slot)];
      }
    }
    // When the table refuses the record, no dialog opens, although the yellow cross is already
    // drawn.
    if (slot < 0) return;
    c.editor.SelectedIndex = slot;
    ShowDialog(c);
    return;
  }
  // In pick sub-modes, the nearest block of the kind is found at any distance, and it is marked
  // with its stored number and position.
  const int slot = NearestCarryBlock(p, x, y, kPickAnywhere, kind);
  if (slot < 0) return;
  c.editor.SelectedIndex = slot;
  ClearReadOut(c);
  if (kind == 2) {
    const AccumulationBlockRecord& r = p.AccumulationTable[static_cast<std::size_t>(slot)];
    YellowCross(c, r.X, r.Y, r.BlockNumber);
  } else {
    const CarryBlockRecord& r = (kind == 0 ? p.CarryInTable : p.CarryOutTable)[static_cast<std::size_t>(slot)];
    YellowCross(c, r.X, r.Y, r.BlockNumber);
  }
  ShowDialog(c);
}

}  // namespace brasko
