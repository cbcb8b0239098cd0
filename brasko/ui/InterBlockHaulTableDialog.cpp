/*
 * Builds TAT_Table, a modal dialog of its own for the ブロック間運土一覧表 table drawing, and sends that
 * drawing to the plotter. Every click on an item box or radio button, and every edit change, calls
 * OnCheck. OnCheck tests the options with AtTableOptionsOf and, when they hold, shows the table's
 * size in Label18, Label19 and Label21. showEvent loads AtTablePresets while showing_ keeps
 * OnCheck quiet, then runs it once. Button3Click writes the sheets through a PlotRunFiles kept for
 * the start folder; done deletes those files and stores the controls, once per showing as closing_
 * records.
 */
#include "brasko/ui/InterBlockHaulTableDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <filesystem>

#include "brasko/app/DrawingDialogModel.h"
#include "brasko/model/Project.h"
#include "brasko/ui/FormStyle.h"
#include "platform/core/CommandGuard.h"
#include "platform/core/MessageBox.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtPlatform.h"

namespace brasko {
namespace {

// Q and S convert between the model's std::string texts and the controls' QString.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Every size box takes at most nine characters and is at most 70 pixels wide.
QLineEdit* NumberEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromUtf8(name));
  e->setMaxLength(9);
  e->setMaximumWidth(70);
  return e;
}

}  // namespace

