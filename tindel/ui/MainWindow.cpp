/*
 * Main editor window. It owns the SectionDocument and the helpers that draw and edit it, and
 * builds the menus, tool row and client area. It routes commands, mouse events, scrolling and
 * resizes to those helpers. Commands are registered by name in commands_ and wired through
 * ConnectCommand, which wraps each handler in GuardCommand and also connects its popup and
 * tool-button twins. The window also serves as the DocumentView that document commands call back.
 * The UI mode set by SetUiMode decides which controls are visible.
 */
#include "tindel/ui/MainWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QToolButton>
#include <algorithm>
#include <stdexcept>

#include "common/PlotRun.h"
#include "platform/core/CommandGuard.h"
#include "platform/core/Cp932.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ProgramRunner.h"
#include "platform/qt/ApplicationPrinter.h"
#include "platform/qt/HelpWindow.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPlatform.h"
#include "tindel/core/EditorHelp.h"
#include "tindel/core/EditorLayout.h"
#include "tindel/core/EditorMenus.h"
#include "tindel/core/TableEditorModel.h"
#include "tindel/ui/AboutBox.h"
#include "tindel/ui/ColourDialog.h"
#include "tindel/core/LineFitting.h"
#include "tindel/core/MouseEditing.h"
#include "tindel/core/DrawingLayout.h"
#include "tindel/core/SectionDrawing.h"
#include "tindel/ui/SectionDrawingDialog.h"
#include "tindel/core/TabletReading.h"
#include "tindel/ui/DigitsDialog.h"
#include "tindel/ui/SectionCheckDialog.h"
#include "tindel/ui/SectionReportDialog.h"
#include "tindel/ui/ConversionDialog.h"
#include "tindel/ui/LayerCsvDialog.h"
#include "tindel/ui/SoilLayerDialog.h"
#include "tindel/ui/TableEditor.h"
#include "tindel/ui/TabletCornerDialog.h"
#include "tindel/ui/TabletSettingsDialog.h"

namespace tindel {

namespace {

// Both overloads treat their argument as UTF-8; the second lets literals and table entries pass
// without building a std::string.
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

constexpr const char* kMainMenuName = "MainMenu1";
// These popups are registered before the menu entries so that entries can name them as parents.
constexpr const char* kPopupNames[] = {"PopupMenu1", "PopupMenu2", "PopupMenu3", "PopupMenu4"};

// Any button other than left or right maps to Middle.
MouseButton ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    default: return MouseButton::Middle;
  }
}

}  // namespace

