/*
 * Builds the 運土ｸﾞﾙｰﾌﾟ dialog and moves the haul group and haul layer settings between Project and
 * its widgets. Each show that is not spontaneous runs `FormShow`, which first normalises the
 * project's layer settings and then loads the group list, the current group, the layer check boxes
 * and both radio groups. Leaving the group box refuses text that does not parse and puts back the
 * displayed group. OK packs the widgets into a `HaulGroupSettings` for `StoreHaulGroupSettings`: a
 * negative result keeps the dialog open, and a result of 1 also calls the redraw callback.
 */
#include "brasko/ui/ManualHaulGroupDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "brasko/app/ManualHaulEntry.h"
#include "brasko/calc/ManualHaulGroups.h"
#include "brasko/model/Project.h"
#include "brasko/ui/ManualHaulFormParts.h"
#include "platform/core/CommandGuard.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RadioGroup.h"

namespace brasko {

using platform::QText;
using platform::StdText;

TFrm_CalSC::TFrm_CalSC(Project& project, QWidget* parent)
    : QDialog(parent), project_(project), form_(new platform::FormBehaviour(this)) {
  setObjectName(QStringLiteral("Frm_CalSC"));
  setWindowTitle(QStringLiteral("運土ｸﾞﾙｰﾌﾟ"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  Label1 = new QLabel(QStringLiteral("ｸﾞﾙｰﾌﾟ番号"), this);
  Cbo_GroupNo = new QComboBox(this);
  Cbo_GroupNo->setObjectName(QStringLiteral("Cbo_GroupNo"));
  Cbo_GroupNo->setEditable(true);
  Cbo_GroupNo->setInsertPolicy(QComboBox::NoInsert);
  Cbo_GroupNo->setMinimumWidth(100);

  Rdo_Shitei = new platform::RadioGroup(QStringLiteral("土層指定"), {QStringLiteral("しない"), QStringLiteral("する")}, this);
  Rdo_Shitei->setObjectName(QStringLiteral("Rdo_Shitei"));
  Grp_Dosou = new QGroupBox(QStringLiteral("運搬土層"), this);
  Grp_Dosou->setObjectName(QStringLiteral("Grp_Dosou"));
  auto* layers = new QGridLayout(Grp_Dosou);
  // The 13 boxes are laid out in two columns of 7: row i % 7, column i / 7. Chk_H8 (i = 7)
  // therefore heads the second column.
  for (int i = 0; i < 13; ++i) {
    Chk_H[i] = new QCheckBox(QString::fromUtf8(kHaulLayerCaptions[i]), Grp_Dosou);
    Chk_H[i]->setObjectName(QStringLiteral("Chk_H%1").arg(i + 1));
    layers->addWidget(Chk_H[i], i % 7, i / 7);
  }
  Rdo_Houhou = new platform::RadioGroup(QStringLiteral("運搬土量の割当て方法"),
                                        {QStringLiteral("上側の土層から順番"), QStringLiteral("各土層に比例配分")}, this);
  Rdo_Houhou->setObjectName(QStringLiteral("Rdo_Houhou"));

  QBoxLayout* buttons = HaulOkCancelRow(this, Btn_Ok, Btn_Cancel);

  auto* group = new QHBoxLayout;
  group->addWidget(Label1);
  group->addWidget(Cbo_GroupNo);
  group->addStretch(1);
  auto* main = new QVBoxLayout(this);
  main->addLayout(group);
  main->addWidget(Rdo_Shitei);
  main->addWidget(Grp_Dosou);
  main->addWidget(Rdo_Houhou);
  main->addLayout(buttons);
  main->setSizeConstraint(QLayout::SetFixedSize);

  form_->OnExit(Cbo_GroupNo, std::function<bool()>([this] { return Cbo_GroupNoExit(); }));
  // Each button of Rdo_Shitei gets the handler, so either choice updates whether the layer box is
  // visible.
  for (int k = 0; k < Rdo_Shitei->Count(); ++k)
    form_->OnClick(Rdo_Shitei->Button(k), [this] { Rdo_ShiteiClick(); });
  form_->OnOk(Btn_Ok, [this] { Btn_OkClick(); });
  form_->OnCancel(Btn_Cancel, [this] { Btn_CancelClick(); });
  form_->SetReturnButton(Btn_Ok);
  platform::CentreOnScreen(this);
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored. Only the show from `show` or `exec` reloads the settings, so such events don't
// overwrite what the user has set.
void TFrm_CalSC::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) FormShow();
  QDialog::showEvent(event);
}

void TFrm_CalSC::FormShow() {
  platform::GuardCommand([&] {
    Project& p = project_;
    NormaliseHaulLayerSettings(p);  // kept even when the dialog is cancelled
    Rdo_Houhou->SetItemIndex(p.HaulDistributionMethod);
    QStringList groups;
    // Sorting as text puts groups 2, 9 and 10 in the order "10", "2", "9".
    for (int32_t g : ManualHaulGroupList(p, p.ViewState.DisplaySection)) groups << QText(platform::Format("%d", g));
    groups.sort();  // the box keeps its items sorted as text
    Cbo_GroupNo->clear();
    Cbo_GroupNo->addItems(groups);
    // Sets the edit text rather than a list index, so the displayed group appears even when it is
    // not in the list.
    Cbo_GroupNo->setEditText(QText(platform::Format("%d", p.ViewState.DisplayHaulGroup)));
    for (int i = 0; i < 13; ++i) {
      Chk_H[i]->setChecked(p.HaulLayerSwitches[i] == 1);
      // Chk_H1 is always enabled; the others need their layer (i + 1) in use. A disabled box still
      // shows the stored switch.
      Chk_H[i]->setEnabled(i == 0 || p.SoilLayers.ItemUsed[i + 1] == 1);
    }
    Rdo_Shitei->SetItemIndex(p.HaulLayerSelect);
    // The layer box is shown only when 土層指定 is する (index 1). `Rdo_ShiteiClick` keeps it in step
    // afterwards.
    Grp_Dosou->setVisible(p.HaulLayerSelect == 1);
    Cbo_GroupNo->setFocus();
  });
}

// Trims the text and writes the trimmed form back. A parsed group keeps it and returns true.
// Otherwise the message appears, the displayed group is put back, and false is returned.
bool TFrm_CalSC::Cbo_GroupNoExit() {
  bool ok = true;
  platform::GuardCommand([&] {
    const QString trimmed = Cbo_GroupNo->currentText().trimmed();
    Cbo_GroupNo->setEditText(trimmed);
    int32_t group = 0;
    if (ParseHaulGroupText(StdText(trimmed), group)) return;
    platform::ShowMessage(kHaulGroupPositiveMessage, platform::kCaptionError, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    Cbo_GroupNo->setEditText(QText(platform::Format("%d", project_.ViewState.DisplayHaulGroup)));
    ok = false;
  });
  return ok;
}

void TFrm_CalSC::Rdo_ShiteiClick() { Grp_Dosou->setVisible(Rdo_Shitei->ItemIndex() == 1); }

void TFrm_CalSC::Btn_OkClick() {
  int result = -1;
  platform::GuardCommand([&] {
    HaulGroupSettings s;
    // A text that is no whole number of 1 or more is refused by the store.
    if (!ParseHaulGroupText(StdText(Cbo_GroupNo->currentText()), s.Group)) s.Group = 0;
    // Only index 1 stores 1 for LayerSelect, while any Rdo_Houhou index other than 0 stores 1 for
    // Method.
    s.LayerSelect = Rdo_Shitei->ItemIndex() == 1 ? 1 : 0;
    for (int i = 0; i < 13; ++i) s.Switches[i] = Chk_H[i]->isChecked() ? 1 : 0;
    s.Method = Rdo_Houhou->ItemIndex() == 0 ? 0 : 1;
    result = StoreHaulGroupSettings(project_, s);
  });
  // A negative store result leaves the dialog open with focus on the group box.
  if (result < 0) {
    Cbo_GroupNo->setFocus();
    return;
  }
  // Only a result of 1 redraws the plan view, and only when a callback was set; any other result
  // that is not negative just closes.
  if (result == 1 && redrawPlanView_) platform::GuardCommand([&] { redrawPlanView_(); });
  accept();
}

void TFrm_CalSC::Btn_CancelClick() { reject(); }

}  // namespace brasko
