/*
 * Implements the section editing dialog: a grid of point rows for one layer line at a time, with
 * name and chainage fields, row commands, entry mode toggles and preview buttons that draw into
 * the main window. PointGridModel shows text from grid_ and sends edits back through CommitCell,
 * while PointGridView, PointGridDelegate and PointGridSelection route Enter and Tab to
 * StringGrid1KeyPress and let StringGrid1SelectCell steer cursor moves. Changing line reads the
 * grid into the working section and refills it from the new line; heldLine_ marks a line grid_
 * could not hold, which is read-only and never read back. Register hands everything to
 * RegisterWorkingSection and closes on success or a full table.
 */
#include "tindel/ui/TableEditor.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/core/CommandGuard.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"
#include "platform/qt/Cp932LineEdit.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPlatform.h"
#include "tindel/core/TableEditorModel.h"
#include "tindel/ui/MainWindow.h"

namespace tindel {

namespace {

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }
std::string S(const QLineEdit* e) { return e->text().toStdString(); }

// Every input error uses the same OK-only box with the wide error caption and no icon.
void ShowInputError(const char* text) {
  platform::ShowMessage(text, platform::kCaptionErrorWide, platform::MsgButtons::Ok, platform::MsgIcon::None);
}

// The dialog keeps a fixed width and can only grow in height from kMinHeight.
constexpr int kMinHeight = 460;
constexpr int kFixedWidth = 460;

}  // namespace

// ---- The grid's model --------------------------------------------------------------
// Column 0 is the row number; columns 1-6 are the grid's value columns.

class PointGridModel : public QAbstractTableModel {
 public:
  // Parented to the form, and reads its grid_, heldLine_ and entry modes directly.
  explicit PointGridModel(TEdit_Frm& form) : QAbstractTableModel(&form), form_(form) {}

  // A flat table: a valid parent has no children.
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kGridPointRows; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 7; }

  QVariant data(const QModelIndex& index, int role) const override {
    // grid_ rows are 1-based, so view row 0 is grid row 1.
    const int column = index.column(), row = index.row() + 1;
    const bool fixed = column == 0;
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        // "%4d", centred: the blanks would only push the number aside.
        if (fixed) return QString::number(row);
        // Value columns show grid_'s stored text for that column and 1-based row.
        return Q(form_.grid_.Cell(column, row));
      case Qt::TextAlignmentRole:
        return fixed ? int(Qt::AlignCenter) : int(Qt::AlignRight | Qt::AlignTop);
      case Qt::BackgroundRole:
        if (fixed) return QColor(0xF0, 0xF0, 0xF0);
        // Cells that IsDerivedCell marks for the current L and H modes are grey with black text;
        // entry cells are white with blue text.
        return IsDerivedCell(form_.Modes(), column) ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::white);
      case Qt::ForegroundRole:
        if (fixed || IsDerivedCell(form_.Modes(), column)) return QColor(Qt::black);
        return QColor(Qt::blue);
      default:
        return {};
    }
  }

  // Only horizontal headings have text; the vertical header is hidden in the constructor.
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 7)
      return QString::fromUtf8(kGridHeadings[section]);
    if (o == Qt::Horizontal && role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    // The row-number column can be neither selected nor edited, and a held line makes every cell
    // read-only.
    if (index.column() == 0) return Qt::NoItemFlags;
    if (form_.heldLine_ >= 0) return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
  }

  // Edits go through CommitCell under GuardCommand; returning false keeps the cell's old text, so
  // a refused value is not stored.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole || index.column() == 0) return false;
    bool stored = false;
    platform::GuardCommand([&] { stored = form_.CommitCell(index.column(), index.row() + 1, value.toString().toStdString()); });
    return stored;
  }

  // A reset makes the view re-read every cell and drop its current index, which RefreshGrid puts
  // back.
  void Refresh() {
    beginResetModel();
    endResetModel();
  }

 private:
  TEdit_Frm& form_;
};

// ---- The grid's view ---------------------------------------------------------------

namespace {

// Enter, Return and Tab (without Shift) move the cursor by the editor's
// rules: Tab as Enter does, so a value typed after Tab lands in the next cell
// and never over the one just entered.
bool IsNextCellKey(const QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
  // Tab with Shift, Ctrl or Alt falls through to Qt's own handling.
  return key == Qt::Key_Tab && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

}  // namespace

bool PointGridView::event(QEvent* event) {
  // Tab would otherwise be taken by the focus chain before keyPressEvent.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab &&
      IsNextCellKey(static_cast<QKeyEvent*>(event))) {
    // Handled keys stop here, so the focus chain never sees them.
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return true;
  }
  return QTableView::event(event);
}

