/*
 * Edits the job name, the remarks, and one row per soil layer. Each row has a name, an input
 * method and an after-haul rate, and the rows below kSoilInRateRows also have an in-haul rate. The
 * constructor keeps the row widgets in arrays indexed by row, lays them out and chains the tab
 * order. Each programmatic show fills the fields from ShowSoilLayers, and leaving a method combo
 * or rate box checks that one field. OK gathers every field into a SoilLayerForm, and
 * ApplySoilLayers either accepts it or names the refused field, which then gets focus.
 */
#include "brasko/ui/SoilLayerConditionsDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "brasko/model/Project.h"
#include "brasko/ui/ConditionControls.h"
#include "platform/core/CommandGuard.h"
#include "platform/qt/Cp932LineEdit.h"
#include "platform/qt/FormBehaviour.h"

namespace brasko {

namespace {

QLabel* L(QWidget* parent, const char* text) { return new QLabel(QString::fromUtf8(text), parent); }

// Widget names carry the row's code, not its index: a row's name box is Edt_Dso followed by
// SoilRowCode(row).
QString Suffix(int row) { return QString::number(SoilRowCode(row)); }

}  // namespace

TFrm_EnvDo::TFrm_EnvDo(Project& project, QWidget* parent)
    : QDialog(parent), project_(project), form_(new platform::FormBehaviour(this)) {
  setObjectName(QStringLiteral("Frm_EnvDo"));
  setWindowTitle(QStringLiteral("土層条件設定"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  Edt_Gyome = new platform::Cp932LineEdit(kJobNameBytes, this);
  Edt_Gyome->setObjectName(QStringLiteral("Edt_Gyome"));
  Edt_Bikou = new platform::Cp932LineEdit(kJobNameBytes, this);
  Edt_Bikou->setObjectName(QStringLiteral("Edt_Bikou"));
  for (int row = 0; row < kSoilRows; ++row) {
    auto* name = new platform::Cp932LineEdit(kItemNameBytes, this);
    name->setObjectName(QStringLiteral("Edt_Dso") + Suffix(row));
    name->setFixedWidth(130);
    EnvDoNameEdits[static_cast<std::size_t>(row)] = name;
    // A row with no method items gets no combo. Its slot in EnvDoMethodCombos is then tested
    // before every later use.
    if (!SoilMethodItems(row).empty()) {
      const std::string n = "Cbo_In" + std::to_string(SoilRowCode(row));
      EnvDoMethodCombos[static_cast<std::size_t>(row)] = ConditionCombo(this, n.c_str(), SoilMethodItems(row));
    }
    const std::string a = "Edt_A" + std::to_string(SoilRowCode(row));
    EnvDoAfterRateEdits[static_cast<std::size_t>(row)] = NumberEdit(this, a.c_str());
    // Only rows below kSoilInRateRows get an in-haul box, and every later use of EnvDoInRateEdits
    // repeats this test.
    if (row < kSoilInRateRows) {
      const std::string b = "Edt_B" + std::to_string(SoilRowCode(row));
      EnvDoInRateEdits[static_cast<std::size_t>(row)] = NumberEdit(this, b.c_str());
    }
  }
  // These disabled boxes show the fixed method text for the first and last rows.
  Edt_In_Dosya = new QLineEdit(QString::fromUtf8(kSoilMethodFixed), this);
  Edt_In_Dosya->setObjectName(QStringLiteral("Edt_In_Dosya"));
  Edt_In_Mori = new QLineEdit(QString::fromUtf8(kSoilMethodFixed), this);
  Edt_In_Mori->setObjectName(QStringLiteral("Edt_In_Mori"));
  for (QLineEdit* e : {Edt_In_Dosya, Edt_In_Mori}) e->setEnabled(false);
  MakeOkCancel(this, Btn_Ok, Btn_Cancel);

  auto* head = new QGridLayout;
  head->addWidget(L(this, "業務名称"), 0, 0);
  head->addWidget(Edt_Gyome, 0, 1);
  head->addWidget(L(this, "備      考"), 1, 0);
  head->addWidget(Edt_Bikou, 1, 1);
  auto* rows = new QGridLayout;
  rows->addWidget(L(this, "土層名称"), 0, 1, 2, 1, Qt::AlignCenter);
  rows->addWidget(L(this, "入力方法"), 0, 2, 2, 1, Qt::AlignCenter);
  rows->addWidget(L(this, "変化率"), 0, 3, 1, 2, Qt::AlignCenter);
  rows->addWidget(L(this, "運搬後"), 1, 3, Qt::AlignCenter);
  rows->addWidget(L(this, "運搬中"), 1, 4, Qt::AlignCenter);
  // The tab order is collected during layout. It runs job name, remarks, then for each row the
  // name, the combo if any, the after-haul rate and the in-haul rate if any, and finally OK and
  // ｷｬﾝｾﾙ.
  std::vector<QWidget*> order{Edt_Gyome, Edt_Bikou};
  for (int row = 0; row < kSoilRows; ++row) {
    const auto r = static_cast<std::size_t>(row);
    rows->addWidget(L(this, SoilRowLabel(row)), row + 2, 0);
    rows->addWidget(EnvDoNameEdits[r], row + 2, 1);
    QWidget* method = EnvDoMethodCombos[r];
    // Row 0 and the last row show the disabled fixed text in the method column instead of their
    // combo slot.
    if (row == 0) method = Edt_In_Dosya;
    if (row == kSoilRows - 1) method = Edt_In_Mori;
    rows->addWidget(method, row + 2, 2);
    rows->addWidget(EnvDoAfterRateEdits[r], row + 2, 3);
    order.push_back(EnvDoNameEdits[r]);
    if (EnvDoMethodCombos[r]) order.push_back(EnvDoMethodCombos[r]);
    order.push_back(EnvDoAfterRateEdits[r]);
    if (row < kSoilInRateRows) {
      rows->addWidget(EnvDoInRateEdits[r], row + 2, 4);
      order.push_back(EnvDoInRateEdits[r]);
    }
  }
  order.push_back(Btn_Ok);
  order.push_back(Btn_Cancel);
  // Each call links one widget to the next, so Tab walks the list in the order it was built.
  for (std::size_t k = 1; k < order.size(); ++k) setTabOrder(order[k - 1], order[k]);

  auto* buttons = new QVBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Btn_Ok);
  buttons->addWidget(Btn_Cancel);
  auto* middle = new QHBoxLayout;
  middle->addLayout(rows);
  middle->addLayout(buttons);
  auto* main = new QVBoxLayout(this);
  main->addLayout(head);
  main->addLayout(middle);
  main->addWidget(WarningBox(this, {"条件を変更すると計算結果が異なることがあります。再計算を行って下さい。"}));

  for (int row = 0; row < kSoilRows; ++row) {
    const auto r = static_cast<std::size_t>(row);
    // row is captured by value so each exit checks against its own row's items.
    if (QComboBox* c = EnvDoMethodCombos[r]) form_->OnExit(c, [this, row] { MethodExit(row); });
    QLineEdit* a = EnvDoAfterRateEdits[r];
    // The flag selects the field rule: false for the after-haul rate, true for the in-haul rate.
    form_->OnExit(a, std::function<bool()>([this, a] { return RateExit(a, false); }));
    if (row < kSoilInRateRows) {
      QLineEdit* b = EnvDoInRateEdits[r];
      form_->OnExit(b, std::function<bool()>([this, b] { return RateExit(b, true); }));
    }
  }
  form_->OnOk(Btn_Ok, [this] { Btn_OkClick(); });
  form_->OnCancel(Btn_Cancel, [this] { Btn_CancelClick(); });
  FinishConditionForm(this, form_, Btn_Ok);
}

void TFrm_EnvDo::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) platform::GuardCommand([&] { FormShow(); });
  QDialog::showEvent(event);
}

