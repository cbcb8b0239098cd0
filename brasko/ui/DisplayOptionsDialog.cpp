/*
 * The display-options dialog for the plan view. FormShow stores the snapshot from
 * ShowDisplayOptions in shown_ and fills every control from it. section_ and groupAvailable_
 * follow the section chosen in the dialog and whether a manual-haul group can be picked for it.
 * Together with the selected layer they decide whether the group controls are visible. The scale
 * edit and slider mirror each other, and the slider is always set with its signals blocked so the
 * two never chase each other. OK gathers every control into a DisplayOptionsChoice and passes it
 * with shown_ to ApplyDisplayOptions. It then focuses a refused field, or hands the result to
 * applyToWindow_ and accepts.
 */
#include "brasko/ui/DisplayOptionsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "brasko/model/Project.h"
#include "platform/core/CommandGuard.h"
#include "platform/core/MessageBox.h"
#include "platform/qt/FormBehaviour.h"
#include "platform/qt/QtPlatform.h"

namespace brasko {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The caption is read as UTF-8 and the object name as Latin-1.
QCheckBox* Box(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QCheckBox(QString::fromUtf8(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

}  // namespace

TFrm_DspOp::TFrm_DspOp(Project& project, QWidget* parent)
    : QDialog(parent), project_(project), form_(new platform::FormBehaviour(this)) {
  setObjectName(QStringLiteral("Frm_DspOp"));
  setWindowTitle(QStringLiteral("表示条件（ｵﾌﾟｼｮﾝ）"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  Rdo_Syurui = new QGroupBox(QStringLiteral("種類"), this);
  Rdo_Syurui->setObjectName(QStringLiteral("Rdo_Syurui"));
  layers_ = new QButtonGroup(this);
  auto* layerBox = new QGridLayout(Rdo_Syurui);
  // The ten layer radios get button ids 0..9, matching their index in kDisplayOptionLayers, and
  // fill two columns of five: k = 7 goes to row 2, column 1.
  for (int k = 0; k < 10; ++k) {
    auto* r = new QRadioButton(QString::fromUtf8(kDisplayOptionLayers[static_cast<std::size_t>(k)]), Rdo_Syurui);
    Rdo_SyuruiItems[static_cast<std::size_t>(k)] = r;
    layers_->addButton(r, k);
    layerBox->addWidget(r, k % 5, k / 5);
  }

  Lbl_Scl = new QLabel(QStringLiteral("表示ｽｹｰﾙ(m/pixel)"), this);
  Edt_Scl = new QLineEdit(this);
  Edt_Scl->setObjectName(QStringLiteral("Edt_Scl"));
  Edt_Scl->setAlignment(Qt::AlignRight);
  Edt_Scl->setMaximumWidth(90);
  TrackBar1 = new QSlider(Qt::Horizontal, this);
  TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
  // The ends of the range, -100 and 200, sit under the 0.10 and 100.00 labels; ticks fall every
  // 100, at -100, 0, 100 and 200.
  TrackBar1->setRange(-100, 200);
  TrackBar1->setPageStep(50);
  TrackBar1->setTickInterval(100);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  Lbl_SclMin = new QLabel(QStringLiteral("0.10"), this);
  Lbl_SclMax = new QLabel(QStringLiteral("100.00"), this);

  Lbl_KoukuNo = new QLabel(QStringLiteral("工区番号"), this);
  Cbo_KoukuNo = new QComboBox(this);
  Cbo_KoukuNo->setObjectName(QStringLiteral("Cbo_KoukuNo"));
  Lbl_GroupNo = new QLabel(QStringLiteral("ﾌﾞﾛｯｸ間手動運土表示ｸﾞﾙｰﾌﾟ番号"), this);
  Cbo_GroupNo = new QComboBox(this);
  Cbo_GroupNo->setObjectName(QStringLiteral("Cbo_GroupNo"));
  // The group box accepts typed text but NoInsert keeps it out of the list; the number is read
  // back as current text.
  Cbo_GroupNo->setEditable(true);
  Cbo_GroupNo->setInsertPolicy(QComboBox::NoInsert);

  Pnl_PntDsp = new QFrame(this);
  Pnl_PntDsp->setFrameShape(QFrame::StyledPanel);
  Chk_PntDsp = Box(Pnl_PntDsp, "Chk_PntDsp", "点番号表示");
  auto* pnl = new QHBoxLayout(Pnl_PntDsp);
  pnl->addWidget(Chk_PntDsp);

  Grp_Grid = new QGroupBox(QStringLiteral("ｸﾞﾘｯﾄﾞ"), this);
  Chk_Koshi = Box(Grp_Grid, "Chk_Koshi", "格子点ｸﾞﾘｯﾄﾞ");
  Chk_KoukuB = Box(Grp_Grid, "Chk_KoukuB", "工区境界線");
  Chk_Syogai = Box(Grp_Grid, "Chk_Syogai", "障害線");
  Chk_Ukai = Box(Grp_Grid, "Chk_Ukai", "迂回点");
  Chk_MBG = Box(Grp_Grid, "Chk_MBG", "ﾒｯｼｭ境界ｸﾞﾘｯﾄﾞ");
  Chk_BBG = Box(Grp_Grid, "Chk_BBG", "ﾌﾞﾛｯｸ境界ｸﾞﾘｯﾄﾞ");
  Chk_DrwF = Box(Grp_Grid, "Chk_DrwF", "作図枠");
  auto* grid = new QGridLayout(Grp_Grid);
  const auto boxes = GridBoxes();
  // The seven grid switches fill columns of four: the first column holds four, and k = 4 starts
  // column 1 at row 0.
  for (std::size_t k = 0; k < boxes.size(); ++k) grid->addWidget(boxes[k], static_cast<int>(k % 4), static_cast<int>(k / 4));

  Btn_Ok = new QPushButton(QStringLiteral("OK"), this);
  Btn_Ok->setObjectName(QStringLiteral("Btn_Ok"));
  Btn_Cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
  for (QPushButton* b : {Btn_Ok, Btn_Cancel}) b->setMinimumWidth(90);

  auto* scale = new QGridLayout;
  scale->addWidget(Lbl_Scl, 0, 0);
  scale->addWidget(Edt_Scl, 0, 1);
  scale->addWidget(TrackBar1, 1, 0, 1, 3);
  scale->addWidget(Lbl_SclMin, 2, 0, Qt::AlignLeft);
  scale->addWidget(Lbl_SclMax, 2, 2, Qt::AlignRight);
  auto* section = new QGridLayout;
  section->addWidget(Lbl_KoukuNo, 0, 0);
  section->addWidget(Cbo_KoukuNo, 0, 1);
  section->addWidget(Lbl_GroupNo, 1, 0);
  section->addWidget(Cbo_GroupNo, 1, 1);
  auto* right = new QVBoxLayout;
  right->addLayout(scale);
  right->addLayout(section);
  right->addWidget(Pnl_PntDsp);
  right->addWidget(Grp_Grid);
  auto* top = new QHBoxLayout;
  top->addWidget(Rdo_Syurui);
  top->addLayout(right);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Btn_Ok);
  buttons->addWidget(Btn_Cancel);
  auto* main = new QVBoxLayout(this);
  main->addLayout(top);
  main->addLayout(buttons);

  // idClicked fires for user clicks only, so SetLayerIndex, which calls setChecked, does not run
  // Rdo_SyuruiClick.
  connect(layers_, &QButtonGroup::idClicked, this, [this](int) { platform::GuardCommand([&] { Rdo_SyuruiClick(); }); });
  // The slider's handler runs for the user only: code sets it with its signals blocked.
  connect(TrackBar1, &QSlider::valueChanged, this, [this](int) { platform::GuardCommand([&] { TrackBar1Change(); }); });
  form_->OnChange(Edt_Scl, [this] { Edt_SclChange(); });
  form_->OnExit(Edt_Scl, std::function<bool()>([this] { return Edt_SclExit(); }));
  form_->OnExit(Cbo_KoukuNo, [this] { Cbo_KoukuNoExit(); });
  form_->OnExit(Cbo_GroupNo, [this] { Cbo_GroupNoExit(); });
  form_->OnOk(Btn_Ok, [this] { Btn_OkClick(); });
  form_->OnCancel(Btn_Cancel, [this] { Btn_CancelClick(); });
  form_->SetReturnButton(Btn_Ok);

  adjustSize();
  // The size is fixed at the first size hint, so showing or hiding the group controls later does
  // not resize the dialog.
  setFixedSize(sizeHint());
  platform::CentreOnScreen(this);
}

std::array<QCheckBox*, 7> TFrm_DspOp::GridBoxes() const {
  return {Chk_Koshi, Chk_KoukuB, Chk_Syogai, Chk_Ukai, Chk_MBG, Chk_BBG, Chk_DrwF};
}

// checkedId gives -1 when no layer is checked.
int TFrm_DspOp::LayerIndex() const { return layers_->checkedId(); }

void TFrm_DspOp::SetLayerIndex(int index) {
  // An index with no button, such as -1 or 10, leaves the current selection unchanged.
  if (QAbstractButton* b = layers_->button(index)) b->setChecked(true);
}

void TFrm_DspOp::showEvent(QShowEvent* event) {
  // Only shows requested by code reload the snapshot, so a spontaneous re-show keeps unsaved
  // edits.
  if (!event->spontaneous()) platform::GuardCommand([&] { FormShow(); });
  QDialog::showEvent(event);
}

void TFrm_DspOp::FormShow() {
  shown_ = ShowDisplayOptions(project_);
  SetLayerIndex(shown_.layer);
  {
    // Filling the box runs its change handler, which sets the slider; the
    // slider is then set to the scale's own position.
    Edt_Scl->setText(Q(shown_.scaleText));
    const QSignalBlocker block(TrackBar1);
    TrackBar1->setValue(shown_.sliderPosition);
  }
  {
    // The section combo's signals are blocked while it is cleared, refilled and given its
    // selection.
    const QSignalBlocker block(Cbo_KoukuNo);
    Cbo_KoukuNo->clear();
    for (const std::string& e : shown_.sections.entries) Cbo_KoukuNo->addItem(Q(e));
    Cbo_KoukuNo->setCurrentIndex(shown_.sections.selected);
  }
  // Cbo_KoukuNoExit compares against this value to tell whether the user changed the section.
  section_ = shown_.section;
  groupAvailable_ = shown_.groupAvailable;
  Lbl_GroupNo->setVisible(shown_.layer == kManualHaulOptionLayer && groupAvailable_);
  Cbo_GroupNo->setVisible(shown_.layer == kManualHaulOptionLayer && groupAvailable_);
  // Without an available group the list keeps its old items, but the controls are hidden then,
  // because visibility needs groupAvailable_.
  if (groupAvailable_) {
    Cbo_GroupNo->clear();
    for (const std::string& g : shown_.groups) Cbo_GroupNo->addItem(Q(g));
    Cbo_GroupNo->setEditText(Q(shown_.groupText));
  }
  Chk_PntDsp->setChecked(shown_.pointNumbers == 1);
  const auto boxes = GridBoxes();
  // The switches are read in GridBoxes order; only a value of 1 checks a box.
  for (std::size_t k = 0; k < boxes.size(); ++k) boxes[k]->setChecked(shown_.switches[k] == 1);
  // OK is enabled again on every show.
  Btn_Ok->setEnabled(true);
}

void TFrm_DspOp::ShowGroupChoice(bool rebuildList) {
  // Availability is asked of the project for the dialog's section, not the shown one. A rebuilt
  // list shows the project's current DisplayHaulGroup rather than shown_.groupText.
  groupAvailable_ = HaulGroupChoiceAvailable(project_, section_);
  const bool visible = LayerIndex() == kManualHaulOptionLayer && groupAvailable_;
  Lbl_GroupNo->setVisible(visible);
  Cbo_GroupNo->setVisible(visible);
  if (rebuildList && groupAvailable_) {
    Cbo_GroupNo->clear();
    for (const std::string& g : HaulGroupEntries(project_, section_)) Cbo_GroupNo->addItem(Q(g));
    Cbo_GroupNo->setEditText(Q(std::to_string(project_.ViewState.DisplayHaulGroup)));
  }
}

void TFrm_DspOp::Rdo_SyuruiClick() {
  // The cached availability is used here, so a layer click makes no project query.
  const bool visible = LayerIndex() == kManualHaulOptionLayer && groupAvailable_;
  Lbl_GroupNo->setVisible(visible);
  Cbo_GroupNo->setVisible(visible);
  Btn_Ok->setEnabled(true);
}

// Writing the text runs Edt_SclChange, which sets the slider back with its signals blocked, so the
// round trip stops there.
void TFrm_DspOp::TrackBar1Change() { Edt_Scl->setText(Q(ScaleTextOfSlider(TrackBar1->value()))); }

void TFrm_DspOp::Edt_SclChange() {
  // Text that gives no slider position, such as a half-typed number, leaves the slider where it
  // is.
  if (const std::optional<int32_t> pos = SliderPositionOfText(S(Edt_Scl->text()))) {
    const QSignalBlocker block(TrackBar1);
    TrackBar1->setValue(*pos);
  }
}

bool TFrm_DspOp::Edt_SclExit() {
  const ScaleExitResult r = CheckViewScaleText(S(Edt_Scl->text()));
  // The message and acceptance are separate results: a message can appear whether or not the text
  // is accepted, and accepted text is replaced by r.text.
  if (r.message)
    platform::ShowMessage(kViewScaleRangeMessage, platform::kCaptionError, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
  if (!r.accepted) {
    // Focus returns to the box and false is reported to the exit handling.
    Edt_Scl->setFocus(Qt::OtherFocusReason);
    return false;
  }
  Edt_Scl->setText(Q(r.text));
  return true;
}

void TFrm_DspOp::Cbo_KoukuNoExit() {
  const int32_t section = SectionOfEntry(S(Cbo_KoukuNo->currentText()));
  // Leaving the box on the same section does nothing, so the group list and any typed group number
  // stay as they are.
  if (section == section_) return;
  section_ = section;
  ShowGroupChoice(true);
}

void TFrm_DspOp::Cbo_GroupNoExit() {
  std::string text = S(Cbo_GroupNo->currentText());
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  // Only spaces are trimmed: "  12 " becomes "12", and a text of spaces only becomes empty.
  text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  Cbo_GroupNo->setEditText(Q(text));
}

void TFrm_DspOp::Btn_OkClick() {
  DisplayOptionsChoice c;
  c.layer = LayerIndex();
  c.pointNumbers = Chk_PntDsp->isChecked() ? 1 : 0;
  // The controls' actual visibility tells ApplyDisplayOptions whether the group number was offered
  // at all.
  c.groupVisible = Cbo_GroupNo->isVisible();
  c.groupText = S(Cbo_GroupNo->currentText());
  c.scaleText = S(Edt_Scl->text());
  c.sectionEntry = Cbo_KoukuNo->currentIndex();
  c.sectionText = S(Cbo_KoukuNo->currentText());
  const auto boxes = GridBoxes();
  for (std::size_t k = 0; k < boxes.size(); ++k) c.switches[k] = boxes[k]->isChecked() ? 1 : 0;
  const DisplayOptionsResult r = ApplyDisplayOptions(project_, shown_, c);
  // On any refusal the dialog stays open; focus moves only for the scale and group fields, and
  // other refusals leave it where it is.
  if (r.code != 0) {
    if (r.refused == DisplayOptionsField::Scale) Edt_Scl->setFocus(Qt::OtherFocusReason);
    if (r.refused == DisplayOptionsField::Group) Cbo_GroupNo->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (applyToWindow_) applyToWindow_(r);
  accept();
}

void TFrm_DspOp::Btn_CancelClick() { reject(); }

}  // namespace brasko
