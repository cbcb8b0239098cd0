// The behaviour every dialog form of the programs shares, as the forms were
// designed around it:
//
// - An exit handler runs when focus leaves its control for another control
//   of the same form (Tab, a click, a shortcut), never when a popup opens,
//   a message box or another window takes the focus, or the form closes.
//   While one exit handler runs no exit handler runs again, so a handler may
//   show a message box or put the focus back without firing itself or its
//   neighbour.
// - OK first runs the exit handler of the control that has the focus: Return
//   pressing OK from a field checks and stores that field as leaving it
//   would. A refused field (its handler returned false) stops OK until its
//   text changes or its handler accepts it.
// - Leaving the form without storing (its cancel button, Esc, the close box)
//   never runs an exit handler: focus moving to the cancel button checks
//   nothing, so a refused value never holds the user in the form. Should the
//   focus go on from the cancel button to another control of the form, or OK
//   be pressed, the field left for the cancel button is checked then. A form
//   that is hidden forgets its refused fields.
// - A change handler runs whenever the text changes, typed or set by code
//   (setting the same text again is no change).
// - Return presses the form's Return button only; no other button becomes
//   the default because it has the focus.
//
//   platform::FormBehaviour form(this);
//   form.OnExit(Edt_Scl, [this] { Edt_SclExit(); });
//   form.OnChange(Edt_Scl, [this] { Edt_SclChange(); });
//   form.OnOk(Btn_Ok, [this] { Btn_OkClick(); });
//   form.OnCancel(Btn_Cancel, [this] { Btn_CancelClick(); });
//   form.SetReturnButton(Btn_Ok);        // or nullptr: Return closes nothing
//
// Every handler runs inside GuardCommand.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <set>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace platform {

class FormBehaviour : public QObject {
  Q_OBJECT

 public:
  // Lives as long as the form (its child).
  explicit FormBehaviour(QWidget* form);

  // The exit handler of a control (an edit, a combo box, a check box...).
  // The bool form returns false when it refused the value (it stays in the
  // field); OK then does not go on.
  void OnExit(QWidget* control, std::function<void()> handler);
  void OnExit(QWidget* control, std::function<bool()> handler);
  // The change handler of an edit, or of the text of a combo box.
  void OnChange(QLineEdit* edit, std::function<void()> handler);
  void OnChange(QComboBox* combo, std::function<void()> handler);
  // OK: the focused control's exit handler, then `handler` unless a field
  // stands refused.
  void OnOk(QAbstractButton* ok, std::function<void()> handler);
  // The button that leaves the form without storing (キャンセル, 取り消し).
  void OnCancel(QAbstractButton* cancel, std::function<void()> handler);
  // Any other button.
  void OnClick(QAbstractButton* button, std::function<void()> handler);
  // The button Return presses (nullptr: none). Every push button of the
  // form loses autoDefault, so a focused button never takes Return over.
  void SetReturnButton(QPushButton* button);

  // Runs the exit handler of the control that has the focus in the form
  // (or whose child has it), as leaving it would. False when it refused.
  bool RunFocusedExit();
  // True while an exit handler runs.
  bool InExit() const { return inExit_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Exit {
    std::function<bool()> handler;
    bool refused = false;
  };
  // The registered control that is `w` or holds it.
  QWidget* ControlOf(QWidget* w) const;
  bool RunExit(QWidget* control);
  bool AnyRefused() const;
  // A focus-out of a registered control or cancel button.
  void FocusLeft(QWidget* from);

  QWidget* form_;
  std::map<QWidget*, Exit> exits_;
  std::set<QWidget*> cancels_;
  QPointer<QWidget> pending_;  // the field left for the cancel button, not yet checked
  bool inExit_ = false;
};

}  // namespace platform
