/*
 * A dialog that imports one kind of CSV data. The kind is held only as the text of the disabled
 * Edt_Syurui, which SetKind sets before the dialog is shown. FormShow resets both radio groups to
 * their second items and fills the heading and two explanation lines from CsvImportExplanation,
 * and the radio click handlers refresh those lines. OK turns the kind text back into a kind and
 * runs ImportCsvOfKind inside GuardCommand. If a file was chosen and something was stored, it
 * hands the resulting view change to applyToWindow_ before accepting. Both radio choices travel
 * one-based: the first item is 1, the second 2.
 */
#include "brasko/ui/CsvImportDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "brasko/model/Project.h"
#include "brasko/ui/CsvImportWarning.h"
#include "common/FileLocations.h"
#include "platform/core/CommandGuard.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/RadioGroup.h"

namespace brasko {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Only the WindowText role of the label's palette changes, so the label keeps its other colours.
void Colour(QLabel* label, const QColor& colour) {
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, colour);
  label->setPalette(pal);
}

}  // namespace

TFrm_CsvIn::TFrm_CsvIn(Project& project, const kelvaro::FileLocations& files, QWidget* parent)
    : QDialog(parent), project_(project), files_(files), form_(new platform::FormBehaviour(this)) {
  setObjectName(QStringLiteral("Frm_CsvIn"));
  setWindowTitle(QStringLiteral("ＣＳＶ入力"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  Lbl_Syurui = new QLabel(QStringLiteral("種類"), this);
  Edt_Syurui = new QLineEdit(this);
  Edt_Syurui->setObjectName(QStringLiteral("Edt_Syurui"));
  Edt_Syurui->setEnabled(false);
  Edt_Syurui->setFocusPolicy(Qt::NoFocus);
  Lbl_Dai = new QLabel(this);
  Lbl_Dai->setObjectName(QStringLiteral("Lbl_Dai"));
  Rdo_Houhou = new platform::RadioGroup(QStringLiteral("方法"), {QStringLiteral("追加"), QStringLiteral("置換")}, this);
  Rdo_Houhou->setObjectName(QStringLiteral("Rdo_Houhou"));
  Rdo_Yusen =
      new platform::RadioGroup(QStringLiteral("優先"), {QStringLiteral("前ﾃﾞｰﾀ"), QStringLiteral("後ﾃﾞｰﾀ")}, this);
  Rdo_Yusen->setObjectName(QStringLiteral("Rdo_Yusen"));
  Lbl_Msg1 = new QLabel(this);
  Lbl_Msg1->setObjectName(QStringLiteral("Lbl_Msg1"));
  Lbl_Msg2 = new QLabel(this);
  Lbl_Msg2->setObjectName(QStringLiteral("Lbl_Msg2"));
  // Both explanation lines are drawn in dark blue.
  for (QLabel* l : {Lbl_Msg1, Lbl_Msg2}) Colour(l, QColor(0, 0, 128));
  GroupBox1 = CsvImportWarningGroup(this);
  // Label3 is looked up as the first QLabel child of the group, which CsvImportWarningGroup
  // creates as its one label.
  Label3 = GroupBox1->findChild<QLabel*>();
  Btn_Ok = new QPushButton(QStringLiteral("OK"), this);
  Btn_Cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);

  auto* kind = new QHBoxLayout;
  kind->addWidget(Lbl_Syurui);
  kind->addWidget(Edt_Syurui, 1);
  auto* radios = new QHBoxLayout;
  radios->addWidget(Rdo_Houhou);
  radios->addWidget(Rdo_Yusen);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Btn_Ok);
  buttons->addWidget(Btn_Cancel);
  auto* main = new QVBoxLayout(this);
  main->addLayout(kind);
  main->addWidget(Lbl_Dai);
  main->addLayout(radios);
  main->addWidget(Lbl_Msg1);
  main->addWidget(Lbl_Msg2);
  main->addWidget(GroupBox1);
  main->addLayout(buttons);

  // Both buttons of each group are wired, so choosing either item refreshes the explanation.
  for (int k = 0; k < 2; ++k) {
    form_->OnClick(Rdo_Houhou->Button(k), [this] { Rdo_HouhouClick(); });
    form_->OnClick(Rdo_Yusen->Button(k), [this] { Rdo_YusenClick(); });
  }
  form_->OnOk(Btn_Ok, [this] { Btn_OkClick(); });
  form_->OnCancel(Btn_Cancel, [this] { Btn_CancelClick(); });
  form_->SetReturnButton(Btn_Ok);

  setMinimumWidth(340);
  adjustSize();
  platform::CentreOnScreen(this);
}

