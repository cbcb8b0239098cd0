/*
 * A dialog for typing the X and Y of a pending point instead of clicking them. The constructor
 * builds a three-row grid for the kind and number, X and Y. Below it go the warning group and the
 * OK/Cancel buttons that MakePointFormParts supplies, and the two coordinate edits get exit
 * handlers. Each showing builds a fresh CoordinateEntry in entry_ from the context and fills the
 * fields from it. The exit handlers commit the typed text through the entry and show back the text
 * it returns, and OK and Cancel forward to it. done closes and drops the entry, so it lives from
 * one showing to the following close.
 */
#include "brasko/ui/CoordinateEntryDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "brasko/ui/PointFormParts.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtText.h"

namespace brasko {

TFrm_Zahyo::TFrm_Zahyo(PlanEditContext& context, QWidget* parent)
    : QDialog(parent), context_(context), form_(new platform::FormBehaviour(this)) {
  setObjectName(QStringLiteral("Frm_Zahyo"));
  setWindowTitle(QStringLiteral("座標入力"));
  Lbl_Syurui = new QLabel(this);
  Edt_PNo = new QLineEdit(this);
  Edt_PNo->setObjectName(QStringLiteral("Edt_PNo"));
  // The point number is display only; FormShow fills it from the entry.
  Edt_PNo->setEnabled(false);
  Lbl_X = new QLabel(QStringLiteral("Ｘ座標"), this);
  Edt_PX = new QLineEdit(this);
  Edt_PX->setObjectName(QStringLiteral("Edt_PX"));
  Lbl_Y = new QLabel(QStringLiteral("Ｙ座標"), this);
  Edt_PY = new QLineEdit(this);
  Edt_PY->setObjectName(QStringLiteral("Edt_PY"));
  const PointFormParts parts =
      MakePointFormParts(this, form_, [this] { Btn_OkClick(); }, [this] { Btn_CancelClick(); });
  // The shared parts are bound to the form's own member names, so the handlers and FormShow use
  // them like widgets built here.
  GroupBox1 = parts.warningBox, Label3 = parts.warning, Btn_Ok = parts.ok, Btn_Cancel = parts.cancel;

  auto* grid = new QGridLayout;
  grid->addWidget(Lbl_Syurui, 0, 0);
  grid->addWidget(Edt_PNo, 0, 1);
  grid->addWidget(Lbl_X, 1, 0);
  grid->addWidget(Edt_PX, 1, 1);
  grid->addWidget(Lbl_Y, 2, 0);
  grid->addWidget(Edt_PY, 2, 1);
  auto* main = new QVBoxLayout(this);
  main->addLayout(grid);
  main->addWidget(GroupBox1);
  main->addLayout(parts.buttons);

  form_->OnExit(Edt_PX, std::function<bool()>([this] { return Edt_PXExit(); }));
  form_->OnExit(Edt_PY, std::function<bool()>([this] { return Edt_PYExit(); }));
}

void TFrm_Zahyo::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TFrm_Zahyo::FormShow() {
  // emplace replaces any earlier entry, so every showing works on the context as it stands at that
  // moment.
  entry_.emplace(context_);
  const TypedCoordinateTexts texts = TypedCoordinateCaptions(context_.editor.PickMode);
  Lbl_Syurui->setText(platform::QText(texts.caption));
  Label3->setText(platform::SentenceLines(platform::QText(texts.warning)));
  // A pick mode without warning text hides the whole warning group rather than showing an empty
  // box.
  GroupBox1->setVisible(!texts.warning.empty());
  Edt_PNo->setText(platform::QText(entry_->Number()));
  Edt_PX->setText(platform::QText(entry_->TextX()));
  Edt_PY->setText(platform::QText(entry_->TextY()));
  Edt_PX->setFocus();
}

bool TFrm_Zahyo::Edt_PXExit() {
  std::string shown;
  // With no entry (before the first show or after done) the exit reports failure and leaves the
  // typed text as it is; otherwise the box shows whatever text CommitX returns, even when the
  // commit fails.
  const bool ok = entry_ && entry_->CommitX(Edt_PX->text().toStdString(), shown);
  if (entry_) Edt_PX->setText(platform::QText(shown));
  return ok;
}

bool TFrm_Zahyo::Edt_PYExit() {
  std::string shown;
  const bool ok = entry_ && entry_->CommitY(Edt_PY->text().toStdString(), shown);
  if (entry_) Edt_PY->setText(platform::QText(shown));
  return ok;
}

void TFrm_Zahyo::Btn_OkClick() {
  // Without an entry OK neither commits nor closes the dialog.
  if (!entry_) return;
  entry_->Ok();
  accept();
}

void TFrm_Zahyo::Btn_CancelClick() {
  if (entry_) entry_->Cancel();
  reject();
}

void TFrm_Zahyo::done(int result) {
  // done runs for accept, reject and a window close alike; Close is called before the entry is
  // destroyed.
  if (entry_) entry_->Close();
  entry_.reset();
  QDialog::done(result);
}

void Btn_ZahyoClick(PlanEditContext& context, QWidget* parent) {
  BeginTypedCoordinates(context);
  TFrm_Zahyo dialog(context, parent);
  dialog.exec();
  // The pick mode goes back to its first step whatever exec returned.
  context.editor.PickStep = 0;
}

}  // namespace brasko
