/*
 * Builds the form that maps each grid-point CSV field to a height, and hands the choices to
 * ImportGridCsvMapped when OK is pressed. The constructor lays out one row per CSV field, with an
 * editable combo box only from the third field on, and adds the 方法 radio pair and the shared
 * warning group. FormBehaviour sends OK and Cancel to the click handlers. FormShow is empty, so
 * the widgets keep whatever the user last left in them. After an import that stored data, the view
 * change goes to the window callback before the form closes.
 */
#include "brasko/ui/GridCsvMappingDialog.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "brasko/model/Project.h"
#include "brasko/ui/CsvImportWarning.h"
#include "common/FileLocations.h"
#include "platform/core/CommandGuard.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtPlatform.h"

namespace brasko {

namespace {

// The names of the 18 fields of a grid-point line, as the rows show them.
const char* const kFieldNames[kGridCsvFields] = {
    "I",        "J",        "計 画 高", "地 盤 高", "軟 岩 Ⅰ", "軟 岩 Ⅱ", "中 硬 岩", "硬　　岩", "予 備 １",
    "予 備 ２", "予 備 ３", "予 備 ４", "予 備 ５", "予 備 ６", "表　　土", "構造残土", "踏込沈下", "圧密沈下"};

// A raised, centred panel label, used for the header cells and for each row's number and field
// name.
QLabel* Panel(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setFrameStyle(QFrame::Panel | QFrame::Raised);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

}  // namespace

TFrm_khcsv::TFrm_khcsv(Project& project, const kelvaro::FileLocations& files, QWidget* parent)
    : QDialog(parent), project_(project), files_(files), form_(new platform::FormBehaviour(this)) {
  setObjectName(QStringLiteral("Frm_khcsv"));
  setWindowTitle(QStringLiteral("格子点(土層指定)CSV入力"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* rows = new QGridLayout;
  rows->setVerticalSpacing(1);
  rows->addWidget(Panel(QStringLiteral("No"), this), 0, 0);
  rows->addWidget(Panel(QStringLiteral("読込ﾌｨｰﾙﾄﾞ"), this), 0, 1);
  rows->addWidget(Panel(QStringLiteral("登録土層"), this), 0, 2, 1, 2);
  QStringList items;
  for (const char* t : LayerItemTexts()) items << QString::fromUtf8(t);
  QFont bold = font();
  bold.setBold(true);
  for (int f = 0; f < kGridCsvFields; ++f) {
    rows->addWidget(Panel(QString::asprintf("%2d", f + 1), this), f + 1, 0);
    rows->addWidget(Panel(QString::fromUtf8(kFieldNames[f]), this), f + 1, 1);
    if (f < 2) continue;
    auto* arrow = new QLabel(QStringLiteral("→"), this);
    arrow->setFont(bold);
    rows->addWidget(arrow, f + 1, 2);
    auto* combo = new QComboBox(this);
    combo->setObjectName(QStringLiteral("ComboBox%1").arg(f - 1));
    combo->setEditable(true);
    // NoInsert keeps typed text out of the item list, so the list stays the layer texts.
    // currentText can still be anything typed, and OK passes that text on unchanged.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    combo->setCurrentIndex(0);
    rows->addWidget(combo, f + 1, 3);
    ComboBoxes[static_cast<std::size_t>(f - 2)] = combo;
  }

  GroupBox1 = new QGroupBox(QStringLiteral("方法"), this);
  RadioButton1 = new QRadioButton(QStringLiteral("既存データへ"), GroupBox1);
  RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
  RadioButton2 = new QRadioButton(QStringLiteral("新規データも"), GroupBox1);
  RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
  RadioButton1->setChecked(true);
  auto* method = new QVBoxLayout(GroupBox1);
  method->addWidget(RadioButton1);
  method->addWidget(new QLabel(QStringLiteral("　　追加のみ"), GroupBox1));
  method->addWidget(RadioButton2);
  method->addWidget(new QLabel(QStringLiteral("　　有効にする"), GroupBox1));

  GroupBox2 = CsvImportWarningGroup(this);

  Btn_Ok = new QPushButton(QStringLiteral("Ｏ　　　　Ｋ"), this);
  Btn_Cancel = new QPushButton(QStringLiteral("キャンセル"), this);

  auto* side = new QVBoxLayout;
  side->addWidget(GroupBox1);
  side->addWidget(GroupBox2);
  side->addStretch(1);
  side->addWidget(Btn_Ok);
  side->addWidget(Btn_Cancel);
  auto* main = new QHBoxLayout(this);
  main->addLayout(rows);
  main->addLayout(side);

  form_->OnOk(Btn_Ok, [this] { Btn_OkClick(); });
  form_->OnCancel(Btn_Cancel, [this] { Btn_CancelClick(); });
  form_->SetReturnButton(nullptr);  // Return in a combo box must not start the import

  adjustSize();
  platform::CentreOnScreen(this);
}

void TFrm_khcsv::showEvent(QShowEvent* event) {
  // Only a show that the program requests runs FormShow; a spontaneous show, such as a restore
  // from minimised, does not.
  if (!event->spontaneous()) FormShow();
  QDialog::showEvent(event);
}

// The combo boxes and the method keep the user's last choices.
void TFrm_khcsv::FormShow() {}

void TFrm_khcsv::Btn_OkClick() {
  std::vector<std::string> texts;
  for (QComboBox* c : ComboBoxes) texts.push_back(c->currentText().toStdString());
  // Mode 1 means 既存データへ and mode 2 means 新規データも; the texts are in ComboBox1 to ComboBox16 order.
  const int32_t mode = RadioButton1->isChecked() ? 1 : 2;
  CsvImportOutcome out;
  // The import receives the data folder along with the combo texts and the mode.
  platform::GuardCommand([&] { out = ImportGridCsvMapped(project_, texts, mode, files_.DataFolder); });
  // A refused choice or a cancelled file dialog leaves the form open.
  if (!out.fileChosen) return;
  // The window callback runs only when something was stored and a callback is set. It runs in its
  // own guard, and accept follows it either way.
  if (out.stored() && applyToWindow_) platform::GuardCommand([&] { applyToWindow_(out.view); });
  accept();
}

void TFrm_khcsv::Btn_CancelClick() { reject(); }

}  // namespace brasko
