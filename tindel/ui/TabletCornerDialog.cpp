/*
 * Builds the ４点補正 dialog: four range fields for L and H, a drawing of the reading area, four
 * read-only corner fields filled from the tablet, and a read-only note. FormShow loads the range
 * texts and stored corners from doc_.FourPoint, sets the tablet state to corner 1, hooks
 * CornerRead as the tablet's callback and opens the corner port. Each CornerRead stores the point
 * in corners_ and recolours the fields, so the red field always marks the corner expected next.
 * Button1Click hands the texts and corners to StoreFourPointCorrection and accepts only if it
 * succeeds. done always runs FormClose, which closes the port, resets the tablet state and drops
 * the callback.
 */
#include "tindel/ui/TabletCornerDialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/core/CommandGuard.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPlatform.h"
#include "tindel/core/ConversionChoices.h"
#include "tindel/core/SectionDocument.h"
#include "tindel/core/TabletForms.h"
#include "tindel/ui/FormButtons.h"
#include "tindel/core/TabletReading.h"

namespace tindel {

namespace {

// Corners already read show in dark green; the corner the tablet is expected to fill next shows in
// red.
const QColor kFilledColour(0, 0x80, 0);  // 0x8000
const QColor kNextColour(0xFF, 0, 0);    // 0xFF

// Only the Text role is changed, so the field keeps the rest of its palette.
void SetTextColour(QLineEdit* edit, const QColor& colour) {
  QPalette p = edit->palette();
  p.setColor(QPalette::Text, colour);
  edit->setPalette(p);
}

// The reading area: a frame with its corners numbered as the dialog asks for
// them, L growing to the right and H upwards.
class ReadingAreaPicture : public QWidget {
 public:
  // The fixed 220x150 size gives paintEvent a frame from (30,20) of 160x110, leaving room outside
  // it for the corner labels.
  explicit ReadingAreaPicture(QWidget* parent) : QWidget(parent) { setFixedSize(220, 150); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QRect area(30, 20, width() - 60, height() - 40);
    p.setPen(QPen(Qt::blue, 2));
    p.drawRect(area);
    p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    p.drawLine(area.left(), area.center().y(), area.right(), area.center().y());
    p.drawLine(area.center().x(), area.top(), area.center().x(), area.bottom());
    p.setPen(Qt::red);
    // Labels go just outside the frame in the order the dialog asks for corners: (1) bottom left,
    // (2) bottom right, (3) top right, (4) top left, matching the captions of Edit5 to Edit8.
    p.drawText(area.left() - 26, area.bottom() + 16, QStringLiteral("(1)"));
    p.drawText(area.right() + 4, area.bottom() + 16, QStringLiteral("(2)"));
    p.drawText(area.right() + 4, area.top() - 4, QStringLiteral("(3)"));
    p.drawText(area.left() - 26, area.top() - 4, QStringLiteral("(4)"));
    p.setPen(Qt::black);
    p.drawText(area, Qt::AlignCenter, QStringLiteral("L →\nH ↑"));
  }
};

QLineEdit* NumberEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setAlignment(Qt::AlignRight);
  e->setMaximumWidth(90);
  return e;
}

}  // namespace

