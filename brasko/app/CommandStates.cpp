/*
 * Decides which main window commands are enabled, working from the project's record counts, its
 * calculation conditions and the section guard. ComputeMenuStates runs the guard first, which may
 * reset DisplaySection. It then appends one CommandState per name, group by group, each group
 * under the condition that governs it, and the caller applies the list by component name.
 * DisplayCommandsAfterLoad reads two entries back out of that same list. The two static name lists
 * give the fixed sets greyed during a pick and after a failed guard.
 */
#include "brasko/app/CommandStates.h"

#include <initializer_list>

#include "brasko/app/CommandIds.h"
#include "brasko/app/PlanViewRenderer.h"
#include "brasko/model/Project.h"

namespace brasko {

// With a section count of zero or below the guard holds and DisplaySection is forced to 0 as a
// side effect; otherwise the result is IsSectionNumber's verdict on the shown number.
bool SectionGuardHolds(Project& p) {
  if (p.SectionCount <= 0) {
    p.ViewState.DisplaySection = 0;
    return true;
  }
  return IsSectionNumber(p, p.ViewState.DisplaySection);
}

std::vector<CommandState> ComputeMenuStates(Project& p) {
  std::vector<CommandState> out;
  // Each name becomes one entry in the order listed, so the output order is exactly the order of
  // the set calls below.
  auto set = [&](bool enabled, std::initializer_list<const char*> names) {
    for (const char* n : names) out.push_back(CommandState{n, enabled});
  };

  // The guard is evaluated once, before any count is read, so its DisplaySection reset happens on
  // every computation of the menu states.
  const bool s = SectionGuardHolds(p);
  const CalcConditions& c = p.Calc;
  // Formula code 5 keeps KekS and KekC disabled, and also the mesh calculations further down, even
  // when the guard holds or calculation is allowed.
  const bool averageEndArea = c.VolumeFormula == 5;

  set(s, {kMnu_Mesh, kMnu_Block, kMnu_Hanny, kMnu_Hansy, kMnu_Sysek, kMnu_UndoG, kMnu_TDChg});
  set(s && c.ManualHaulOn == 1, {kMnu_UndoS});
  set(s && !averageEndArea, {kMnu_KekS, kMnu_KekC});

  set(p.GridPointCount > 0, {kMnu_COK, kMnu_TSetK, kMnu_ZSetK, kMnu_ZSetC, kMnu_ZSetV, kMnu_ZSetP,
                             kMnu_ZSetCo, kMnu_ZSetTB, kMenuItem14, kK1, kK7, kK18, kK19, kK20, kK22});
  set(p.MeshCount > 0, {kMnu_COMB, kMnu_COMA, kMnu_TSetM, kMnu_ZSetM, kMnu_ZSetMP, kMenuItem15,
                        kMenuItem30, kK2, kK8, kK23});
  set(p.MeshInnerHaulCount > 0, {kMnu_COMU, kMnu_TSetMU, kMnu_ZSetMU, kMenuItem29, kK3, kK9});
  set(p.BlockCount > 0, {kMnu_COBB, kMnu_COBA, kMnu_TSetB, kMnu_ZSetB, kMnu_ZSetBP, kMenuItem16,
                         kMenuItem32, kK4, kK10, kK24});
  set(p.BlockInnerHaulCount > 0, {kMnu_COBU, kMnu_TSetBU, kMnu_ZSetBU, kMenuItem31, kK5, kK11});
  set(p.ManualHaulCount > 0, {kMnu_COS, kMenuItem27});
  set(p.AutoHaulCount > 0, {kMnu_COA, kMenuItem28});
  set(p.ManualHaulCount > 0 || p.AutoHaulCount > 0, {kMnu_TSetTU, kMnu_ZSetTU, kMnu_ZSetTBL, kK6, kK12, kK13});
  // The four counts are widened before adding so the sum cannot wrap; in int, two counts near
  // INT_MAX would wrap negative and wrongly disable TSetTBL and KJ1.
  const long long anyHaul = static_cast<long long>(p.MeshInnerHaulCount) + p.BlockInnerHaulCount +
                            p.ManualHaulCount + p.AutoHaulCount;
  set(anyHaul > 0, {kMnu_TSetTBL, kKJ1});
  set(p.CarryInCount > 0, {kMnu_COHI, kMenuItem17});
  set(p.CarryOutCount > 0, {kMnu_COHO, kMenuItem18});
  set(p.AccumulationCount > 0, {kMnu_COHS, kMenuItem19});
  set(c.MeshCalcAllowed == 1 && !averageEndArea, {kMnu_CalMD, kMnu_CalMU});
  set(c.BlockCalcAllowed == 1, {kMnu_CalBT, kMnu_CalBU});

  set(true, {kMnu_CalSC, kMnu_CalAC, kMnu_File, kMnu_Edit, kMnu_Env, kMnu_Cal, kMnu_Undo, kMnu_Kouku,
             kMnu_Kekak, kMnu_TSet, kMnu_ZSet, kMnu_Cont, kMnu_Tool, kMnu_Help, kMnu_Save, kMnu_NSave,
             kMnu_DspDt, kMnu_DspSU, kMnu_DspC, kMnu_DspOp, kMnu_DspSo, kMnu_CsvIn, kMnu_CIM, kMnu_CIB,
             kMnu_CIHI, kMnu_CIHO, kMnu_CIHS, kMnu_CIKP, kMnu_CIKL, kMnu_CISP, kMnu_CISL, kMnu_CIU,
             kMnu_CIPP, kMnu_CIPL, kMnu_CsvOt, kMnu_COKP, kMnu_COKL, kMnu_COSP, kMnu_COSL, kMnu_COU,
             kMnu_COPP, kMnu_COPL, kMnu_TKKk});
  set(true, {kMenuItem2, kMenuItem3, kMenuItem4, kMenuItem5, kMenuItem6, kMenuItem7, kMenuItem8, kMenuItem9,
             kMenuItem10, kMenuItem11, kMenuItem12, kMenuItem13});
  set(true, {kMenuItem20, kMenuItem21, kMenuItem22, kMenuItem23, kMenuItem24, kMenuItem25, kMenuItem26});
  set(true, {kSpd_New, kSpd_Open, kSpd_Save, kSpeedButton1, kSpd_Cin, kSpd_Cout, kSpd_Print, kSpd_Plot,
             kSpd_Help});
  return out;
}

LoadDisplayCommands DisplayCommandsAfterLoad(Project& p) {
  LoadDisplayCommands out;
  // The full state list is computed here, so the DisplaySection side effect applies after a load
  // too. DspSU and DspC appear only in the always-true group, so both flags come out true; if a
  // name matched more than once, the last entry would win.
  for (const CommandState& s : ComputeMenuStates(p)) {
    if (s.name == kMnu_DspSU) out.manualHaul = s.enabled;
    if (s.name == kMnu_DspC) out.contour = s.enabled;
  }
  return out;
}

// This is a function-local static, built on the first call and shared by reference. Unlike the
// menu list, it also holds the section combo Cbo_KoukuNo.
const std::vector<std::string>& CommandsDisabledDuringPick() {
  static const std::vector<std::string> names{
      kMnu_File, kMnu_Edit, kMnu_DspDt, kMnu_DspOp, kMnu_DspSo, kMnu_CsvIn, kMnu_CsvOt,
      kMnu_Env,  kMnu_Cal,  kMnu_Undo,  kMnu_Kouku, kMnu_Kekak, kMnu_TSet,  kMnu_ZSet,
      kMnu_Cont, kMnu_Tool, kMnu_Help,  kSpd_New,   kSpd_Open,  kSpd_Save,  kSpeedButton1,
      kSpd_Cin,  kSpd_Cout, kSpd_Print, kSpd_Plot,  kSpd_Help,  kCbo_KoukuNo};
  return names;
}

// These are the names that ComputeMenuStates ties to the guard result s, including UndoS, KekS and
// KekC, which also carry further conditions there.
const std::vector<std::string>& SectionGuardedCommands() {
  static const std::vector<std::string> names{kMnu_Mesh,  kMnu_Block, kMnu_Hanny, kMnu_Hansy, kMnu_Sysek,
                                              kMnu_UndoS, kMnu_UndoG, kMnu_KekS,  kMnu_KekC,  kMnu_TDChg};
  return names;
}

}  // namespace brasko