void PointGridView::keyPressEvent(QKeyEvent* event) {
  // While a cell editor is open, the delegate's filter handles the key instead.
  if (IsNextCellKey(event) && state() != EditingState) {
    emit enterPressed();
    return;
  }
  QTableView::keyPressEvent(event);
}

// Inside a cell editor, a next-cell key commits the text, closes the editor with NoHint so Qt does
// not move the cursor itself, then asks the form to move it.
bool PointGridDelegate::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    if (IsNextCellKey(static_cast<QKeyEvent*>(event))) {
      auto* editor = qobject_cast<QWidget*>(watched);
      emit commitData(editor);
      emit closeEditor(editor, QAbstractItemDelegate::NoHint);
      emit enterPressed();
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(watched, event);
}

// Passes the change on only after the base class has updated the view.
void PointGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  emit cursorMoved(current, previous);
}

// Cursor changes that come through here can be redirected by steer before they are applied; with
// no steer the index is used as given.
void PointGridSelection::setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) {
  const QModelIndex to = steer ? steer(currentIndex(), index) : index;
  QItemSelectionModel::setCurrentIndex(to, command);
}

// ---- The form ----------------------------------------------------------------------

TEdit_Frm::TEdit_Frm(TMain_Frm& main) : QDialog(&main), main_(main) {
  // Parented to the main window, whose document, view and editor state the commands use.
  setObjectName("Edit_Frm");
  setWindowTitle(QStringLiteral("断面編集"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFont(platform::MakeQFont("ＭＳ Ｐゴシック", 12));

  Label8 = new QLabel(QStringLiteral("断面名称"), this);
  Edit_Danmen = new QLineEdit(this);
  Edit_Danmen->setObjectName("Edit_Danmen");
  Edit_Danmen->setValidator(new platform::Cp932ByteValidator(kSectionNameLimit, Edit_Danmen));
  Label9 = new QLabel(QStringLiteral("追加距離"), this);
  Edit_Tuika = new QLineEdit(this);
  Edit_Tuika->setObjectName("Edit_Tuika");
  Edit_Tuika->setAlignment(Qt::AlignRight);
  Label11 = new QLabel(QStringLiteral("ｍ"), this);
  Label10 = new QLabel(QStringLiteral("土層名称"), this);
  ComboBox_Ds = new QComboBox(this);
  ComboBox_Ds->setObjectName("ComboBox_Ds");
  for (const char* name : kLayerLineNames) ComboBox_Ds->addItem(QString::fromUtf8(name));
  ComboBox_Ds->setMaxVisibleItems(16);
  // Starts on kGroundLine; FormShow and ComboBox_DsChange go back to it when no item is current.
  ComboBox_Ds->setCurrentIndex(kGroundLine);

  model_ = new PointGridModel(*this);
  StringGrid1 = new PointGridView(this);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setModel(model_);
  auto* delegate = new PointGridDelegate(StringGrid1);
  StringGrid1->setItemDelegate(delegate);
  // The delegate's signal is forwarded as the view's, so keys in both edit and browse states reach
  // StringGrid1KeyPress through one connection.
  connect(delegate, &PointGridDelegate::enterPressed, StringGrid1, &PointGridView::enterPressed);
  selection_ = new PointGridSelection(model_, StringGrid1);
  StringGrid1->setSelectionModel(selection_);
  // result starts as the requested index and is replaced by the one StringGrid1SelectCell chooses.
  selection_->steer = [this](const QModelIndex& from, const QModelIndex& to) {
    QModelIndex result = to;
    platform::GuardCommand([&] { result = StringGrid1SelectCell(from, to); });
    return result;
  };
  StringGrid1->setFont(platform::MakeQFont("ＭＳ ゴシック", 12));
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setDefaultSectionSize(16);
  StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid1->horizontalHeader()->setMinimumSectionSize(20);
  StringGrid1->setColumnWidth(0, 34);
  for (int c = 1; c < 7; ++c) StringGrid1->setColumnWidth(c, 60);
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  // Any trigger, typing included, opens an editor wherever the model's flags allow editing.
  StringGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
  StringGrid1->setTabKeyNavigation(true);

  auto button = [this](const char* name, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setDefault(false);
    // Buttons take focus only on a click, and tool buttons never, so keyboard focus stays in the
    // grid and fields.
    b->setFocusPolicy(Qt::ClickFocus);
    return b;
  };
  Btn_Ins = button("Btn_Ins", "挿　　入");
  Btn_Del = button("Btn_Del", "削　　除");
  Btn_Cpy = button("Btn_Cpy", "直前複写");
  Btn_L = button("Btn_L", "Ｌ/ΔＬ");
  Btn_H = button("Btn_H", "Ｈ/ΔＨ");
  Btn_S = button("Btn_S", "登　　録");
  Btn_C = button("Btn_C", "取り消し");
  auto tool = [this](const char* name, const char* text, const char* hint) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(QString::fromUtf8(text));
    b->setToolTip(QString::fromUtf8(hint));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  BitBtn1 = tool("BitBtn1", "全", "全表示");
  BitBtn2 = tool("BitBtn2", "＋", "ズームイン");
  BitBtn3 = tool("BitBtn3", "－", "ズームアウト");
  BitBtn4 = tool("BitBtn4", "←", "←");
  BitBtn5 = tool("BitBtn5", "→", "→");
  BitBtn6 = tool("BitBtn6", "↑", "↑");
  BitBtn7 = tool("BitBtn7", "↓", "↓");

  auto* head = new QHBoxLayout;
  head->addWidget(Label8);
  head->addWidget(Edit_Danmen, 1);
  auto* head2 = new QHBoxLayout;
  head2->addWidget(Label9);
  head2->addWidget(Edit_Tuika, 1);
  head2->addWidget(Label11);
  head2->addSpacing(8);
  head2->addWidget(Label10);
  head2->addWidget(ComboBox_Ds, 1);
  auto* preview = new QHBoxLayout;
  for (QToolButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn7}) preview->addWidget(b);
  preview->addStretch(1);
  auto* rows = new QHBoxLayout;
  for (QPushButton* b : {Btn_Ins, Btn_Del, Btn_Cpy, Btn_L, Btn_H}) rows->addWidget(b);
  auto* ends = new QHBoxLayout;
  ends->addStretch(1);
  ends->addWidget(Btn_S);
  ends->addWidget(Btn_C);
  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(6, 6, 6, 6);
  all->setSpacing(4);
  all->addLayout(head);
  all->addLayout(head2);
  all->addLayout(preview);
  all->addWidget(StringGrid1, 1);
  all->addLayout(rows);
  all->addLayout(ends);

  setFixedWidth(kFixedWidth);
  setMinimumHeight(kMinHeight);
  resize(kFixedWidth, 560);
  platform::CentreOnScreen(this);

  // Focus-out on these two fields is caught in eventFilter to store the name and chainage.
  Edit_Danmen->installEventFilter(this);
  Edit_Tuika->installEventFilter(this);
  // Wraps a handler so that it runs under GuardCommand.
  auto guarded = [](std::function<void()> fn) { return [fn = std::move(fn)] { platform::GuardCommand(fn); }; };
  connect(ComboBox_Ds, &QComboBox::activated, this, guarded([this] { ComboBox_DsChange(); }));
  connect(StringGrid1, &PointGridView::enterPressed, this, guarded([this] { StringGrid1KeyPress(); }));
  // CursorMoved ignores the indexes and reads the cursor again.
  connect(StringGrid1, &PointGridView::cursorMoved, this, [this](const QModelIndex&, const QModelIndex&) {
    platform::GuardCommand([&] { CursorMoved(); });
  });
  connect(Btn_Ins, &QPushButton::clicked, this, guarded([this] { Btn_InsClick(); }));
  connect(Btn_Del, &QPushButton::clicked, this, guarded([this] { Btn_DelClick(); }));
  connect(Btn_Cpy, &QPushButton::clicked, this, guarded([this] { Btn_CpyClick(); }));
  connect(Btn_L, &QPushButton::clicked, this, guarded([this] { Btn_LClick(); }));
  connect(Btn_H, &QPushButton::clicked, this, guarded([this] { Btn_HClick(); }));
  connect(Btn_S, &QPushButton::clicked, this, guarded([this] { Btn_SClick(); }));
  connect(Btn_C, &QPushButton::clicked, this, guarded([this] { Btn_CClick(); }));
  connect(BitBtn1, &QToolButton::clicked, this, guarded([this] { BitBtn1Click(); }));
  connect(BitBtn2, &QToolButton::clicked, this, guarded([this] { BitBtn2Click(); }));
  connect(BitBtn3, &QToolButton::clicked, this, guarded([this] { BitBtn3Click(); }));
  connect(BitBtn4, &QToolButton::clicked, this, guarded([this] { BitBtn4Click(); }));
  connect(BitBtn5, &QToolButton::clicked, this, guarded([this] { BitBtn5Click(); }));
  connect(BitBtn6, &QToolButton::clicked, this, guarded([this] { BitBtn6Click(); }));
  connect(BitBtn7, &QToolButton::clicked, this, guarded([this] { BitBtn7Click(); }));
  // Hides the two plan-only columns unless the plan line is chosen.
  ApplyColumnCount();
}

TEdit_Frm::~TEdit_Frm() = default;

// Any mode other than 2 counts as mode 1; for example a stored 0 gives L mode 1.
GridEntryModes TEdit_Frm::Modes() const {
  const SectionListBlock& s = main_.document().SectionList;
  return GridEntryModes{s.LEntryMode == 2 ? 2 : 1, s.HEntryMode == 2 ? 2 : 1};
}

int TEdit_Frm::SelectedLine() const { return ComboBox_Ds->currentIndex(); }

// The plan line uses seven columns and every other line five; ApplyColumnCount hides
// kGridColumnPhi and kGridColumnRoad for the five.
int TEdit_Frm::ColumnCount() const { return SelectedLine() == kPlanLine ? 7 : 5; }

void TEdit_Frm::ApplyColumnCount() {
  const bool plan = ColumnCount() == 7;
  StringGrid1->setColumnHidden(kGridColumnPhi, !plan);
  StringGrid1->setColumnHidden(kGridColumnRoad, !plan);
}

// Returns a default GridCursor when nothing is current; otherwise the row is 1-based.
GridCursor TEdit_Frm::Cursor() const {
  const QModelIndex i = StringGrid1->currentIndex();
  if (!i.isValid()) return GridCursor{};
  return GridCursor{i.column(), i.row() + 1};
}

// steering_ makes StringGrid1SelectCell pass this move through unchanged, for cells the form has
// already chosen.
void TEdit_Frm::SetCursor(int column, int row) {
  steering_ = true;
  StringGrid1->setCurrentIndex(model_->index(row - 1, column));
  steering_ = false;
}

// Unlike SetCursor, this move is steered like one the user makes.
void TEdit_Frm::SelectCell(int column, int row) { StringGrid1->setCurrentIndex(model_->index(row - 1, column)); }

// Sends text through the model the way an editor would, so CommitCell's checks apply.
bool TEdit_Frm::TypeIntoCell(int column, int row, const QString& text) {
  return model_->setData(model_->index(row - 1, column), text, Qt::EditRole);
}

// The reset clears the view's current index, which is restored with steering_ set so
// StringGrid1SelectCell does not move it.
void TEdit_Frm::RefreshGrid() {
  const QModelIndex current = StringGrid1->currentIndex();
  steering_ = true;
  model_->Refresh();
  if (current.isValid()) StringGrid1->setCurrentIndex(model_->index(current.row(), current.column()));
  steering_ = false;
}

// ---- Grid and working line ---------------------------------------------------------

void TEdit_Frm::FillPointGrid(int line) {
  // Name and chainage, with three decimals, are shown only when the working section has a name;
  // otherwise only the chainage is cleared and the name edit keeps its text.
  SectionDocument& doc = main_.document();
  const SectionWorkingCopy& w = doc.WorkingSection;
  if (!w.Name.empty()) {
    Edit_Danmen->setText(Q(platform::ToUtf8(w.Name)));
    Edit_Tuika->setText(Q(platform::Format("%4.3f", w.Chainage)));
  } else {
    Edit_Tuika->clear();
  }
  heldLine_ = -1;
  // A line that grid_.Fill refuses becomes the held line: read-only, blocked from row commands and
  // skipped by ReadPointGrid, so it is not overwritten.
  if (line >= 0 && line < kLayerLineCount && !grid_.Fill(w.Lines[static_cast<std::size_t>(line)])) {
    heldLine_ = line;
    ShowInputError(kLineTooLongMessage);
  }
  RefreshGrid();
}

// Stores the name cut to kSectionNameLimit in CP932 and the chainage if it parses, keeping the old
// value if it does not; the grid then goes into the line unless it is out of range or held.
void TEdit_Frm::ReadPointGrid(int line) {
  SectionDocument& doc = main_.document();
  SectionWorkingCopy& w = doc.WorkingSection;
  w.Name = std::string(platform::TruncateCp932(platform::ToCp932(S(Edit_Danmen)), kSectionNameLimit));
  double chainage = 0.0;
  if (platform::ParseDouble(S(Edit_Tuika), chainage)) w.Chainage = chainage;
  if (line < 0 || line >= kLayerLineCount || line == heldLine_) return;
  grid_.Read(w.Lines[static_cast<std::size_t>(line)]);
}

bool TEdit_Frm::CommitCell(int column, int row, const std::string& text) {
  double value = 0.0;
  // Text that is empty or all spaces counts as empty and clears the cell.
  const bool empty = text.find_first_not_of(' ') == std::string::npos;
  if (!empty && !platform::ParseDouble(text, value)) {
    ShowInputError(kNotANumberMessage);
    return false;
  }
  // RefuseNegativeRoad may refuse the value, and the cell then keeps its old text.
  if (!empty && RefuseNegativeRoad(column, row, value)) return false;
  grid_.SetCell(column, row, empty ? std::string() : text);
  // A kRecomputeSteepAngle result from LeaveCell shows a warning, but the value stays stored.
  if (grid_.LeaveCell(column, row) == kRecomputeSteepAngle) ShowInputError(kSteepAngleMessage);
  // All value cells are reported as changed, because LeaveCell may change cells other than the one
  // entered.
  emit model_->dataChanged(model_->index(0, 1), model_->index(kGridPointRows - 1, 6));
  return true;
}

// ---- Preview ----------------------------------------------------------------------

void TEdit_Frm::DrawPreview() {
  // Draws grid_ as it stands, not the working section, into the main view with kViewHighlight.
  main_.view().DrawEditorPreview(grid_, kViewHighlight);
  main_.Image1->update();
}

void TEdit_Frm::RedrawWithPreview() {
  main_.view().RedrawView();
  DrawPreview();
}

// Saves the working section, reads the grid into it so the view command sees unsaved edits, runs
// the change and redraws, then restores the saved copy so the preview leaves the working section
// unchanged.
void TEdit_Frm::PreviewCommand(const std::function<void()>& change) {
  SectionDocument& doc = main_.document();
  doc.SavedWorkingSection = doc.WorkingSection;
  ReadPointGrid(doc.WorkingSection.CurrentLayer);
  change();
  main_.ApplyScrollBars();
  DrawPreview();
  doc.WorkingSection = doc.SavedWorkingSection;
}

void TEdit_Frm::BitBtn1Click() { PreviewCommand([this] { main_.view().ShowWholeSection(); }); }
void TEdit_Frm::BitBtn2Click() { PreviewCommand([this] { main_.view().ZoomBy(1.5); }); }
// 2/3 undoes one 1.5 zoom-in.
void TEdit_Frm::BitBtn3Click() { PreviewCommand([this] { main_.view().ZoomBy(2.0 / 3.0); }); }
void TEdit_Frm::BitBtn4Click() { PreviewCommand([this] { main_.view().StepScrollBar1(-1); }); }
void TEdit_Frm::BitBtn5Click() { PreviewCommand([this] { main_.view().StepScrollBar1(+1); }); }
void TEdit_Frm::BitBtn6Click() { PreviewCommand([this] { main_.view().StepScrollBar2(-1); }); }
void TEdit_Frm::BitBtn7Click() { PreviewCommand([this] { main_.view().StepScrollBar2(+1); }); }

// ---- Show and close ------------------------------------------------------------------

void TEdit_Frm::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) platform::GuardCommand([this] { FormShow(); });
  QDialog::showEvent(event);
}