TMain_Frm::TMain_Frm(const std::string& workingFolder, QWidget* parent)
    : QMainWindow(parent), doc_(std::make_unique<SectionDocument>()) {
  setObjectName("Main_Frm");
  setWindowTitle(QStringLiteral("Ostrani"));
  // BuildClientArea creates Panel1, which BuildToolBar then fills, so the order of these calls
  // matters.
  BuildMenus();
  BuildClientArea();
  BuildToolBar();

  // The section view has its design size until the window is laid out.
  Image1->ResizeCanvas(1600, 1600);
  // The renderer draws on Image1's canvas, and each helper below takes ones built before it, so
  // the order is fixed: picks_ needs view_, mouse_ needs picks_, fit_ needs mouse_.
  view_ = std::make_unique<SectionViewRenderer>(*doc_, editor_, Image1->canvas());
  picks_ = std::make_unique<PickController>(*view_, editor_, [this](const std::string& t) { SetPrompt(t); });
  mouse_ = std::make_unique<MouseEditing>(*doc_, *view_, *picks_, [this](const std::string& t) { SetPrompt(t); });
  fit_ = std::make_unique<LineFitting>(*doc_, *view_, *picks_, *mouse_,
                                       [this](const std::string& t) { SetPrompt(t); });
  drawing_ = std::make_unique<DrawingLayout>(*doc_, *view_, *picks_, [this](const std::string& t) { SetPrompt(t); });
  tablet_ = std::make_unique<TabletReading>(*doc_, *view_, [this](const std::string& t) { SetPrompt(t); });
  tablet_->Redraw = [this] { RedrawView(); };
  tablet_->Overlaid = [this] { Image1->update(); };
  // Re-enables the layer box that TabReadClick disables when a reading starts.
  tablet_->ReadingEnded = [this] { ComboBox_Ds->setEnabled(true); };
  // The renderer calls this during a redraw; tablet points are drawn over the section only while
  // points are being read.
  view_->DrawTabletOverlay = [this] {
    if (tablet_->TabletState == kTabletReadingPoints) tablet_->DrawTabletPoints(kTabletRedrawColour);
  };

  auto redraw = [this] { RedrawView(); };
  // Each dialog is built once here and reused through exec; Keta_Frm comes before Cnv_Frm and
  // Print_Frm because both keep its pointer.
  Edit_Frm = new TEdit_Frm(*this);
  Color_Frm = new TColor_Frm(*doc_, redraw, this);
  Frm_EnvDo = new TFrm_EnvDo(*doc_, this);
  AboutBox = new TAboutBox(this);
  Keta_Frm = new TKeta_Frm(*doc_, this);
  Check_Frm = new TCheck_Frm(*doc_, redraw, this);
  Cnv_Frm = new TCnv_Frm(*doc_, Keta_Frm, this);
  Csv_Frm = new TCsv_Frm(*doc_, *this, this);
  Print_Frm = new TPrint_Frm(*doc_, Keta_Frm, this);
  ZSet_Frm = new TZSet_Frm(*doc_, redraw, this);
  RS_Frm = new TRS_Frm(*doc_, this);
  Hosei_Frm = new THosei_Frm(*doc_, *tablet_, this);

  helpDocument_ = (QCoreApplication::applicationDirPath() + "/" + kEditorHelpDocument).toStdString();
  // Commands are connected only after BuildMenus and BuildToolBar, because ConnectCommand throws
  // for a name they did not register.
  ConnectOwnCommands();
  // The second argument selects the tablet variant of the help numbers when a tablet model is set.
  AssignEditorHelpContexts(0, doc_->Tablet.Model != 0 ? 1 : 0);

  // The working folder is where the program started; the data folder
  // starts there too until filepath2.env names another.
  const std::string folder = kelvaro::WithTrailingSeparator(workingFolder);
  doc_->Files.StartFolder = folder;
  doc_->Files.DataFolder = folder;
  doc_->Files.CurrentFileName.clear();
  // The file paths are loaded before InitDocument, and the caption is computed from the result.
  LoadSectionFilePaths(*doc_, folder, *this);
  doc_->InitDocument();
  SetCaption(WindowCaption(*doc_));

  // The window is sized and centred before it is maximised, so restoring it brings back the design
  // size in the middle of the screen.
  resize(kEditorDesignWidth, kEditorDesignHeight);
  platform::CentreOnScreen(this);
  setWindowState(windowState() | Qt::WindowMaximized);
  // Starting up counts as no edit to the section.
  doc_->SectionEdited = 0;
  SetUiMode(kUiNormal);
  SetPrompt(kDefaultPrompt);
}

TMain_Frm::~TMain_Frm() = default;

// ---- Building ---------------------------------------------------------------------

void TMain_Frm::BuildMenus() {
  menuBar()->setObjectName(kMainMenuName);
  for (const char* name : kPopupNames) {
    auto* popup = new QMenu(this);
    popup->setObjectName(name);
    commands_.AddMenu(name, popup, false);
  }
  // Entries are taken in list order, so a Menu entry must come before the items that name it as
  // parent; menus go on the menu bar, items and separators into their parent's menu.
  for (const EditorMenuEntry& e : EditorMenuEntries()) {
    const std::string parent = e.parent;
    QMenu* parentMenu = parent == kMainMenuName ? nullptr : commands_.Menu(parent);
    commands_.AddEntry(parent, e.name);
    QAction* a = nullptr;
    switch (e.kind) {
      case EditorMenuKind::Menu: {
        auto* m = new QMenu(Q(e.caption), this);
        m->setObjectName(e.name);
        menuBar()->addMenu(m);
        commands_.AddMenu(e.name, m, true);
        a = m->menuAction();
        break;
      }
      case EditorMenuKind::Item:
        a = new QAction(Q(e.caption), this);
        parentMenu->addAction(a);
        break;
      case EditorMenuKind::Separator:
        a = parentMenu->addSeparator();
        break;
    }
    a->setObjectName(e.name);
    a->setVisible(e.visible);
    // Menus are kept only as menus; items and separators are also registered as actions so
    // commands and help numbers can find them.
    if (e.kind != EditorMenuKind::Menu) commands_.AddAction(e.name, a);
  }
}

