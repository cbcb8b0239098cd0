/*
 * Builds the form shared by the carry and accumulation block dialogs and ties its controls to one
 * CarryBlockEditor through a FieldBinding. Each event goes through Run, which pulls the controls
 * into editor_.fields, calls the editor's handler inside GuardCommand, and pushes the fields,
 * caption and visibility back; Push ends by calling the subclass's PushOwn. A subclass constructor
 * creates its own value edits and then calls Finish with their layout. Showing the dialog runs the
 * editor's FormShow to fill the combo and pick the focus, and closing goes through done, which
 * runs the editor's FormClose first.
 */
#include "brasko/ui/CarryDialogFrame.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "platform/core/CommandGuard.h"
#include "platform/qt/Cp932LineEdit.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtPlatform.h"

namespace brasko {

CarryDialogFrame::CarryDialogFrame(Project& project, EditorState& editor, PlanMarks marks, const char* objectName,
                                   QWidget* parent)
    : QDialog(parent), editor_(project, editor, std::move(marks)), form_(new platform::FormBehaviour(this)) {
  setObjectName(QString::fromLatin1(objectName));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  // The section and block numbers are shown but never typed: both edits are read-only and out of
  // the tab order, and a combo takes the section edit's place when the editor asks for one.
  Edt_KoukuNo = NumberEdit(QStringLiteral("Edt_KoukuNo"));
  Edt_KoukuNo->setReadOnly(true);
  Edt_KoukuNo->setFocusPolicy(Qt::NoFocus);
  Cbo_KoukuNo = new QComboBox(this);
  Cbo_KoukuNo->setObjectName(QStringLiteral("Cbo_KoukuNo"));
  Cbo_KoukuNo->setMinimumWidth(80);
  Edt_BlkNo = NumberEdit(QStringLiteral("Edt_BlkNo"));
  Edt_BlkNo->setReadOnly(true);
  Edt_BlkNo->setFocusPolicy(Qt::NoFocus);
  Edt_X = NumberEdit(QStringLiteral("Edt_X"));
  Edt_Y = NumberEdit(QStringLiteral("Edt_Y"));
  Edt_Z = NumberEdit(QStringLiteral("Edt_Z"));
  Edt_Name = new platform::Cp932LineEdit(kCarryNameBytes, this);
  Edt_Name->setObjectName(QStringLiteral("Edt_Name"));
  Edt_Name->setMinimumWidth(300);
  Lbl_Name = new QLabel(this);
  Label3 = new QLabel(QString::fromUtf8(kSectionZeroNote), this);
  Lbl_Msg = new QLabel(QString::fromUtf8(kDeleteRecordQuestion), this);
  Lbl_Msg->setObjectName(QStringLiteral("Lbl_Msg"));
  Lbl_Msg->setStyleSheet(QStringLiteral("color: red;"));
  WarningNote = new QLabel(this);
  WarningNote->setStyleSheet(QStringLiteral("color: red;"));
  // Btn_Ok and Btn_Cancel are null until this call fills them, and the handlers below use them.
  buttons_ = OkCancelRow(this, Lbl_Msg, Btn_Ok, Btn_Cancel);

  CarryDialogFields& f = editor_.fields;
  // The section and block numbers are bound without an enable flag, while the position and name
  // edits follow valuesEnabled.
  binding_.Bind(Edt_KoukuNo, &f.KoukuNo);
  binding_.Bind(Edt_BlkNo, &f.BlkNo);
  binding_.Bind(Edt_X, &f.X, &f.valuesEnabled);
  binding_.Bind(Edt_Y, &f.Y, &f.valuesEnabled);
  binding_.Bind(Edt_Z, &f.Z, &f.valuesEnabled);
  binding_.Bind(Edt_Name, &f.Name, &f.valuesEnabled);

  // Leaving the combo always counts as passed: Cbo_KoukuNoExit is called for its effect and the
  // lambda returns true.
  OnExitChecked(*form_, Cbo_KoukuNo, [this] {
    return Run([this] {
      editor_.Cbo_KoukuNoExit();
      return true;
    });
  });
  OnExitChecked(*form_, Edt_X, [this] { return Run([this] { return editor_.Edt_XExit(); }); });
  OnExitChecked(*form_, Edt_Y, [this] { return Run([this] { return editor_.Edt_YExit(); }); });
  OnExitChecked(*form_, Edt_Z, [this] { return Run([this] { return editor_.Edt_ZExit(); }); });
  form_->OnOk(Btn_Ok, [this] { Btn_OkClick(); });
  form_->OnCancel(Btn_Cancel, [this] { Btn_CancelClick(); });
  form_->SetReturnButton(Btn_Ok);
}

QLineEdit* CarryDialogFrame::NumberEdit(const QString& name) { return brasko::NumberEdit(this, name, 120); }

void CarryDialogFrame::Finish(QLayout* values) {
  auto* section = new QGroupBox(this);
  section->setObjectName(QStringLiteral("GroupBox1"));
  auto* keys = new QGridLayout(section);
  keys->addWidget(new QLabel(QStringLiteral("工区番号"), section), 0, 0);
  keys->addWidget(Edt_KoukuNo, 0, 1);
  keys->addWidget(Cbo_KoukuNo, 0, 2);
  keys->addWidget(Label3, 0, 3);
  keys->addWidget(new QLabel(QStringLiteral("ﾌﾞﾛｯｸ番号"), section), 1, 0);
  keys->addWidget(Edt_BlkNo, 1, 1);

  auto* position = new QGridLayout;
  // Rows go in the order X, Y, Z, so r ends at 3, where the name label and the name edit go; the
  // edit spans three columns.
  const std::pair<const char*, QLineEdit*> rows[] = {{"重心 Ｘ", Edt_X}, {"重心 Ｙ", Edt_Y}, {"重心 Ｚ", Edt_Z}};
  int r = 0;
  for (const auto& [caption, edit] : rows) {
    position->addWidget(new QLabel(QString::fromUtf8(caption), this), r, 0);
    position->addWidget(edit, r++, 1);
  }
  position->addWidget(Lbl_Name, r, 0);
  position->addWidget(Edt_Name, r, 1, 1, 3);

  auto* warning = new QGroupBox(QStringLiteral("警告"), this);
  (new QVBoxLayout(warning))->addWidget(WarningNote);

  auto* main = new QVBoxLayout(this);
  main->addWidget(section);
  main->addLayout(values);
  main->addLayout(position);
  main->addWidget(warning);
  main->addLayout(buttons_);
  // adjustSize comes before centring so the centre is worked out from the final size.
  adjustSize();
  platform::CentreOnScreen(this);
}

bool CarryDialogFrame::Run(const std::function<bool()>& handler) {
  // ok stays false unless the handler returns true inside the guarded call.
  bool ok = false;
  platform::GuardCommand([&] {
    binding_.Pull();
    // The combo index is not part of the binding, so it is copied by hand before the handler reads
    // the fields.
    editor_.fields.comboIndex = Cbo_KoukuNo->currentIndex();
    ok = handler();
    // Push runs even when the handler returns false, so the editor's corrections and messages
    // reach the controls either way.
    Push();
  });
  return ok;
}

void CarryDialogFrame::Push() {
  // pushing_ lets change handlers tell these writes by the program apart from typing; it is
  // cleared only at the end, after PushOwn.
  pushing_ = true;
  const CarryDialogFields& f = editor_.fields;
  binding_.Push();
  setWindowTitle(QText(f.Caption));
  Lbl_Name->setText(QText(f.NameLabel));
  WarningNote->setText(platform::SentenceLines(QText(f.WarningText)));
  // The read-only section edit and the combo swap places, so exactly one of them is visible.
  Edt_KoukuNo->setVisible(!f.comboVisible);
  Cbo_KoukuNo->setVisible(f.comboVisible);
  Lbl_Msg->setVisible(f.msgVisible);
  PushOwn();
  pushing_ = false;
}

void CarryDialogFrame::showEvent(QShowEvent* event) {
  // Only shows that the program triggers reload the form; a spontaneous show that comes from the
  // window system does not.
  if (!event->spontaneous()) platform::GuardCommand([this] { FormShow(); });
  QDialog::showEvent(event);
}

void CarryDialogFrame::FormShow() {
  editor_.FormShow();
  const CarryDialogFields& f = editor_.fields;
  // The combo is rebuilt from comboItems on each show and then set to comboIndex, before Push
  // applies the visibility.
  Cbo_KoukuNo->clear();
  for (const std::string& item : f.comboItems) Cbo_KoukuNo->addItem(QText(item));
  Cbo_KoukuNo->setCurrentIndex(f.comboIndex);
  Push();
  // Focus goes to OK or to the combo, and otherwise to the subclass's volume edit from
  // VolumeFocus.
  QWidget* focus = f.focus == CarryDialogFields::Focus::Ok      ? static_cast<QWidget*>(Btn_Ok)
                   : f.focus == CarryDialogFields::Focus::Combo ? static_cast<QWidget*>(Cbo_KoukuNo)
                                                                : VolumeFocus();
  focus->setFocus();
}

void CarryDialogFrame::Btn_OkClick() {
  bool closed = false;
  // closed takes the editor's verdict inside Run, so accept happens after Push and outside the
  // guard.
  Run([&] { return closed = editor_.Btn_OkClick(); });
  if (closed) accept();
}

void CarryDialogFrame::Btn_CancelClick() { reject(); }

void CarryDialogFrame::done(int result) {
  // OK's accept, Cancel's reject and the close box all reach done, so the editor's FormClose runs
  // before the base class closes the dialog.
  platform::GuardCommand([this] { editor_.FormClose(); });
  QDialog::done(result);
}

}  // namespace brasko