// When adding, starts from a cleared working section and blank fields, otherwise loads the
// selected section. The chosen line is then shown and recorded as CurrentLayer, and the cursor
// goes to row 1 of the L entry column for the current mode.
void TEdit_Frm::FormShow() {
  SectionDocument& doc = main_.document();
  Edit_Danmen->setFocus();
  if (main_.editor().UiMode == kUiAddingSection) {
    doc.ClearWorkingSection();
    Edit_Danmen->clear();
    Edit_Tuika->clear();
  } else {
    doc.LoadWorkingSection(main_.SelectedSection());
  }
  if (ComboBox_Ds->currentIndex() < 0) ComboBox_Ds->setCurrentIndex(kGroundLine);
  ApplyColumnCount();
  FillPointGrid(SelectedLine());
  doc.WorkingSection.CurrentLayer = SelectedLine();
  SetCursor(EntryColumnL(Modes().L), 1);
  RedrawWithPreview();
}

// Cancel, closing the window and a full table all pass through here, so the table edit is
// abandoned before the dialog closes.
void TEdit_Frm::reject() {
  platform::GuardCommand([this] { AbandonTableEdit(main_.document(), main_.SelectedSection()); });
  QDialog::reject();
}

// FormClose runs after the base done for both accept and reject, so the main view is redrawn once
// the dialog has closed.
void TEdit_Frm::done(int result) {
  QDialog::done(result);
  platform::GuardCommand([this] { FormClose(); });
}

