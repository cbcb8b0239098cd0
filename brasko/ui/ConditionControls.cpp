/*
 * Builds the widgets the condition dialogs share and applies the field rules to them.
 * RunNumericExit and RunComboExit pass a widget's text to the NumericExit and ComboExit rules.
 * They show the error box when a rule refuses the text and write the rule's text back.
 * MakeOkCancel and FinishConditionForm bracket a form's constructor: the buttons are created
 * first, and sizing and centring come last.
 */
#include "brasko/ui/ConditionControls.h"

#include <QLabel>
#include <QVBoxLayout>

#include <QDialog>
#include <QPushButton>

#include "platform/core/MessageBox.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtPlatform.h"

namespace brasko {

QComboBox* ConditionCombo(QWidget* parent, const char* name, const std::vector<std::string>& items) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(true);
  // NoInsert keeps typed text as edit text only; the item list stays fixed.
  c->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string& item : items) c->addItem(QText(item));
  return c;
}

QLineEdit* NumberEdit(QWidget* parent, const char* name, int width) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setAlignment(Qt::AlignRight);
  // The width is fixed; callers pass none for the default of 80.
  e->setFixedWidth(width);
  return e;
}

QGroupBox* WarningBox(QWidget* parent, const std::vector<const char*>& lines) {
  auto* box = new QGroupBox(QStringLiteral("警告"), parent);
  box->setObjectName(QStringLiteral("Grp_Warning"));
  auto* layout = new QVBoxLayout(box);
  // Each line becomes its own red label, in the order given.
  for (const char* line : lines) {
    auto* l = new QLabel(QString::fromUtf8(line), box);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(pal);
    layout->addWidget(l);
  }
  return box;
}

void ShowConditionError(const std::string& message) {
  platform::ShowMessage(message, platform::kCaptionError, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

// On refusal the text is left as typed so the user can correct it. On acceptance the edit shows
// the rule's text in the field's format.
bool RunNumericExit(QLineEdit* edit, const NumericField& field) {
  const NumericExitResult r = NumericExit(StdText(edit->text()), field);
  if (!r.accepted) {
    ShowConditionError(r.message);
    edit->setFocus(Qt::OtherFocusReason);
    return false;
  }
  edit->setText(QText(r.text));
  return true;
}

void RunComboExit(QComboBox* combo, const std::vector<std::string>& items, const std::string& reset,
                  const std::string& message) {
  const ComboExitResult r = ComboExit(StdText(combo->currentText()), items, reset);
  // A refused entry shows its message first; the text is then replaced by the reset value the rule
  // returns.
  if (r.refused) ShowConditionError(message);
  // The edit text is only set when it differs from what the combo already shows.
  if (QText(r.text) != combo->currentText()) combo->setEditText(QText(r.text));
}

void MakeOkCancel(QWidget* form, QPushButton*& ok, QPushButton*& cancel) {
  ok = new QPushButton(QStringLiteral("OK"), form);
  ok->setObjectName(QStringLiteral("Btn_Ok"));
  cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), form);
  cancel->setObjectName(QStringLiteral("Btn_Cancel"));
  for (QPushButton* b : {ok, cancel}) b->setMinimumWidth(90);
}

// The size is fixed from the hint after adjustSize, and centring comes last so it uses that final
// size.
void FinishConditionForm(QDialog* form, platform::FormBehaviour* behaviour, QPushButton* ok) {
  behaviour->SetReturnButton(ok);
  form->adjustSize();
  form->setFixedSize(form->sizeHint());
  platform::CentreOnScreen(form);
}

}  // namespace brasko