void TMain_Frm::BuildClientArea() {
  auto* client = new QWidget(this);
  client->setObjectName("ClientArea");
  setCentralWidget(client);
  // The client area has no layout; this filter delivers its resize events to FormResize, which
  // places every child.
  client->installEventFilter(this);

  Panel1 = new QWidget(client);
  Panel1->setObjectName("Panel1");
  Image1 = new platform::CanvasWidget(client);
  Image1->setObjectName("Image1");
  ScrollBar1 = new QScrollBar(Qt::Horizontal, client);
  ScrollBar1->setObjectName("ScrollBar1");
  ScrollBar2 = new QScrollBar(Qt::Vertical, client);
  ScrollBar2->setObjectName("ScrollBar2");
  Panel3 = new QLabel(client);
  Panel3->setObjectName("Panel3");
  Panel3->setFrameShape(QFrame::Panel);
  Panel3->setFrameShadow(QFrame::Sunken);
  Panel2 = new QLabel(client);
  Panel2->setObjectName("Panel2");
  Panel2->setFrameShape(QFrame::Panel);
  Panel2->setFrameShadow(QFrame::Sunken);

  // Mouse and scroll handlers run inside GuardCommand like the menu commands.
  connect(Image1, &platform::CanvasWidget::mousePressed, this,
          [this](Qt::MouseButton b, int x, int y, Qt::KeyboardModifiers) {
            platform::GuardCommand([&] { Image1MouseDown(ButtonOf(b), x, y); });
          });
  connect(Image1, &platform::CanvasWidget::mouseMoved, this, [this](int x, int y, Qt::MouseButtons) {
    platform::GuardCommand([&] { Image1MouseMove(x, y); });
  });
  connect(ScrollBar1, &QScrollBar::valueChanged, this, [this](int v) {
    platform::GuardCommand([&] { ScrollBar1Change(v); });
  });
  connect(ScrollBar2, &QScrollBar::valueChanged, this, [this](int v) {
    platform::GuardCommand([&] { ScrollBar2Change(v); });
  });
}

void TMain_Frm::BuildToolBar() {
  auto* row = new QHBoxLayout(Panel1);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(2);
  Label1 = new QLabel(QStringLiteral("断面名称"), Panel1);
  Label1->setObjectName("Label1");
  ComboBox_Name = new QComboBox(Panel1);
  ComboBox_Name->setObjectName("ComboBox_Name");
  ComboBox_Name->setMinimumWidth(140);
  Label10 = new QLabel(QStringLiteral("土層名称"), Panel1);
  Label10->setObjectName("Label10");
  ComboBox_Ds = new QComboBox(Panel1);
  ComboBox_Ds->setObjectName("ComboBox_Ds");
  // The layer box starts with no selection; the handlers that need a layer fall back to
  // kGroundLine while it is -1.
  for (int j = 0; j < kExtentLineCount; ++j) ComboBox_Ds->addItem(Q(kLayerLineNames[j]));
  ComboBox_Ds->setCurrentIndex(-1);

  row->addWidget(Label1);
  row->addWidget(ComboBox_Name);
  for (const EditorToolButton& e : EditorToolButtons()) {
    auto* b = new QToolButton(Panel1);
    b->setObjectName(e.name);
    b->setToolTip(Q(e.hint));
    b->setText(Q(e.caption));
    b->setAutoRaise(true);
    b->setMinimumSize(QSize(30, 28));
    row->addWidget(b);
    commands_.AddButton(e.name, b);
    // The layer caption and box sit right after the BitBtnADisp button in the row.
    if (std::string(e.name) == "BitBtnADisp") {
      row->addSpacing(6);
      row->addWidget(Label10);
      row->addWidget(ComboBox_Ds);
      row->addSpacing(6);
    }
  }
  row->addStretch(1);
  // activated fires only for a user's choice, so refilling the box or setting its index from code
  // does not reach these handlers.
  connect(ComboBox_Name, &QComboBox::activated, this, [this](int) {
    platform::GuardCommand([&] { ComboBox_NameChange(); });
  });
  connect(ComboBox_Ds, &QComboBox::activated, this, [this](int) {
    platform::GuardCommand([&] { ComboBox_DsChange(); });
  });
}

