/*
 * Builds the contour conditions dialog: a radio group choosing the map kind, and edits for text
 * size, thin and thick intervals and elevation range. A panel shows the project's range. Each
 * opening makes a fresh ContourConditionsModel from the project, so changes from a cancelled
 * showing are gone next time. Leaving an edit parses it, rewrites it with one decimal and stores
 * the value in the model. OK re-parses the visible fields, asks the model to Check, stores into
 * the project, calls the optional callback and accepts.
 */
#include "brasko/ui/ContourConditionsDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include "brasko/model/Project.h"
#include "platform/core/CommandGuard.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/RadioGroup.h"

namespace brasko {

namespace {

// Converts through fromStdString, which reads the bytes as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }
// One decimal, for example 2.0 shows as "2.0".
QString Q1(double v) { return Q(platform::Format("%.1f", v)); }

// Like the shared NumberEdit but with a 12-character limit and a fixed width of 80.
QLineEdit* NumberBox(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setAlignment(Qt::AlignRight);
  e->setMaxLength(12);
  e->setFixedWidth(80);
  return e;
}

}  // namespace

TFrm_Cnt::TFrm_Cnt(Project& project, QWidget* parent)
    : QDialog(parent), project_(project), form_(new platform::FormBehaviour(this)) {
  setObjectName(QStringLiteral("Frm_Cnt"));
  setWindowTitle(QStringLiteral("コンタ図の作図条件"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  // The button order is the model's kind index, since FormShow passes model_->kind() straight to
  // SetItemIndex.
  Rdo_Syurui = new platform::RadioGroup(QStringLiteral("作図する図面"),
                                        {QStringLiteral("ｺﾝﾀ図(計画)"), QStringLiteral("ｺﾝﾀ図(現況)"),
                                         QStringLiteral("切盛分布図")},
                                        this);
  Rdo_Syurui->setObjectName(QStringLiteral("Rdo_Syurui"));
  Lbl_Size = new QLabel(QStringLiteral("文字サイズ"), this);
  Edt_Size = NumberBox(this, "Edt_Size");
  Label4 = new QLabel(QStringLiteral("mm"), this);
  Lbl_Int = new QLabel(QStringLiteral("コンタ間隔"), this);
  Lbl_Int1 = new QLabel(QStringLiteral("細線"), this);
  Edt_Msh1 = NumberBox(this, "Edt_Msh1");
  Lbl_Int1m = new QLabel(QStringLiteral("m"), this);
  Lbl_Int2 = new QLabel(QStringLiteral("太線"), this);
  Edt_Msh2 = NumberBox(this, "Edt_Msh2");
  Lbl_Int2m = new QLabel(QStringLiteral("m"), this);
  Pnl_Int = new QLabel(QStringLiteral("太線間隔は細線間隔の整数倍で指定"), this);
  Lbl_Ext = new QLabel(QStringLiteral("コンタ範囲"), this);
  Edt_From = NumberBox(this, "Edt_From");
  Lbl_Extfm = new QLabel(QStringLiteral("m"), this);
  Lbl_Extft = new QLabel(QStringLiteral("～"), this);
  Edt_To = NumberBox(this, "Edt_To");
  Lbl_Exttm = new QLabel(QStringLiteral("m"), this);
  Pnl_Ext = new QLabel(QStringLiteral("0.0m ～ 0.0m 指定で全標高範囲を作図"), this);
  for (QLabel* l : {Pnl_Int, Pnl_Ext}) {
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
  }
  // Holds the range caption and low/high texts, which Rdo_SyuruiClick fills for the contour kinds.
  Pnl_ExtH = new QGroupBox(this);
  Lbl_ExtP = new QLabel(Pnl_ExtH);
  Lbl_ExtP->setObjectName(QStringLiteral("Lbl_ExtP"));
  Lbl_From = new QLabel(Pnl_ExtH);
  Lbl_From->setObjectName(QStringLiteral("Lbl_From"));
  Lbl_To = new QLabel(Pnl_ExtH);
  Lbl_To->setObjectName(QStringLiteral("Lbl_To"));
  // The form keeps its designed size: room for the texts set on show.
  Lbl_ExtP->setMinimumWidth(130);
  for (QLabel* l : {Lbl_From, Lbl_To}) {
    l->setMinimumWidth(90);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  auto* info = new QHBoxLayout(Pnl_ExtH);
  info->addWidget(Lbl_ExtP);
  info->addStretch(1);
  info->addWidget(Lbl_From);
  info->addWidget(new QLabel(QStringLiteral("～"), Pnl_ExtH));
  info->addWidget(Lbl_To);

  Btn_Ok = new QPushButton(QStringLiteral("ＯＫ"), this);
  Btn_Ok->setObjectName(QStringLiteral("Btn_Ok"));
  Btn_Cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
  for (QPushButton* b : {Btn_Ok, Btn_Cancel}) b->setMinimumWidth(90);

  auto* grid = new QGridLayout;
  grid->addWidget(Lbl_Size, 0, 0);
  grid->addWidget(Edt_Size, 0, 2);
  grid->addWidget(Label4, 0, 3);
  grid->addWidget(Lbl_Int, 1, 0);
  grid->addWidget(Lbl_Int1, 1, 1);
  grid->addWidget(Edt_Msh1, 1, 2);
  grid->addWidget(Lbl_Int1m, 1, 3);
  grid->addWidget(Lbl_Int2, 2, 1);
  grid->addWidget(Edt_Msh2, 2, 2);
  grid->addWidget(Lbl_Int2m, 2, 3);
  grid->addWidget(Pnl_Int, 3, 1, 1, 5);
  grid->addWidget(Lbl_Ext, 4, 0);
  grid->addWidget(Edt_From, 4, 2);
  grid->addWidget(Lbl_Extfm, 4, 3);
  grid->addWidget(Lbl_Extft, 4, 4);
  grid->addWidget(Edt_To, 4, 5);
  grid->addWidget(Lbl_Exttm, 4, 6);
  grid->addWidget(Pnl_Ext, 5, 1, 1, 6);
  // The range panel spans all seven grid columns.
  grid->addWidget(Pnl_ExtH, 6, 0, 1, 7);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Btn_Ok);
  buttons->addWidget(Btn_Cancel);

  auto* main = new QVBoxLayout(this);
  main->addWidget(Rdo_Syurui);
  main->addLayout(grid);
  main->addStretch(1);
  main->addLayout(buttons);

  // Only user clicks reach the handler; the guard wraps each call.
  for (int k = 0; k < Rdo_Syurui->Count(); ++k)
    connect(Rdo_Syurui->Button(k), &QRadioButton::clicked, this,
            [this] { platform::GuardCommand([this] { Rdo_SyuruiClick(); }); });
  // The exit results are not used; ReadField leaves a non-numeric text in place for OK to refuse.
  form_->OnExit(Edt_Size, [this] { Edt_SizeExit(); });
  form_->OnExit(Edt_Msh1, [this] { Edt_Msh1Exit(); });
  form_->OnExit(Edt_Msh2, [this] { Edt_Msh2Exit(); });
  form_->OnExit(Edt_From, [this] { Edt_FromExit(); });
  form_->OnExit(Edt_To, [this] { Edt_ToExit(); });
  form_->OnOk(Btn_Ok, [this] { Btn_OkClick(); });
  form_->OnCancel(Btn_Cancel, [this] { Btn_CancelClick(); });
  form_->SetReturnButton(Btn_Ok);

  // The size is fixed after layout, so hiding the contour widgets later leaves the dialog size
  // unchanged.
  adjustSize();
  setFixedSize(sizeHint());
  platform::CentreOnScreen(this);
}

TFrm_Cnt::~TFrm_Cnt() = default;

void TFrm_Cnt::showEvent(QShowEvent* event) {
  // Non-spontaneous shows only, so a new model is made once per opening.
  if (!event->spontaneous()) FormShow();
  QDialog::showEvent(event);
}

void TFrm_Cnt::FormShow() {
  // Replacing the model discards any unstored edits from a previous showing.
  model_ = std::make_unique<ContourConditionsModel>(project_);
  Rdo_Syurui->SetItemIndex(model_->kind());
  // The handler is only wired to clicked, so it is called here to fill the fields for the initial
  // kind.
  Rdo_SyuruiClick();
}

void TFrm_Cnt::Rdo_SyuruiClick() {
  // A click before the first show has no model to update.
  if (!model_) return;
  model_->SetKind(Rdo_Syurui->ItemIndex());
  // Both contour kinds show the interval and range widgets. The cut/fill map hides them all,
  // leaving only the text size.
  const bool contour = model_->kind() != kCutFillMap;
  for (QWidget* w : std::initializer_list<QWidget*>{Lbl_Int, Lbl_Int1, Edt_Msh1, Lbl_Int1m, Lbl_Int2, Edt_Msh2,
                                                    Lbl_Int2m, Pnl_Int, Lbl_Ext, Edt_From, Lbl_Extfm, Lbl_Extft,
                                                    Edt_To, Lbl_Exttm, Pnl_Ext, Pnl_ExtH})
    w->setVisible(contour);
  if (contour) {
    // The range caption comes from the model as UTF-8 bytes.
    Lbl_ExtP->setText(QString::fromUtf8(model_->RangeCaption()));
    Lbl_From->setText(Q(model_->RangeLowText()));
    Lbl_To->setText(Q(model_->RangeHighText()));
  }
  ShowKindSettings();
}

// The size is shown for every kind. For the cut/fill map the return leaves the hidden edits as
// they were.
void TFrm_Cnt::ShowKindSettings() {
  Edt_Size->setText(Q1(model_->Size()));
  if (model_->kind() == kCutFillMap) return;
  Edt_Msh1->setText(Q1(model_->Thin()));
  Edt_Msh2->setText(Q1(model_->Thick()));
  Edt_From->setText(Q1(model_->From()));
  Edt_To->setText(Q1(model_->To()));
}

// For example, "2.04" is rewritten as "2.0", and the value returned is 2.0, not 2.04. A text that
// fails the first parse is left unchanged and the model is not touched.
bool TFrm_Cnt::ReadField(QLineEdit* edit, double& value) {
  if (!platform::ParseDouble(edit->text().toStdString(), value)) return false;
  edit->setText(Q1(value));
  // Keep the value as written.
  return platform::ParseDouble(edit->text().toStdString(), value);
}

void TFrm_Cnt::Edt_SizeExit() {
  double v;
  if (ReadField(Edt_Size, v)) model_->SetSize(v);
}

void TFrm_Cnt::Edt_Msh1Exit() {
  double v;
  if (!ReadField(Edt_Msh1, v)) return;
  model_->SetThin(v);
  // The thick interval is redisplayed from the model after SetThin, so any value the model sets
  // for it shows at once.
  Edt_Msh2->setText(Q1(model_->Thick()));
}

void TFrm_Cnt::Edt_Msh2Exit() {
  double v;
  if (!ReadField(Edt_Msh2, v)) return;
  model_->SetThick(v);
  // The edit shows the model's thick value, which may differ from the text just read.
  Edt_Msh2->setText(Q1(model_->Thick()));
}

void TFrm_Cnt::Edt_FromExit() {
  double v;
  if (ReadField(Edt_From, v)) model_->SetFrom(v);
}

void TFrm_Cnt::Edt_ToExit() {
  double v;
  if (ReadField(Edt_To, v)) model_->SetTo(v);
}

// The checks run in order: size, then intervals and range (contour kinds only), then the model's
// Check. The first failure shows its message, moves the focus and returns without storing.
void TFrm_Cnt::Btn_OkClick() {
  auto refuse = [this](const char* message, QLineEdit* field) {
    platform::ShowMessage(message, platform::kCaptionError, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    field->setFocus(Qt::OtherFocusReason);
  };
  // A field whose text is not a number was left as typed: refuse it here.
  double v;
  if (!platform::ParseDouble(Edt_Size->text().toStdString(), v)) return refuse(kContourTextSizeMessage, Edt_Size);
  // For the cut/fill map the hidden interval and range edits are not checked.
  const bool contour = model_->kind() != kCutFillMap;
  if (contour) {
    for (QLineEdit* e : {Edt_Msh1, Edt_Msh2})
      if (!platform::ParseDouble(e->text().toStdString(), v)) return refuse(kContourIntervalMessage, e);
    for (QLineEdit* e : {Edt_From, Edt_To})
      if (!platform::ParseDouble(e->text().toStdString(), v)) return refuse(kContourRangeMessage, e);
  }
  const ContourConditionsModel::Problem problem = model_->Check();
  // Only size, thin and thick problems are mapped to an edit here; any other field value goes on
  // to store.
  switch (problem.field) {
    case ContourConditionField::kSize: return refuse(problem.message, Edt_Size);
    case ContourConditionField::kThin: return refuse(problem.message, Edt_Msh1);
    case ContourConditionField::kThick: return refuse(problem.message, Edt_Msh2);
    default: break;
  }
  // The stored flag goes to the callback when one is set; the dialog is accepted either way.
  const bool stored = model_->Store(project_);
  if (showContourMap_) showContourMap_(stored);
  accept();
}

// Cancel stores nothing; the next opening rebuilds the model from the project.
void TFrm_Cnt::Btn_CancelClick() { reject(); }

}  // namespace brasko
