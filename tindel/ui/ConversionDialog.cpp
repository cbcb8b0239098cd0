/*
 * The data-conversion dialog. FormShow copies the document's conversion and arbitrary-point
 * settings into the widgets. OK collects the raw texts and flags into a ConversionInput and lets
 * StoreConversionInput check and store them. It then asks about any doubts and runs the grid and
 * mesh conversion followed by the arbitrary-point file, each under its own progress scope. Section
 * choice is delegated to the child TDan_Frm and the digit settings to the shared TKeta_Frm. Any
 * failure shows an error and leaves the dialog open.
 */
#include "tindel/ui/ConversionDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "platform/core/CommandGuard.h"
#include "platform/core/Cp932.h"
#include "platform/core/FileDialogs.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Progress.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/RadioGroup.h"
#include "tindel/core/ArbitraryPoints.h"
#include "tindel/core/ConversionChoices.h"
#include "tindel/core/SectionConversion.h"
#include "tindel/core/SectionDocument.h"
#include "tindel/ui/DigitsDialog.h"
#include "tindel/ui/OrientationPicture.h"
#include "tindel/ui/SectionChoiceDialog.h"

namespace tindel {

namespace {

// The list's texts differ from the file titles only in blanks.
const char* const kOrientationItems[kOrientationCount] = {
    "(Ｉ↑)(Ｊ→)数学座標",
    "(Ｉ↑)(Ｊ←)測量座標+270,造成座標+180",
    "(Ｉ→)(Ｊ↑)測量座標    ,造成座標+270",
    "(Ｉ→)(Ｊ↓)数学座標+90",
    "(Ｉ↓)(Ｊ→)測量座標+90 ,造成座標",
    "(Ｉ↓)(Ｊ←)数学座標+180",
    "(Ｉ←)(Ｊ↑)数学座標+270",
    "(Ｉ←)(Ｊ↓)測量座標+180,造成座標+90",
};

// fromStdString reads the bytes as UTF-8, so CP932 text must be converted with ToUtf8 before it is
// passed here.
QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Every error of this dialog uses the wide error caption, an OK button only and no icon.
void Error(const std::string& text) {
  platform::ShowMessage(text, platform::kCaptionErrorWide, platform::MsgButtons::Ok, platform::MsgIcon::None);
}

}  // namespace

TCnv_Frm::TCnv_Frm(SectionDocument& doc, TKeta_Frm* digits, QWidget* parent)
    : QDialog(parent), doc_(doc), digits_(digits), form_(new platform::FormBehaviour(this)) {
  setObjectName("Cnv_Frm");
  setWindowTitle(QStringLiteral("データ変換"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFont(platform::MakeQFont("ＭＳ Ｐゴシック", 12));

  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  for (const char* item : kOrientationItems) ComboBox1->addItem(QString::fromUtf8(item));
  // A blank item at index kOrientationCount is added. FormShow selects it when the stored
  // orientation is out of range, so no direction appears chosen.
  ComboBox1->addItem(QString());
  // Under each cell of the picture the arrows of its list item.
  QStringList captions;
  for (const char* item : kOrientationItems) {
    const QString text = QString::fromUtf8(item);
    // The caption keeps the text up to the second ')'. For "(Ｉ↑)(Ｊ→)数学座標" the first ')' is at 3,
    // the search from 4 finds the next at 7, and left(8) gives "(Ｉ↑)(Ｊ→)".
    captions << text.left(text.indexOf(QLatin1Char(')'), text.indexOf(QLatin1Char(')')) + 1) + 1);
  }
  Image1 = new OrientationPicture(captions, this);
  // The picture follows every index change of the list, including the ones FormShow makes.
  connect(ComboBox1, &QComboBox::currentIndexChanged, Image1, &OrientationPicture::setChosen);
  // The list already chose its first item when it was filled.
  Image1->setChosen(ComboBox1->currentIndex());
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setFocusPolicy(Qt::NoFocus);  // entering it would only hand the focus on
  Memo1->setPlainText(QStringLiteral("矢印はI(Y),J(X)の増加方向を示します｡\n座標系の数字は時計回り方向への\n回転角を示します。"));
  Memo1->setFixedHeight(96);
  RadioGroup1 = new platform::RadioGroup(
      QStringLiteral("直上がり・直下がりデータの標高"),
      {QStringLiteral("上側の点を使用する"), QStringLiteral("２点の中心を使用する"), QStringLiteral("下側の点を使用する")},
      this);
  Edit1 = new QLineEdit(QStringLiteral("20.0"), this);
  Edit1->setObjectName("Edit1");
  Edit1->setAlignment(Qt::AlignRight);
  Button7 = new QPushButton(QStringLiteral("桁・丸めの設定"), this);
  Button7->setObjectName("Button7");

  auto* outputs = new QGridLayout;
  // Builds one output row: the check box spans both columns of grid row row*2, and the name edit
  // and 参照 button sit on row*2+1. The three member pointers are passed by reference so the lambda
  // assigns them.
  auto output = [&](int row, const char* caption, const char* check, const char* edit, const char* button,
                    QCheckBox*& box, QLineEdit*& name, QPushButton*& browse) {
    box = new QCheckBox(QString::fromUtf8(caption), this);
    box->setObjectName(check);
    name = new QLineEdit(this);
    name->setObjectName(edit);
    name->setMinimumWidth(320);
    browse = new QPushButton(QStringLiteral("参照"), this);
    browse->setObjectName(button);
    outputs->addWidget(box, row * 2, 0, 1, 2);
    outputs->addWidget(name, row * 2 + 1, 0);
    outputs->addWidget(browse, row * 2 + 1, 1);
  };
  output(0, "格子点ＣＳＶファイル", "CheckBox1", "Edit2", "Button1", CheckBox1, Edit2, Button1);
  output(1, "メッシュ土量ＣＳＶファイル", "CheckBox2", "Edit3", "Button2", CheckBox2, Edit3, Button2);
  output(2, "任意点ファイル(Morvane用)", "CheckBox3", "Edit8", "Button6", CheckBox3, Edit8, Button6);

  Edit4 = new QLineEdit(this);
  Edit4->setObjectName("Edit4");
  // The count is only shown here; it changes through 断面設定, after which Button5Click rewrites it.
  Edit4->setEnabled(false);
  Edit4->setAlignment(Qt::AlignRight);
  Edit4->setMaximumWidth(60);
  Button5 = new QPushButton(QStringLiteral("断面設定"), this);
  Button5->setObjectName("Button5");
  Button3 = new QPushButton(QStringLiteral("Ｏ　　Ｋ"), this);
  Button3->setObjectName("Button3");
  Button4 = new QPushButton(QStringLiteral("取り消し"), this);
  Button4->setObjectName("Button4");

  auto* all = new QVBoxLayout(this);
  all->addWidget(new QLabel(QStringLiteral("横断の変換方向")));
  all->addWidget(ComboBox1);
  all->addWidget(Image1, 0, Qt::AlignHCenter);
  all->addWidget(Memo1);
  all->addWidget(RadioGroup1);
  auto* interval = new QHBoxLayout;
  interval->addWidget(new QLabel(QStringLiteral("格子点の間隔")));
  interval->addWidget(Edit1);
  interval->addWidget(new QLabel(QStringLiteral("ｍ")));
  interval->addStretch(1);
  interval->addWidget(Button7);
  all->addLayout(interval);
  all->addLayout(outputs);
  auto* count = new QHBoxLayout;
  count->addWidget(new QLabel(QStringLiteral("変換する断面数")));
  count->addWidget(Edit4);
  count->addWidget(new QLabel(QStringLiteral("断面")));
  count->addStretch(1);
  count->addWidget(Button5);
  all->addLayout(count);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button3);
  buttons->addWidget(Button4);
  all->addLayout(buttons);

  // The section dialog is a child of this one, so it is created once and reused on every 断面設定.
  Dan_Frm = new TDan_Frm(doc_, this);

  // On leaving the edit, a number is rewritten with one decimal: "5" becomes "5.0" and "12.34"
  // becomes "12.3". Text that does not parse is left as typed for OK's check.
  form_->OnExit(Edit1, [this] {
    double v = 0.0;
    if (platform::ParseDouble(Edit1->text().toStdString(), v)) Edit1->setText(Text(platform::Format("%2.1f", v)));
  });
  // A click on any of the three boxes refreshes the enabled state of all three rows.
  for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3}) form_->OnClick(box, [this] { CheckBoxClick(); });
  form_->OnClick(Button1, [this] {
    // A save dialog is used because each of these names is a file to be written. The filter text
    // holds a caption and a pattern separated by '|'.
    Browse(Edit2, "格子点CSVﾌｧｲﾙを指定する", "「CSVﾌｧｲﾙ (*.csv)」|*.CSV", "csv");
  });
  form_->OnClick(Button2, [this] {
    Browse(Edit3, "メッシュ土量CSVﾌｧｲﾙを指定する", "「CSVﾌｧｲﾙ (*.csv)」|*.CSV", "csv");
  });
  form_->OnClick(Button6, [this] {
    Browse(Edit8, "任意点ﾌｧｲﾙ(Morvane用)を指定する", "「任意点ﾌｧｲﾙ (*.axy)」|*.AXY", "axy");
  });
  form_->OnClick(Button7, [this] {
    // Without a digits dialog, this button does nothing.
    if (digits_) digits_->exec();
  });
  form_->OnClick(Button5, [this] { Button5Click(); });
  form_->OnOk(Button3, [this] { Button3Click(); });
  form_->OnCancel(Button4, [this] { reject(); });
  form_->SetReturnButton(Button3);
  adjustSize();
  platform::CentreOnScreen(this);
}