void TMain_Frm::ConnectOwnCommands() {
  ConnectCommand("New_Data", [this] { New_DataClick(); });
  ConnectCommand("Open", [this] { OpenClick(); });
  ConnectCommand("Joken", [this] { JokenClick(); });
  ConnectCommand("Save", [this] { SaveClick(); });
  ConnectCommand("SaveAs", [this] { SaveAsClick(); });
  ConnectCommand("DefPrt", [this] { DefPrtClick(); });
  // Commands F1 upward map to zero-based indices of the recent-file list.
  for (int k = 1; k <= kelvaro::kRecentFileCount; ++k)
    ConnectCommand("F" + std::to_string(k), [this, k] { RecentFileClick(k - 1); });
  ConnectCommand("MainExit", [this] { MainExitClick(); });
  ConnectCommand("AllShow", [this] { AllShowClick(); });
  ConnectCommand("ZoomIn", [this] { ZoomInClick(); });
  ConnectCommand("ZoomOut", [this] { ZoomOutClick(); });
  ConnectCommand("AreaBig", [this] { AreaBigClick(); });
  ConnectCommand("AreaSmall", [this] { AreaSmallClick(); });
  ConnectCommand("DAdd", [this] { Button1Click(); });
  ConnectCommand("DEdit", [this] { Button2Click(); });
  ConnectCommand("DDel", [this] { DDelClick(); });
  ConnectCommand("DsoSet", [this] { DsoSetClick(); });
  ConnectCommand("DispSet", [this] { DispSetClick(); });
  ConnectCommand("HelpDisp", [this] { HelpDispClick(); });
  ConnectCommand("VerDisp", [this] { VerDispClick(); });
  ConnectCommand("DCheck", [this] { DCheckClick(); });
  ConnectCommand("Mesh", [this] { MeshClick(); });
  ConnectCommand("Koushi", [this] { Cnv_Frm->exec(); });
  // The help number and the mode are set before each showing, since one form serves both reading
  // and writing.
  ConnectCommand("KCSV1", [this] {
    Csv_Frm->setProperty(platform::kHelpContextProperty, kCsvReadHelpContext);
    Csv_Frm->SetReadMode(true);
    Csv_Frm->exec();
  });
  ConnectCommand("KCSV2", [this] {
    Csv_Frm->setProperty(platform::kHelpContextProperty, kCsvWriteHelpContext);
    Csv_Frm->SetReadMode(false);
    Csv_Frm->exec();
  });
  ConnectCommand("MEdit", [this] { M_StartClick(); });
  ConnectCommand("MM_End", [this] { M_EndClick(); });
  ConnectCommand("TRead", [this] { T_StartClick(); });
  ConnectCommand("TabRead", [this] { TabReadClick(); });
  ConnectCommand("TabEnd", [this] { T_EndClick(); });
  ConnectCommand("Tab4Ten", [this] { Tab4TenClick(); });
  ConnectCommand("TabSet", [this] { RSSetClick(); });
  ConnectCommand("Mp_Move", [this] { mouse_->StartMove(); });
  ConnectCommand("Mp_Add", [this] { mouse_->StartAdd(); });
  ConnectCommand("Mp_Del", [this] { mouse_->StartDelete(); });
  ConnectCommand("Mp_Fit", [this] { fit_->StartPointFit(); });
  ConnectCommand("Ml_Fit", [this] { fit_->StartSegmentFit(); });
  ConnectCommand("Md_Fit", [this] { fit_->StartRangeCopy(); });
  ConnectCommand("ZDraw", [this] { ZmnStartClick(); });
  ConnectCommand("ZdInf", [this] { ZdInfClick(); });
  ConnectCommand("ZdWaku", [this] { ZdWakuClick(); });
  ConnectCommand("ZdDraw", [this] { ZdDrawClick(); });
  ConnectCommand("ZdEnd", [this] { Zmn_EndClick(); });
}

// ---- Components and enabling ---------------------------------------------------------

QAction* TMain_Frm::Action(const std::string& name) const { return commands_.Action(name); }
QMenu* TMain_Frm::Menu(const std::string& name) const { return commands_.Menu(name); }
QToolButton* TMain_Frm::ToolButton(const std::string& name) const { return commands_.Button(name); }
bool TMain_Frm::IsCommandEnabled(const std::string& name) const { return commands_.IsEnabled(name); }

