/*
 * Builds TAT_Print, the ブロック間運土一覧表 settings dialog, on the haul lists' frame and carries its
 * options to and from the project's AtPrintSettings. The constructor adds the shared volume and
 * haul boxes, 備考 as CheckBox19, the remarks width row with its red notes, 運土種別 and the
 * manual-group controls. ShowOptions loads AtPrintPresets, the manual group list and the two
 * widths. Options gathers the shared list options plus remarks, haul kind and group filter, and
 * StoreOptions saves them with the raw box texts. WriteReport turns the remarks width into a glyph
 * count before writing the list.
 */
#include "brasko/ui/InterBlockHaulListDialog.h"

#include <QHBoxLayout>

#include "brasko/app/HaulListSettings.h"
#include "brasko/model/Project.h"

namespace brasko {

TAT_Print::TAT_Print(Project& project, kelvaro::FileLocations& locations, QWidget* parent)
    : HaulListDialog(project, locations, QStringLiteral("ブロック間運土一覧表"), kHelpContext, parent) {
  setObjectName(QStringLiteral("AT_Print"));
  AddHaulBoxes(0);
  // 備考 joins the grid at row 7, column 2, after the boxes that AddHaulBoxes placed from row 0.
  AddNumberedBox(19, QStringLiteral("備　　考"), 7, 2);

  auto* widthRow = new QHBoxLayout;
  Label7 = new QLabel(QStringLiteral("備考欄文字数"), this);
  // 99 shows only until ShowOptions puts the stored remarks width in.
  Edit2 = new QLineEdit(QStringLiteral("99"), this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setMaximumWidth(60);
  Edit2->setMaxLength(9);
  Label8 = new QLabel(QStringLiteral("桁"), this);
  widthRow->addWidget(Label7);
  widthRow->addWidget(Edit2);
  widthRow->addWidget(Label8);
  OptionsColumn()->addLayout(widthRow);
  Panel2 = new QFrame(this);
  Panel2->setFrameShape(QFrame::StyledPanel);
  auto* notes = new QVBoxLayout(Panel2);
  for (const char* note : {"・８文字以上", "・文字数は偶数", "・文字数は半角で", "　指定", "・経由迂回点や",
                           "　ブロック名称など", "　を備考欄に記入"}) {
    auto* label = new QLabel(QString::fromUtf8(note), Panel2);
    label->setStyleSheet(QStringLiteral("color: red"));
    notes->addWidget(label);
  }
  OptionsColumn()->addWidget(Panel2);

  RadioGroup5 = new platform::RadioGroup(QStringLiteral("運土種別"),
                                         {QStringLiteral("自動運土"), QStringLiteral("手動運土")}, this);
  RadioGroup5->setObjectName(QStringLiteral("RadioGroup5"));
  RadioGroup5->SetItemIndex(0);
  OptionsColumn()->addWidget(RadioGroup5);
  Label16 = new QLabel(QStringLiteral("運土グループ"), this);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setEditable(false);
  Label17 = new QLabel(QStringLiteral("運土ｸﾞﾙｰﾌﾟ=0は「全ｸﾞﾙｰﾌﾟ」を指します。"), this);
  // The group's controls keep their room while 自動運土 hides them: the form
  // has its fixed size, and showing them must not squeeze the rest.
  for (QWidget* w :
       {static_cast<QWidget*>(Label16), static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(Label17)}) {
    // A hidden widget keeps its space only when its size policy says so, so each control's policy
    // is copied, changed and set back.
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
    OptionsColumn()->addWidget(w);
  }
  for (int k = 0; k < RadioGroup5->Count(); ++k)
    connect(RadioGroup5->Button(k), &QRadioButton::toggled, this, [this](bool on) {
      if (on) RadioGroup5Click();
    });
  // The group controls start hidden, to match index 0, 自動運土.
  RadioGroup5Click();
  FinishLayout();
}

AtPrintOptions TAT_Print::Options() const {
  AtPrintOptions o;
  // The shared list options overwrite the base part of AtPrintOptions through a reference to the
  // base class, before the fields of this list are set.
  static_cast<HaulListOptions&>(o) = ListOptions();
  o.remarksOn = CheckBox(19)->isChecked();
  o.haulKind = RadioGroup5->ItemIndex();
  // The filter is read from the combo's text with ReportWidthNumber, the same function ShowOptions
  // uses to find the stored filter again.
  o.groupFilter = ReportWidthNumber(ComboBox1->currentText().toStdString());
  return o;
}

void TAT_Print::RadioGroup5Click() {
  const bool manual = RadioGroup5->ItemIndex() != 0;
  Label16->setVisible(manual);
  Label17->setVisible(manual);
  ComboBox1->setVisible(manual);
}

void TAT_Print::ShowOptions() {
  const AtPrintOptions o = AtPrintPresets(project_);
  ShowListOptions(o);
  CheckBox(19)->setChecked(o.remarksOn);
  RadioGroup5->setEnabled(true);
  RadioGroup5->SetItemIndex(o.haulKind);
  // Called even when SetItemIndex left the index unchanged and so no toggled signal arrives.
  RadioGroup5Click();
  ComboBox1->clear();
  const std::vector<std::string> groups = ManualGroupList(project_);
  for (const std::string& g : groups) ComboBox1->addItem(QString::fromStdString(g));
  // When groups are listed, the first is chosen and then replaced by the first group whose number
  // equals the stored filter. If none matches, the first stays chosen; an empty list leaves the
  // combo with no choice.
  if (!groups.empty()) {
    ComboBox1->setCurrentIndex(0);
    for (std::size_t k = 0; k < groups.size(); ++k)
      if (ReportWidthNumber(groups[k]) == o.groupFilter) {
        ComboBox1->setCurrentIndex(static_cast<int>(k));
        break;
      }
  }
  SetWidthBox(ReportColumnWidth(project_.DialogSettings.AtPrintSettings));
  Edit2->setText(QString::number(project_.DialogSettings.AtPrintSettings.Word(kRemarkWidthWord)));
}

void TAT_Print::StoreOptions() {
  StoreAtPrintOptions(project_, Options(), WidthText(), Edit2->text().toStdString(),
                      ComboBox1->currentText().toStdString());
}

// ReportGlyphCount reads the remarks width, and the box is rewritten with twice that count, so a
// count of 5 puts 10 in the box. repaint shows the new value before the report is written, without
// waiting for the event loop.
int TAT_Print::WriteReport(PrintRunFiles& files, kelvaro::PrintDataFile& data, int glyphs) {
  const int remarkGlyphs = ReportGlyphCount(Edit2->text().toStdString());
  Edit2->setText(QString::number(2 * remarkGlyphs));
  Edit2->repaint();
  // Options is read after the box has changed, and the list gets the glyph count, not the box's
  // text.
  return WriteAtPrint(project_, Options(), glyphs, remarkGlyphs, files, data);
}

}  // namespace brasko
