/*
 * Builds and runs the 断面の設定 dialog: two section lists with the choice panel between them, the
 * base-section fields, and the chainage renumbering fields. Each time the program shows it,
 * FormShow refills both lists from the document, loads the base values from doc_.Conversion and
 * doc_.ArbitraryPoints, and resets the radio choice. Fields are only re-formatted when left;
 * nothing is validated here. Button4Click gathers every field as raw text into a
 * SectionChoiceInput and leaves checking and storing to StoreSectionChoice, closing only when it
 * succeeds.
 */
#include "tindel/ui/SectionChoiceDialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/CommandGuard.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPlatform.h"
#include "tindel/core/ConversionChoices.h"
#include "tindel/core/SectionDocument.h"
#include "tindel/ui/ChosenSectionLists.h"

namespace tindel {

namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Shows a number again in the field's own format; a text that is not a
// number stays for OK to refuse.
void Reformat(QLineEdit* e, const char* fmt) {
  // Example: "12" in a "%2.1f" field becomes "12.0"; "1a" fails ParseDouble and is left exactly as
  // typed.
  double v = 0.0;
  if (platform::ParseDouble(e->text().toStdString(), v)) e->setText(Text(platform::Format(fmt, v)));
}

}  // namespace

TDan_Frm::TDan_Frm(SectionDocument& doc, QWidget* parent)
    : QDialog(parent), doc_(doc), form_(new platform::FormBehaviour(this)) {
  setObjectName("Dan_Frm");
  setWindowTitle(QStringLiteral("断面の設定"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFont(platform::MakeQFont("ＭＳ Ｐゴシック", 12));

  // Adds one row to g: the caption label in column 0, the right-aligned edit in column 1 and, when
  // unit is not null, the unit label in column 2. It returns the edit so the caller can store it
  // in its member.
  auto field = [&](QGridLayout* g, int row, const char* caption, const char* name, const char* unit) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    g->addWidget(new QLabel(QString::fromUtf8(caption)), row, 0);
    g->addWidget(e, row, 1);
    if (unit) g->addWidget(new QLabel(QString::fromUtf8(unit)), row, 2);
    return e;
  };
  auto* group1 = new QGroupBox(QStringLiteral("基準断面情報"), this);
  auto* g1 = new QGridLayout(group1);
  Edit1 = field(g1, 0, "基準ＴＤ", "Edit1", "ｍ");
  Edit2 = field(g1, 1, "基準Ｌ", "Edit2", "ｍ");
  auto* group2 = new QGroupBox(QStringLiteral("対応格子点番号(CSVﾌｧｲﾙ用)"), this);
  auto* g2 = new QGridLayout(group2);
  Edit3 = field(g2, 0, "I", "Edit3", nullptr);
  Edit4 = field(g2, 1, "J", "Edit4", nullptr);
  auto* group4 = new QGroupBox(QStringLiteral("対応座標(Morvaneﾌｧｲﾙ用)"), this);
  auto* g4 = new QGridLayout(group4);
  Edit7 = field(g4, 0, "X", "Edit7", nullptr);
  Edit8 = field(g4, 1, "Y", "Edit8", nullptr);
  auto* group3 = new QGroupBox(QStringLiteral("断面追加距離(TD)"), this);
  auto* g3 = new QGridLayout(group3);
  RadioButton1 = new QRadioButton(QStringLiteral("断面追加距離を使用する"), group3);
  RadioButton2 = new QRadioButton(QStringLiteral("断面追加距離を振り直す"), group3);
  auto* radios = new QButtonGroup(this);
  radios->addButton(RadioButton1);
  radios->addButton(RadioButton2);
  g3->addWidget(RadioButton1, 0, 0, 1, 3);
  g3->addWidget(RadioButton2, 1, 0, 1, 3);
  Edit5 = field(g3, 2, "開始追加距離", "Edit5", "ｍ");
  Edit6 = field(g3, 3, "断面間隔", "Edit6", "ｍ");

  // The lists and their buttons come from MakeSectionChoicePanel; only the pointers are copied
  // into this dialog's members.
  const SectionChoicePanel panel = MakeSectionChoicePanel(this, *form_, 150);
  ListBox1 = panel.all;
  ListBox2 = panel.chosen;
  Button6 = panel.addAll;
  Button1 = panel.add;
  Button2 = panel.remove;
  Button7 = panel.removeAll;
  Button8 = panel.reverse;
  auto button = [&](const char* caption, const char* name) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(name);
    return b;
  };
  Button4 = button("Ｏ　　Ｋ", "Button4");
  Button5 = button("取り消し", "Button5");

  auto* left = new QVBoxLayout;
  // On screen the groups run base section, grid numbers, coordinates, then chainage, which is not
  // the order group3 and group4 were created in.
  for (QGroupBox* g : {group1, group2, group4, group3}) left->addWidget(g);
  auto* ok = new QHBoxLayout;
  ok->addWidget(Button4);
  ok->addWidget(Button5);
  left->addLayout(ok);
  auto* all = new QHBoxLayout(this);
  all->addLayout(left);
  all->addWidget(ListBox1, 1);
  all->addLayout(panel.buttons);
  all->addWidget(ListBox2, 1);

  form_->OnExit(Edit1, [this] { Reformat(Edit1, "%2.1f"); });
  form_->OnExit(Edit2, [this] { Reformat(Edit2, "%2.1f"); });
  form_->OnExit(Edit3, [this] { Reformat(Edit3, "%2.0f"); });
  form_->OnExit(Edit4, [this] { Reformat(Edit4, "%2.0f"); });
  form_->OnExit(Edit5, [this] { Reformat(Edit5, "%2.1f"); });
  form_->OnExit(Edit6, [this] { Reformat(Edit6, "%2.1f"); });
  form_->OnExit(Edit7, [this] { Reformat(Edit7, "%4.3f"); });
  form_->OnExit(Edit8, [this] { Reformat(Edit8, "%4.3f"); });
  // Both radio buttons call the same handler, because the field state depends only on which button
  // ends up checked.
  form_->OnClick(RadioButton1, [this] { RadioButton1Click(); });
  form_->OnClick(RadioButton2, [this] { RadioButton1Click(); });
  form_->OnOk(Button4, [this] { Button4Click(); });
  form_->OnCancel(Button5, [this] { reject(); });
  form_->SetReturnButton(Button4);
  // A double click adds the selected sections (ListBox1) or removes them (ListBox2), and each
  // handler runs inside platform::GuardCommand.
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { platform::GuardCommand([this] { ListBox1Click(); }); });
  connect(ListBox2, &QListWidget::itemDoubleClicked, this, [this] { platform::GuardCommand([this] { ListBox2Click(); }); });
  // At least 590 x 360, and never smaller than the fields need.
  setMinimumSize(std::max(590, sizeHint().width()), std::max(360, minimumSizeHint().height()));
  // Opens at the minimum size just computed, then is centred.
  resize(minimumSize());
  platform::CentreOnScreen(this);
}

