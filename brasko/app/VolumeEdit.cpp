/*
 * Edits one mesh or block record of the volume dialog and keeps the plan's centroid marks in step.
 * FormShow copies the record chosen by VolumeEditBasis, VolumeEditStage and SelectedIndex into
 * mesh_ or block_. It also fills `fields`, the Dialog* totals and centroids, and keeps a copy of
 * the texts in shown_, so it must run before the handlers. Change and exit handlers update the
 * running totals and move the marks. Btn_OkClick builds the record, derives the other stages and
 * stores them only if they fit, and FormClose restores the stored marks when OK did not succeed.
 */
#include "brasko/app/VolumeEdit.h"

#include <cmath>

#include "brasko/app/PlanView.h"
#include "brasko/calc/BlockResultsGuard.h"
#include "brasko/calc/ManualHaul.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/ValueLimits.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"

namespace brasko {

namespace {

// Cut items that have an edit box; the cut total (15) is never typed, only summed.
constexpr int32_t kCutCodes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
// Fill items that have an edit box; their sum is the fill total (19).
constexpr int32_t kFillCodes[] = {16, 17, 18};

// The centroid fields as the messages name them (their captions): cut, fill
// by X, Y, Z.
constexpr const char* kCentroidNames[2][3] = {{"切土重心Ｘ", "切土重心Ｙ", "切土重心Ｚ"},
                                              {"盛土重心Ｘ", "盛土重心Ｙ", "盛土重心Ｚ"}};

// Items 1 and 18 are always shown; the others when in use.
bool ItemShown(const Project& p, int32_t code) { return code == 1 || code == 18 || p.SoilLayers.ItemUsed[code] == 1; }

// Totals are summed from into's own volumes (1..14 cut, 16..18 fill), rounded, and kept in both
// the Volume slot and the total field. The centroids are copied from `from`, because a rate
// changes volumes and not positions.
template <class Record>
void SumsAndCentroids(const Project& p, const Record& from, Record& into) {
  double cut = 0, fill = 0;
  for (int k = 1; k <= 14; ++k) cut += into.Volume[k];
  for (int k = 16; k <= 18; ++k) fill += into.Volume[k];
  into.Volume[15] = into.CutTotal = RoundValue(p, cut, kVolume);
  into.Volume[19] = into.FillTotal = RoundValue(p, fill, kVolume);
  into.Xc = from.Xc, into.Yc = from.Yc, into.Zc = from.Zc;
  into.Xb = from.Xb, into.Yb = from.Yb, into.Zb = from.Zb;
}

}  // namespace

// Rows 0..11 add 2 (row 5 gives 7), row 12 gives 16, and any other row gives 17.
int32_t BlockLayerSlot(int row) { return row >= 0 && row <= 11 ? row + 2 : row == 12 ? 16 : 17; }

// Each slot is its ground volume times that slot's rate, rounded: ground 100 at rate 0.9 gives 90.
// Slots 15 and 19 are then overwritten by the new sums.
template <class Record>
void DeriveConverted(const Project& p, const Record& ground, Record& into) {
  for (int k = 0; k < 20; ++k)
    into.Volume[k] = RoundValue(p, ground.Volume[k] * p.SoilLayers.ChangeRateAfterHaul[k], kVolume);
  SumsAndCentroids(p, ground, into);
}

template <class Record>
void DeriveGround(const Project& p, const Record& converted, Record& into) {
  for (int k = 0; k < 20; ++k) {
    const double rate = p.SoilLayers.ChangeRateAfterHaul[k];
    // A rate below kRateFloor gives 0 instead of a division that could run to infinity; otherwise
    // converted 90 at rate 0.9 gives 100.
    into.Volume[k] = rate < kRateFloor ? 0 : RoundValue(p, converted.Volume[k] / rate, kVolume);
  }
  SumsAndCentroids(p, converted, into);
}

// Explicit instantiations, so the templates declared in the header link for both record types.
template void DeriveConverted<MeshRecord>(const Project&, const MeshRecord&, MeshRecord&);
template void DeriveConverted<BlockRecord>(const Project&, const BlockRecord&, BlockRecord&);
template void DeriveGround<MeshRecord>(const Project&, const MeshRecord&, MeshRecord&);
template void DeriveGround<BlockRecord>(const Project&, const BlockRecord&, BlockRecord&);

VolumeEditor::VolumeEditor(Project& project, EditorState& editor, PlanMarks marks)
    : p_(project), e_(editor), marks_(std::move(marks)) {}

// Draws a filled dot about four pixels across at the model point. It draws nothing when there is
// no renderer or the point falls outside the canvas, and kinds outside 0..3 take the first colour.
void VolumeEditor::DrawCentroidMarker(double x, double y, int32_t kind) {
  if (!marks_.renderer) return;
  static constexpr platform::TColor kColours[] = {kMarkYellow, kMarkBlack, kMarkRed, kMarkLime};
  const platform::TColor colour = kColours[kind >= 0 && kind <= 3 ? kind : 0];
  platform::Canvas& c = marks_.renderer->image();
  int32_t px = 0, py = 0;
  ModelToPixel(p_, marks_.renderer->view(), x, y, px, py, 1);
  if (px < 0 || px > c.Width() || py < 0 || py > c.Height()) return;
  c.SetPen(colour);
  c.SetBrush(colour);
  c.Ellipse(px - 2, py - 2, px + 2, py + 2);
  if (!IsMesh() && p_.Calc.VolumeEditStage == 1 && p_.ViewState.ShowPointNumbers == 1) {
    const std::string text = platform::Format("%d", block_.BlockNumber);
    const int32_t h = kPlanViewFontHeight;
    c.SetFont(kPlanViewFont, h, colour);
    c.SetBrush(platform::clBlack, platform::BrushStyle::Clear);
    // The number is shifted left by half a font height for each digit after the first, and raised
    // by 1.2 heights. Three digits at height 12 start 12 pixels left, and at py 100 the y is
    // trunc(85.6) = 85.
    c.TextOut(px - (h / 2) * (static_cast<int32_t>(text.size()) - 1), static_cast<int32_t>(std::trunc(py - 1.2 * h)),
              text);
  }
  marks_.Repaint();
}

// An empty box stands for an item that ItemShown hides. Z coordinates go only to text, because
// they have no plan mark.
template <class Record>
void VolumeEditor::Show(const Record& r) {
  VolumeDialogFields& f = fields;
  DialogCutCentroid[0] = r.Xc, DialogCutCentroid[1] = r.Yc;
  DialogFillCentroid[0] = r.Xb, DialogFillCentroid[1] = r.Yb;
  DialogCutTotal = r.CutTotal, DialogFillTotal = r.FillTotal;
  for (int32_t code : kCutCodes) {
    f.enabled[code] = ItemShown(p_, code);
    f.H[code] = f.enabled[code] ? FormatValue(p_, r.Volume[code], kVolume) : std::string();
  }
  for (int32_t code : kFillCodes) {
    f.enabled[code] = ItemShown(p_, code);
    f.H[code] = f.enabled[code] ? FormatValue(p_, r.Volume[code], kVolume) : std::string();
  }
  f.H[15] = FormatValue(p_, r.CutTotal, kVolume);
  f.H[19] = FormatValue(p_, r.FillTotal, kVolume);
  f.KiriX = FormatValue(p_, r.Xc, kCoordinate);
  f.KiriY = FormatValue(p_, r.Yc, kCoordinate);
  f.KiriZ = FormatValue(p_, r.Zc, kCoordinate);
  f.MoriX = FormatValue(p_, r.Xb, kCoordinate);
  f.MoriY = FormatValue(p_, r.Yb, kCoordinate);
  f.MoriZ = FormatValue(p_, r.Zb, kCoordinate);
}

// DialogAccepted is cleared so that FormClose restores the marks unless OK succeeds. Stage 1 reads
// the after-haul table whatever the basis; otherwise basis 0 reads the ground table and any other
// basis the converted one. at() throws on a slot past the end of the table.
void VolumeEditor::FormShow() {
  e_.DialogAccepted = 0;
  const bool mesh = IsMesh();
  const int32_t basis = p_.Calc.VolumeEditBasis, stage = p_.Calc.VolumeEditStage;
  const std::size_t slot = static_cast<std::size_t>(e_.SelectedIndex);
  fields = VolumeDialogFields{};
  VolumeDialogFields& f = fields;
  f.isMesh = mesh;
  f.Caption = mesh ? "ﾒｯｼｭ土量" : "ﾌﾞﾛｯｸ土量";
  const char* word = mesh ? "ﾒｯｼｭ" : "ﾌﾞﾛｯｸ";
  f.Label37 = std::string(word) + "土量変更後に" + (mesh ? "M" : "B") + "土量の再計算を行うと、編集結果が無効になります。";
  f.Label38 = mesh ? "ﾒｯｼｭ土量を変更するとB土量，B間運土計算結果が異なることがあります。再計算を行って下さい。"
                   : "ﾌﾞﾛｯｸ土量を変更するとB間運土計算結果が異なることがあります。再計算を行って下さい。";
  // The first label is used only for basis 0 at stage 0; every after-haul view takes the second.
  f.Kubun = basis == 0 && stage == 0 ? "地山土量" : "換算土量";
  f.Zengo = std::string(word) + (stage == 1 ? "内運土後" : "内運土前");
  if (mesh) {
    const auto& table = stage == 1 ? p_.MeshAfterHaulTable : basis == 0 ? p_.MeshGroundTable : p_.MeshConvertedTable;
    mesh_ = table.at(slot);
    f.KoukuM = platform::Format("%d", mesh_.Section);
    f.MI = platform::Format("%d", mesh_.I);
    f.MJ = platform::Format("%d", mesh_.J);
    Show(mesh_);
  } else {
    const auto& table = stage == 1 ? p_.BlockAfterHaulTable : basis == 0 ? p_.BlockGroundTable : p_.BlockConvertedTable;
    block_ = table.at(slot);
    f.KoukuB = platform::Format("%d", block_.Section);
    f.BlkNo = platform::Format("%d", block_.BlockNumber);
    f.SFrom = platform::Format("%4d,%4d", block_.Imin, block_.Jmin);
    f.STo = platform::Format("%4d,%4d", block_.Imax, block_.Jmax);
    Show(block_);
  }
  if (DialogCutTotal > kVolumeShown) DrawCentroidMarker(DialogCutCentroid[0], DialogCutCentroid[1], kCentroidEdited);
  if (DialogFillTotal > kVolumeShown) DrawCentroidMarker(DialogFillCentroid[0], DialogFillCentroid[1], kCentroidEdited);
  f.focus = 1;
  // shown_ keeps the texts as displayed. Build takes the stored value for any box still equal to
  // its shown_ text, so display rounding never alters data.
  shown_ = f;
}

// A box that does not parse or fails IsPrintable adds nothing rather than being refused, so a
// half-typed number leaves the total of the rest: boxes 10, 5 and an empty one give 15. Each value
// is rounded, and so is the sum.
double VolumeEditor::ItemSum(bool cut) const {
  double sum = 0;
  auto add = [&](int32_t code) {
    if (!ItemShown(p_, code)) return;
    double v = 0;
    if (platform::ParseDouble(fields.H[code], v) && IsPrintable(v)) sum += RoundValue(p_, v, kVolume);
  };
  if (cut) {
    for (int32_t code : kCutCodes) add(code);
  } else {
    for (int32_t code : kFillCodes) add(code);
  }
  return RoundValue(p_, sum, kVolume);
}

namespace {
// Exact X and Y equality. When the cut and fill marks share a point, erasing one would also wipe
// the other.
bool SamePoint(const double* a, const double* b) { return a[0] == b[0] && a[1] == b[1]; }
}  // namespace

// Erases the cut mark when the total drops to kVolumeShown or below, unless the fill mark is shown
// at the same point, and draws it when the total rises above. DialogCutTotal changes last because
// both tests compare the old total with the new one.
void VolumeEditor::Edt_H1Change() {
  const double total = ItemSum(true);
  fields.H[15] = FormatValue(p_, total, kVolume);
  const bool shared = SamePoint(DialogCutCentroid, DialogFillCentroid) && DialogFillTotal > kVolumeShown;
  if (DialogCutTotal > kVolumeShown && total <= kVolumeShown && !shared)
    DrawCentroidMarker(DialogCutCentroid[0], DialogCutCentroid[1], kCentroidErase);
  if (DialogCutTotal <= kVolumeShown && total > kVolumeShown)
    DrawCentroidMarker(DialogCutCentroid[0], DialogCutCentroid[1], kCentroidEdited);
  DialogCutTotal = total;
}

// Fill counterpart of Edt_H1Change, guarding a shown cut mark at the same point.
void VolumeEditor::Edt_H16Change() {
  const double total = ItemSum(false);
  fields.H[19] = FormatValue(p_, total, kVolume);
  const bool shared = SamePoint(DialogCutCentroid, DialogFillCentroid) && DialogCutTotal > kVolumeShown;
  if (DialogFillTotal > kVolumeShown && total <= kVolumeShown && !shared)
    DrawCentroidMarker(DialogFillCentroid[0], DialogFillCentroid[1], kCentroidErase);
  if (DialogFillTotal <= kVolumeShown && total > kVolumeShown)
    DrawCentroidMarker(DialogFillCentroid[0], DialogFillCentroid[1], kCentroidEdited);
  DialogFillTotal = total;
}

// Codes outside the slots pass unchecked. A refused text returns false and is kept for correction;
// an accepted one is reformatted.
bool VolumeEditor::VolumeExit(int32_t code) {
  if (code < 0 || code >= kSoilItemSlots) return true;
  double v = 0;
  if (!ReadTypedValue(p_, fields.H[code], kVolume, SoilItemFieldName(code), v)) return false;
  fields.H[code] = FormatValue(p_, v, kVolume);
  return true;
}

bool VolumeEditor::CoordinateExit(std::string& text, const char* name) {
  double v = 0;
  if (!ReadTypedValue(p_, text, kCoordinate, name, v)) return false;
  text = FormatValue(p_, v, kCoordinate);
  return true;
}

// When the value really changed, erases the old mark (unless the other side's shown mark shares
// that point), stores the coordinate, and draws the new mark if this side's total is shown.
bool VolumeEditor::CentroidExit(std::string& text, bool cut, int axis) {
  double v = 0;
  if (!ReadTypedValue(p_, text, kCoordinate, kCentroidNames[cut ? 0 : 1][axis], v)) return false;
  text = FormatValue(p_, v, kCoordinate);
  double* own = cut ? DialogCutCentroid : DialogFillCentroid;
  const double* other = cut ? DialogFillCentroid : DialogCutCentroid;
  const double ownTotal = cut ? DialogCutTotal : DialogFillTotal;
  const double otherTotal = cut ? DialogFillTotal : DialogCutTotal;
  // An untouched coordinate keeps its stored value exactly.
  if (v == RoundValue(p_, own[axis], kCoordinate)) return true;
  if (ownTotal > kVolumeShown && !(SamePoint(own, other) && otherTotal > kVolumeShown))
    DrawCentroidMarker(own[0], own[1], kCentroidErase);
  own[axis] = v;
  if (ownTotal > kVolumeShown) DrawCentroidMarker(own[0], own[1], kCentroidEdited);
  return true;
}

bool VolumeEditor::Edt_KiriXExit() { return CentroidExit(fields.KiriX, true, 0); }
bool VolumeEditor::Edt_KiriYExit() { return CentroidExit(fields.KiriY, true, 1); }
bool VolumeEditor::Edt_MoriXExit() { return CentroidExit(fields.MoriX, false, 0); }
bool VolumeEditor::Edt_MoriYExit() { return CentroidExit(fields.MoriY, false, 1); }
bool VolumeEditor::Edt_KiriZExit() { return CoordinateExit(fields.KiriZ, kCentroidNames[0][2]); }
bool VolumeEditor::Edt_MoriZExit() { return CoordinateExit(fields.MoriZ, kCentroidNames[1][2]); }

bool VolumeEditor::Edt_BlkNoExit() {
  int32_t n = 0;
  if (!ReadTypedInteger(fields.BlkNo, n)) return false;
  fields.BlkNo = platform::Format("%d", n);
  return true;
}

// Starts from a copy of stored, so keys and unlisted fields stay, and zeroes all volumes before
// reading the shown items. A side becomes edited as soon as one of its boxes differs from shown_,
// and only then does its total come from the running dialog sum, so untouched totals stay bit for
// bit. The first refused box takes focus and returns false, leaving r partly built.
template <class Record>
bool VolumeEditor::Build(const Record& stored, Record& r, bool& changed) {
  r = stored;
  for (double& v : r.Volume) v = 0;
  bool cutEdited = false, fillEdited = false;
  auto read = [&](const std::string& text, const std::string& shown, double storedValue, int kind, const char* name,
                  double& out, bool* edited) {
    if (text == shown) {
      out = storedValue;
      return true;
    }
    if (edited) *edited = true;
    return ReadTypedValue(p_, text, kind, name, out);
  };
  for (int32_t code : kCutCodes)
    if (ItemShown(p_, code) && !read(fields.H[code], shown_.H[code], stored.Volume[code], kVolume,
                                     SoilItemFieldName(code), r.Volume[code], &cutEdited)) {
      fields.focus = code;
      return false;
    }
  for (int32_t code : kFillCodes)
    if (ItemShown(p_, code) && !read(fields.H[code], shown_.H[code], stored.Volume[code], kVolume,
                                     SoilItemFieldName(code), r.Volume[code], &fillEdited)) {
      fields.focus = code;
      return false;
    }
  // A refused Z box returns false without moving focus.
  if (!read(fields.KiriZ, shown_.KiriZ, stored.Zc, kCoordinate, kCentroidNames[0][2], r.Zc, nullptr) ||
      !read(fields.MoriZ, shown_.MoriZ, stored.Zb, kCoordinate, kCentroidNames[1][2], r.Zb, nullptr))
    return false;
  r.CutTotal = r.Volume[15] = cutEdited ? DialogCutTotal : stored.CutTotal;
  r.FillTotal = r.Volume[19] = fillEdited ? DialogFillTotal : stored.FillTotal;
  r.Xc = DialogCutCentroid[0], r.Yc = DialogCutCentroid[1];
  r.Xb = DialogFillCentroid[0], r.Yb = DialogFillCentroid[1];
  changed = false;
  // changed compares the volumes, totals and all six coordinates, so an OK that changes nothing
  // leaves ModifiedFlag alone.
  for (int k = 1; k <= 19; ++k) changed |= k != 14 && r.Volume[k] != stored.Volume[k];
  changed |= r.CutTotal != stored.CutTotal || r.FillTotal != stored.FillTotal || r.Xc != stored.Xc ||
             r.Yc != stored.Yc || r.Zc != stored.Zc || r.Xb != stored.Xb || r.Yb != stored.Yb || r.Zb != stored.Zb;
  return true;
}

bool VolumeEditor::Btn_OkClick() {
  const std::size_t slot = static_cast<std::size_t>(e_.SelectedIndex);
  const int32_t basis = p_.Calc.VolumeEditBasis, stage = p_.Calc.VolumeEditStage;
  bool changed = false;
  if (IsMesh()) {
    MeshRecord r;
    if (!Build(mesh_, r, changed)) return false;
    // The stages as they will be, formed apart: stored values near the
    // file's limit, summed with typed ones or converted, can leave it.
    MeshRecord ground = p_.MeshGroundTable.at(slot), converted = p_.MeshConvertedTable.at(slot),
               afterHaul = p_.MeshAfterHaulTable.at(slot);
    // Stage 1 replaces only the after-haul record. Basis 0 stores ground and derives converted,
    // which is copied to after-haul; otherwise converted and after-haul take the edit and ground
    // is derived. Nothing reaches the tables unless all three fit.
    if (stage == 1) {
      afterHaul = r;
    } else if (basis == 0) {
      ground = r;
      DeriveConverted(p_, r, converted);
      afterHaul = converted;
    } else {
      converted = afterHaul = r;
      DeriveGround(p_, r, ground);
    }
    if (!DerivedValuesFit(ground) || !DerivedValuesFit(converted) || !DerivedValuesFit(afterHaul)) {
      ShowResultBeyondTheFile(kEditBeyondTheFileFormat, kMeshVolumeEditStep, UnusableMeshLine(r.I, r.J));
      return false;
    }
    p_.MeshGroundTable.at(slot) = ground;
    p_.MeshConvertedTable.at(slot) = converted;
    p_.MeshAfterHaulTable.at(slot) = afterHaul;
  } else {
    // OK may come without the number box ever being left, so the number is parsed again; focus -1
    // is the number box.
    int32_t number = 0;
    if (!ReadTypedInteger(fields.BlkNo, number)) {
      fields.focus = -1;
      return false;
    }
    // count is capped at the ground table's size. The edited slot itself is skipped, so keeping
    // the block's old number is allowed.
    const int32_t count = std::min<int32_t>(p_.BlockCount, static_cast<int32_t>(p_.BlockGroundTable.size()));
    for (const auto* table : {&p_.BlockGroundTable, &p_.BlockConvertedTable, &p_.BlockAfterHaulTable, &p_.BlockRemainingTable})
      for (int32_t k = 0; k < count; ++k) {
        const BlockRecord& other = (*table)[static_cast<std::size_t>(k)];
        if (k == e_.SelectedIndex || other.Section != block_.Section || other.BlockNumber != number) continue;
        platform::ShowMessage(kBlockNumberDuplicateMessage, platform::kCaptionError, platform::MsgButtons::Ok,
                              platform::MsgIcon::Exclamation);
        fields.focus = -1;
        return false;
      }
    BlockRecord r;
    if (!Build(block_, r, changed)) return false;
    // Stored values near the file's limit, summed with typed ones, converted
    // or with the soil moved by hand taken out, can leave it: such an edit is
    // undone, and the dialog stays open.
    const BlockResultsGuard guard(p_, kBlockStageTables | kRemainingTables);
    r.BlockNumber = number;
    changed |= number != block_.BlockNumber;
    // Each branch also copies the after-haul record into the remaining table. When any manual haul
    // exists, ReapplyManualHauls takes the hand-moved soil out of it again.
    if (stage == 1) {
      p_.BlockAfterHaulTable.at(slot) = r;
      p_.BlockRemainingTable.at(slot) = r;
    } else if (basis == 0) {
      p_.BlockGroundTable.at(slot) = r;
      DeriveConverted(p_, r, p_.BlockConvertedTable.at(slot));
      p_.BlockAfterHaulTable.at(slot) = p_.BlockConvertedTable.at(slot);
      p_.BlockRemainingTable.at(slot) = p_.BlockConvertedTable.at(slot);
    } else {
      p_.BlockConvertedTable.at(slot) = r;
      p_.BlockAfterHaulTable.at(slot) = r;
      p_.BlockRemainingTable.at(slot) = r;
      DeriveGround(p_, r, p_.BlockGroundTable.at(slot));
    }
    // The number is the same block in every stage.
    for (auto* table : {&p_.BlockGroundTable, &p_.BlockConvertedTable, &p_.BlockAfterHaulTable, &p_.BlockRemainingTable})
      table->at(slot).BlockNumber = number;
    if (p_.ManualHaulCount > 0) ReapplyManualHauls(p_);
    // A refusal restores the guarded tables and keeps the dialog open with the edit marks still on
    // show.
    if (!guard.AcceptOrRestore(p_, kBlockVolumeEditStep, kEditBeyondTheFileFormat)) return false;
  }
  // The final marks replace the edit marks, and DialogAccepted = 1 stops FormClose from undoing
  // them.
  if (DialogCutTotal > kVolumeShown) DrawCentroidMarker(DialogCutCentroid[0], DialogCutCentroid[1], kCentroidCut);
  if (DialogFillTotal > kVolumeShown) DrawCentroidMarker(DialogFillCentroid[0], DialogFillCentroid[1], kCentroidFill);
  if (changed) p_.ModifiedFlag = 1;
  e_.DialogAccepted = 1;
  marks_.Redraw();
  return true;
}

// The edit never changes mesh_ or block_, so redrawing from them shows the marks as stored.
void VolumeEditor::FormClose() {
  if (e_.DialogAccepted == 1) return;
  if (DialogCutTotal > kVolumeShown) DrawCentroidMarker(DialogCutCentroid[0], DialogCutCentroid[1], kCentroidErase);
  if (DialogFillTotal > kVolumeShown) DrawCentroidMarker(DialogFillCentroid[0], DialogFillCentroid[1], kCentroidErase);
  const bool mesh = IsMesh();
  const double cut = mesh ? mesh_.CutTotal : block_.CutTotal, fill = mesh ? mesh_.FillTotal : block_.FillTotal;
  if (cut > kVolumeShown) DrawCentroidMarker(mesh ? mesh_.Xc : block_.Xc, mesh ? mesh_.Yc : block_.Yc, kCentroidCut);
  if (fill > kVolumeShown) DrawCentroidMarker(mesh ? mesh_.Xb : block_.Xb, mesh ? mesh_.Yb : block_.Yb, kCentroidFill);
}

}  // namespace brasko