void TMain_Frm::ConnectCommand(const std::string& name, std::function<void()> handler) {
  // The same guarded handler is shared by the menu item, its popup twins and any tool button whose
  // menuTwin is this name.
  auto guarded = [handler = std::move(handler)] { platform::GuardCommand(handler); };
  // A name that is a tool button, or that commands_ cannot connect, raises invalid_argument.
  if (ToolButton(name) || !commands_.Connect(this, name, guarded))
    throw std::invalid_argument("no menu item named " + name);
  for (const char* twin : PopupTwinsOf(name.c_str())) commands_.Connect(this, twin, guarded);
  for (const EditorToolButton& b : EditorToolButtons())
    if (name == b.menuTwin) commands_.Connect(this, b.name, guarded);
  RefreshAvailability();
}

void TMain_Frm::RefreshAvailability() {
  // Each registered name is enabled exactly when commands_ reports it available.
  for (const std::string& name : commands_.Names()) commands_.SetEnabled(name, commands_.Available(name));
}

void TMain_Frm::SetControlVisible(const std::string& name, bool visible, bool enabled) {
  // Three controls are not commands and are handled by name; the enabled flag is used only for
  // ComboBox_Name, and a name that matches nothing is ignored.
  if (name == "Label10") {
    Label10->setVisible(visible);
  } else if (name == "ComboBox_Ds") {
    ComboBox_Ds->setVisible(visible);
  } else if (name == "ComboBox_Name") {
    ComboBox_Name->setVisible(visible);
    ComboBox_Name->setEnabled(enabled);
  } else if (QToolButton* b = ToolButton(name)) {
    b->setVisible(visible);
  } else if (QAction* a = Action(name)) {
    a->setVisible(visible);
  }
}

void TMain_Frm::SetUiMode(int32_t mode) {
  // The mode is stored before the controls change, then each entry of the mode's table sets one
  // control's visibility.
  editor_.UiMode = mode;
  for (const ModeControl& c : ControlsForUiMode(mode)) SetControlVisible(c.name, c.visible, c.enabled);
}

int TMain_Frm::SelectedSection() const { return ComboBox_Name->currentIndex(); }

void TMain_Frm::SetPrompt(const std::string& text) { Panel3->setText(Q(text)); }

// ---- DocumentView -------------------------------------------------------------------

void TMain_Frm::SectionListChanged() {
  // Signals are blocked while the box is refilled, and a current index of -1 leaves it with no
  // selection.
  QSignalBlocker block(ComboBox_Name);
  ComboBox_Name->clear();
  for (const std::string& name : doc_->SectionNames()) ComboBox_Name->addItem(Q(platform::ToUtf8(name)));
  ComboBox_Name->setCurrentIndex(doc_->SectionList.CurrentSectionIndex);
}

void TMain_Frm::ApplyScrollBars() {
  // The flag and the signal blockers together keep ScrollBar1Change and ScrollBar2Change from
  // feeding the renderer's own values back to it.
  updatingBars_ = true;
  auto apply = [](QScrollBar* bar, const ScrollBarState& s) {
    QSignalBlocker block(bar);
    bar->setRange(s.Min, s.Max);
    bar->setValue(s.Position);
    bar->setSingleStep(s.SmallChange);
    bar->setPageStep(s.LargeChange);
  };
  apply(ScrollBar1, view_->ScrollBar1);
  apply(ScrollBar2, view_->ScrollBar2);
  updatingBars_ = false;
}

void TMain_Frm::ShowWholeSection() {
  view_->ShowWholeSection();
  ApplyScrollBars();
  Image1->update();
}

void TMain_Frm::RedrawView() {
  view_->RedrawView();
  Image1->update();
}

void TMain_Frm::RepaintView() { RedrawView(); }

void TMain_Frm::SetCaption(const std::string& caption) { setWindowTitle(Q(caption)); }

void TMain_Frm::RecentFilesChanged() {
  bool any = false;
  const std::vector<RecentFileItem> items = RecentFileMenu(*doc_);
  for (int k = 0; k < kelvaro::kRecentFileCount; ++k) {
    QAction* item = Action("F" + std::to_string(k + 1));
    const std::string& path = doc_->Files.RecentFiles[static_cast<std::size_t>(k)];
    // Visibility comes from RecentFileMenu; a slot with an empty path keeps its previous caption.
    item->setVisible(items[static_cast<std::size_t>(k)].Visible);
    // A path's "&" is text, not a mnemonic.
    if (!path.empty()) item->setText(Q(kelvaro::RecentFileCaption(k, Q(path).replace('&', "&&").toStdString())));
    any = any || !path.empty();
  }
  // N3 is shown only when at least one recent path is not empty.
  Action("N3")->setVisible(any);
}

