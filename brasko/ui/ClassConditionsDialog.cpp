/*
 * Builds the class-conditions dialog: a tab bar that picks the distance or gradient table, a list
 * showing that table's lines, and add, correct, delete, OK and Cancel buttons. Each show makes a
 * fresh ClassConditionsEditor from project_.Classes, and every button works on that copy, using
 * the row dialog Frm_EnvBI to edit one row; only OK, through editor_.Accept, writes to the
 * project. editor_.selected follows the list's current row. RefreshClassList resets it to -1, so
 * the handlers save it before refreshing and select the row again afterwards.
 */
#include "brasko/ui/ClassConditionsDialog.h"

#include <QFont>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include "brasko/model/Project.h"
#include "brasko/ui/ClassRowDialog.h"
#include "brasko/ui/ConditionControls.h"
#include "platform/core/CommandGuard.h"
#include "platform/qt/FormBehaviour.h"

namespace brasko {

TFrm_EnvB::TFrm_EnvB(Project& project, QWidget* parent)
    : QDialog(parent), project_(project), form_(new platform::FormBehaviour(this)) {
  setObjectName(QStringLiteral("Frm_EnvB"));
  setWindowTitle(QStringLiteral("分類条件設定"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  TabControl1 = new QTabBar(this);
  TabControl1->setObjectName(QStringLiteral("TabControl1"));
  TabControl1->addTab(QStringLiteral("運搬距離"));
  TabControl1->addTab(QStringLiteral("勾配"));
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  // Fixed pitch, so the columns of the lines stand under each other.
  QFont fixed(QStringLiteral("IPAGothic"));
  fixed.setStyleHint(QFont::Monospace);
  fixed.setFixedPitch(true);
  fixed.setPointSize(10);
  ListBox1->setFont(fixed);
  ListBox1->setMinimumSize(300, 220);
  Btn_Tuika = new QPushButton(QStringLiteral("追加"), this);
  Btn_Tuika->setObjectName(QStringLiteral("Btn_Tuika"));
  Btn_Teisei = new QPushButton(QStringLiteral("訂正"), this);
  Btn_Teisei->setObjectName(QStringLiteral("Btn_Teisei"));
  Btn_Sakujyo = new QPushButton(QStringLiteral("削除"), this);
  Btn_Sakujyo->setObjectName(QStringLiteral("Btn_Sakujyo"));
  MakeOkCancel(this, Btn_Ok, Btn_Cancel);
  // The row dialog is created once and reused by every add, correct and delete through EditRow.
  Frm_EnvBI = new TFrm_EnvBI(this);

  auto* side = new QVBoxLayout;
  for (QPushButton* b : {Btn_Tuika, Btn_Teisei, Btn_Sakujyo}) {
    b->setMinimumWidth(90);
    side->addWidget(b);
  }
  side->addStretch(1);
  for (QPushButton* b : {Btn_Ok, Btn_Cancel}) {
    b->setMinimumWidth(90);
    side->addWidget(b);
  }
  auto* tab = new QVBoxLayout;
  tab->setSpacing(0);
  tab->addWidget(TabControl1);
  tab->addWidget(ListBox1);
  auto* main = new QHBoxLayout(this);
  main->addLayout(tab);
  main->addLayout(side);

  // A tab switch runs inside GuardCommand and rebuilds the list for the new table.
  connect(TabControl1, &QTabBar::currentChanged, this, [this](int) {
    platform::GuardCommand([&] { TabControl1Change(); });
  });
  // Keeps the editor's selection equal to the list's current row, which is -1 when no row is
  // current.
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) { editor_.selected = row; });
  form_->OnClick(Btn_Tuika, [this] { Btn_TuikaClick(); });
  form_->OnClick(Btn_Teisei, [this] { Btn_TeiseiClick(); });
  form_->OnClick(Btn_Sakujyo, [this] { Btn_SakujyoClick(); });
  form_->OnOk(Btn_Ok, [this] { Btn_OkClick(); });
  form_->OnCancel(Btn_Cancel, [this] { Btn_CancelClick(); });
  FinishConditionForm(this, form_, Btn_Ok);
}

void TFrm_EnvB::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) platform::GuardCommand([&] { FormShow(); });
  QDialog::showEvent(event);
}

