/*
 * Builds the soil layer dialog as a grid with one row per slot, fills it from the document when it
 * is shown, tidies each method box and rate edit as it loses focus, and on OK gathers every row
 * into a SoilLayerEntries for StoreSoilLayerConditions. Grid rows 0 and 1 hold headings, so slot k
 * sits on grid row k + 2. Slots 0 and kFillSlot get a disabled fixed edit instead of a method
 * combo box, and kFillSlot has no in-haul rate edit, so MethodBoxes and RateInEdits stay null
 * there and the loops check for that. Focus-out events reach eventFilter, which hands them to
 * MethodExit or RateExit by slot.
 */
#include "tindel/ui/SoilLayerDialog.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "platform/core/CommandGuard.h"
#include "platform/core/MessageBox.h"
#include "platform/qt/Cp932LineEdit.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPlatform.h"
#include "tindel/core/SectionDocument.h"

namespace tindel {

namespace {

// Row captions by slot, in the same order as kComponentNumbers; the array is sized kSoilLayerRows,
// so each slot needs a caption.
const char* const kRowCaptions[kSoilLayerRows] = {"土    砂", "軟 岩 Ⅰ", "軟 岩 Ⅱ", "中 硬 岩", "硬    岩", "予 備 １",
                                                  "予 備 ２", "予 備 ３", "予 備 ４", "予 備 ５", "予 備 ６", "表 土 厚",
                                                  "構造残土", "踏込沈下", "圧密沈下", "盛    土"};
// The number in the components' names of each slot.
constexpr int kComponentNumbers[kSoilLayerRows] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18};

// Converts a UTF-8 std::string for setText.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Right-aligned rate edit at most 80 pixels wide; the caller passes the object name with the
// slot's component number.
QLineEdit* RateEdit(QWidget* parent, const QString& name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setAlignment(Qt::AlignRight);
  e->setMaximumWidth(80);
  return e;
}

}  // namespace

