// The frame of the label drawing dialogs (ブロック土量図, メッシュ土量図 and the
// drawings built the same way): a modal dialog with the 480 × 480 label
// layout preview (Image1 in Panel2), the item to place (ComboBox1), the
// digits and character size boxes (Edit1, Edit2), 表示形式 (RadioGroup1),
// the item boxes in 作図項目 (GroupBox1), the 作図枠 boxes (GroupBox2), and
// 作図 / 戻る.
//
// How a drawing dialog plugs in: derive from DrawingDialog and
//   - in the constructor add the item boxes (AddItemBox, one per layout slot
//     in slot order), name the 作図枠 boxes (NameFrameBoxes), fill the combo
//     (ComboBox1), put any radio groups into OptionsColumn() and call
//     FinishLayout();
//   - ShowOptions(): set the controls from the option block and build the
//     layout (Layout(): slot count, positions, headings, samples); it runs
//     with every control's signals blocked, and OnCheck runs once after it;
//   - StoreOptions(): store the controls and the slot positions on close;
//   - RunPlan(): the titles, 作図枠 flags and the layers callback of 作図
//     (brasko/output/DrawingRun.h).
// The frame does the rest: OnCheck (controls → layout → preview), OnCombo,
// picking and moving slots with the mouse, 作図 (refuses digits or a size
// that is not a whole number, writes the files, hands them to the plotter)
// and, however the dialog closes, deleting the files it wrote and storing
// the options.
#pragma once
#include "common/FileLocations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "brasko/output/DrawingLayout.h"
#include "brasko/output/DrawingRun.h"
#include "brasko/output/GridPointDrawing.h"
#include "brasko/output/LayoutPreview.h"
#include "common/PlotRun.h"
#include "platform/core/ProgramRunner.h"
#include "platform/qt/RadioGroup.h"

namespace brasko {

struct Project;
class LayoutPreviewWidget;

class DrawingDialog : public QDialog {
  Q_OBJECT

 public:
  // caption: the form's caption; previewType: the preview of its layout.
  DrawingDialog(Project& project, kelvaro::FileLocations& locations, const QString& caption, int previewType,
                QWidget* parent = nullptr);
  ~DrawingDialog() override;

  QFrame* Panel2 = nullptr;
  LayoutPreviewWidget* Image1 = nullptr;
  QLabel* Label1 = nullptr;  // "配置項目"
  QComboBox* ComboBox1 = nullptr;
  QLabel* Label2 = nullptr;  // "データ桁数/項目"
  QLineEdit* Edit1 = nullptr;
  QLabel* Label3 = nullptr;  // "文字サイズ"
  QLineEdit* Edit2 = nullptr;
  platform::RadioGroup* RadioGroup1 = nullptr;  // 表示形式
  QGroupBox* GroupBox1 = nullptr;               // 作図項目
  QGroupBox* GroupBox2 = nullptr;               // 作図枠
  QCheckBox* FrameGridBox = nullptr;            // 格子点
  QCheckBox* FrameMeshBox = nullptr;            // ﾒｯｼｭ境界
  QCheckBox* FrameBlockBox = nullptr;           // ﾌﾞﾛｯｸ境界
  QPushButton* Button3 = nullptr;               // "作　　図"
  QPushButton* Button4 = nullptr;               // "戻　　る"

  LayoutModel& Layout() { return layout_; }
  const LayoutModel& Layout() const { return layout_; }
  int PreviewType() const { return previewType_; }
  // The item box of each slot.
  const std::vector<QCheckBox*>& ItemBoxes() const { return itemBoxes_; }
  // How the last 作図 ended (kFailed before any).
  kelvaro::PlotRunResult LastRunResult() const { return lastResult_; }
  bool HasRun() const { return hasRun_; }
  kelvaro::PlotRunFiles* RunFiles() { return files_.get(); }

 public slots:
  void OnCheck();
  void OnCombo(int index);
  void Button3Click();  // 作図
  void Button4Click();  // 戻る

 public:
  // A press on the preview at pixel (x, y).
  void Image1MouseDown(LayoutButton button, int x, int y);

 protected:
  // Adds the item box of the next slot to GroupBox1 at (row, column), named
  // CheckBox<number>; it runs OnCheck when clicked.
  QCheckBox* AddItemBox(const QString& caption, int number, int row, int column);
  // Names the three 作図枠 boxes CheckBox<grid>, <mesh>, <block>.
  void NameFrameBoxes(int grid, int mesh, int block);
  // The column below the radio group 表示形式, for a member's own controls.
  QVBoxLayout* OptionsColumn() { return optionsColumn_; }
  void FinishLayout();

  // The item boxes as on flags, and set from them.
  std::vector<int32_t> ItemStates() const;
  void SetItemStates(const std::vector<int32_t>& on);
  void FrameBoxes(bool out[3]) const;
  void SetFrameBoxes(const bool on[3]);
  // The 作図枠 boxes as the runs take them.
  FrameLines Lines() const;

  // What the preview types -2 and -3 read.
  virtual PreviewContext PreviewCtx() const;
  // Runs in OnCheck after the boxes reached the layout, before the preview
  // is painted: a member's own controls change the layout here.
  virtual void UpdateLayout() {}
  // The slots' on flags from the item boxes; one box per slot unless a
  // member maps them otherwise.
  virtual std::vector<int32_t> SlotStates() const { return ItemStates(); }
  // The mouse picks among the slots below `count` only (all when negative).
  void SetPickableSlots(int32_t count) { pickableSlots_ = count; }
  virtual void ShowOptions() = 0;
  virtual void StoreOptions() = 0;
  virtual DrawingRunPlan RunPlan() = 0;

  void showEvent(QShowEvent* event) override;
  void done(int result) override;

  Project& project_;
  kelvaro::FileLocations& locations_;

 private:
  kelvaro::PlotRunFiles& FilesForStartFolder();
  void Repaint();
  void FormClose();
  std::vector<QWidget*> SignalSources() const;

  int previewType_;
  LayoutModel layout_;
  QGridLayout* itemGrid_ = nullptr;
  QVBoxLayout* optionsColumn_ = nullptr;
  std::vector<QCheckBox*> itemBoxes_;
  std::unique_ptr<kelvaro::PlotRunFiles> files_;
  kelvaro::PlotRunResult lastResult_ = kelvaro::PlotRunResult::kFailed;
  bool hasRun_ = false;
  bool closing_ = false;
  int32_t pickableSlots_ = -1;
};

}  // namespace brasko
