/*
 * Builds and runs the modal dialog that edits one manual haul layer by layer, with `entry_` as the
 * working state that all its handlers share. `Run` calls `FormShow`, which asks
 * `BeginManualHaulEntry` to fill `entry_` and refuses the window unless that returns 0; the fields
 * are then filled from `entry_`. Layer edits, layer exits and the 土量配分 button pass field text to
 * the ManualHaulEntry functions and write the results back through `SetText`, whose `writing_`
 * flag keeps those writes out of the change handler. OK closes only when `FinishManualHaulEntry`
 * is not negative, and every close passes through `done`, which ends the entry once while `shown_`
 * is set.
 */
#include "brasko/ui/ManualHaulEntryDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "brasko/app/RecordPicks.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/ui/ManualHaulFormParts.h"
#include "platform/core/CommandGuard.h"
#include "platform/core/Format.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtText.h"

namespace brasko {

namespace {

using platform::QText;
using platform::StdText;

// The component names of the layer labels, row by row.
constexpr std::array<const char*, TFrm_UndSA::kRows> kLayerLabelNames{
    "Lbl_Dosya", "Lbl_Nan1",  "Lbl_Nan2",  "Lbl_Tyuko", "Lbl_Ko",    "Lbl_Yobi1", "Lbl_Yobi2",
    "Lbl_Yobi3", "Lbl_Yobi4", "Lbl_Yobi5", "Lbl_Yobi6", "Lbl_Hyodo", "Lbl_Kozo"};

// Builds one right-aligned number field at least 110 px wide. Passing `enabled` false gives the
// greyed display fields, while `readOnly` keeps a field enabled but unchangeable, as for `Edt_BV`.
QLineEdit* Box(QWidget* parent, const QString& name, bool enabled, bool readOnly = false) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setEnabled(enabled);
  e->setReadOnly(readOnly);
  e->setAlignment(Qt::AlignRight);
  e->setMinimumWidth(110);
  return e;
}

}  // namespace