void TEdit_Frm::FormClose() { main_.RedrawView(); }

// Resizes made before the dialog is visible do not redraw.
void TEdit_Frm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (isVisible()) platform::GuardCommand([this] { FormResize(); });
}

void TEdit_Frm::FormResize() { RedrawWithPreview(); }

// ---- Layer line and cursor ----------------------------------------------------------

void TEdit_Frm::ComboBox_DsChange() {
  SectionDocument& doc = main_.document();
  // An index of -1 goes back to the ground line.
  if (ComboBox_Ds->currentIndex() < 0) ComboBox_Ds->setCurrentIndex(kGroundLine);
  ApplyColumnCount();
  const int line = SelectedLine();
  int& current = doc.WorkingSection.CurrentLayer;
  // Choosing the same line again only redraws, so the grid keeps edits not yet read back; a
  // CurrentLayer of -1 has nothing to save.
  if (line != current) {
    if (current >= 0) ReadPointGrid(current);
    FillPointGrid(line);
    current = line;
  }
  main_.view().EmptyHighlight();
  RedrawWithPreview();
}

// Passes the form's own moves through, then asks NextCell for the column, treating anything left
// of kGridColumnL as kGridColumnL; for example, a click on the row-number column is handled as a
// click in the L column, and the requested row is kept.
QModelIndex TEdit_Frm::StringGrid1SelectCell(const QModelIndex& from, const QModelIndex& to) {
  if (steering_ || !to.isValid()) return to;
  const int fromColumn = from.isValid() ? from.column() : kGridColumnL;
  const int column = NextCell(Modes(), ColumnCount(), fromColumn, std::max(to.column(), kGridColumnL));
  // A refusal with nowhere to go leaves the cursor where it was.
  if (column == fromColumn && column != to.column() && from.isValid()) return from;
  return model_->index(to.row(), column);
}

