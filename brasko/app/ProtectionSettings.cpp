/*
 * Turns the two protection boxes into the calculation switches and their explanation texts. A
 * ticked box stores 0 in its switch, an unticked one stores 1.
 */
#include "brasko/app/ProtectionSettings.h"

#include "brasko/model/Project.h"

namespace brasko {

std::string MeshProtectionText(bool ticked) {
  return ticked ? "ﾒｯｼｭ土量計算、ﾒｯｼｭ内運土計算を行いません。" : "ﾒｯｼｭ土量計算、ﾒｯｼｭ内運土計算を行います。";
}

std::string BlockProtectionText(bool ticked) {
  return ticked ? "ﾌﾞﾛｯｸ土量計算、ﾌﾞﾛｯｸ内運土計算を行いません。" : "ﾌﾞﾛｯｸ土量計算、ﾌﾞﾛｯｸ内運土計算を行います。";
}

ConditionsApplied ApplyProtection(Project& p, bool meshTicked, bool blockTicked) {
  ConditionsApplied r;
  // The switch says whether calculation is allowed, so it is the inverse of the tick: ticked
  // (protected) gives 0, unticked gives 1.
  const int32_t mesh = meshTicked ? 0 : 1;
  const int32_t block = blockTicked ? 0 : 1;
  if (p.Calc.MeshCalcAllowed != mesh) {
    p.Calc.MeshCalcAllowed = mesh;
    r.changed = true;
  }
  if (p.Calc.BlockCalcAllowed != block) {
    p.Calc.BlockCalcAllowed = block;
    r.changed = true;
  }
  // For example, MeshCalcAllowed stored as 1 with the mesh box unticked, and the block switch
  // equal as well, leaves r.changed false, and nothing here is touched.
  if (r.changed) {
    p.ModifiedFlag = 1;
    r.updateMenus = true;
  }
  return r;
}

}  // namespace brasko
