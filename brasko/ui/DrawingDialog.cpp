/*
 * Builds the shared frame of the label drawing dialogs and runs its cycle. The constructor lays
 * out the preview, the placing controls, the item and frame boxes and the buttons; a derived
 * constructor then adds its own boxes and calls FinishLayout. On each non-spontaneous show, the
 * derived ShowOptions fills the controls with their signals blocked, and one OnCheck then pushes
 * the controls into layout_ through ApplyLayoutControls and UpdateLayout and repaints the preview.
 * 作図 checks both number edits and then writes through a PlotRunFiles kept per start folder. done
 * runs FormClose once per showing, which deletes the written files and calls StoreOptions.
 */
#include "brasko/ui/DrawingDialog.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QSignalBlocker>
#include <filesystem>

#include "brasko/app/DrawingDialogModel.h"
#include "brasko/model/Project.h"
#include "brasko/ui/FormStyle.h"
#include "brasko/ui/LayoutPreviewWidget.h"
#include "platform/core/CommandGuard.h"
#include "platform/core/MessageBox.h"
#include "platform/qt/QtPlatform.h"

namespace brasko {

DrawingDialog::DrawingDialog(Project& project, kelvaro::FileLocations& locations, const QString& caption,
                             int previewType, QWidget* parent)
    : QDialog(parent),
      project_(project),
      locations_(locations),
      previewType_(previewType) {
  setWindowTitle(caption);
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  Panel2 = new QFrame(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFrameShape(QFrame::Panel);
  Panel2->setFrameShadow(QFrame::Sunken);
  Image1 = new LayoutPreviewWidget(Panel2);
  auto* panelBox = new QVBoxLayout(Panel2);
  panelBox->setContentsMargins(2, 2, 2, 2);
  panelBox->addWidget(Image1);
  // The press goes through platform::GuardCommand, as do the show, 作図 and close steps.
  Image1->onMouseDown = [this](LayoutButton b, int x, int y) {
    platform::GuardCommand([&] { Image1MouseDown(b, x, y); });
  };

  Label1 = new QLabel(QStringLiteral("配置項目"), this);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setEditable(false);  // typed text would name no slot
  // OnCombo selects the slot; the code's own index changes in showEvent and Image1MouseDown block
  // this signal, so OnCombo runs only for the user's choice.
  connect(ComboBox1, qOverload<int>(&QComboBox::currentIndexChanged), this, &DrawingDialog::OnCombo);

  Label2 = new QLabel(QStringLiteral("データ桁数/項目"), this);
  Edit1 = new QLineEdit(QStringLiteral("99"), this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setMaximumWidth(60);
  Edit1->setMaxLength(9);
  Label3 = new QLabel(QStringLiteral("文字サイズ"), this);
  Edit2 = new QLineEdit(QStringLiteral("10"), this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setMaximumWidth(60);
  Edit2->setMaxLength(9);
  // Every keystroke in either edit reruns OnCheck, so the preview follows the raw text; only 作図
  // refuses a text that does not parse.
  connect(Edit1, &QLineEdit::textChanged, this, &DrawingDialog::OnCheck);
  connect(Edit2, &QLineEdit::textChanged, this, &DrawingDialog::OnCheck);

  RadioGroup1 = new platform::RadioGroup(QStringLiteral("表示形式"),
                                         {QStringLiteral("見出し"), QStringLiteral("データ")}, this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  // clicked is emitted only by the user, not by SetItemIndex, so setting the group from code does
  // not run OnCheck.
  for (int k = 0; k < RadioGroup1->Count(); ++k)
    connect(RadioGroup1->Button(k), &QRadioButton::clicked, this, &DrawingDialog::OnCheck);

  GroupBox1 = new QGroupBox(QStringLiteral("作図項目"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  // Empty here; derived constructors fill it through AddItemBox.
  itemGrid_ = new QGridLayout(GroupBox1);
  itemGrid_->setHorizontalSpacing(12);
  itemGrid_->setVerticalSpacing(2);

  GroupBox2 = new QGroupBox(QStringLiteral("作図枠"), this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  FrameGridBox = new QCheckBox(QStringLiteral("格子点"), GroupBox2);
  FrameMeshBox = new QCheckBox(QStringLiteral("ﾒｯｼｭ境界"), GroupBox2);
  FrameBlockBox = new QCheckBox(QStringLiteral("ﾌﾞﾛｯｸ境界"), GroupBox2);
  auto* frameBox = new QHBoxLayout(GroupBox2);
  for (QCheckBox* b : {FrameGridBox, FrameMeshBox, FrameBlockBox}) frameBox->addWidget(b);

  Button3 = new QPushButton(QStringLiteral("作　　図"), this);
  Button3->setObjectName(QStringLiteral("Button3"));
  Button4 = new QPushButton(QStringLiteral("戻　　る"), this);
  Button4->setObjectName(QStringLiteral("Button4"));
  PrepareFooterButtons(Button3, Button4);
  connect(Button3, &QPushButton::clicked, this, &DrawingDialog::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &DrawingDialog::Button4Click);

  // Left: the preview and the placing controls; right: the items, the
  // options, the frame and the buttons.
  auto* numbers = new QGridLayout;
  numbers->addWidget(Label1, 0, 0);
  numbers->addWidget(ComboBox1, 0, 1, 1, 3);
  numbers->addWidget(Label2, 1, 0);
  numbers->addWidget(Edit1, 1, 1);
  numbers->addWidget(HintPanel(this, {"・８文字以上", "・文字数は偶数", "・文字数は半角で", "　指定"}), 1, 2, 2, 1);
  numbers->addWidget(Label3, 2, 0);
  numbers->addWidget(Edit2, 2, 1);
  numbers->addWidget(HintPanel(this, {"文字サイズは", "メッシュに対する", "割合で指定"}), 1, 3, 2, 1);

  auto* left = new QVBoxLayout;
  left->addWidget(Panel2);
  left->addLayout(numbers);

  // Left open so derived dialogs can add controls under RadioGroup1; FinishLayout closes it with a
  // stretch.
  optionsColumn_ = new QVBoxLayout;
  optionsColumn_->setSpacing(6);
  optionsColumn_->addWidget(RadioGroup1);

  auto* rightTop = new QHBoxLayout;
  rightTop->addWidget(GroupBox1);
  rightTop->addLayout(optionsColumn_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button3);
  buttons->addWidget(Button4);

  auto* right = new QVBoxLayout;
  right->addLayout(rightTop);
  right->addWidget(GroupBox2);
  right->addStretch(1);
  right->addLayout(buttons);

  auto* main = new QHBoxLayout(this);
  main->addLayout(left);
  main->addLayout(right);
}

DrawingDialog::~DrawingDialog() = default;

// The box's position in itemBoxes_ is its slot index, so boxes must be added in slot order;
// ItemStates and SetItemStates read them by that index.
QCheckBox* DrawingDialog::AddItemBox(const QString& caption, int number, int row, int column) {
  auto* box = new QCheckBox(caption, GroupBox1);
  box->setObjectName(QStringLiteral("CheckBox%1").arg(number));
  itemGrid_->addWidget(box, row, column);
  connect(box, &QCheckBox::clicked, this, &DrawingDialog::OnCheck);
  itemBoxes_.push_back(box);
  return box;
}

void DrawingDialog::NameFrameBoxes(int grid, int mesh, int block) {
  FrameGridBox->setObjectName(QStringLiteral("CheckBox%1").arg(grid));
  FrameMeshBox->setObjectName(QStringLiteral("CheckBox%1").arg(mesh));
  FrameBlockBox->setObjectName(QStringLiteral("CheckBox%1").arg(block));
}

// Must run after the derived constructor added every control: the stretch pushes the options up,
// and the fixed size is taken from the finished size hint.
void DrawingDialog::FinishLayout() {
  optionsColumn_->addStretch(1);
  adjustSize();
  setFixedSize(sizeHint());
  platform::CentreOnScreen(this);
}

std::vector<int32_t> DrawingDialog::ItemStates() const {
  std::vector<int32_t> on;
  on.reserve(itemBoxes_.size());
  for (const QCheckBox* b : itemBoxes_) on.push_back(b->isChecked() ? 1 : 0);
  return on;
}

// Boxes past the end of on are unchecked and extra entries are ignored; e.g. four boxes with on =
// {1, 0} leave box 0 checked and boxes 1 to 3 unchecked.
void DrawingDialog::SetItemStates(const std::vector<int32_t>& on) {
  for (std::size_t i = 0; i < itemBoxes_.size(); ++i) itemBoxes_[i]->setChecked(i < on.size() && on[i] != 0);
}

// Both arrays hold three entries in the order grid, mesh, block.
void DrawingDialog::FrameBoxes(bool out[3]) const {
  out[0] = FrameGridBox->isChecked();
  out[1] = FrameMeshBox->isChecked();
  out[2] = FrameBlockBox->isChecked();
}

void DrawingDialog::SetFrameBoxes(const bool on[3]) {
  FrameGridBox->setChecked(on[0]);
  FrameMeshBox->setChecked(on[1]);
  FrameBlockBox->setChecked(on[2]);
}

FrameLines DrawingDialog::Lines() const {
  return {FrameGridBox->isChecked() ? 1 : 0, FrameMeshBox->isChecked() ? 1 : 0, FrameBlockBox->isChecked() ? 1 : 0};
}

// Copies the project's volume formula and height decimals; derived dialogs may override it.
PreviewContext DrawingDialog::PreviewCtx() const {
  PreviewContext c;
  c.volumeFormula = project_.Calc.VolumeFormula;
  c.heightDecimals = project_.Calc.Decimals[kHeight];
  return c;
}

// Every widget whose signals could reach OnCheck or OnCombo while ShowOptions fills the controls;
// the radio buttons are listed on their own because they, not the group, emit clicked.
std::vector<QWidget*> DrawingDialog::SignalSources() const {
  std::vector<QWidget*> w{ComboBox1, Edit1, Edit2, RadioGroup1, FrameGridBox, FrameMeshBox, FrameBlockBox};
  for (int k = 0; k < RadioGroup1->Count(); ++k) w.push_back(RadioGroup1->Button(k));
  w.insert(w.end(), itemBoxes_.begin(), itemBoxes_.end());
  return w;
}

void DrawingDialog::showEvent(QShowEvent* event) {
  // closing_ is cleared so done runs FormClose again for this showing.
  if (!event->spontaneous()) {
    closing_ = false;
    platform::GuardCommand([&] {
      {
        // Filling the controls must not run OnCheck once per control.
        std::vector<std::unique_ptr<QSignalBlocker>> blockers;
        // The blockers live until the inner block ends, so OnCheck below runs once with the
        // settled values.
        for (QWidget* w : SignalSources()) blockers.push_back(std::make_unique<QSignalBlocker>(w));
        ShowOptions();
        // The combo starts at its first entry, or -1 when empty; with its signal blocked, OnCombo
        // does not run for this choice.
        ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
        RadioGroup1->SetItemIndex(0);
      }
      OnCheck();
    });
  }
  QDialog::showEvent(event);
}

// The whole preview is redrawn from layout_ each time.
void DrawingDialog::Repaint() { Image1->Paint(DrawLayoutPreview(layout_, previewType_, PreviewCtx())); }

// The slot flags come from the overridable SlotStates and both texts pass unparsed; the display
// form is 1 only for the second radio button, and 0 otherwise, including when none is selected.
void DrawingDialog::OnCheck() {
  LayoutControls c;
  c.itemOn = SlotStates();
  const std::string digits = Edit1->text().toStdString();
  const std::string size = Edit2->text().toStdString();
  c.digitsText = digits;
  c.charSizeText = size;
  c.displayForm = RadioGroup1->ItemIndex() == 1 ? 1 : 0;
  ApplyLayoutControls(layout_, c);
  UpdateLayout();
  Repaint();
}

// Repaints only when SelectLayoutSlot returns true.
void DrawingDialog::OnCombo(int index) {
  if (SelectLayoutSlot(layout_, index)) Repaint();
}

// Picking is limited to the slots below pickableSlots_; a selected slot within the combo's range
// is shown there with the signal blocked, so OnCombo does not select it again. The preview
// repaints in every case.
void DrawingDialog::Image1MouseDown(LayoutButton button, int x, int y) {
  const int32_t selected = LayoutMouseDown(layout_, button, x, y, pickableSlots_);
  if (selected >= 0 && selected < ComboBox1->count()) {
    const QSignalBlocker quiet(ComboBox1);
    ComboBox1->setCurrentIndex(selected);
  }
  Repaint();
}

// One file set per start folder: while the folder stays the same the set is reused across runs,
// and when it changes the old set's files are deleted before a new set replaces it.
kelvaro::PlotRunFiles& DrawingDialog::FilesForStartFolder() {
  const std::filesystem::path folder = std::filesystem::path(locations_.StartFolder);
  if (!files_ || files_->Folder() != folder) {
    if (files_) files_->DeleteAll();
    files_ = std::make_unique<kelvaro::PlotRunFiles>(folder);
  }
  return *files_;
}

// Edit1 is checked before Edit2; the first edit that does not parse gets a message, the focus and
// its text selected, and nothing runs. n only receives each parse.
void DrawingDialog::Button3Click() {
  platform::GuardCommand([&] {
    int32_t n = 0;
    for (QLineEdit* e : {Edit1, Edit2}) {
      if (ParseLayoutNumber(e->text().toStdString(), n)) continue;
      platform::ShowMessage(kLayoutNumberMessage, platform::kCaptionError, platform::MsgButtons::Ok,
                            platform::MsgIcon::Exclamation);
      e->setFocus();
      e->selectAll();
      return;
    }
    const DrawingRunPlan runPlan = RunPlan();
    lastResult_ = RunDrawing(project_, FilesForStartFolder(), runPlan);
    hasRun_ = true;
  });
}

// Closing with result 1 goes through done, so the files are deleted and the options stored.
void DrawingDialog::Button4Click() { done(1); }

// Two separate GuardCommand calls: the written files are deleted first, then the options are
// stored.
void DrawingDialog::FormClose() {
  platform::GuardCommand([&] {
    if (files_) files_->DeleteAll();
  });
  platform::GuardCommand([&] { StoreOptions(); });
}

// closing_ keeps FormClose to one run per showing even if done is reached again; showEvent clears
// it.
void DrawingDialog::done(int result) {
  if (!closing_) {
    closing_ = true;
    FormClose();
  }
  QDialog::done(result);
}

}  // namespace brasko
