/*
 * Runs the modal dialog that shows the current cut and fill totals of the displayed section and
 * takes corrected totals for them. On show, FormShow fills the read-only current boxes from
 * ForcedChangeCurrent and copies them into the two editable boxes, which runs the change handler
 * and fills the corrected difference. Editing either corrected box recomputes the difference, and
 * leaving it reformats a parseable number. OK passes both texts to ForcedChangeOk; on a nonzero
 * result the refused field gets the focus, otherwise the optional plan-view redraw runs and the
 * dialog accepts.
 */
#include "brasko/ui/ForcedChangeDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include "brasko/calc/ForcedChange.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "platform/core/CommandGuard.h"
#include "platform/core/Format.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtPlatform.h"

namespace brasko {

namespace {

// Right-aligned total box; readOnly is true for the current totals and both differences, false
// only for the two corrected totals.
QLineEdit* TotalBox(QWidget* parent, const char* name, bool readOnly) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setAlignment(Qt::AlignRight);
  e->setReadOnly(readOnly);
  e->setMinimumWidth(120);
  return e;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QLineEdit* e) { return e->text().toStdString(); }

}  // namespace

TFrm_MKyse::TFrm_MKyse(Project& project, QWidget* parent)
    : QDialog(parent), project_(project), form_(new platform::FormBehaviour(this)) {
  setObjectName(QStringLiteral("Frm_MKyse"));
  setWindowTitle(QStringLiteral("土量の強制変更"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  Label6 = new QLabel(QStringLiteral("工区番号"), this);
  Edt_KoukuNo = new QLineEdit(this);
  Edt_KoukuNo->setObjectName(QStringLiteral("Edt_KoukuNo"));
  // The section number is shown but never editable.
  Edt_KoukuNo->setEnabled(false);
  Edt_KoukuNo->setMaximumWidth(60);
  Label7 = new QLabel(QStringLiteral("工区番号=0は「全体」を指します。"), this);

  Label1 = new QLabel(QStringLiteral("現在"), this);
  Label2 = new QLabel(QStringLiteral("修正後"), this);
  Label3 = new QLabel(QStringLiteral("全切土量"), this);
  Label4 = new QLabel(QStringLiteral("全盛土量"), this);
  Label5 = new QLabel(QStringLiteral("切 盛 差"), this);
  for (QLabel* l : {Label1, Label2}) l->setAlignment(Qt::AlignCenter);
  Edt_KiriP = TotalBox(this, "Edt_KiriP", true);
  Edt_MoriP = TotalBox(this, "Edt_MoriP", true);
  Edt_KiMoP = TotalBox(this, "Edt_KiMoP", true);
  Edt_KiriA = TotalBox(this, "Edt_KiriA", false);
  Edt_MoriA = TotalBox(this, "Edt_MoriA", false);
  Edt_KiMoA = TotalBox(this, "Edt_KiMoA", true);

  GroupBox1 = new QGroupBox(QStringLiteral("警告"), this);
  Label11 = new QLabel(
      QStringLiteral("このﾌﾟﾛｸﾞﾗﾑは切土量・盛土量を強制的に変更するだけで\n計画高には一切変更を行いません。"), GroupBox1);
  Label12 = new QLabel(QStringLiteral("構造物残土による盛土の減少を考慮する\n場合などにのみご利用下さい。"), GroupBox1);
  for (QLabel* l : {Label11, Label12}) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(pal);
  }
  auto* warning = new QVBoxLayout(GroupBox1);
  warning->addWidget(Label11);
  warning->addWidget(Label12);

  Btn_Ok = new QPushButton(QStringLiteral("OK"), this);
  Btn_Cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  for (QPushButton* b : {Btn_Ok, Btn_Cancel}) b->setMinimumWidth(90);

  auto* section = new QHBoxLayout;
  section->addWidget(Label6);
  section->addWidget(Edt_KoukuNo);
  section->addSpacing(12);
  section->addWidget(Label7);
  section->addStretch(1);

  auto* grid = new QGridLayout;
  grid->addWidget(Label1, 0, 1);
  grid->addWidget(Label2, 0, 2);
  grid->addWidget(Label3, 1, 0);
  grid->addWidget(Edt_KiriP, 1, 1);
  grid->addWidget(Edt_KiriA, 1, 2);
  grid->addWidget(Label4, 2, 0);
  grid->addWidget(Edt_MoriP, 2, 1);
  grid->addWidget(Edt_MoriA, 2, 2);
  grid->addWidget(Label5, 3, 0);
  grid->addWidget(Edt_KiMoP, 3, 1);
  grid->addWidget(Edt_KiMoA, 3, 2);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Btn_Ok);
  buttons->addWidget(Btn_Cancel);

  auto* main = new QVBoxLayout(this);
  main->addLayout(section);
  main->addLayout(grid);
  main->addWidget(GroupBox1);
  main->addLayout(buttons);

  // Both corrected boxes share Edt_KiriAChange, which reads both texts each time.
  form_->OnChange(Edt_KiriA, [this] { Edt_KiriAChange(); });
  form_->OnChange(Edt_MoriA, [this] { Edt_KiriAChange(); });
  form_->OnExit(Edt_KiriA, [this] { Edt_KiriAExit(); });
  form_->OnExit(Edt_MoriA, [this] { Edt_MoriAExit(); });
  form_->OnOk(Btn_Ok, [this] { Btn_OkClick(); });
  form_->OnCancel(Btn_Cancel, [this] { Btn_CancelClick(); });
  // Return in a total field must not rewrite the blocks.
  form_->SetReturnButton(nullptr);

  // The size is fixed after the layout is complete, then the dialog is centred.
  adjustSize();
  setFixedSize(sizeHint());
  platform::CentreOnScreen(this);
}

