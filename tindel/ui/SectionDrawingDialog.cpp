/*
 * Builds and runs the 横断図作図条件設定 dialog: a grid of scale, grid-interval and area fields with their
 * ground-length labels, the two text-size fields, and one line-type combo box per entry of
 * kLineCaptions. FormShow loads a DrawingForm from the document into shown_ and copies its text
 * fields and combo indices into the widgets. Leaving a field tidies its text and recomputes the
 * ground-length labels from the current, unsaved entries. 決定 hands shown_ and the current entries
 * to StoreDrawingConditions; only when that succeeds does the dialog close and the view redraw.
 */
#include "tindel/ui/SectionDrawingDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/core/CommandGuard.h"
#include "platform/core/MessageBox.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPlatform.h"
#include "tindel/core/SectionDocument.h"
#include "tindel/ui/FormButtons.h"

namespace tindel {

namespace {

// There is one caption per combo box, in the same index order as ComboBoxes and
// DrawingEntries::LineTypes, so caption k labels ComboBox(k+1).
const char* const kLineCaptions[kDrawingLineTypeBoxes] = {"計 画 高", "地 盤 高", "軟 岩 Ⅰ",  "軟 岩 Ⅱ",  "中 硬 岩",
                                                          "硬    岩", "予 備 １", "予 備 ２", "予 備 ３", "予 備 ４",
                                                          "予 備 ５", "予 備 ６", "グリッド", "路面控除"};

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

TZSet_Frm::TZSet_Frm(SectionDocument& doc, std::function<void()> redrawView, QWidget* parent)
    : QDialog(parent), doc_(doc), redrawView_(std::move(redrawView)), form_(new platform::FormBehaviour(this)) {
  setObjectName("ZSet_Frm");
  setWindowTitle(QStringLiteral("横断図作図条件設定"));
  setModal(true);
  // Only a title bar is requested, without the usual window buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFont(platform::MakeQFont("ＭＳ Ｐゴシック", 12));

  // Edits are created in field-index order and named Edit1 .. EditN, so a kField constant or the
  // bad index from StoreDrawingConditions maps straight to Edits[index].
  for (int k = 0; k < kDrawingFieldCount; ++k) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("Edit%1").arg(k + 1));
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(80);
    Edits[static_cast<std::size_t>(k)] = e;
  }
  // GroundLabels[0..3] sit beside the grid 横, grid 縦, area 横 and area 縦 fields, in that order.
  const char* const labelNames[kGroundLabelCount] = {"Label8", "Label9", "Label17", "Label18"};
  for (int k = 0; k < kGroundLabelCount; ++k) {
    auto* l = new QLabel(this);
    l->setObjectName(labelNames[k]);
    l->setMinimumWidth(110);
    GroundLabels[static_cast<std::size_t>(k)] = l;
  }
  auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };

  // Scales, grid and area: caption, 横 field, 縦 field, each with its length on the ground.
  auto* sizes = new QGridLayout;
  sizes->addWidget(label("横"), 0, 1);
  sizes->addWidget(label("縦"), 0, 3);
  sizes->addWidget(label("作図スケール  1/"), 1, 0);
  sizes->addWidget(Edits[kFieldHorizontalScale], 1, 1);
  sizes->addWidget(Edits[kFieldVerticalScale], 1, 3);
  sizes->addWidget(label("グリッド間隔 (mm)"), 2, 0);
  sizes->addWidget(Edits[kFieldGridL], 2, 1);
  sizes->addWidget(GroundLabels[0], 2, 2);
  sizes->addWidget(Edits[kFieldGridH], 2, 3);
  sizes->addWidget(GroundLabels[1], 2, 4);
  sizes->addWidget(label("作図領域サイズ (mm)"), 3, 0);
  sizes->addWidget(Edits[kFieldAreaWidth], 3, 1);
  sizes->addWidget(GroundLabels[2], 3, 2);
  sizes->addWidget(Edits[kFieldAreaHeight], 3, 3);
  sizes->addWidget(GroundLabels[3], 3, 4);

  auto* texts = new QGroupBox(QStringLiteral("文字サイズ (0.0なら作図しない)"), this);
  auto* textRow = new QHBoxLayout(texts);
  textRow->addWidget(new QLabel(QStringLiteral("測点名称"), texts));
  textRow->addWidget(Edits[kFieldNameSize]);
  textRow->addSpacing(12);
  textRow->addWidget(new QLabel(QStringLiteral("凡例"), texts));
  textRow->addWidget(Edits[kFieldLegendSize]);
  textRow->addStretch(1);

  auto* lines = new QGroupBox(QStringLiteral("線の種類"), this);
  auto* lineGrid = new QGridLayout(lines);
  // With the 14 captions, the boxes fill two columns of seven at row k % 7 and column pair (k / 7)
  // * 2. For example, k = 9 lands in row 2, with its caption in column 2 and its box in column 3.
  for (int k = 0; k < kDrawingLineTypeBoxes; ++k) {
    auto* box = new QComboBox(lines);
    box->setObjectName(QStringLiteral("ComboBox%1").arg(k + 1));
    // Every box holds the same kLineTypeItems list, and its current index is the stored line type.
    for (const char* item : kLineTypeItems) box->addItem(QString::fromUtf8(item));
    ComboBoxes[static_cast<std::size_t>(k)] = box;
    const int row = k % 7;
    const int column = (k / 7) * 2;
    lineGrid->addWidget(new QLabel(QString::fromUtf8(kLineCaptions[k]), lines), row, column);
    lineGrid->addWidget(box, row, column + 1);
  }

  QHBoxLayout* buttons = OkCancelRow(this, QStringLiteral("決　　定"), "Button1", Button1, "Button2", Button2);

  auto* all = new QVBoxLayout(this);
  all->addLayout(sizes);
  all->addWidget(texts);
  all->addWidget(lines);
  all->addLayout(buttons);

  // k is captured by value so each field's handler passes its own index to EditExit.
  for (int k = 0; k < kDrawingFieldCount; ++k)
    form_->OnExit(Edits[static_cast<std::size_t>(k)], [this, k] { EditExit(k); });
  form_->OnOk(Button1, [this] { Button1Click(); });
  form_->OnCancel(Button2, [this] { reject(); });
  form_->SetReturnButton(Button1);
  // The size is fixed at the laid-out size hint, so the dialog cannot be resized.
  adjustSize();
  setFixedSize(sizeHint());
  platform::CentreOnScreen(this);
}