// ---- File commands -----------------------------------------------------------------

void TMain_Frm::New_DataClick() { NewDocument(*doc_, *this); }
void TMain_Frm::OpenClick() { OpenDocument(*doc_, *this); }
void TMain_Frm::JokenClick() { ReadConditionsCommand(*doc_, *this); }
void TMain_Frm::SaveClick() { SaveDocument(*doc_, *this); }
void TMain_Frm::SaveAsClick() { SaveDocumentAs(*doc_, *this); }
void TMain_Frm::RecentFileClick(int k) { OpenRecentDocument(*doc_, k, *this); }

void TMain_Frm::DefPrtClick() {
  if (printerSetup_) printerSetup_();
  else platform::ShowPrinterSetup(this);
}

void TMain_Frm::MainExitClick() {
  if (!ExitProgram(*doc_, *this)) return;
  // The flag is set only after ExitProgram agrees, so closeEvent then lets the close through
  // without asking again.
  exitConfirmed_ = true;
  close();
}

void TMain_Frm::closeEvent(QCloseEvent* event) {
  if (exitConfirmed_) {
    event->accept();
    return;
  }
  bool mayClose = false;
  // If the guarded call fails, the window stays open.
  if (!platform::GuardCommand([&] { mayClose = CloseMainWindow(*doc_, *this); })) mayClose = false;
  if (mayClose) event->accept();
  else event->ignore();
}

// ---- View commands -----------------------------------------------------------------

void TMain_Frm::AllShowClick() { ShowWholeSection(); }

void TMain_Frm::ZoomInClick() {
  // The two factors are inverses: 1.5 times 2/3 is 1, so zooming in and then out returns to the
  // same scale.
  view_->ZoomBy(1.5);
  Image1->update();
}

void TMain_Frm::ZoomOutClick() {
  view_->ZoomBy(2.0 / 3.0);
  Image1->update();
}

void TMain_Frm::AreaBigClick() {
  // A rubber band of an unfinished zoom goes first.
  if (picks_->PickState == kPickZoomInSecond || picks_->PickState == kPickZoomOutSecond)
    picks_->StepBackZoomRectangle();
  // AreaBigClick passes true and AreaSmallClick false; otherwise the two commands are the same.
  picks_->StartZoomRectangle(true);
  Image1->update();
}

void TMain_Frm::AreaSmallClick() {
  if (picks_->PickState == kPickZoomInSecond || picks_->PickState == kPickZoomOutSecond)
    picks_->StepBackZoomRectangle();
  picks_->StartZoomRectangle(false);
  Image1->update();
}

void TMain_Frm::ScrollBar1Change(int position) {
  // Ignored while ApplyScrollBars copies the renderer's positions into the bars.
  if (updatingBars_) return;
  view_->ScrollBar1Change(position);
  Image1->update();
}

void TMain_Frm::ScrollBar2Change(int position) {
  if (updatingBars_) return;
  view_->ScrollBar2Change(position);
  Image1->update();
}

void TMain_Frm::ComboBox_NameChange() {
  SectionDocument& d = *doc_;
  const int selected = SelectedSection();
  // The working section is stored under its old index before the selected one replaces it.
  d.StoreWorkingSection(d.SectionList.CurrentSectionIndex);
  d.SectionList.CurrentSectionIndex = selected;
  d.LoadWorkingSection(selected);
  ShowWholeSection();
}

void TMain_Frm::ComboBox_DsChange() {
  // With no layer chosen yet, the ground line is selected.
  if (ComboBox_Ds->currentIndex() < 0) ComboBox_Ds->setCurrentIndex(kGroundLine);
  const int layer = ComboBox_Ds->currentIndex();
  if (layer != doc_->WorkingSection.CurrentLayer) doc_->WorkingSection.CurrentLayer = layer;
  // The mouse editor is told of the layer and the old highlight is cleared before the redraw.
  mouse_->LayerChanged();
  view_->EmptyHighlight();
  RedrawView();
}

// ---- Sections ----------------------------------------------------------------------

void TMain_Frm::Button1Click() {
  // With every slot filled the new section could go nowhere.
  if (RefuseAddWhenTableFull(*doc_)) return;
  SetUiMode(kUiAddingSection);
  Edit_Frm->exec();
}

