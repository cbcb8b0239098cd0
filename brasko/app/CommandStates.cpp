#include "brasko/app/CommandStates.h"

#include <initializer_list>

#include "brasko/app/PlanViewRenderer.h"
#include "brasko/model/Project.h"
#include "platform/core/Format.h"

namespace brasko {

bool SectionGuardHolds(Project& p) {
  if (p.SectionCount <= 0) {
    p.ViewState.DisplaySection = 0;
    return true;
  }
  return IsSectionNumber(p, p.ViewState.DisplaySection);
}

std::vector<CommandState> ComputeMenuStates(Project& p) {
  std::vector<CommandState> out;
  auto set = [&](bool enabled, std::initializer_list<const char*> names) {
    for (const char* n : names) out.push_back(CommandState{n, enabled});
  };

  const bool s = SectionGuardHolds(p);
  const CalcConditions& c = p.Calc;
  const bool averageEndArea = c.VolumeFormula == 5;

  set(s, {"Mnu_Mesh", "Mnu_Block", "Mnu_Hanny", "Mnu_Hansy", "Mnu_Sysek", "Mnu_UndoG", "Mnu_TDChg"});
  set(s && c.ManualHaulOn == 1, {"Mnu_UndoS"});
  set(s && !averageEndArea, {"Mnu_KekS", "Mnu_KekC"});

  set(p.GridPointCount > 0, {"Mnu_COK", "Mnu_TSetK", "Mnu_ZSetK", "Mnu_ZSetC", "Mnu_ZSetV", "Mnu_ZSetP",
                             "Mnu_ZSetCo", "Mnu_ZSetTB", "MenuItem14", "K1", "K7", "K18", "K19", "K20", "K22"});
  set(p.MeshCount > 0, {"Mnu_COMB", "Mnu_COMA", "Mnu_TSetM", "Mnu_ZSetM", "Mnu_ZSetMP", "MenuItem15",
                        "MenuItem30", "K2", "K8", "K23"});
  set(p.MeshInnerHaulCount > 0, {"Mnu_COMU", "Mnu_TSetMU", "Mnu_ZSetMU", "MenuItem29", "K3", "K9"});
  set(p.BlockCount > 0, {"Mnu_COBB", "Mnu_COBA", "Mnu_TSetB", "Mnu_ZSetB", "Mnu_ZSetBP", "MenuItem16",
                         "MenuItem32", "K4", "K10", "K24"});
  set(p.BlockInnerHaulCount > 0, {"Mnu_COBU", "Mnu_TSetBU", "Mnu_ZSetBU", "MenuItem31", "K5", "K11"});
  set(p.ManualHaulCount > 0, {"Mnu_COS", "MenuItem27"});
  set(p.AutoHaulCount > 0, {"Mnu_COA", "MenuItem28"});
  set(p.ManualHaulCount > 0 || p.AutoHaulCount > 0, {"Mnu_TSetTU", "Mnu_ZSetTU", "Mnu_ZSetTBL", "K6", "K12", "K13"});
  const long long anyHaul = static_cast<long long>(p.MeshInnerHaulCount) + p.BlockInnerHaulCount +
                            p.ManualHaulCount + p.AutoHaulCount;
  set(anyHaul > 0, {"Mnu_TSetTBL", "KJ1"});
  set(p.CarryInCount > 0, {"Mnu_COHI", "MenuItem17"});
  set(p.CarryOutCount > 0, {"Mnu_COHO", "MenuItem18"});
  set(p.AccumulationCount > 0, {"Mnu_COHS", "MenuItem19"});
  set(c.MeshCalcAllowed == 1 && !averageEndArea, {"Mnu_CalMD", "Mnu_CalMU"});
  set(c.BlockCalcAllowed == 1, {"Mnu_CalBT", "Mnu_CalBU"});

  set(true, {"Mnu_CalSC", "Mnu_CalAC", "Mnu_File", "Mnu_Edit", "Mnu_Env", "Mnu_Cal", "Mnu_Undo", "Mnu_Kouku",
             "Mnu_Kekak", "Mnu_TSet", "Mnu_ZSet", "Mnu_Cont", "Mnu_Tool", "Mnu_Help", "Mnu_Save", "Mnu_NSave",
             "Mnu_DspDt", "Mnu_DspSU", "Mnu_DspC", "Mnu_DspOp", "Mnu_DspSo", "Mnu_CsvIn", "Mnu_CIM", "Mnu_CIB",
             "Mnu_CIHI", "Mnu_CIHO", "Mnu_CIHS", "Mnu_CIKP", "Mnu_CIKL", "Mnu_CISP", "Mnu_CISL", "Mnu_CIU",
             "Mnu_CIPP", "Mnu_CIPL", "Mnu_CsvOt", "Mnu_COKP", "Mnu_COKL", "Mnu_COSP", "Mnu_COSL", "Mnu_COU",
             "Mnu_COPP", "Mnu_COPL", "Mnu_TKKk"});
  for (int k = 2; k <= 13; ++k) out.push_back(CommandState{platform::Format("MenuItem%d", k), true});
  for (int k = 20; k <= 26; ++k) out.push_back(CommandState{platform::Format("MenuItem%d", k), true});
  set(true, {"Spd_New", "Spd_Open", "Spd_Save", "SpeedButton1", "Spd_Cin", "Spd_Cout", "Spd_Print", "Spd_Plot",
             "Spd_Help"});
  return out;
}

LoadDisplayCommands DisplayCommandsAfterLoad(Project& p) {
  LoadDisplayCommands out;
  for (const CommandState& s : ComputeMenuStates(p)) {
    if (s.name == "Mnu_DspSU") out.manualHaul = s.enabled;
    if (s.name == "Mnu_DspC") out.contour = s.enabled;
  }
  return out;
}

const std::vector<std::string>& CommandsDisabledDuringPick() {
  static const std::vector<std::string> names{
      "Mnu_File", "Mnu_Edit", "Mnu_DspDt", "Mnu_DspOp", "Mnu_DspSo", "Mnu_CsvIn", "Mnu_CsvOt",
      "Mnu_Env",  "Mnu_Cal",  "Mnu_Undo",  "Mnu_Kouku", "Mnu_Kekak", "Mnu_TSet",  "Mnu_ZSet",
      "Mnu_Cont", "Mnu_Tool", "Mnu_Help",  "Spd_New",   "Spd_Open",  "Spd_Save",  "SpeedButton1",
      "Spd_Cin",  "Spd_Cout", "Spd_Print", "Spd_Plot",  "Spd_Help",  "Cbo_KoukuNo"};
  return names;
}

const std::vector<std::string>& SectionGuardedCommands() {
  static const std::vector<std::string> names{"Mnu_Mesh",  "Mnu_Block", "Mnu_Hanny", "Mnu_Hansy", "Mnu_Sysek",
                                              "Mnu_UndoS", "Mnu_UndoG", "Mnu_KekS",  "Mnu_KekC",  "Mnu_TDChg"};
  return names;
}

}  // namespace brasko