void TFrm_CsvIn::SetKind(CsvImportKind kind) { Edt_Syurui->setText(QString::fromUtf8(CsvImportKindText(kind))); }

void TFrm_CsvIn::showEvent(QShowEvent* event) {
  // Only shows requested by code run FormShow; a spontaneous show from the window system, such as
  // restoring a minimised window, keeps the user's current choices.
  if (!event->spontaneous()) FormShow();
  QDialog::showEvent(event);
}

CsvImportTexts TFrm_CsvIn::Texts() const {
  // The zero-based radio indices become the one-based method and priority numbers, e.g. 置換 (index
  // 1) and 後ﾃﾞｰﾀ (index 1) give method 2 and priority 2.
  return CsvImportExplanation(Edt_Syurui->text().toStdString(), Rdo_Houhou->ItemIndex() + 1,
                              Rdo_Yusen->ItemIndex() + 1);
}

void TFrm_CsvIn::FormShow() {
  Rdo_Houhou->SetItemIndex(1);
  Rdo_Yusen->SetItemIndex(1);
  Rdo_Houhou->Button(1)->setFocus();
  const CsvImportTexts t = Texts();
  Lbl_Dai->setText(Q(t.heading));
  Lbl_Msg1->setText(Q(t.line1));
  Lbl_Msg2->setText(Q(t.line2));
  // Room for the longest explanation of this kind on one line, so that the
  // form keeps its width whichever method and priority are chosen.
  int widest = 0;
  // All four method and priority pairs are measured with Lbl_Msg1's font, eight lines in all. If
  // the longest of them is 310 pixels, both labels get a minimum width of 310, and later clicks
  // cannot change the dialog's width.
  for (int method = 1; method <= 2; ++method)
    for (int priority = 1; priority <= 2; ++priority) {
      const CsvImportTexts e = CsvImportExplanation(Edt_Syurui->text().toStdString(), method, priority);
      for (const std::string* line : {&e.line1, &e.line2})
        widest = std::max(widest, Lbl_Msg1->fontMetrics().horizontalAdvance(Q(*line)));
    }
  for (QLabel* l : {Lbl_Msg1, Lbl_Msg2}) l->setMinimumWidth(widest);
  adjustSize();
}

void TFrm_CsvIn::Rdo_HouhouClick() {
  const CsvImportTexts t = Texts();
  Lbl_Msg1->setText(Q(t.line1));
  Lbl_Msg2->setText(Q(t.line2));
}

// A priority change alters only the second explanation line, so only Lbl_Msg2 is refreshed; a
// method click refreshes both lines.
void TFrm_CsvIn::Rdo_YusenClick() { Lbl_Msg2->setText(Q(Texts().line2)); }

void TFrm_CsvIn::Btn_OkClick() {
  const auto kind = CsvImportKindFromText(Edt_Syurui->text().toStdString());
  // If the kind text maps to no kind, OK does nothing and the form stays open.
  if (!kind) return;
  CsvImportOutcome out;
  platform::GuardCommand([&] {
    out = ImportCsvOfKind(project_, *kind, Rdo_Houhou->ItemIndex() + 1, Rdo_Yusen->ItemIndex() + 1,
                          files_.DataFolder);
  });
  // A cancelled file dialog leaves the form open with its choices.
  if (!out.fileChosen) return;
  // Without a window callback, a successful import still closes the form; the callback runs only
  // when the outcome reports stored data.
  if (out.stored() && applyToWindow_) platform::GuardCommand([&] { applyToWindow_(out.view); });
  accept();
}

void TFrm_CsvIn::Btn_CancelClick() { reject(); }

}  // namespace brasko
