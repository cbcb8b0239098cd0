/*
 * Builds the modal dialog for one classification row: a from/to distance pair and a weight
 * coefficient in a grid, a red question label, and OK/Cancel. Prepare must run before each
 * showing: it fills the edits, one decimal for the distances and two for the weight, and stores
 * the mode that FormShow reads to choose the focus. Each edit runs its field's numeric exit rule
 * when left, and OK runs all three again before accepting. Row then reads the accepted texts back
 * through the same field rules.
 */
#include "brasko/ui/ClassRowDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "brasko/ui/ConditionControls.h"
#include "platform/core/CommandGuard.h"
#include "platform/core/Format.h"
#include "platform/qt/FormBehaviour.h"

namespace brasko {

TFrm_EnvBI::TFrm_EnvBI(QWidget* parent) : QDialog(parent), form_(new platform::FormBehaviour(this)) {
  setObjectName(QStringLiteral("Frm_EnvBI"));
  setWindowTitle(QStringLiteral("分類条件入力"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  Lbl_Bunrui = new QLabel(QStringLiteral("分類距離(ｍ)"), this);
  Lbl_Bunrui->setObjectName(QStringLiteral("Lbl_Bunrui"));
  Edt_From = NumberEdit(this, "Edt_From");
  Lbl_From = new QLabel(QStringLiteral("～"), this);
  Edt_To = NumberEdit(this, "Edt_To");
  Lbl_Keisu = new QLabel(QStringLiteral("重み付け係数"), this);
  Edt_Keisu = NumberEdit(this, "Edt_Keisu");
  // The question label is shown only in delete mode (mode 2); Prepare switches it on each showing.
  Lbl_Msg = new QLabel(QString::fromUtf8(kClassDeleteQuestion), this);
  Lbl_Msg->setObjectName(QStringLiteral("Lbl_Msg"));
  QPalette pal = Lbl_Msg->palette();
  pal.setColor(QPalette::WindowText, Qt::red);
  Lbl_Msg->setPalette(pal);
  MakeOkCancel(this, Btn_Ok, Btn_Cancel);

  auto* grid = new QGridLayout;
  grid->addWidget(Lbl_Bunrui, 0, 0);
  grid->addWidget(Edt_From, 0, 1);
  grid->addWidget(Lbl_From, 0, 2, Qt::AlignCenter);
  grid->addWidget(Edt_To, 0, 3);
  grid->addWidget(Lbl_Keisu, 1, 0);
  grid->addWidget(Edt_Keisu, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Btn_Ok);
  buttons->addWidget(Btn_Cancel);
  auto* main = new QVBoxLayout(this);
  main->addLayout(grid);
  main->addWidget(Lbl_Msg);
  main->addLayout(buttons);
  // Tab runs From, To, weight, OK, Cancel, matching the grid's reading order.
  setTabOrder(Edt_From, Edt_To);
  setTabOrder(Edt_To, Edt_Keisu);
  setTabOrder(Edt_Keisu, Btn_Ok);
  setTabOrder(Btn_Ok, Btn_Cancel);

  // The lambdas return the check result to form_, so a refused text reports false from its exit
  // hook.
  form_->OnExit(Edt_From, std::function<bool()>([this] { return Edt_FromExit(); }));
  form_->OnExit(Edt_To, std::function<bool()>([this] { return Edt_ToExit(); }));
  form_->OnExit(Edt_Keisu, std::function<bool()>([this] { return Edt_KeisuExit(); }));
  form_->OnOk(Btn_Ok, [this] { Btn_OkClick(); });
  form_->OnCancel(Btn_Cancel, [this] { Btn_CancelClick(); });
  // This comes after every widget and layout is added, because it fixes the size to the finished
  // layout's hint.
  FinishConditionForm(this, form_, Btn_Ok);
}

// For example, a row of 10 to 20 with weight 0.5 shows "10.0", "20.0" and "0.50".
void TFrm_EnvBI::Prepare(const std::string& caption, const ClassRow& row, int mode) {
  mode_ = mode;
  Lbl_Bunrui->setText(QText(caption));
  Edt_From->setText(QText(platform::Format("%.1f", row.from)));
  Edt_To->setText(QText(platform::Format("%.1f", row.to)));
  Edt_Keisu->setText(QText(platform::Format("%.2f", row.weight)));
  Lbl_Msg->setVisible(mode == 2);
  // In add (0) and correct (1) the edits stay editable; in delete they show the row but cannot be
  // changed.
  for (QLineEdit* e : {Edt_From, Edt_To, Edt_Keisu}) e->setEnabled(mode != 2);
}

// Each value is parsed by NumericExit with the same field definition as the exit checks, and only
// its value is used. It is meant for after OK, when every text has passed.
ClassRow TFrm_EnvBI::Row() const {
  ClassRow r;
  r.from = NumericExit(StdText(Edt_From->text()), ClassFromField()).value;
  r.to = NumericExit(StdText(Edt_To->text()), ClassToField()).value;
  r.weight = NumericExit(StdText(Edt_Keisu->text()), ClassWeightField()).value;
  return r;
}

void TFrm_EnvBI::showEvent(QShowEvent* event) {
  // Only show events sent by show or exec run FormShow, not those the window system sends, so the
  // focus is set once per opening.
  if (!event->spontaneous()) platform::GuardCommand([&] { FormShow(); });
  QDialog::showEvent(event);
}

void TFrm_EnvBI::FormShow() {
  // In delete mode the edits are disabled, so the focus goes to OK.
  if (mode_ == 2)
    Btn_Ok->setFocus(Qt::OtherFocusReason);
  else
    Edt_From->setFocus(Qt::OtherFocusReason);
}

// Each returns false and keeps the focus in its edit when the text is refused.
bool TFrm_EnvBI::Edt_FromExit() { return RunNumericExit(Edt_From, ClassFromField()); }
bool TFrm_EnvBI::Edt_ToExit() { return RunNumericExit(Edt_To, ClassToField()); }
bool TFrm_EnvBI::Edt_KeisuExit() { return RunNumericExit(Edt_Keisu, ClassWeightField()); }

// The loop stops at the first refused field, so only that field's message appears and the focus
// stays there.
void TFrm_EnvBI::Btn_OkClick() {
  // Every field must hold a number, also one never entered.
  for (auto [edit, field] : {std::pair{Edt_From, &ClassFromField()}, std::pair{Edt_To, &ClassToField()},
                             std::pair{Edt_Keisu, &ClassWeightField()}})
    if (!RunNumericExit(edit, *field)) return;
  // Accepted makes exec return 1, which the caller reads before calling Row.
  done(QDialog::Accepted);
}

// Cancel closes without checking any field.
void TFrm_EnvBI::Btn_CancelClick() { done(QDialog::Rejected); }

}  // namespace brasko
