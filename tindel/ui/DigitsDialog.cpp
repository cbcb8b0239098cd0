/*
 * Lets the user set the decimal places of four outputs and the rounding rule kept in the
 * SectionDocument. The constructor builds the four digit fields and two rule buttons. Each time
 * the dialog is opened, showEvent runs FormShow, which refills them from the document. When a
 * field loses focus, EditExit reformats its text. OK reformats every field and passes the texts
 * and the chosen rule to StoreSectionDigits, and the dialog closes only when that succeeds.
 */
#include "tindel/ui/DigitsDialog.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/core/CommandGuard.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPlatform.h"
#include "tindel/core/SectionDocument.h"
#include "tindel/core/SectionRounding.h"

namespace tindel {

TKeta_Frm::TKeta_Frm(SectionDocument& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
  setObjectName("Keta_Frm");
  setWindowTitle(QStringLiteral("桁・丸めの指定"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFont(platform::MakeQFont("ＭＳ Ｐゴシック", 12));

  GroupBox1 = new QGroupBox(QStringLiteral("小数点以下桁数"), this);
  auto* digits = new QGridLayout(GroupBox1);
  // Builds one row of caption, right-aligned field and unit label in grid row r; the event filter
  // installed here is what routes the field's focus-out to EditExit.
  auto row = [&](int r, const char* caption, const char* name, const char* text) {
    auto* e = new QLineEdit(QString::fromUtf8(text), GroupBox1);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(50);
    e->installEventFilter(this);
    digits->addWidget(new QLabel(QString::fromUtf8(caption), GroupBox1), r, 0);
    digits->addWidget(e, r, 1);
    digits->addWidget(new QLabel(QStringLiteral("桁"), GroupBox1), r, 2);
    return e;
  };
  // The texts given here are only placeholders: FormShow overwrites all four from the document
  // before each showing.
  Edit1 = row(0, "格子点標高（ＣＳＶファイル）", "Edit1", "2");
  Edit2 = row(1, "土量（帳票出力、ＣＳＶファイル）", "Edit2", "0");
  Edit3 = row(2, "断面積（帳票出力）", "Edit3", "0");
  Edit4 = row(3, "平均断面積（帳票出力）", "Edit4", "0");

  RadioGroup1 = new QGroupBox(QStringLiteral("丸め方法"), this);
  RuleA = new QRadioButton(QStringLiteral("五捨五入　（JIS Z8401 規則A）"), RadioGroup1);
  RuleB = new QRadioButton(QStringLiteral("四捨五入　（JIS Z8401 規則B）"), RadioGroup1);
  rules_ = new QButtonGroup(this);
  // The button ids are the rule numbers the document stores: 0 for RuleA and 1 for RuleB, which
  // FormShow and Button3Click both rely on.
  rules_->addButton(RuleA, 0);
  rules_->addButton(RuleB, 1);
  RuleA->setChecked(true);
  auto* rules = new QVBoxLayout(RadioGroup1);
  rules->addWidget(RuleA);
  rules->addWidget(RuleB);

  Button3 = new QPushButton(QStringLiteral("Ｏ　　Ｋ"), this);
  Button3->setObjectName("Button3");
  Button4 = new QPushButton(QStringLiteral("取り消し"), this);
  Button4->setObjectName("Button4");
  // Neither button is a default, so Return in a digit field presses neither OK nor 取り消し.
  for (QPushButton* b : {Button3, Button4}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button3);
  buttons->addWidget(Button4);

  auto* all = new QVBoxLayout(this);
  all->addWidget(GroupBox1);
  all->addWidget(RadioGroup1);
  all->addLayout(buttons);

  connect(Button3, &QPushButton::clicked, this, [this] { platform::GuardCommand([this] { Button3Click(); }); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  adjustSize();
  setFixedSize(sizeHint());
  platform::CentreOnScreen(this);
}

void TKeta_Frm::showEvent(QShowEvent* event) {
  // Only shows asked for by the program, such as exec, refill the fields; a spontaneous show from
  // the window system leaves the user's texts in place.
  if (!event->spontaneous()) platform::GuardCommand([this] { FormShow(); });
  QDialog::showEvent(event);
}

bool TKeta_Frm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut)
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4})
      if (watched == e) platform::GuardCommand([&] { EditExit(e); });
  return QDialog::eventFilter(watched, event);
}

void TKeta_Frm::FormShow() {
  const ConversionSettings& c = doc_.Conversion;
  (doc_.SectionRoundingRule == 1 ? RuleB : RuleA)->setChecked(true);
  Edit1->setText(QString::fromStdString(platform::Format("%1d", c.GridElevationDigits)));
  Edit2->setText(QString::fromStdString(platform::Format("%1d", c.VolumeDigits)));
  Edit3->setText(QString::fromStdString(platform::Format("%1d", c.SectionAreaDigits)));
  Edit4->setText(QString::fromStdString(platform::Format("%1d", doc_.AverageAreaDigits)));
}

void TKeta_Frm::EditExit(QLineEdit* edit) {
  std::string shown;
  // A text that is not a number stays for OK to refuse.
  if (ReformatDigitsField(edit->text().toStdString(), shown)) edit->setText(QString::fromStdString(shown));
}

void TKeta_Frm::Button3Click() {
  // Every field is reformatted first, so each text passed on is in the form a focus-out would
  // leave it, whichever field last had focus.
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4}) EditExit(e);
  std::string error;
  // On failure the message comes from StoreSectionDigits and the dialog stays open with the user's
  // texts; only success accepts it.
  if (!StoreSectionDigits(doc_, Edit1->text().toStdString(), Edit2->text().toStdString(), Edit3->text().toStdString(),
                          Edit4->text().toStdString(), rules_->checkedId() == 1 ? 1 : 0, &error)) {
    platform::ShowMessage(error, platform::kCaptionErrorWide, platform::MsgButtons::Ok, platform::MsgIcon::None);
    return;
  }
  accept();
}

void TKeta_Frm::Button4Click() { reject(); }

}  // namespace tindel
