/*
 * Drives the grid-point dialog's add, correct and delete modes over the project's grid-point
 * table. EditorState's EditSubMode chooses the mode and its SelectedIndex names the record shown.
 * FormShow picks the grid number and the record, then ShowGridPointValues fills `fields` and keeps
 * a copy in `shown_`. StoreGridPointValues later compares the edited texts with that copy, so a
 * text left as shown keeps the stored value. Btn_OkClick deletes, rewrites or adds the point, and
 * after an add proposes the next free number along the axis Step walks. Plan markers follow the
 * numbers: yellow for the proposed one, cyan for a stored point, black for none.
 */
#include "brasko/app/GridPointEdit.h"

#include "brasko/model/Coordinates.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/ValueLimits.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"

namespace brasko {

namespace {

// Rows 0 and 1 (codes 0 and 1) always show. Any other code shows only when its soil layer is
// marked used, so unused layers are skipped both when showing and when storing.
bool Shown(const Project& p, int32_t code) { return code <= 1 || p.SoilLayers.ItemUsed[code] == 1; }

// Layers of rows 2..11 (codes 2..11) may be entered as thickness.
bool LayerRow(int row) { return row >= 2 && row <= 11; }

// A row as the messages name it (the dialog's caption).
const char* RowName(int row) {
  return row == 0 ? "計画高" : row == 1 ? "現況高" : SoilItemFieldName(GridValueCode(row));
}

// Shows the error and yields false, so a check can end in `|| Refuse(...)` and fail with its
// message.
bool Refuse(const std::string& message) {
  platform::ShowMessage(message, platform::kCaptionError, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
  return false;
}

// A typed grid number the file can hold, or false after the message.
bool UsableGridNumber(int32_t v) { return GridNumberInRange(v) || Refuse(kGridNumberRangeMessage); }

}  // namespace

// Rows 0..11 give 2..13 and row 12 gives 16; every other row, including a negative one, gives 17.
int32_t KoshiLayerSlot(int row) { return row >= 0 && row <= 11 ? row + 2 : row == 12 ? 16 : 17; }

// Value rows 0 and 1 keep their number, and row 2 onward goes through KoshiLayerSlot: row 13 gives
// 13, row 14 gives 16 and row 15 gives 17, so codes 14 and 15 belong to no row.
int32_t GridValueCode(int row) { return row < 2 ? row : KoshiLayerSlot(row - 2); }

GridPointEditor::GridPointEditor(Project& project, EditorState& editor, PlanMarks marks)
    : p_(project), e_(editor), marks_(std::move(marks)) {}

// GetGridPoint's slot is negative when no point has these numbers; the record it fills is not
// used.
bool GridPointEditor::LiveSlot(int32_t i, int32_t j, int32_t& slot) const {
  GridPointRecord r;
  slot = GetGridPoint(p_, i, j, r);
  return slot >= 0;
}

// An axes setting of 1 or 2 walks along J, and any other setting walks along I; sign is +1 or -1.
void GridPointEditor::Step(int32_t& i, int32_t& j, int sign) const {
  if (p_.Design.GridAxes == 1 || p_.Design.GridAxes == 2)
    j += sign;
  else
    i += sign;
}

void GridPointEditor::MarkNumber(int32_t i, int32_t j, platform::TColor colour) {
  // Without a renderer no marker is drawn, but the numbers still change.
  if (!marks_.renderer) return;
  double x = 0, y = 0;
  GridToModel(p_.Design, i, j, x, y);
  marks_.renderer->DrawSquareMarker(x, y, colour, 1);
  marks_.Repaint();
}

void GridPointEditor::RestoreMarker(int32_t i, int32_t j) {
  int32_t slot = -1;
  // Puts back the colour a number has when it is not proposed: cyan when a point is stored there,
  // black otherwise.
  MarkNumber(i, j, LiveSlot(i, j, slot) ? kMarkCyan : kMarkBlack);
}

void GridPointEditor::FormShow() {
  // EditSubMode 0 adds and 2 deletes. Any other value corrects the selected record, so
  // SelectedIndex must then name a valid record.
  const bool adding = e_.EditSubMode == 0;
  fields = GridPointFields{};
  fields.adding = adding;
  fields.deleting = e_.EditSubMode == 2;
  fields.OkCaption = adding ? "登録" : "OK";
  fields.CancelCaption = adding ? "戻る" : "ｷｬﾝｾﾙ";
  fields.msgVisible = fields.deleting;
  if (!adding) {
    const GridPointRecord& r = p_.GridPointTable[static_cast<std::size_t>(e_.SelectedIndex)];
    KoshiGridI = r.I, KoshiGridJ = r.J;
  } else {
    int32_t maxI = 0, minI = 0, maxJ = 0, minJ = 0;
    // A nonzero result leaves no range to start from, so 1,1 is proposed with no record selected.
    if (GridPointRange(p_, maxI, minI, maxJ, minJ) != 0) {
      KoshiGridI = KoshiGridJ = 1;
      e_.SelectedIndex = -1;
    } else {
      // Walks back from the largest numbers to the last stored point and selects it, so its values
      // show as defaults. It then proposes the number one step past that point; e.g. with J as the
      // walking axis and (5,8) stored, (5,9) is proposed.
      int32_t i = maxI, j = maxJ, slot = -1;
      // The last row holds a live point; the bound only guards the walk.
      for (int64_t guard = 0; !LiveSlot(i, j, slot) && guard <= int64_t{maxI} - minI + maxJ - minJ + 2; ++guard)
        Step(i, j, -1);
      e_.SelectedIndex = slot;
      Step(i, j, +1);
      KoshiGridI = i, KoshiGridJ = j;
    }
    // Only an add marks the proposed number; correct and delete leave the plan as it is.
    MarkNumber(KoshiGridI, KoshiGridJ, kMarkYellow);
  }
  ShowGridPointValues();
}

void GridPointEditor::ShowGridPointValues() {
  GridPointFields& f = fields;
  const bool deleting = f.deleting;
  // With no record selected an empty record is shown, and every thickness shows as 0.
  const bool none = e_.SelectedIndex < 0;
  const GridPointRecord r = none ? GridPointRecord{} : p_.GridPointTable[static_cast<std::size_t>(e_.SelectedIndex)];
  // These are the focus codes of GridPointFields: the OK button when deleting, Edt_KI when adding,
  // and the first value row when correcting.
  f.focus = deleting ? -1 : f.adding ? -2 : 0;
  f.KI = platform::Format("%d", KoshiGridI);
  f.KJ = platform::Format("%d", KoshiGridJ);
  f.numbersEnabled = f.adding;
  // Thicknesses count down from the ground height (code 1), then from each shown layer's level.
  // E.g. ground 10.00, layer 2 at 8.50 and layer 3 at 7.00 show as 1.50 and 1.50.
  double reference = RoundValue(p_, r.Value[1], kHeight);
  for (int row = 0; row < kGridValueRows; ++row) {
    const int32_t code = GridValueCode(row);
    f.thickness[row] = false;
    // Hidden layers get an empty text and do not move the reference, so the next thickness is
    // measured from the nearest shown layer above.
    if (!Shown(p_, code)) {
      f.H[row].clear();
      f.enabled[row] = false;
      continue;
    }
    f.enabled[row] = !deleting;
    double v = r.Value[code];
    if (LayerRow(row) && p_.SoilLayers.InputMethod[code] != 1) {
      f.thickness[row] = true;
      v = none ? 0 : RoundValue(p_, reference - r.Value[code], kHeight);
      // A layer above its reference would give a negative thickness, which is shown as 0.
      if (v < 0) v = 0;
    }
    f.H[row] = FormatValue(p_, v, kHeight);
    if (LayerRow(row) && !none) reference = RoundValue(p_, r.Value[code], kHeight);
  }
  // StoreGridPointValues compares against this snapshot to tell which texts are untouched.
  shown_ = f;
}

bool GridPointEditor::NumberExit(const std::string& text, int32_t& number) {
  int32_t v = 0;
  if (!ReadTypedInteger(text, v) || !UsableGridNumber(v)) return false;
  if (v == number) return true;
  // A changed number first gives the old number its plain colour back. Then `number` changes, and
  // since it is KoshiGridI or KoshiGridJ itself, the new pair is what turns yellow.
  RestoreMarker(KoshiGridI, KoshiGridJ);
  number = v;
  MarkNumber(KoshiGridI, KoshiGridJ, kMarkYellow);
  return true;
}

bool GridPointEditor::Edt_KIExit() {
  if (!NumberExit(fields.KI, KoshiGridI)) return false;
  fields.KI = platform::Format("%d", KoshiGridI);
  return true;
}

bool GridPointEditor::Edt_KJExit() {
  if (!NumberExit(fields.KJ, KoshiGridJ)) return false;
  fields.KJ = platform::Format("%d", KoshiGridJ);
  return true;
}

bool GridPointEditor::ValueExit(int row) {
  // Row numbers outside the value rows pass unchecked.
  if (row < 0 || row >= kGridValueRows) return true;
  double v = 0;
  // A value that does not read keeps its text and returns false. One that reads is rewritten in
  // the display format, still as the user's level or thickness.
  if (!ReadTypedValue(p_, fields.H[row], kHeight, RowName(row), v)) return false;
  fields.H[row] = FormatValue(p_, v, kHeight);
  return true;
}

bool GridPointEditor::StoreGridPointValues(GridPointRecord& out, bool& changed) {
  const bool none = e_.SelectedIndex < 0;
  const GridPointRecord stored =
      none ? GridPointRecord{} : p_.GridPointTable[static_cast<std::size_t>(e_.SelectedIndex)];
  GridPointRecord r;
  r.I = KoshiGridI, r.J = KoshiGridJ;
  // An add starts with status 0; a correction keeps the stored status.
  r.Status = fields.adding ? 0 : stored.Status;
  // Row 1 is always shown, so it sets the reference before the first layer row uses it.
  double reference = 0;
  for (int row = 0; row < kGridValueRows; ++row) {
    const int32_t code = GridValueCode(row);
    if (!Shown(p_, code)) continue;
    // A text left as ShowGridPointValues showed it keeps the stored level exactly, so a shown
    // thickness is not converted back through rounding. When adding after a stored point, this
    // copies that point's values.
    const bool untouched = !none && fields.H[row] == shown_.H[row];
    double v = 0;
    if (untouched) {
      v = stored.Value[code];
    } else {
      if (!ReadTypedValue(p_, fields.H[row], kHeight, RowName(row), v)) {
        fields.focus = row;
        return false;
      }
      const bool thickness = LayerRow(row) && p_.SoilLayers.InputMethod[code] != 1;
      // Thicknesses and the rows below the layers are never negative; a level may be.
      if ((thickness || row >= 12) && v < 0) v = 0;
      // A thickness becomes a level below the reference; e.g. ground 10.00 and thicknesses 1.50
      // and 1.50 give layer levels 8.50 and 7.00.
      if (thickness) v = RoundValue(p_, reference - v, kHeight);
      if (!IsUsableValue(v)) {
        Refuse(platform::Format(kThicknessLevelTooLargeMessage, RowName(row)));
        fields.focus = row;
        return false;
      }
    }
    // Rows that are not shown leave their codes as the new record holds them.
    r.Value[code] = v;
    if (row == 1 || LayerRow(row)) reference = v;
  }
  changed = false;
  // Differences that vanish in the rounding of heights do not count as a change.
  for (int row = 0; row < kGridValueRows; ++row) {
    const int32_t code = GridValueCode(row);
    changed |= RoundValue(p_, stored.Value[code], kHeight) != RoundValue(p_, r.Value[code], kHeight);
  }
  out = r;
  return true;
}

bool GridPointEditor::Btn_OkClick() {
  // Deleting needs SelectedIndex to name the record. The point is removed by its numbers, and
  // returning true closes the dialog.
  if (fields.deleting) {
    const GridPointRecord& r = p_.GridPointTable[static_cast<std::size_t>(e_.SelectedIndex)];
    DeleteGridPoint(p_, r.I, r.J);
    MarkNumber(KoshiGridI, KoshiGridJ, kMarkBlack);
    e_.SelectedIndex = -1;
    p_.ModifiedFlag = 1;
    return true;
  }
  if (!fields.adding) {
    GridPointRecord r;
    bool changed = false;
    if (!StoreGridPointValues(r, changed)) return false;
    // A correction is written back at the same numbers, and ModifiedFlag is set only when a
    // rounded value differs.
    PutGridPoint(p_, r);
    if (changed) p_.ModifiedFlag = 1;
    e_.SelectedIndex = -1;
    return true;
  }

  // I and J as they stand now, whether or not their exits ran.
  int32_t i = 0, j = 0;
  if (!ReadTypedInteger(fields.KI, i) || !UsableGridNumber(i)) {
    fields.focus = -2;
    return false;
  }
  if (!ReadTypedInteger(fields.KJ, j) || !UsableGridNumber(j)) {
    fields.focus = -3;
    return false;
  }
  // When the boxes differ from the last accepted numbers, the markers move as an exit would have
  // moved them.
  if (i != KoshiGridI || j != KoshiGridJ) {
    RestoreMarker(KoshiGridI, KoshiGridJ);
    KoshiGridI = i, KoshiGridJ = j;
    MarkNumber(i, j, kMarkYellow);
  }
  int32_t slot = -1;
  // A number that is already stored is refused, and the focus goes back to Edt_KI.
  if (LiveSlot(i, j, slot)) {
    platform::ShowMessage(kGridNumberDuplicateMessage, platform::kCaptionError, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    fields.focus = -2;
    return false;
  }
  int32_t maxI = 0, minI = 0, maxJ = 0, minJ = 0;
  // The distance check applies only when GridPointRange finds a range.
  if (GridPointRange(p_, maxI, minI, maxJ, minJ) == 0) {
    auto ask = [](const char* q) {
      return platform::ShowMessage(q, platform::kCaptionNotice, platform::MsgButtons::YesNo,
                                   platform::MsgIcon::Question) == platform::MsgResult::Yes;
    };
    if ((int64_t{i} < int64_t{minI} - 1 || int64_t{i} > int64_t{maxI} + 1) && !ask(kGridIFarQuestion)) {
      fields.focus = -2;
      return false;
    }
    if ((int64_t{j} < int64_t{minJ} - 1 || int64_t{j} > int64_t{maxJ} + 1) && !ask(kGridJFarQuestion)) {
      fields.focus = -3;
      return false;
    }
  }
  GridPointRecord r;
  bool changed = false;
  if (!StoreGridPointValues(r, changed)) return false;
  if (PutGridPoint(p_, r) < 0) {
    // The table is full: nothing stored, the number stays proposed.
    platform::ShowMessage(kGridPointTableFullMessage, platform::kCaptionError, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    fields.focus = -2;
    return false;
  }
  // The new point turns cyan and becomes the selection, so its values are the defaults for the
  // next add.
  MarkNumber(i, j, kMarkCyan);
  LiveSlot(i, j, slot);
  e_.SelectedIndex = slot;
  // The next proposal skips numbers already stored and selects the last of them. E.g. after adding
  // (3,4) with (3,5) and (3,6) stored, (3,7) is proposed with (3,6) selected.
  Step(i, j, +1);
  while (LiveSlot(i, j, slot)) {
    e_.SelectedIndex = slot;
    Step(i, j, +1);
  }
  KoshiGridI = i, KoshiGridJ = j;
  MarkNumber(i, j, kMarkYellow);
  ShowGridPointValues();
  p_.ModifiedFlag = 1;
  // False keeps the dialog open for the next point.
  return false;
}

}  // namespace brasko
