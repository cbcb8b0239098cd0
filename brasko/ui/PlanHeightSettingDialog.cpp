/*
 * Runs the 計画高設定 dialog, which sets the selected region's plan heights either as a plane of given
 * direction and gradient or, when WaterColumn() is on, by the pseudo water column model with a
 * tolerance. 再計算 reads the inputs and recalculates. 最小 searches for the direction with the least
 * cut, and in the plane model the gradient too, writes them back and recalculates. Each
 * recalculation balances cut and fill, puts the heights back if they are unusable, and refills
 * both panels.
 */
#include "brasko/ui/PlanHeightSettingDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "brasko/app/ConditionFields.h"
#include "brasko/calc/PlanHeightModels.h"
#include "brasko/model/Project.h"
#include "platform/core/CommandGuard.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Progress.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtPlatform.h"

namespace brasko {
namespace {

QLineEdit* InputEdit(QWidget* form, const char* name) {
  auto* e = new QLineEdit(form);
  e->setObjectName(QString::fromLatin1(name));
  e->setAlignment(Qt::AlignRight);
  e->setMaximumWidth(110);
  return e;
}

// Four decimals in a field at least five wide: 2.5 shows as 2.5000.
QString F4(double v) { return QString::fromStdString(platform::Format("%5.4f", v)); }

void Refused(const char* name, QLineEdit* edit) {
  platform::ShowMessage(NotNumberMessage(name), "ﾒｯｾｰｼﾞ", platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
  edit->setFocus();
}

}  // namespace

TFrm_KekS::TFrm_KekS(Project& project, EditorState& editor, double x, double y, QWidget* parent)
    : PlanHeightDialogFrame(project, editor, x, y, "Frm_KekS", "計画高設定", parent) {
  Edt_H = InputEdit(this, "Edt_H");
  Edt_K = InputEdit(this, "Edt_K");
  Edt_G = InputEdit(this, "Edt_G");
  Label15 = new QLabel(QStringLiteral("勾配許容誤差"), this);
  Label17 = new QLabel(this);
  Label18 = new QLabel(this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setPlainText(QStringLiteral("傾斜方向角は\n下り方向を\n指定してください。\n方向角は数学\n座標で\n考えてください。"));
  Memo1->setEnabled(false);
  Memo1->setStyleSheet(QStringLiteral("color: red;"));
  Memo1->setMaximumSize(180, 120);
  // A fixed note: its six lines fit, so it shows no scroll bars.
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Btn_Cal = new QPushButton(QStringLiteral("再計算"), this);
  Btn_Min = new QPushButton(QStringLiteral("最小"), this);
  Btn_Ok = new QPushButton(QStringLiteral("OK"), this);
  Btn_Cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  for (QPushButton* b : {Btn_Cal, Btn_Min, Btn_Ok, Btn_Cancel}) b->setMinimumWidth(90);

  auto* inputs = new QGridLayout;
  inputs->addWidget(new QLabel(QStringLiteral("傾斜方向角"), this), 0, 0, 1, 2);
  inputs->addWidget(Edt_H, 1, 0);
  inputs->addWidget(new QLabel(QStringLiteral("度"), this), 1, 1);
  inputs->addWidget(new QLabel(QStringLiteral("傾斜勾配"), this), 2, 0, 1, 2);
  inputs->addWidget(Edt_K, 3, 0);
  inputs->addWidget(Label17, 3, 1);
  inputs->addWidget(Label15, 4, 0, 1, 2);
  inputs->addWidget(Edt_G, 5, 0);
  inputs->addWidget(Label18, 5, 1);
  auto* left = new QVBoxLayout;
  left->addLayout(inputs);
  left->addWidget(Memo1);
  left->addSpacing(8);
  left->addWidget(Btn_Cal);
  left->addWidget(new QLabel(QStringLiteral("上側の表示項目を再計算します。"), this));
  left->addWidget(Btn_Min);
  left->addWidget(new QLabel(QStringLiteral("最小土量を探します。"), this));
  left->addStretch(1);
  left->addWidget(Btn_Ok);
  left->addWidget(Btn_Cancel);
  auto* main = new QHBoxLayout(this);
  main->addLayout(left);
  main->addLayout(Panels.Layout, 1);

  // All three fields share one exit check, which validates every field, not only the one being
  // left.
  for (QLineEdit* e : {Edt_H, Edt_K, Edt_G}) form_->OnExit(e, std::function<bool()>([this] { return Edt_HExit(); }));
  form_->OnClick(Btn_Cal, [this] { Btn_CalClick(); });
  form_->OnClick(Btn_Min, [this] { Btn_MinClick(); });
  form_->OnOk(Btn_Ok, [this] { Btn_OkClick(); });
  form_->OnCancel(Btn_Cancel, [this] { Btn_CancelClick(); });
  form_->SetReturnButton(Btn_Ok);

  adjustSize();
  platform::CentreOnScreen(this);
}

void TFrm_KekS::FormShow() {
  platform::GuardCommand([&] {
    BeginShow();
    // GradientUnit 1 shows gradients in degrees; any other value shows them in percent.
    const QString unit = project_.Calc.GradientUnit == 1 ? QStringLiteral("度") : QStringLiteral("％");
    Label17->setText(unit);
    Label18->setText(unit);
    // The tolerance row appears only for the water column model.
    for (QWidget* w : {static_cast<QWidget*>(Label15), static_cast<QWidget*>(Edt_G), static_cast<QWidget*>(Label18)})
      w->setVisible(WaterColumn());
    // Each show starts from zero direction, gradient and tolerance.
    for (QLineEdit* e : {Edt_H, Edt_K, Edt_G}) e->setText(QStringLiteral("0.0000"));
    ShowVolumes();
    Edt_H->setFocus();
  });
}

std::optional<TFrm_KekS::Inputs> TFrm_KekS::TypedInputs() {
  const std::optional<double> h = ReadTypedNumber(Edt_H->text().toStdString());
  // The first field that fails, in the order direction, gradient, tolerance, stops the reading
  // after its message.
  if (!h) return Refused("傾斜方向角", Edt_H), std::nullopt;
  const std::optional<double> k = ReadTypedNumber(Edt_K->text().toStdString());
  if (!k) return Refused("傾斜勾配", Edt_K), std::nullopt;
  // The plane model has no tolerance, so g stays 0 for it.
  double g = 0;
  if (WaterColumn()) {
    const std::optional<double> typed = ReadTypedNumber(Edt_G->text().toStdString());
    if (!typed) return Refused("勾配許容誤差", Edt_G), std::nullopt;
    // A tolerance of 0 or less would keep the relaxation from ever settling.
    if (!(*typed > 0)) {
      platform::ShowMessage(kToleranceMessage, "ﾒｯｾｰｼﾞ", platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
      Edt_G->setFocus();
      return std::nullopt;
    }
    g = *typed;
  }
  return Inputs{*h, *k, g};
}

bool TFrm_KekS::Edt_HExit() {
  bool ok = false;
  platform::GuardCommand([&] {
    // Each field is rewritten when it reads as a number; a field that does
    // not is refused with its message.
    for (auto [edit, name] : {std::pair{Edt_H, "傾斜方向角"}, std::pair{Edt_K, "傾斜勾配"}, std::pair{Edt_G, "勾配許容誤差"}}) {
      const std::optional<double> v = ReadTypedNumber(edit->text().toStdString());
      if (!v) {
        // An unreadable tolerance passes while its field is hidden.
        if (edit == Edt_G && !WaterColumn()) continue;
        Refused(name, edit);
        return;
      }
      // Readable fields are rewritten with four decimals, even when a later field is then refused.
      edit->setText(F4(*v));
    }
    ok = true;
  });
  return ok;
}

void TFrm_KekS::Recalculate(const Inputs& in, const std::vector<double>& before) {
  platform::ProgressScope progress(WaterColumn() ? "疑似水柱モデルの計算中です" : "勾配指定モデルの計算中です");
  if (!WaterColumn()) {
    // Only the water column model's result is checked.
    ApplyGradientPlane(project_, in.direction, in.gradient);
  } else if (ApplyPseudoWaterColumn(project_, backup_->Flags(), in.direction, in.gradient, in.tolerance) !=
             kRelaxSettled) {
    // When the relaxation does not settle, balancing and the usability check are skipped, and the
    // panels show the heights as the model left them.
    platform::ShowMessage(kRelaxNotSettledMessage, "ﾒｯｾｰｼﾞ", platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    progress.SetLine1("土量の計算中です");
    FillPanels();
    return;
  }
  // Balancing runs before the usability check, so the check sees the balanced heights.
  BalanceCutFill(project_, x_, y_);
  if (!RegionPlanHeightsUsable(project_)) {
    // before holds the heights from just before this recalculation, so a refused result falls back
    // to the previous computation, not to the heights at show.
    RestorePlanHeights(project_, before);
    platform::ShowMessage(kModelHeightsTooLargeMessage, "ﾒｯｾｰｼﾞ", platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    Edt_K->setFocus();
  }
  progress.SetLine1("土量の計算中です");
  FillPanels();
}

void TFrm_KekS::Btn_CalClick() {
  platform::GuardCommand([&] {
    const std::optional<Inputs> in = TypedInputs();
    // The heights are saved at each click, so a refused result returns to what the previous
    // calculation left.
    if (in && backup_) Recalculate(*in, SavePlanHeights(project_));
  });
}

void TFrm_KekS::Btn_MinClick() {
  platform::GuardCommand([&] {
    const std::optional<Inputs> in = TypedInputs();
    if (!in || !backup_) return;
    // Every direction gives the same heights: nothing to search.
    if (in->gradient == 0) {
      platform::ShowMessage(WaterColumn() ? kLeastCutWaterZeroMessage : kLeastCutPlaneZeroMessage, "ﾒｯｾｰｼﾞ",
                            platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
      Edt_K->setFocus();
      return;
    }
    const std::vector<double> before = SavePlanHeights(project_);
    LeastCutSearch search;
    search.gradientModel = !WaterColumn();
    // The typed direction serves as the search's direction step, and the typed gradient as its
    // upper bound.
    search.directionStep = in->direction;
    search.maxGradient = in->gradient;
    search.tolerance = in->tolerance;
    const int64_t trials = LeastCutTrialCount(search);
    // Above kAskLeastCutTrials trials the user is asked first; any answer but Yes ends the click
    // with nothing changed.
    if (trials > kAskLeastCutTrials &&
        platform::ShowMessage(ManyTrialsQuestion(trials), "確認",
                              platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::MsgResult::Yes)
      return;
    const LeastCutResult r = FindLeastCutInclination(project_, backup_->Flags(), x_, y_, search);
    if (r.found) {
      Edt_H->setText(F4(r.direction));
      // In the water column model only the direction is written back; Edt_K keeps the typed
      // gradient.
      if (search.gradientModel) Edt_K->setText(F4(r.gradient));
    } else if (r.skipped > 0) {
      platform::ShowMessage(kRelaxNotSettledMessage, "ﾒｯｾｰｼﾞ", platform::MsgButtons::Ok,
                            platform::MsgIcon::Exclamation);
    }
    // The fields are read again, so the recalculation uses the found values, or the typed ones
    // when nothing was found; before returns to the heights at the start of the search.
    if (const std::optional<Inputs> best = TypedInputs()) Recalculate(*best, before);
  });
}

// OK computes nothing itself: the heights from the last 再計算 or 最小 are kept as they are.
void TFrm_KekS::Btn_OkClick() { AcceptHeights(); }

void TFrm_KekS::Btn_CancelClick() { reject(); }

}  // namespace brasko
