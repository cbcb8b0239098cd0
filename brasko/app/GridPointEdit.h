// The logic of the grid-point dialog TFrm_Koshi (格子点標高): add (the
// dialog proposes the next free grid number and stays open), correct or
// delete one grid point. Layers of soil are entered as a level or as a
// thickness below the nearest used layer above (the ground height at the
// top); they are stored as levels.
//
// The form copies its texts into `fields` before a handler and back after.
// OK rebuilds the record as the dialog shows it: values of unused layers
// and the slots no row shows become 0; a shown value the user left as it
// was keeps its stored value exactly.
#pragma once

#include <cstdint>
#include <string>

#include "brasko/app/EditorState.h"
#include "brasko/app/RecordMarks.h"
#include "brasko/model/Records.h"

namespace brasko {

struct Project;

inline constexpr const char* kGridNumberDuplicateMessage = "格子番号が重複しています。訂正して下さい。";
inline constexpr const char* kGridIFarQuestion = "指定した格子番号Ｉが従来のﾃﾞｰﾀと離れています。よろしいですか？";
inline constexpr const char* kGridJFarQuestion = "指定した格子番号Ｊが従来のﾃﾞｰﾀと離れています。よろしいですか？";
inline constexpr const char* kGridPointTableFullMessage =
    "格子点が64200点に達しているため、この格子点は登録できません。";
// What the project file cannot hold: a grid number beyond the numbers a
// point may carry, and ("%s" the row) a level that a typed thickness puts
// beyond the value limit. A typed value beyond it gets TooLargeMessage of
// its row.
inline constexpr const char* kGridNumberRangeMessage = "格子番号は、-32767～32766の値を入力して下さい。";
inline constexpr const char* kThicknessLevelTooLargeMessage = "%sの層厚から求めた標高が大きすぎます。";

// The value rows of the dialog: Edt_H0, Edt_H1, the ten layers Edt_H2 ..
// Edt_H11, then Edt_H12, Edt_H13, Edt_H16, Edt_H17.
constexpr int kGridValueRows = 16;
// The SoilItemCode of value row `row`.
int32_t GridValueCode(int row);
// KoshiLayerSlot: the code of layer row 0..13 (2..13, then 16, then 17).
int32_t KoshiLayerSlot(int row);

struct GridPointFields {
  bool adding = false, deleting = false;
  std::string OkCaption, CancelCaption;
  bool msgVisible = false;
  bool numbersEnabled = false;
  std::string KI, KJ;
  std::string H[kGridValueRows];
  bool enabled[kGridValueRows] = {};
  bool thickness[kGridValueRows] = {};  // shown in teal
  // -1 Btn_Ok, -2 Edt_KI, -3 Edt_KJ, otherwise the value row.
  int focus = -2;
};

class GridPointEditor {
 public:
  GridPointEditor(Project& project, EditorState& editor, PlanMarks marks);

  GridPointFields fields;
  int32_t KoshiGridI = 0, KoshiGridJ = 0;

  void FormShow();
  void ShowGridPointValues();
  bool Edt_KIExit();
  bool Edt_KJExit();
  bool ValueExit(int row);
  // True when the dialog closes with OK (correct, delete); an add stays open.
  bool Btn_OkClick();

 private:
  bool NumberExit(const std::string& text, int32_t& number);
  void MarkNumber(int32_t i, int32_t j, platform::TColor colour);
  void RestoreMarker(int32_t i, int32_t j);
  bool LiveSlot(int32_t i, int32_t j, int32_t& slot) const;
  void Step(int32_t& i, int32_t& j, int sign) const;
  // Reads the fields into a record; false after a message.
  bool StoreGridPointValues(GridPointRecord& out, bool& changed);

  Project& p_;
  EditorState& e_;
  PlanMarks marks_;
  GridPointFields shown_;
};

}  // namespace brasko