// Remembers the cursor column in the section list and redraws the preview for the new position.
void TEdit_Frm::CursorMoved() {
  main_.document().SectionList.EditorLastColumn = Cursor().Column;
  DrawPreview();
}

// EnterKeyTarget picks the next cell from the modes and column count, and SetCursor bypasses
// steering so that cell is used as is.
void TEdit_Frm::StringGrid1KeyPress() {
  const GridCursor at = Cursor();
  const GridCursor to = EnterKeyTarget(Modes(), ColumnCount(), at);
  SetCursor(to.Column, to.Row);
}

// Focus-out on the two fields stores them; the event then goes on to QDialog.
bool TEdit_Frm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == Edit_Danmen) platform::GuardCommand([this] { Edit_DanmenExit(); });
    if (watched == Edit_Tuika) platform::GuardCommand([this] { Edit_TuikaExit(); });
  }
  return QDialog::eventFilter(watched, event);
}

// The name is cut to kSectionNameLimit bytes of CP932 on each focus-out.
void TEdit_Frm::Edit_DanmenExit() {
  main_.document().WorkingSection.Name =
      std::string(platform::TruncateCp932(platform::ToCp932(S(Edit_Danmen)), kSectionNameLimit));
}

// Empty or unformattable chainage stays as typed; a good one is shown reformatted and parsed into
// the working section.
void TEdit_Frm::Edit_TuikaExit() {
  if (Edit_Tuika->text().isEmpty()) return;
  std::string shown;
  if (!ReformatChainageText(S(Edit_Tuika), shown)) return;  // 登録 refuses it
  Edit_Tuika->setText(Q(shown));
  platform::ParseDouble(shown, main_.document().WorkingSection.Chainage);
}

