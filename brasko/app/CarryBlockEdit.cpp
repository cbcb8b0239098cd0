/*
 * Presents the carry-in, carry-out and accumulation block dialog over one Project and EditorState,
 * choosing the table by the pick mode. FormShow fills `fields` from the selected record and keeps
 * a copy in shown_, along with the section and position (section_, x_, y_) that the exit handlers
 * then change; the X and Y exits also move the plan marker. Btn_OkClick either deletes the record
 * or rebuilds it from the stored one and writes it and its remaining twin. In both cases it then
 * reapplies the manual hauls under a BlockResultsGuard, which restores the tables when the results
 * cannot be kept. FormClose undoes the pick handler's work unless OK was accepted.
 */
#include "brasko/app/CarryBlockEdit.h"

#include <algorithm>

#include "brasko/calc/BlockResultsGuard.h"
#include "brasko/calc/BlockVolume.h"
#include "brasko/calc/ManualHaul.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/Tables.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"

namespace brasko {

namespace {

std::string Text(const Project& p, double v, int kind) { return FormatValue(p, v, kind); }

// The position fields as the messages name them (their captions).
constexpr const char* kXName = "重心Ｘ";
constexpr const char* kYName = "重心Ｙ";
constexpr const char* kZName = "重心Ｚ";

// Trailing blanks (and control characters) removed, as TrimRight does.
std::string TrimRight(std::string s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.pop_back();
  // Every byte at or below a blank goes, including tabs and line ends; the bytes of UTF-8
  // multibyte characters are 0x80 or above as unsigned char and are kept.
  return s;
}

// The section numbers the combo lists: "0" alone with no section, else
// each registered number above 0 once.
std::vector<int32_t> ComboSections(const Project& p) { return LayerSectionPasses(p); }

// What a store or a delete changes: the blocks as entered, what the manual
// hauls leave of them, and the hauls a delete removes.
constexpr unsigned kCarryEditTables = kEnteredBlockTables | kRemainingTables | kManualHaulTable;

// Brings the remaining tables up to the hauls that are left and tells how
// many hauls a delete removed. The soil moved by hand taken out of ends near
// the file's limit can leave it: then the edit is undone (false).
bool AfterTableChange(Project& p, int32_t removedHauls, const BlockResultsGuard& guard, const std::string& step) {
  // With no hauls in the project and none just removed, there is nothing to take out of the
  // remaining tables, so the reapply is skipped.
  if (p.ManualHaulCount > 0 || removedHauls > 0) ReapplyManualHauls(p);
  // On refusal the guard puts back the tables it saved and the caller must redraw the marks; the
  // removed-hauls notice is then not shown.
  if (!guard.AcceptOrRestore(p, step.c_str(), kEditBeyondTheFileFormat)) return false;
  if (removedHauls > 0)
    platform::ShowMessage(platform::Format(kBlockHaulsRemovedFormat, removedHauls), platform::kCaptionNotice,
                          platform::MsgButtons::Ok, platform::MsgIcon::Information);
  return true;
}

}  // namespace

std::string CarryBlockEditStep(int32_t kind, bool deleting) {
  // Any kind other than 0 or 1 names the accumulation block.
  const char* block = kind == 0 ? "搬入ﾌﾞﾛｯｸ" : kind == 1 ? "搬出ﾌﾞﾛｯｸ" : "集積ﾌﾞﾛｯｸ";
  return std::string(block) + (deleting ? "の削除" : "の登録");
}

CarryBlockEditor::CarryBlockEditor(Project& project, EditorState& editor, PlanMarks marks)
    : p_(project), e_(editor), marks_(std::move(marks)) {}

// PickMode 65, 66 and 67 give kinds 0, 1 and 2; other modes are clamped, so 64 gives 0 and 70
// gives 2.
int32_t CarryBlockEditor::Kind() const { return std::clamp(e_.PickMode - kPickCarryIn, 0, 2); }
bool CarryBlockEditor::IsAccumulation() const { return Kind() == 2; }

int32_t CarryBlockEditor::Count() const {
  switch (Kind()) {
    case 0: return p_.CarryInCount;
    case 1: return p_.CarryOutCount;
    default: return p_.AccumulationCount;
  }
}

CarryBlockRecord CarryBlockEditor::CarryAt(int32_t slot) const {
  // Called only for kinds 0 and 1, and any kind but 0 reads the carry-out table. A slot outside
  // the table yields a default record instead of failing.
  const auto& table = Kind() == 0 ? p_.CarryInTable : p_.CarryOutTable;
  return slot >= 0 && slot < static_cast<int32_t>(table.size()) ? table[static_cast<std::size_t>(slot)]
                                                                : CarryBlockRecord{};
}

AccumulationBlockRecord CarryBlockEditor::AccumulationAt(int32_t slot) const {
  return slot >= 0 && slot < static_cast<int32_t>(p_.AccumulationTable.size())
             ? p_.AccumulationTable[static_cast<std::size_t>(slot)]
             : AccumulationBlockRecord{};
}

void CarryBlockEditor::StoredPosition(int32_t slot, double& x, double& y, int32_t& number, int32_t& section) const {
  if (IsAccumulation()) {
    const AccumulationBlockRecord r = AccumulationAt(slot);
    x = r.X, y = r.Y, number = r.BlockNumber, section = r.Section;
  } else {
    const CarryBlockRecord r = CarryAt(slot);
    x = r.X, y = r.Y, number = r.BlockNumber, section = r.Section;
  }
}

platform::TColor CarryBlockEditor::StoredColour(int32_t section) const {
  // A block whose section is not the one on display is silver, whatever its kind.
  if (section != p_.ViewState.DisplaySection) return kMarkSilver;
  switch (Kind()) {
    case 0: return kMarkRed;
    case 1: return kMarkLime;
    default: return kMarkWhite;
  }
}

void CarryBlockEditor::Marker(double x, double y, int32_t number, platform::TColor colour) {
  // Without a renderer nothing is drawn, but the edit itself still goes on.
  if (!marks_.renderer) return;
  // Coordinates are rounded as displayed, so a marker drawn from a stored value and one drawn from
  // the typed, rounded value land on the same point, and black erasing covers it.
  const double rx = RoundValue(p_, x, kCoordinate), ry = RoundValue(p_, y, kCoordinate);
  marks_.renderer->DrawCrossMarker(rx, ry, colour);
  marks_.renderer->DrawPointNumber(number, rx, ry, colour, kPlainLabel);
  marks_.Repaint();
}

void CarryBlockEditor::RedrawStored(int32_t slot) {
  double x = 0, y = 0;
  int32_t number = 0, section = 0;
  StoredPosition(slot, x, y, number, section);
  Marker(x, y, number, StoredColour(section));
}

void CarryBlockEditor::FormShow() {
  // Cleared so that FormClose treats any close before an accepted OK as a cancel.
  e_.DialogAccepted = 0;
  CarryDialogFields f;
  const int32_t kind = Kind();
  const bool correcting = e_.EditSubMode == 1, deleting = e_.EditSubMode == 2;
  if (kind == 2) {
    f.Caption = "集積ﾌﾞﾛｯｸ";
    f.NameLabel = "集積点名称";
    f.WarningText = "集積ﾌﾞﾛｯｸを変更するとB間運土計算結果が異なることがあります。再計算を行って下さい。";
  } else {
    const char* word = kind == 0 ? "搬入" : "搬出";
    f.Caption = std::string(word) + "ﾌﾞﾛｯｸ";
    f.DoryoLabel = std::string(word) + "土量";
    f.NameLabel = std::string(word) + "土砂名称";
    f.WarningText = std::string(word) + "ﾌﾞﾛｯｸを変更するとB間運土計算結果が異なることがあります。再計算を行って下さい。";
  }
  f.comboVisible = correcting;
  f.msgVisible = deleting;
  f.valuesEnabled = !deleting;

  double x = 0, y = 0, z = 0;
  int32_t number = 0, section = 0;
  std::string name;
  if (kind == 2) {
    const AccumulationBlockRecord r = AccumulationAt(e_.SelectedIndex);
    x = r.X, y = r.Y, z = r.Z, number = r.BlockNumber, section = r.Section;
    name = platform::FieldText(r.Name, sizeof r.Name);
    double total = 0;
    for (int32_t code = 1; code <= 13; ++code) {
      // Item 1 is always used; items 2 to 13 only where the soil layers mark them used. The total
      // adds the rounded items, so it agrees with the item texts.
      const bool used = code == 1 || p_.SoilLayers.ItemUsed[code] == 1;
      f.itemEnabled[code] = used && !deleting;
      f.H[code] = used ? Text(p_, r.ItemVolume[code], kVolume) : std::string();
      if (used) total += RoundValue(p_, r.ItemVolume[code], kVolume);
    }
    f.H[15] = Text(p_, total, kVolume);
  } else {
    const CarryBlockRecord r = CarryAt(e_.SelectedIndex);
    x = r.X, y = r.Y, z = r.Z, number = r.BlockNumber, section = r.Section;
    name = platform::FieldText(r.Name, sizeof r.Name);
    f.Doryo = Text(p_, r.Volume, kVolume);
  }
  // These start from the stored record; the exit handlers change them, and Btn_OkClick stores
  // them.
  section_ = section;
  x_ = x, y_ = y;
  if (correcting) {
    for (int32_t n : ComboSections(p_)) {
      f.comboItems.push_back(platform::Format("%d", n));
      // With duplicate numbers, the first matching entry is the one selected.
      if (n == section && f.comboIndex < 0) f.comboIndex = static_cast<int>(f.comboItems.size()) - 1;
    }
  } else {
    f.KoukuNo = platform::Format("%d", section);
  }
  f.BlkNo = platform::Format("%d", number);
  f.X = Text(p_, x, kCoordinate);
  f.Y = Text(p_, y, kCoordinate);
  f.Z = Text(p_, z, kCoordinate);
  f.Name = platform::ToUtf8(name);
  f.focus = deleting ? CarryDialogFields::Focus::Ok
            : correcting ? CarryDialogFields::Focus::Combo
                         : CarryDialogFields::Focus::Volume;
  fields = f;
  // shown_ stays fixed for the dialog's life, while `fields` follows the form.
  shown_ = f;
}

void CarryBlockEditor::Cbo_KoukuNoExit() {
  // No selection (the block's section is not listed): the section stays.
  if (fields.comboIndex < 0 || fields.comboIndex >= static_cast<int>(fields.comboItems.size())) return;
  int32_t n = 0;
  // A text that does not parse leaves section_ as it was.
  if (platform::ParseInt32(fields.comboItems[static_cast<std::size_t>(fields.comboIndex)], n)) section_ = n;
}

bool CarryBlockEditor::Edt_DoryoExit() {
  double v = 0;
  if (!ReadTypedValue(p_, fields.Doryo, kVolume, shown_.DoryoLabel, v)) return false;
  fields.Doryo = Text(p_, v, kVolume);
  return true;
}

bool CarryBlockEditor::Edt_ZExit() {
  double v = 0;
  if (!ReadTypedValue(p_, fields.Z, kCoordinate, kZName, v)) return false;
  fields.Z = Text(p_, v, kCoordinate);
  return true;
}

bool CarryBlockEditor::ItemExit(int32_t code) {
  // Codes outside 1..13, the total at 15 among them, are accepted without reading anything.
  if (code < 1 || code > 13) return true;
  double v = 0;
  if (!ReadTypedValue(p_, fields.H[code], kVolume, SoilItemFieldName(code), v)) return false;
  fields.H[code] = Text(p_, v, kVolume);
  return true;
}

std::string CarryBlockEditor::ItemsTotalText() const {
  double total = 0;
  for (int32_t code = 1; code <= 13; ++code) {
    if (code != 1 && p_.SoilLayers.ItemUsed[code] != 1) continue;
    double v = 0;
    // Texts that do not parse or are not printable add nothing, so the total can follow while an
    // item is still being typed.
    if (platform::ParseDouble(fields.H[code], v) && IsPrintable(v)) total += RoundValue(p_, v, kVolume);
  }
  return Text(p_, total, kVolume);
}

void CarryBlockEditor::ItemChange() { fields.H[15] = ItemsTotalText(); }

bool CarryBlockEditor::PositionExit(std::string& text, double& position, bool isX) {
  double v = 0;
  if (!ReadTypedValue(p_, text, kCoordinate, isX ? kXName : kYName, v)) return false;
  text = Text(p_, v, kCoordinate);
  // A value that rounds to the current position moves nothing, so no marker is redrawn.
  if (v == RoundValue(p_, position, kCoordinate)) return true;
  double x = 0, y = 0;
  int32_t number = 0, section = 0;
  // Only the block number is taken from the stored record.
  StoredPosition(e_.SelectedIndex, x, y, number, section);
  // The old marker is erased in black before the new one is drawn in yellow at the changed
  // coordinate.
  Marker(x_, y_, number, kMarkBlack);
  (isX ? x_ : y_) = v;
  Marker(x_, y_, number, kMarkYellow);
  return true;
}

bool CarryBlockEditor::Edt_XExit() { return PositionExit(fields.X, x_, true); }
bool CarryBlockEditor::Edt_YExit() { return PositionExit(fields.Y, y_, false); }

bool CarryBlockEditor::Value(const std::string& text, const std::string& shown, double stored, int kind,
                             std::string_view name, double& out) const {
  // Unchanged text returns the stored value exactly; a stored 12.3456 shown as 12.35 stays 12.3456
  // unless the field is edited.
  if (text == shown) {
    out = stored;
    return true;
  }
  return ReadTypedValue(p_, text, kind, name, out);
}

bool CarryBlockEditor::Btn_OkClick() {
  const int32_t slot = e_.SelectedIndex;
  // A slot outside the table refuses OK before anything is touched.
  if (slot < 0 || slot >= Count()) return false;
  const int32_t kind = Kind();
  // Snapshots the entered, remaining and manual-haul tables before any change, so a refused result
  // can be undone.
  const BlockResultsGuard guard(p_, kCarryEditTables);
  if (e_.EditSubMode == 2) {
    const int32_t count = Count();
    // A delete shifts every later record down one slot, so their markers are all erased first and
    // redrawn at their new slots afterwards; deleting slot 2 of 5 erases 2..4 and redraws 2..3.
    for (int32_t k = slot; k < count; ++k) {
      double x = 0, y = 0;
      int32_t number = 0, section = 0;
      StoredPosition(k, x, y, number, section);
      Marker(x, y, number, kMarkBlack);
    }
    removedHauls_ = 0;
    if (kind == 0) DeleteCarryInBlock(p_, slot, &removedHauls_);
    else if (kind == 1) DeleteCarryOutBlock(p_, slot, &removedHauls_);
    else DeleteAccumulationBlock(p_, slot, &removedHauls_);
    for (int32_t k = slot; k < Count(); ++k) RedrawStored(k);
    if (!AfterTableChange(p_, removedHauls_, guard, CarryBlockEditStep(kind, true))) {
      marks_.Redraw();  // the blocks as they are again
      return false;
    }
    p_.ModifiedFlag = 1;
    e_.DialogAccepted = 1;
    return true;
  }

  const bool adding = e_.EditSubMode == 0;
  const std::string nameText = TrimRight(fields.Name);
  std::string nameBytes;
  // The name is converted only when its text changed, so an untouched name keeps its stored bytes.
  // A failed UTF-8 conversion falls back to ToCp932, and either result is cut to kCarryNameBytes
  // bytes.
  if (fields.Name != shown_.Name) {
    if (!platform::Utf8ToCp932(nameText, nameBytes)) nameBytes = platform::ToCp932(nameText);
    nameBytes = std::string(platform::TruncateCp932(nameBytes, kCarryNameBytes));
  }
  bool changed = false;
  // Changes are judged on rounded values, so an edit that rounds to the stored value does not
  // count as a change.
  auto differs = [&](double a, double b, int k) { return RoundValue(p_, a, k) != RoundValue(p_, b, k); };

  if (kind == 2) {
    const AccumulationBlockRecord stored = AccumulationAt(slot);
    AccumulationBlockRecord r = stored;
    // Zeroed first so that an unused item ends as 0 rather than keeping its stored volume.
    for (double& v : r.ItemVolume) v = 0;
    for (int32_t code = 1; code <= 13; ++code) {
      if (code != 1 && p_.SoilLayers.ItemUsed[code] != 1) continue;
      if (!Value(fields.H[code], shown_.H[code], stored.ItemVolume[code], kVolume, SoilItemFieldName(code),
                 r.ItemVolume[code]))
        return false;
    }
    double z = 0;
    if (!Value(fields.Z, shown_.Z, stored.Z, kCoordinate, kZName, z)) return false;
    double total = 0;
    for (int32_t code = 1; code <= 13; ++code) total += r.ItemVolume[code];
    // The sum uses the items as read, stored values unrounded where untouched, and is rounded
    // once; it is kept both as InitialTotal and at item 15.
    r.InitialTotal = r.ItemVolume[15] = RoundValue(p_, total, kVolume);
    // An added record keeps the section the pick handler gave it; the combo's section applies only
    // when correcting.
    if (!adding) r.Section = section_;
    r.X = x_, r.Y = y_, r.Z = z;
    if (fields.Name != shown_.Name) platform::CopyToField(r.Name, sizeof r.Name, nameBytes);
    for (int32_t code = 1; code <= 13; ++code) changed |= differs(r.ItemVolume[code], stored.ItemVolume[code], kVolume);
    changed |= r.Section != stored.Section || differs(r.X, stored.X, kCoordinate) ||
               differs(r.Y, stored.Y, kCoordinate) || differs(r.Z, stored.Z, kCoordinate) ||
               std::string(r.Name) != std::string(stored.Name);
    // An added accumulation block is drawn white whatever section is on display; a corrected one
    // is coloured by its section.
    Marker(x_, y_, r.BlockNumber, adding ? kMarkWhite : StoredColour(r.Section));
    PutAccumulationBlock(p_, slot, r);
    // Written before AfterTableChange, so the reapplied hauls are taken out of the new values.
    p_.AccumulationRemainingTable[static_cast<std::size_t>(slot)] = r;
  } else {
    const CarryBlockRecord stored = CarryAt(slot);
    CarryBlockRecord r = stored;
    if (!Value(fields.Doryo, shown_.Doryo, stored.Volume, kVolume, shown_.DoryoLabel, r.Volume)) return false;
    if (!Value(fields.Z, shown_.Z, stored.Z, kCoordinate, kZName, r.Z)) return false;
    if (!adding) r.Section = section_;
    r.X = x_, r.Y = y_;
    if (fields.Name != shown_.Name) platform::CopyToField(r.Name, sizeof r.Name, nameBytes);
    changed = r.Section != stored.Section || differs(r.Volume, stored.Volume, kVolume) ||
              differs(r.X, stored.X, kCoordinate) || differs(r.Y, stored.Y, kCoordinate) ||
              differs(r.Z, stored.Z, kCoordinate) || std::string(r.Name) != std::string(stored.Name);
    // An added carry block takes its kind's colour, since the displayed section never turns
    // silver; a corrected one turns silver when moved to a section not on display.
    Marker(x_, y_, r.BlockNumber, adding ? StoredColour(p_.ViewState.DisplaySection) : StoredColour(r.Section));
    if (kind == 0) {
      PutCarryInBlock(p_, slot, r);
      p_.CarryInRemainingTable[static_cast<std::size_t>(slot)] = r;
    } else {
      PutCarryOutBlock(p_, slot, r);
      p_.CarryOutRemainingTable[static_cast<std::size_t>(slot)] = r;
    }
  }
  if (!AfterTableChange(p_, 0, guard, CarryBlockEditStep(kind, false))) {
    marks_.Redraw();  // the blocks as they are again
    return false;
  }
  // A correction that changes nothing after rounding leaves ModifiedFlag as it was; an add always
  // sets it.
  if (adding || changed) p_.ModifiedFlag = 1;
  e_.DialogAccepted = 1;
  return true;
}

void CarryBlockEditor::FormClose() {
  // After an accepted OK, the tables and markers already hold the result.
  if (e_.DialogAccepted == 1) return;
  const int32_t slot = e_.SelectedIndex;
  if (slot < 0 || slot >= Count()) return;
  double x = 0, y = 0;
  int32_t number = 0, section = 0;
  StoredPosition(slot, x, y, number, section);
  // Except when deleting, the marker at the possibly moved position (x_, y_) is erased.
  if (e_.EditSubMode != 2) Marker(x_, y_, number, kMarkBlack);
  if (e_.EditSubMode == 0) {
    // Drops the record the pick handler appended.
    switch (Kind()) {
      case 0: --p_.CarryInCount; break;
      case 1: --p_.CarryOutCount; break;
      default: --p_.AccumulationCount; break;
    }
  } else {
    // Correct and delete restore the stored marker in its normal colour in place of the pick
    // handler's yellow.
    RedrawStored(slot);
  }
}

}  // namespace brasko
