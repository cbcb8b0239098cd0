// TAboutBox: the version box (ﾍﾙﾌﾟ > ﾊﾞｰｼﾞｮﾝ情報): the product name, the
// platform line, the build's version and the program icon; OK closes it.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace brasko {

// The version the build was made from.
const char* BuildVersion();

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QLabel* ProductName = nullptr;  // "Kelvaro"
  QLabel* Platform = nullptr;     // "for Linux"
  QLabel* Version = nullptr;
  QPushButton* OKButton = nullptr;  // "Ｏ　Ｋ"
};

}  // namespace brasko
