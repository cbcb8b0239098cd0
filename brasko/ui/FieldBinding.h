// Binds the edits of a record dialog to the text fields of its GUI-free
// presenter: Pull copies what the user typed into the presenter before a
// handler, Push shows what the handler left (only texts that differ are set,
// so a change handler runs only for a real change).
#pragma once

#include <QLineEdit>
#include <functional>
#include "platform/qt/FormBehaviour.h"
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

inline QString QText(const std::string& s) { return QString::fromStdString(s); }

}  // namespace brasko