THosei_Frm::THosei_Frm(SectionDocument& doc, TabletReading& tablet, QWidget* parent)
    : QDialog(parent), doc_(doc), tablet_(tablet), form_(new platform::FormBehaviour(this)) {
  setObjectName("Hosei_Frm");
  setWindowTitle(QStringLiteral("４点補正"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFont(platform::MakeQFont("ＭＳ Ｐゴシック", 12));

  Edit3 = NumberEdit(this, "Edit3");
  Edit4 = NumberEdit(this, "Edit4");
  Edit2 = NumberEdit(this, "Edit2");
  Edit1 = NumberEdit(this, "Edit1");
  Image1 = new ReadingAreaPicture(this);
  Image1->setObjectName("Image1");

  // L-Min and L-Max sit above the picture, left to right; H-Max and H-Min sit to its right, top to
  // bottom, so each field lies beside the edge it stands for.
  auto* area = new QGridLayout;
  auto* lRow = new QHBoxLayout;
  lRow->addWidget(new QLabel(QStringLiteral("L-Min"), this));
  lRow->addWidget(Edit3);
  lRow->addStretch(1);
  lRow->addWidget(new QLabel(QStringLiteral("L-Max"), this));
  lRow->addWidget(Edit4);
  area->addLayout(lRow, 0, 0);
  area->addWidget(Image1, 1, 0);
  auto* hColumn = new QVBoxLayout;
  hColumn->addWidget(new QLabel(QStringLiteral("H-Max"), this));
  hColumn->addWidget(Edit2);
  hColumn->addStretch(1);
  hColumn->addWidget(new QLabel(QStringLiteral("H-Min"), this));
  hColumn->addWidget(Edit1);
  area->addLayout(hColumn, 1, 1);

  GroupBox1 = new QGroupBox(QStringLiteral("タブレット読み取り値"), this);
  auto* corners = new QGridLayout(GroupBox1);
  const char* captions[] = {"(1)左下の点", "(2)右下の点", "(3)右上の点", "(4)左上の点"};
  const char* names[] = {"Edit5", "Edit6", "Edit7", "Edit8"};
  QLineEdit** edits[] = {&Edit5, &Edit6, &Edit7, &Edit8};
  // The array of member pointers lets the loop set Edit5 to Edit8; every corner field is read-only
  // and filtered so it never keeps focus.
  for (int k = 0; k < 4; ++k) {
    auto* e = new QLineEdit(GroupBox1);
    e->setObjectName(names[k]);
    e->setReadOnly(true);
    e->setMinimumWidth(160);
    e->installEventFilter(this);
    SetTextColour(e, kFilledColour);
    *edits[k] = e;
    corners->addWidget(new QLabel(QString::fromUtf8(captions[k]), GroupBox1), k, 0);
    corners->addWidget(e, k, 1);
  }

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setPlainText(QStringLiteral("４点補正を行うためのデータを\n設定します。\n横断図を読みとる範囲を\n"
                                     "タブレットで指定してください。\nまた、その範囲をL,Hで\n指定してください。"));
  QPalette memo = Memo1->palette();
  memo.setColor(QPalette::Text, Qt::red);
  Memo1->setPalette(memo);
  Memo1->setFixedHeight(110);
  Memo1->installEventFilter(this);

  QHBoxLayout* buttons = RegisterCancelRow(this, Button1, Button2);

  auto* right = new QVBoxLayout;
  right->addWidget(GroupBox1);
  right->addWidget(Memo1);
  auto* top = new QHBoxLayout;
  top->addLayout(area);
  top->addLayout(right);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(buttons);

  // Each range field is checked as focus leaves it; RangeExit either rewrites the text in its
  // tidied form or reports the caption and returns focus.
  form_->OnExit(Edit1, std::function<bool()>([this] { return RangeExit(Edit1, "H-Min"); }));
  form_->OnExit(Edit2, std::function<bool()>([this] { return RangeExit(Edit2, "H-Max"); }));
  form_->OnExit(Edit3, std::function<bool()>([this] { return RangeExit(Edit3, "L-Min"); }));
  form_->OnExit(Edit4, std::function<bool()>([this] { return RangeExit(Edit4, "L-Max"); }));
  FinishRegisterForm(this, form_, Button1, Button2, [this] { Button1Click(); });
}

// Any k outside 2 to 4 falls to Edit8 or Edit5's case, so callers keep k within 1 to 4.
QLineEdit* THosei_Frm::CornerEdit(int k) const {
  switch (k) {
    case 1: return Edit5;
    case 2: return Edit6;
    case 3: return Edit7;
    default: return Edit8;
  }
}

void THosei_Frm::showEvent(QShowEvent* event) {
  // Only a show made by the program reloads the fields and opens the port; a show from the window
  // system does not.
  if (!event->spontaneous()) platform::GuardCommand([this] { FormShow(); });
  QDialog::showEvent(event);
}

bool THosei_Frm::eventFilter(QObject* watched, QEvent* event) {
  // The corner readings come only from the tablet.
  if (event->type() == QEvent::FocusIn &&
      (watched == Edit5 || watched == Edit6 || watched == Edit7 || watched == Edit8 || watched == Memo1))
    Button1->setFocus();
  // The event is always passed on, so the focus change is not swallowed.
  return QDialog::eventFilter(watched, event);
}

void THosei_Frm::FormShow() {
  // Marks the port as open, so FormClose undoes this setup only once per show.
  shown_ = true;
  const CorrectionInput in = CorrectionFields(doc_.FourPoint);
  Edit1->setText(QString::fromStdString(in.HMin));
  Edit2->setText(QString::fromStdString(in.HMax));
  Edit3->setText(QString::fromStdString(in.LMin));
  Edit4->setText(QString::fromStdString(in.LMax));
  // Starting from the stored corners means any corner not read again keeps its earlier value when
  // 登録 is pressed.
  corners_ = in.Corners;
  for (int k = 1; k <= 4; ++k) {
    CornerEdit(k)->setText(QString::fromStdString(CornerText(corners_[static_cast<std::size_t>(k - 1)])));
    SetTextColour(CornerEdit(k), kFilledColour);
  }
  // Reading begins at corner 1 (kTabletCorner1), so Edit5 is the first red field.
  SetTextColour(Edit5, kNextColour);
  tablet_.TabletState = kTabletCorner1;
  // The callback captures this; FormClose clears it before the dialog is gone.
  tablet_.CornerRead = [this](int k, TabletPoint p) { CornerRead(k, p); };
  tablet_.OpenTabletPort(kTabletCornerPort);
}

void THosei_Frm::CornerRead(int k, TabletPoint p) {
  if (k < 1 || k > 4) return;
  corners_[static_cast<std::size_t>(k - 1)] = p;
  CornerEdit(k)->setText(QString::fromStdString(CornerText(p)));
  SetTextColour(CornerEdit(k), kFilledColour);
  // The next corner is k % 4 + 1: 1 gives 2, 3 gives 4, and 4 gives 1, so after corner (4) the
  // field for (1) turns red again.
  SetTextColour(CornerEdit(k % 4 + 1), kNextColour);
}

// ReformatRangeField supplies the text to show on success; on failure the field keeps its text and
// focus so the user must correct it.
bool THosei_Frm::RangeExit(QLineEdit* edit, const char* caption) {
  std::string shown;
  if (ReformatRangeField(edit->text().toStdString(), shown)) {
    edit->setText(QString::fromStdString(shown));
    return true;
  }
  platform::ShowMessage(platform::Format(kFieldNotANumberMessage, caption), platform::kCaptionErrorWide,
                        platform::MsgButtons::Ok, platform::MsgIcon::None);
  edit->setFocus();
  return false;
}

// The texts go in as typed; StoreFourPointCorrection checks them, and on failure its message is
// shown and the dialog stays open.
void THosei_Frm::Button1Click() {
  CorrectionInput in;
  in.HMin = Edit1->text().toStdString();
  in.HMax = Edit2->text().toStdString();
  in.LMin = Edit3->text().toStdString();
  in.LMax = Edit4->text().toStdString();
  in.Corners = corners_;
  std::string error;
  if (!StoreFourPointCorrection(doc_, in, &error)) {
    platform::ShowMessage(error, platform::kCaptionErrorWide, platform::MsgButtons::Ok, platform::MsgIcon::None);
    return;
  }
  accept();
}

void THosei_Frm::FormClose() {
  // A second call, or a call with no show before it, does nothing.
  if (!shown_) return;
  shown_ = false;
  for (int k = 1; k <= 4; ++k) SetTextColour(CornerEdit(k), kFilledColour);
  tablet_.CloseTabletPort(kTabletCornerPort);
  tablet_.TabletState = kTabletIdle;
  tablet_.CornerRead = nullptr;
}

// FormClose runs for every result, 登録 or 取り消し, before the base class closes the dialog.
void THosei_Frm::done(int result) {
  platform::GuardCommand([this] { FormClose(); });
  QDialog::done(result);
}

}  // namespace tindel
