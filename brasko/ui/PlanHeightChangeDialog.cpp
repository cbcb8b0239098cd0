/*
 * Runs the 計画高変更 dialog on the shared plan-height frame. On show it saves the region's heights,
 * starts Edt_H at 0 and fills both volume panels. 再計算 and OK each read Edt_H and apply the value
 * to the region, together with the heights saved at show. 再計算 then refills the panels and OK
 * accepts. A value that is not a number, or that would push a height past the limit, stops the
 * step with a message and puts focus back on Edt_H.
 */
#include "brasko/ui/PlanHeightChangeDialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "brasko/app/ConditionFields.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "platform/core/CommandGuard.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Progress.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtPlatform.h"

namespace brasko {

TFrm_KekC::TFrm_KekC(Project& project, EditorState& editor, double x, double y, QWidget* parent)
    : PlanHeightDialogFrame(project, editor, x, y, "Frm_KekC", "計画高変更", parent) {
  Label1 = new QLabel(this);
  Edt_H = new QLineEdit(this);
  Edt_H->setObjectName(QStringLiteral("Edt_H"));
  Edt_H->setAlignment(Qt::AlignRight);
  Btn_Cal = new QPushButton(QStringLiteral("再計算"), this);
  Btn_Ok = new QPushButton(QStringLiteral("OK"), this);
  Btn_Cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  for (QPushButton* b : {Btn_Cal, Btn_Ok, Btn_Cancel}) b->setMinimumWidth(90);

  auto* left = new QVBoxLayout;
  left->addWidget(Label1);
  left->addWidget(Edt_H);
  left->addSpacing(16);
  left->addWidget(Btn_Cal);
  left->addWidget(new QLabel(QStringLiteral("右側の表示項目を再計算します。"), this));
  left->addStretch(1);
  left->addWidget(Btn_Ok);
  left->addWidget(Btn_Cancel);
  auto* main = new QHBoxLayout(this);
  main->addLayout(left);
  main->addLayout(Panels.Layout, 1);

  form_->OnExit(Edt_H, std::function<bool()>([this] { return Edt_HExit(); }));
  form_->OnClick(Btn_Cal, [this] { Btn_CalClick(); });
  form_->OnOk(Btn_Ok, [this] { Btn_OkClick(); });
  form_->OnCancel(Btn_Cancel, [this] { Btn_CancelClick(); });
  form_->SetReturnButton(Btn_Ok);

  adjustSize();
  platform::CentreOnScreen(this);
}

void TFrm_KekC::FormShow() {
  platform::GuardCommand([&] {
    BeginShow();
    // Mode 87 takes the value as the height to set; any other mode takes it as the amount to add.
    Label1->setText(editor_.PickMode == 87 ? QStringLiteral("指定標高") : QStringLiteral("標高変更量"));
    // Both cases start from 0, formatted as a height.
    Edt_H->setText(QString::fromStdString(FormatValue(project_, 0, kHeight)));
    ShowVolumes();
    Edt_H->setFocus();
  });
}

std::optional<double> TFrm_KekC::TypedValue() {
  const std::optional<double> v = ReadTypedNumber(Edt_H->text().toStdString());
  if (!v) {
    platform::ShowMessage(NotNumberMessage(Label1->text().toStdString()), "ﾒｯｾｰｼﾞ", platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    Edt_H->setFocus();
  }
  return v;
}

bool TFrm_KekC::Edt_HExit() {
  bool ok = false;
  platform::GuardCommand([&] {
    const std::optional<double> v = TypedValue();
    if (!v) return;
    Edt_H->setText(QString::fromStdString(FormatValue(project_, *v, kHeight)));
    ok = true;
  });
  return ok;
}

bool TFrm_KekC::Apply(double value) {
  // The heights saved at show are passed in along with the mode and the value.
  if (ApplyPlanHeightChange(project_, backup_->Saved(), editor_.PickMode, value)) return true;
  platform::ShowMessage(platform::Format(kPlanHeightTooLargeMessage, Label1->text().toStdString().c_str()), "ﾒｯｾｰｼﾞ",
                        platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
  Edt_H->setFocus();
  return false;
}

void TFrm_KekC::Btn_CalClick() {
  platform::GuardCommand([&] {
    const std::optional<double> v = TypedValue();
    // Without a backup, before show or after close, nothing is applied.
    if (!v || !backup_) return;
    platform::ProgressScope progress("土量の計算中です");
    if (Apply(*v)) FillPanels();
  });
}

void TFrm_KekC::Btn_OkClick() {
  bool ok = false;
  platform::GuardCommand([&] {
    const std::optional<double> v = TypedValue();
    if (!v || !backup_) return;
    ok = Apply(*v);
  });
  // The dialog closes only after Apply succeeded; a refused value keeps it open with the region
  // unchanged.
  if (ok) AcceptHeights();
}

// reject goes through done, which puts back the heights saved at show.
void TFrm_KekC::Btn_CancelClick() { reject(); }

}  // namespace brasko
