// TKH_Dist (格子点間隔の変更): resamples the grid of points at a new
// interval, a whole multiple or a whole fraction of the current one, around
// a reference grid point. 計算 writes the new grid to KH_DIST.CSV in the
// start folder; 確定 replaces the grid points by it after a question.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <string>

#include "brasko/app/GridIntervalChange.h"

namespace platform {
class FormBehaviour;
}

namespace brasko {

struct Project;

class TKH_Dist : public QDialog {
  Q_OBJECT

 public:
  TKH_Dist(Project& project, const std::string& startFolder, QWidget* parent = nullptr);

  // The main window's SetDisplayMode and RedrawPlanView, used after 確定.
  void SetDisplayFunctions(std::function<void(int32_t)> setDisplayMode, std::function<void()> redraw) {
    setDisplayMode_ = std::move(setDisplayMode);
    redraw_ = std::move(redraw);
  }

  QLineEdit* Edit_i_old = nullptr;
  QLineEdit* Edit_j_old = nullptr;
  QLineEdit* Edit_pnt_old = nullptr;
  QLineEdit* Edit_i_new = nullptr;
  QLineEdit* Edit_j_new = nullptr;
  QLineEdit* Edit_pnt_new = nullptr;
  QLineEdit* Edit_i_kijun = nullptr;
  QLineEdit* Edit_j_kijun = nullptr;
  QPushButton* Button3 = nullptr;  // "計算"
  QPushButton* Button1 = nullptr;  // "確　　定"
  QPushButton* Button2 = nullptr;  // "取り消し"
  QPlainTextEdit* Memo1 = nullptr;

 public slots:
  void FormShow();
  void Edit_i_kijunChange();
  void Edit_i_kijunExit();
  void Button3Click();
  void Button1Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Project& project_;
  GridIntervalChange change_;
  std::function<void(int32_t)> setDisplayMode_;
  std::function<void()> redraw_;
  platform::FormBehaviour* form_;
};

}  // namespace brasko
