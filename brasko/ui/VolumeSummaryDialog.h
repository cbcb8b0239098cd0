// TFrm_DspSo (総括土量): the volumes of every soil item at each stage of the
// earthwork for one section or the whole site, on one volume basis. It
// changes no project data; every close writes soukatu.csv into the start
// folder with the figures last shown.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <string>

#include "brasko/app/VolumeSummaryTable.h"

namespace platform {
class RadioGroup;
}

namespace brasko {

struct Project;

class TFrm_DspSo : public QDialog {
  Q_OBJECT

 public:
  // folder: where soukatu.csv goes (the start folder).
  TFrm_DspSo(Project& project, std::string folder, QWidget* parent = nullptr);

  QComboBox* Cbo_KoukuNo = nullptr;
  platform::RadioGroup* Rdo_Kubun = nullptr;  // 地山土量, 換算土量, 運搬中土量
  QPushButton* Btn_Ok = nullptr;
  // SummaryCells[column][screen row]; Edt_M1 .. Edt_M19, Edt_MI.., Edt_B.., ...
  std::array<std::array<QLineEdit*, kSummaryScreenRows>, kSummaryColumns> SummaryCells{};
  QLineEdit* Edt_M20 = nullptr;
  QLineEdit* Edt_B20 = nullptr;
  QLineEdit* Edt_Han20 = nullptr;

  const VolumeSummary& summary() const { return summary_; }
  int32_t SummaryVolumeBasis() const { return basis_; }

  void FormShow();
  void Cbo_KoukuNoChange();
  void Rdo_KubunClick();
  void Btn_OkClick();
  void FormClose();
  void FillSummaryTable();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Project& project_;
  std::string folder_;
  VolumeSummary summary_;
  int32_t basis_ = kSummaryConverted;
  SummarySectionList sections_;
  bool filling_ = false;
};

}  // namespace brasko
