/*
 * Shows two protection check boxes, each with a label that describes the current choice, and wires
 * them through the form behaviour. Each programmatic show reads the boxes from the project's Calc
 * flags and refreshes the labels. A click only rewrites its own label. Nothing reaches the project
 * until OK passes both states to ApplyProtection.
 */
#include "brasko/ui/ProtectionDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "brasko/app/ProtectionSettings.h"
#include "brasko/model/Project.h"
#include "platform/core/CommandGuard.h"
#include "platform/qt/FormBehaviour.h"

namespace brasko {

TFrm_EnvKU::TFrm_EnvKU(Project& project, QWidget* parent)
    : QDialog(parent), project_(project), form_(new platform::FormBehaviour(this)) {
  setObjectName(QStringLiteral("Frm_EnvKU"));
  setWindowTitle(QStringLiteral("保護条件設定"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  Chk_CalM = new QCheckBox(QStringLiteral("ﾒｯｼｭ(内)土量"), this);
  Chk_CalM->setObjectName(QStringLiteral("Chk_CalM"));
  Label1 = new QLabel(this);
  Chk_CalB = new QCheckBox(QStringLiteral("ﾌﾞﾛｯｸ(内)土量"), this);
  Chk_CalB->setObjectName(QStringLiteral("Chk_CalB"));
  Label2 = new QLabel(this);
  MakeOkCancel(this, Btn_Ok, Btn_Cancel);

  auto* main = new QVBoxLayout(this);
  main->addWidget(Chk_CalM);
  main->addWidget(Label1);
  main->addSpacing(8);
  main->addWidget(Chk_CalB);
  main->addWidget(Label2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Btn_Ok);
  buttons->addWidget(Btn_Cancel);
  main->addLayout(buttons);
  setTabOrder(Chk_CalM, Chk_CalB);
  setTabOrder(Chk_CalB, Btn_Ok);
  setTabOrder(Btn_Ok, Btn_Cancel);

  form_->OnClick(Chk_CalM, [this] { Chk_CalMClick(); });
  form_->OnClick(Chk_CalB, [this] { Chk_CalBClick(); });
  form_->OnOk(Btn_Ok, [this] { Btn_OkClick(); });
  form_->OnCancel(Btn_Cancel, [this] { Btn_CancelClick(); });

  // The labels' longest texts decide the width.
  Label1->setText(QText(MeshProtectionText(true)));
  Label2->setText(QText(BlockProtectionText(true)));
  // This runs after the longest label texts are set, so the form is finished with them in place;
  // FormShow later swaps in the texts for the stored states.
  FinishConditionForm(this, form_, Btn_Ok);
}

void TFrm_EnvKU::showEvent(QShowEvent* event) {
  // Only non-spontaneous shows reload from the project, meaning the program opened the dialog
  // rather than the window system re-exposing it. Restoring a minimised dialog therefore keeps the
  // user's unsaved ticks.
  if (!event->spontaneous()) platform::GuardCommand([&] { FormShow(); });
  QDialog::showEvent(event);
}

void TFrm_EnvKU::FormShow() {
  // A stored 0 means protected: MeshCalcAllowed == 0 ticks the box.
  Chk_CalM->setChecked(project_.Calc.MeshCalcAllowed == 0);
  Chk_CalB->setChecked(project_.Calc.BlockCalcAllowed == 0);
  // The click handlers are called directly so the labels match the loaded states instead of the
  // longest texts set by the constructor.
  Chk_CalMClick();
  Chk_CalBClick();
}

void TFrm_EnvKU::Chk_CalMClick() { Label1->setText(QText(MeshProtectionText(Chk_CalM->isChecked()))); }
void TFrm_EnvKU::Chk_CalBClick() { Label2->setText(QText(BlockProtectionText(Chk_CalB->isChecked()))); }

void TFrm_EnvKU::Btn_OkClick() {
  const ConditionsApplied r = ApplyProtection(project_, Chk_CalM->isChecked(), Chk_CalB->isChecked());
  // Menus are refreshed only when ApplyProtection asks for it and a hook was supplied through
  // SetWindowHooks. Without a hook the change is still applied.
  if (r.updateMenus && hooks_.updateMenuStates) hooks_.updateMenuStates();
  // OK ends with result 1, which equals QDialog::Accepted. Cancel's 2 is not QDialog::Rejected
  // (0).
  done(1);
}

void TFrm_EnvKU::Btn_CancelClick() { done(2); }

}  // namespace brasko
