// Controls and helpers the condition dialogs share: an editable combo box
// with fixed items, a right-aligned number edit, the red 警告 box, the error
// box, and the hooks through which a dialog asks the main window to redraw
// or to update the menu states.
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "brasko/app/ConditionFields.h"
#include "platform/qt/QtText.h"

class QDialog;
class QPushButton;

namespace platform {
class FormBehaviour;
}

namespace brasko {

struct ConditionsWindowHooks {
  std::function<void()> redrawPlanView;    // RedrawPlanView
  std::function<void()> updateMenuStates;  // UpdateMenuStates
};

using platform::QText;
using platform::StdText;

// An editable combo box whose typed text is never added to its items.
QComboBox* ConditionCombo(QWidget* parent, const char* name, const std::vector<std::string>& items);
// A right-aligned edit for a number.
QLineEdit* NumberEdit(QWidget* parent, const char* name, int width = 80);
// The group box "警告" with its lines in red, each in full.
QGroupBox* WarningBox(QWidget* parent, const std::vector<const char*>& lines);
// The error box ("ｴﾗｰ", exclamation, OK).
void ShowConditionError(const std::string& message);

// The numeric exit rule on an edit: a refused text gets its message and the
// focus stays in the edit (false); an accepted one is written back in the
// field's format.
bool RunNumericExit(QLineEdit* edit, const NumericField& field);
// The combo exit rule on a combo box: the trimmed item, or the message and
// the reset value.
void RunComboExit(QComboBox* combo, const std::vector<std::string>& items, const std::string& reset,
                  const std::string& message);
// The buttons "OK" (Btn_Ok) and "ｷｬﾝｾﾙ" (Btn_Cancel) of a form.
void MakeOkCancel(QWidget* form, QPushButton*& ok, QPushButton*& cancel);
// The last steps of a condition form's constructor: Return presses OK, the
// form takes its natural fixed size and is centred on the screen.
void FinishConditionForm(QDialog* form, platform::FormBehaviour* behaviour, QPushButton* ok);

}  // namespace brasko
