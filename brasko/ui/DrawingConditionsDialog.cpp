#include "brasko/ui/DrawingConditionsDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "brasko/model/Project.h"
#include "platform/core/CommandGuard.h"
#include "platform/core/Format.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/RadioGroup.h"

namespace brasko {

namespace {

QLabel* L(QWidget* parent, const char* text) { return new QLabel(QString::fromUtf8(text), parent); }

}  // namespace

TFrm_EnvZ::TFrm_EnvZ(Project& project, QWidget* parent)
    : QDialog(parent), project_(project), form_(new platform::FormBehaviour(this)) {
  setObjectName(QStringLiteral("Frm_EnvZ"));
  setWindowTitle(QStringLiteral("作図条件設定"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  Edt_Scl = NumberEdit(this, "Edt_Scl");
  Edt_Size = NumberEdit(this, "Edt_Size");
  Edt_SzI = NumberEdit(this, "Edt_SzI", 50);
  Edt_SzJ = NumberEdit(this, "Edt_SzJ", 50);
  Lbl_SzI = new QLabel(this);
  Lbl_SzI->setObjectName(QStringLiteral("Lbl_SzI"));
  Lbl_SzJ = new QLabel(this);
  Lbl_SzJ->setObjectName(QStringLiteral("Lbl_SzJ"));
  for (QLabel* l : {Lbl_SzI, Lbl_SzJ}) {
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(50);
  }
  Cbo_Hnrei = ConditionCombo(this, "Cbo_Hnrei", LegendComboList().items);
  Edt_Hanare = NumberEdit(this, "Edt_Hanare", 50);
  Rdo_Grid = new platform::RadioGroup(QStringLiteral("方眼の記入方法"),
                                      {QStringLiteral("全て作図"), QStringLiteral("計算範囲"), QStringLiteral("方眼なし")},
                                      this);
  Rdo_Grid->setObjectName(QStringLiteral("Rdo_Grid"));
  MakeOkCancel(this, Btn_Ok, Btn_Cancel);

  auto* grid = new QGridLayout;
  grid->addWidget(L(this, "作図ｽｹｰﾙ"), 0, 0);
  grid->addWidget(L(this, "１／"), 0, 1, Qt::AlignRight);
  grid->addWidget(Edt_Scl, 0, 2, 1, 2);
  grid->addWidget(L(this, "文字ｻｲｽﾞ(mm)"), 1, 0);
  grid->addWidget(Edt_Size, 1, 2, 1, 2);
  grid->addWidget(L(this, "格子点番号・ﾒｯｼｭ番号(図面の外に作図する番号)"), 2, 0, 1, 6);
  grid->addWidget(L(this, "枠ｻｲｽﾞ (ﾒｯｼｭ数)"), 3, 0);
  grid->addWidget(L(this, "I"), 3, 1, Qt::AlignRight);
  grid->addWidget(Edt_SzI, 3, 2);
  grid->addWidget(L(this, "→"), 3, 3, Qt::AlignCenter);
  grid->addWidget(Lbl_SzI, 3, 4);
  grid->addWidget(L(this, "(mm)"), 3, 5);
  grid->addWidget(L(this, "J"), 4, 1, Qt::AlignRight);
  grid->addWidget(Edt_SzJ, 4, 2);
  grid->addWidget(L(this, "→"), 4, 3, Qt::AlignCenter);
  grid->addWidget(Lbl_SzJ, 4, 4);
  grid->addWidget(L(this, "(mm)"), 4, 5);
  grid->addWidget(L(this, "凡例作図位置"), 5, 0);
  grid->addWidget(Cbo_Hnrei, 5, 2, 1, 2);
  grid->addWidget(L(this, "離れ(mm)"), 5, 4, Qt::AlignRight);
  grid->addWidget(Edt_Hanare, 5, 5);
  // The radio group's three items side by side.
  if (auto* old = Rdo_Grid->layout()) {
    auto* row = new QHBoxLayout;
    for (int k = 0; k < Rdo_Grid->Count(); ++k) row->addWidget(Rdo_Grid->Button(k));
    delete old;
    Rdo_Grid->setLayout(row);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Btn_Ok);
  buttons->addWidget(Btn_Cancel);
  auto* main = new QVBoxLayout(this);
  main->addLayout(grid);
  main->addWidget(Rdo_Grid);
  main->addLayout(buttons);
  // The tab order chains neighbouring pairs: the first step links Edt_Scl to Edt_Size, and the
  // last links Btn_Ok to Btn_Cancel.
  const QWidget* order[] = {Edt_Scl, Edt_Size, Edt_SzI, Edt_SzJ, Cbo_Hnrei, Edt_Hanare, Rdo_Grid, Btn_Ok, Btn_Cancel};
  for (std::size_t k = 1; k < std::size(order); ++k)
    setTabOrder(const_cast<QWidget*>(order[k - 1]), const_cast<QWidget*>(order[k]));

  form_->OnChange(Edt_Scl, [this] { Edt_SclChange(); });
  form_->OnExit(Edt_Scl, std::function<bool()>([this] { return Edt_SclExit(); }));
  form_->OnChange(Edt_SzI, [this] { Edt_SzIChange(); });
  form_->OnChange(Edt_SzJ, [this] { Edt_SzJChange(); });
  form_->OnExit(Edt_SzI, std::function<bool()>([this] { return Edt_SzIExit(); }));
  form_->OnExit(Edt_SzJ, std::function<bool()>([this] { return Edt_SzJExit(); }));
  form_->OnExit(Edt_Size, std::function<bool()>([this] { return Edt_SizeExit(); }));
  form_->OnExit(Edt_Hanare, std::function<bool()>([this] { return Edt_HanareExit(); }));
  form_->OnExit(Cbo_Hnrei, [this] { Cbo_HnreiExit(); });
  form_->OnOk(Btn_Ok, [this] { Btn_OkClick(); });
  form_->OnCancel(Btn_Cancel, [this] { Btn_CancelClick(); });
  FinishConditionForm(this, form_, Btn_Ok);
}

void TFrm_EnvZ::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) platform::GuardCommand([&] { FormShow(); });
  QDialog::showEvent(event);
}

void TFrm_EnvZ::FormShow() {
  values_ = ShowDrawingConditions(project_);
  // The copy is taken before any setText, because the change handlers rewrite values_ as each box
  // is filled.
  const DrawingConditionsForm shown = values_;
  Edt_Scl->setText(QText(platform::Format("%d", shown.scale)));
  // Focus is set before the other boxes are filled, so the dialog opens on the scale.
  Edt_Scl->setFocus(Qt::OtherFocusReason);
  Edt_Size->setText(QText(shown.textSize));
  Edt_SzI->setText(QText(platform::Format("%d", shown.frameMeshesI)));
  Edt_SzJ->setText(QText(platform::Format("%d", shown.frameMeshesJ)));
  // The labels from the stored fields, whatever the change handlers made of
  // the texts.
  values_ = shown;
  ShowMillimetres(Lbl_SzI, values_.frameMeshesI, project_.Design.MeshWidthI);
  ShowMillimetres(Lbl_SzJ, values_.frameMeshesJ, project_.Design.MeshWidthJ);
  Cbo_Hnrei->setEditText(QText(shown.legend));
  Edt_Hanare->setText(QText(shown.legendOffset));
  Rdo_Grid->SetItemIndex(shown.gridIndex);
}

void TFrm_EnvZ::ShowMillimetres(QLabel* label, int32_t meshes, double meshWidth) {
  // When FrameMillimetres gives no value, the label keeps its previous text.
  if (const std::optional<int32_t> mm = FrameMillimetres(meshes, meshWidth, values_.scale))
    label->setText(QText(platform::Format("%d", *mm)));
}

void TFrm_EnvZ::Edt_SclChange() {
  values_.scale = IntOfText(StdText(Edt_Scl->text()));
  // While the scale text gives 0, the millimetre labels keep their last values.
  if (values_.scale == 0) return;
  ShowMillimetres(Lbl_SzI, values_.frameMeshesI, project_.Design.MeshWidthI);
  ShowMillimetres(Lbl_SzJ, values_.frameMeshesJ, project_.Design.MeshWidthJ);
}

bool TFrm_EnvZ::Edt_SclExit() {
  if (!RunNumericExit(Edt_Scl, PlotScaleField())) return false;
  // After a passing check, a scale of 0 becomes kDefaultPlotScale, and the box is rewritten from
  // the number, e.g. "0" becomes the default written as an integer.
  if (values_.scale == 0) values_.scale = kDefaultPlotScale;
  Edt_Scl->setText(QText(platform::Format("%d", values_.scale)));
  return true;
}

void TFrm_EnvZ::Edt_SzIChange() {
  // The mesh count and its label update on every change, with no check for zero; the exit check
  // comes when the box is left.
  values_.frameMeshesI = IntOfText(StdText(Edt_SzI->text()));
  ShowMillimetres(Lbl_SzI, values_.frameMeshesI, project_.Design.MeshWidthI);
}

void TFrm_EnvZ::Edt_SzJChange() {
  values_.frameMeshesJ = IntOfText(StdText(Edt_SzJ->text()));
  ShowMillimetres(Lbl_SzJ, values_.frameMeshesJ, project_.Design.MeshWidthJ);
}

// These exits only check the text. The mesh counts are already in values_, and the text size and
// offset are read only at OK.
bool TFrm_EnvZ::Edt_SzIExit() { return RunNumericExit(Edt_SzI, FrameMeshesField()); }
bool TFrm_EnvZ::Edt_SzJExit() { return RunNumericExit(Edt_SzJ, FrameMeshesField()); }
bool TFrm_EnvZ::Edt_SizeExit() { return RunNumericExit(Edt_Size, TextSizeField()); }
bool TFrm_EnvZ::Edt_HanareExit() { return RunNumericExit(Edt_Hanare, LegendOffsetField()); }

void TFrm_EnvZ::Cbo_HnreiExit() {
  RunComboExit(Cbo_Hnrei, LegendComboList().items, LegendComboList().reset, LegendComboList().message);
}

void TFrm_EnvZ::Btn_OkClick() {
  // Starting from values_ carries the tracked scale and mesh counts; the other fields are read
  // from the controls now.
  DrawingConditionsForm f = values_;
  f.textSize = StdText(Edt_Size->text());
  f.legend = StdText(Cbo_Hnrei->currentText());
  f.legendOffset = StdText(Edt_Hanare->text());
  f.gridIndex = Rdo_Grid->ItemIndex();
  const ConditionsApplied r = ApplyDrawingConditions(project_, f);
  if (r.code != 0) {
    ShowConditionError(r.message);
    (r.refusedField == kDrawingTextSize ? Edt_Size : Edt_Hanare)->setFocus(Qt::OtherFocusReason);
    return;
  }
  // The plan view is redrawn only if the result asks for it and the hook is set.
  if (r.redraw && hooks_.redrawPlanView) hooks_.redrawPlanView();
  // exec returns 1 here, and 2 from Cancel.
  done(1);
}

void TFrm_EnvZ::Btn_CancelClick() { done(2); }

}  // namespace brasko
