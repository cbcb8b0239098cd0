// The button rows of the editor's forms: an OK-like button and "取り消し" at
// the right; the forms that store with 登録 use "登　　録" (Button1) and
// "取り消し" (Button2).
#pragma once

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <functional>

#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtPlatform.h"

namespace tindel {

// A row of two buttons at the right: `okCaption` (object name `okName`) and
// "取り消し" (`cancelName`).
inline QHBoxLayout* OkCancelRow(QWidget* form, const QString& okCaption, const char* okName, QPushButton*& okButton,
                                const char* cancelName, QPushButton*& cancelButton) {
  okButton = new QPushButton(okCaption, form);
  okButton->setObjectName(okName);
  cancelButton = new QPushButton(QStringLiteral("取り消し"), form);
  cancelButton->setObjectName(cancelName);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(okButton);
  row->addWidget(cancelButton);
  return row;
}

inline QHBoxLayout* RegisterCancelRow(QWidget* form, QPushButton*& registerButton, QPushButton*& cancelButton) {
  return OkCancelRow(form, QStringLiteral("登　　録"), "Button1", registerButton, "Button2", cancelButton);
}

// The last step of building such a form: 登録 runs `store` (after the
// focused field's exit) and Return presses it, 取り消し rejects, and the
// form takes its fixed size, centred on the screen.
inline void FinishRegisterForm(QDialog* form, platform::FormBehaviour* behaviour, QPushButton* registerButton,
                               QPushButton* cancelButton, std::function<void()> store) {
  behaviour->OnOk(registerButton, std::move(store));
  behaviour->OnCancel(cancelButton, [form] { form->reject(); });
  behaviour->SetReturnButton(registerButton);
  form->adjustSize();
  form->setFixedSize(form->sizeHint());
  platform::CentreOnScreen(form);
}

}  // namespace tindel