void TMain_Frm::Button2Click() {
  // -1 means no section is selected, and nothing happens.
  const int selected = SelectedSection();
  if (selected < 0) return;
  // The selected section is loaded into the working section before the edit form opens on it.
  doc_->LoadWorkingSection(selected);
  SetUiMode(kUiEditingSection);
  Edit_Frm->exec();
}

void TMain_Frm::DDelClick() { DeleteCurrentSection(*doc_, SelectedSection(), *this); }

// ---- Dialogs -----------------------------------------------------------------------

void TMain_Frm::DsoSetClick() { Frm_EnvDo->exec(); }

void TMain_Frm::DispSetClick() { Color_Frm->exec(); }

void TMain_Frm::ShowDigitsDialog() { Keta_Frm->exec(); }

void TMain_Frm::DCheckClick() { Check_Frm->exec(); }

void TMain_Frm::MeshClick() { Print_Frm->exec(); }

// ---- Mouse editing ---------------------------------------------------------------------

void TMain_Frm::M_StartClick() {
  // If BeginMode refuses, the mode and the view stay as they were.
  if (!mouse_->BeginMode()) return;
  view_->EmptyHighlight();
  SetUiMode(kUiMouseEditing);
  if (ComboBox_Ds->currentIndex() < 0) ComboBox_Ds->setCurrentIndex(kGroundLine);
  // Editing works on the layer shown in the layer box, which is the ground line when none was
  // chosen.
  doc_->WorkingSection.CurrentLayer = ComboBox_Ds->currentIndex();
  RedrawView();
  doc_->SectionEdited = 0;
}

void TMain_Frm::M_EndClick() {
  // If EndMode refuses, the window stays in mouse-editing mode.
  if (!mouse_->EndMode()) return;
  SetUiMode(kUiNormal);
  RedrawView();
}

// ---- Drawing layout ------------------------------------------------------------------

void TMain_Frm::ZmnStartClick() {
  if (!drawing_->BeginMode()) return;
  SetUiMode(kUiDrawingLayout);
  RedrawView();
}

void TMain_Frm::ZdInfClick() { ZSet_Frm->exec(); }

void TMain_Frm::ZdWakuClick() { drawing_->StartFramePlacing(); }

void TMain_Frm::ZdDrawClick() {
  const std::filesystem::path folder(doc_->Files.StartFolder);
  // The plot files are kept between drawings and rebuilt only when there are none yet or the start
  // folder has changed.
  if (!plotFiles_ || plotFiles_->Folder() != folder) plotFiles_ = std::make_unique<kelvaro::PlotRunFiles>(folder);
  // The window stays painted while the plotter program runs.
  platform::RepaintRegistration keepPainted([this] { repaint(); });
  RunSectionDrawing(*doc_, *plotFiles_);
}

void TMain_Frm::Zmn_EndClick() {
  // The drawing mode ends without a check, unlike the mouse and tablet modes.
  drawing_->EndMode();
  SetUiMode(kUiNormal);
  RedrawView();
}

// ---- Tablet reading ------------------------------------------------------------------------

void TMain_Frm::T_StartClick() {
  if (!tablet_->BeginMode()) return;
  SetUiMode(kUiTabletReading);
  view_->EmptyHighlight();
  if (ComboBox_Ds->currentIndex() < 0) ComboBox_Ds->setCurrentIndex(kGroundLine);
  doc_->WorkingSection.CurrentLayer = ComboBox_Ds->currentIndex();
  RedrawView();
  doc_->SectionEdited = 0;
}

void TMain_Frm::TabReadClick() {
  // The section and layer stay as they are while the tablet reads.
  if (tablet_->StartReading()) ComboBox_Ds->setEnabled(false);
  RedrawView();
}

void TMain_Frm::T_EndClick() {
  if (!tablet_->EndMode()) return;
  SetUiMode(kUiNormal);
  RedrawView();
}

void TMain_Frm::Tab4TenClick() {
  // The correction dialog opens only when the tablet helper allows correction.
  if (tablet_->MayCorrect()) Hosei_Frm->exec();
}

void TMain_Frm::RSSetClick() {
  RS_Frm->exec();
  // The help numbers are reassigned afterwards from the current Tablet.Model, in case the settings
  // changed it.
  AssignEditorHelpContexts(0, doc_->Tablet.Model != 0 ? 1 : 0);
}

void TMain_Frm::VerDispClick() { AboutBox->exec(); }

void TMain_Frm::HelpDispClick() { platform::ShowHelp(helpDocument_, 0, this); }