// Keeps a reference to doc_, so the document must outlive the dialog; nothing is read from it
// until the first show.
TFrm_EnvDo::TFrm_EnvDo(SectionDocument& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
  setObjectName("Frm_EnvDo");
  setWindowTitle(QStringLiteral("土層条件設定"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFont(platform::MakeQFont("ＭＳ Ｐゴシック", 12));

  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(2);
  grid->addWidget(new QLabel(QStringLiteral("土層名称"), this), 0, 1, Qt::AlignCenter);
  grid->addWidget(new QLabel(QStringLiteral("入力方法"), this), 0, 2, Qt::AlignCenter);
  grid->addWidget(new QLabel(QStringLiteral("変化率"), this), 0, 3, 1, 2, Qt::AlignCenter);
  grid->addWidget(new QLabel(QStringLiteral("運搬後"), this), 1, 3, Qt::AlignCenter);
  grid->addWidget(new QLabel(QStringLiteral("運搬中"), this), 1, 4, Qt::AlignCenter);
  // Slot k fills grid row k + 2 with its caption, name edit, method widget and rates; for example
  // slot 13 lands on row 15 with names ending in 16.
  for (int k = 0; k < kSoilLayerRows; ++k) {
    const int row = k + 2;
    const int n = kComponentNumbers[k];
    grid->addWidget(new QLabel(QString::fromUtf8(kRowCaptions[k]), this), row, 0);
    auto* name = new QLineEdit(this);
    name->setObjectName(QStringLiteral("Edt_Dso%1").arg(n));
    // The validator is parented to the edit, so it is deleted with it, and it holds the name to
    // kSoilLayerNameLimit.
    name->setValidator(new platform::Cp932ByteValidator(kSoilLayerNameLimit, name));
    NameEdits[k] = name;
    grid->addWidget(name, row, 1);
    // These two slots have no method choice, so their MethodBoxes entries stay null and FormShow
    // and Btn_OkClick skip them.
    if (k == 0 || k == kFillSlot) {
      auto* fixed = new QLineEdit(QStringLiteral("標高入力"), this);
      fixed->setObjectName(k == 0 ? "Edt_In_Dosya" : "Edt_In_Mori");
      fixed->setEnabled(false);
      (k == 0 ? Edt_In_Dosya : Edt_In_Mori) = fixed;
      grid->addWidget(fixed, row, 2);
    } else {
      auto* box = new QComboBox(this);
      box->setObjectName(QStringLiteral("Cbo_In%1").arg(n));
      // Editable so a method can be typed; NoInsert keeps typed text out of the list, which leaves
      // exactly the two items whose indices FormShow and Btn_OkClick use.
      box->setEditable(true);
      box->setInsertPolicy(QComboBox::NoInsert);
      box->addItem(QString::fromUtf8(kNotComputedItem));
      box->addItem(QString::fromUtf8(EnteredMethodItem(k)));
      // The filter goes on both the box and its line edit because focus-out can reach either, and
      // eventFilter matches both.
      box->installEventFilter(this);
      box->lineEdit()->installEventFilter(this);
      MethodBoxes[k] = box;
      grid->addWidget(box, row, 2);
    }
    RateAfterEdits[k] = RateEdit(this, QStringLiteral("Edt_A%1").arg(n));
    RateAfterEdits[k]->installEventFilter(this);
    grid->addWidget(RateAfterEdits[k], row, 3);
    // The fill slot gets no in-haul edit, so RateInEdits[kFillSlot] stays null.
    if (k != kFillSlot) {
      RateInEdits[k] = RateEdit(this, QStringLiteral("Edt_B%1").arg(n));
      RateInEdits[k]->installEventFilter(this);
      grid->addWidget(RateInEdits[k], row, 4);
    }
  }

  GroupBox1 = new QGroupBox(QStringLiteral("警告"), this);
  auto* warning = new QLabel(
      platform::SentenceLines(QStringLiteral("条件を変更すると計算結果が異なることがあります。再計算を行って下さい。")),
      GroupBox1);
  auto* warningLayout = new QVBoxLayout(GroupBox1);
  warningLayout->addWidget(warning);

  Btn_Ok = new QPushButton(QStringLiteral("OK"), this);
  Btn_Ok->setObjectName("Btn_Ok");
  Btn_Cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  Btn_Cancel->setObjectName("Btn_Cancel");
  // Neither button is default or auto-default, so Enter in an edit does not close the dialog.
  for (QPushButton* b : {Btn_Ok, Btn_Cancel}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(GroupBox1, 1);
  buttons->addWidget(Btn_Ok);
  buttons->addWidget(Btn_Cancel);

  auto* all = new QVBoxLayout(this);
  all->addLayout(grid);
  all->addLayout(buttons);

  // OK runs under GuardCommand; cancel goes straight to reject.
  connect(Btn_Ok, &QPushButton::clicked, this, [this] { platform::GuardCommand([this] { Btn_OkClick(); }); });
  connect(Btn_Cancel, &QPushButton::clicked, this, [this] { Btn_CancelClick(); });
  adjustSize();
  platform::CentreOnScreen(this);
}

void TFrm_EnvDo::showEvent(QShowEvent* event) {
  // Only non-spontaneous shows, those from show() or exec(), reload the fields, so the window
  // system showing the dialog again keeps what was typed.
  if (!event->spontaneous()) platform::GuardCommand([this] { FormShow(); });
  QDialog::showEvent(event);
}

// On focus-out every slot is checked against the watched object, and the event is still passed on
// to QDialog afterwards.
bool TFrm_EnvDo::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    platform::GuardCommand([&] {
      for (int k = 0; k < kSoilLayerRows; ++k) {
        QComboBox* box = MethodBoxes[k];
        if (box && (watched == box || watched == box->lineEdit())) MethodExit(k);
        if (watched == RateAfterEdits[k] || (RateInEdits[k] && watched == RateInEdits[k]))
          RateExit(static_cast<QLineEdit*>(watched));
      }
    });
  }
  return QDialog::eventFilter(watched, event);
}

// Copies the document's entries into the widgets; slots with no method box or no in-haul edit skip
// those fields.
void TFrm_EnvDo::FormShow() {
  const SoilLayerEntries e = SoilLayerEntriesOf(doc_);
  for (int k = 0; k < kSoilLayerRows; ++k) {
    NameEdits[k]->setText(Q(e.Names[k]));
    if (MethodBoxes[k]) MethodBoxes[k]->setCurrentIndex(e.MethodItems[k]);
    RateAfterEdits[k]->setText(Q(e.RatesAfterHaul[k]));
    if (RateInEdits[k]) RateInEdits[k]->setText(Q(e.RatesInHaul[k]));
  }
}

// Normalises the typed text for this slot, selects the item it maps to, then puts the normalised
// text back, because setCurrentIndex on an editable box replaces the edit text with the item's.
void TFrm_EnvDo::MethodExit(int slot) {
  QComboBox* box = MethodBoxes[static_cast<std::size_t>(slot)];
  if (!box) return;
  const std::string text = NormaliseMethodText(box->currentText().toStdString(), slot);
  box->setCurrentIndex(MethodItemOf(text));
  box->setEditText(Q(text));
}

void TFrm_EnvDo::RateExit(QLineEdit* edit) {
  std::string shown;
  // A text that is not a number stays for OK to refuse.
  if (ReformatRateText(edit->text().toStdString(), shown)) edit->setText(Q(shown));
}

// MethodExit runs on each box first, so text typed but not yet left is normalised before its index
// is read.
void TFrm_EnvDo::Btn_OkClick() {
  SoilLayerEntries e;
  for (int k = 0; k < kSoilLayerRows; ++k) {
    e.Names[k] = NameEdits[k]->text().toStdString();
    if (MethodBoxes[k]) {
      MethodExit(k);
      e.MethodItems[k] = MethodBoxes[k]->currentIndex();
    }
    e.RatesAfterHaul[k] = RateAfterEdits[k]->text().toStdString();
    if (RateInEdits[k]) e.RatesInHaul[k] = RateInEdits[k]->text().toStdString();
  }
  // On a nonzero result, slot and inHaul name the rate that failed; the message is shown, focus
  // moves to that edit and the dialog stays open.
  int slot = -1;
  bool inHaul = false;
  if (StoreSoilLayerConditions(doc_, e, &slot, &inHaul) != 0) {
    platform::ShowMessage(kRateNotANumberMessage, platform::kCaptionErrorWide, platform::MsgButtons::Ok,
                          platform::MsgIcon::None);
    // The null check covers a slot that has no in-haul edit.
    QLineEdit* bad = inHaul ? RateInEdits[static_cast<std::size_t>(slot)] : RateAfterEdits[static_cast<std::size_t>(slot)];
    if (bad) bad->setFocus();
    return;
  }
  accept();
}

void TFrm_EnvDo::Btn_CancelClick() { reject(); }

}  // namespace tindel
