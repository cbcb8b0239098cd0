/*
 * Builds and runs the 帳票印刷 dialog: the section lists with the choice panel, the chainage
 * renumbering fields, the report check boxes with the print width, and a button that opens the
 * digits dialog. FormShow refills the lists and resets the radio and check boxes on each show the
 * program requests. Button4Click packs the widgets' raw values into a ReportOrder and calls
 * PrintSectionReports with a SectionReportFiles object made on the first print and kept for later
 * ones. Printing does not close the dialog; however the dialog finishes, FormClose has that object
 * delete its reports.
 */
#include "tindel/ui/SectionReportDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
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
#include <filesystem>
#include <string>
#include <vector>

#include "common/PrintFormat.h"
#include "platform/core/CommandGuard.h"
#include "platform/core/Cp932.h"
#include "platform/core/ProgramRunner.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPlatform.h"
#include "tindel/core/ConversionChoices.h"
#include "tindel/core/SectionDocument.h"
#include "tindel/ui/ChosenSectionLists.h"
#include "tindel/core/SectionReports.h"

namespace tindel {

TPrint_Frm::TPrint_Frm(SectionDocument& doc, QDialog* digits, QWidget* parent)
    : QDialog(parent), doc_(doc), digits_(digits), form_(new platform::FormBehaviour(this)) {
  setObjectName("Print_Frm");
  setWindowTitle(QStringLiteral("帳票印刷"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFont(platform::MakeQFont("ＭＳ Ｐゴシック", 12));

  // Adds the caption, a right-aligned edit holding text, and the unit label in columns 0 to 2 of
  // g; unit is always given here.
  auto field = [&](QGridLayout* g, int row, const char* caption, const char* name, const char* text,
                   const char* unit) {
    auto* e = new QLineEdit(QString::fromUtf8(text), this);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    g->addWidget(new QLabel(QString::fromUtf8(caption)), row, 0);
    g->addWidget(e, row, 1);
    g->addWidget(new QLabel(QString::fromUtf8(unit)), row, 2);
    return e;
  };
  auto* group3 = new QGroupBox(QStringLiteral("断面追加距離(TD)"), this);
  auto* g3 = new QGridLayout(group3);
  RadioButton1 = new QRadioButton(QStringLiteral("断面追加距離を使用する"), group3);
  RadioButton2 = new QRadioButton(QStringLiteral("断面追加距離を振り直す"), group3);
  auto* radios = new QButtonGroup(this);
  radios->addButton(RadioButton1);
  radios->addButton(RadioButton2);
  g3->addWidget(RadioButton1, 0, 0, 1, 3);
  g3->addWidget(RadioButton2, 1, 0, 1, 3);
  // These defaults are set once here, not in FormShow, so the start and interval keep their last
  // values between shows.
  Edit5 = field(g3, 2, "開始追加距離", "Edit5", "0.0", "ｍ");
  Edit6 = field(g3, 3, "断面間隔", "Edit6", "20.0", "ｍ");

  auto* group1 = new QGroupBox(QStringLiteral("印刷帳票"), this);
  auto* g1 = new QGridLayout(group1);
  auto check = [&](int row, const char* caption, const char* name) {
    auto* c = new QCheckBox(QString::fromUtf8(caption), group1);
    c->setObjectName(name);
    g1->addWidget(c, row, 0, 1, 3);
    return c;
  };
  CheckBox1 = check(0, "横断形状チェックリスト", "CheckBox1");
  CheckBox2 = check(1, "平均断面法土量計算書(地山)", "CheckBox2");
  CheckBox3 = check(2, "平均断面法土量計算書(換算)", "CheckBox3");
  CheckBox4 = check(3, "平均断面法土量計算書(運搬中)", "CheckBox4");
  // The print width starts at 8 and, like Edit5 and Edit6, is not reset by FormShow.
  Edit1 = field(g1, 4, "データ印刷幅", "Edit1", "8", "文字");
  g1->addWidget(new QLabel(QStringLiteral("横断形状チェックリストはページ数が")), 5, 0, 1, 3);
  g1->addWidget(new QLabel(QStringLiteral("多いので印刷時には注意してください。")), 6, 0, 1, 3);

  const SectionChoicePanel panel = MakeSectionChoicePanel(this, *form_, 130);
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
  Button3 = button("桁・丸めの設定", "Button3");
  Button4 = button("印　　刷", "Button4");
  Button5 = button("取り消し", "Button5");

  auto* right = new QVBoxLayout;
  right->addWidget(group3);
  right->addWidget(group1);
  right->addWidget(Button3);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button4);
  buttons->addWidget(Button5);
  right->addLayout(buttons);
  auto* all = new QHBoxLayout(this);
  all->addWidget(ListBox1, 1);
  all->addLayout(panel.buttons);
  all->addWidget(ListBox2, 1);
  all->addLayout(right);

  // The print width and the chainage fields are each tidied on exit by their own core formatter,
  // and the new text is set every time.
  form_->OnExit(Edit1, [this] { Edit1->setText(QString::fromStdString(ReformatPrintWidth(Edit1->text().toStdString()))); });
  for (QLineEdit* e : {Edit5, Edit6}) {
    form_->OnExit(e, [e] { e->setText(QString::fromStdString(ReformatChainageField(e->text().toStdString()))); });
  }
  form_->OnClick(RadioButton1, [this] { RadioButton1Click(); });
  form_->OnClick(RadioButton2, [this] { RadioButton1Click(); });
  // Only the three volume-report boxes update Edit1; CheckBox1 has no handler.
  for (QCheckBox* c : {CheckBox2, CheckBox3, CheckBox4}) form_->OnClick(c, [this] { CheckBox2Click(); });
  form_->OnClick(Button3, [this] {
    // The digits dialog is run modally on top of this one, and only if one was given.
    if (digits_) digits_->exec();
  });
  // 印刷 is wired through OnClick rather than OnOk, and Button4Click never accepts, so the dialog
  // stays open after printing.
  form_->OnClick(Button4, [this] { Button4Click(); });
  form_->OnCancel(Button5, [this] { reject(); });
  // No return button is set here, whereas TDan_Frm sets its OK button.
  form_->SetReturnButton(nullptr);
  // Here a single click adds or removes sections, where TDan_Frm uses a double click.
  connect(ListBox1, &QListWidget::itemClicked, this, [this] { platform::GuardCommand([this] { ListBox1Click(); }); });
  connect(ListBox2, &QListWidget::itemClicked, this, [this] { platform::GuardCommand([this] { ListBox2Click(); }); });
  // finished is emitted however the dialog ends, whether by 取り消し or by closing the window, so
  // FormClose runs in every case.
  connect(this, &QDialog::finished, this, [this] { platform::GuardCommand([this] { FormClose(); }); });
  resize(602, 410);
  setMinimumSize(590, 360);
  platform::CentreOnScreen(this);
}

// Defined here rather than in the header because the header only forward-declares the types held
// by files_ and keepPainted_, and unique_ptr needs them complete where it deletes them.
TPrint_Frm::~TPrint_Frm() = default;

void TPrint_Frm::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) platform::GuardCommand([this] { FormShow(); });
  QDialog::showEvent(event);
}