void TDan_Frm::showEvent(QShowEvent* event) {
  // Spontaneous show events come from the window system, for example when the window is restored.
  // Only a show requested by the program runs FormShow, so restoring the window does not reload
  // the fields over the user's edits.
  if (!event->spontaneous()) platform::GuardCommand([this] { FormShow(); });
  QDialog::showEvent(event);
}

void TDan_Frm::FormShow() {
  FillSectionList(ListBox1, doc_.SectionNames());
  // ListBox2 is filled on its own from InitialChosenNames, not copied from ListBox1.
  FillSectionList(ListBox2, InitialChosenNames(doc_));
  const ConversionSettings& s = doc_.Conversion;
  Edit1->setText(Text(platform::Format("%2.1f", s.BaseTD)));
  Edit2->setText(Text(platform::Format("%2.1f", s.BaseL)));
  Edit3->setText(Text(platform::Format("%1d", s.BaseI)));
  Edit4->setText(Text(platform::Format("%1d", s.BaseJ)));
  Edit7->setText(Text(platform::Format("%4.3f", doc_.ArbitraryPoints.BaseX)));
  Edit8->setText(Text(platform::Format("%4.3f", doc_.ArbitraryPoints.BaseY)));
  // Start and interval keep whatever this dialog instance last held. Only an empty field gets the
  // default 0.0 or 20.0, so the first show fills them and later shows leave them alone.
  if (Edit5->text().isEmpty()) Edit5->setText(QStringLiteral("0.0"));
  if (Edit6->text().isEmpty()) Edit6->setText(QStringLiteral("20.0"));
  // Each show resets the choice to keeping the existing chainages, and RadioButton1Click is called
  // directly so Edit5 and Edit6 are disabled to match.
  RadioButton1->setChecked(true);
  RadioButton1Click();
}

void TDan_Frm::ListBox1Click() { AddSelectedSections(ListBox1, ListBox2); }

void TDan_Frm::ListBox2Click() { RemoveSelectedSections(ListBox2); }

// Edit5 and Edit6 are only used for renumbering, so they are enabled only while RadioButton2 is
// checked.
void TDan_Frm::RadioButton1Click() {
  Edit5->setEnabled(RadioButton2->isChecked());
  Edit6->setEnabled(RadioButton2->isChecked());
}

// Every field is passed on as typed text, and a non-number left by Reformat is caught by
// StoreSectionChoice, which fills error. On failure the message is shown and the dialog stays open
// with the user's entries; accept is reached only after a successful store.
void TDan_Frm::Button4Click() {
  SectionChoiceInput in;
  in.Chosen = SectionListItems(ListBox2);
  in.BaseTD = Edit1->text().toStdString();
  in.BaseL = Edit2->text().toStdString();
  in.BaseI = Edit3->text().toStdString();
  in.BaseJ = Edit4->text().toStdString();
  in.BaseX = Edit7->text().toStdString();
  in.BaseY = Edit8->text().toStdString();
  // Start and Interval are passed even when renumbering is off.
  in.Renumber = RadioButton2->isChecked();
  in.Start = Edit5->text().toStdString();
  in.Interval = Edit6->text().toStdString();
  std::string error;
  if (!StoreSectionChoice(doc_, in, &error)) {
    platform::ShowMessage(error, platform::kCaptionErrorWide, platform::MsgButtons::Ok, platform::MsgIcon::None);
    return;
  }
  accept();
}

}  // namespace tindel