void TFrm_MKyse::showEvent(QShowEvent* event) {
  // Only a show requested by the program refills the boxes.
  if (!event->spontaneous()) FormShow();
  QDialog::showEvent(event);
}

void TFrm_MKyse::FormShow() {
  platform::GuardCommand([&] {
    // Section 0 is the whole project, as Label7 states.
    const int32_t section = project_.ViewState.DisplaySection;
    Edt_KoukuNo->setText(Q(platform::Format("%d", section)));
    const CutFillTotals now = ForcedChangeCurrent(project_, section);
    Edt_KiriP->setText(Q(FormatForcedTotal(project_, now.Cut)));
    Edt_MoriP->setText(Q(FormatForcedTotal(project_, now.Fill)));
    // The current difference is cut minus fill; e.g. cut 120.5 and fill 80 give 40.5 before
    // FormatForcedTotal formats it.
    Edt_KiMoP->setText(Q(FormatForcedTotal(project_, now.Cut - now.Fill)));
    // Filling the corrected totals runs the change handler as typing would.
    Edt_KiriA->setText(Edt_KiriP->text());
    Edt_MoriA->setText(Edt_MoriP->text());
    // The cursor starts in the corrected cut box.
    Edt_KiriA->setFocus();
  });
}

void TFrm_MKyse::Edt_KiriAChange() {
  // Recomputed from both raw texts on every change, so the difference can show before the exit
  // handler reformats a box.
  platform::GuardCommand([&] { Edt_KiMoA->setText(Q(ForcedChangeDifferenceText(project_, S(Edt_KiriA), S(Edt_MoriA)))); });
}

// Setting the reformatted text runs the change handler again, so the difference follows the
// formatted value.
void TFrm_MKyse::RewriteTotal(QLineEdit* edit) {
  platform::GuardCommand([&] {
    double v = 0;
    // A text that is not a number stays for OK to refuse.
    if (platform::ParseDouble(S(edit), v)) edit->setText(Q(FormatForcedTotal(project_, v)));
  });
}

void TFrm_MKyse::Edt_KiriAExit() { RewriteTotal(Edt_KiriA); }

void TFrm_MKyse::Edt_MoriAExit() { RewriteTotal(Edt_MoriA); }

// result starts at -1, so unless ForcedChangeOk returns 0 the dialog stays open.
void TFrm_MKyse::Btn_OkClick() {
  int result = -1;
  ForcedChangeField refused = ForcedChangeField::None;
  platform::GuardCommand([&] { result = ForcedChangeOk(project_, S(Edt_KiriA), S(Edt_MoriA), &refused); });
  // With refused still None no box gets the focus, but the dialog stays open.
  if (result != 0) {
    if (refused == ForcedChangeField::Cut) Edt_KiriA->setFocus();
    if (refused == ForcedChangeField::Fill) Edt_MoriA->setFocus();
    return;
  }
  // The redraw runs only when a callback was set, and before the dialog accepts.
  if (redrawPlanView_) platform::GuardCommand([&] { redrawPlanView_(); });
  accept();
}

// Closes without calling any calculation.
void TFrm_MKyse::Btn_CancelClick() { reject(); }

}  // namespace brasko
