// ブロック間運土一覧表 (TAT_Table): the items, volume basis, haul kind and
// sizes of the haul table, the table size they give, and 作図 / 戻る. No
// preview: the sheets go to the plotter and are deleted once it returns.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "brasko/app/HaulTableSettings.h"
#include "common/FileLocations.h"
#include "common/PlotRun.h"
#include "platform/qt/RadioGroup.h"

namespace platform {
class FormBehaviour;
}

namespace brasko {

struct Project;

class TAT_Table : public QDialog {
  Q_OBJECT

 public:
  TAT_Table(Project& project, kelvaro::FileLocations& locations, QWidget* parent = nullptr);
  ~TAT_Table() override;

  QCheckBox* CheckBox14 = nullptr;  // 運搬土量
  QCheckBox* CheckBox20 = nullptr;  // 運搬距離
  QCheckBox* CheckBox21 = nullptr;  // 運搬勾配
  QCheckBox* CheckBox22 = nullptr;  // 仕 事 量
  platform::RadioGroup* RadioGroup2 = nullptr;  // 土量の種別
  platform::RadioGroup* RadioGroup1 = nullptr;  // 運土種別
  QLineEdit* Edit1 = nullptr;  // データ桁数/項目
  QLineEdit* Edit2 = nullptr;  // 文字サイズ
  QLineEdit* Edit3 = nullptr;  // 表 間 隔
  QLineEdit* Edit4 = nullptr;  // 行　　数
  QLineEdit* Edit5 = nullptr;  // 最大列数
  QLabel* Label18 = nullptr;   // 縦
  QLabel* Label19 = nullptr;   // 横
  QLabel* Label21 = nullptr;   // mm/列
  QPushButton* Button3 = nullptr;
  QPushButton* Button4 = nullptr;

  AtTableControls Controls() const;
  kelvaro::PlotRunResult LastRunResult() const { return lastResult_; }
  bool HasRun() const { return hasRun_; }

 public slots:
  void OnCheck();
  void Button3Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  Project& project_;
  kelvaro::FileLocations& locations_;
  platform::FormBehaviour* form_;
  std::unique_ptr<kelvaro::PlotRunFiles> files_;
  kelvaro::PlotRunResult lastResult_ = kelvaro::PlotRunResult::kFailed;
  bool hasRun_ = false;
  bool closing_ = false;
  bool showing_ = false;
};

}  // namespace brasko