void TPrint_Frm::FormShow() {
  FillSectionList(ListBox1, doc_.SectionNames());
  FillSectionList(ListBox2, InitialChosenNames(doc_));
  RadioButton1->setChecked(true);
  RadioButton1Click();
  CheckBox1->setChecked(false);
  // Each show starts with only the 地山 report ticked, and CheckBox2Click then enables Edit1 to
  // match.
  CheckBox2->setChecked(true);
  CheckBox3->setChecked(false);
  CheckBox4->setChecked(false);
  CheckBox2Click();
}

void TPrint_Frm::ListBox1Click() { AddSelectedSections(ListBox1, ListBox2); }

void TPrint_Frm::ListBox2Click() { RemoveSelectedSections(ListBox2); }

// The chainage fields are enabled only while RadioButton1 is not checked; in the two-button group
// that means renumbering is chosen.
void TPrint_Frm::RadioButton1Click() {
  Edit5->setEnabled(!RadioButton1->isChecked());
  Edit6->setEnabled(!RadioButton1->isChecked());
}

void TPrint_Frm::CheckBox2Click() {
  // Edit1 is enabled while at least one of the three volume reports is ticked.
  Edit1->setEnabled(CheckBox2->isChecked() || CheckBox3->isChecked() || CheckBox4->isChecked());
}

// Start, Interval and PrintWidth are passed as raw text even when their fields are disabled, and
// the report order is ListBox2 as displayed.
void TPrint_Frm::Button4Click() {
  ReportOrder order;
  order.Chosen = SectionListItems(ListBox2);
  order.Renumber = RadioButton2->isChecked();
  order.Start = Edit5->text().toStdString();
  order.Interval = Edit6->text().toStdString();
  order.ShapeList = CheckBox1->isChecked();
  order.Ground = CheckBox2->isChecked();
  order.Converted = CheckBox3->isChecked();
  order.InTransit = CheckBox4->isChecked();
  order.PrintWidth = Edit1->text().toStdString();
  // The files object is created on the first print from the document's start folder and reused by
  // later prints until FormClose deletes its reports.
  if (!files_) files_ = std::make_unique<SectionReportFiles>(std::filesystem::path(doc_.Files.StartFolder));
  // The registration holding this dialog's repaint() is kept only for the PrintSectionReports call
  // and released right after it.
  keepPainted_ = std::make_unique<platform::RepaintRegistration>([this] { repaint(); });
  PrintSectionReports(doc_, order, *files_, kelvaro::PrintTimeNow());
  keepPainted_.reset();
}

void TPrint_Frm::FormClose() {
  if (files_) files_->DeleteReports();
}

}  // namespace tindel
