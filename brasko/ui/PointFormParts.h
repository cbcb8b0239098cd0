// The parts the small number forms of the plan view share (座標入力,
// 工区登録 / 枠登録): the red 警告 box and the OK / ｷｬﾝｾﾙ row wired to the
// form behaviour, Return pressing OK.
#pragma once

#include <functional>

class QDialog;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace platform {
class FormBehaviour;
}

namespace brasko {

struct PointFormParts {
  QGroupBox* warningBox = nullptr;  // GroupBox1 "警告", red
  QLabel* warning = nullptr;        // Label3, word-wrapped
  QPushButton* ok = nullptr;        // Btn_Ok
  QPushButton* cancel = nullptr;    // Btn_Cancel
  QHBoxLayout* buttons = nullptr;   // the two buttons, right-aligned
};

// Makes the parts on `form` and connects OK and ｷｬﾝｾﾙ; the form is centred.
PointFormParts MakePointFormParts(QDialog* form, platform::FormBehaviour* behaviour, std::function<void()> ok,
                                  std::function<void()> cancel);

}  // namespace brasko
