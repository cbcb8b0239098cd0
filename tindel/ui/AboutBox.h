// TAboutBox (ﾊﾞｰｼﾞｮﾝ情報): the editor's version box.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace tindel {

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QLabel* ProgramIcon = nullptr;
  QLabel* ProductName = nullptr;  // "Kelvaro"
  QLabel* Version = nullptr;      // "(Version 1.2.11)"
  QLabel* Copyright = nullptr;    // "for Linux"
  QLabel* Comments = nullptr;     // "横断編集プログラム"
  QPushButton* OKButton = nullptr;
};

}  // namespace tindel