// Only builds and wires the widgets. Values come from `FormShow` when `Run` is called, so `entry_`
// is empty until then.
TFrm_UndSA::TFrm_UndSA(Project& project, EditorState& editor, QWidget* parent)
    : QDialog(parent), project_(project), editor_(editor), form_(new platform::FormBehaviour(this)) {
  setObjectName(QStringLiteral("Frm_UndSA"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  Label8 = new QLabel(QStringLiteral("工区番号"), this);
  Edt_KoukuNo = Box(this, QStringLiteral("Edt_KoukuNo"), false);
  Label10 = new QLabel(QStringLiteral("工区番号=0は「全体」を指します。"), this);
  Label1 = new QLabel(QStringLiteral("運搬ｸﾞﾙｰﾌﾟ番号"), this);
  Edt_GroupNo = Box(this, QStringLiteral("Edt_GroupNo"), false);
  Label2 = new QLabel(QStringLiteral("ｸﾞﾙｰﾌﾟ内運搬順位"), this);
  Edt_No = Box(this, QStringLiteral("Edt_No"), false);

  Grp_C = new QGroupBox(this);
  Grp_C->setObjectName(QStringLiteral("Grp_C"));
  Edt_CNo = Box(Grp_C, QStringLiteral("Edt_CNo"), false);
  Edt_CV = Box(Grp_C, QStringLiteral("Edt_CV"), true);
  Btn_Cal = new QPushButton(QStringLiteral("土量配分"), Grp_C);
  Btn_Cal->setObjectName(QStringLiteral("Btn_Cal"));
  auto* c = new QGridLayout(Grp_C);
  c->addWidget(new QLabel(QStringLiteral("ﾌﾞﾛｯｸ番号"), Grp_C), 0, 0);
  c->addWidget(Edt_CNo, 0, 1);
  c->addWidget(new QLabel(QStringLiteral("切  土  量"), Grp_C), 1, 0);
  c->addWidget(Edt_CV, 1, 1);
  c->addWidget(Btn_Cal, 1, 2);

  Grp_B = new QGroupBox(this);
  Grp_B->setObjectName(QStringLiteral("Grp_B"));
  Grp_B->setEnabled(false);
  Edt_BNo = Box(Grp_B, QStringLiteral("Edt_BNo"), true);
  Edt_BV = Box(Grp_B, QStringLiteral("Edt_BV"), true, true);
  auto* b = new QGridLayout(Grp_B);
  b->addWidget(new QLabel(QStringLiteral("ﾌﾞﾛｯｸ番号"), Grp_B), 0, 0);
  b->addWidget(Edt_BNo, 0, 1);
  b->addWidget(new QLabel(QStringLiteral("盛  土  量"), Grp_B), 1, 0);
  b->addWidget(Edt_BV, 1, 1);

  GroupBox1 = new QGroupBox(QStringLiteral("層別の切土量"), this);
  auto* rows = new QGridLayout(GroupBox1);
  rows->addWidget(new QLabel(QStringLiteral("現在土量"), GroupBox1), 0, 1, Qt::AlignCenter);
  rows->addWidget(new QLabel(QStringLiteral("運搬土量"), GroupBox1), 0, 2, Qt::AlignCenter);
  // Row n = i + 1 matches the layer number, so the widgets are named Edt_HG1..Edt_HG13 and
  // Edt_HU1..Edt_HU13, while the arrays index them at i.
  for (int i = 0; i < kRows; ++i) {
    const int n = i + 1;
    LayerLabel[i] = new QLabel(QString::fromUtf8(kHaulLayerCaptions[i]), GroupBox1);
    LayerLabel[i]->setObjectName(QString::fromLatin1(kLayerLabelNames[i]));
    Edt_HG[i] = Box(GroupBox1, QStringLiteral("Edt_HG%1").arg(n), false);
    Edt_HU[i] = Box(GroupBox1, QStringLiteral("Edt_HU%1").arg(n), true);
    rows->addWidget(LayerLabel[i], n, 0);
    rows->addWidget(Edt_HG[i], n, 1);
    rows->addWidget(Edt_HU[i], n, 2);
    // The handlers capture the 1-based row n. They index the widget arrays with n - 1 and hand n
    // itself to ManualHaulEntry as the layer number; for example, the third row passes n = 3 and
    // reads `Edt_HU[2]`.
    form_->OnChange(Edt_HU[i], [this, n] { Edt_HUChange(n); });
    form_->OnExit(Edt_HU[i], [this, n] { Edt_HUExit(n); });
  }

  GroupBox2 = HaulWarningBox(
      this, "手動運土を登録するとB間自動運土計算結果が異なることがあります。再計算を行って下さい。", Label18);
  QBoxLayout* buttons = HaulOkCancelRow(this, Btn_Ok, Btn_Cancel);

  auto* head = new QGridLayout;
  head->addWidget(Label8, 0, 0);
  head->addWidget(Edt_KoukuNo, 0, 1);
  head->addWidget(Label10, 0, 2);
  head->addWidget(Label1, 1, 0);
  head->addWidget(Edt_GroupNo, 1, 1);
  head->addWidget(Label2, 2, 0);
  head->addWidget(Edt_No, 2, 1);
  auto* ends = new QHBoxLayout;
  ends->addWidget(Grp_C);
  ends->addWidget(Grp_B);
  auto* main = new QVBoxLayout(this);
  main->addLayout(head);
  main->addLayout(ends);
  main->addWidget(GroupBox1);
  main->addWidget(GroupBox2);
  main->addLayout(buttons);

  form_->OnClick(Btn_Cal, [this] { Btn_CalClick(); });
  form_->OnOk(Btn_Ok, [this] { Btn_OkClick(); });
  form_->OnCancel(Btn_Cancel, [this] { Btn_CancelClick(); });
  // With Btn_Ok as the return button, pressing Enter in a field goes through the same
  // `Btn_OkClick` check.
  form_->SetReturnButton(Btn_Ok);

  adjustSize();
  platform::CentreOnScreen(this);
}

// A refused haul returns before `exec`, so the window never opens and `shown_` stays false.
int TFrm_UndSA::Run() {
  if (!FormShow()) return kDialogCancel;
  return exec() == QDialog::Accepted ? kDialogOk : kDialogCancel;
}

// Restores the previous `writing_` rather than clearing it, so a `SetText` made while a write is
// already in progress keeps the flag set. `setText` emits the change signal while the flag is
// true, and `Edt_HUChange` ignores it.
void TFrm_UndSA::SetText(QLineEdit* edit, const std::string& text) {
  const bool was = writing_;
  writing_ = true;
  edit->setText(QText(text));
  writing_ = was;
}

bool TFrm_UndSA::FormShow() {
  // begun starts at -1, so anything other than a 0 from `BeginManualHaulEntry` counts as a
  // refusal.
  int begun = -1;
  platform::GuardCommand(
      [&] { begun = BeginManualHaulEntry(project_, editor_.SelectedIndex, editor_.EditSubMode, entry_); });
  // Resetting DialogAccepted before the check means a refused or cancelled haul reports 0; only
  // `Btn_OkClick` sets it to 1.
  editor_.DialogAccepted = 0;
  if (begun != 0) return false;
  // Set only after a successful begin. `FormClose` therefore ends only an entry that was begun,
  // and the layer handlers stay inert for any signal that arrives before this point.
  shown_ = true;
  const ManualHaulRecord& r = entry_.Original;
  const Project& p = project_;
  // Blanks rows 2..13. `ShowHaulVolumes` rewrites only the layers in use, so a layer that is not
  // in use keeps an empty field.
  for (int i = 1; i < kRows; ++i) SetText(Edt_HU[i], "");

  // A carry-in node source shows only row 1, has a total that can't be typed, and hides the
  // distribution button.
  const bool carryIn = entry_.SourceKind == kCarryInNode;
  Edt_CV->setEnabled(!carryIn);
  Btn_Cal->setVisible(!carryIn);
  for (int i = 1; i < kRows; ++i) {
    LayerLabel[i]->setVisible(!carryIn);
    Edt_HG[i]->setVisible(!carryIn);
    Edt_HU[i]->setVisible(!carryIn);
    // ItemUsed is indexed by layer number. For example, row index 2 (layer 3) is editable only
    // when ItemUsed[3] == 1; row 1 is never disabled here.
    Edt_HU[i]->setEnabled(p.SoilLayers.ItemUsed[i + 1] == 1);
  }
  setWindowTitle(QText(HaulEntryFormCaption(entry_.SourceKind)));
  Grp_C->setTitle(QText(HaulEntrySourceCaption(entry_.SourceKind)));
  Grp_B->setTitle(QText(HaulEntrySinkCaption(entry_.SinkKind)));

  ShowHaulVolumes();
  SetText(Edt_KoukuNo, platform::Format("%d", r.Section));
  SetText(Edt_GroupNo, platform::Format("%d", r.Group));
  SetText(Edt_No, platform::Format("%d", r.Order));
  SetText(Edt_CNo, platform::Format("%d", entry_.SourceNumber));
  SetText(Edt_BNo, platform::Format("%d", entry_.SinkNumber));
  SetText(Edt_BV, FormatValue(p, entry_.SinkCapacity, kVolume));
  // SourceVolumes is 1-based by layer. A carry-in fills only `Edt_HG[0]` from SourceVolumes[1];
  // otherwise all 13 rows are filled from SourceVolumes[1..13].
  for (int i = 0; i < (carryIn ? 1 : kRows); ++i)
    SetText(Edt_HG[i], FormatValue(p, entry_.SourceVolumes[i + 1], kVolume));
  // Resizes after the rows were shown or hidden, so the window fits the visible rows.
  adjustSize();
  Edt_HU[0]->setFocus();
  return true;
}

// Copies EntryVolumes, indexed by layer, into the row fields, and the entry at kCutTotal into
// Edt_CV. Row 1 is always written; rows 2..13 are written only for a non carry-in source and a
// layer in use.
void TFrm_UndSA::ShowHaulVolumes() {
  const Project& p = project_;
  SetText(Edt_HU[0], FormatValue(p, entry_.EntryVolumes[1], kVolume));
  if (entry_.SourceKind != kCarryInNode) {
    for (int i = 1; i < kRows; ++i)
      if (p.SoilLayers.ItemUsed[i + 1] == 1) SetText(Edt_HU[i], FormatValue(p, entry_.EntryVolumes[i + 1], kVolume));
  }
  SetText(Edt_CV, FormatValue(p, entry_.EntryVolumes[kCutTotal], kVolume));
}

// Reads the total typed in Edt_CV. Text that does not parse leaves the entry unchanged and returns
// focus to Edt_CV. Otherwise the value `LimitHaulTotal` returns for it is spread over the layers
// by `DistributeHaulVolume`, and every field is redrawn.
void TFrm_UndSA::Btn_CalClick() {
  platform::GuardCommand([&] {
    double v = 0;
    if (!ParseHaulTotalText(StdText(Edt_CV->text()), v)) {
      Edt_CV->setFocus();
      return;
    }
    DistributeHaulVolume(project_, entry_, LimitHaulTotal(project_, entry_, v));
    ShowHaulVolumes();
  });
}

// Passes the raw text on each keystroke. When `ChangeHaulLayerText` returns true, only the total
// is rewritten, and the layer's own text stays as typed until the field is left.
void TFrm_UndSA::Edt_HUChange(int n) {
  if (writing_ || !shown_) return;
  platform::GuardCommand([&] {
    if (ChangeHaulLayerText(project_, entry_, n, StdText(Edt_HU[n - 1]->text())))
      SetText(Edt_CV, FormatValue(project_, entry_.EntryVolumes[kCutTotal], kVolume));
  });
}

// On leaving row n, `LimitHaulLayerVolume` works on the layer's volume and both the layer field
// and the total are rewritten in the display format.
void TFrm_UndSA::Edt_HUExit(int n) {
  if (!shown_ || entry_.LayerTextBad[n]) return;  // OK refuses a text that is not a number
  platform::GuardCommand([&] {
    LimitHaulLayerVolume(project_, entry_, n);
    SetText(Edt_HU[n - 1], FormatValue(project_, entry_.EntryVolumes[n], kVolume));
    SetText(Edt_CV, FormatValue(project_, entry_.EntryVolumes[kCutTotal], kVolume));
  });
}

// A negative result from `FinishManualHaulEntry` keeps the dialog open with focus on row 1.
// Otherwise DialogAccepted is set before `accept`, which then runs `done` and `FormClose`.
void TFrm_UndSA::Btn_OkClick() {
  int result = -1;
  platform::GuardCommand([&] { result = FinishManualHaulEntry(project_, entry_); });
  if (result < 0) {
    Edt_HU[0]->setFocus();
    return;
  }
  editor_.DialogAccepted = 1;
  accept();
}

void TFrm_UndSA::Btn_CancelClick() { reject(); }

// The `shown_` check and reset make `CloseManualHaulEntry` run at most once for each shown entry,
// whichever way the dialog closes.
void TFrm_UndSA::FormClose() {
  if (!shown_) return;
  platform::GuardCommand([&] { CloseManualHaulEntry(project_, entry_); });
  shown_ = false;
}

// accept, reject, Escape and closing the window all reach `done`, so the entry is closed before
// `exec` returns.
void TFrm_UndSA::done(int result) {
  FormClose();
  QDialog::done(result);
}

}  // namespace brasko
