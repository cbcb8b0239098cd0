/*
 * The display-settings dialog, which moves settings between the document and its widgets. On each
 * programmatic show it loads the ratio text and colour item indices from the document through
 * DisplayEntriesOf. OK gathers them back into a DisplayEntries and passes it to
 * StoreDisplaySettings, which decides whether they are accepted. Only an accepted store redraws
 * the view and closes the dialog. A refusal shows the ratio message and leaves the dialog open.
 */
#include "tindel/ui/ColourDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/core/CommandGuard.h"
#include "platform/core/MessageBox.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPlatform.h"
#include "tindel/core/DisplaySettings.h"

namespace tindel {

namespace {

// There is one caption per combo row. Row k's combo reads and writes ColourItems[k], so this order
// must match that array.
const char* const kRowCaptions[kEditedColourCount] = {"計 画 高", "現 況 高", "軟 岩 Ⅰ", "軟 岩 Ⅱ", "中 硬 岩",
                                                      "硬　　岩", "予 備 １", "予 備 ２", "予 備 ３", "予 備 ４",
                                                      "予 備 ５", "予 備 ６", "路面控除"};

}  // namespace

TColor_Frm::TColor_Frm(SectionDocument& doc, std::function<void()> redrawView, QWidget* parent)
    : QDialog(parent), doc_(doc), redrawView_(std::move(redrawView)) {
  setObjectName("Color_Frm");
  setWindowTitle(QStringLiteral("表示設定"));
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFont(platform::MakeQFont("ＭＳ Ｐゴシック", 12));

  auto* ratioRow = new QHBoxLayout;
  ratioRow->addWidget(new QLabel(QStringLiteral("表示比率(縦/横)"), this));
  // This text is only a placeholder: FormShow replaces it with the document's ratio.
  Edit1 = new QLineEdit(QStringLiteral("1.0"), this);
  Edit1->setObjectName("Edit1");
  Edit1->setAlignment(Qt::AlignRight);
  Edit1->setMaximumWidth(80);
  ratioRow->addWidget(Edit1);
  ratioRow->addWidget(new QLabel(QStringLiteral("倍"), this));
  ratioRow->addStretch(1);

  auto* grid = new QGridLayout;
  for (int k = 0; k < kEditedColourCount; ++k) {
    auto* box = new QComboBox(this);
    box->setObjectName(QStringLiteral("ComboBox%1").arg(k + 1));
    // Every combo gets the same item list, so a combo's current index is the colour item stored
    // for its row.
    for (const char* item : kColourItemNames) box->addItem(QString::fromUtf8(item));
    ComboBoxes[static_cast<std::size_t>(k)] = box;
    grid->addWidget(new QLabel(QString::fromUtf8(kRowCaptions[k]), this), k, 0);
    grid->addWidget(box, k, 1);
  }

  Button1 = new QPushButton(QStringLiteral("Ｏ　　Ｋ"), this);
  Button1->setObjectName("Button1");
  Button2 = new QPushButton(QStringLiteral("取　　消"), this);
  Button2->setObjectName("Button2");
  // With no default or auto-default button, Return in the ratio edit presses neither OK nor 取消.
  for (QPushButton* b : {Button1, Button2}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);

  auto* all = new QVBoxLayout(this);
  all->addLayout(ratioRow);
  all->addLayout(grid);
  all->addLayout(buttons);

  // OK runs inside GuardCommand; 取消 only rejects and needs no guard.
  connect(Button1, &QPushButton::clicked, this, [this] { platform::GuardCommand([this] { Button1Click(); }); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  adjustSize();
  setFixedSize(sizeHint());
  platform::CentreOnScreen(this);
}

void TColor_Frm::showEvent(QShowEvent* event) {
  // Spontaneous show events come from the window system, for example when a minimised window is
  // restored. Skipping them keeps a reload from wiping out entries still being edited.
  if (!event->spontaneous()) platform::GuardCommand([this] { FormShow(); });
  QDialog::showEvent(event);
}

void TColor_Frm::FormShow() {
  const DisplayEntries e = DisplayEntriesOf(doc_);
  Edit1->setText(QString::fromStdString(e.Ratio));
  for (int k = 0; k < kEditedColourCount; ++k)
    ComboBoxes[static_cast<std::size_t>(k)]->setCurrentIndex(e.ColourItems[static_cast<std::size_t>(k)]);
}

void TColor_Frm::Button1Click() {
  DisplayEntries e;
  e.Ratio = Edit1->text().toStdString();
  for (int k = 0; k < kEditedColourCount; ++k)
    e.ColourItems[static_cast<std::size_t>(k)] = ComboBoxes[static_cast<std::size_t>(k)]->currentIndex();
  // A nonzero result means the entries were refused and nothing is redrawn. The ratio text is
  // selected so it can be typed again.
  if (StoreDisplaySettings(doc_, e) != 0) {
    platform::ShowMessage(kRatioMessage, platform::kCaptionErrorWide, platform::MsgButtons::Ok,
                          platform::MsgIcon::None);
    Edit1->setFocus();
    Edit1->selectAll();
    return;
  }
  // The redraw runs before the dialog closes, so the view already shows the stored settings.
  // redrawView_ may be empty.
  if (redrawView_) redrawView_();
  accept();
}

void TColor_Frm::Button2Click() { reject(); }

}  // namespace tindel