void TCnv_Frm::showEvent(QShowEvent* event) {
  // As in the other dialogs, only programmatic shows reload the fields, so a restore from the
  // window system keeps the user's edits.
  if (!event->spontaneous()) platform::GuardCommand([this] { FormShow(); });
  QDialog::showEvent(event);
}

void TCnv_Frm::FormShow() {
  const ConversionSettings& s = doc_.Conversion;
  RadioGroup1->SetItemIndex(s.VerticalStepRule);
  Edit1->setText(Text(platform::Format("%2.1f", s.GridInterval)));
  CheckBox1->setChecked(s.GridPointOutput == 1);
  CheckBox2->setChecked(s.MeshVolumeOutput == 1);
  CheckBox3->setChecked(doc_.ArbitraryPoints.OutputFlag == 1);
  Edit2->setText(Text(platform::ToUtf8(s.GridPointFileName)));
  Edit3->setText(Text(platform::ToUtf8(s.MeshVolumeFileName)));
  Edit8->setText(Text(platform::ToUtf8(doc_.ArbitraryPoints.FileName)));
  Edit4->setText(Text(platform::Format("%1d", s.ChosenCount)));
  // An orientation outside 0 to kOrientationCount - 1 selects the blank item.
  ComboBox1->setCurrentIndex(s.Orientation >= 0 && s.Orientation < kOrientationCount ? s.Orientation
                                                                                       : kOrientationCount);
  // setChecked does not emit clicked, so the rows' enabled states are refreshed explicitly here.
  CheckBoxClick();
}

