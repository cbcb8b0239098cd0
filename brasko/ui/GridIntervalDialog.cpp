/*
 * Drives a GridIntervalChange from an entry form. FormShow fills in the current interval, point
 * count and reference point from GridIntervalOnShow. 計算 asks change_ to compute a new grid from
 * the typed texts, and 確定 asks it to replace the grid points after a Yes/No/Cancel question. Any
 * edit to the new interval or the reference point clears the shown new point count and invalidates
 * change_, so 確定 cannot apply a result computed from other values. Each handler's work runs inside
 * GuardCommand.
 */
#include "brasko/ui/GridIntervalDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <cmath>

#include "brasko/model/Project.h"
#include "platform/core/CommandGuard.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"
#include "platform/qt/FormBehaviour.h"

namespace brasko {
namespace {

// A right-aligned number box at most 100 pixels wide; disabled boxes show values the user cannot
// edit.
QLineEdit* Field(QWidget* form, const char* name, bool enabled) {
  auto* e = new QLineEdit(form);
  e->setObjectName(QString::fromLatin1(name));
  e->setAlignment(Qt::AlignRight);
  e->setEnabled(enabled);
  e->setMaximumWidth(100);
  return e;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

void Warn(const std::string& text) {
  platform::ShowMessage(text, "ﾒｯｾｰｼﾞ", platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

}  // namespace

TKH_Dist::TKH_Dist(Project& project, const std::string& startFolder, QWidget* parent)
    : QDialog(parent), project_(project), change_(project, startFolder), form_(new platform::FormBehaviour(this)) {
  setObjectName(QStringLiteral("KH_Dist"));
  setWindowTitle(QStringLiteral("格子点間隔の変更"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  Edit_i_old = Field(this, "Edit_i_old", false);
  Edit_j_old = Field(this, "Edit_j_old", false);
  Edit_pnt_old = Field(this, "Edit_pnt_old", false);
  Edit_i_new = Field(this, "Edit_i_new", true);
  Edit_j_new = Field(this, "Edit_j_new", true);
  Edit_pnt_new = Field(this, "Edit_pnt_new", false);
  Edit_i_kijun = Field(this, "Edit_i_kijun", true);
  Edit_j_kijun = Field(this, "Edit_j_kijun", true);
  Button3 = new QPushButton(QStringLiteral("計算"), this);
  Button1 = new QPushButton(QStringLiteral("確　　定"), this);
  Button2 = new QPushButton(QStringLiteral("取り消し"), this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setPlainText(QStringLiteral(
      "現在の格子点データは消去されます。\n必要な場合は変更前に保存して下さい。\n"
      "新しい格子点間隔は、現在の格子点間隔の\n整数倍か整数分の１として下さい。"));
  // Disabled, so the note can be neither edited nor focused.
  Memo1->setEnabled(false);
  // The note's lines as written, each whole, and room for all four.
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The height fits exactly four lines: four line spacings, plus the frame on both sides, plus the
  // document margin on both sides, plus 4 pixels of slack. With both scroll bars off, a fifth line
  // would be cut off.
  Memo1->setFixedHeight(4 * Memo1->fontMetrics().lineSpacing() + 2 * Memo1->frameWidth() +
                        2 * static_cast<int>(Memo1->document()->documentMargin()) + 4);

  auto* grid = new QGridLayout;
  int row = 0;
  // Each row puts the caption in column 0, one or two boxes in columns 1 and 2, and the unit in
  // column 3. Row advances after each call, so after four calls the reference row lands on row 4.
  auto addRow = [&](const char* label, QLineEdit* a, QLineEdit* b, const char* unit) {
    grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
    grid->addWidget(a, row, 1);
    if (b) grid->addWidget(b, row, 2);
    grid->addWidget(new QLabel(QString::fromUtf8(unit), this), row, 3);
    ++row;
  };
  addRow("現在の格子点間隔", Edit_i_old, Edit_j_old, "ｍ");
  addRow("格子点の数", Edit_pnt_old, nullptr, "点");
  addRow("新しい格子点間隔", Edit_i_new, Edit_j_new, "ｍ");
  addRow("格子点の数", Edit_pnt_new, nullptr, "点");
  grid->addWidget(new QLabel(QStringLiteral("基準の格子点番号"), this), row, 0);
  auto* ref = new QHBoxLayout;
  ref->addWidget(new QLabel(QStringLiteral("Ｉ＝"), this));
  ref->addWidget(Edit_i_kijun);
  ref->addWidget(new QLabel(QStringLiteral("Ｊ＝"), this));
  ref->addWidget(Edit_j_kijun);
  grid->addLayout(ref, row, 1, 1, 3);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button3);
  buttons->addStretch(1);
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  auto* main = new QVBoxLayout(this);
  main->addLayout(grid);
  main->addWidget(Memo1);
  main->addLayout(buttons);

  // All four editable boxes share one change handler and one exit handler.
  for (QLineEdit* e : {Edit_i_new, Edit_j_new, Edit_i_kijun, Edit_j_kijun}) {
    form_->OnChange(e, [this] { Edit_i_kijunChange(); });
    form_->OnExit(e, [this] { Edit_i_kijunExit(); });
  }
  form_->OnClick(Button3, [this] { Button3Click(); });
  form_->OnClick(Button1, [this] { Button1Click(); });
  form_->OnClick(Button2, [this] { accept(); });
  // There is no Return button, so Enter in a box neither computes nor confirms.
  form_->SetReturnButton(nullptr);
  adjustSize();
}

void TKH_Dist::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) FormShow();
  QDialog::showEvent(event);
}

void TKH_Dist::FormShow() {
  platform::GuardCommand([&] {
    const GridIntervalShown s = GridIntervalOnShow(project_);
    Edit_i_old->setText(Q(s.oldI));
    Edit_j_old->setText(Q(s.oldJ));
    Edit_pnt_old->setText(Q(s.points));
    Edit_i_kijun->setText(Q(s.refI));
    Edit_j_kijun->setText(Q(s.refJ));
    Edit_i_new->clear();
    Edit_j_new->clear();
    Edit_pnt_new->clear();
    // Invalidating here stops a point count computed during an earlier showing from being
    // confirmed.
    change_.Invalidate();
  });
}

void TKH_Dist::Edit_i_kijunChange() {
  Edit_pnt_new->clear();
  change_.Invalidate();
}

void TKH_Dist::Edit_i_kijunExit() {
  platform::GuardCommand([&] {
    // A field that is not a number stays as typed for 計算 to refuse.
    double v = 0;
    // Reference numbers are truncated toward zero, so 12.7 becomes 12 and -3.9 becomes -3. The 1e9
    // bound keeps the value in int range before the conversion.
    for (QLineEdit* e : {Edit_i_kijun, Edit_j_kijun})
      if (platform::ParseDouble(e->text().toStdString(), v) && std::fabs(v) < 1e9)
        e->setText(Q(platform::Format("%d", int(std::trunc(v)))));
    // Intervals are rewritten with two decimals, so 5 becomes 5.00.
    for (QLineEdit* e : {Edit_i_new, Edit_j_new})
      if (platform::ParseDouble(e->text().toStdString(), v)) e->setText(Q(platform::Format("%3.2f", v)));
  });
}

void TKH_Dist::Button3Click() {
  platform::GuardCommand([&] {
    Edit_pnt_new->clear();
    // Compute returns an empty string when it succeeds, or otherwise the message to show.
    const std::string refused =
        change_.Compute(Edit_i_new->text().toStdString(), Edit_j_new->text().toStdString(),
                        Edit_i_kijun->text().toStdString(), Edit_j_kijun->text().toStdString());
    if (!refused.empty()) return Warn(refused);
    Edit_pnt_new->setText(Q(platform::Format("%d", change_.Points())));
  });
}

void TKH_Dist::Button1Click() {
  bool close = false;
  platform::GuardCommand([&] {
    // A point count of zero or less means no 計算 has succeeded since the last edit or showing.
    if (change_.Points() <= 0) return Warn(kGridIntervalNoResultMessage);
    const platform::MsgResult answer = platform::ShowMessage(
        kGridIntervalConfirmMessage, "確認", platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question);
    // Cancel keeps the form open, No closes it without replacing the grid, and only Yes goes on to
    // replace it.
    if (answer == platform::MsgResult::Cancel) return;
    close = true;
    if (answer != platform::MsgResult::Yes) return;
    if (const std::string failed = change_.Replace(); !failed.empty()) {
      // A failed replace keeps the form open and shows the returned message.
      close = false;
      return Warn(failed);
    }
    // After a replace, the grid is turned on, display mode 0 is set and the plan is redrawn, each
    // callback only if it was set.
    project_.ViewState.ShowGridPointGrid = 1;
    if (setDisplayMode_) setDisplayMode_(0);
    if (redraw_) redraw_();
  });
  // accept is called outside the guard, only after a No or a successful Yes.
  if (close) accept();
}

}  // namespace brasko
