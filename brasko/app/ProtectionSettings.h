// The logic of the protection settings dialog (保護条件設定, TFrm_EnvKU): a
// ticked box protects the computed mesh or block volumes from recalculation.
#pragma once

#include <string>

#include "brasko/app/ConditionFields.h"

namespace brasko {

struct Project;

// The explanation under each box for its state.
std::string MeshProtectionText(bool ticked);
std::string BlockProtectionText(bool ticked);

// Btn_OkClick: stores the switches that changed. ModifiedFlag is left
// exactly as it was when nothing changed; a change sets it and asks for the
// menu states to be updated.
ConditionsApplied ApplyProtection(Project& p, bool meshTicked, bool blockTicked);

}  // namespace brasko
