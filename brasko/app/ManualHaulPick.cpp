#include "brasko/app/ManualHaulPick.h"

#include "brasko/app/PickModes.h"
#include "brasko/app/PlanViewRenderer.h"
#include "brasko/app/RecordPicks.h"
#include "brasko/calc/DetourNetwork.h"
#include "brasko/calc/ManualHaulGroups.h"
#include "brasko/model/Pickers.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/Tables.h"
#include "platform/core/MessageBox.h"

namespace brasko {

namespace {

constexpr int32_t kHeld = 10;  // PickStep once the source is held

bool AddMode(const ManualHaulPickContext& c) { return c.editor.EditSubMode == 0; }

// The record being entered (the one at SelectedIndex), or null.
ManualHaulRecord* Held(ManualHaulPickContext& c) {
  const int32_t k = c.editor.SelectedIndex;
  Project& p = c.project;
  if (k < 0 || k >= p.ManualHaulCount || k >= static_cast<int32_t>(p.ManualHaulTable.size())) return nullptr;
  return &p.ManualHaulTable[static_cast<std::size_t>(k)];
}

void Draw(ManualHaulPickContext& c, int32_t mode) {
  if (!c.marks.renderer) return;
  c.marks.renderer->DrawManualHaulRecord(mode);
  c.marks.Repaint();
}

// A rubber band from the last point of the route to the site point (x, y);
// drawn twice it disappears.
void BandTo(ManualHaulPickContext& c, double x, double y) {
  if (!c.marks.renderer) return;
  DrawRubberBand(c.project, *c.marks.renderer, kManualHaulPickMode, c.editor.SelectedIndex, x, y);
  c.marks.Repaint();
}

// The rubber band to RubberBandEnd, the one the mouse moves.
void Band(ManualHaulPickContext& c) { BandTo(c, c.editor.RubberBandEndX, c.editor.RubberBandEndY); }

void Prompt(ManualHaulPickContext& c, const char* text) {
  if (c.prompt) c.prompt(text);
}

// The point of a haul end as the remaining tables hold it, rounded as a
// coordinate. False when the slot is not in use.
bool EndPoint(const Project& p, bool source, int32_t kind, int32_t k, double& x, double& y, double& z) {
  auto take = [&](double a, double b, double h) {
    x = RoundValue(p, a, kCoordinate);
    y = RoundValue(p, b, kCoordinate);
    z = RoundValue(p, h, kCoordinate);
    return true;
  };
  if (k < 0) return false;
  if (kind == kBlockNode) {
    if (k >= p.BlockCount || k >= static_cast<int32_t>(p.BlockRemainingTable.size())) return false;
    const BlockRecord& b = p.BlockRemainingTable[static_cast<std::size_t>(k)];
    return source ? take(b.Xc, b.Yc, b.Zc) : take(b.Xb, b.Yb, b.Zb);
  }
  if (kind == kCarryInNode || kind == kCarryOutNode) {
    const auto& table = kind == kCarryInNode ? p.CarryInRemainingTable : p.CarryOutRemainingTable;
    const int32_t count = kind == kCarryInNode ? p.CarryInCount : p.CarryOutCount;
    if (k >= count || k >= static_cast<int32_t>(table.size())) return false;
    const CarryBlockRecord& r = table[static_cast<std::size_t>(k)];
    return take(r.X, r.Y, r.Z);
  }
  if (k >= p.AccumulationCount || k >= static_cast<int32_t>(p.AccumulationRemainingTable.size())) return false;
  const AccumulationBlockRecord& r = p.AccumulationRemainingTable[static_cast<std::size_t>(k)];
  return take(r.X, r.Y, r.Z);
}

// The last fixed point of the route: the last detour point (rounded) or the
// source.
void RouteEnd(const Project& p, const ManualHaulRecord& r, double& x, double& y) {
  x = r.SourceX, y = r.SourceY;
  if (r.DetourCount <= 0 || r.DetourCount > kHaulRouteSlots) return;
  const int32_t d = r.Detour[r.DetourCount - 1];
  if (!p.DetourPoints.InUse(d)) return;
  x = RoundValue(p, p.DetourPoints.X[d], kCoordinate);
  y = RoundValue(p, p.DetourPoints.Y[d], kCoordinate);
}

bool LegCrosses(const Project& p, double x1, double y1, double x2, double y2) {
  return SegmentCrossesObstacle(p, x1, y1, x2, y2) != 0;
}

bool AskCrossing(int defaultButton) {
  return platform::ShowMessage(kHaulCrossesObstacleQuestion, platform::kCaptionConfirm, platform::MsgButtons::YesNo,
                               platform::MsgIcon::Question, defaultButton) == platform::MsgResult::Yes;
}

// Asks about a new leg from the end of the route to (toX, toY) that crosses
// an obstacle line. While the question is open the leg is shown as a band
// pinned to that point, not as part of the yellow record: a refused leg is
// then taken off by drawing the band again, which gives back the pixels under
// it. The record's own erase paints its route black and would leave a black
// line over the grid where the leg ran. The mouse's band must be off.
bool AcceptCrossingLeg(ManualHaulPickContext& c, double toX, double toY, int defaultButton) {
  BandTo(c, toX, toY);
  const bool yes = AskCrossing(defaultButton);
  BandTo(c, toX, toY);  // off
  return yes;
}

// Back to waiting for a source.
void Restart(ManualHaulPickContext& c) {
  c.editor.PickStep = 0;
  Prompt(c, kHaulSourcePrompt);
}

// Erases the record being entered and drops it from the table. To correct
// or delete, the pair may start at an end with nothing left, whose marker
// the erase paints black over what lay under it (a route, a grid line): the
// plan view is drawn again instead.
void DropHeld(ManualHaulPickContext& c) {
  if (!Held(c)) return;
  Draw(c, kHaulErase);
  DeleteManualHaul(c.project, c.editor.SelectedIndex);
  c.editor.SelectedIndex = -1;
  if (!AddMode(c)) c.marks.Redraw();
}

void PickSource(ManualHaulPickContext& c, double x, double y) {
  Project& p = c.project;
  EditorState& e = c.editor;
  int32_t kind = 0;
  const int32_t slot = NearestHaulSource(p, RoundValue(p, x, kCoordinate), RoundValue(p, y, kCoordinate),
                                         kHaulPickRadius, e.EditSubMode, kind);
  if (slot < 0) return;
  ManualHaulRecord r;
  r.SourceKind = kind;
  r.SourceIndex = slot;
  r.SinkKind = kBlockNode;
  r.SinkIndex = -1;
  r.Section = p.ViewState.DisplaySection;
  r.Group = p.ViewState.DisplayHaulGroup;
  r.Order = AddMode(c) ? NextManualHaulOrder(p, r.Section, r.Group) : 0;
  if (!EndPoint(p, true, kind, slot, r.SourceX, r.SourceY, r.SourceZ)) return;
  const int32_t at = PutManualHaul(p, -1, r);
  if (at < 0) return;
  e.SelectedIndex = at;
  Draw(c, kHaulHighlight);
  if (AddMode(c)) {
    e.RubberBandEndX = x;
    e.RubberBandEndY = y;
    Band(c);
  }
  e.PickStep = kHeld;
  Prompt(c, AddMode(c) ? kHaulSinkOrDetourPrompt : kHaulSinkPrompt);
}

void PickDetour(ManualHaulPickContext& c, ManualHaulRecord& r, int32_t slot, double x, double y) {
  Project& p = c.project;
  double fromX = 0, fromY = 0;
  RouteEnd(p, r, fromX, fromY);
  Band(c);  // off
  const double toX = RoundValue(p, p.DetourPoints.X[slot], kCoordinate);
  const double toY = RoundValue(p, p.DetourPoints.Y[slot], kCoordinate);
  if (LegCrosses(p, fromX, fromY, toX, toY) && !AcceptCrossingLeg(c, toX, toY, 1)) {
    Band(c);  // back to the mouse
    return;
  }
  r.Detour[r.DetourCount++] = slot;
  Draw(c, kHaulHighlight);
  c.editor.RubberBandEndX = x;
  c.editor.RubberBandEndY = y;
  Band(c);
}

void AddSink(ManualHaulPickContext& c, ManualHaulRecord& r) {
  Project& p = c.project;
  EditorState& e = c.editor;
  EndPoint(p, false, r.SinkKind, r.SinkIndex, r.SinkX, r.SinkY, r.SinkZ);
  double fromX = 0, fromY = 0;
  RouteEnd(p, r, fromX, fromY);
  if (LegCrosses(p, fromX, fromY, r.SinkX, r.SinkY) && !AcceptCrossingLeg(c, r.SinkX, r.SinkY, 2)) {
    r.SinkIndex = -1;
    Band(c);  // back to the mouse
    return;   // another sink or detour point may be picked
  }
  Draw(c, kHaulHighlight);
  const int result = c.showEntryDialog ? c.showEntryDialog() : kDialogCancel;
  if (result == kDialogOk && Held(c)) {
    Draw(c, kHaulNormal);
    e.SelectedIndex = MoveManualHaulIntoOrder(p, e.SelectedIndex);
  } else {
    DropHeld(c);
  }
  e.SelectedIndex = -1;
  Restart(c);
}

void CorrectOrDelete(ManualHaulPickContext& c, int32_t existing) {
  Project& p = c.project;
  EditorState& e = c.editor;
  // The temporary record is the last one, after the existing record.
  DeleteManualHaul(p, e.SelectedIndex);
  e.SelectedIndex = existing;
  Draw(c, kHaulHighlight);
  if (e.EditSubMode == 1) {
    if (c.showEntryDialog) c.showEntryDialog();
    Draw(c, kHaulNormal);
  } else if (platform::ShowMessage(kDeleteHaulQuestion, platform::kCaptionConfirm, platform::MsgButtons::YesNo,
                                   platform::MsgIcon::Question) == platform::MsgResult::Yes) {
    Draw(c, kHaulErase);
    // Gives it back, renumbers, clears the automatic results; a deletion
    // undone (its box shown) leaves the haul, drawn again.
    if (DeleteManualHaulAt(p, existing) < 0) Draw(c, kHaulNormal);
  } else {
    Draw(c, kHaulNormal);
  }
  e.SelectedIndex = -1;
  Restart(c);
}

void PickSinkOrDetour(ManualHaulPickContext& c, double x, double y) {
  Project& p = c.project;
  EditorState& e = c.editor;
  ManualHaulRecord* held = Held(c);
  if (!held) {
    Restart(c);
    return;
  }
  int32_t kind = 0;
  const int32_t slot = NearestHaulSink(p, RoundValue(p, x, kCoordinate), RoundValue(p, y, kCoordinate),
                                       kHaulPickRadius, e.EditSubMode, kind);
  if (slot < 0) return;
  ManualHaulRecord& r = *held;
  if (AddMode(c)) {
    // Silent refusals: the source accumulation block itself, the same detour
    // point twice in a row, and a route that has used all its slots.
    if (kind == kAccumulationNode && r.SourceKind == kAccumulationNode && r.SourceIndex == slot) return;
    if (kind == kDetourPick) {
      if (r.DetourCount > 0 && r.DetourCount <= kHaulRouteSlots && r.Detour[r.DetourCount - 1] == slot) return;
      if (r.DetourCount >= kHaulRouteSlots || r.DetourCount < 0) return;
      PickDetour(c, r, slot, x, y);
      return;
    }
    Band(c);  // off
  } else if (kind == kDetourPick) {
    return;
  }
  // The pair is looked up before the sink joins the record: a refused pair
  // is erased as it was drawn, without a sink (whose point is not set yet).
  ManualHaulRecord pair = r;
  pair.SinkKind = kind;
  pair.SinkIndex = slot;
  const int32_t same = FindSameManualHaul(p, pair, e.SelectedIndex);
  if (AddMode(c) ? same >= 0 : same < 0) {
    if (AddMode(c))
      platform::ShowMessage(kSameHaulInGroupMessage, platform::kCaptionError, platform::MsgButtons::Ok,
                            platform::MsgIcon::Exclamation);
    DropHeld(c);
    Restart(c);
    return;
  }
  r.SinkKind = kind;
  r.SinkIndex = slot;
  if (AddMode(c)) AddSink(c, r);
  else CorrectOrDelete(c, same);
}

void StepBack(ManualHaulPickContext& c) {
  EditorState& e = c.editor;
  ManualHaulRecord* r = Held(c);
  if (e.PickStep != kHeld || !r) {
    e.PickMode = kNoPickMode;
    return;
  }
  if (AddMode(c) && r->DetourCount > 0) {
    Band(c);  // off
    Draw(c, kHaulErase);
    --r->DetourCount;
    Draw(c, kHaulHighlight);
    Band(c);
    return;
  }
  if (AddMode(c)) Band(c);
  DropHeld(c);
  Restart(c);
}

}  // namespace

void PickManualHaul(ManualHaulPickContext& c, MouseButton button, double x, double y) {
  if (button == MouseButton::Right) {
    StepBack(c);
    return;
  }
  if (button != MouseButton::Left) return;
  if (c.editor.PickStep == kHeld) PickSinkOrDetour(c, x, y);
  else PickSource(c, x, y);
}

void CancelManualHaulPick(ManualHaulPickContext& c) {
  if (c.editor.PickStep == kHeld) DropHeld(c);
  c.editor.PickStep = 0;
  c.editor.SelectedIndex = -1;
  c.editor.PickMode = kNoPickMode;
}

void RedrawManualHaulFeedback(ManualHaulPickContext& c) {
  if (c.editor.PickStep != kHeld || !Held(c)) return;
  Draw(c, kHaulHighlight);
  if (AddMode(c)) Band(c);
}

}  // namespace brasko
