// The logic of the study conditions dialog (検討条件設定, TFrm_EnvKe): what
// its controls show, the formula's effect on the four-point choice, and OK,
// which checks every number, stores what changed and says whether the plan
// view must be redrawn and the menu states updated.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "brasko/app/ConditionFields.h"

namespace brasko {

struct Project;

// The numeric edits, in the dialog's order.
enum StudyNumber : int {
  kStudyMeshI, kStudyMeshJ,            // Edt_MshI, Edt_MshJ
  kStudyPitchI, kStudyPitchJ,          // Edt_Blk_PI, Edt_Blk_PJ
  kStudyStartI, kStudyStartJ,          // Edt_Blk_SI, Edt_Blk_SJ
  kStudyEndI, kStudyEndJ,              // Edt_Blk_EI, Edt_Blk_EJ
  kStudyRefI, kStudyRefJ,              // Edt_KijyunI, Edt_KijyunJ
  kStudyRefX, kStudyRefY,              // Edt_KijyunX, Edt_KijyunY
  kStudyDecimals0,                     // Edt_SyosuTa .. Edt_SyosuKo: Decimals[0..6]
  kStudyNumberCount = kStudyDecimals0 + 7,
};

// The combo boxes, in the dialog's order.
enum StudyCombo : int {
  kStudyKakutyo, kStudyZahyoK, kStudyZahyoZ, kStudyDoryo, kStudyTensu, kStudyKobaiS, kStudyKobaiT,
  kStudyUndoM, kStudyUndoB, kStudyUndoS, kStudyUndoT, kStudyFumi, kStudyHyodo,
  kStudyComboCount,
};

const NumericField& StudyNumericField(int number);
const ComboList& StudyComboList(int combo);

inline constexpr const char* kFourPointAny = "１点でも計算";
inline constexpr const char* kFourPointAll = "４点のみ計算";

// What the controls hold.
struct StudyConditionsForm {
  std::array<std::string, kStudyNumberCount> numbers;
  std::array<std::string, kStudyComboCount> combos;
  bool tensuEnabled = false;
  int32_t fourPointChoice = 1;  // FourPointChoice: 1 "１点でも計算", 2 "４点のみ計算"
  int roundingIndex = 0;        // RadioGroup1
};

// FormShow.
StudyConditionsForm ShowStudyConditions(const Project& p);

// True for "４点柱状" and "４点平均標高", the formulas that use the four-point choice.
bool IsFourPointFormula(std::string_view formulaText);
// Cbo_DoryoChange: the formula text normalised, and what Cbo_Tensu then
// shows and whether it is enabled.
struct FormulaChange {
  std::string formula;
  std::string tensu;
  bool tensuEnabled = false;
};
FormulaChange ChangeFormula(std::string_view formulaText, int32_t fourPointChoice);
// The reset value of Cbo_Doryo's exit: "４点柱状" while Cbo_Tensu is enabled, else "１点".
std::string FormulaReset(bool tensuEnabled);
// Cbo_TensuExit's last step.
int32_t FourPointChoiceOf(std::string_view tensuText);

// Btn_OkClick: every number is checked first; the first refused one stops
// OK (code -1, refusedField = its StudyNumber) and nothing is stored.
ConditionsApplied ApplyStudyConditions(Project& p, const StudyConditionsForm& form);

}  // namespace brasko