void TFrm_EnvB::FormShow() {
  // The tab stays as it was left between showings.
  editor_ = ClassConditionsEditor(project_.Classes);
  // Any tab index other than kGradientTab maps to kDistanceTab.
  editor_.tab = TabControl1->currentIndex() == kGradientTab ? kGradientTab : kDistanceTab;
  RefreshClassList();
  Btn_Ok->setFocus(Qt::OtherFocusReason);
}

void TFrm_EnvB::RefreshClassList() {
  // Signals are blocked while the list is rebuilt, so clearing and refilling it never reaches the
  // currentRowChanged handler; selected is reset by hand below instead.
  const QSignalBlocker block(ListBox1);
  ListBox1->clear();
  // The lines depend on the project's gradient unit as well as on the editor's tab.
  for (const std::string& line : editor_.Refresh(project_.Calc.GradientUnit)) ListBox1->addItem(QText(line));
  ListBox1->setCurrentRow(-1);
  editor_.selected = -1;
}

void TFrm_EnvB::Select(int row) {
  ListBox1->setCurrentRow(row);
  editor_.selected = row;
}

void TFrm_EnvB::TabControl1Change() {
  editor_.tab = TabControl1->currentIndex() == kGradientTab ? kGradientTab : kDistanceTab;
  RefreshClassList();
}

bool TFrm_EnvB::EditRow(const ClassRow& row, int mode) {
  // mode is 0 for add, 1 for correct and 2 for delete, as the three button handlers pass it; the
  // caption follows the current tab and the gradient unit.
  Frm_EnvBI->Prepare(ClassRowCaption(editor_.tab, project_.Calc.GradientUnit), row, mode);
  return Frm_EnvBI->exec() == QDialog::Accepted;
}

void TFrm_EnvB::Btn_TuikaClick() {
  // Each button checks first; if the check returns a message, that message is shown and nothing
  // else happens.
  if (const std::string m = editor_.CheckAdd(); !m.empty()) {
    ShowConditionError(m);
    return;
  }
  // The editor proposes a row; if the row dialog is cancelled, the table is left unchanged.
  if (!EditRow(editor_.Proposal(), 0)) return;
  editor_.Add(Frm_EnvBI->Row());
  // The editor's selection after Add is saved before the refresh, which sets it to -1, and Select
  // restores it; a row at index 2 is still highlighted after the list is rebuilt.
  const int row = editor_.selected;
  RefreshClassList();
  Select(row);
}

void TFrm_EnvB::Btn_TeiseiClick() {
  if (const std::string m = editor_.CheckCorrect(); !m.empty()) {
    ShowConditionError(m);
    return;
  }
  if (!EditRow(editor_.SelectedRow(), 1)) return;
  // Correct can still refuse the edited row, and in that case the list is left as it was.
  if (!editor_.Correct(Frm_EnvBI->Row())) return;
  const int row = editor_.selected;
  RefreshClassList();
  Select(row);
}

void TFrm_EnvB::Btn_SakujyoClick() {
  if (const std::string m = editor_.CheckDelete(); !m.empty()) {
    ShowConditionError(m);
    return;
  }
  // The row is shown in the row dialog in mode 2, and only OK there deletes it.
  if (!EditRow(editor_.SelectedRow(), 2)) return;
  editor_.Delete();
  const int row = editor_.selected;
  RefreshClassList();
  Select(row);
}

void TFrm_EnvB::Btn_OkClick() {
  const ClassFault fault = editor_.Accept(project_);
  // A fault with tab >= 0 names the table and the row that failed; the dialog shows that row,
  // reports the message and stays open.
  if (fault.tab >= 0) {
    {
      // Signals are blocked so the switch does not run TabControl1Change; the list is refreshed
      // explicitly next.
      const QSignalBlocker block(TabControl1);
      TabControl1->setCurrentIndex(fault.tab);
    }
    RefreshClassList();
    Select(fault.row);
    ShowConditionError(fault.message);
    return;
  }
  // The dialog closes with result 1 only when Accept reports no fault.
  done(1);
}

// Cancel and the close box drop the copy: it is made again on the next show.
void TFrm_EnvB::Btn_CancelClick() { done(2); }

}  // namespace brasko
