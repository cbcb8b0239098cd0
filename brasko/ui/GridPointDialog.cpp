/*
 * A thin Qt shell over GridPointEditor. The editor owns the field values (editor_.fields) and the
 * rules, and binding_ copies values between those fields and the line edits. Every handler follows
 * the same order: Pull the boxes into the fields, run the editor's handler, then Push the fields
 * back into the boxes, captions, colours and message. The editor also chooses which box gets
 * focus, and ApplyFocus applies that choice after showing and after an OK that leaves the form
 * open.
 */
#include "brasko/ui/GridPointDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "platform/core/CommandGuard.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtPlatform.h"

namespace brasko {

namespace {

constexpr const char* kRowCaptions[kGridValueRows] = {
    "計 画 高", "現 況 高", "軟 岩 Ⅰ", "軟 岩 Ⅱ", "中 硬 岩", "硬 　 岩", "予 備 １", "予 備 ２",
    "予 備 ３", "予 備 ４", "予 備 ５", "予 備 ６", "表 土 厚", "構造残土", "踏込沈下", "圧密沈下"};

}  // namespace

TFrm_Koshi::TFrm_Koshi(Project& project, EditorState& editor, PlanMarks marks, QWidget* parent)
    : QDialog(parent), editor_(project, editor, std::move(marks)), form_(new platform::FormBehaviour(this)) {
  setObjectName(QStringLiteral("Frm_Koshi"));
  setWindowTitle(QStringLiteral("格子点標高"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  Edt_KI = NumberEdit(this, QStringLiteral("Edt_KI"));
  Edt_KJ = NumberEdit(this, QStringLiteral("Edt_KJ"));
  auto* numbers = new QHBoxLayout;
  numbers->addWidget(new QLabel(QStringLiteral("格子番号　Ｉ"), this));
  numbers->addWidget(Edt_KI);
  numbers->addWidget(new QLabel(QStringLiteral("Ｊ"), this));
  numbers->addWidget(Edt_KJ);
  numbers->addStretch(1);

  auto* values = new QGridLayout;
  for (int row = 0; row < kGridValueRows; ++row) {
    ValueEdits[row] = NumberEdit(this, QStringLiteral("Edt_H%1").arg(GridValueCode(row)));
    // Rows 0 to 7 go in columns 0 and 1, and later rows go in columns 2 and 3, each at grid row
    // row % 8. For example, row 10 lands at grid row 2, column 2.
    const int column = row < 8 ? 0 : 2;
    values->addWidget(new QLabel(QString::fromUtf8(kRowCaptions[row]), this), row % 8, column);
    values->addWidget(ValueEdits[row], row % 8, column + 1);
  }

  Lbl_Msg = new QLabel(QString::fromUtf8(kDeleteRecordQuestion), this);
  Lbl_Msg->setObjectName(QStringLiteral("Lbl_Msg"));
  Lbl_Msg->setStyleSheet(QStringLiteral("color: red;"));
  GroupBox2 = new QGroupBox(QStringLiteral("警告"), this);
  auto* warning = new QLabel(
      platform::SentenceLines(QStringLiteral("格子点を変更すると計算結果が異なることがあります。再計算を行って下さい。")),
      GroupBox2);
  warning->setStyleSheet(QStringLiteral("color: red;"));
  (new QVBoxLayout(GroupBox2))->addWidget(warning);

  QHBoxLayout* buttons = OkCancelRow(this, Lbl_Msg, Btn_Ok, Btn_Cancel);

  auto* main = new QVBoxLayout(this);
  main->addLayout(numbers);
  main->addLayout(values);
  main->addWidget(GroupBox2);
  main->addLayout(buttons);

  GridPointFields& f = editor_.fields;
  // The two number boxes share one enabled flag, while each value row has its own.
  binding_.Bind(Edt_KI, &f.KI, &f.numbersEnabled);
  binding_.Bind(Edt_KJ, &f.KJ, &f.numbersEnabled);
  for (int row = 0; row < kGridValueRows; ++row) binding_.Bind(ValueEdits[row], &f.H[row], &f.enabled[row]);

  // Each exit goes through Run, so the editor checks field values freshly pulled from the boxes,
  // and the boxes then show what the editor left.
  OnExitChecked(*form_, Edt_KI, [this] { return Run(&GridPointEditor::Edt_KIExit); });
  OnExitChecked(*form_, Edt_KJ, [this] { return Run(&GridPointEditor::Edt_KJExit); });
  for (int row = 0; row < kGridValueRows; ++row)
    OnExitChecked(*form_, ValueEdits[row], [this, row] {
      binding_.Pull();
      const bool ok = editor_.ValueExit(row);
      Push();
      return ok;
    });
  form_->OnOk(Btn_Ok, [this] { Btn_OkClick(); });
  form_->OnCancel(Btn_Cancel, [this] { Btn_CancelClick(); });
  form_->SetReturnButton(Btn_Ok);

  adjustSize();
  platform::CentreOnScreen(this);
}

// Pulls the boxes into the fields, calls the given editor member, pushes the fields back, and
// returns the editor's answer.
bool TFrm_Koshi::Run(bool (GridPointEditor::*handler)()) {
  binding_.Pull();
  const bool ok = (editor_.*handler)();
  Push();
  return ok;
}

void TFrm_Koshi::Push() {
  const GridPointFields& f = editor_.fields;
  binding_.Push();
  for (int row = 0; row < kGridValueRows; ++row) {
    QPalette pal = ValueEdits[row]->palette();
    // Rows the editor flags as thickness show teal text (0, 128, 128) and the rest show black.
    // This is set on every Push, because the flags can change.
    pal.setColor(QPalette::Text, f.thickness[row] ? QColor(0, 128, 128) : QColor(Qt::black));
    ValueEdits[row]->setPalette(pal);
  }
  Btn_Ok->setText(QText(f.OkCaption));
  Btn_Cancel->setText(QText(f.CancelCaption));
  Lbl_Msg->setVisible(f.msgVisible);
}

void TFrm_Koshi::ApplyFocus() {
  const int focus = editor_.fields.focus;
  QWidget* w = focus == -1 ? static_cast<QWidget*>(Btn_Ok) : focus == -2 ? Edt_KI : focus == -3 ? Edt_KJ
               : focus >= 0 && focus < kGridValueRows ? ValueEdits[focus] : nullptr;
  if (w) w->setFocus();
  // qobject_cast returns null for the OK button, so only a line edit gets its text selected.
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
}

void TFrm_Koshi::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) platform::GuardCommand([this] { FormShow(); });
  QDialog::showEvent(event);
}

void TFrm_Koshi::FormShow() {
  editor_.FormShow();
  Push();
  ApplyFocus();
}

void TFrm_Koshi::Btn_OkClick() {
  bool closed = false;
  platform::GuardCommand([&] {
    binding_.Pull();
    // The editor's answer says whether to close. If the guard catches a failure, closed stays
    // false and focus is applied again.
    closed = editor_.Btn_OkClick();
    Push();
  });
  if (closed) accept();
  else ApplyFocus();
}

void TFrm_Koshi::Btn_CancelClick() { reject(); }

}  // namespace brasko