void TMain_Frm::AssignEditorHelpContexts(int formSelector, int tabletFlag) {
  const std::vector<EditorHelpContext> numbers = EditorHelpContexts(formSelector, tabletFlag);
  // Each number goes to the named action, its popup twins and the tool buttons that mirror it;
  // names without such a control are passed over.
  for (const EditorHelpContext& c : numbers) {
    if (QAction* a = Action(c.name)) a->setProperty(platform::kHelpContextProperty, c.number);
    for (const char* twin : PopupTwinsOf(c.name))
      if (QAction* a = Action(twin)) a->setProperty(platform::kHelpContextProperty, c.number);
    for (const EditorToolButton& b : EditorToolButtons())
      if (std::string_view(b.menuTwin) == c.name)
        if (QToolButton* t = ToolButton(b.name)) t->setProperty(platform::kHelpContextProperty, c.number);
  }
  // A negative selector updates only the commands, not the forms.
  if (formSelector < 0) return;
  // The window itself and each child that is a window, such as its dialogs, get the form number
  // for their class; a number of 0 leaves the property as it was.
  QList<QWidget*> forms = findChildren<QWidget*>();
  forms.prepend(this);
  for (QWidget* w : forms) {
    if (!w->isWindow()) continue;
    const int32_t number = EditorFormHelpContext(w->metaObject()->className(), formSelector != 0);
    if (number != 0) w->setProperty(platform::kHelpContextProperty, number);
  }
}

int32_t TMain_Frm::FormHelpContext(const QWidget* window) {
  // A null window gives 0.
  return window ? EditorFormHelpContext(window->metaObject()->className()) : 0;
}

// ---- Mouse ---------------------------------------------------------------------------

void TMain_Frm::ShowPopup(const char* popupName, int32_t x, int32_t y) {
  // x and y are canvas coordinates, mapped to the screen for the popup; an unknown popup name
  // shows nothing.
  if (QMenu* popup = Menu(popupName)) popup->popup(Image1->mapToGlobal(QPoint(x, y)));
}

void TMain_Frm::Image1MouseDown(MouseButton button, int32_t x, int32_t y) {
  // PickController returns the name of a popup to show, or null.
  if (const char* popup = picks_->MouseDown(button, x, y)) ShowPopup(popup, x, y);
  // The scroll bars are reapplied because a pick may have changed the view's scroll state.
  ApplyScrollBars();
  Image1->update();
}

void TMain_Frm::Image1MouseMove(int32_t x, int32_t y) {
  // While the view transform is not usable, the readout keeps its last text.
  if (ViewTransformUsable(doc_->View)) Panel2->setText(Q(CursorReadout(doc_->View, x, y)));
  picks_->MouseMove(x, y);
  Image1->update();
}

// ---- Layout ----------------------------------------------------------------------------

bool TMain_Frm::eventFilter(QObject* watched, QEvent* event) {
  // Only resizes of the client area are handled; every event still goes on to the base class.
  if (watched == centralWidget() && event->type() == QEvent::Resize)
    platform::GuardCommand([this] { FormResize(); });
  return QMainWindow::eventFilter(watched, event);
}

void TMain_Frm::FormResize() {
  QWidget* client = centralWidget();
  // A resize that arrives before view_ is created is ignored.
  if (!client || !view_) return;
  const EditorWindowLayout l =
      LayoutEditorWindow(client->width() + kEditorFrameWidth, client->height() + kEditorFrameHeight);
  auto place = [](QWidget* w, const EditorRect& r) { w->setGeometry(r.Left, r.Top, r.Width, r.Height); };
  place(Panel1, l.Panel1);
  place(ScrollBar1, l.ScrollBar1);
  place(ScrollBar2, l.ScrollBar2);
  place(Panel2, l.Panel2);
  place(Panel3, l.Panel3);
  // The canvas is reallocated only when its size changes; a move alone keeps it.
  if (Image1->canvas().Width() != l.Image1.Width || Image1->canvas().Height() != l.Image1.Height)
    Image1->ResizeCanvas(l.Image1.Width, l.Image1.Height);
  Image1->move(l.Image1.Left, l.Image1.Top);
  // The rubber band of a zoom in progress does not survive the new picture.
  if (picks_->PickState == kPickZoomInSecond || picks_->PickState == kPickZoomOutSecond) picks_->ResetPickState();
  RedrawView();
}

}  // namespace tindel
