/*
 * Runs the number entry for a section or frame just placed on the plan. Each show builds a fresh
 * NumberEntry from the edit context and sets the captions by whether it is a section. Leaving the
 * number box commits the typed text and shows back the text the entry returns. OK accepts only
 * when the entry reports Ok. Every close passes through done, which closes the entry and discards
 * it.
 */
#include "brasko/ui/SectionFrameNumberDialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "brasko/ui/PointFormParts.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtText.h"

namespace brasko {

TFrm_Kouku::TFrm_Kouku(PlanEditContext& context, QWidget* parent)
    : QDialog(parent), context_(context), form_(new platform::FormBehaviour(this)) {
  setObjectName(QStringLiteral("Frm_Kouku"));
  Label2 = new QLabel(this);
  Label2->setStyleSheet(QStringLiteral("color: navy;"));
  Label1 = new QLabel(this);
  Edt_KoukuNo = new QLineEdit(this);
  Edt_KoukuNo->setObjectName(QStringLiteral("Edt_KoukuNo"));
  const PointFormParts parts =
      MakePointFormParts(this, form_, [this] { Btn_OkClick(); }, [this] { Btn_CancelClick(); });
  // Only the pointers are kept; the button layout is placed through parts.buttons below.
  GroupBox1 = parts.warningBox, Label3 = parts.warning, Btn_Ok = parts.ok, Btn_Cancel = parts.cancel;
  Label3->setText(platform::SentenceLines(QStringLiteral("工区登録によって計算結果が異なることがあります。再計算を行って下さい。")));

  auto* number = new QHBoxLayout;
  number->addWidget(Label1);
  number->addWidget(Edt_KoukuNo);
  auto* main = new QVBoxLayout(this);
  main->addWidget(Label2);
  main->addLayout(number);
  main->addWidget(GroupBox1);
  main->addLayout(parts.buttons);

  form_->OnExit(Edt_KoukuNo, std::function<bool()>([this] { return Edt_KoukuNoExit(); }));
}

void TFrm_Kouku::showEvent(QShowEvent* event) {
  // FormShow runs on every show event, spontaneous ones included, and only after the base class
  // has shown the dialog.
  QDialog::showEvent(event);
  FormShow();
}

void TFrm_Kouku::FormShow() {
  // emplace destroys any earlier entry before building a new one from the context.
  entry_.emplace(context_);
  const bool section = entry_->IsSection();
  setWindowTitle(section ? QStringLiteral("工区登録") : QStringLiteral("枠登録"));
  Label2->setText(section ? QStringLiteral("指定工区を登録します。工区番号を入力して下さい。")
                          : QStringLiteral("指定枠を登録します。枠番号を入力して下さい。"));
  Label1->setText(section ? QStringLiteral("工区番号") : QStringLiteral("枠番号"));
  // The recalculation warning is shown only for sections.
  GroupBox1->setVisible(section);
  Edt_KoukuNo->setText(QString::number(entry_->Number()));
  Edt_KoukuNo->setFocus();
}

bool TFrm_Kouku::Edt_KoukuNoExit() {
  // Before the first show there is no entry, so leaving the box is refused.
  if (!entry_) return false;
  std::string shown;
  const bool ok = entry_->Commit(Edt_KoukuNo->text().toStdString(), shown);
  // The box shows the entry's text afterwards whether or not the commit succeeded.
  Edt_KoukuNo->setText(platform::QText(shown));
  return ok;
}

void TFrm_Kouku::Btn_OkClick() {
  if (!entry_) return;
  // A refused number keeps the dialog open with the cursor back in the box.
  if (entry_->Ok()) {
    accept();
  } else {
    Edt_KoukuNo->setFocus();
  }
}

void TFrm_Kouku::Btn_CancelClick() { reject(); }

void TFrm_Kouku::done(int result) {
  // Close is called while the entry still exists. After the reset, exit and OK do nothing until
  // the next show builds a new entry.
  if (entry_) entry_->Close();
  entry_.reset();
  QDialog::done(result);
}

}  // namespace brasko
