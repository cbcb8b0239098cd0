// The button row of the editor's forms that store with 登録: "登　　録"
// (Button1) and "取り消し" (Button2) at the right.
#pragma once

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <functional>

#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtPlatform.h"

namespace tindel {

inline QHBoxLayout* RegisterCancelRow(QWidget* form, QPushButton*& registerButton, QPushButton*& cancelButton) {
  registerButton = new QPushButton(QStringLiteral("登　　録"), form);
  registerButton->setObjectName("Button1");
  cancelButton = new QPushButton(QStringLiteral("取り消し"), form);
  cancelButton->setObjectName("Button2");
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(registerButton);
  row->addWidget(cancelButton);
  return row;
}

// The last step of building such a form: 登録 runs `store` (after the
// focused field's exit) and Return presses it, 取り消し rejects, and the
// form takes its fixed size, centred on the screen.
inline void FinishRegisterForm(QDialog* form, platform::FormBehaviour* behaviour, QPushButton* registerButton,
                               QPushButton* cancelButton, std::function<void()> store) {
  behaviour->OnOk(registerButton, std::move(store));
  behaviour->OnClick(cancelButton, [form] { form->reject(); });
  behaviour->SetReturnButton(registerButton);
  form->adjustSize();
  form->setFixedSize(form->sizeHint());
  platform::CentreOnScreen(form);
}

}  // namespace tindel
