// TFrm_MKyse (土量の強制変更): overwrites the total cut and the total fill of
// the section shown (or of the whole site) with typed values; the block
// volumes after the block-internal haul are scaled to follow them
// (ForcedChange.h). Opened modally by the tool menu's 土量変更.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace platform {
class FormBehaviour;
}

namespace brasko {

struct Project;

class TFrm_MKyse : public QDialog {
  Q_OBJECT

 public:
  explicit TFrm_MKyse(Project& project, QWidget* parent = nullptr);

  // What OK calls after storing the change: the main window's RedrawPlanView.
  void SetRedrawPlanView(std::function<void()> fn) { redrawPlanView_ = std::move(fn); }

  QLabel* Label6 = nullptr;         // "工区番号"
  QLineEdit* Edt_KoukuNo = nullptr;  // the section shown (disabled)
  QLabel* Label7 = nullptr;         // "工区番号=0は「全体」を指します。"
  QLabel* Label1 = nullptr;         // column "現在"
  QLabel* Label2 = nullptr;         // column "修正後"
  QLabel* Label3 = nullptr;         // "全切土量"
  QLabel* Label4 = nullptr;         // "全盛土量"
  QLabel* Label5 = nullptr;         // "切 盛 差"
  QLineEdit* Edt_KiriP = nullptr;   // current cut (read-only)
  QLineEdit* Edt_MoriP = nullptr;   // current fill (read-only)
  QLineEdit* Edt_KiMoP = nullptr;   // current cut - fill (read-only)
  QLineEdit* Edt_KiriA = nullptr;   // corrected cut
  QLineEdit* Edt_MoriA = nullptr;   // corrected fill
  QLineEdit* Edt_KiMoA = nullptr;   // corrected cut - fill (read-only)
  QGroupBox* GroupBox1 = nullptr;   // "警告"
  QLabel* Label11 = nullptr;
  QLabel* Label12 = nullptr;
  QPushButton* Btn_Ok = nullptr;      // "OK"
  QPushButton* Btn_Cancel = nullptr;  // "ｷｬﾝｾﾙ"

 public slots:
  void FormShow();
  // The change handler of both Edt_KiriA and Edt_MoriA.
  void Edt_KiriAChange();
  void Edt_KiriAExit();
  void Edt_MoriAExit();
  void Btn_OkClick();
  void Btn_CancelClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void RewriteTotal(QLineEdit* edit);

  Project& project_;
  std::function<void()> redrawPlanView_;
  platform::FormBehaviour* form_;
};

}  // namespace brasko