void TFrm_EnvDo::FormShow() {
  const SoilLayerForm f = ShowSoilLayers(project_);
  Edt_Gyome->setText(QText(f.jobName));
  // Focus starts on the job name each time the form is opened.
  Edt_Gyome->setFocus(Qt::OtherFocusReason);
  Edt_Bikou->setText(QText(f.remarks));
  for (int row = 0; row < kSoilRows; ++row) {
    const auto r = static_cast<std::size_t>(row);
    EnvDoNameEdits[r]->setText(QText(f.names[r]));
    if (EnvDoMethodCombos[r]) EnvDoMethodCombos[r]->setEditText(QText(f.methods[r]));
    EnvDoAfterRateEdits[r]->setText(QText(f.afterRates[r]));
    if (row < kSoilInRateRows) EnvDoInRateEdits[r]->setText(QText(f.inRates[r]));
  }
}

void TFrm_EnvDo::MethodExit(int row) {
  RunComboExit(EnvDoMethodCombos[static_cast<std::size_t>(row)], SoilMethodItems(row), kSoilMethodReset,
               kSoilMethodMessage);
}

bool TFrm_EnvDo::RateExit(QLineEdit* edit, bool inHaul) {
  return RunNumericExit(edit, SoilRateField(inHaul));
}

// Maps the field number refused by ApplySoilLayers to its widget. The tests run from the highest
// base down, so the in-haul numbers must lie above the after-haul numbers, and those above the
// names. For example, kSoilFieldInRate0 + 2 gives row 2's in-haul box. at() throws if the offset
// is past the array.
QWidget* TFrm_EnvDo::FieldWidget(int field) const {
  if (field == kSoilFieldJobName) return Edt_Gyome;
  if (field == kSoilFieldRemarks) return Edt_Bikou;
  if (field >= kSoilFieldInRate0) return EnvDoInRateEdits.at(static_cast<std::size_t>(field - kSoilFieldInRate0));
  if (field >= kSoilFieldAfterRate0)
    return EnvDoAfterRateEdits.at(static_cast<std::size_t>(field - kSoilFieldAfterRate0));
  return EnvDoNameEdits.at(static_cast<std::size_t>(field - kSoilFieldName0));
}

void TFrm_EnvDo::Btn_OkClick() {
  SoilLayerForm f;
  f.jobName = StdText(Edt_Gyome->text());
  f.remarks = StdText(Edt_Bikou->text());
  for (int row = 0; row < kSoilRows; ++row) {
    const auto r = static_cast<std::size_t>(row);
    f.names[r] = StdText(EnvDoNameEdits[r]->text());
    // A row without a combo leaves its method at the SoilLayerForm default.
    if (EnvDoMethodCombos[r]) f.methods[r] = StdText(EnvDoMethodCombos[r]->currentText());
    f.afterRates[r] = StdText(EnvDoAfterRateEdits[r]->text());
    if (row < kSoilInRateRows) f.inRates[r] = StdText(EnvDoInRateEdits[r]->text());
  }
  const ConditionsApplied r = ApplySoilLayers(project_, f);
  // A nonzero code keeps the form open: the message is shown and focus moves to the refused field.
  if (r.code != 0) {
    ShowConditionError(r.message);
    FieldWidget(r.refusedField)->setFocus(Qt::OtherFocusReason);
    return;
  }
  // OK ends with 1 and cancel with 2, as in the protection form.
  done(1);
}

void TFrm_EnvDo::Btn_CancelClick() { done(2); }

}  // namespace brasko