void TCnv_Frm::CheckBoxClick() {
  Edit2->setEnabled(CheckBox1->isChecked());
  Button1->setEnabled(CheckBox1->isChecked());
  Edit3->setEnabled(CheckBox2->isChecked());
  Button2->setEnabled(CheckBox2->isChecked());
  Edit8->setEnabled(CheckBox3->isChecked());
  Button6->setEnabled(CheckBox3->isChecked());
}

void TCnv_Frm::Browse(QLineEdit* edit, const char* title, const char* filter, const char* ext) {
  platform::FileDialogRequest req;
  req.title = title;
  // The dialog starts in the data folder. A chosen path replaces the whole edit text, and a
  // cancelled dialog leaves the edit unchanged.
  req.folder = doc_.Files.DataFolder;
  req.filter = filter;
  req.defaultExt = ext;
  if (auto chosen = platform::FileDialogs().Save(req)) edit->setText(Text(chosen->path));
}

void TCnv_Frm::Button5Click() {
  Dan_Frm->exec();
  // The count is re-read however the section dialog was closed, since it works on doc_.Conversion
  // directly.
  Edit4->setText(Text(platform::Format("%1d", doc_.Conversion.ChosenCount)));
}

void TCnv_Frm::Button3Click() {
  ConversionInput in;
  // The texts go over unparsed; StoreConversionInput converts and checks them and reports the
  // first bad field.
  in.GridInterval = Edit1->text().toStdString();
  in.VerticalStepRule = RadioGroup1->ItemIndex();
  in.Orientation = ComboBox1->currentIndex();
  in.GridOn = CheckBox1->isChecked();
  in.MeshOn = CheckBox2->isChecked();
  in.ArbitraryOn = CheckBox3->isChecked();
  in.GridName = Edit2->text().toStdString();
  in.MeshName = Edit3->text().toStdString();
  in.ArbitraryName = Edit8->text().toStdString();
  std::string error;
  ConversionField field = ConversionField::None;
  if (!StoreConversionInput(doc_, in, &error, &field)) {
    Error(error);
    // The reported field picks the widget that takes the focus. Any other field, None included,
    // falls to the arbitrary-point name.
    QWidget* focus = field == ConversionField::Sections       ? static_cast<QWidget*>(Button5)
                     : field == ConversionField::GridInterval ? static_cast<QWidget*>(Edit1)
                     : field == ConversionField::Orientation  ? static_cast<QWidget*>(ComboBox1)
                     : field == ConversionField::GridName     ? static_cast<QWidget*>(Edit2)
                     : field == ConversionField::MeshName     ? static_cast<QWidget*>(Edit3)
                                                              : static_cast<QWidget*>(Edit8);
    focus->setFocus();
    return;
  }
  // The grid points carry the deducted plan as well: a negative road
  // thickness is asked about for either file.
  const std::vector<std::string> doubts = in.MeshOn   ? MeshVolumeDoubts(doc_)
                                          : in.GridOn ? NegativeRoadDoubts(doc_)
                                                      : std::vector<std::string>();
  // Declining the doubts only stops the run. The settings were already stored by
  // StoreConversionInput, and the dialog stays open.
  if (!GoOnDespiteDoubts(doubts, kConversionDoubtsQuestion)) return;
  // The conversion runs when either CSV file is wanted. It gets both names, both flags and the
  // trace file path.
  if (in.GridOn || in.MeshOn) {
    ConversionFiles files{in.GridName, in.MeshName, TraceFilePath(doc_), in.GridOn, in.MeshOn};
    bool ok = false;
    {
      // The progress scope lives in its own block, so it has ended before any error is shown.
      platform::ProgressScope progress("");
      ok = ConvertSections(doc_, files, &error, [&](const std::string& t) { progress.SetLine1(t); });
    }
    if (!ok) {
      Error(error);
      return;
    }
  }
  // The arbitrary-point file is written after the conversion. A conversion failure returns first,
  // so no such file is written in that case.
  if (in.ArbitraryOn) {
    bool ok = false;
    {
      platform::ProgressScope progress("");
      ok = WriteArbitraryPoints(doc_, in.ArbitraryName, &error, [&](const std::string& t) { progress.SetLine1(t); });
    }
    if (!ok) {
      Error(error);
      return;
    }
  }
  // The dialog accepts only when every requested output succeeded, or when none was requested.
  accept();
}

}  // namespace tindel