// ---- Rows and modes ------------------------------------------------------------------

void TEdit_Frm::Btn_InsClick() {
  // Focus goes back to the grid first; the row commands do nothing on a held line.
  StringGrid1->setFocus();
  if (heldLine_ >= 0) return;
  grid_.InsertRow(Cursor().Row);
  RefreshGrid();
  DrawPreview();
}

void TEdit_Frm::Btn_CpyClick() {
  StringGrid1->setFocus();
  if (heldLine_ >= 0) return;
  // The grid is refreshed only when a row was copied, but the preview is redrawn either way.
  if (grid_.CopyPreviousRow(Cursor().Row)) RefreshGrid();
  DrawPreview();
}

void TEdit_Frm::Btn_DelClick() {
  StringGrid1->setFocus();
  if (heldLine_ >= 0) return;
  grid_.DeleteRow(Cursor().Row);
  RefreshGrid();
  DrawPreview();
}

// Toggles L entry mode between 1 and 2 for the whole section list. If the cursor is on
// kGridColumnL or kGridColumnDL and that column is now derived, it moves to the new entry column
// in the same row; the line is then refilled so its cells follow the new mode.
void TEdit_Frm::Btn_LClick() {
  StringGrid1->setFocus();
  SectionDocument& doc = main_.document();
  // What was typed reaches the working line before the grid is refilled.
  ReadPointGrid(doc.WorkingSection.CurrentLayer);
  int32_t& mode = doc.SectionList.LEntryMode;
  mode = mode == 2 ? 1 : 2;
  const GridCursor at = Cursor();
  if (IsDerivedCell(Modes(), at.Column) && (at.Column == kGridColumnL || at.Column == kGridColumnDL))
    SetCursor(EntryColumnL(mode), at.Row);
  FillPointGrid(SelectedLine());
}