void TZSet_Frm::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) platform::GuardCommand([this] { FormShow(); });
  QDialog::showEvent(event);
}

void TZSet_Frm::FormShow() {
  // shown_ keeps the form as loaded and is later handed to StoreDrawingConditions together with
  // the edited entries.
  shown_ = DrawingFormOf(doc_);
  for (int k = 0; k < kDrawingFieldCount; ++k) Edits[static_cast<std::size_t>(k)]->setText(Q(shown_.Entries.Fields[k]));
  for (int k = 0; k < kDrawingLineTypeBoxes; ++k)
    ComboBoxes[static_cast<std::size_t>(k)]->setCurrentIndex(shown_.Entries.LineTypes[k]);
  // The labels are computed from the widgets just filled rather than from shown_, which is the
  // same path EditExit uses.
  ShowGroundLabels();
}

// Reads the fields as raw text and the combo boxes as indices, with nothing checked or stored;
// both ShowGroundLabels and Button1Click work from this snapshot.
DrawingEntries TZSet_Frm::CurrentEntries() const {
  DrawingEntries e;
  for (int k = 0; k < kDrawingFieldCount; ++k) e.Fields[k] = Edits[static_cast<std::size_t>(k)]->text().toStdString();
  for (int k = 0; k < kDrawingLineTypeBoxes; ++k)
    e.LineTypes[k] = ComboBoxes[static_cast<std::size_t>(k)]->currentIndex();
  return e;
}

void TZSet_Frm::ShowGroundLabels() {
  const std::array<std::string, kGroundLabelCount> labels = GroundLengthLabels(CurrentEntries());
  for (int k = 0; k < kGroundLabelCount; ++k) GroundLabels[static_cast<std::size_t>(k)]->setText(Q(labels[k]));
}

void TZSet_Frm::EditExit(int field) {
  QLineEdit* e = Edits[static_cast<std::size_t>(field)];
  const std::string text = e->text().toStdString();
  // Only the two scale fields are tidied with ScaleFieldExit; every other field, including the
  // text sizes, goes through LengthFieldExit.
  const bool scale = field == kFieldHorizontalScale || field == kFieldVerticalScale;
  const std::string tidied = scale ? ScaleFieldExit(text) : LengthFieldExit(text);
  // The text is set only when tidying changed it, so an unchanged field keeps its cursor and
  // selection.
  if (tidied != text) e->setText(Q(tidied));
  // The labels are refreshed after every exit, whichever field was left.
  ShowGroundLabels();
}

void TZSet_Frm::Button1Click() {
  int bad = -1;
  const char* message = nullptr;
  // A nonzero result counts as failure: message is shown, and when bad holds a field index that
  // field is focused with its text selected. The dialog then stays open.
  if (StoreDrawingConditions(doc_, shown_, CurrentEntries(), &bad, &message) != 0) {
    platform::ShowMessage(message, platform::kCaptionErrorWide, platform::MsgButtons::Ok, platform::MsgIcon::None);
    if (bad >= 0) {
      Edits[static_cast<std::size_t>(bad)]->setFocus();
      Edits[static_cast<std::size_t>(bad)]->selectAll();
    }
    return;
  }
  // The dialog is accepted before the redraw, and the redraw runs only when a callback was given.
  accept();
  if (redrawView_) redrawView_();
}

}  // namespace tindel
