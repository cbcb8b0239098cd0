// TCont_Draw (コンタ図): writes the contour or cut/fill map of every drawing
// frame and hands the files to the plotter (ContourDrawing.h). Opened from
// 図面設定 > ｺﾝﾀ図 and the drawings pop-up. Closing deletes the files it
// wrote and stores the 作図枠 boxes.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <string>

#include "common/PlotRun.h"

namespace platform {
class FormBehaviour;
}

namespace brasko {

struct Project;

class TCont_Draw : public QDialog {
  Q_OBJECT

 public:
  // startFolder: where the plot files and DirPath2.inf go (absolute).
  TCont_Draw(Project& project, const std::string& startFolder, QWidget* parent = nullptr);

  QGroupBox* GroupBox1 = nullptr;   // 作図枠
  QCheckBox* CheckBox17 = nullptr;  // 格子点
  QCheckBox* CheckBox18 = nullptr;  // ﾒｯｼｭ境界
  QCheckBox* CheckBox19 = nullptr;  // ﾌﾞﾛｯｸ境界
  QPushButton* Btn_Ok = nullptr;      // 作　　図
  QPushButton* Btn_Cancel = nullptr;  // 戻　　る

 public slots:
  void FormShow();
  void Btn_OkClick();
  void FormClose();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  Project& project_;
  kelvaro::PlotRunFiles files_;
  platform::FormBehaviour* form_;
};

}  // namespace brasko
