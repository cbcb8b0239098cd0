/*
 * Moves the study conditions between the project and the dialog's form: numeric text fields, combo
 * texts, a four-point choice and a rounding radio index. The field and combo tables are built once
 * and indexed by the kStudy* numbers, so their order must follow those constants.
 * ShowStudyConditions formats the project values into the form. ApplyStudyConditions parses every
 * number before writing anything, stores each changed value through Store, and reports whether the
 * plan view needs a redraw or the menus need updating.
 */
#include "brasko/app/StudyConditions.h"

#include <vector>

#include "brasko/model/Project.h"
#include "platform/core/Format.h"

namespace brasko {
namespace {

const std::vector<std::string> kYesNo{"しない", "する"};
// The yes/no combos use codes 0 and 1, while the other combos start at 1.
const std::vector<int32_t> kYesNoCodes{0, 1};
const std::vector<std::string> kAxes{"造成", "数学", "測量"};

std::vector<NumericField> MakeNumbers() {
  std::vector<NumericField> f;
  f.push_back(MeshWidthField("ﾒｯｼｭ幅 I"));
  f.push_back(MeshWidthField("ﾒｯｼｭ幅 J"));
  f.push_back(BlockPitchField("ﾌﾞﾛｯｸ集計間隔 I"));
  f.push_back(BlockPitchField("ﾌﾞﾛｯｸ集計間隔 J"));
  f.push_back(IntField("ﾌﾞﾛｯｸ集計範囲 開始 I"));
  f.push_back(IntField("ﾌﾞﾛｯｸ集計範囲 開始 J"));
  f.push_back(IntField("ﾌﾞﾛｯｸ集計範囲 終了 I"));
  f.push_back(IntField("ﾌﾞﾛｯｸ集計範囲 終了 J"));
  f.push_back(IntField("基準座標 格子点 I"));
  f.push_back(IntField("基準座標 格子点 J"));
  f.push_back(DoubleField("基準座標 座標値 X", "%.3f"));
  f.push_back(DoubleField("基準座標 座標値 Y", "%.3f"));
  for (const char* kind : {"高さ", "面積", "土量", "距離", "座標", "仕事量", "勾配"})
    f.push_back(DecimalsField(std::string("小数点以下桁数 ") + kind));
  return f;
}

std::vector<ComboList> MakeCombos() {
  // Combos are listed in kStudy* combo order, and the codes run parallel to the items. In the axes
  // combos, for example, 造成 is code 1 and 測量 is code 3.
  return {
      {kYesNo, kYesNoCodes, "集計範囲の自動拡張は、選択肢から選択して下さい。", "する"},
      {kAxes, {1, 2, 3}, "格子点の座標系は、選択肢から選択して下さい。", "造成"},
      {kAxes, {1, 2, 3}, "座標値の座標系は、選択肢から選択して下さい。", "造成"},
      {{"１点", "４点柱状", "４点平均", "４点平均標高", "平均断面法(横断法)"},
       {1, 2, 3, 4, 5},
       "土量の計算方法は、選択肢から選択して下さい。",
       "１点"},
      {{kFourPointAny, kFourPointAll}, {1, 2}, "４点法有効ﾒｯｼｭ構成点数は、選択肢から選択して下さい。", kFourPointAny},
      {{"現況の地盤高", "計画の地表高", "現況－計画の平均"},
       {1, 2, 3},
       "勾配の算定方法は、選択肢から選択して下さい。",
       "現況－計画の平均"},
      {{"度", "％"}, {1, 2}, "勾配単位は、選択肢から選択して下さい。", "％"},
      {kYesNo, kYesNoCodes, "ﾒｯｼｭ内運土は、選択肢から選択して下さい。", "しない"},
      {kYesNo, kYesNoCodes, "ﾌﾞﾛｯｸ内運土は、選択肢から選択して下さい。", "しない"},
      {kYesNo, kYesNoCodes, "ﾌﾞﾛｯｸ間手動運土は、選択肢から選択して下さい。", "しない"},
      {kYesNo, kYesNoCodes, "ﾌﾞﾛｯｸ間自動運土は、選択肢から選択して下さい。", "しない"},
      {{"盛土として集計する", "地盤高より踏込沈下分を引く"}, {1, 2}, "踏込沈下の取り扱いは、選択肢から選択して下さい。",
       "盛土として集計する"},
      {{"切土として集計(運土する)", "土砂として集計", "取り去る(運土しない)"},
       {1, 2, 3},
       "表土の取り扱いは、選択肢から選択して下さい。",
       "切土として集計(運土する)"},
  };
}

// "store": writes a changed value and marks the project modified.
template <class T>
bool Store(T& field, T value, Project& p) {
  // An equal value is left alone, so an unchanged field never sets ModifiedFlag.
  if (field == value) return false;
  field = value;
  p.ModifiedFlag = 1;
  return true;
}

}  // namespace

const NumericField& StudyNumericField(int number) {
  static const std::vector<NumericField> fields = MakeNumbers();
  // at() throws for a field number outside the table.
  return fields.at(static_cast<std::size_t>(number));
}

const ComboList& StudyComboList(int combo) {
  static const std::vector<ComboList> comboLists = MakeCombos();
  return comboLists.at(static_cast<std::size_t>(combo));
}

bool IsFourPointFormula(std::string_view formulaText) {
  return formulaText == "４点柱状" || formulaText == "４点平均標高";
}

FormulaChange ChangeFormula(std::string_view formulaText, int32_t fourPointChoice) {
  FormulaChange c;
  // The working copy is trimmed of ASCII blanks at both ends. An all-blank text becomes empty and
  // enables no point count.
  c.formula = ConditionWorkingCopy(formulaText);
  const auto first = c.formula.find_first_not_of(' ');
  const auto last = c.formula.find_last_not_of(' ');
  c.formula = first == std::string::npos ? std::string() : c.formula.substr(first, last - first + 1);
  c.tensuEnabled = IsFourPointFormula(c.formula);
  // Choice 1 gives kFourPointAny, and any other choice gives kFourPointAll.
  if (c.tensuEnabled) c.tensu = fourPointChoice == 1 ? kFourPointAny : kFourPointAll;
  return c;
}

std::string FormulaReset(bool tensuEnabled) { return tensuEnabled ? "４点柱状" : "１点"; }

// Any text other than kFourPointAny, including an empty one, maps to choice 2.
int32_t FourPointChoiceOf(std::string_view tensuText) { return tensuText == kFourPointAny ? 1 : 2; }

StudyConditionsForm ShowStudyConditions(const Project& p) {
  const DesignConditions& d = p.Design;
  const CalcConditions& c = p.Calc;
  StudyConditionsForm f;
  auto& n = f.numbers;
  n[kStudyMeshI] = platform::Format("%.2f", d.MeshWidthI);
  n[kStudyMeshJ] = platform::Format("%.2f", d.MeshWidthJ);
  n[kStudyPitchI] = platform::Format("%d", d.BlockPitchI);
  n[kStudyPitchJ] = platform::Format("%d", d.BlockPitchJ);
  n[kStudyStartI] = platform::Format("%d", d.BlockRange[0]);
  n[kStudyStartJ] = platform::Format("%d", d.BlockRange[1]);
  n[kStudyEndI] = platform::Format("%d", d.BlockRange[2]);
  n[kStudyEndJ] = platform::Format("%d", d.BlockRange[3]);
  n[kStudyRefI] = platform::Format("%d", d.RefGridI);
  n[kStudyRefJ] = platform::Format("%d", d.RefGridJ);
  n[kStudyRefX] = platform::Format("%.3f", d.RefX);
  n[kStudyRefY] = platform::Format("%.3f", d.RefY);
  for (int k = 0; k < kQuantityKinds; ++k) n[kStudyDecimals0 + k] = platform::Format("%d", c.Decimals[k]);

  auto text = [](int combo, int32_t code) { return ComboTextOfCode(StudyComboList(combo), code); };
  auto& b = f.combos;
  // A flag stored as any non-zero value is shown as code 1, "する".
  b[kStudyKakutyo] = text(kStudyKakutyo, d.AutoExtendRange != 0 ? 1 : 0);
  b[kStudyZahyoK] = text(kStudyZahyoK, d.GridAxes);
  b[kStudyZahyoZ] = text(kStudyZahyoZ, d.CoordAxes);
  b[kStudyDoryo] = text(kStudyDoryo, c.VolumeFormula);
  b[kStudyKobaiS] = text(kStudyKobaiS, c.GradientHeightBasis);
  b[kStudyKobaiT] = text(kStudyKobaiT, c.GradientUnit);
  b[kStudyUndoM] = text(kStudyUndoM, c.MeshHaulOn != 0 ? 1 : 0);
  b[kStudyUndoB] = text(kStudyUndoB, c.BlockInnerHaulOn != 0 ? 1 : 0);
  b[kStudyUndoS] = text(kStudyUndoS, c.ManualHaulOn != 0 ? 1 : 0);
  b[kStudyUndoT] = text(kStudyUndoT, c.AutoHaulOn != 0 ? 1 : 0);
  b[kStudyFumi] = text(kStudyFumi, c.TreadSettlementMode);
  b[kStudyHyodo] = text(kStudyHyodo, c.TopsoilMode);

  // Any FourPointMinCorners value other than 1 shows as choice 2.
  f.fourPointChoice = c.FourPointMinCorners == 1 ? 1 : 2;
  // Codes 2 and 4 are ４点柱状 and ４点平均標高 in the volume-formula combo, the same two formulas
  // IsFourPointFormula accepts.
  f.tensuEnabled = c.VolumeFormula == 2 || c.VolumeFormula == 4;
  b[kStudyTensu] = f.tensuEnabled ? (c.FourPointMinCorners == 1 ? kFourPointAny : kFourPointAll) : "";
  f.roundingIndex = p.RoundingRule;
  return f;
}

ConditionsApplied ApplyStudyConditions(Project& p, const StudyConditionsForm& form) {
  ConditionsApplied r;
  // The first refused number returns its field number and message, and nothing has been stored
  // yet.
  std::array<double, kStudyNumberCount> v{};
  for (int k = 0; k < kStudyNumberCount; ++k) {
    const NumericExitResult e = NumericExit(form.numbers[static_cast<std::size_t>(k)], StudyNumericField(k));
    if (!e.accepted) {
      r.code = -1;
      r.refusedField = k;
      r.message = e.message;
      return r;
    }
    v[static_cast<std::size_t>(k)] = e.value;
  }
  auto num = [&](int k) { return v[static_cast<std::size_t>(k)]; };
  // Whole-number fields keep the parsed double truncated toward zero.
  auto whole = [&](int k) { return static_cast<int32_t>(v[static_cast<std::size_t>(k)]); };
  auto code = [&](int combo) {
    return ComboCodeOfText(StudyComboList(combo), form.combos[static_cast<std::size_t>(combo)]);
  };
  // The flag is cleared so that the Store calls below reveal whether this apply changed anything.
  // The earlier value is put back at the end when nothing did.
  const int32_t modifiedBefore = p.ModifiedFlag;
  p.ModifiedFlag = 0;
  DesignConditions& d = p.Design;
  CalcConditions& c = p.Calc;

  // A single | makes both widths store even when the first one changed.
  if (Store(d.MeshWidthI, num(kStudyMeshI), p) | Store(d.MeshWidthJ, num(kStudyMeshJ), p)) r.redraw = true;
  bool blockGrid = Store(d.BlockPitchI, whole(kStudyPitchI), p);
  blockGrid |= Store(d.BlockPitchJ, whole(kStudyPitchJ), p);
  for (int k = 0; k < 4; ++k) blockGrid |= Store(d.BlockRange[k], whole(kStudyStartI + k), p);
  // The block grid lines are laid out from the pitch and the range.
  if (blockGrid && p.ViewState.ShowBlockGrid == 1) r.redraw = true;
  // An auto-extend change marks the project modified but asks for neither a redraw nor a menu
  // update.
  Store(d.AutoExtendRange, code(kStudyKakutyo), p);
  bool axes = Store(d.GridAxes, code(kStudyZahyoK), p);
  axes |= Store(d.CoordAxes, code(kStudyZahyoZ), p);
  axes |= Store(d.RefGridI, whole(kStudyRefI), p);
  axes |= Store(d.RefGridJ, whole(kStudyRefJ), p);
  axes |= Store(d.RefX, num(kStudyRefX), p);
  axes |= Store(d.RefY, num(kStudyRefY), p);
  if (axes) r.redraw = true;

  const int32_t formula = code(kStudyDoryo);
  if (formula != c.VolumeFormula) {
    // A redraw is needed only when moving to or from formula 1. For example, 2 to 4 stores without
    // a redraw, while 1 to 3 redraws.
    if ((c.VolumeFormula == 1) != (formula == 1)) r.redraw = true;
    c.VolumeFormula = formula;
    p.ModifiedFlag = 1;
    r.updateMenus = true;
  }
  // This tests the formula just stored. Under any other formula, the stored point count is kept as
  // it was.
  if (c.VolumeFormula == 2 || c.VolumeFormula == 4) Store(c.FourPointMinCorners, form.fourPointChoice, p);
  Store(c.GradientHeightBasis, code(kStudyKobaiS), p);
  Store(c.GradientUnit, code(kStudyKobaiT), p);
  Store(c.MeshHaulOn, code(kStudyUndoM), p);
  Store(c.BlockInnerHaulOn, code(kStudyUndoB), p);
  // The manual and automatic haul switches also ask for a menu update.
  if (Store(c.ManualHaulOn, code(kStudyUndoS), p)) r.updateMenus = true;
  if (Store(c.AutoHaulOn, code(kStudyUndoT), p)) r.updateMenus = true;
  Store(c.TreadSettlementMode, code(kStudyFumi), p);
  Store(c.TopsoilMode, code(kStudyHyodo), p);
  // Of the decimals, only a change to the coordinate decimals needs a redraw.
  for (int k = 0; k < kQuantityKinds; ++k)
    if (Store(c.Decimals[k], whole(kStudyDecimals0 + k), p) && k == kCoordinate) r.redraw = true;
  // A stored rule outside the radio's items (none checked) stays as it is.
  if (form.roundingIndex == 0 || form.roundingIndex == 1) Store(p.RoundingRule, int32_t{form.roundingIndex}, p);

  // For example, if the flag was 1 before and nothing changed, r.changed is false and the flag
  // goes back to 1.
  r.changed = p.ModifiedFlag == 1;
  if (!r.changed) p.ModifiedFlag = modifiedBefore;
  return r;
}

}  // namespace brasko
