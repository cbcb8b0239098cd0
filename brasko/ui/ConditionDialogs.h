// The five dialogs of the 条件設定 menu, made on first use and kept for the
// run (a dialog keeps its state between showings, the classification tab
// for one). After OK the soil-layer, study and classification dialogs
// rewrite checklist.txt in the start folder.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "brasko/ui/ConditionControls.h"

namespace brasko {

struct Project;
class TFrm_EnvB;
class TFrm_EnvDo;
class TFrm_EnvKe;
class TFrm_EnvKU;
class TFrm_EnvZ;

class ConditionDialogs {
 public:
  // startFolder: where checklist.txt goes (ends in a separator).
  ConditionDialogs(Project& project, QWidget* parent, ConditionsWindowHooks hooks,
                   std::function<std::string()> startFolder);
  ~ConditionDialogs();

  // Each shows its dialog modally and returns the modal result (1 OK, 2 Cancel).
  int Mnu_EnvDoClick();  // 土層条件
  int Mnu_EnvKeClick();  // 検討条件
  int Mnu_EnvUClick();   // 保護条件
  int Mnu_EnvBClick();   // 分類条件
  int Mnu_EnvZClick();   // 作図条件

 private:
  int AfterOk(int result);

  Project& project_;
  QWidget* parent_;
  ConditionsWindowHooks hooks_;
  std::function<std::string()> startFolder_;
  std::unique_ptr<TFrm_EnvDo> envDo_;
  std::unique_ptr<TFrm_EnvKe> envKe_;
  std::unique_ptr<TFrm_EnvKU> envKU_;
  std::unique_ptr<TFrm_EnvB> envB_;
  std::unique_ptr<TFrm_EnvZ> envZ_;
};

}  // namespace brasko
