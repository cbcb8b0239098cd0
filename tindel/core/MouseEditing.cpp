/*
 * Lets the mouse move, add or delete break points of the current layer line in the working copy.
 * The constructor registers each pick state's pair of handlers with the PickController; the second
 * handler of each pair ends or confirms the step. A move or add goes through three steps.
 * PickSourcePoint marks a point and snapshots WorkingSection into SavedWorkingSection. Each
 * PreviewPointTarget restores that snapshot and applies the clicked (L, H), so previews never pile
 * up. ConfirmPointMoveOrAdd restores the snapshot once more and re-applies the last preview only
 * after a Yes. MarkState (0, 1, 2) tells these steps and CancelMouseOperation what is currently
 * shown.
 */
#include "tindel/core/MouseEditing.h"

#include <cmath>

#include "platform/core/MessageBox.h"
#include "tindel/core/SectionGuards.h"

namespace tindel {

const char* const kPromptMoveSource = "移動する折れ点をマウス(左)で指定してください。マウス(右)：取り消し";
const char* const kPromptMoveTarget = "移動先の位置をマウス(左)で指定してください。マウス(右)：１点目の指定に戻る";
const char* const kPromptMoveAgain = "移動先の位置をマウス(左)で指定してください。マウス(右)：移動元指定";
const char* const kPromptAddReference = "追加する基準の折れ点をマウス(左)で指定してください。マウス(右)：取り消し";
const char* const kPromptAddTarget = "追加する折れ点をマウス(左)で指定してください。マウス(右)：１点目の指定に戻る";
const char* const kPromptAddAgain = "追加する折れ点をマウス(左)で指定してください。マウス(右)：追加元指定";
const char* const kPromptDelete = "削除する折れ点をマウス(左)で指定してください。マウス(右)：取り消し";
const char* const kAskMove = "点を移動してよろしいですか？";
const char* const kAskAdd = "点を追加してよろしいですか？";
const char* const kAskDelete = "点を削除してよろしいですか？";
const char* const kAskKeepMouseEdits = "マウス編集が行われました。編集内容を有効にしますか？";

bool AskEditQuestion(const char* text) {
  return platform::ShowMessage(text, platform::kCaptionConfirm, platform::MsgButtons::YesNo,
                               platform::MsgIcon::Question) == platform::MsgResult::Yes;
}

// Compares squared distances, so no square root is needed. The strict less-than keeps the lower
// index on a tie. Example: points at L=0 and L=10 with a click at (4, 0) give d=16 against 36, so
// index 0 wins.
int NearestPoint(const LayerLine& line, double l, double h) {
  int best = -1;
  double bestD = 999999999999.0;
  for (int k = 0; k < line.Count(); ++k) {
    const SectionPoint& p = line[k];
    if (p.Number < 0 || std::abs(p.L) > 9000.0) continue;
    const double d = (l - p.L) * (l - p.L) + (h - p.H) * (h - p.H);
    if (d < bestD) {
      bestD = d;
      best = k;
    }
  }
  return best;
}

// Example: a reference point at L=5 and a click at L=7 give reference+1, so the new point goes
// after it. A click at L=5 or less puts it at the reference index, which pushes the reference
// point one place on.
int InsertPosition(const LayerLine& line, int reference, double clickL) {
  return line[reference].L < clickL ? reference + 1 : reference;
}

MouseEditing::MouseEditing(SectionDocument& doc, SectionViewRenderer& view, PickController& picks,
                           std::function<void(const std::string&)> setPrompt)
    : doc_(doc), view_(view), picks_(picks), setPrompt_(std::move(setPrompt)) {
  auto cancel = [this](int32_t, int32_t) { CancelMouseOperation(); };
  auto pick = [this](int32_t x, int32_t y) { PickSourcePoint(x, y); };
  auto preview = [this](int32_t x, int32_t y) { PreviewPointTarget(x, y); };
  auto confirm = [this](int32_t x, int32_t y) { ConfirmPointMoveOrAdd(x, y); };
  picks_.RegisterState(kPickMoveSource, {pick, cancel});
  picks_.RegisterState(kPickAddReference, {pick, cancel});
  picks_.RegisterState(kPickMoveTarget, {preview, confirm});
  picks_.RegisterState(kPickAddTarget, {preview, confirm});
  picks_.RegisterState(kPickDelete, {[this](int32_t x, int32_t y) { DeletePickedPoint(x, y); }, cancel});
}

WorkingLine* MouseEditing::CurrentLine() {
  const int c = doc_.WorkingSection.CurrentLayer;
  if (c < 0 || c >= kLayerLineCount) return nullptr;
  return &doc_.WorkingSection.Lines[static_cast<std::size_t>(c)];
}

int MouseEditing::NearestPointAt(int32_t x, int32_t y) {
  WorkingLine* line = CurrentLine();
  // A null line (no valid current layer) and a line with no taking-part points both give -1, which
  // callers treat as a failed pick.
  return line ? NearestPoint(*line, OffsetOfPixel(doc_.View, x), HeightOfPixel(doc_.View, y)) : -1;
}

bool MouseEditing::BeginMode() {
  // Refuses when there are no cross sections or the current index has no section, leaving every
  // flag untouched.
  if (doc_.SectionList.CrossSectionCount <= 0 || !doc_.Section(doc_.SectionList.CurrentSectionIndex)) return false;
  doc_.SectionEdited = 0;
  picks_.ResetPickState();
  MarkState = 0;
  return true;
}

bool MouseEditing::EndMode() {
  // The pick is cancelled first so that a preview still on screen is taken back before the edits
  // are resolved.
  if (picks_.PickState != kPickNone) CancelMouseOperation();
  if (!ResolveSectionEdits(doc_, kAskKeepMouseEdits)) return false;
  doc_.SectionEdited = 0;
  picks_.ResetPickState();
  MarkState = 0;
  return true;
}

void MouseEditing::LayerChanged() {
  if (picks_.PickState != kPickNone) CancelMouseOperation();
}

bool MouseEditing::StartCommand(int32_t state, const char* prompt) {
  WorkingLine* line = CurrentLine();
  // Returns false on a missing or empty line. The Start* wrappers ignore that result, so the
  // command simply does not start.
  if (!line || line->Empty()) return false;
  picks_.PickState = state;
  MarkState = 0;
  setPrompt_(prompt);
  return true;
}

void MouseEditing::StartMove() { StartCommand(kPickMoveSource, kPromptMoveSource); }
void MouseEditing::StartAdd() { StartCommand(kPickAddReference, kPromptAddReference); }
void MouseEditing::StartDelete() { StartCommand(kPickDelete, kPromptDelete); }

int MouseEditing::CancelMouseOperation() {
  // A preview shown is taken back; the line chosen meanwhile stays chosen.
  if ((picks_.PickState == kPickMoveTarget || picks_.PickState == kPickAddTarget) && MarkState == 2) {
    const int32_t layer = doc_.WorkingSection.CurrentLayer;
    doc_.WorkingSection = doc_.SavedWorkingSection;
    doc_.WorkingSection.CurrentLayer = layer;
  }
  view_.RedrawView();
  picks_.ResetPickState();
  MarkState = 0;
  return 0;
}

void MouseEditing::MarkPickedPoint(int32_t x, int32_t y, platform::TColor colour) {
  // The 4-pixel box around (x, y) is drawn with a clear brush, so only the ring shows. Its centre
  // is stored so the next preview can redraw the same ring in black.
  platform::Canvas& c = view_.canvas();
  c.SetPen(colour, 2);
  c.SetBrush(platform::clBlack, platform::BrushStyle::Clear);
  c.Ellipse(x - 2, y - 2, x + 2, y + 2);
  picks_.Rect.X1 = x;
  picks_.Rect.Y1 = y;
}

int MouseEditing::PickSourcePoint(int32_t x, int32_t y) {
  WorkingLine* line = CurrentLine();
  PickedPoint = NearestPointAt(x, y);
  // A null current line also ends here, because NearestPointAt returns -1 for it, so the line is
  // dereferenced only after this check.
  if (PickedPoint < 0) {
    CancelMouseOperation();
    return -1;
  }
  const bool adding = picks_.PickState == kPickAddReference;
  // An addition is refused before anything is marked when the line cannot take one more point.
  if (adding && !line->CanAdd(1)) {
    platform::ShowMessage(kLinePointLimitMessage, platform::kCaptionErrorWide, platform::MsgButtons::Ok,
                          platform::MsgIcon::Question);
    CancelMouseOperation();
    return -1;
  }
  const SectionPoint& p = (*line)[PickedPoint];
  MarkPickedPoint(PixelX(doc_.View, p.L), PixelY(doc_.View, p.H), platform::clYellow);
  setPrompt_(adding ? kPromptAddTarget : kPromptMoveTarget);
  picks_.PickState = adding ? kPickAddTarget : kPickMoveTarget;
  MarkState = 1;
  // This snapshot is the base that every later preview, confirmation and cancellation restores.
  doc_.SavedWorkingSection = doc_.WorkingSection;
  return 0;
}

bool MouseEditing::ApplyTarget(bool adding, double l, double h) {
  WorkingLine* line = CurrentLine();
  // Rechecks the index because it is applied to a freshly restored copy.
  if (!line || PickedPoint < 0 || PickedPoint >= line->Count()) return false;
  if (adding) {
    const int p = InsertPosition(*line, PickedPoint, l);
    SectionPoint np;
    // Numbers are 1-based positions. A non-negative Number is what makes the point take part in
    // NearestPoint.
    np.Number = p + 1;
    np.L = l;
    np.H = h;
    // A failed insert returns false; the preview then cancels, while the confirmation ignores the
    // result.
    if (!line->Insert(p, np)) return false;
  } else {
    SectionPoint& p = (*line)[PickedPoint];
    p.Number = PickedPoint + 1;
    p.L = l;
    p.H = h;
  }
  // Deltas of the whole line are recomputed because the moved or inserted point changes the ΔL and
  // ΔH of its neighbours.
  doc_.RecomputeLineDeltas();
  return true;
}

int MouseEditing::PreviewPointTarget(int32_t x, int32_t y) {
  // Redraws the ring of the previous target in black before it is replaced.
  if (MarkState == 2) MarkPickedPoint(picks_.Rect.X1, picks_.Rect.Y1, platform::clBlack);
  // Each preview starts again from the snapshot, so only the latest click is applied.
  doc_.WorkingSection = doc_.SavedWorkingSection;
  const bool adding = picks_.PickState == kPickAddTarget;
  previewL_ = OffsetOfPixel(doc_.View, x);
  previewH_ = HeightOfPixel(doc_.View, y);
  if (!ApplyTarget(adding, previewL_, previewH_)) {
    CancelMouseOperation();
    return -1;
  }
  setPrompt_(adding ? kPromptAddAgain : kPromptMoveAgain);
  MarkState = 2;
  view_.HighlightLayerLine(doc_.WorkingSection.CurrentLayer, platform::clYellow);
  MarkPickedPoint(x, y, platform::clYellow);
  return 0;
}

int MouseEditing::ConfirmPointMoveOrAdd(int32_t, int32_t) {
  // The restore happens before the question, so a No leaves the line exactly as it was before the
  // pick.
  doc_.WorkingSection = doc_.SavedWorkingSection;
  const bool adding = picks_.PickState == kPickAddTarget;
  if (MarkState == 2 && AskEditQuestion(adding ? kAskAdd : kAskMove)) {
    // Sets the edited flag that BeginMode and EndMode reset and that decides whether EndMode asks
    // about keeping edits.
    doc_.SectionEdited = 1;
    ApplyTarget(adding, previewL_, previewH_);
  }
  view_.RedrawView();
  // Goes back to the first pick of the same command, so the user can edit again without restarting
  // it.
  picks_.PickState = adding ? kPickAddReference : kPickMoveSource;
  setPrompt_(adding ? kPromptAddReference : kPromptMoveSource);
  MarkState = 0;
  return 0;
}

int MouseEditing::DeletePickedPoint(int32_t x, int32_t y) {
  WorkingLine* line = CurrentLine();
  PickedPoint = NearestPointAt(x, y);
  if (PickedPoint < 0) {
    CancelMouseOperation();
    return -1;
  }
  // The same null-line case as in PickSourcePoint is excluded by the -1 check above.
  const SectionPoint& p = (*line)[PickedPoint];
  MarkPickedPoint(PixelX(doc_.View, p.L), PixelY(doc_.View, p.H), platform::clYellow);
  if (AskEditQuestion(kAskDelete)) {
    doc_.SectionEdited = 1;
    line->Erase(PickedPoint);
    doc_.RecomputeLineDeltas();
  }
  // The pick state is left unchanged, so further clicks keep deleting.
  view_.RedrawView();
  return 0;
}

}  // namespace tindel
