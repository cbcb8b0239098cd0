/*
 * Deletes manual hauls by choice: every section, every group of the displayed section, or one
 * group of it. FormShow fills the combo on each non-spontaneous show and preselects the displayed
 * haul group. Btn_OkClick deletes by the chosen index and accepts unless the delete function
 * returns a negative count.
 */
#include "brasko/ui/ManualHaulDeleteDialog.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include "brasko/calc/ManualHaulGroups.h"
#include "brasko/model/Project.h"
#include "brasko/ui/ManualHaulFormParts.h"
#include "platform/core/CommandGuard.h"
#include "platform/core/Format.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtText.h"

namespace brasko {

namespace {
// Fixed combo indices; the group numbers follow from index 2 onwards.
constexpr int kAllSections = 0;  // 全工区
constexpr int kAllGroups = 1;    // 全ｸﾞﾙｰﾌﾟ
}  // namespace

TFrm_UndSD::TFrm_UndSD(Project& project, QWidget* parent)
    : QDialog(parent), project_(project), form_(new platform::FormBehaviour(this)) {
  setObjectName(QStringLiteral("Frm_UndSD"));
  setWindowTitle(QStringLiteral("手動運土の削除"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  Label1 = new QLabel(QStringLiteral("ｸﾞﾙｰﾌﾟ番号"), this);
  Cbo_GroupNo = new QComboBox(this);
  Cbo_GroupNo->setObjectName(QStringLiteral("Cbo_GroupNo"));
  Cbo_GroupNo->setMinimumWidth(120);
  GroupBox2 = HaulWarningBox(
      this, "手動運土を削除するとB間自動運土計算結果が異なることがあります。再計算を行って下さい。", Label18);
  QBoxLayout* buttons = HaulOkCancelRow(this, Btn_Ok, Btn_Cancel);

  auto* group = new QHBoxLayout;
  group->addWidget(Label1);
  group->addWidget(Cbo_GroupNo);
  group->addStretch(1);
  auto* main = new QVBoxLayout(this);
  main->addLayout(group);
  main->addWidget(GroupBox2);
  main->addLayout(buttons);

  form_->OnOk(Btn_Ok, [this] { Btn_OkClick(); });
  form_->OnCancel(Btn_Cancel, [this] { Btn_CancelClick(); });
  form_->SetReturnButton(Btn_Ok);
  adjustSize();
  platform::CentreOnScreen(this);
}

void TFrm_UndSD::showEvent(QShowEvent* event) {
  // Spontaneous shows, such as a restore by the window system, do not refill the combo, so the
  // choice stays.
  if (!event->spontaneous()) FormShow();
  QDialog::showEvent(event);
}

void TFrm_UndSD::FormShow() {
  platform::GuardCommand([&] {
    const Project& p = project_;
    Cbo_GroupNo->clear();
    Cbo_GroupNo->addItem(QStringLiteral("全工区"));
    Cbo_GroupNo->addItem(QStringLiteral("全ｸﾞﾙｰﾌﾟ"));
    // Preselects the first entry matching DisplayHaulGroup, else 全工区. Groups 3, 5 and 7 with group
    // 5 displayed give entries 全工区, 全ｸﾞﾙｰﾌﾟ, 3, 5, 7, so index 3 is chosen.
    int chosen = kAllSections;
    for (int32_t g : ManualHaulGroupList(p, p.ViewState.DisplaySection)) {
      if (g == p.ViewState.DisplayHaulGroup && chosen == kAllSections) chosen = Cbo_GroupNo->count();
      Cbo_GroupNo->addItem(platform::QText(platform::Format("%d", g)));
    }
    Cbo_GroupNo->setCurrentIndex(chosen);
    Cbo_GroupNo->setFocus();
  });
}

void TFrm_UndSD::Btn_OkClick() {
  int32_t removed = 0;
  platform::GuardCommand([&] {
    Project& p = project_;
    const int chosen = Cbo_GroupNo->currentIndex();
    const int32_t section = p.ViewState.DisplaySection;
    // Index 0 deletes in every section, index 1 deletes every group of the displayed section, and
    // a higher index deletes the one group whose number the entry shows.
    if (chosen == kAllSections) {
      removed = DeleteAllManualHauls(p);
    } else if (chosen == kAllGroups) {
      removed = DeleteManualHaulsOfSection(p, section);
    } else {
      int32_t group = 0;
      // Text that does not parse deletes nothing, leaving removed at 0, and the dialog still
      // accepts.
      if (ParseHaulGroupText(platform::StdText(Cbo_GroupNo->currentText()), group))
        removed = DeleteManualHaulGroup(p, section, group);
    }
  });
  if (removed < 0) return;  // undone with its box: nothing was deleted
  accept();
}

void TFrm_UndSD::Btn_CancelClick() { reject(); }

}  // namespace brasko
