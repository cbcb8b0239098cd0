// TFrm_UndSA (手動運土): fixes the volumes of one manual inter-block haul
// picked on the plan view, layer by layer, and applies it
// (ManualHaulEntry.h holds the working logic). Opened by the manual-haul
// pick mode for the record at SelectedIndex: EditSubMode 0 a new record,
// 1 a correction.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "brasko/app/EditorState.h"
#include "brasko/app/ManualHaulEntry.h"

namespace platform {
class FormBehaviour;
}

namespace brasko {

struct Project;

class TFrm_UndSA : public QDialog {
  Q_OBJECT

 public:
  TFrm_UndSA(Project& project, EditorState& editor, QWidget* parent = nullptr);

  // FormShow, then the modal dialog: kDialogOk after an accepted OK, else
  // kDialogCancel. A haul whose ends are gone is refused with its message
  // before the window opens.
  int Run();

  static constexpr int kRows = 13;  // cut layers 1..13

  QLabel* Label8 = nullptr;            // "工区番号"
  QLineEdit* Edt_KoukuNo = nullptr;    // disabled
  QLabel* Label10 = nullptr;           // "工区番号=0は「全体」を指します。"
  QLabel* Label1 = nullptr;            // "運搬ｸﾞﾙｰﾌﾟ番号"
  QLineEdit* Edt_GroupNo = nullptr;    // disabled
  QLabel* Label2 = nullptr;            // "ｸﾞﾙｰﾌﾟ内運搬順位"
  QLineEdit* Edt_No = nullptr;         // disabled
  QGroupBox* Grp_C = nullptr;          // the source
  QLineEdit* Edt_CNo = nullptr;        // its block number (disabled)
  QLineEdit* Edt_CV = nullptr;         // total haul volume
  QPushButton* Btn_Cal = nullptr;      // "土量配分"
  QGroupBox* Grp_B = nullptr;          // the sink
  QLineEdit* Edt_BNo = nullptr;        // its block number
  QLineEdit* Edt_BV = nullptr;         // what it can take (read-only)
  QGroupBox* GroupBox1 = nullptr;      // "層別の切土量"
  // Row n (1..13) at index n - 1: the layer's label, its current volume
  // Edt_HGn (disabled) and the volume to haul Edt_HUn.
  std::array<QLabel*, kRows> LayerLabel{};
  std::array<QLineEdit*, kRows> Edt_HG{};
  std::array<QLineEdit*, kRows> Edt_HU{};
  QGroupBox* GroupBox2 = nullptr;      // "警告"
  QLabel* Label18 = nullptr;
  QPushButton* Btn_Ok = nullptr;       // "OK"
  QPushButton* Btn_Cancel = nullptr;   // "ｷｬﾝｾﾙ"

  const ManualHaulEntry& entry() const { return entry_; }

  // False when the haul was refused (nothing changed, no window).
  bool FormShow();
  void Btn_CalClick();
  void Btn_OkClick();
  void Btn_CancelClick();
  void FormClose();
  // The handlers of layer row n (1..13).
  void Edt_HUChange(int n);
  void Edt_HUExit(int n);

 protected:
  void done(int result) override;

 private:
  void ShowHaulVolumes();
  void SetText(QLineEdit* edit, const std::string& text);

  Project& project_;
  EditorState& editor_;
  ManualHaulEntry entry_;
  platform::FormBehaviour* form_;
  bool writing_ = false;  // a handler writes a field: its change handler stays quiet
  bool shown_ = false;
};

}  // namespace brasko
