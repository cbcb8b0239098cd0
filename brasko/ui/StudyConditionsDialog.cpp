/*
 * Builds and runs the 検討条件 (study conditions) dialog. It lays out numeric edits, condition combos
 * and a rounding radio group, and sets the tab order. It wires each field's exit check to the
 * shared condition helpers. On each programmatic show it loads the fields from the project through
 * ShowStudyConditions; OK gathers them with ReadForm and hands them to ApplyStudyConditions.
 * Cbo_Doryo and Cbo_Tensu are coupled: a formula change rewrites the four-point combo, and
 * fourPointChoice_ remembers the last accepted four-point choice so a later formula change can
 * restore it.
 */
#include "brasko/ui/StudyConditionsDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "brasko/model/Project.h"
#include "platform/core/CommandGuard.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/RadioGroup.h"

namespace brasko {

namespace {

// Object names indexed by the StudyNumber order, so kNumberNames[k] belongs to Numbers[k]; the
// count must match kStudyNumberCount or the array initialiser fails to compile when too long.
constexpr const char* kNumberNames[kStudyNumberCount] = {
    "Edt_MshI",    "Edt_MshJ",    "Edt_Blk_PI",  "Edt_Blk_PJ",  "Edt_Blk_SI",  "Edt_Blk_SJ",  "Edt_Blk_EI",
    "Edt_Blk_EJ",  "Edt_KijyunI", "Edt_KijyunJ", "Edt_KijyunX", "Edt_KijyunY", "Edt_SyosuTa", "Edt_SyosuMe",
    "Edt_SyosuDo", "Edt_SyosuKy", "Edt_SyosuZa", "Edt_SyosuSh", "Edt_SyosuKo"};
// Object names in StudyCombo order, parallel to Combos and to StudyComboList(k).
constexpr const char* kComboNames[kStudyComboCount] = {
    "Cbo_Kakutyo", "Cbo_ZahyoK", "Cbo_ZahyoZ", "Cbo_Doryo", "Cbo_Tensu", "Cbo_KobaiS", "Cbo_KobaiT",
    "Cbo_UndoM",   "Cbo_UndoB",  "Cbo_UndoS",  "Cbo_UndoT", "Cbo_Fumi",  "Cbo_Hyodo"};

QLabel* L(QWidget* parent, const char* text) { return new QLabel(QString::fromUtf8(text), parent); }

}  // namespace

// The controls are created first, then placed in layouts, then chained in tab order, then given
// their handlers; the handlers index Numbers and Combos, so those must be filled before the
// lambdas run.
TFrm_EnvKe::TFrm_EnvKe(Project& project, QWidget* parent)
    : QDialog(parent), project_(project), form_(new platform::FormBehaviour(this)) {
  setObjectName(QStringLiteral("Frm_EnvKe"));
  setWindowTitle(QStringLiteral("検討条件設定"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  for (int k = 0; k < kStudyNumberCount; ++k) {
    // Decimals is tested first, so an index that is both a decimals field and a reference
    // coordinate gets 36. For example, kStudyRefX gets 110 and kStudyMeshI gets 70.
    const bool decimals = k >= kStudyDecimals0;
    const bool coordinate = k == kStudyRefX || k == kStudyRefY;
    Numbers[static_cast<std::size_t>(k)] = NumberEdit(this, kNumberNames[k], decimals ? 36 : coordinate ? 110 : 70);
  }
  for (int k = 0; k < kStudyComboCount; ++k)
    Combos[static_cast<std::size_t>(k)] = ConditionCombo(this, kComboNames[k], StudyComboList(k).items);
  // Named aliases into Combos, used by the formula and four-point coupling; they point at the same
  // widgets as Combos[kStudyDoryo] and Combos[kStudyTensu].
  Cbo_Doryo = Combos[kStudyDoryo];
  Cbo_Tensu = Combos[kStudyTensu];
  RadioGroup1 = new platform::RadioGroup(
      QStringLiteral("丸め方法"),
      {QStringLiteral("五捨五入　（JIS Z8401 規則A）"), QStringLiteral("四捨五入　（JIS Z8401 規則B）")}, this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  MakeOkCancel(this, Btn_Ok, Btn_Cancel);
  auto n = [this](int k) { return Numbers[static_cast<std::size_t>(k)]; };
  auto c = [this](int k) { return Combos[static_cast<std::size_t>(k)]; };

  // Left column: grid, blocks, coordinates.
  auto* left = new QGridLayout;
  int row = 0;
  left->addWidget(L(this, "I"), row, 1, Qt::AlignCenter);
  left->addWidget(L(this, "J"), row++, 2, Qt::AlignCenter);
  left->addWidget(L(this, "ﾒｯｼｭ幅(m)"), row, 0);
  left->addWidget(n(kStudyMeshI), row, 1);
  left->addWidget(n(kStudyMeshJ), row++, 2);
  left->addWidget(L(this, "ﾌﾞﾛｯｸ集計間隔"), row, 0);
  left->addWidget(n(kStudyPitchI), row, 1);
  left->addWidget(n(kStudyPitchJ), row++, 2);
  left->addWidget(L(this, "ﾌﾞﾛｯｸ集計範囲　開始"), row, 0);
  left->addWidget(n(kStudyStartI), row, 1);
  left->addWidget(n(kStudyStartJ), row++, 2);
  left->addWidget(L(this, "　　　　　　　　終了"), row, 0);
  left->addWidget(n(kStudyEndI), row, 1);
  left->addWidget(n(kStudyEndJ), row++, 2);
  left->addWidget(L(this, "集計範囲の自動拡張"), row, 0);
  left->addWidget(c(kStudyKakutyo), row++, 1, 1, 2);
  left->addWidget(L(this, "座標系　格子点"), row, 0);
  left->addWidget(c(kStudyZahyoK), row++, 1, 1, 2);
  left->addWidget(L(this, "　　　　座標値"), row, 0);
  left->addWidget(c(kStudyZahyoZ), row++, 1, 1, 2);
  left->addWidget(L(this, "基準座標　格子点 I, J"), row, 0);
  left->addWidget(n(kStudyRefI), row, 1);
  left->addWidget(n(kStudyRefJ), row++, 2);
  left->addWidget(L(this, "　　　　　座標値 X, Y"), row, 0);
  left->addWidget(n(kStudyRefX), row, 1);
  left->addWidget(n(kStudyRefY), row++, 2);
  left->setRowStretch(row, 1);

  // Right column: calculation choices and decimals.
  auto* right = new QGridLayout;
  row = 0;
  const std::pair<const char*, int> choices[] = {
      {"土量の計算方法", kStudyDoryo}, {"４点法有効ﾒｯｼｭ構成点数", kStudyTensu}, {"勾配の算定方法", kStudyKobaiS},
      {"勾配単位", kStudyKobaiT},     {"運土　ﾒｯｼｭ内", kStudyUndoM},             {"　　　ﾌﾞﾛｯｸ内", kStudyUndoB},
      {"ﾌﾞﾛｯｸ間運土　手動", kStudyUndoS}, {"　　　　　　　自動", kStudyUndoT},   {"踏込沈下の取り扱い", kStudyFumi},
      {"表土の取り扱い", kStudyHyodo}};
  // Each pair adds one row, so the combos appear in the order of this table rather than in index
  // order.
  for (const auto& [label, k] : choices) {
    right->addWidget(L(this, label), row, 0);
    right->addWidget(c(k), row++, 1);
  }
  auto* decimals = new QGroupBox(QStringLiteral("小数点以下桁数"), this);
  auto* dl = new QGridLayout(decimals);
  const char* kinds[] = {"高さ", "面積", "土量", "距離", "座標", "仕事量", "勾配"};
  // One column per quantity kind; the edit in column k is Numbers[kStudyDecimals0 + k], so kinds[]
  // must list the kinds in their enum order.
  for (int k = 0; k < kQuantityKinds; ++k) {
    dl->addWidget(L(decimals, kinds[k]), 0, k, Qt::AlignCenter);
    dl->addWidget(n(kStudyDecimals0 + k), 1, k, Qt::AlignCenter);
  }
  right->addWidget(decimals, row++, 0, 1, 2);

  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addSpacing(16);
  columns->addLayout(right);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Btn_Ok);
  buttons->addWidget(Btn_Cancel);
  auto* bottomRight = new QVBoxLayout;
  bottomRight->addWidget(RadioGroup1);
  bottomRight->addLayout(buttons);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(WarningBox(this, {"条件を変更すると計算結果が異なることがあります。", "再計算を行って下さい。"}));
  bottom->addStretch(1);
  bottom->addLayout(bottomRight);
  auto* main = new QVBoxLayout(this);
  main->addLayout(columns);
  main->addLayout(bottom);

  // Tab order: the numbers and combos down the left and right columns, then
  // the decimals (仕事量 after 勾配), OK, Cancel, the rounding rule.
  std::vector<QWidget*> order;
  for (int k : {kStudyMeshI, kStudyMeshJ, kStudyPitchI, kStudyPitchJ, kStudyStartI, kStudyStartJ, kStudyEndI,
                kStudyEndJ})
    order.push_back(n(k));
  for (int k : {kStudyKakutyo, kStudyZahyoK, kStudyZahyoZ}) order.push_back(c(k));
  for (int k : {kStudyRefI, kStudyRefJ, kStudyRefX, kStudyRefY}) order.push_back(n(k));
  for (int k = kStudyDoryo; k < kStudyComboCount; ++k) order.push_back(c(k));
  // The loop stops at kCoordinate inclusive, so the two remaining kinds are pushed explicitly
  // after it in the reverse of their column order.
  for (int k = 0; k <= kCoordinate; ++k) order.push_back(n(kStudyDecimals0 + k));
  order.push_back(n(kStudyDecimals0 + static_cast<int>(kGradient)));
  order.push_back(n(kStudyDecimals0 + static_cast<int>(kWork)));
  order.push_back(Btn_Ok);
  order.push_back(Btn_Cancel);
  order.push_back(RadioGroup1);
  // Links neighbours pairwise: for order a, b, c this calls setTabOrder(a, b) and then
  // setTabOrder(b, c), so each widget tabs to the next one in the vector.
  for (std::size_t k = 1; k < order.size(); ++k) setTabOrder(order[k - 1], order[k]);

  for (int k = 0; k < kStudyNumberCount; ++k)
    form_->OnExit(n(k), std::function<bool()>([this, k] { return NumberExit(k); }));
  for (int k = 0; k < kStudyComboCount; ++k) form_->OnExit(c(k), [this, k] { ComboExit(k); });
  form_->OnChange(Cbo_Doryo, [this] { Cbo_DoryoChange(); });
  form_->OnOk(Btn_Ok, [this] { Btn_OkClick(); });
  form_->OnCancel(Btn_Cancel, [this] { Btn_CancelClick(); });
  FinishConditionForm(this, form_, Btn_Ok);
}

void TFrm_EnvKe::showEvent(QShowEvent* event) {
  // Only shows requested by the program reload the fields; spontaneous shows from the window
  // system, such as restoring a minimised window, keep what the user typed.
  if (!event->spontaneous()) platform::GuardCommand([&] { FormShow(); });
  QDialog::showEvent(event);
}

void TFrm_EnvKe::FormShow() {
  const StudyConditionsForm f = ShowStudyConditions(project_);
  for (int k = 0; k < kStudyNumberCount; ++k)
    Numbers[static_cast<std::size_t>(k)]->setText(QText(f.numbers[static_cast<std::size_t>(k)]));
  for (int k = 0; k < kStudyComboCount; ++k)
    if (k != kStudyTensu) Combos[static_cast<std::size_t>(k)]->setEditText(QText(f.combos[static_cast<std::size_t>(k)]));
  Numbers[kStudyMeshI]->setFocus(Qt::OtherFocusReason);
  // The formula's change handler has run; the four-point box follows the
  // stored choice.
  fourPointChoice_ = f.fourPointChoice;
  Cbo_Tensu->setEditText(QText(f.combos[kStudyTensu]));
  Cbo_Tensu->setEnabled(f.tensuEnabled);
  RadioGroup1->SetItemIndex(f.roundingIndex);
}

void TFrm_EnvKe::Cbo_DoryoChange() {
  const FormulaChange c = ChangeFormula(StdText(Cbo_Doryo->currentText()), fourPointChoice_);
  // The formula text is written only when ChangeFormula altered it, so an unchanged box is not set
  // again.
  if (QText(c.formula) != Cbo_Doryo->currentText()) Cbo_Doryo->setEditText(QText(c.formula));
  Cbo_Tensu->setEditText(QText(c.tensu));
  Cbo_Tensu->setEnabled(c.tensuEnabled);
}

void TFrm_EnvKe::ComboExit(int combo) {
  QComboBox* box = Combos[static_cast<std::size_t>(combo)];
  const ComboList& comboList = StudyComboList(combo);
  // For the formula combo, the reset text depends on whether the four-point box is currently
  // enabled; every other combo uses its list's own reset.
  RunComboExit(box, comboList.items, combo == kStudyDoryo ? FormulaReset(Cbo_Tensu->isEnabled()) : comboList.reset,
               comboList.message);
  // Records the accepted four-point choice after RunComboExit, so Cbo_DoryoChange can put it back
  // the next time the formula allows four-point input.
  if (combo == kStudyTensu) fourPointChoice_ = FourPointChoiceOf(StdText(box->currentText()));
}

bool TFrm_EnvKe::NumberExit(int number) {
  return RunNumericExit(Numbers[static_cast<std::size_t>(number)], StudyNumericField(number));
}

// Captures every field as text, together with the enabled state of the four-point box and the
// remembered choice, so ApplyStudyConditions sees the same state as the screen.
StudyConditionsForm TFrm_EnvKe::ReadForm() const {
  StudyConditionsForm f;
  for (int k = 0; k < kStudyNumberCount; ++k)
    f.numbers[static_cast<std::size_t>(k)] = StdText(Numbers[static_cast<std::size_t>(k)]->text());
  for (int k = 0; k < kStudyComboCount; ++k)
    f.combos[static_cast<std::size_t>(k)] = StdText(Combos[static_cast<std::size_t>(k)]->currentText());
  f.tensuEnabled = Cbo_Tensu->isEnabled();
  f.fourPointChoice = fourPointChoice_;
  f.roundingIndex = RadioGroup1->ItemIndex();
  return f;
}

void TFrm_EnvKe::Btn_OkClick() {
  const ConditionsApplied r = ApplyStudyConditions(project_, ReadForm());
  // A refusal leaves the dialog open and moves focus to the refused field; refusedField indexes
  // Numbers, so only a numeric field can be named.
  if (r.code != 0) {
    ShowConditionError(r.message);
    Numbers[static_cast<std::size_t>(r.refusedField)]->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Each hook is optional and runs only when the apply result asks for it and SetWindowHooks
  // supplied it.
  if (r.updateMenus && hooks_.updateMenuStates) hooks_.updateMenuStates();
  if (r.redraw && hooks_.redrawPlanView) hooks_.redrawPlanView();
  done(1);
}

// exec returns 2 here, not QDialog::Rejected (0), and 1 after a successful OK.
void TFrm_EnvKe::Btn_CancelClick() { done(2); }

}  // namespace brasko
