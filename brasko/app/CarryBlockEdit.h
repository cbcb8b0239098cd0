// The logic of the carry-in / carry-out block dialog (TFrm_HanIO) and the
// accumulation block dialog (TFrm_Sysek): one presenter for both, chosen by
// the pick mode (65 carry-in, 66 carry-out, 67 accumulation).
//
// The form copies its texts into `fields` before a handler and back after
// it. The pick handler has prepared the record: an add appended it at
// SelectedIndex, a correct or delete selected it; either marked it yellow.
//
// OK rebuilds the record from the stored one: a field whose text is still
// the text shown keeps its stored value exactly; an edited field is read
// strictly and rounded by its kind. A volume, item or position beyond the
// value limit, which the project file cannot hold, is refused naming its
// field ("搬入土量の値が大きすぎます。"), when the field is left and at OK. The remaining twin becomes a copy, and
// the manual hauls are applied again so that soil moved by hand is not
// counted twice. The accumulation total is always the sum of the items.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "brasko/app/EditorState.h"
#include "brasko/app/RecordMarks.h"
#include "brasko/model/Records.h"

namespace brasko {

struct Project;

constexpr int32_t kPickCarryIn = 65;
constexpr int32_t kPickCarryOut = 66;
constexpr int32_t kPickAccumulation = 67;
constexpr int kCarryNameBytes = 127;

// The step an OK whose results the project file could not hold names
// (kEditBeyondTheFileFormat, brasko/calc/BlockResultsGuard.h): the soil
// moved by hand taken out of ends near its limit again. Kind 0 carry-in, 1
// carry-out, 2 accumulation ("搬入ﾌﾞﾛｯｸの登録", "集積ﾌﾞﾛｯｸの削除"). The
// dialog then stays open with nothing changed.
std::string CarryBlockEditStep(int32_t kind, bool deleting);

inline constexpr const char* kSectionZeroNote = "工区番号=0は「全体」を指します。";

// The controls' state, as texts (UTF-8).
struct CarryDialogFields {
  std::string Caption, DoryoLabel, NameLabel, WarningText;
  bool comboVisible = false;   // Cbo_KoukuNo (correcting) instead of Edt_KoukuNo
  bool msgVisible = false;     // Lbl_Msg (deleting)
  bool valuesEnabled = true;   // volume(s), X, Y, Z, name
  bool itemEnabled[kSoilItemSlots] = {};  // accumulation items 2..13
  std::vector<std::string> comboItems;
  int comboIndex = -1;
  std::string KoukuNo, BlkNo, Doryo, X, Y, Z, Name;
  std::string H[kSoilItemSlots];  // accumulation: items 1..13 and the total at 15
  enum class Focus { Volume, Combo, Ok } focus = Focus::Volume;
};

class CarryBlockEditor {
 public:
  CarryBlockEditor(Project& project, EditorState& editor, PlanMarks marks);

  CarryDialogFields fields;

  bool IsAccumulation() const;
  void FormShow();
  void Cbo_KoukuNoExit();
  bool Edt_DoryoExit();
  bool Edt_XExit();
  bool Edt_YExit();
  bool Edt_ZExit();
  // Exit of the accumulation item edit of `code` (1..13).
  bool ItemExit(int32_t code);
  // Change of any accumulation item edit: the total follows.
  void ItemChange();
  // True when the record was stored or deleted and the dialog closes with OK.
  bool Btn_OkClick();
  // Every close: undoes the pick handler's work unless OK stored.
  void FormClose();

  // Hauls removed by the last delete.
  int32_t RemovedHauls() const { return removedHauls_; }

 private:
  int32_t Kind() const;
  int32_t Count() const;
  CarryBlockRecord CarryAt(int32_t slot) const;
  AccumulationBlockRecord AccumulationAt(int32_t slot) const;
  void StoredPosition(int32_t slot, double& x, double& y, int32_t& number, int32_t& section) const;
  platform::TColor StoredColour(int32_t section) const;
  void Marker(double x, double y, int32_t number, platform::TColor colour);
  void RedrawStored(int32_t slot);
  bool PositionExit(std::string& text, double& position, bool isX);
  bool Value(const std::string& text, const std::string& shown, double stored, int kind, std::string_view name,
             double& out) const;
  std::string ItemsTotalText() const;

  Project& p_;
  EditorState& e_;
  PlanMarks marks_;
  CarryDialogFields shown_;
  int32_t section_ = 0;
  double x_ = 0, y_ = 0;
  int32_t removedHauls_ = 0;
};

}  // namespace brasko
