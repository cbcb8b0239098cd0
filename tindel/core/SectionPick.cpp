/*
 * Routes mouse clicks on the section view through a table of pick states and drives the two-click
 * rectangle zoom. A zoom starts in a first-corner state. The first click sets both corners and
 * moves to the second-corner state, where moves drag an XOR band. The second click zooms, and a
 * right click steps back. PickState is public and shared by every handler.
 */
#include "tindel/core/SectionPick.h"

namespace tindel {

const char* const kDefaultPrompt = "マウス(右)でポップアップメニューが表示されます。";

namespace {

const char* const kZoomInFirst = "拡大する矩形領域の１点目をマウス(左)で指定してください。マウス(右)：取り消し";
const char* const kZoomOutFirst = "縮小する矩形領域の１点目をマウス(左)で指定してください。マウス(右)：取り消し";
const char* const kZoomInSecond =
    "拡大する矩形領域の２点目をマウス(左)で指定してください。マウス(右)：１点目の指定に戻る";
const char* const kZoomOutSecond =
    "縮小する矩形領域の２点目をマウス(左)で指定してください。マウス(右)：１点目の指定に戻る";

}  // namespace

// Zoom-in and zoom-out share their handlers. ZoomingIn reads PickState to tell which zoom is
// running.
PickController::PickController(SectionViewRenderer& view, const EditorState& editor,
                               std::function<void(const std::string&)> setPrompt)
    : view_(view), editor_(editor), setPrompt_(std::move(setPrompt)) {
  RegisterState(kPickZoomInFirst, {[this](int32_t x, int32_t y) { BeginZoomRectangle(x, y); },
                                   [this](int32_t, int32_t) { ResetPickState(); }});
  // Copied after the zoom-in entry is registered, so both states hold the same pair of callbacks.
  handlers_[kPickZoomOutFirst] = handlers_[kPickZoomInFirst];
  RegisterState(kPickZoomInSecond, {[this](int32_t x, int32_t y) { FinishZoomRectangle(x, y); },
                                    [this](int32_t, int32_t) { StepBackZoomRectangle(); }});
  handlers_[kPickZoomOutSecond] = handlers_[kPickZoomInSecond];
}

void PickController::RegisterState(int32_t state, PickStateHandler handler) { handlers_[state] = std::move(handler); }

// While a registered state is active, every click is taken by it, even a button with no handler. A
// right click reaches the pop-up menu only when no state, or an unregistered one, is current.
const char* PickController::MouseDown(MouseButton button, int32_t x, int32_t y) {
  const auto it = handlers_.find(PickState);
  if (PickState != kPickNone && it != handlers_.end()) {
    const auto& fn = button == MouseButton::Left ? it->second.Left : it->second.Other;
    if (fn) fn(x, y);
    return nullptr;
  }
  if (button == MouseButton::Right) return PopupMenuForUiMode(editor_.UiMode);
  return nullptr;
}

void PickController::MouseMove(int32_t x, int32_t y) {
  if (PickState != kPickZoomInSecond && PickState != kPickZoomOutSecond) return;
  // The band is XOR-drawn, so the first draw erases the old band and the second draws the new one.
  DrawBand();
  Rect.X2 = x;
  Rect.Y2 = y;
  DrawBand();
}

void PickController::StartZoomRectangle(bool zoomIn) {
  PickState = zoomIn ? kPickZoomInFirst : kPickZoomOutFirst;
  setPrompt_(zoomIn ? kZoomInFirst : kZoomOutFirst);
}

void PickController::BeginZoomRectangle(int32_t x, int32_t y) {
  // Both corners start at the click, so the first band drawn is a single point.
  Rect = PickRect{x, y, x, y};
  DrawBand();
  // Read before PickState changes, while it still names the first-corner state.
  const bool in = ZoomingIn();
  setPrompt_(in ? kZoomInSecond : kZoomOutSecond);
  PickState = in ? kPickZoomInSecond : kPickZoomOutSecond;
}

bool PickController::FinishZoomRectangle(int32_t x, int32_t y) {
  PickRect r = Rect;
  r.X2 = x;
  r.Y2 = y;
  const bool in = ZoomingIn();
  // A zoom-out rectangle without width or height would shrink the view to
  // nothing.
  if (!in && (r.X1 == r.X2 || r.Y1 == r.Y2)) return false;
  // The band is erased before the view changes, so no stale XOR marks remain.
  DrawBand();
  Rect = r;
  PickState = kPickNone;
  if (!view_.ZoomToRectangle(in, r)) {
    // Nothing usable came of it: the view stays and redraws without the band.
    view_.RedrawView();
  }
  setPrompt_(kDefaultPrompt);
  return true;
}

void PickController::StepBackZoomRectangle() {
  // Erases the band, since the first-corner state draws none.
  DrawBand();
  const bool in = ZoomingIn();
  PickState = in ? kPickZoomInFirst : kPickZoomOutFirst;
  setPrompt_(in ? kZoomInFirst : kZoomOutFirst);
}

void PickController::ResetPickState() {
  PickState = kPickNone;
  setPrompt_(kDefaultPrompt);
}

}  // namespace tindel
