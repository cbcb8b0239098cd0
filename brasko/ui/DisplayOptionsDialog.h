// TFrm_DspOp (表示条件（ｵﾌﾟｼｮﾝ）): the layer, scale, section, manual-haul group
// and display switches of the plan view in one dialog (logic in
// brasko/app/DisplayOptions.h). Opened modally by 表示 > ｵﾌﾟｼｮﾝ; OK stores
// what changed and hands the main window what it must show.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "brasko/app/DisplayOptions.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace platform {
class FormBehaviour;
}

namespace brasko {

struct Project;

class TFrm_DspOp : public QDialog {
  Q_OBJECT

 public:
  explicit TFrm_DspOp(Project& project, QWidget* parent = nullptr);

  // What OK calls after storing: the main window sets the display kind and
  // its section box from the result and redraws when something changed.
  void SetApplyToWindow(std::function<void(const DisplayOptionsResult&)> fn) { applyToWindow_ = std::move(fn); }

  // The item of 種類 selected (-1 none) and selecting one.
  int LayerIndex() const;
  void SetLayerIndex(int index);

  QGroupBox* Rdo_Syurui = nullptr;  // "種類"
  std::array<QRadioButton*, 10> Rdo_SyuruiItems{};
  QLabel* Lbl_Scl = nullptr;        // "表示ｽｹｰﾙ(m/pixel)"
  QLineEdit* Edt_Scl = nullptr;
  QSlider* TrackBar1 = nullptr;     // 100 x log10(scale), -100..200
  QLabel* Lbl_SclMin = nullptr;     // "0.10"
  QLabel* Lbl_SclMax = nullptr;     // "100.00"
  QLabel* Lbl_KoukuNo = nullptr;    // "工区番号"
  QComboBox* Cbo_KoukuNo = nullptr;
  QLabel* Lbl_GroupNo = nullptr;    // "ﾌﾞﾛｯｸ間手動運土表示ｸﾞﾙｰﾌﾟ番号"
  QComboBox* Cbo_GroupNo = nullptr;
  QFrame* Pnl_PntDsp = nullptr;
  QCheckBox* Chk_PntDsp = nullptr;  // "点番号表示"
  QGroupBox* Grp_Grid = nullptr;    // "ｸﾞﾘｯﾄﾞ"
  QCheckBox* Chk_Koshi = nullptr;   // "格子点ｸﾞﾘｯﾄﾞ"
  QCheckBox* Chk_KoukuB = nullptr;  // "工区境界線"
  QCheckBox* Chk_Syogai = nullptr;  // "障害線"
  QCheckBox* Chk_Ukai = nullptr;    // "迂回点"
  QCheckBox* Chk_MBG = nullptr;     // "ﾒｯｼｭ境界ｸﾞﾘｯﾄﾞ"
  QCheckBox* Chk_BBG = nullptr;     // "ﾌﾞﾛｯｸ境界ｸﾞﾘｯﾄﾞ"
  QCheckBox* Chk_DrwF = nullptr;    // "作図枠"
  QPushButton* Btn_Ok = nullptr;      // "OK"
  QPushButton* Btn_Cancel = nullptr;  // "ｷｬﾝｾﾙ"

  void FormShow();
  void Rdo_SyuruiClick();
  void TrackBar1Change();
  void Edt_SclChange();
  bool Edt_SclExit();
  void Cbo_KoukuNoExit();
  void Cbo_GroupNoExit();
  void Btn_OkClick();
  void Btn_CancelClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::array<QCheckBox*, 7> GridBoxes() const;
  // Show steps 4 to 6 for the dialog's section: group availability, the
  // visibility of the group controls and the group list.
  void ShowGroupChoice(bool rebuildList);

  Project& project_;
  platform::FormBehaviour* form_;
  QButtonGroup* layers_ = nullptr;
  std::function<void(const DisplayOptionsResult&)> applyToWindow_;
  DisplayOptionsShown shown_;
  int32_t section_ = 0;
  bool groupAvailable_ = false;
};

}  // namespace brasko
