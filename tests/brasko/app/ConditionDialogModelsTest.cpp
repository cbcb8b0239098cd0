// The logic of the condition dialogs: the combo and numeric exit rules they
// share, what each dialog shows and what its OK stores, and the editing of
// the classification tables.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "brasko/app/ClassConditions.h"
#include "brasko/app/DrawingConditions.h"
#include "brasko/app/ProtectionSettings.h"
#include "brasko/app/SoilLayerSettings.h"
#include "brasko/app/StudyConditions.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/Project.h"
#include "platform/core/Cp932.h"

namespace brasko {
namespace {

std::unique_ptr<Project> TemplateProject() {
  auto p = std::make_unique<Project>();
  DefaultConditions(*p);
  return p;
}

// ---- Exit rules ----------------------------------------------------------------

struct ComboCase {
  const char* name;
  // Index passed to StudyComboList, which supplies both the item list and the reset text for that
  // combo.
  int combo;  // StudyCombo
  const char* typed;
  // Consulted only for kStudyDoryo, where FormulaReset chooses the reset text instead of the
  // list's fixed one.
  bool tensuEnabled;
  const char* shown;  // the text after leaving
  // Expected refused flag of ComboExit, set whenever the typed text was replaced by the reset.
  bool message;
};

TEST(ConditionExitRules, ComboExitTrimsMatchesExactlyOrResets) {
  const ComboCase cases[] = {
      {"BlanksTrimmedWithoutMessage", kStudyKakutyo, "  する  ", false, "する", false},
      {"UnknownTextGetsTheReset", kStudyKakutyo, "はい", false, "する", true},
      {"AxesTypo", kStudyZahyoK, "造成 系", false, "造成", true},
      {"FormulaTypoWithTensuDisabled", kStudyDoryo, "４点柱", false, "１点", true},
      {"FormulaTypoWithTensuEnabled", kStudyDoryo, "x", true, "４点柱状", true},
      {"FullWidthDashMatchesByteForByte", kStudyKobaiS, "現況－計画の平均", false, "現況－計画の平均", false},
      {"HyphenIsNotTheDash", kStudyKobaiS, "現況-計画の平均", false, "現況－計画の平均", true},
      {"FullWidthBlankIsNoBlank", kStudyUndoM, "する　", false, "しない", true},
      {"EmptyText", kStudyKobaiT, "", false, "％", true},
      {"LongTextIsCutNotMatched", kStudyHyodo, "切土として集計(運土する)切土として集計", false,
       "切土として集計(運土する)", true},
  };
  for (const ComboCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ComboList& comboList = StudyComboList(c.combo);
    // The formula combo has no fixed reset: per the two formula cases, FormulaReset gives "４点柱状"
    // when the four-point choice is enabled and "１点" when it is not.
    const std::string reset = c.combo == kStudyDoryo ? FormulaReset(c.tensuEnabled) : comboList.reset;
    const ComboExitResult r = ComboExit(c.typed, comboList.items, reset);
    EXPECT_EQ(r.text, c.shown);
    EXPECT_EQ(r.refused, c.message);
  }
}

TEST(ConditionExitRules, WorkingCopyIsCutAtACharacterBoundary) {
  // 16 kanji are 32 bytes: the copy keeps 15 of them (30 bytes), never half of one.
  const std::string text = "あいうえおかきくけこさしすせそた";
  const std::string copy = ConditionWorkingCopy(text);
  // Measured after conversion to CP932, where each of these kanji takes two bytes; the UTF-8 form
  // is longer and would not show the limit.
  EXPECT_EQ(platform::ToCp932(copy).size(), 30u);
  EXPECT_EQ(copy, "あいうえおかきくけこさしすせそ");
  // ASCII digits take one byte each, so 40 are cut to 31. That is the same 31-byte limit that
  // stops the kanji at 30 bytes, because a sixteenth kanji would need bytes 31 and 32.
  EXPECT_EQ(ConditionWorkingCopy(std::string(40, '1')), std::string(31, '1'));
}

struct NumberCase {
  const char* name;
  // Index passed to StudyNumericField, whose descriptor decides the output format, the accepted
  // range and the wording of refusals.
  int number;  // StudyNumber
  const char* typed;
  bool accepted;
  const char* shown;    // accepted: the text written back
  const char* message;  // refused: the message
};

// Accepted text is rewritten in the field's format: mesh widths get two decimals (" 12.345 "
// becomes "12.35", "1.5e1" becomes "15.00"), reference X gets three, and pitches, ranges and
// decimal counts are whole numbers. A refusal is a range message, a "must be numeric" message
// naming the field (empty text, letters, or 2.5 for a whole-number pitch), or a "too large"
// message for values the stored field cannot hold. Decimal counts accept 10 but refuse 11 and -1.
TEST(ConditionExitRules, NumericExitFormatsOrRefuses) {
  const NumberCase cases[] = {
      {"WidthTwoDecimals", kStudyMeshI, " 12.345 ", true, "12.35", ""},
      {"WidthExponent", kStudyMeshJ, "1.5e1", true, "15.00", ""},
      {"WidthZero", kStudyMeshI, "0", false, "", kMeshWidthRangeMessage},
      {"WidthNegative", kStudyMeshJ, "-2", false, "", kMeshWidthRangeMessage},
      {"WidthEmpty", kStudyMeshI, "", false, "", "ﾒｯｼｭ幅 Iは、数値で入力して下さい。"},
      {"WidthLetters", kStudyMeshI, "10m", false, "", "ﾒｯｼｭ幅 Iは、数値で入力して下さい。"},
      {"PitchOne", kStudyPitchI, "1", true, "1", ""},
      {"PitchZero", kStudyPitchJ, "0", false, "", kBlockPitchRangeMessage},
      {"PitchNotWhole", kStudyPitchI, "2.5", false, "", "ﾌﾞﾛｯｸ集計間隔 Iは、数値で入力して下さい。"},
      {"RangeNegativeAccepted", kStudyStartI, "-3", true, "-3", ""},
      {"RefXThreeDecimals", kStudyRefX, "-1234.56789", true, "-1234.568", ""},
      {"RefYHuge", kStudyRefY, "1e300", false, "", "基準座標 座標値 Yの値が大きすぎます。"},
      {"RefIBeyondInt", kStudyRefI, "9999999999", false, "", "基準座標 格子点 Iの値が大きすぎます。"},
      {"DecimalsTen", kStudyDecimals0 + 2, "10", true, "10", ""},
      {"DecimalsEleven", kStudyDecimals0 + 2, "11", false, "", kDecimalsRangeMessage},
      {"DecimalsNegative", kStudyDecimals0, "-1", false, "", kDecimalsRangeMessage},
      {"DecimalsLetters", kStudyDecimals0 + 6, "abc", false, "", "小数点以下桁数 勾配は、数値で入力して下さい。"},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.name);
    const NumericExitResult r = NumericExit(c.typed, StudyNumericField(c.number));
    EXPECT_EQ(r.accepted, c.accepted);
    // Only the member that matters for the outcome is checked: the written-back text when
    // accepted, the message when refused.
    if (c.accepted)
      EXPECT_EQ(r.text, c.shown);
    else
      EXPECT_EQ(r.message, c.message);
  }
}

// An unknown code (0 for the axes, 7 for yes/no, -1 for the legend) shows the list's last item.
// Unknown text maps to the last item's code, so for the axes both "測量" and "other" give 3.
TEST(ConditionExitRules, CodeAndTextMapsSendUnknownCodesToTheLastItem) {
  const ComboList& axes = StudyComboList(kStudyZahyoK);
  EXPECT_EQ(ComboTextOfCode(axes, 1), "造成");
  EXPECT_EQ(ComboTextOfCode(axes, 2), "数学");
  EXPECT_EQ(ComboTextOfCode(axes, 0), "測量");
  EXPECT_EQ(ComboCodeOfText(axes, "測量"), 3);
  EXPECT_EQ(ComboCodeOfText(axes, "other"), 3);
  const ComboList& yesNo = StudyComboList(kStudyUndoT);
  EXPECT_EQ(ComboTextOfCode(yesNo, 0), "しない");
  EXPECT_EQ(ComboTextOfCode(yesNo, 7), "する");
  EXPECT_EQ(ComboCodeOfText(yesNo, "しない"), 0);
  const ComboList& legend = LegendComboList();
  EXPECT_EQ(ComboTextOfCode(legend, 3), "右下");
  EXPECT_EQ(ComboTextOfCode(legend, -1), "作図しない");
  EXPECT_EQ(ComboCodeOfText(legend, "左下"), 1);
}

// ---- Study conditions ------------------------------------------------------------

TEST(StudyConditions, UntouchedOkStoresNothing) {
  // Run with ModifiedFlag 0 and 1 to show that an unedited OK keeps the flag as it was, neither
  // clearing nor setting it.
  for (int32_t modified : {0, 1}) {
    auto p = TemplateProject();
    p->ModifiedFlag = modified;
    const Project before = *p;
    const ConditionsApplied r = ApplyStudyConditions(*p, ShowStudyConditions(*p));
    EXPECT_EQ(r.code, 0);
    EXPECT_FALSE(r.changed);
    EXPECT_FALSE(r.redraw);
    EXPECT_FALSE(r.updateMenus);
    EXPECT_EQ(p->ModifiedFlag, modified);
    // Raw byte comparison of the Design and Calc blocks against the snapshot taken before OK, so
    // no stored value may end up different.
    EXPECT_EQ(0, std::memcmp(&p->Design, &before.Design, sizeof p->Design));
    EXPECT_EQ(0, std::memcmp(&p->Calc, &before.Calc, sizeof p->Calc));
  }
}

// GridAxes 0 and TopsoilMode 9 lie outside their lists, so the form shows each list's last item.
// OK then stores that item's code 3, which differs from the stored value. This counts as a change,
// sets ModifiedFlag and, because the axes moved, asks for a redraw.
TEST(StudyConditions, CodeOutsideItsListShowsAsLastItemAndCountsAsChange) {
  auto p = TemplateProject();
  p->Design.GridAxes = 0;
  p->Calc.TopsoilMode = 9;
  const StudyConditionsForm f = ShowStudyConditions(*p);
  EXPECT_EQ(f.combos[kStudyZahyoK], "測量");
  EXPECT_EQ(f.combos[kStudyHyodo], "取り去る(運土しない)");
  const ConditionsApplied r = ApplyStudyConditions(*p, f);
  EXPECT_TRUE(r.changed);
  EXPECT_TRUE(r.redraw);  // the axes changed
  EXPECT_EQ(p->Design.GridAxes, 3);
  EXPECT_EQ(p->Calc.TopsoilMode, 3);
  EXPECT_EQ(p->ModifiedFlag, 1);
}

struct FormulaCase {
  const char* name;
  int32_t before;
  const char* typed;
  bool redraw;
};

// Every formula change updates menus, but a redraw is expected only when "１点" (code 1) is entered
// or left. Moving from 2 to 1, or from 1 to a section formula, redraws; moving between the other
// formulas does not. The stored code is whatever ComboCodeOfText gives for the typed text.
TEST(StudyConditions, FormulaChangeRedrawsOnlyIntoOrOutOfOnePoint) {
  const FormulaCase cases[] = {
      {"FourToOne", 2, "１点", true},
      {"OneToSection", 1, "平均断面法(横断法)", true},
      {"PrismToMeanHeight", 2, "４点平均標高", false},
      {"MeanHeightToMean", 4, "４点平均", false},
  };
  for (const FormulaCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = TemplateProject();
    p->Calc.VolumeFormula = c.before;
    StudyConditionsForm f = ShowStudyConditions(*p);
    f.combos[kStudyDoryo] = c.typed;
    const ConditionsApplied r = ApplyStudyConditions(*p, f);
    EXPECT_TRUE(r.updateMenus);
    EXPECT_EQ(r.redraw, c.redraw);
    EXPECT_EQ(p->Calc.VolumeFormula, ComboCodeOfText(StudyComboList(kStudyDoryo), c.typed));
  }
}

TEST(StudyConditions, FourPointChoiceSurvivesAFormulaRoundTrip) {
  auto p = TemplateProject();  // ４点柱状, "１点でも計算"
  StudyConditionsForm f = ShowStudyConditions(*p);
  EXPECT_TRUE(f.tensuEnabled);
  EXPECT_EQ(f.combos[kStudyTensu], kFourPointAny);
  // The remembered choice is switched to all corners while the formula still offers it.
  f.fourPointChoice = FourPointChoiceOf(kFourPointAll);
  // Passing the remembered choice into ChangeFormula lets the enabled combo come back with
  // kFourPointAll rather than a default. This holds even though "４点平均" blanks and disables it, and
  // even though the return text " ４点柱状 " carries blanks, which are trimmed.
  FormulaChange c = ChangeFormula("４点平均", f.fourPointChoice);
  EXPECT_FALSE(c.tensuEnabled);
  EXPECT_EQ(c.tensu, "");
  c = ChangeFormula(" ４点柱状 ", f.fourPointChoice);
  EXPECT_EQ(c.formula, "４点柱状");
  EXPECT_TRUE(c.tensuEnabled);
  EXPECT_EQ(c.tensu, kFourPointAll);

  // With a formula that has no four-point choice OK leaves the stored one.
  f.combos[kStudyDoryo] = "４点平均";
  ApplyStudyConditions(*p, f);
  EXPECT_EQ(p->Calc.FourPointMinCorners, 1);
  f.combos[kStudyDoryo] = "４点平均標高";
  ApplyStudyConditions(*p, f);
  // Unlike "４点平均", "４点平均標高" does store the remembered all-corners choice, which is kept as 2.
  EXPECT_EQ(p->Calc.FourPointMinCorners, 2);
}

TEST(StudyConditions, HaulSwitchesUpdateMenusAndBlockGridRedrawsWhenShown) {
  auto p = TemplateProject();
  StudyConditionsForm f = ShowStudyConditions(*p);
  // Turning manual haul off changes the menus but not the drawing.
  f.combos[kStudyUndoS] = "しない";
  ConditionsApplied r = ApplyStudyConditions(*p, f);
  EXPECT_TRUE(r.updateMenus);
  EXPECT_FALSE(r.redraw);
  EXPECT_EQ(p->Calc.ManualHaulOn, 0);

  // A J block pitch of 4 is always stored, but it redraws only when the block grid is shown and
  // never touches the menus.
  for (int32_t shown : {0, 1}) {
    auto q = TemplateProject();
    q->ViewState.ShowBlockGrid = shown;
    StudyConditionsForm g = ShowStudyConditions(*q);
    g.numbers[kStudyPitchJ] = "4";
    r = ApplyStudyConditions(*q, g);
    EXPECT_EQ(q->Design.BlockPitchJ, 4);
    EXPECT_EQ(r.redraw, shown == 1);
    EXPECT_FALSE(r.updateMenus);
  }
}

TEST(StudyConditions, RefusedNumberStoresNothing) {
  struct Refusal {
    int field;
    const char* typed;
  };
  for (const Refusal& c : {Refusal{kStudyMeshJ, "0"}, Refusal{kStudyPitchI, "0"},
                           Refusal{kStudyDecimals0 + 3, "11"}, Refusal{kStudyRefX, ""}}) {
    SCOPED_TRACE(c.typed);
    auto p = TemplateProject();
    StudyConditionsForm f = ShowStudyConditions(*p);
    // This combo edit precedes the refused number, so the case also proves that edits made before
    // a refusal are discarded.
    f.combos[kStudyUndoT] = "しない";  // a change that must not get through either
    f.numbers[static_cast<std::size_t>(c.field)] = c.typed;
    const Project before = *p;
    const ConditionsApplied r = ApplyStudyConditions(*p, f);
    // A refusal abandons the whole OK: code -1, the index of the refused field, a non-empty
    // message, and nothing stored, with ModifiedFlag kept at 0.
    EXPECT_EQ(r.code, -1);
    EXPECT_EQ(r.refusedField, c.field);
    EXPECT_FALSE(r.message.empty());
    EXPECT_EQ(p->ModifiedFlag, 0);
    EXPECT_EQ(0, std::memcmp(&p->Design, &before.Design, sizeof p->Design));
    EXPECT_EQ(0, std::memcmp(&p->Calc, &before.Calc, sizeof p->Calc));
  }
}

// The form shows the width rounded to two decimals, and OK parses the shown text. So 10.004 is
// stored as 10.0, which counts as a change and redraws.
TEST(StudyConditions, ShownRoundedValueIsStoredAndRedraws) {
  auto p = TemplateProject();
  p->Design.MeshWidthI = 10.004;
  const StudyConditionsForm f = ShowStudyConditions(*p);
  EXPECT_EQ(f.numbers[kStudyMeshI], "10.00");
  const ConditionsApplied r = ApplyStudyConditions(*p, f);
  EXPECT_TRUE(r.redraw);
  EXPECT_EQ(p->Design.MeshWidthI, 10.0);
  EXPECT_EQ(p->ModifiedFlag, 1);
}

// ---- Soil layers -----------------------------------------------------------------

std::string Name(const Project& p, int code) {
  // Reads a layer name from its fixed 32-byte field and converts it to UTF-8 for comparison.
  return platform::ToUtf8(platform::FieldText(p.SoilLayers.ItemName[code], 32));
}

// The cut total's name and the fill in-haul rate are not taken from the form. OK rewrites them to
// "切 土 計" and 1.0 even with no edits, yet this is not reported as a change and ModifiedFlag stays
// 0.
TEST(SoilLayers, UntouchedOkKeepsModifiedFlagAndForcesTheFixedEntries) {
  auto p = TemplateProject();
  platform::CopyToField(p->SoilLayers.ItemName[kCutTotal], 32, "x");
  p->SoilLayers.ChangeRateInHaul[kFill] = 1.3;
  const ConditionsApplied r = ApplySoilLayers(*p, ShowSoilLayers(*p));
  EXPECT_EQ(r.code, 0);
  EXPECT_FALSE(r.changed);
  EXPECT_EQ(p->ModifiedFlag, 0);
  EXPECT_EQ(Name(*p, kCutTotal), "切 土 計");
  EXPECT_EQ(p->SoilLayers.ChangeRateInHaul[kFill], 1.0);
}

TEST(SoilLayers, ShowsRowsAndStoresMethodsNamesAndRates) {
  auto p = TemplateProject();
  p->SoilLayers.ItemUsed[kSoftRock1] = 1;
  p->SoilLayers.InputMethod[kSoftRock1] = 1;
  p->SoilLayers.ItemUsed[kTopsoil] = 1;
  p->SoilLayers.InputMethod[kTopsoil] = 1;  // never consulted for the two-item rows
  p->SoilLayers.ChangeRateAfterHaul[kSand] = 1.2;
  SoilLayerForm f = ShowSoilLayers(*p);
  // Row 1 shows kSoftRock1's stored method 1 as "標高入力", while row 11 (kTopsoil) shows "層厚入力"
  // whatever its InputMethod holds. Rates are shown with five decimals.
  EXPECT_EQ(f.methods[1], "標高入力");
  EXPECT_EQ(f.methods[11], "層厚入力");
  EXPECT_EQ(f.methods[0], "標高入力");
  EXPECT_EQ(f.afterRates[0], "1.20000");

  f.methods[1] = "入力しない";   // 軟岩Ⅰ: used 0, method kept
  f.methods[2] = "層厚入力";     // 軟岩Ⅱ: used 1, method 0
  f.methods[14] = "層厚入力";    // 圧密沈下: used 1, method untouched
  f.names[5] = "  予備A  ";      // leading blanks stay
  f.afterRates[15] = "0.9";
  f.jobName = "造成工事";
  const ConditionsApplied r = ApplySoilLayers(*p, f);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(p->ModifiedFlag, 1);
  const SoilLayerConditions& s = p->SoilLayers;
  EXPECT_EQ(s.ItemUsed[kSoftRock1], 0);
  EXPECT_EQ(s.InputMethod[kSoftRock1], 1);
  EXPECT_EQ(s.ItemUsed[kSoftRock2], 1);
  EXPECT_EQ(s.InputMethod[kSoftRock2], 0);
  EXPECT_EQ(s.ItemUsed[kConsolidation], 1);
  EXPECT_EQ(s.InputMethod[kConsolidation], 0);
  // Leading blanks survive, trailing blanks are dropped.
  EXPECT_EQ(Name(*p, kSpare1), "  予備A");
  EXPECT_EQ(s.ChangeRateAfterHaul[kFill], 0.9);
  // Row 15 is the fill row: its after-haul rate takes 0.9 from the form, while the in-haul rate
  // stays forced at 1.0.
  EXPECT_EQ(s.ChangeRateInHaul[kFill], 1.0);
  EXPECT_EQ(platform::ToUtf8(platform::FieldText(p->Design.JobName, 128)), "造成工事");
}

TEST(SoilLayers, TextsBeyondTheirFieldOrNotInCp932AreRefused) {
  struct Case {
    const char* name;
    void (*set)(SoilLayerForm&);
    int field;
  };
  const Case cases[] = {
      {"NameOf16Kanji", [](SoilLayerForm& f) { f.names[3] = "あいうえおかきくけこさしすせそた"; }, kSoilFieldName0 + 3},
      {"NameNotInCp932", [](SoilLayerForm& f) { f.names[0] = "土砂🙂"; }, kSoilFieldName0},
      {"JobNameOf121Bytes", [](SoilLayerForm& f) { f.jobName = std::string(121, 'a'); }, kSoilFieldJobName},
      {"RateLetters", [](SoilLayerForm& f) { f.inRates[4] = "x"; }, kSoilFieldInRate0 + 4},
      {"RateEmpty", [](SoilLayerForm& f) { f.afterRates[15] = ""; }, kSoilFieldAfterRate0 + 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = TemplateProject();
    SoilLayerForm f = ShowSoilLayers(*p);
    // An earlier valid edit, checked at the end of the loop, shows that a refusal in any field
    // also discards it.
    f.names[1] = "changed";
    c.set(f);
    const ConditionsApplied r = ApplySoilLayers(*p, f);
    EXPECT_EQ(r.code, -1);
    // The reported field is the base index plus the row, e.g. kSoilFieldInRate0 + 4 for the fifth
    // in-haul rate.
    EXPECT_EQ(r.refusedField, c.field);
    EXPECT_EQ(p->ModifiedFlag, 0);
    EXPECT_EQ(Name(*p, kSoftRock1), "軟 岩 Ⅰ");
  }
  // 15 kanji (30 bytes) fit.
  auto p = TemplateProject();
  SoilLayerForm f = ShowSoilLayers(*p);
  f.names[3] = "あいうえおかきくけこさしすせそ";
  EXPECT_EQ(ApplySoilLayers(*p, f).code, 0);
  // Form row 3 is the kMediumRock entry.
  EXPECT_EQ(Name(*p, kMediumRock), "あいうえおかきくけこさしすせそ");
}

// ---- Protection ------------------------------------------------------------------

TEST(Protection, OkWithoutChangeRestoresModifiedFlag) {
  for (int32_t modified : {0, 1}) {
    auto p = TemplateProject();
    p->ModifiedFlag = modified;
    // The two booleans turn mesh and block calculation off. Passing the current state is no
    // change, so menus stay and ModifiedFlag is restored.
    const ConditionsApplied r = ApplyProtection(*p, false, false);
    EXPECT_FALSE(r.updateMenus);
    EXPECT_EQ(p->ModifiedFlag, modified);
  }
  auto p = TemplateProject();
  // Turning mesh calculation off stores MeshCalcAllowed 0, leaves blocks allowed, marks the
  // project modified and updates menus.
  const ConditionsApplied r = ApplyProtection(*p, true, false);
  EXPECT_TRUE(r.updateMenus);
  EXPECT_EQ(p->Calc.MeshCalcAllowed, 0);
  EXPECT_EQ(p->Calc.BlockCalcAllowed, 1);
  EXPECT_EQ(p->ModifiedFlag, 1);
  EXPECT_EQ(MeshProtectionText(true), "ﾒｯｼｭ土量計算、ﾒｯｼｭ内運土計算を行いません。");
  EXPECT_EQ(BlockProtectionText(false), "ﾌﾞﾛｯｸ土量計算、ﾌﾞﾛｯｸ内運土計算を行います。");
}

// ---- Drawing conditions -------------------------------------------------------------

TEST(DrawingConditions, FrameMillimetres) {
  // 5 × 10.0 = 50 m, which is 50 mm at 1:1000. At 1:300 it is 50000 / 300 = 166.67, truncated to
  // 166 (and to -166 when negative). Scale 0, or a result too large for an int (2e9 × 1000 m at
  // 1:1), gives nullopt.
  EXPECT_EQ(FrameMillimetres(5, 10.0, 1000), 50);
  EXPECT_EQ(FrameMillimetres(5, 10.0, 300), 166);
  EXPECT_EQ(FrameMillimetres(-5, 10.0, 300), -166);
  EXPECT_EQ(FrameMillimetres(5, 10.0, 0), std::nullopt);
  EXPECT_EQ(FrameMillimetres(2000000000, 1000.0, 1), std::nullopt);
}

TEST(DrawingConditions, ScaleZeroIsShownAndStoredAs1000) {
  auto p = TemplateProject();
  p->Drawing.PlotScale = 0;
  // Showing the dialog already repairs a zero scale to 1000 in the project, without setting
  // ModifiedFlag.
  DrawingConditionsForm f = ShowDrawingConditions(*p);
  EXPECT_EQ(f.scale, 1000);
  EXPECT_EQ(p->Drawing.PlotScale, 1000);
  EXPECT_EQ(p->ModifiedFlag, 0);
  f.scale = 0;  // typed and confirmed without leaving the field
  // A 0 still in the form at OK is also stored as 1000, so OK sees no change.
  const ConditionsApplied r = ApplyDrawingConditions(*p, f);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(p->Drawing.PlotScale, 1000);
  EXPECT_FALSE(r.changed);
}

TEST(DrawingConditions, GridModeOnlyWhenMovedAndFrameRedrawOnlyWhenShown) {
  auto p = TemplateProject();
  p->Drawing.GridSquareMode = 0;
  DrawingConditionsForm f = ShowDrawingConditions(*p);
  EXPECT_EQ(f.gridIndex, 0);
  // Grid mode 0 shows index 0, and OK leaves the stored mode alone while the index has not moved.
  ConditionsApplied r = ApplyDrawingConditions(*p, f);
  EXPECT_EQ(p->Drawing.GridSquareMode, 0);
  EXPECT_FALSE(r.changed);

  // A text size change counts as a change but needs no redraw.
  f.textSize = "7.5";
  r = ApplyDrawingConditions(*p, f);
  EXPECT_TRUE(r.changed);
  EXPECT_FALSE(r.redraw);
  EXPECT_EQ(p->Drawing.PlotTextSize, 7.5);

  // Changing the frame mesh count redraws only when frames are shown.
  for (int32_t shown : {0, 1}) {
    auto q = TemplateProject();
    q->ViewState.ShowFrames = shown;
    DrawingConditionsForm g = ShowDrawingConditions(*q);
    g.frameMeshesI += 1;
    // Index 2 is stored as mode 3, so the stored mode is not simply the list index.
    g.gridIndex = 2;
    r = ApplyDrawingConditions(*q, g);
    EXPECT_EQ(r.redraw, shown == 1);
    EXPECT_EQ(q->Drawing.GridSquareMode, 3);
  }

  // An empty legend offset is refused at OK and reported by its field index.
  f.legendOffset = "";
  r = ApplyDrawingConditions(*p, f);
  EXPECT_EQ(r.code, -1);
  EXPECT_EQ(r.refusedField, kDrawingLegendOffset);
}

TEST(DrawingConditions, LegendCodeOutsideItsListShowsAsLastItemAndCountsAsChange) {
  auto p = TemplateProject();
  // Position 7 lies outside the legend list, so it shows as the last item "作図しない" and OK stores
  // that item's code 4, counted as a change.
  p->Drawing.LegendPosition = 7;
  const DrawingConditionsForm f = ShowDrawingConditions(*p);
  EXPECT_EQ(f.legend, "作図しない");
  const ConditionsApplied r = ApplyDrawingConditions(*p, f);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(p->Drawing.LegendPosition, 4);
  EXPECT_EQ(p->ModifiedFlag, 1);
}

TEST(SoilLayers, MethodCodeOutsideItsListShowsAsLevelAndCountsAsChange) {
  auto p = TemplateProject();
  p->SoilLayers.ItemUsed[kHardRock] = 1;
  // Method 5 lies outside the two-item list; row 4 (kHardRock) shows "標高入力", and OK stores that
  // item's code 1 as a change.
  p->SoilLayers.InputMethod[kHardRock] = 5;
  const SoilLayerForm f = ShowSoilLayers(*p);
  EXPECT_EQ(f.methods[4], "標高入力");
  EXPECT_TRUE(ApplySoilLayers(*p, f).changed);
  EXPECT_EQ(p->SoilLayers.InputMethod[kHardRock], 1);
  EXPECT_EQ(p->ModifiedFlag, 1);
}

// ---- Classification tables ----------------------------------------------------------

using Rows = std::vector<ClassRow>;

// Copies rows into the fixed arrays and sets Count; more than kClassRows rows would not fit.
ClassTable Table(const Rows& rows) {
  ClassTable t;
  t.Count = static_cast<int32_t>(rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    t.From[k] = rows[k].from;
    t.To[k] = rows[k].to;
    t.Weight[k] = rows[k].weight;
  }
  return t;
}

// Reads back only the first Count rows, so leftover entries past Count do not affect comparisons.
Rows RowsOf(const ClassTable& t) {
  Rows r;
  for (int k = 0; k < t.Count; ++k) r.push_back({t.From[k], t.To[k], t.Weight[k]});
  return r;
}


enum class Act { Add, Correct, Delete };

struct EditCase {
  const char* name;
  int tab;
  Act act;
  Rows before;
  int selected;
  ClassRow row;  // typed (add, correct)
  Rows after;
  int selectedAfter;
  bool dirty;
};

// Each case loads one tab's table, sets the selection, requires the command's check to pass with
// an empty message, runs it, and compares rows, selection and Dirty. Rows stay ordered by From,
// with each To equal to the next From. Adding {50, 100, 1.2} after row 0 cuts row 0 to 0–50.
// Adding {100, 300, 4} squeezes row 1 to 100–100 and moves row 2's From to 300. Deleting a middle
// row stretches the previous row's To to 200. Correcting with identical values is not dirty.
TEST(ClassTables, EditsKeepTheTableOrderedAndContiguous) {
  const Rows three{{0, 100, 1}, {100, 200, 1.5}, {200, 500, 2}};
  const EditCase cases[] = {
      {"AddToEmpty", kDistanceTab, Act::Add, {}, -1, {0, 9999, 1}, {{0, 9999, 1}}, 0, true},
      {"AddAtEndJoinsTheLastRow", kDistanceTab, Act::Add, three, -1, {500, 800, 3},
       {{0, 100, 1}, {100, 200, 1.5}, {200, 500, 2}, {500, 800, 3}}, 3, true},
      {"AddBetweenRowsTakesNeighbourBounds", kDistanceTab, Act::Add, three, 0, {50, 100, 1.2},
       {{0, 50, 1}, {50, 100, 1.2}, {100, 200, 1.5}, {200, 500, 2}}, 1, true},
      {"AddFirst", kGradientTab, Act::Add, {{0, 10, 1}}, -1, {-5, 0, 2}, {{-5, 0, 2}, {0, 10, 1}}, 0, true},
      {"AddSameFromGoesAfterSmallerOrEqualTo", kDistanceTab, Act::Add, three, -1, {100, 300, 4},
       {{0, 100, 1}, {100, 100, 1.5}, {100, 300, 4}, {300, 500, 2}}, 2, true},
      {"CorrectUnchanged", kDistanceTab, Act::Correct, three, 1, {100, 200, 1.5}, three, 1, false},
      {"CorrectWeightOnly", kDistanceTab, Act::Correct, three, 1, {100, 200, 9},
       {{0, 100, 1}, {100, 200, 9}, {200, 500, 2}}, 1, true},
      {"CorrectMovesPastNeighboursBackward", kDistanceTab, Act::Correct, three, 2, {-50, 0, 5},
       {{-50, 0, 5}, {0, 100, 1}, {100, 200, 1.5}}, 0, true},
      {"CorrectMovesPastNeighboursForward", kDistanceTab, Act::Correct, three, 0, {600, 700, 5},
       {{100, 200, 1.5}, {200, 600, 2}, {600, 700, 5}}, 2, true},
      {"CorrectMiddleForwardJoinsTheGap", kDistanceTab, Act::Correct, three, 1, {700, 900, 5},
       {{0, 200, 1}, {200, 700, 2}, {700, 900, 5}}, 2, true},
      {"DeleteMiddleJoinsNeighbours", kDistanceTab, Act::Delete, three, 1, {}, {{0, 200, 1}, {200, 500, 2}}, 1,
       true},
      {"DeleteLastSelectsNewLast", kDistanceTab, Act::Delete, three, 2, {}, {{0, 100, 1}, {100, 200, 1.5}}, 1,
       true},
      {"DeleteOnlyRowLeavesNoSelection", kGradientTab, Act::Delete, {{-99, 99, 1}}, 0, {}, {}, -1, true},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClassTables tables;
    // TableOfTab gives a reference to the table of the given tab, so the editor starts from those
    // rows.
    TableOfTab(tables, c.tab) = Table(c.before);
    ClassConditionsEditor e(tables);
    e.tab = c.tab;
    e.selected = c.selected;
    switch (c.act) {
      case Act::Add:
        ASSERT_EQ(e.CheckAdd(), "");
        e.Add(c.row);
        break;
      case Act::Correct:
        ASSERT_EQ(e.CheckCorrect(), "");
        e.Correct(c.row);
        break;
      case Act::Delete:
        ASSERT_EQ(e.CheckDelete(), "");
        e.Delete();
        break;
    }
    EXPECT_EQ(RowsOf(e.Current()), c.after);
    EXPECT_EQ(e.selected, c.selectedAfter);
    EXPECT_EQ(e.Dirty(), c.dirty);
  }
}

// An empty table proposes the tab's default row: 0–9999 for distance, -99–99 for gradient, weight
// 1. Otherwise the proposal starts at the selected row's To, takes the next row's From as its To
// (0 when there is none), and copies the selected row's weight. No selection (-1) behaves like
// selecting the last row.
TEST(ClassTables, ProposalsOfTheAddCommand) {
  const ClassTable empty;
  EXPECT_EQ(ClassProposal(empty, kDistanceTab, -1), (ClassRow{0, 9999, 1}));
  EXPECT_EQ(ClassProposal(empty, kGradientTab, -1), (ClassRow{-99, 99, 1}));
  const ClassTable t = Table({{0, 100, 1}, {100, 200, 1.5}, {200, 500, 2}});
  EXPECT_EQ(ClassProposal(t, kDistanceTab, 0), (ClassRow{100, 100, 1}));
  EXPECT_EQ(ClassProposal(t, kDistanceTab, 2), (ClassRow{500, 0, 2}));
  EXPECT_EQ(ClassProposal(t, kDistanceTab, -1), (ClassRow{500, 0, 2}));
}

TEST(ClassTables, FullTableRefusesAddButAllowsCorrectAndDelete) {
  ClassTables tables;
  Rows rows;
  // Fills the table to capacity, so the last row index is 127.
  for (int k = 0; k < kClassRows; ++k) rows.push_back({double(k), double(k + 1), 1});
  tables.DistanceClasses = Table(rows);
  ClassConditionsEditor e(tables);
  EXPECT_EQ(e.CheckAdd(), kClassTableFullMessage);
  // Without a selection, correct and delete are refused with their own messages.
  EXPECT_EQ(e.CheckCorrect(), kClassCorrectNoSelectionMessage);
  EXPECT_EQ(e.CheckDelete(), kClassDeleteNoSelectionMessage);
  e.selected = 127;
  EXPECT_EQ(e.CheckCorrect(), "");
  EXPECT_TRUE(e.Correct({127, 130, 2}));
  e.Delete();
  // Deleting the last row frees one place, so Add is allowed again.
  EXPECT_EQ(e.Current().Count, 127);
  EXPECT_EQ(e.CheckAdd(), "");
}

// Accept checks the distance table fully before the gradient table, and order or gap faults are
// found before weight faults. On a fault it switches the editor to the faulty tab and row and
// leaves the project's tables untouched. A row like {10, 0}, the shape the Add proposal produces,
// is a fault, as is any weight of zero or below.
TEST(ClassTables, OkReportsDistanceFaultsFirstThenGradientThenWeights) {
  struct Case {
    const char* name;
    Rows distance;
    Rows gradient;
    int tab;
    int row;
    const char* message;
  };
  const Case cases[] = {
      {"BothEmptyPass", {}, {}, -1, -1, ""},
      {"GapInDistance", {{0, 10, 1}, {20, 30, 1}}, {{0, 5, 1}, {4, 3, 1}}, kDistanceTab, 0, kClassTableFaultMessage},
      {"GradientOnlyAfterDistancePasses", {{0, 10, 1}, {10, 30, 1}}, {{0, 5, 1}, {5, 3, 1}}, kGradientTab, 1,
       kClassTableFaultMessage},
      {"ProposedZeroWidthRow", {{0, 10, 1}, {10, 0, 1}}, {}, kDistanceTab, 1, kClassTableFaultMessage},
      {"WeightZero", {{0, 10, 1}, {10, 30, 0}}, {}, kDistanceTab, 1, kClassWeightMessage},
      {"WeightNegativeInGradient", {}, {{-5, 5, -1}}, kGradientTab, 0, kClassWeightMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = TemplateProject();
    const ClassTables stored = p->Classes;
    ClassTables tables;
    tables.DistanceClasses = Table(c.distance);
    tables.GradientClasses = Table(c.gradient);
    ClassConditionsEditor e(tables);
    const ClassFault f = e.Accept(*p);
    EXPECT_EQ(f.tab, c.tab);
    EXPECT_EQ(f.row, c.row);
    EXPECT_EQ(f.message, c.message);
    if (c.tab >= 0) {
      EXPECT_EQ(e.tab, c.tab);
      EXPECT_EQ(e.selected, c.row);
      EXPECT_EQ(0, std::memcmp(&p->Classes, &stored, sizeof stored));
    } else {
      // Empty tables are saved with their default first rows, count 0.
      EXPECT_EQ(p->Classes.DistanceClasses.Count, 0);
      // Defaults persist past Count: distance To 9999 and gradient From -99 are kept in row 0
      // though Count is 0.
      EXPECT_EQ(p->Classes.DistanceClasses.To[0], 9999.0);
      EXPECT_EQ(p->Classes.GradientClasses.From[0], -99.0);
      EXPECT_EQ(p->ModifiedFlag, 0);  // nothing was edited
    }
  }
}

TEST(ClassTables, ListLinesAndCaptions) {
  // From and To have one decimal, the weight two, padded to equal width. The distance unit is ｍ;
  // the gradient shows 度 for kind 1 and ％ for kind 2.
  EXPECT_EQ(ClassListLine(kDistanceTab, 1, {0, 9999, 1}), "   0.0～9999.0(ｍ)   1.00");
  EXPECT_EQ(ClassListLine(kGradientTab, 1, {-99, 99, 1.5}), " -99.0～  99.0(度)   1.50");
  EXPECT_EQ(ClassListLine(kGradientTab, 2, {-99, 99, 1}), " -99.0～  99.0(％)   1.00");
  EXPECT_EQ(ClassRowCaption(kDistanceTab, 1), "分類距離(ｍ)");
  EXPECT_EQ(ClassRowCaption(kGradientTab, 1), "分類勾配(度)");
  EXPECT_EQ(ClassRowCaption(kGradientTab, 2), "分類勾配(％)");
}

}  // namespace
}  // namespace brasko
