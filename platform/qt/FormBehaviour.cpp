/*
 * Decides from focus-out events of registered controls and cancel buttons, and from the form's
 * Hide event, when an exit handler runs. RunExit runs every handler: inExit_ blocks nesting, and
 * the result becomes the control's refused flag. pending_ holds a field whose check was put off
 * because the focus went to a cancel button. OK, or the focus moving on from that button, checks
 * it later.
 */
#include "platform/qt/FormBehaviour.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

#include "platform/core/CommandGuard.h"

namespace platform {

FormBehaviour::FormBehaviour(QWidget* form) : QObject(form), form_(form) { form_->installEventFilter(this); }

void FormBehaviour::OnExit(QWidget* control, std::function<void()> handler) {
  // The void handler is wrapped to always accept, so it never marks its field refused.
  OnExit(control, std::function<bool()>([h = std::move(handler)] {
           h();
           return true;
         }));
}

void FormBehaviour::OnExit(QWidget* control, std::function<bool()> handler) {
  // Registering again replaces the handler and clears any refusal.
  exits_[control] = Exit{std::move(handler), false};
  control->installEventFilter(this);
  // A refused field stands refused until its text changes or it is left
  // again with a value its handler accepts.
  auto clearRefusal = [this, control] {
    if (auto it = exits_.find(control); it != exits_.end()) it->second.refused = false;
  };
  if (auto* edit = qobject_cast<QLineEdit*>(control)) connect(edit, &QLineEdit::textChanged, this, clearRefusal);
  if (auto* combo = qobject_cast<QComboBox*>(control))
    connect(combo, &QComboBox::currentTextChanged, this, clearRefusal);
  // Erasing the entry keeps a destroyed control out of ControlOf and AnyRefused.
  connect(control, &QObject::destroyed, this, [this, control] { exits_.erase(control); });
}

void FormBehaviour::OnChange(QLineEdit* edit, std::function<void()> handler) {
  connect(edit, &QLineEdit::textChanged, this, [h = std::move(handler)] { GuardCommand(h); });
}

void FormBehaviour::OnChange(QComboBox* combo, std::function<void()> handler) {
  connect(combo, &QComboBox::currentTextChanged, this, [h = std::move(handler)] { GuardCommand(h); });
}

void FormBehaviour::OnOk(QAbstractButton* ok, std::function<void()> handler) {
  connect(ok, &QAbstractButton::clicked, this, [this, h = std::move(handler)] {
    // The fresh result of the focused field counts first; any other field still refused also
    // blocks the handler.
    if (!RunFocusedExit() || AnyRefused()) return;
    GuardCommand(h);
  });
}

void FormBehaviour::OnCancel(QAbstractButton* cancel, std::function<void()> handler) {
  cancels_.insert(cancel);
  cancel->installEventFilter(this);
  connect(cancel, &QObject::destroyed, this, [this, cancel] { cancels_.erase(cancel); });
  OnClick(cancel, std::move(handler));
}

void FormBehaviour::OnClick(QAbstractButton* button, std::function<void()> handler) {
  connect(button, &QAbstractButton::clicked, this, [h = std::move(handler)] { GuardCommand(h); });
}

void FormBehaviour::SetReturnButton(QPushButton* button) {
  for (QPushButton* b : form_->findChildren<QPushButton*>()) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  if (button) button->setDefault(true);
}

QWidget* FormBehaviour::ControlOf(QWidget* w) const {
  // Climbs the parents up to the form, so a focused child such as a combo box's inner edit finds
  // its registered control.
  for (; w && w != form_; w = w->parentWidget())
    if (exits_.count(w)) return w;
  return nullptr;
}

bool FormBehaviour::RunExit(QWidget* control) {
  const auto it = exits_.find(control);
  // A control with no handler, or a call made while a handler runs, counts as accepted and runs
  // nothing.
  if (it == exits_.end() || inExit_) return true;
  inExit_ = true;
  bool accepted = true;
  const std::function<bool()> handler = it->second.handler;  // the handler may re-register
  GuardCommand([&] { accepted = handler(); });
  inExit_ = false;
  // Looked up again because the handler may have erased the entry while it ran.
  const auto after = exits_.find(control);
  if (after != exits_.end()) after->second.refused = !accepted;
  return accepted;
}

bool FormBehaviour::RunFocusedExit() {
  // A field left for the cancel button is checked first, and its refusal ends OK before the
  // focused control's exit runs.
  if (QWidget* left = pending_.data()) {
    pending_ = nullptr;
    if (!RunExit(left)) return false;
  }
  QWidget* control = ControlOf(form_->focusWidget());
  return control ? RunExit(control) : true;
}

bool FormBehaviour::AnyRefused() const {
  for (const auto& [control, exit] : exits_)
    if (exit.refused) return true;
  return false;
}

bool FormBehaviour::eventFilter(QObject* watched, QEvent* event) {
  if (watched == form_) {
    if (event->type() == QEvent::Hide) {
      // The form was left: whatever it refused is forgotten with it.
      pending_ = nullptr;
      for (auto& [control, exit] : exits_) exit.refused = false;
    }
    return false;
  }
  if (event->type() != QEvent::FocusOut) return false;
  auto* from = qobject_cast<QWidget*>(watched);
  if (!from || (!exits_.count(from) && !cancels_.count(from))) return false;
  switch (static_cast<QFocusEvent*>(event)->reason()) {
    case Qt::ActiveWindowFocusReason:  // another window (a message box) took the focus
    case Qt::PopupFocusReason:         // a drop-down list or menu opened
    case Qt::MenuBarFocusReason:
      return false;
    default:
      break;
  }
  // Closing the form, or focus that went to another window, is no exit.
  if (!form_->isVisible()) return false;
  if (QWidget* next = QApplication::focusWidget(); next && next->window() != form_->window()) return false;
  FocusLeft(from);
  return false;
}

void FormBehaviour::FocusLeft(QWidget* from) {
  QWidget* next = QApplication::focusWidget();
  if (next && cancels_.count(next)) {
    // On the way out: nothing is checked unless the focus goes on.
    if (exits_.count(from)) pending_ = from;
    return;
  }
  if (cancels_.count(from)) {
    QWidget* left = pending_.data();
    pending_ = nullptr;
    // Returning to the pending field itself, or to a child of it, skips the check; going anywhere
    // else runs it now.
    if (left && ControlOf(next) != left) RunExit(left);
    return;
  }
  pending_ = nullptr;
  RunExit(from);
}

}  // namespace platform
