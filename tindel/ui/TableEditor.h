// TEdit_Frm (断面編集): the section typed as a table. The name and the
// chainage, the layer line being edited, and its points in the grid
// StringGrid1 (L, dL, H, dH and, for the plan line, phi and road thickness).
// The main window's view shows the grid's line in yellow while the editor is
// open. Opened modally by 断面追加 (UiMode 1) and 断面編集 (UiMode 2).
//
// 登録 stores the working copy into the section table; 取り消し, Esc and the
// close box give the edit up and put the working copy back, so an abandoned
// new section never replaces the current one.
#pragma once

#include <QDialog>
#include <QItemSelectionModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

#include "tindel/core/PointGrid.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tindel {

class TMain_Frm;
class PointGridModel;

// The grid's view: Enter and Tab move the cursor by the editor's rules, and
// every cursor move is reported so the editor can steer it.
class PointGridView : public QTableView {
  Q_OBJECT

 public:
  using QTableView::QTableView;

 signals:
  void enterPressed();
  void cursorMoved(const QModelIndex& current, const QModelIndex& previous);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
};

// The cells' editor: Enter and Tab store the text and report themselves (the
// editor moves the cursor by its rules).
class PointGridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 signals:
  void enterPressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The grid's cursor: every move, by mouse, keyboard or program, passes
// `steer`, which may send it elsewhere (the cursor rules of the entry modes).
class PointGridSelection : public QItemSelectionModel {
  Q_OBJECT

 public:
  using QItemSelectionModel::QItemSelectionModel;
  std::function<QModelIndex(const QModelIndex& from, const QModelIndex& to)> steer;

 public slots:
  void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
};

class TEdit_Frm : public QDialog {
  Q_OBJECT

 public:
  explicit TEdit_Frm(TMain_Frm& main);
  ~TEdit_Frm() override;

  QLabel* Label8 = nullptr;          // "断面名称"
  QLineEdit* Edit_Danmen = nullptr;  // name (255 CP932 bytes)
  QLabel* Label9 = nullptr;          // "追加距離"
  QLineEdit* Edit_Tuika = nullptr;   // chainage
  QLabel* Label11 = nullptr;         // "ｍ"
  QLabel* Label10 = nullptr;         // "土層名称"
  QComboBox* ComboBox_Ds = nullptr;  // the 16 layer lines
  PointGridView* StringGrid1 = nullptr;
  QPushButton* Btn_Ins = nullptr;
  QPushButton* Btn_Del = nullptr;
  QPushButton* Btn_Cpy = nullptr;
  QPushButton* Btn_L = nullptr;
  QPushButton* Btn_H = nullptr;
  QPushButton* Btn_S = nullptr;
  QPushButton* Btn_C = nullptr;
  QToolButton* BitBtn1 = nullptr;  // 全表示
  QToolButton* BitBtn2 = nullptr;  // ズームイン
  QToolButton* BitBtn3 = nullptr;  // ズームアウト
  QToolButton* BitBtn4 = nullptr;  // ←
  QToolButton* BitBtn5 = nullptr;  // →
  QToolButton* BitBtn6 = nullptr;  // ↑
  QToolButton* BitBtn7 = nullptr;  // ↓

  PointGrid& grid() { return grid_; }
  // 5 or 7 (the plan line).
  int ColumnCount() const;
  GridCursor Cursor() const;
  // Moves the cursor as a click on the cell would (the rules apply).
  void SelectCell(int column, int row);
  // Types a text into a cell and leaves it, as the user does.
  bool TypeIntoCell(int column, int row, const QString& text);

  // ---- Handlers ---------------------------------------------------------------
  void FormShow();
  void FormClose();
  void FormResize();
  void ComboBox_DsChange();
  void StringGrid1KeyPress();  // Enter
  void Edit_DanmenExit();
  void Edit_TuikaExit();
  void Btn_InsClick();
  void Btn_CpyClick();
  void Btn_DelClick();
  void Btn_LClick();
  void Btn_HClick();
  void Btn_SClick();
  void Btn_CClick();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();
  void BitBtn5Click();
  void BitBtn6Click();
  void BitBtn7Click();

  // The grid's line into working line `line`, and back.
  void ReadPointGrid(int line);
  void FillPointGrid(int line);

  void reject() override;
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class PointGridModel;
  GridEntryModes Modes() const;
  int SelectedLine() const;
  void ApplyColumnCount();
  void DrawPreview();
  void RedrawWithPreview();
  // Runs a view change on the working copy with the grid's line in it.
  void PreviewCommand(const std::function<void()>& change);
  // Where a cursor move from `from` to `to` ends.
  QModelIndex StringGrid1SelectCell(const QModelIndex& from, const QModelIndex& to);
  void CursorMoved();
  void SetCursor(int column, int row);
  // A cell's new text: checked, stored, tidied and the dependent column
  // recomputed. False (cell unchanged) for a text that is not a number or a
  // road thickness below 0.
  bool CommitCell(int column, int row, const std::string& text);
  // 登録 refused a road thickness below 0: the plan line is shown with the
  // cursor on the first such cell.
  void ShowNegativeRoad();
  void RefreshGrid();

  TMain_Frm& main_;
  PointGrid grid_;
  PointGridModel* model_ = nullptr;
  PointGridSelection* selection_ = nullptr;
  // A line with more points than the grid has rows: shown empty, never
  // read back (-1: none).
  int heldLine_ = -1;
  bool steering_ = false;
};

}  // namespace tindel