TAT_Table::TAT_Table(Project& project, kelvaro::FileLocations& locations, QWidget* parent)
    : QDialog(parent), project_(project), locations_(locations), form_(new platform::FormBehaviour(this)) {
  setObjectName(QStringLiteral("AT_Table"));
  setWindowTitle(QStringLiteral("ブロック間運土一覧表"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* items = new QGroupBox(QStringLiteral("作図項目"), this);
  CheckBox14 = new QCheckBox(QStringLiteral("運搬土量"), items);
  CheckBox20 = new QCheckBox(QStringLiteral("運搬距離"), items);
  CheckBox21 = new QCheckBox(QStringLiteral("運搬勾配"), items);
  CheckBox22 = new QCheckBox(QStringLiteral("仕 事 量"), items);
  auto* itemBox = new QGridLayout(items);
  int k = 0;
  for (QCheckBox* b : {CheckBox14, CheckBox20, CheckBox21, CheckBox22}) {
    // The first box is named CheckBox14 and the others 19 + k, so k = 1, 2, 3 give CheckBox20, 21
    // and 22, matching the member names.
    b->setObjectName(QStringLiteral("CheckBox%1").arg(b == CheckBox14 ? 14 : 19 + k));
    // Two boxes go in each row: k = 0..3 land at (0,0), (0,1), (1,0) and (1,1).
    itemBox->addWidget(b, k / 2, k % 2);
    connect(b, &QCheckBox::clicked, this, &TAT_Table::OnCheck);
    ++k;
  }
  RadioGroup2 = new platform::RadioGroup(
      QStringLiteral("土量の種別"), {QStringLiteral("地山土量"), QStringLiteral("換算土量"), QStringLiteral("運搬中土量")},
      this);
  RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
  RadioGroup1 = new platform::RadioGroup(QStringLiteral("運土種別"),
                                         {QStringLiteral("自動運土"), QStringLiteral("手動運土(グループ改列)"),
                                          QStringLiteral("手動運土(グループ連続)")},
                                         this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  // Both radio groups feed the options, so their clicks re-run the check just as the item boxes
  // do.
  for (platform::RadioGroup* g : {RadioGroup1, RadioGroup2})
    for (int i = 0; i < g->Count(); ++i) connect(g->Button(i), &QRadioButton::clicked, this, &TAT_Table::OnCheck);

  Edit1 = NumberEdit(this, "Edit1");
  Edit2 = NumberEdit(this, "Edit2");
  Edit3 = NumberEdit(this, "Edit3");
  Edit4 = NumberEdit(this, "Edit4");
  Edit5 = NumberEdit(this, "Edit5");
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5}) form_->OnChange(e, [this] { OnCheck(); });
  // Leaving a box tidies its text: whole numbers for digits, rows and maximum columns, decimals
  // for text size and spacing.
  for (QLineEdit* e : {Edit1, Edit4, Edit5})
    form_->OnExit(e, [e] { e->setText(Q(TidyWholeNumberText(S(e->text())))); });
  for (QLineEdit* e : {Edit2, Edit3}) form_->OnExit(e, [e] { e->setText(Q(TidyDecimalText(S(e->text())))); });

  auto* sizes = new QGridLayout;
  int row = 0;
  // Each row holds caption, box and unit in columns 0 to 2. row counts up so that the hint panels
  // can slot in between rows.
  auto addRow = [&](const char* caption, QLineEdit* e, const char* unit) {
    sizes->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
    sizes->addWidget(e, row, 1);
    sizes->addWidget(new QLabel(QString::fromUtf8(unit), this), row, 2);
    ++row;
  };
  addRow("データ桁数/項目", Edit1, "桁");
  sizes->addWidget(HintPanel(this, {"・８文字以上", "・文字数は偶数", "・文字数は半角で", "　指定"}), row++, 0, 1, 3);
  addRow("文字サイズ", Edit2, "ｍｍ");
  addRow("表 間 隔", Edit3, "ｍｍ");
  addRow("行　　数", Edit4, "行");
  sizes->addWidget(HintPanel(this, {"・１行は２文字", "　分の幅を持つ"}), row++, 0, 1, 3);
  addRow("最大列数", Edit5, "列");

  auto* sizeBox = new QGroupBox(QStringLiteral("表サイズ/列"), this);
  // These texts are on the labels when sizeHint sets the dialog's size below, so their width
  // counts toward it.
  Label18 = new QLabel(QStringLiteral("縦 9999.9 mm"), sizeBox);
  Label19 = new QLabel(QStringLiteral("横 9999.9 mm"), sizeBox);
  Label21 = new QLabel(QStringLiteral("(999.9 mm/列)"), sizeBox);
  auto* sizeLayout = new QVBoxLayout(sizeBox);
  for (QLabel* l : {Label18, Label19, Label21}) sizeLayout->addWidget(l);

  Button3 = new QPushButton(QStringLiteral("作　　図"), this);
  Button3->setObjectName(QStringLiteral("Button3"));
  Button4 = new QPushButton(QStringLiteral("戻　　る"), this);
  Button4->setObjectName(QStringLiteral("Button4"));
  PrepareFooterButtons(Button3, Button4);
  // Button3Click runs only when form_->RunFocusedExit() returns true.
  form_->OnClick(Button3, [this] {
    if (form_->RunFocusedExit()) Button3Click();
  });
  // 戻る closes through the overridden done with result 1, so the files are deleted and the controls
  // stored.
  form_->OnClick(Button4, [this] { done(1); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button3);
  buttons->addWidget(Button4);
  auto* main = new QVBoxLayout(this);
  main->addWidget(items);
  main->addWidget(RadioGroup2);
  main->addWidget(RadioGroup1);
  main->addLayout(sizes);
  main->addWidget(sizeBox);
  main->addLayout(buttons);
  adjustSize();
  // The form keeps the size its layout asks for and cannot be resized.
  setFixedSize(sizeHint());
  platform::CentreOnScreen(this);
}

TAT_Table::~TAT_Table() = default;

AtTableControls TAT_Table::Controls() const {
  AtTableControls c;
  int i = 0;
  for (const QCheckBox* b : {CheckBox14, CheckBox20, CheckBox21, CheckBox22}) c.items[i++] = b->isChecked() ? 1 : 0;
  // With no button chosen, the basis falls back to 1 (換算土量) and the haul kind to 0 (自動運土).
  c.basis = RadioGroup2->ItemIndex() < 0 ? 1 : RadioGroup2->ItemIndex();
  c.haulKind = RadioGroup1->ItemIndex() < 0 ? 0 : RadioGroup1->ItemIndex();
  c.digitsText = S(Edit1->text());
  c.textSizeText = S(Edit2->text());
  c.spacingText = S(Edit3->text());
  c.rowsText = S(Edit4->text());
  c.maxColumnsText = S(Edit5->text());
  return c;
}

void TAT_Table::showEvent(QShowEvent* event) {
  // Shows sent by the window system, such as a restore, keep what the user typed. Only a show from
  // the program reloads the presets and re-arms done.
  if (!event->spontaneous()) {
    closing_ = false;
    platform::GuardCommand([&] {
      const AtTableControls c = AtTablePresets(project_);
      // From here until the OnCheck call below, OnCheck returns at once, so change signals raised
      // while the boxes are filled never check a half-loaded set.
      showing_ = true;
      int i = 0;
      for (QCheckBox* b : {CheckBox14, CheckBox20, CheckBox21, CheckBox22}) b->setChecked(c.items[i++] != 0);
      RadioGroup2->SetItemIndex(c.basis);
      RadioGroup1->SetItemIndex(c.haulKind);
      Edit1->setText(Q(c.digitsText));
      Edit2->setText(Q(c.textSizeText));
      Edit3->setText(Q(c.spacingText));
      Edit4->setText(Q(c.rowsText));
      Edit5->setText(Q(c.maxColumnsText));
      showing_ = false;
      OnCheck();
    });
  }
  QDialog::showEvent(event);
}

void TAT_Table::OnCheck() {
  if (showing_) return;
  HaulTableOptions o;
  std::string message;
  int32_t digits = 0;
  // Digits below 8 are raised to 8 in the box itself.
  if (ParseLayoutNumber(S(Edit1->text()), digits) && digits < kMinHaulTableDigits) {
    // Edit1's signals are held while its text is rewritten, so raising the value emits no change
    // signal from Edit1.
    const QSignalBlocker quiet(Edit1);
    Edit1->setText(QString::number(kMinHaulTableDigits));
  }
  // Invalid options leave the last good size on the labels. The message is dropped here and shown
  // only by 作図.
  if (!AtTableOptionsOf(Controls(), o, message)) return;
  const HaulTableSizeTexts t = HaulTableSizeLabels(o);
  Label18->setText(Q(t.height));
  Label19->setText(Q(t.width));
  Label21->setText(Q(t.column));
}

void TAT_Table::Button3Click() {
  platform::GuardCommand([&] {
    HaulTableOptions o;
    std::string message;
    if (!AtTableOptionsOf(Controls(), o, message)) {
      platform::ShowMessage(message, platform::kCaptionError, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
      return;
    }
    const std::filesystem::path folder(locations_.StartFolder);
    // The PlotRunFiles is kept for as long as the start folder stays the same. When the folder has
    // changed, the old run's files are deleted before a new set is made for the new folder.
    if (!files_ || files_->Folder() != folder) {
      if (files_) files_->DeleteAll();
      files_ = std::make_unique<kelvaro::PlotRunFiles>(folder);
    }
    // hasRun_ records that 作図 got this far, whatever the result; LastRunResult tells how the run
    // went.
    lastResult_ = RunHaulTable(project_, *files_, o);
    hasRun_ = true;
  });
}

void TAT_Table::done(int result) {
  // closing_ makes the delete and the store happen once per showing, even if done is called again
  // before the next show resets it.
  if (!closing_) {
    closing_ = true;
    platform::GuardCommand([&] {
      // The deletion and the store run under separate GuardCommand calls, and QDialog::done
      // follows in any case.
      if (files_) files_->DeleteAll();
    });
    platform::GuardCommand([&] { StoreAtTableControls(project_, Controls()); });
  }
  QDialog::done(result);
}

}  // namespace brasko
