/*
 * Handles the plan view's clicks and cancels for the point-list modes (obstacle, detour,
 * section-boundary and plan-boundary points), their line modes, sections and drawing frames, plus
 * the number and typed-coordinate dialogs those modes open. Each click handler branches on
 * EditorState's EditSubMode and PickStep: step 0 waits for a first pick, step 10 holds a point,
 * start point or frame, and in a move step 20 records that the held item was dragged. A right
 * click confirms or drops what is held, or ends the mode when nothing is held. PointListOf and
 * LineListOf bundle a list's arrays with its word, colour and picker functions, so one code path
 * serves all four lists. A held item keeps its old place in MoveOriginX/Y and its number in
 * NewPointNumber, so a refusal or cancel can restore it.
 */
#include "brasko/app/PlanEditing.h"

#include <algorithm>

#include "brasko/app/PickModes.h"
#include "brasko/app/PlanViewRenderer.h"
#include "brasko/app/RecordPicks.h"
#include "brasko/model/BoundaryTrace.h"
#include "brasko/model/Pickers.h"
#include "brasko/model/Polygon.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"

namespace brasko {

namespace {

constexpr platform::TColor kMagenta = 0xFF00FF;
// Pen modes passed to the renderer's line calls: kCopyPen for lasting lines, kXorPen for the
// rubber band that PickLine draws and takes off in pairs.
constexpr int32_t kCopyPen = 4;
constexpr int32_t kXorPen = 14;
// Added to a prompt while something is held, when a right click will confirm it.
constexpr const char* kDecide = "(右:決定)";

// True only for a Yes answer; any other result of the confirm box counts as No.
bool Ask(const std::string& text) {
  return platform::ShowMessage(text, platform::kCaptionConfirm, platform::MsgButtons::YesNo,
                               platform::MsgIcon::Question) == platform::MsgResult::Yes;
}

// The same limit text as kFrameLimitMessage, with the list's own word in place of the frame word.
void LimitMessage(const char* word, int32_t capacity) {
  platform::ShowMessage(platform::Format("%s数が最大値( %d )に達しています。これ以上の追加はできません。", word, capacity),
                        platform::kCaptionError, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

// Site values go through the project's coordinate rounding before marks are drawn or closeness is
// tested.
double Round(const Project& p, double v) { return RoundValue(p, v, kCoordinate); }

// Null when the context has no renderer; each drawing helper here checks for it, so the model
// edits still run without a view.
PlanViewRenderer* R(PlanEditContext& c) { return c.marks.renderer; }

// Only PickMode and PickStep are reset; SelectedIndex, the saved origins and any marks on screen
// stay as they are.
void EndMode(PlanEditContext& c) {
  c.editor.PickMode = kNoPickMode;
  c.editor.PickStep = 0;
}

std::string AddPrompt(const PointListInfo& l) { return platform::Format("追加する%sの位置を指定して下さい。", l.word); }
std::string MovePrompt(const PointListInfo& l) { return platform::Format("移動する%sを指定して下さい。", l.word); }
std::string MoveToPrompt(const PointListInfo& l) { return platform::Format("指定%sの移動先を指定して下さい。", l.word); }

// Looks for any entry within kTooClose of the rounded position.
bool TooClose(const Project& p, const PointListInfo& l, double x, double y) {
  return l.nearest(p, Round(p, x), Round(p, y), kTooClose) >= 0;
}

// The point held by the current step (add pending or move) goes back to
// where it was before the pick; an add slot stays free.
void PutBackHeldPoint(PlanEditContext& c, const PointListInfo& l) {
  EditorState& e = c.editor;
  const int32_t k = e.SelectedIndex;
  if (k < 0 || k >= l.capacity) return;
  // The mark at the held place is drawn in black first, which is how the code here takes a mark
  // off.
  DrawListPoint(c, l, k, e.NewPointNumber, kMarkBlack);
  l.x[k] = e.MoveOriginX;
  l.y[k] = e.MoveOriginY;
  // Only a move gives the slot its number back; after an add the slot keeps its free status, so
  // its restored old contents stay out of the list.
  if (e.EditSubMode == 1) {
    l.status[k] = e.NewPointNumber;
    DrawListPoint(c, l, k, e.NewPointNumber, l.colour);
  }
}

// Whether the current step holds a point in a temporary state.
bool HoldsPoint(const EditorState& e) {
  // An add holds its point at step 10 only, a move at 10 (picked) and 20 (dragged); delete never
  // holds one.
  return (e.EditSubMode == 0 && e.PickStep == 10) || (e.EditSubMode == 1 && e.PickStep >= 10);
}

// Takes the next free slot for an add: SelectedIndex and 座標入力 shown.
void TakeNextFreeSlot(PlanEditContext& c, const PointListInfo& l) {
  const int slot = l.freeSlot(c.project);
  // With no free slot, SelectedIndex keeps its old value and the coordinate button is hidden, so
  // typed entry cannot target a slot that is already in use.
  if (slot >= 0) c.editor.SelectedIndex = slot;
  c.CoordinateButton(slot >= 0);
}

// Add sub-mode. The first left click stages the point in a free slot at step 10, and later left
// clicks move it. A right click at step 10 asks, then commits or puts the point back; a right
// click at step 0 ends the mode.
void PointAdd(PlanEditContext& c, const PointListInfo& l, MouseButton button, double x, double y) {
  EditorState& e = c.editor;
  const int32_t k = e.SelectedIndex;
  if (button == MouseButton::Left) {
    if (e.PickStep == 0) {
      // The list is full when no slot is free (whatever the button shows).
      const int slot = l.freeSlot(c.project);
      if (slot < 0) {
        LimitMessage(l.word, l.capacity);
        c.CoordinateButton(false);
        EndMode(c);
        return;
      }
      e.SelectedIndex = slot;
      // The new point is numbered after its slot: slot 4 becomes point 5.
      e.NewPointNumber = slot + 1;
      e.MoveOriginX = l.x[slot];  // what the free slot held, put back when the add is refused
      e.MoveOriginY = l.y[slot];
      // The status is not set yet, so the staged point stays out of the live list until it is
      // confirmed.
      l.x[slot] = x, l.y[slot] = y;
      DrawListPoint(c, l, slot, e.NewPointNumber, kMarkYellow);
      c.Prompt(AddPrompt(l) + kDecide);
      c.CoordinateButton(false);
      e.PickStep = 10;
    } else if (k >= 0 && k < l.capacity) {
      DrawListPoint(c, l, k, e.NewPointNumber, kMarkBlack);
      l.x[k] = x, l.y[k] = y;
      DrawListPoint(c, l, k, e.NewPointNumber, kMarkYellow);
    }
    return;
  }
  if (e.PickStep == 0) {
    c.CoordinateButton(false);
    EndMode(c);
    return;
  }
  // Guards SelectedIndex before indexing, since the dialogs can also change it.
  if (k < 0 || k >= l.capacity) return;
  const bool yes = Ask(platform::Format("%sを追加します。よろしいですか？", l.word));
  // Commits only on Yes with no neighbour too close. Setting the status to the number makes the
  // point live, and the next free slot is then selected for the next add.
  if (yes && !TooClose(c.project, l, l.x[k], l.y[k])) {
    c.project.ModifiedFlag = 1;
    l.status[k] = e.NewPointNumber;
    DrawListPoint(c, l, k, e.NewPointNumber, l.colour);
    TakeNextFreeSlot(c, l);
  } else {
    // The slot is still free and selected, so typed entry is offered again.
    PutBackHeldPoint(c, l);
    c.CoordinateButton(true);
  }
  // Whether accepted or not, the add returns to step 0 and the plain prompt.
  e.PickStep = 0;
  c.Prompt(AddPrompt(l));
}

// Move sub-mode. A left click at step 0 picks the nearest point and takes it out of the list;
// later left clicks drag it and set step 20. A right click at step 20 asks before keeping the new
// place; at step 10 it just gives the point back.
void PointMove(PlanEditContext& c, const PointListInfo& l, MouseButton button, double x, double y) {
  EditorState& e = c.editor;
  Project& p = c.project;
  if (button == MouseButton::Left) {
    if (e.PickStep == 0) {
      const int k = l.nearest(p, x, y, kPickAnywhere);
      if (k < 0) return;
      e.SelectedIndex = k;
      e.NewPointNumber = l.status[k];
      e.MoveOriginX = l.x[k];
      e.MoveOriginY = l.y[k];
      // Status -1 keeps the held point out of the list while it moves; its number waits in
      // NewPointNumber.
      l.status[k] = -1;
      DrawListPoint(c, l, k, e.NewPointNumber, kMarkYellow);
      c.Prompt(MoveToPrompt(l));
      c.CoordinateButton(true);
      e.PickStep = 10;
      return;
    }
    const int32_t k = e.SelectedIndex;
    if (k < 0 || k >= l.capacity) return;
    DrawListPoint(c, l, k, e.NewPointNumber, kMarkBlack);
    l.x[k] = x, l.y[k] = y;
    DrawListPoint(c, l, k, e.NewPointNumber, kMarkYellow);
    // The confirm hint and the hidden coordinate button are applied only on the first drag; later
    // drags just move the mark.
    if (e.PickStep == 10) {
      c.Prompt(MoveToPrompt(l) + kDecide);
      c.CoordinateButton(false);
    }
    e.PickStep = 20;
    return;
  }
  const int32_t k = e.SelectedIndex;
  // A right click with nothing held ends the mode.
  if (e.PickStep == 0 || k < 0 || k >= l.capacity) {
    c.CoordinateButton(false);
    EndMode(c);
    return;
  }
  // At step 10 the point never left its origin, so only step 20 needs the question.
  if (e.PickStep == 20) {
    const bool yes = Ask(platform::Format("%sを移動します。よろしいですか？", l.word));
    // On refusal or a neighbour too close, the mark is taken off and the point returns to its
    // origin; ModifiedFlag is not set.
    if (!yes || TooClose(p, l, l.x[k], l.y[k])) {
      DrawListPoint(c, l, k, e.NewPointNumber, kMarkBlack);
      l.x[k] = e.MoveOriginX;
      l.y[k] = e.MoveOriginY;
    } else {
      p.ModifiedFlag = 1;
    }
  }
  // Both outcomes restore the number, which makes the point live again.
  l.status[k] = e.NewPointNumber;
  DrawListPoint(c, l, k, e.NewPointNumber, l.colour);
  e.PickStep = 0;
  c.Prompt(MovePrompt(l));
  c.CoordinateButton(false);
}

// Delete sub-mode: any button other than left ends the mode, and a left click deletes the nearest
// point after a question.
void PointDelete(PlanEditContext& c, const PointListInfo& l, MouseButton button, double x, double y) {
  if (button != MouseButton::Left) {
    EndMode(c);
    return;
  }
  Project& p = c.project;
  const int k = l.nearest(p, x, y, kPickAnywhere);
  if (k < 0) return;
  // A detour point that lies on any manual haul's route cannot be deleted; the message gives the
  // number of such hauls.
  if (l.mode == 60) {
    const int32_t hauls = HaulsThroughDetour(p, k);
    if (hauls > 0) {
      platform::ShowMessage(platform::Format("指定迂回点は手動運土 %d 件の経路で使われています。削除できません。", hauls),
                            platform::kCaptionError, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
      return;
    }
  }
  c.editor.SelectedIndex = k;
  const int32_t number = l.status[k];
  // Yellow while asking; a No answer redraws the point in the list colour.
  DrawListPoint(c, l, k, number, kMarkYellow);
  if (!Ask(platform::Format("指定%sを削除します。よろしいですか？", l.word))) {
    DrawListPoint(c, l, k, number, l.colour);
    return;
  }
  p.ModifiedFlag = 1;
  DrawListPoint(c, l, k, number, kMarkBlack);
  // Status -1 frees the slot; its X and Y stay behind as the slot's old contents.
  l.status[k] = -1;
  // Lists with lines (all but detours) also drop every line that touches the deleted point, so no
  // line is left pointing at a freed slot.
  if (!l.lines) return;
  LineList& lines = *l.lines;
  for (int32_t n = 0; n < kListLines; ++n) {
    if (!lines.InUse(n) || (lines.Start[n] != k && lines.End[n] != k)) continue;
    const int32_t a = lines.Start[n], b = lines.End[n];
    // The black erase is drawn only when both ends index the list; the status is cleared either
    // way.
    if (R(c) && a >= 0 && a < l.capacity && b >= 0 && b < l.capacity)
      R(c)->DrawSolidLine(Round(p, l.x[a]), Round(p, l.y[a]), Round(p, l.x[b]), Round(p, l.y[b]), kCopyPen,
                          kMarkBlack);
    lines.Status[n] = -1;
  }
}

}  // namespace

// ---- Points -----------------------------------------------------------------------

bool IsPointMode(int32_t mode) { return mode == 50 || mode == 55 || mode == 60 || mode == 80; }

// The returned info refers to the project's own arrays, so writes through it change the project.
// Detours get no line list, which is what makes PointDelete skip the line clean-up.
PointListInfo PointListOf(Project& p, int32_t mode) {
  auto of = [](auto& list, int32_t m, const char* word, platform::TColor colour, int32_t label, LineList* lines,
               auto nearest, auto freeSlot) {
    return PointListInfo{m,      word,   list.kSlots, colour,  label,   list.Status,
                         list.X, list.Y, lines,       nearest, freeSlot};
  };
  switch (mode) {
    case 55:
      return of(p.ObstaclePoints, 55, "障害点", kMagenta, kObstacleLabel, &p.ObstacleLines, NearestObstaclePoint,
                FreeObstaclePointSlot);
    case 60:
      return of(p.DetourPoints, 60, "迂回点", kMarkWhite, kDetourLabel, nullptr, NearestDetourPoint,
                FreeDetourPointSlot);
    case 50:
      return of(p.SectionBoundaryPoints, 50, "工区境界点", kMagenta, kSectionBoundaryLabel, &p.SectionBoundaryLines,
                NearestSectionBoundaryPoint, FreeSectionBoundaryPointSlot);
    // Any mode other than 55, 60 and 50 gets the plan-boundary list, with its mode reported as 80.
    default:
      return of(p.PlanBoundaryPoints, 80, "計画境界点", kMarkWhite, kPlanBoundaryLabel, &p.PlanBoundaryLines,
                NearestPlanBoundaryPoint, FreePlanBoundaryPointSlot);
  }
}

// Draws a square marker at the rounded place, plus the point number when ShowPointNumbers is 1,
// then repaints. Out-of-range slots are ignored.
void DrawListPoint(PlanEditContext& c, const PointListInfo& list, int32_t slot, int32_t number,
                   platform::TColor colour) {
  PlanViewRenderer* r = R(c);
  if (!r || slot < 0 || slot >= list.capacity) return;
  const double x = Round(c.project, list.x[slot]), y = Round(c.project, list.y[slot]);
  r->DrawSquareMarker(x, y, colour, 0);
  if (c.project.ViewState.ShowPointNumbers == 1) r->DrawPointNumber(number, x, y, colour, list.labelKind);
  c.marks.Repaint();
}

// Counts hauls, not route entries: a haul whose route holds the slot twice, say {3, 3}, adds one.
// Both counts are clamped to the storage sizes before reading.
int32_t HaulsThroughDetour(const Project& p, int32_t slot) {
  int32_t hauls = 0;
  const int32_t count = std::clamp<int32_t>(p.ManualHaulCount, 0, static_cast<int32_t>(p.ManualHaulTable.size()));
  for (int32_t h = 0; h < count; ++h) {
    const ManualHaulRecord& r = p.ManualHaulTable[static_cast<std::size_t>(h)];
    const int32_t n = std::clamp<int32_t>(r.DetourCount, 0, kHaulRouteSlots);
    if (std::find(r.Detour, r.Detour + n, slot) != r.Detour + n) ++hauls;
  }
  return hauls;
}

// EditSubMode 0 adds, 1 moves, and any other value deletes.
void PickPoint(PlanEditContext& c, MouseButton button, double x, double y) {
  if (button == MouseButton::Middle || !IsPointMode(c.editor.PickMode)) return;
  const PointListInfo l = PointListOf(c.project, c.editor.PickMode);
  switch (c.editor.EditSubMode) {
    case 0: PointAdd(c, l, button, x, y); break;
    case 1: PointMove(c, l, button, x, y); break;
    default: PointDelete(c, l, button, x, y); break;
  }
}

void CancelPointEdit(PlanEditContext& c) {
  // A point held by the current step goes back before the mode ends.
  if (IsPointMode(c.editor.PickMode) && HoldsPoint(c.editor))
    PutBackHeldPoint(c, PointListOf(c.project, c.editor.PickMode));
  c.CoordinateButton(false);
  EndMode(c);
}

// ---- Lines -----------------------------------------------------------------------------

namespace {

struct LineListInfo {
  const char* word;
  bool dotted;
  platform::TColor colour;
  LineList* lines;
  int (*nearestLine)(const Project&, double, double, double);
  // The point list whose slots the lines' Start and End index.
  PointListInfo points;
};

// Any mode other than 56 and 51 gets the plan-boundary lines.
LineListInfo LineListOf(Project& p, int32_t mode) {
  switch (mode) {
    case 56: return {"障害線", true, kMagenta, &p.ObstacleLines, NearestObstacleLine, PointListOf(p, 55)};
    case 51:
      return {"工区境界線", false, kMagenta, &p.SectionBoundaryLines, NearestSectionBoundaryLine, PointListOf(p, 50)};
    default: return {"計画境界線", false, kMarkWhite, &p.PlanBoundaryLines, NearestPlanBoundaryLine, PointListOf(p, 80)};
  }
}

// styled picks the dotted pen for obstacle lines; erasing passes false so the black line is solid.
void DrawLine(PlanEditContext& c, const LineListInfo& l, int32_t n, platform::TColor colour, bool styled) {
  PlanViewRenderer* r = R(c);
  const LineList& lines = *l.lines;
  const int32_t a = lines.Start[n], b = lines.End[n];
  if (!r || a < 0 || a >= l.points.capacity || b < 0 || b >= l.points.capacity) return;
  const Project& p = c.project;
  const double x1 = Round(p, l.points.x[a]), y1 = Round(p, l.points.y[a]);
  const double x2 = Round(p, l.points.x[b]), y2 = Round(p, l.points.y[b]);
  if (styled && l.dotted) r->DrawDottedLine(x1, y1, x2, y2, kCopyPen, colour);
  else r->DrawSolidLine(x1, y1, x2, y2, kCopyPen, colour);
  c.marks.Repaint();
}

}  // namespace

bool IsLineMode(int32_t mode) { return mode == 51 || mode == 56 || mode == 81; }

// A slot counts as free when it is not in use or its ends are equal, and the first free one is
// taken. An existing pair in either order gives Exists, even when no slot is free. Example: with
// (3,7) stored, AddLine(7,3) returns Exists; AddLine(5,2) with slot 0 free stores Start 2, End 5,
// Status 1 and sets slot to 0. slot is written only on Added.
LineAdd AddLine(LineList& lines, int32_t a, int32_t b, int32_t& slot) {
  const int32_t lo = std::min(a, b), hi = std::max(a, b);
  int32_t free = -1;
  for (int32_t n = 0; n < kListLines; ++n) {
    const bool live = lines.InUse(n) && lines.Start[n] != lines.End[n];
    if (!live) {
      if (free < 0) free = n;
      continue;
    }
    // Lines read from elsewhere may be stored end first: the pair is unordered.
    if (std::min(lines.Start[n], lines.End[n]) == lo && std::max(lines.Start[n], lines.End[n]) == hi)
      return LineAdd::Exists;
  }
  if (free < 0) return LineAdd::Full;
  lines.Status[free] = free + 1;
  lines.Start[free] = lo;
  lines.End[free] = hi;
  slot = free;
  return LineAdd::Added;
}

// Runs from the start point of SelectedIndex to the stored RubberBandEnd. PickLine calls it with
// unchanged state to take a band off and again after changing the state to draw the new one.
void DrawLineBand(PlanEditContext& c) {
  PlanViewRenderer* r = R(c);
  const EditorState& e = c.editor;
  if (!r) return;
  const auto start = RubberBandStart(c.project, e.PickMode, e.SelectedIndex);
  if (!start) return;
  if (e.PickMode == 56)
    r->DrawDottedLine(start->first, start->second, e.RubberBandEndX, e.RubberBandEndY, kXorPen, kMarkYellow);
  else r->DrawSolidLine(start->first, start->second, e.RubberBandEndX, e.RubberBandEndY, kXorPen, kMarkYellow);
  c.marks.Repaint();
}

// Delete sub-mode: a left click deletes the nearest line after a question. Add sub-mode: the first
// left click picks a start point (step 10). Each later left click on another point adds a line and
// makes that point the new start, so clicks chain into a polyline. A right click at step 10 drops
// the start; at step 0 it ends the mode. (bandX, bandY) is the band end the caller gives.
void PickLine(PlanEditContext& c, MouseButton button, double x, double y, double bandX, double bandY) {
  EditorState& e = c.editor;
  Project& p = c.project;
  if (button == MouseButton::Middle || !IsLineMode(e.PickMode)) return;
  const LineListInfo l = LineListOf(p, e.PickMode);
  const PointListInfo& pts = l.points;
  if (e.EditSubMode != 0) {
    if (button != MouseButton::Left) return EndMode(c);
    const int n = l.nearestLine(p, x, y, kPickAnywhere);
    if (n < 0) return;
    e.SelectedIndex = n;
    DrawLine(c, l, n, kMarkYellow, true);
    if (!Ask(platform::Format("指定%sを削除します。よろしいですか？", l.word))) {
      DrawLine(c, l, n, l.colour, true);
      return;
    }
    p.ModifiedFlag = 1;
    DrawLine(c, l, n, kMarkBlack, false);
    l.lines->Status[n] = -1;
    return;
  }
  if (button == MouseButton::Right) {
    if (e.PickStep != 10) return EndMode(c);
    DrawLineBand(c);
    // The start is redrawn in the list colour, with number 0 if its point is no longer in use.
    DrawListPoint(c, pts, e.SelectedIndex, pts.InUse(e.SelectedIndex) ? pts.status[e.SelectedIndex] : 0, pts.colour);
    e.PickStep = 0;
    c.Prompt(platform::Format("%s(始点)を指定して下さい。", l.word));
    return;
  }
  const int k = pts.nearest(p, x, y, kPickAnywhere);
  if (k < 0) return;
  if (e.PickStep != 10) {
    e.SelectedIndex = k;
    DrawListPoint(c, pts, k, pts.status[k], kMarkYellow);
    e.RubberBandEndX = bandX, e.RubberBandEndY = bandY;
    DrawLineBand(c);
    e.PickStep = 10;
    c.Prompt(platform::Format("%s(終点)を指定して下さい。", l.word));
    return;
  }
  const int32_t held = e.SelectedIndex;
  // Clicking the held start again does nothing.
  if (k == held) return;
  // Takes off the band from the old start; the band is redrawn from the new start two lines down.
  DrawLineBand(c);
  if (pts.InUse(held)) DrawListPoint(c, pts, held, pts.status[held], pts.colour);
  e.SelectedIndex = k;
  e.RubberBandEndX = bandX, e.RubberBandEndY = bandY;
  DrawLineBand(c);
  int32_t slot = -1;
  switch (AddLine(*l.lines, held, k, slot)) {
    case LineAdd::Full:
      DrawLineBand(c);
      LimitMessage(l.word, kListLines);
      EndMode(c);
      return;
    // A duplicate adds nothing, but the chain still moves on to the clicked point.
    case LineAdd::Exists: break;
    case LineAdd::Added:
      p.ModifiedFlag = 1;
      DrawLine(c, l, slot, l.colour, true);
      break;
  }
  // The clicked point is now the start, shown yellow.
  DrawListPoint(c, pts, k, pts.status[k], kMarkYellow);
}

void CancelLineEdit(PlanEditContext& c) {
  // Nothing is held: the band and highlight go with the redraw that ends the mode.
  EndMode(c);
}

// ---- Sections ---------------------------------------------------------------------

namespace {

// Unlike list points, the section number is drawn whatever ShowPointNumbers is.
void DrawSectionLabel(PlanEditContext& c, int32_t slot, int32_t number, platform::TColor colour) {
  PlanViewRenderer* r = R(c);
  if (!r || slot < 0 || slot >= kSectionSlots) return;
  const SectionRecord& s = c.project.SectionTable[slot];
  const double x = Round(c.project, s.X), y = Round(c.project, s.Y);
  r->DrawCrossMarker(x, y, colour);
  r->DrawPointNumber(number, x, y, colour, kPlainLabel);
  c.marks.Repaint();
}

void DrawOutline(PlanEditContext& c, const TracedPolygon& polygon, platform::TColor colour) {
  if (!R(c)) return;
  R(c)->DrawSectionOutline(polygon, colour);
  c.marks.Repaint();
}

// Rebuilds the section box entries from the project and passes them on only when a callback is
// set.
void SectionBox(PlanEditContext& c) {
  const SectionBoxEntries box = RebuildSectionBox(c.project);
  if (c.sectionBox) c.sectionBox(box);
}

// Whether (x, y) lies inside the closed polygon the trace found (the trace
// follows the nearest line wherever the click is).
bool InsideTrace(const TracedPolygon& traced, double x, double y) {
  if (!traced.Closed) return false;
  TracedPolygon ring = traced;
  // CloseRing runs on a copy, so the caller's polygon is unchanged; rings with fewer than 4 points
  // count as not enclosing the click.
  const int n = CloseRing(ring);
  if (n < 4) return false;
  const int orientation = PolygonOrientation(ring.X.data(), ring.Y.data(), n);
  return PointInPolygon(x, y, ring.X.data(), ring.Y.data(), n, orientation) == kInside;
}

// The polygon around the label of section `slot`; false when there is none.
bool TraceAroundLabel(const Project& p, int32_t slot, TracedPolygon& polygon) {
  // The slot must be below both SectionCount and the table size.
  if (slot < 0 || slot >= std::min(p.SectionCount, kSectionSlots)) return false;
  return TraceSectionPolygon(p, p.SectionTable[slot].X, p.SectionTable[slot].Y, polygon) >= 0;
}

}  // namespace

// One more than the largest number in use, or 1 for an empty table; with numbers 2, 5 and 3 it
// gives 6.
int32_t NextSectionNumber(const Project& p) {
  int32_t largest = 0;
  const int32_t count = std::clamp(p.SectionCount, 0, kSectionSlots);
  for (int32_t s = 0; s < count; ++s) largest = std::max(largest, p.SectionTable[s].SectionNumber);
  return largest + 1;
}

// Keeps the table ordered by SectionNumber. The record inserted is the one staged at index count,
// with its X and Y. Example: numbers 1, 3, 4 and number 2 inserted: slots 2 and 1 shift up and the
// record lands at 1. An equal number stops the shift, so the new record goes after it.
int32_t InsertSection(Project& p, int32_t number) {
  const int32_t count = std::max(p.SectionCount, 0);
  if (count >= kSectionSlots) return -1;
  // Copied before the shift, which overwrites slot count.
  SectionRecord record = p.SectionTable[count];
  record.SectionNumber = number;
  int32_t at = count;
  while (at > 0 && p.SectionTable[at - 1].SectionNumber > number) {
    p.SectionTable[at] = p.SectionTable[at - 1];
    --at;
  }
  p.SectionTable[at] = record;
  p.SectionCount = count + 1;
  return at;
}

// Later records shift down one; the old last slot keeps a stale copy beyond the new count.
void DeleteSection(Project& p, int32_t slot) {
  const int32_t count = std::clamp(p.SectionCount, 0, kSectionSlots);
  if (slot < 0 || slot >= count) return;
  std::copy(p.SectionTable + slot + 1, p.SectionTable + count, p.SectionTable + slot);
  p.SectionCount = count - 1;
}

// A right click ends the mode. Sub-mode 0 places a new label, sub-mode 1 deletes a section after a
// question, and any other sub-mode selects one.
void PickSection(PlanEditContext& c, MouseButton button, double x, double y) {
  if (button == MouseButton::Middle) return;
  if (button == MouseButton::Right) return EndMode(c);
  EditorState& e = c.editor;
  Project& p = c.project;
  TracedPolygon polygon;
  if (e.EditSubMode == 0) {
    // A new label must be away from existing labels and inside a closed polygon traced around the
    // click.
    if (NearestSectionLabel(p, x, y, kTooClose) >= 0) return;
    if (TraceSectionPolygon(p, x, y, polygon) < 0 || !InsideTrace(polygon, x, y)) return;
    // SectionCount above kSectionSlots - 1 means the table is full.
    if (p.SectionCount > kSectionSlots - 1) {
      LimitMessage("工区", kSectionSlots);
      return EndMode(c);
    }
    e.NewPointNumber = NextSectionNumber(p);
    e.SelectedIndex = std::max(p.SectionCount, 0);
    // The label is staged in the slot past the end without raising SectionCount; NumberEntry::Ok
    // inserts it in order.
    SectionRecord& r = p.SectionTable[e.SelectedIndex];
    r.X = x, r.Y = y;
    DrawSectionLabel(c, e.SelectedIndex, e.NewPointNumber, kMarkYellow);
    DrawOutline(c, polygon, kMarkYellow);
    // The section box is rebuilt only when the number dialog returns OK; the outline goes back to
    // magenta either way.
    if (c.showNumberDialog && c.showNumberDialog() == kDialogOk) SectionBox(c);
    DrawOutline(c, polygon, kMagenta);
    return;
  }
  if (e.EditSubMode == 1) {
    const int k = NearestSectionLabel(p, x, y, kPickAnywhere);
    if (k < 0 || !TraceAroundLabel(p, k, polygon)) return;
    e.SelectedIndex = k;
    const int32_t number = p.SectionTable[k].SectionNumber;
    DrawSectionLabel(c, k, number, kMarkYellow);
    DrawOutline(c, polygon, kMarkYellow);
    if (Ask("指定工区を削除します。よろしいですか？")) {
      p.ModifiedFlag = 1;
      DrawSectionLabel(c, k, number, kMarkBlack);
      DeleteSection(p, k);
      e.SelectedIndex = -1;
      SectionBox(c);
    } else {
      // A refused delete redraws the label white.
      DrawSectionLabel(c, k, number, kMarkWhite);
    }
    DrawOutline(c, polygon, kMagenta);
    return;
  }
  // Selection: the previous selection, if any, goes back to white and magenta before the new one
  // is highlighted.
  if (e.SelectedIndex >= 0 && TraceAroundLabel(p, e.SelectedIndex, polygon)) {
    DrawSectionLabel(c, e.SelectedIndex, p.SectionTable[e.SelectedIndex].SectionNumber, kMarkWhite);
    DrawOutline(c, polygon, kMagenta);
  }
  const int k = NearestSectionLabel(p, x, y, kPickAnywhere);
  if (k < 0 || !TraceAroundLabel(p, k, polygon)) return;
  e.SelectedIndex = k;
  DrawSectionLabel(c, k, p.SectionTable[k].SectionNumber, kMarkYellow);
  DrawOutline(c, polygon, kMarkYellow);
}

// Puts the sub-mode 2 highlight back, for example after the view was redrawn; other sub-modes, and
// a selection whose trace fails, draw nothing.
void RedrawSectionFeedback(PlanEditContext& c) {
  TracedPolygon polygon;
  const int32_t k = c.editor.SelectedIndex;
  if (c.editor.EditSubMode != 2 || !TraceAroundLabel(c.project, k, polygon)) return;
  DrawSectionLabel(c, k, c.project.SectionTable[k].SectionNumber, kMarkYellow);
  DrawOutline(c, polygon, kMarkYellow);
}

void CancelSectionEdit(PlanEditContext& c) { EndMode(c); }

// ---- Frames ------------------------------------------------------------------------

namespace {

// kind chooses how the renderer draws the frame; the centre is passed unrounded.
void DrawFrame(PlanEditContext& c, int32_t slot, int32_t number, int32_t kind) {
  if (!R(c) || slot < 0 || slot >= kFrameSlots) return;
  const FrameRecord& f = c.project.FrameTable[slot];
  R(c)->DrawFrameRect(number, f.X, f.Y, kind);
  c.marks.Repaint();
}

constexpr const char* kPlacePrompt = "配置する枠の中心を指定して下さい。";
constexpr const char* kMovePrompt = "移動先の枠中心を指定して下さい。";
constexpr const char* kPickMovePrompt = "移動する枠の中心を指定して下さい。";

// A frame is hidden and shown again in copy mode, as the redraw draws it.
void FrameLeft(PlanEditContext& c, double x, double y) {
  EditorState& e = c.editor;
  Project& p = c.project;
  const int32_t k = e.SelectedIndex;
  // Place sub-mode: a click on a cell that already holds a frame is ignored.
  if (e.EditSubMode == 0) {
    if (FrameAtCell(p, x, y) >= 0) return;
    if (e.PickStep == 0) {
      if (p.FrameCount >= kFrameSlots) {
        platform::ShowMessage(platform::Format(kFrameLimitMessage, kFrameSlots), platform::kCaptionError,
                              platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
        return EndMode(c);
      }
      e.NewPointNumber = std::max(p.FrameCount, 0) + 1;
      e.SelectedIndex = std::max(p.FrameCount, 0);
      // The staged frame sits at index FrameCount with FrameNumber -1; FrameCount is raised only
      // by NumberEntry::Ok.
      p.FrameTable[e.SelectedIndex] = FrameRecord{-1, x, y};
      DrawFrame(c, e.SelectedIndex, e.NewPointNumber, kFramePlacing);
      c.Prompt(std::string(kPlacePrompt) + kDecide);
      e.PickStep = 10;
    } else if (k >= 0 && k < kFrameSlots) {
      DrawFrame(c, k, e.NewPointNumber, kFramePlacingErase);
      p.FrameTable[k].X = x, p.FrameTable[k].Y = y;
      DrawFrame(c, k, e.NewPointNumber, kFramePlacing);
    }
    return;
  }
  if (e.EditSubMode == 1) {
    if (e.PickStep == 0) {
      const int f = NearestFrame(p, x, y, kPickAnywhere);
      if (f < 0) return;
      e.SelectedIndex = f;
      e.NewPointNumber = p.FrameTable[f].FrameNumber;
      e.MoveOriginX = p.FrameTable[f].X, e.MoveOriginY = p.FrameTable[f].Y;
      // FrameNumber -1 marks the frame as held; its number waits in NewPointNumber.
      p.FrameTable[f].FrameNumber = -1;
      DrawFrame(c, f, e.NewPointNumber, kFrameErase);
      DrawFrame(c, f, e.NewPointNumber, kFramePlacing);
      c.Prompt(kMovePrompt);
      e.PickStep = 10;
      return;
    }
    if (k < 0 || k >= kFrameSlots) return;
    DrawFrame(c, k, e.NewPointNumber, kFramePlacingErase);
    p.FrameTable[k].X = x, p.FrameTable[k].Y = y;
    DrawFrame(c, k, e.NewPointNumber, kFramePlacing);
    if (e.PickStep == 10) c.Prompt(std::string(kMovePrompt) + kDecide);
    e.PickStep = 20;
    return;
  }
  // Delete sub-mode. Frame numbers stay in their slots while positions shift down. Example: frames
  // 1, 2, 3 with slot 0 deleted leave slot 0 at old frame 2's place numbered 1 and slot 1 at old
  // frame 3's place numbered 2.
  const int f = NearestFrame(p, x, y, kPickAnywhere);
  if (f < 0) return;
  e.SelectedIndex = f;
  const int32_t number = p.FrameTable[f].FrameNumber;
  DrawFrame(c, f, number, kFrameErase);
  DrawFrame(c, f, number, kFramePlacing);
  if (!Ask("指定枠を削除します。よろしいですか？")) {
    DrawFrame(c, f, number, kFramePlacingErase);
    DrawFrame(c, f, number, kFrameNormal);
    return;
  }
  p.ModifiedFlag = 1;
  DrawFrame(c, f, number, kFramePlacingErase);
  const int32_t count = std::clamp(p.FrameCount, 0, kFrameSlots);
  // Later frames' numbers are taken off at their old places, then redrawn purple at their shifted
  // places.
  for (int32_t i = f + 1; i < count; ++i) DrawFrame(c, i, p.FrameTable[i].FrameNumber, kFrameNumberErase);
  DeleteFrame(p, f);
  for (int32_t i = f; i + 1 < count; ++i) DrawFrame(c, i, p.FrameTable[i].FrameNumber, kFrameNumberPurple);
}

}  // namespace

// The slot is the number minus one, clamped to 0..count, so 0 or less goes first and a number past
// count + 1 is appended. Shifted frames are renumbered index + 1, which keeps numbers running in
// order. Example: count 3 and number 2: slot 2 moves to 3 as 4, slot 1 moves to 2 as 3, and the
// new frame takes slot 1 as 2. renumbered receives each shifted frame's old index.
int32_t InsertFrame(Project& p, int32_t number, double x, double y, const std::function<void(int32_t)>& renumbered) {
  const int32_t count = std::max(p.FrameCount, 0);
  if (count >= kFrameSlots) return -1;
  const int32_t at = std::clamp(number - 1, 0, count);
  for (int32_t i = count - 1; i >= at; --i) {
    p.FrameTable[i + 1] = FrameRecord{i + 2, p.FrameTable[i].X, p.FrameTable[i].Y};
    if (renumbered) renumbered(i);
  }
  p.FrameTable[at] = FrameRecord{at + 1, x, y};
  p.FrameCount = count + 1;
  return at;
}

// Only positions move; numbers stay in place, so they still run 1..count-1.
void DeleteFrame(Project& p, int32_t slot) {
  const int32_t count = std::clamp(p.FrameCount, 0, kFrameSlots);
  if (slot < 0 || slot >= count) return;
  for (int32_t i = slot; i + 1 < count; ++i) {
    p.FrameTable[i].X = p.FrameTable[i + 1].X;
    p.FrameTable[i].Y = p.FrameTable[i + 1].Y;
  }
  p.FrameCount = count - 1;
}

void PickDrawingFrame(PlanEditContext& c, MouseButton button, double x, double y) {
  if (button == MouseButton::Middle) return;
  if (button == MouseButton::Left) return FrameLeft(c, x, y);
  EditorState& e = c.editor;
  Project& p = c.project;
  const int32_t k = e.SelectedIndex;
  // A right click ends the mode when nothing is held, in the delete sub-mode, or when the index is
  // bad.
  if (e.PickStep == 0 || e.EditSubMode == 2 || k < 0 || k >= kFrameSlots) return EndMode(c);
  // Place sub-mode: the right click opens the number dialog, whose Ok inserts the frame; with no
  // dialog the staged frame is only taken off.
  if (e.EditSubMode == 0) {
    e.PickStep = 0;
    c.Prompt(kPlacePrompt);
    if (c.showNumberDialog) c.showNumberDialog();
    else DrawFrame(c, k, e.NewPointNumber, kFramePlacingErase);
    return;
  }
  FrameRecord& f = p.FrameTable[k];
  if (e.PickStep == 20) {
    const bool yes = Ask("指定枠を移動します。よろしいですか？");
    DrawFrame(c, k, e.NewPointNumber, kFramePlacingErase);
    // A refused move, or one onto a cell that already holds a frame, restores the origin.
    if (!yes || FrameAtCell(p, f.X, f.Y) >= 0) {
      f.X = e.MoveOriginX, f.Y = e.MoveOriginY;
    } else {
      p.ModifiedFlag = 1;
    }
  } else {
    DrawFrame(c, k, e.NewPointNumber, kFramePlacingErase);
  }
  // The held frame gets its number back and is drawn normally.
  f.FrameNumber = e.NewPointNumber;
  DrawFrame(c, k, e.NewPointNumber, kFrameNormal);
  e.PickStep = 0;
  c.Prompt(kPickMovePrompt);
}

void CancelFrameEdit(PlanEditContext& c) {
  EditorState& e = c.editor;
  const int32_t k = e.SelectedIndex;
  // Only a held frame (step 10 or more) needs undoing; a staged placement is just taken off, since
  // it lies beyond FrameCount.
  if (e.PickMode == 10 && e.PickStep >= 10 && k >= 0 && k < kFrameSlots) {
    DrawFrame(c, k, e.NewPointNumber, kFramePlacingErase);
    if (e.EditSubMode == 1) {
      FrameRecord& f = c.project.FrameTable[k];
      f.X = e.MoveOriginX, f.Y = e.MoveOriginY;
      f.FrameNumber = e.NewPointNumber;
      DrawFrame(c, k, e.NewPointNumber, kFrameNormal);
    }
  }
  EndMode(c);
}

// ---- Number dialog ---------------------------------------------------------------------

NumberEntry::NumberEntry(PlanEditContext& c) : c_(c) {
  // Reset so Close can tell an accepted dialog from a cancelled one.
  c_.editor.DialogAccepted = 0;
  number_ = c_.editor.NewPointNumber;
}

// Mode 52 edits a section label; any other mode is treated as a frame.
bool NumberEntry::IsSection() const { return c_.editor.PickMode == 52; }

// An unreadable entry keeps number_, and shown then repeats the previous value. A changed number
// is redrawn at once: the old one in black, the new one in yellow.
bool NumberEntry::Commit(const std::string& text, std::string& shown) {
  int32_t a = number_;
  const bool ok = ReadTypedInteger(text, a);
  if (ok && a != number_) {
    const int32_t k = c_.editor.SelectedIndex;
    if (IsSection()) {
      PlanViewRenderer* r = R(c_);
      if (r && k >= 0 && k < kSectionSlots) {
        const SectionRecord& s = c_.project.SectionTable[k];
        const double x = Round(c_.project, s.X), y = Round(c_.project, s.Y);
        r->DrawPointNumber(number_, x, y, kMarkBlack, kPlainLabel);
        r->DrawPointNumber(a, x, y, kMarkYellow, kPlainLabel);
        c_.marks.Repaint();
      }
    } else {
      DrawFrame(c_, k, number_, kFrameNumberErase);
      DrawFrame(c_, k, a, kFrameNumberYellow);
    }
    number_ = a;
  }
  shown = platform::Format("%d", number_);
  return ok;
}

bool NumberEntry::Ok() {
  const bool section = IsSection();
  // Numbers of zero or less are refused with the list's message.
  if (number_ <= 0) {
    platform::ShowMessage(section ? kSectionNumberMessage : kFrameNumberMessage, platform::kCaptionError,
                          platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
    return false;
  }
  Project& p = c_.project;
  EditorState& e = c_.editor;
  const int32_t k = e.SelectedIndex;
  if (section) {
    // Goes ahead only when the staged label is exactly at SectionCount, the slot PickSection
    // fills.
    if (p.SectionCount >= kSectionSlots || k != p.SectionCount) return false;
    DrawSectionLabel(c_, k, number_, kMarkWhite);
    InsertSection(p, number_);
  } else {
    // The frame table never grows past its 100 records, however the dialog was reached.
    if (p.FrameCount >= kFrameSlots || k < 0 || k >= kFrameSlots) {
      platform::ShowMessage(platform::Format(kFrameLimitMessage, kFrameSlots), platform::kCaptionError,
                            platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
      return false;
    }
    // Read before InsertFrame, whose shift can overwrite the staged slot at index FrameCount.
    const double x = p.FrameTable[k].X, y = p.FrameTable[k].Y;
    DrawFrame(c_, k, number_, kFramePlacingErase);
    // Each shifted frame's old number is taken off and its new one drawn purple; the frame still
    // sits at the same place, now one slot up.
    const int32_t at = InsertFrame(p, number_, x, y, [this](int32_t old) {
      DrawFrame(c_, old + 1, old + 1, kFrameNumberErase);
      DrawFrame(c_, old + 1, old + 2, kFrameNumberPurple);
    });
    e.SelectedIndex = at;
    DrawFrame(c_, at, at + 1, kFrameNormal);
  }
  // Set only on success; a refusal leaves the dialog open for another number.
  p.ModifiedFlag = 1;
  e.DialogAccepted = 1;
  return true;
}

// When the dialog was not accepted, the staged label or frame is taken off the view.
void NumberEntry::Close() {
  if (c_.editor.DialogAccepted == 1) return;
  const int32_t k = c_.editor.SelectedIndex;
  if (IsSection()) DrawSectionLabel(c_, k, number_, kMarkBlack);
  else DrawFrame(c_, k, number_, kFramePlacingErase);
}

// ---- Typed coordinates ---------------------------------------------------------------------

TypedCoordinateTexts TypedCoordinateCaptions(int32_t mode) {
  // The number caption and a change warning for each list; plan boundaries carry no warning.
  switch (mode) {
    case 55: return {"障害点番号", "障害点を変更するとB間運土計算結果が異なることがあります。再計算を行って下さい。"};
    case 60: return {"迂回点番号", "迂回点を変更するとB間運土計算結果が異なることがあります。再計算を行って下さい。"};
    case 50: return {"境界点番号", "境界点を変更すると計算結果が異なることがあります。再計算を行って下さい。"};
    default: return {"計画点番号", ""};
  }
}

// Only the add sub-mode with a free slot selected: the slot's old contents are saved, and the
// point starts at (0, 0), staged in yellow until CoordinateEntry::Ok.
void BeginTypedCoordinates(PlanEditContext& c) {
  EditorState& e = c.editor;
  if (!IsPointMode(e.PickMode)) return;
  const PointListInfo l = PointListOf(c.project, e.PickMode);
  const int32_t k = e.SelectedIndex;
  if (e.EditSubMode != 0 || k < 0 || k >= l.capacity || l.InUse(k)) return;
  e.NewPointNumber = k + 1;
  e.MoveOriginX = l.x[k], e.MoveOriginY = l.y[k];  // the free slot's old contents
  l.x[k] = 0, l.y[k] = 0;
  DrawListPoint(c, l, k, e.NewPointNumber, kMarkYellow);
}

CoordinateEntry::CoordinateEntry(PlanEditContext& c) : c_(c), list_(PointListOf(c.project, c.editor.PickMode)) {
  EditorState& e = c_.editor;
  e.DialogAccepted = 0;
  const int32_t k = e.SelectedIndex;
  // A move saves its origin here; an add's origin was saved by BeginTypedCoordinates.
  if (e.EditSubMode == 1 && k >= 0 && k < list_.capacity) e.MoveOriginX = list_.x[k], e.MoveOriginY = list_.y[k];
}

std::string CoordinateEntry::Number() const { return platform::Format("%d", c_.editor.NewPointNumber); }

std::string CoordinateEntry::TextX() const {
  const int32_t k = c_.editor.SelectedIndex;
  // Empty when SelectedIndex names no slot.
  return k >= 0 && k < list_.capacity ? FormatValue(c_.project, list_.x[k], kCoordinate) : std::string();
}

std::string CoordinateEntry::TextY() const {
  const int32_t k = c_.editor.SelectedIndex;
  return k >= 0 && k < list_.capacity ? FormatValue(c_.project, list_.y[k], kCoordinate) : std::string();
}

bool CoordinateEntry::CommitX(const std::string& text, std::string& shown) { return Commit(text, shown, true); }
bool CoordinateEntry::CommitY(const std::string& text, std::string& shown) { return Commit(text, shown, false); }

// Unreadable text sets shown back to the stored value and returns false. A value equal to the
// rounded stored one changes nothing; otherwise the mark is erased, the value stored and the mark
// redrawn.
bool CoordinateEntry::Commit(const std::string& text, std::string& shown, bool isX) {
  const int32_t k = c_.editor.SelectedIndex;
  if (k < 0 || k >= list_.capacity) return false;
  double* slot = isX ? &list_.x[k] : &list_.y[k];
  double v = 0;
  if (!ReadTypedValue(c_.project, text, kCoordinate, isX ? kCoordinateXField : kCoordinateYField, v)) {
    shown = FormatValue(c_.project, *slot, kCoordinate);
    return false;
  }
  shown = FormatValue(c_.project, v, kCoordinate);
  if (v == Round(c_.project, *slot)) return true;
  DrawListPoint(c_, list_, k, c_.editor.NewPointNumber, kMarkBlack);
  *slot = v;
  DrawListPoint(c_, list_, k, c_.editor.NewPointNumber, kMarkYellow);
  return true;
}

void CoordinateEntry::Ok() {
  EditorState& e = c_.editor;
  const int32_t k = e.SelectedIndex;
  if (k < 0 || k >= list_.capacity) return;
  // Too close: DialogAccepted stays 0, so Close puts the point back. Otherwise the point goes
  // live, and an add moves on to the next free slot.
  if (!TooClose(c_.project, list_, list_.x[k], list_.y[k])) {
    list_.status[k] = e.NewPointNumber;
    DrawListPoint(c_, list_, k, e.NewPointNumber, list_.colour);
    if (e.EditSubMode == 0) TakeNextFreeSlot(c_, list_);
    e.DialogAccepted = 1;
  } else {
    e.DialogAccepted = 0;
  }
  c_.project.ModifiedFlag = 1;
}

void CoordinateEntry::Cancel() {
  PutBackHeldPoint(c_, list_);
  if (c_.editor.EditSubMode == 0) c_.CoordinateButton(true);
  // Marked accepted so Close does not put the point back a second time.
  c_.editor.DialogAccepted = 1;
}

void CoordinateEntry::Close() {
  EditorState& e = c_.editor;
  // Puts back whatever an unaccepted dialog left held; the step returns to 0 with the sub-mode's
  // prompt.
  if (e.DialogAccepted != 1) {
    PutBackHeldPoint(c_, list_);
    if (e.EditSubMode == 0) c_.CoordinateButton(true);
  }
  if (e.EditSubMode == 1) {
    c_.Prompt(MovePrompt(list_));
    c_.CoordinateButton(false);
  } else {
    c_.Prompt(AddPrompt(list_));
  }
  e.PickStep = 0;
}

}  // namespace brasko
