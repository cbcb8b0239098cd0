/*
 * Builds the contour drawing dialog: three 作図枠 check boxes, with the 作図 and 戻る buttons stacked
 * beside them. Each opening loads the box states from the project. 作図 writes and plots the maps
 * with the current boxes into files_ and leaves the dialog open, so it can draw again. Ending the
 * dialog through done deletes every file written and stores the box states in the project.
 */
#include "brasko/ui/ContourDrawingDialog.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include "brasko/app/ContourDrawing.h"
#include "brasko/model/Project.h"
#include "platform/core/CommandGuard.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtPlatform.h"

namespace brasko {

// files_ is built from the start folder, so all plot files of this dialog share that location.
TCont_Draw::TCont_Draw(Project& project, const std::string& startFolder, QWidget* parent)
    : QDialog(parent), project_(project), files_(startFolder), form_(new platform::FormBehaviour(this)) {
  setObjectName(QStringLiteral("Cont_Draw"));
  setWindowTitle(QStringLiteral("コンタ図"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  GroupBox1 = new QGroupBox(QStringLiteral("作図枠"), this);
  CheckBox17 = new QCheckBox(QStringLiteral("格子点"), GroupBox1);
  CheckBox17->setObjectName(QStringLiteral("CheckBox17"));
  CheckBox18 = new QCheckBox(QStringLiteral("ﾒｯｼｭ境界"), GroupBox1);
  CheckBox18->setObjectName(QStringLiteral("CheckBox18"));
  CheckBox19 = new QCheckBox(QStringLiteral("ﾌﾞﾛｯｸ境界"), GroupBox1);
  CheckBox19->setObjectName(QStringLiteral("CheckBox19"));
  auto* boxes = new QVBoxLayout(GroupBox1);
  for (QCheckBox* c : {CheckBox17, CheckBox18, CheckBox19}) boxes->addWidget(c);

  Btn_Ok = new QPushButton(QStringLiteral("作　　図"), this);
  Btn_Ok->setObjectName(QStringLiteral("Btn_Ok"));
  Btn_Cancel = new QPushButton(QStringLiteral("戻　　る"), this);
  Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
  for (QPushButton* b : {Btn_Ok, Btn_Cancel}) b->setMinimumWidth(100);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(Btn_Ok);
  buttons->addWidget(Btn_Cancel);
  buttons->addStretch(1);

  auto* main = new QHBoxLayout(this);
  main->addWidget(GroupBox1);
  main->addLayout(buttons);

  // OK runs the drawing without closing; only 戻る (reject) ends the dialog.
  form_->OnOk(Btn_Ok, [this] { Btn_OkClick(); });
  form_->OnCancel(Btn_Cancel, [this] { reject(); });
  form_->SetReturnButton(Btn_Ok);

  adjustSize();
  setFixedSize(sizeHint());
  platform::CentreOnScreen(this);
}

void TCont_Draw::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) FormShow();
  QDialog::showEvent(event);
}

void TCont_Draw::FormShow() {
  // Index 0 is 格子点, 1 is ﾒｯｼｭ境界, 2 is ﾌﾞﾛｯｸ境界, the same order that Btn_OkClick and FormClose use.
  bool options[3];
  InitialContourFrameOptions(project_, options);
  CheckBox17->setChecked(options[0]);
  CheckBox18->setChecked(options[1]);
  CheckBox19->setChecked(options[2]);
}

void TCont_Draw::Btn_OkClick() {
  const bool options[3] = {CheckBox17->isChecked(), CheckBox18->isChecked(), CheckBox19->isChecked()};
  RunContourDrawing(project_, options, files_);
}

void TCont_Draw::FormClose() {
  // The files are deleted before the options are stored, so both happen each time the dialog
  // closes.
  files_.DeleteAll();
  const bool options[3] = {CheckBox17->isChecked(), CheckBox18->isChecked(), CheckBox19->isChecked()};
  StoreContourFrameOptions(project_, options);
}

void TCont_Draw::done(int result) {
  // QDialog's accept and reject both end in done, and Escape calls reject, so the cleanup runs on
  // each of these closes.
  platform::GuardCommand([this] { FormClose(); });
  QDialog::done(result);
}

}  // namespace brasko