// As Btn_LClick, for HEntryMode and the kGridColumnH and kGridColumnDH columns.
void TEdit_Frm::Btn_HClick() {
  StringGrid1->setFocus();
  SectionDocument& doc = main_.document();
  ReadPointGrid(doc.WorkingSection.CurrentLayer);
  int32_t& mode = doc.SectionList.HEntryMode;
  mode = mode == 2 ? 1 : 2;
  const GridCursor at = Cursor();
  if (IsDerivedCell(Modes(), at.Column) && (at.Column == kGridColumnH || at.Column == kGridColumnDH))
    SetCursor(EntryColumnH(mode), at.Row);
  FillPointGrid(SelectedLine());
}

// The grid is read into the working line first, so RegisterWorkingSection sees the latest edits;
// each refusal moves focus to the field at fault and keeps the dialog open.
void TEdit_Frm::Btn_SClick() {
  SectionDocument& doc = main_.document();
  if (doc.WorkingSection.CurrentLayer >= 0) ReadPointGrid(doc.WorkingSection.CurrentLayer);
  const bool adding = main_.editor().UiMode == kUiAddingSection;
  switch (RegisterWorkingSection(doc, adding, main_.SelectedSection(), S(Edit_Danmen), S(Edit_Tuika))) {
    case RegisterResult::NoName:
      Edit_Danmen->setFocus();
      return;
    case RegisterResult::NoChainage:
    case RegisterResult::BadChainage:
      Edit_Tuika->setFocus();
      return;
    case RegisterResult::NegativeRoad:
      ShowNegativeRoad();
      return;
    case RegisterResult::TableFull:
      // A full table abandons the edit, as cancel does.
      reject();
      return;
    case RegisterResult::Stored:
      main_.SectionListChanged();
      accept();
      return;
  }
}

// FirstNegativeRoad's index is 0-based, so a result of -1 gives row 0 and no cursor move. The
// switch to the plan line goes through ComboBox_DsChange, so the current line is read back first.
void TEdit_Frm::ShowNegativeRoad() {
  const int row = FirstNegativeRoad(main_.document().WorkingSection.Lines[kPlanLine]) + 1;
  if (SelectedLine() != kPlanLine) {
    ComboBox_Ds->setCurrentIndex(kPlanLine);
    ComboBox_DsChange();
  }
  StringGrid1->setFocus();
  if (row >= 1 && row <= kGridPointRows) SetCursor(kGridColumnRoad, row);
}

void TEdit_Frm::Btn_CClick() { reject(); }

}  // namespace tindel
