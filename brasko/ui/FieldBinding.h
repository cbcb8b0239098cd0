// Binds the edits of a record dialog to the text fields of its GUI-free
// presenter: Pull copies what the user typed into the presenter before a
// handler, Push shows what the handler left (only texts that differ are set,
// so a change handler runs only for a real change).
#pragma once

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtText.h"
#include <QString>
#include <string>
#include <utility>
#include <vector>

namespace brasko {

class FieldBinding {
 public:
  void Bind(QLineEdit* edit, std::string* text, bool* enabled = nullptr) { items_.push_back({edit, text, enabled}); }

  void Pull() const {
    for (const Item& i : items_) *i.text = i.edit->text().toStdString();
  }
  void Push() const {
    for (const Item& i : items_) {
      const QString t = QString::fromStdString(*i.text);
      if (i.edit->text() != t) i.edit->setText(t);
      if (i.enabled) i.edit->setEnabled(*i.enabled);
    }
  }

 private:
  struct Item {
    QLineEdit* edit;
    std::string* text;
    bool* enabled;
  };
  std::vector<Item> items_;
};

// An exit handler that may refuse its value.
inline void OnExitChecked(platform::FormBehaviour& form, QWidget* control, std::function<bool()> handler) {
  form.OnExit(control, std::move(handler));
}

using platform::QText;

// A right-aligned edit for a number, named as the form names it.
inline QLineEdit* NumberEdit(QWidget* parent, const QString& name, int width = 110) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setAlignment(Qt::AlignRight);
  e->setFixedWidth(width);
  return e;
}

// The bottom row of a record dialog: the red delete question on the left,
// Btn_Ok ("OK") and Btn_Cancel ("ｷｬﾝｾﾙ") on the right.
inline QHBoxLayout* OkCancelRow(QWidget* form, QLabel* message, QPushButton*& ok, QPushButton*& cancel) {
  ok = new QPushButton(QStringLiteral("OK"), form);
  ok->setObjectName(QStringLiteral("Btn_Ok"));
  cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), form);
  cancel->setObjectName(QStringLiteral("Btn_Cancel"));
  auto* row = new QHBoxLayout;
  if (message) row->addWidget(message);
  row->addStretch(1);
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

}  // namespace brasko
