/*
 * Owns the five condition dialogs, creating each on its first menu click with the shared project
 * and parent. The study, protection and drawing dialogs also get the window hooks. Each click runs
 * its dialog modally and returns the result. Only the soil-layer, study and classification results
 * pass through AfterOk, which rewrites the checklist on OK.
 */
#include "brasko/ui/ConditionDialogs.h"

#include "brasko/io/CheckList.h"
#include "brasko/ui/ClassConditionsDialog.h"
#include "brasko/ui/DrawingConditionsDialog.h"
#include "brasko/ui/ProtectionDialog.h"
#include "brasko/ui/SoilLayerConditionsDialog.h"
#include "brasko/ui/StudyConditionsDialog.h"

namespace brasko {

ConditionDialogs::ConditionDialogs(Project& project, QWidget* parent, ConditionsWindowHooks hooks,
                                   std::function<std::string()> startFolder)
    : project_(project), parent_(parent), hooks_(std::move(hooks)), startFolder_(std::move(startFolder)) {}

// Defined here, where the dialog headers are included, because the unique_ptr members need
// complete types to destroy them.
ConditionDialogs::~ConditionDialogs() = default;

// Only result 1 (OK) writes the checklist. Without a startFolder_ function the folder passed is an
// empty string.
int ConditionDialogs::AfterOk(int result) {
  if (result == 1) WriteCheckList(project_, startFolder_ ? startFolder_() : std::string());
  return result;
}

int ConditionDialogs::Mnu_EnvDoClick() {
  if (!envDo_) envDo_ = std::make_unique<TFrm_EnvDo>(project_, parent_);
  return AfterOk(envDo_->exec());
}

int ConditionDialogs::Mnu_EnvKeClick() {
  if (!envKe_) {
    envKe_ = std::make_unique<TFrm_EnvKe>(project_, parent_);
    envKe_->SetWindowHooks(hooks_);
  }
  return AfterOk(envKe_->exec());
}

int ConditionDialogs::Mnu_EnvUClick() {
  if (!envKU_) {
    envKU_ = std::make_unique<TFrm_EnvKU>(project_, parent_);
    envKU_->SetWindowHooks(hooks_);
  }
  // The protection result skips AfterOk, so OK here does not rewrite the checklist.
  return envKU_->exec();
}

int ConditionDialogs::Mnu_EnvBClick() {
  if (!envB_) envB_ = std::make_unique<TFrm_EnvB>(project_, parent_);
  return AfterOk(envB_->exec());
}

int ConditionDialogs::Mnu_EnvZClick() {
  if (!envZ_) {
    envZ_ = std::make_unique<TFrm_EnvZ>(project_, parent_);
    envZ_->SetWindowHooks(hooks_);
  }
  // Like protection, the drawing result is returned without a checklist rewrite.
  return envZ_->exec();
}

}  // namespace brasko
