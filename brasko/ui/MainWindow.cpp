/*
 * Builds and runs the program's main window, TFrm_Menu. It holds the menus from MenuEntries, a
 * tool bar from ToolButtons, and a plan view (Image1) with rulers (Image2, Image3), scroll bars
 * and a readout. Every menu item, tool button and pick mode reaches its handler through commands_
 * or pickModes_, run under GuardCommand. A command is enabled only when its rule from
 * ComputeMenuStates allows it and it is available. Drawing goes through a PlanViewRenderer over
 * view_, while editor_ holds the pick and area-zoom state that the mouse, view and close handlers
 * all read. File commands pass a FileMenuContext to the file functions and apply the WindowChanges
 * they return through ApplyChanges.
 */
#include "brasko/ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <stdexcept>

#include "brasko/app/ContourCommands.h"
#include "brasko/app/CommandIds.h"
#include "brasko/app/CommandStates.h"
#include "brasko/app/Contours.h"
#include "brasko/app/CsvMenuCommands.h"
#include "brasko/app/DisplayMode.h"
#include "brasko/app/HelpContexts.h"
#include "brasko/app/MainCommands.h"
#include "brasko/app/MainLayout.h"
#include "brasko/app/MenuTree.h"
#include "brasko/ui/ConditionDialogs.h"
#include "brasko/app/PickModes.h"
#include "brasko/ui/AboutBox.h"
#include "brasko/ui/DisplayOptionsDialog.h"
#include "brasko/ui/CsvImportDialog.h"
#include "brasko/ui/GridCsvMappingDialog.h"
#include "brasko/ui/ForcedChangeDialog.h"
#include "brasko/model/Project.h"
#include "brasko/ui/GridPointListDialog.h"
#include "brasko/ui/BlockVolumeDrawingDialog.h"
#include "brasko/ui/BlockVolumeListDialog.h"
#include "brasko/ui/ConvertedVolumeSheetDialog.h"
#include "brasko/ui/MeshVolumeDrawingDialog.h"
#include "brasko/ui/BlockCentreDrawingDialog.h"
#include "brasko/ui/BlockInnerHaulDrawingDialog.h"
#include "brasko/ui/CutHeightDrawingDialog.h"
#include "brasko/ui/GridPointDrawingDialog.h"
#include "brasko/ui/MeshCentreDrawingDialog.h"
#include "brasko/ui/VolumeCalcDrawingDialog.h"
#include "brasko/ui/InterBlockHaulDrawingDialog.h"
#include "brasko/ui/InterBlockHaulTableDialog.h"
#include "brasko/ui/MeshInnerHaulDrawingDialog.h"
#include "brasko/ui/MeshVolumeListDialog.h"
#include "brasko/ui/MeshInnerHaulListDialog.h"
#include "brasko/ui/BlockInnerHaulListDialog.h"
#include "brasko/ui/InterBlockHaulListDialog.h"
#include "brasko/calc/ContourEngine.h"
#include "platform/core/Format.h"
#include "brasko/ui/ManualHaulCommands.h"
#include "brasko/ui/PlanHeightCommands.h"
#include "brasko/ui/RecordCommands.h"
#include "brasko/ui/PlanEditCommands.h"
#include "platform/core/Progress.h"
#include "platform/core/CommandGuard.h"
#include "platform/core/MessageBox.h"
#include "platform/qt/ApplicationPrinter.h"
#include "platform/qt/HelpWindow.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPlatform.h"

namespace brasko {

namespace {

// Reads exactly size() bytes as UTF-8.
QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// A file path shown as a menu caption: "&" would be taken as a mnemonic.
std::string EscapeMnemonics(const std::string& text) {
  // Each '&' is doubled, so a path a&b becomes a&&b, which a menu shows as a&b.
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

// Only right and middle are mapped; every other button reads as Left.
MouseButton ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::Left;
  }
}

// The leading whole number of a text ("12" of "12", 0 of "全体").
int32_t LeadingNumber(const std::string& text) {
  // Skips leading spaces, takes one sign, then reads digits up to the first non-digit, so " -12a"
  // gives -12. Digits beyond INT32_MAX clamp to it, so "99999999999" gives 2147483647.
  std::size_t k = 0;
  while (k < text.size() && text[k] == ' ') ++k;
  bool negative = false;
  if (k < text.size() && (text[k] == '-' || text[k] == '+')) negative = text[k++] == '-';
  long long value = 0;
  for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) {
    value = value * 10 + (text[k] - '0');
    // Stopping once the value passes INT32_MAX keeps value * 10 far from the long long limit.
    if (value > INT32_MAX) break;
  }
  value = std::min<long long>(value, INT32_MAX);
  return static_cast<int32_t>(negative ? -value : value);
}

// Short texts for the picture buttons that have no standard picture.
const char* ButtonText(const std::string& name) {
  // A name not in the table gives an empty text.
  static const std::map<std::string, const char*> kTexts{
      {kSpeedButton1, "ﾌﾟﾘﾝﾀ"}, {kSpd_Zin, "＋"},   {kSpd_Zout, "－"},   {kSpd_Zin2, "[＋]"},
      {kSpd_Zout2, "[－]"},     {kSpd_All, "全"},    {kSpd_Cin, "CSV▼"}, {kSpd_Cout, "CSV▲"},
      {kSpd_Print, "帳票"},     {kSpd_Plot, "図面"}};
  const auto it = kTexts.find(name);
  return it == kTexts.end() ? "" : it->second;
}

}  // namespace

// The dialog is made on its first opening and kept in the member passed in, so later openings show
// the same dialog with its state.
template <class Dialog>
void TFrm_Menu::OpenDrawingSettings(std::unique_ptr<Dialog>& kept) {
  OpenKeptSettingsDialog(kDrawingSettingsStartingText, [&]() -> QDialog* {
    if (!kept) kept = std::make_unique<Dialog>(*project_, files_, this);
    return kept.get();
  });
}

// The build steps run in order of need. BuildClientArea makes Panel1, which BuildToolBar fills.
// ConnectOwnCommands can only connect names that BuildMenus and BuildToolBar registered, because
// ConnectCommand throws for any other.
TFrm_Menu::TFrm_Menu(const std::string& startFolder, QWidget* parent)
    : QMainWindow(parent), project_(std::make_unique<Project>()) {
  setObjectName("Frm_Menu");
  BuildMenus();
  BuildClientArea();
  BuildToolBar();

  // The plan view has its design size until the window is first laid out.
  Image1->ResizeCanvas(1600, 1200);
  // The ruler canvases get the 0xF0F0F0 fill that FormResize also uses for them.
  Image2->ResizeCanvas(1630, 13, 0xF0F0F0);
  Image3->ResizeCanvas(33, 1220, 0xF0F0F0);
  // The renderer draws into Image1's canvas and, after SetRulers, into the two ruler canvases.
  renderer_ = std::make_unique<PlanViewRenderer>(*project_, view_, Image1->canvas());
  renderer_->SetRulers(&Image2->canvas(), &Image3->canvas());
  const QColor menu = palette().color(QPalette::Window);
  // The rulers take the window palette's background colour.
  renderer_->SetRulerColour(platform::RGBColor(menu.red(), menu.green(), menu.blue()));
  renderer_->SetEditorState(&editor_);
  // The renderer calls back into UpdateMenuStates when a redraw computes the menu states.
  renderer_->SetMenuStateUpdater([this] { UpdateMenuStates(); });
  InstallContourPainters(*renderer_);

  helpDocument_ = (QCoreApplication::applicationDirPath() + "/" + kHelpDocument).toStdString();
  ConnectOwnCommands();
  SetAreaZoomHandler([this](MouseButton b, int32_t x, int32_t y) { PickZoomRectangle(b, x, y); },
                     [this](int32_t x, int32_t y) { AreaZoomMove(x, y); });
  InstallRecordCommands(*this);
  InstallPlanEditCommands(*this);
  InstallManualHaulCommands(*this);
  InstallPlanHeightCommands(*this);
  // ConnectCommand skips its availability refresh while connectingCommands_ is set, so one
  // RefreshAvailability now covers every command connected above.
  connectingCommands_ = false;
  RefreshAvailability();

  resize(kDesignWidth, kDesignHeight);
  platform::CentreOnScreen(this);
  // The window is sized and centred before it is maximised, so that size and place are its normal
  // geometry.
  setWindowState(windowState() | Qt::WindowMaximized);
  Lbl_Msg->hide();
  Btn_Zahyo->hide();
  Edt_XI->clear();
  Edt_YJ->clear();
  // editor_ is reset before StartProject sees it.
  editor_ = EditorState{};

  FileMenuContext ctx = Context();
  // planViewLaidOut_ is still false during StartProject, so any fit it asks for only fits the view
  // to the canvas (see ZoomToFit).
  ApplyChanges(StartProject(ctx, startFolder));
  planViewLaidOut_ = true;
}

// FormDestroy saves filepath.env as the window is destroyed.
TFrm_Menu::~TFrm_Menu() { FormDestroy(); }

FileMenuContext TFrm_Menu::Context() { return FileMenuContext{*project_, files_}; }

// ---- Building ------------------------------------------------------------------

void TFrm_Menu::BuildMenus() {
  menuBar()->setObjectName(kMainMenu);
  // Popups are registered before the entries, so an entry whose parent is a popup finds it.
  for (const char* name : kPopupMenus) {
    auto* popup = new QMenu(this);
    popup->setObjectName(name);
    commands_.AddMenu(name, popup, false);
  }
  for (const MenuEntry& e : MenuEntries()) {
    const std::string parent = e.parent;
    // An entry hangs on the menu bar when its parent is kMainMenu. Any other parent must be a menu
    // already added, because the lookup happens here.
    QMenu* parentMenu = parent == kMainMenu ? nullptr : commands_.Menu(parent);
    commands_.AddEntry(parent, e.name);
    switch (e.kind) {
      case MenuEntryKind::Menu: {
        auto* m = new QMenu(Q(e.caption), this);
        m->setObjectName(e.name);
        m->menuAction()->setObjectName(e.name);
        if (parentMenu) parentMenu->addMenu(m);
        else menuBar()->addMenu(m);
        commands_.AddMenu(e.name, m, true);
        break;
      }
      case MenuEntryKind::Item: {
        auto* a = new QAction(Q(e.caption), this);
        a->setObjectName(e.name);
        a->setCheckable(e.checkable);
        a->setChecked(e.checked);
        a->setVisible(e.visible);
        if (parentMenu) parentMenu->addAction(a);
        else menuBar()->addAction(a);
        commands_.AddAction(e.name, a);
        break;
      }
      case MenuEntryKind::Separator: {
        QAction* s = parentMenu->addSeparator();
        s->setObjectName(e.name);
        s->setVisible(e.visible);
        commands_.AddAction(e.name, s);
        break;
      }
    }
  }
}

void TFrm_Menu::BuildClientArea() {
  auto* client = new QWidget(this);
  client->setObjectName("ClientArea");
  setCentralWidget(client);
  // The filter catches the client area's resizes for FormResize.
  client->installEventFilter(this);

  Panel1 = new QWidget(client);
  Panel1->setObjectName("Panel1");
  Image1 = new platform::CanvasWidget(client);
  Image1->setObjectName("Image1");
  Image2 = new platform::CanvasWidget(client);
  Image2->setObjectName("Image2");
  Image3 = new platform::CanvasWidget(client);
  Image3->setObjectName("Image3");
  ScrollBar1 = new QScrollBar(Qt::Vertical, client);
  ScrollBar1->setObjectName("ScrollBar1");
  ScrollBar2 = new QScrollBar(Qt::Horizontal, client);
  ScrollBar2->setObjectName("ScrollBar2");
  auto label = [&](const char* name, const char* text) {
    auto* l = new QLabel(Q(text), client);
    l->setObjectName(name);
    return l;
  };
  Lbl_ZK = label("Lbl_ZK", "格子番号");
  Lbl_XI = label("Lbl_XI", "Ｉ");
  Lbl_YJ = label("Lbl_YJ", "Ｊ");
  Lbl_Msg = label("Lbl_Msg", "");
  Lbl_Msg->setStyleSheet("color: red;");
  Edt_XI = new QLineEdit(client);
  Edt_XI->setObjectName("Edt_XI");
  Edt_XI->setReadOnly(true);
  Edt_YJ = new QLineEdit(client);
  Edt_YJ->setObjectName("Edt_YJ");
  Edt_YJ->setReadOnly(true);
  Btn_Zahyo = new QPushButton(Q("座標入力"), client);
  Btn_Zahyo->setObjectName("Btn_Zahyo");
  Btn_Zahyo->setAutoDefault(false);

  // Presses and moves on the plan view, and scroll-bar changes, run under GuardCommand. Keyboard
  // modifiers and held buttons are not passed on.
  connect(Image1, &platform::CanvasWidget::mousePressed, this,
          [this](Qt::MouseButton b, int x, int y, Qt::KeyboardModifiers) {
            platform::GuardCommand([&] { Image1MouseDown(ButtonOf(b), x, y); });
          });
  connect(Image1, &platform::CanvasWidget::mouseMoved, this, [this](int x, int y, Qt::MouseButtons) {
    platform::GuardCommand([&] { Image1MouseMove(x, y); });
  });
  connect(ScrollBar1, &QScrollBar::valueChanged, this, [this](int v) {
    platform::GuardCommand([&] { ScrollBar1Scroll(v); });
  });
  connect(ScrollBar2, &QScrollBar::valueChanged, this, [this](int v) {
    platform::GuardCommand([&] { ScrollBar2Scroll(v); });
  });
}

void TFrm_Menu::BuildToolBar() {
  auto* row = new QHBoxLayout(Panel1);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(1);
  for (const ToolButtonEntry& e : ToolButtons()) {
    auto* b = new QToolButton(Panel1);
    b->setObjectName(e.name);
    b->setToolTip(Q(e.hint));
    b->setAutoRaise(true);
    // Buttons with their own caption are 28 × 30 pixels; the others are 40 × 30.
    b->setFixedSize(e.caption[0] != '\0' ? QSize(28, 30) : QSize(40, 30));
    const std::string name = e.name;
    // New, Open and Save get standard icons. Every other button shows its caption, or ButtonText's
    // text when the caption is empty.
    if (name == kSpd_New) b->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    else if (name == kSpd_Open) b->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    else if (name == kSpd_Save) b->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    else b->setText(Q(e.caption[0] != '\0' ? e.caption : ButtonText(name)));
    // A button left without an icon is set to show text only.
    if (b->icon().isNull()) b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    row->addWidget(b);
    commands_.AddButton(name, b);
  }
  Cbo_KoukuNo = new QComboBox(Panel1);
  Cbo_KoukuNo->setObjectName(kCbo_KoukuNo);
  Cbo_KoukuNo->setToolTip(Q("工区番号"));
  Cbo_KoukuNo->setMinimumWidth(80);
  row->addWidget(Cbo_KoukuNo);
  Cbo_Cont = new QComboBox(Panel1);
  Cbo_Cont->setObjectName("Cbo_Cont");
  Cbo_Cont->setToolTip(Q("標高"));
  Cbo_Cont->setMinimumWidth(80);
  Cbo_Cont->hide();
  row->addWidget(Cbo_Cont);
  row->addStretch(1);
  // activated comes only from a user's choice, so refilling the combo or setting its index in code
  // does not run Cbo_KoukuNoChange.
  connect(Cbo_KoukuNo, &QComboBox::activated, this, [this](int) {
    platform::GuardCommand([&] { Cbo_KoukuNoChange(); });
  });
  // currentTextChanged fires for changes made in code as well.
  connect(Cbo_Cont, &QComboBox::currentTextChanged, this, [this](const QString&) {
    platform::GuardCommand([&] { Cbo_ContChange(); });
  });
}

void TFrm_Menu::ConnectOwnCommands() {
  // Connects every name in the list to the same handler, such as a menu item and its tool-bar
  // twin.
  auto both = [this](std::initializer_list<const char*> names, std::function<void()> handler) {
    for (const char* n : names) ConnectCommand(n, handler);
  };
  both({kMnu_New, kSpd_New}, [this] { Mnu_NewClick(); });
  both({kMnu_Open, kSpd_Open}, [this] { Mnu_OpenClick(); });
  both({kMnu_ConR}, [this] { Mnu_ConRClick(); });
  both({kMnu_Save, kSpd_Save}, [this] { Mnu_SaveClick(); });
  both({kMnu_NSave}, [this] { Mnu_NSaveClick(); });
  both({kMnu_PrSet, kSpeedButton1}, [this] { Mnu_PrSetClick(); });
  // Item k (counted from 1) is kRecentFileItems[k - 1] and passes k to RecentFileClick.
  for (int k = 1; k <= kelvaro::kRecentFileCount; ++k)
    ConnectCommand(kRecentFileItems[static_cast<std::size_t>(k - 1)], [this, k] { RecentFileClick(k); });
  both({kMnu_End}, [this] { Mnu_EndClick(); });

  for (const char* item : kDisplayLayerItems) ConnectCommand(item, [this, item] { DisplayLayerClick(item); });
  both({kMnu_DspAl, kSpd_All}, [this] { Mnu_DspAlClick(); });
  both({kMnu_DspRl}, [this] { Mnu_DspRlClick(); });
  both({kMnu_DspZI, kSpd_Zin}, [this] { Mnu_DspZIClick(); });
  both({kMnu_DspZO, kSpd_Zout}, [this] { Mnu_DspZOClick(); });
  both({kMnu_DspOp}, [this] { Mnu_DspOpClick(); });
  both({kSpd_Left}, [this] { Spd_LeftClick(); });
  both({kSpd_Right}, [this] { Spd_RightClick(); });
  both({kSpd_Up}, [this] { Spd_UpClick(); });
  both({kSpd_Down}, [this] { Spd_DownClick(); });
  // These four tool buttons open the pop-up menu that PopupOfToolButton names, under the button.
  for (const char* b : {kSpd_Cin, kSpd_Cout, kSpd_Print, kSpd_Plot})
    ConnectCommand(b, [this, b] { ShowPopup(PopupOfToolButton(b), commands_.Button(b)); });

  both({kMnu_CalMD}, [this] { Mnu_CalMDClick(); });
  both({kMnu_CalMU}, [this] { Mnu_CalMUClick(); });
  both({kMnu_CalBT}, [this] { Mnu_CalBTClick(); });
  both({kMnu_CalBU}, [this] { Mnu_CalBUClick(); });
  both({kMnu_CalSC}, [this] { Mnu_CalSCClick(); });
  both({kMnu_CalDC}, [this] { Mnu_CalDCClick(); });
  both({kMnu_CalAC}, [this] { Mnu_CalACClick(); });
  both({kMnu_CalPC}, [this] { Mnu_CalPCClick(); });
  both({kMnu_TSetK, kK1}, [this] { Mnu_TSetKClick(); });
  both({kMnu_TSetM, kK2}, [this] {
    // Report settings dialogs are made for each opening and destroyed when it closes. The drawing
    // settings dialogs below are kept between openings through OpenDrawingSettings.
    OpenSettingsDialog(kReportSettingsStartingText, [this] { return std::make_unique<TMV_Print>(*project_, files_, this); });
  });
  both({kMnu_TSetMU, kK3}, [this] {
    OpenSettingsDialog(kReportSettingsStartingText, [this] { return std::make_unique<TMT_Print>(*project_, files_, this); });
  });
  both({kMnu_TSetB, kK4}, [this] {
    OpenSettingsDialog(kReportSettingsStartingText, [this] { return std::make_unique<TBV_Print>(*project_, files_, this); });
  });
  both({kMnu_TSetBU, kK5}, [this] {
    OpenSettingsDialog(kReportSettingsStartingText, [this] { return std::make_unique<TBT_Print>(*project_, files_, this); });
  });
  both({kMnu_TSetTU, kK6}, [this] {
    OpenSettingsDialog(kReportSettingsStartingText, [this] { return std::make_unique<TAT_Print>(*project_, files_, this); });
  });
  both({kMnu_TSetTBL, kKJ1}, [this] {
    OpenSettingsDialog(kReportSettingsStartingText, [this] { return std::make_unique<TVTBL_Print>(*project_, files_, this); });
  });
  both({kMnu_ZSetM, kK8}, [this] { OpenDrawingSettings(mvDraw_); });
  both({kMnu_ZSetB, kK10}, [this] { OpenDrawingSettings(bvDraw_); });
  both({kMnu_ZSetK, kK7}, [this] { OpenDrawingSettings(khDraw_); });
  both({kMnu_ZSetC, kK18}, [this] { OpenDrawingSettings(khcbDraw_); });
  both({kMnu_ZSetV, kV2}, [this] { OpenDrawingSettings(khvDraw_); });
  both({kMnu_ZSetBP, kK24}, [this] { OpenDrawingSettings(bpDraw_); });
  both({kMnu_ZSetMP, kK23}, [this] { OpenDrawingSettings(mpDraw_); });
  both({kMnu_ZSetTU, kK12}, [this] { OpenDrawingSettings(atDraw_); });
  both({kMnu_ZSetTBL, kK13}, [this] { OpenDrawingSettings(atTable_); });
  both({kMnu_ZSetMU, kK9}, [this] { OpenDrawingSettings(mtDraw_); });
  both({kMnu_ZSetBU, kK11}, [this] { OpenDrawingSettings(btDraw_); });
  both({kMnu_ContD}, [this] { Mnu_ContDClick(); });
  both({kMnu_ContE}, [this] { Mnu_ContEClick(); });
  both({kMnu_ContI}, [this] { Mnu_ContIClick(); });
  both({kMnu_ZSetCo, kK20}, [this] { Mnu_ZSetCoClick(); });
  both({kMnu_ZSetP, kK19}, [this] { Mnu_ZSetPClick(); });
  both({kMnu_ZSetTB, kK22}, [this] { Mnu_ZSetTBClick(); });
  // While PickMode is kLabelPickMode, clicks, moves, feedback redraws and cancels go to these
  // handlers.
  RegisterPickMode(kLabelPickMode, PickModeHandler{
                                       .Click = [this](MouseButton b, int32_t x, int32_t y) { PickLabelPosition(b, x, y); },
                                       .Move = [this](int32_t x, int32_t y) { ShowLabelCell(x, y); },
                                       .RedrawFeedback = [this] { DrawCurrentContourLevel(1); },
                                       .Cancel = [this] { EndLabelPlacement(); },
                                   });
  both({kMnu_DspZIA, kSpd_Zin2}, [this] { Mnu_DspZIAClick(); });
  both({kMnu_DspZOA, kSpd_Zout2}, [this] { Mnu_DspZOAClick(); });
  both({kMnu_HelpD, kSpd_Help}, [this] { Mnu_HelpDClick(); });
  both({kMnu_HelpV}, [this] { Mnu_HelpVClick(); });
  both({kMnu_TKk}, [this] { Mnu_TKkClick(); });
  both({kMnu_TKg}, [this] { Mnu_TKgClick(); });
  both({kMnu_TDChg}, [this] { Mnu_TDChgClick(); });
  // Each CSV item and its tool-bar twin from one table, so a twin reaches
  // the same kind or code as its item.
  for (const CsvImportCommand& c : CsvImportCommands()) {
    // An import with a kind opens the CSV import dialog for that kind; one without opens the
    // TFrm_khcsv dialog.
    if (c.kind) both({c.item, c.twin}, [this, kind = *c.kind] { CsvImportClick(kind); });
    else both({c.item, c.twin}, [this] { Mnu_CIDClick(); });
  }
  for (const CsvExportCommand& c : CsvExportCommands())
    both({c.item, c.twin}, [this, code = c.code] { CsvExportClick(code); });

  // The start folder is read through a callback, so the condition dialogs see files_ as it is when
  // they ask.
  conditions_ = std::make_unique<ConditionDialogs>(
      *project_, this, ConditionsWindowHooks{[this] { RedrawPlanView(); }, [this] { UpdateMenuStates(); }},
      [this] { return files_.StartFolder; });
  both({kMnu_EnvDo}, [this] { conditions_->Mnu_EnvDoClick(); });
  both({kMnu_EnvKe}, [this] { conditions_->Mnu_EnvKeClick(); });
  both({kMnu_EnvU}, [this] { conditions_->Mnu_EnvUClick(); });
  both({kMnu_EnvB}, [this] { conditions_->Mnu_EnvBClick(); });
  both({kMnu_EnvZ}, [this] { conditions_->Mnu_EnvZClick(); });
}

// ---- Components and enabling ---------------------------------------------------

QAction* TFrm_Menu::Action(const std::string& name) const { return commands_.Action(name); }
QMenu* TFrm_Menu::Menu(const std::string& name) const { return commands_.Menu(name); }
QToolButton* TFrm_Menu::ToolButton(const std::string& name) const { return commands_.Button(name); }

bool TFrm_Menu::IsCommandEnabled(const std::string& name) const {
  // The section combo is not among commands_, so its own enabled state is read.
  if (name == kCbo_KoukuNo) return Cbo_KoukuNo->isEnabled();
  return commands_.IsEnabled(name);
}

void TFrm_Menu::ConnectCommand(const std::string& name, std::function<void()> handler) {
  // Each handler runs under GuardCommand. A name that no menu, pop-up or tool button registered
  // throws std::invalid_argument.
  auto guarded = [handler = std::move(handler)] { platform::GuardCommand(handler); };
  if (!commands_.Connect(this, name, guarded)) throw std::invalid_argument("no command component named " + name);
  if (!connectingCommands_) RefreshAvailability();
}

void TFrm_Menu::RegisterPickMode(int32_t mode, PickModeHandler handler) { pickModes_[mode] = std::move(handler); }

namespace {

// The main window as the pick-mode entry pattern sees it.
class PickEntryWindow final : public PickModeWindow {
 public:
  explicit PickEntryWindow(TFrm_Menu& w) : w_(w) {}
  int RequireSectionSelected() override { return w_.RequireSectionSelected(); }
  void SetDisplayMode(int32_t kind) override { w_.SetDisplayMode(kind); }
  void RedrawPlanView() override { w_.RedrawPlanView(); }
  void SetReadOutCaptions(bool gridNumbers) override { w_.SetReadOutCaptions(gridNumbers); }
  void ShowPrompt(const std::string& text) override {
    w_.Lbl_Msg->setText(Q(text));
    w_.Lbl_Msg->show();
  }
  void DisableAllCommands() override { w_.DisableAllCommands(); }
  void ShowCoordinateButton() override { w_.Btn_Zahyo->show(); }
  PlanViewRenderer& Renderer() override { return w_.renderer(); }

 private:
  TFrm_Menu& w_;
};

}  // namespace

bool TFrm_Menu::EnterPickModeFor(const PickModeCommand& command) {
  // The adapter lives only for this call and passes EnterPickMode's requests on to the window.
  PickEntryWindow window(*this);
  const bool entered = brasko::EnterPickMode(window, *project_, editor_, command);
  Image1->update();
  return entered;
}

bool TFrm_Menu::EnterPickMode(int32_t mode, int32_t subMode) {
  // An unknown mode and sub-mode pair enters nothing and returns false.
  const PickModeCommand* command = FindPickModeCommand(mode, subMode);
  return command && EnterPickModeFor(*command);
}

void TFrm_Menu::ConnectPickModeCommands(int32_t mode) {
  // Every pick-mode command of this mode gets its item connected to entering that command.
  for (const PickModeCommand& c : PickModeCommands())
    if (c.mode == mode) ConnectCommand(c.item, [this, &c] { EnterPickModeFor(c); });
}

void TFrm_Menu::SetAreaZoomHandler(std::function<void(MouseButton, int32_t, int32_t)> click,
                                   std::function<void(int32_t, int32_t)> move) {
  areaZoomClick_ = std::move(click);
  areaZoomMove_ = std::move(move);
}

bool TFrm_Menu::Available(const std::string& name) const {
  // A tool button that opens a pop-up menu is available with the menu.
  if (const char* popup = PopupOfToolButton(name.c_str())) return commands_.Handled(name) && commands_.Available(popup);
  return commands_.Available(name);
}

void TFrm_Menu::ApplyEnabled(const std::string& name) {
  const auto rule = ruleEnabled_.find(name);
  // A command with no recorded rule counts as allowed, and even then it is enabled only when also
  // available. A rule of false disables it however available it is.
  commands_.SetEnabled(name, (rule == ruleEnabled_.end() || rule->second) && Available(name));
}

void TFrm_Menu::RefreshAvailability() {
  // Reapplies rule and availability to every registered name.
  for (const std::string& name : commands_.Names()) ApplyEnabled(name);
}

void TFrm_Menu::SetRuleEnabled(const std::string& name, bool enabled) {
  // The section combo has no rule entry, so its enabled state is set straight away.
  if (name == kCbo_KoukuNo) {
    Cbo_KoukuNo->setEnabled(enabled);
    return;
  }
  ruleEnabled_[name] = enabled;
  ApplyEnabled(name);
}

void TFrm_Menu::UpdateMenuStates() {
  for (const CommandState& s : ComputeMenuStates(*project_)) SetRuleEnabled(s.name, s.enabled);
}

void TFrm_Menu::DisableAllCommands() {
  // Only the names that CommandsDisabledDuringPick lists are ruled off. They stay off until
  // UpdateMenuStates or another SetRuleEnabled sets them again.
  for (const std::string& name : CommandsDisabledDuringPick()) SetRuleEnabled(name, false);
}

int TFrm_Menu::RequireSectionSelected() {
  // Returns 0 when the section guard holds. Otherwise it warns, rules off the guarded commands and
  // returns -1, which callers such as Mnu_TDChgClick take as a reason to stop.
  if (SectionGuardHolds(*project_)) return 0;
  platform::ShowMessage(kChooseSectionMessage, platform::kCaptionNotice, platform::MsgButtons::Ok,
                        platform::MsgIcon::Exclamation);
  for (const std::string& name : SectionGuardedCommands()) SetRuleEnabled(name, false);
  return -1;
}

void TFrm_Menu::SetDisplayMode(int32_t kind) {
  SetDisplayFlags(project_->ViewState, project_->ContourMapShown, kind);
  // The kind is kept for SyncDisplayChecks, which also runs after menu picks.
  displayKind_ = kind;
  SyncDisplayChecks();
  const DisplayModeControls c = ControlsForDisplayKind(kind);
  Cbo_KoukuNo->setVisible(c.sectionBoxVisible);
  Cbo_KoukuNo->setEnabled(c.sectionBoxEnabled);
}

void TFrm_Menu::SyncDisplayChecks() {
  const DisplayModeControls c = ControlsForDisplayKind(displayKind_);
  // Only the item that the current kind names stays checked; a kind with no checked item unchecks
  // all of them.
  for (const char* item : kDisplayLayerItems)
    if (QAction* a = Action(item)) a->setChecked(c.checkedItem && std::strcmp(c.checkedItem, item) == 0);
}

void TFrm_Menu::RebuildSectionBox(const SectionBoxEntries& box) {
  // Signals are blocked while the combo is emptied and refilled.
  QSignalBlocker block(Cbo_KoukuNo);
  Cbo_KoukuNo->clear();
  for (const std::string& e : box.entries) Cbo_KoukuNo->addItem(Q(e));
  Cbo_KoukuNo->setCurrentIndex(box.selected);
}

// The item table and the recent file count agree, so k - 1 always indexes kRecentFileItems in
// range.
static_assert(std::size(kRecentFileItems) == kelvaro::kRecentFileCount);

void TFrm_Menu::ShowRecentFiles(const std::array<std::string, kelvaro::kRecentFileCount>& entries) {
  for (int k = 0; k < kelvaro::kRecentFileCount; ++k) {
    const std::string& path = entries[static_cast<std::size_t>(k)];
    // Empty entries leave their items as they were. kN4 is made visible as soon as one entry is
    // shown.
    if (path.empty()) continue;
    QAction* item = Action(kRecentFileItems[static_cast<std::size_t>(k)]);
    item->setText(Q(kelvaro::RecentFileCaption(k, EscapeMnemonics(path))));
    item->setVisible(true);
    Action(kN4)->setVisible(true);
  }
}

void TFrm_Menu::SetCaption(const std::string& caption) { setWindowTitle(Q(caption)); }

// Applies the optional changes in order (recent files, section box, display mode, caption, menu
// states, fit) and returns the result's code.
int TFrm_Menu::ApplyChanges(const FileCommandResult& result) {
  const WindowChanges& c = result.changes;
  if (c.recentFiles) ShowRecentFiles(*c.recentFiles);
  if (c.sectionBox) RebuildSectionBox(*c.sectionBox);
  if (c.displayKind) SetDisplayMode(*c.displayKind);
  if (c.caption) SetCaption(*c.caption);
  // The redraw computes the menu states, unless a pick mode holds them.
  const bool redrawComputesStates = c.fitView && editor_.PickMode < 0;
  // With fitView set and no pick mode, the menu states come from ZoomToFit's redraw; with a pick
  // mode active, they are updated here.
  if (c.menuStates && !redrawComputesStates) UpdateMenuStates();
  if (c.fitView) ZoomToFit();
  return result.code;
}

void TFrm_Menu::SetReadOutCaptions(bool gridNumbers) {
  Lbl_ZK->setText(Q(gridNumbers ? "格子番号" : "ＸＹ座標"));
  Lbl_XI->setText(Q(gridNumbers ? "Ｉ" : "Ｘ"));
  Lbl_YJ->setText(Q(gridNumbers ? "Ｊ" : "Ｙ"));
}

// ---- Plan view -------------------------------------------------------------------

void TFrm_Menu::RepaintImages() {
  Image1->update();
  Image2->update();
  Image3->update();
}

void TFrm_Menu::ApplyScrollBars() {
  // updatingBars_ and the blockers keep ScrollBar1Scroll and ScrollBar2Scroll from treating these
  // settings as user scrolls.
  updatingBars_ = true;
  auto apply = [](QScrollBar* bar, const ScrollBarParams& p) {
    QSignalBlocker block(bar);
    bar->setRange(p.Min, p.Max);
    bar->setValue(p.Position);
    bar->setSingleStep(1);
    // One click steps by 1; a page steps by the view's LargeChange.
    bar->setPageStep(p.LargeChange);
  };
  apply(ScrollBar1, view_.ScrollBar1);
  apply(ScrollBar2, view_.ScrollBar2);
  updatingBars_ = false;
}

void TFrm_Menu::RedrawPlanView() {
  // The renderer redraws first and updates view_, whose scroll-bar values are then applied.
  renderer_->RedrawPlanView();
  ApplyScrollBars();
  RepaintImages();
}

void TFrm_Menu::ZoomToFit() {
  // Until the window is laid out its plan view is drawn at its own size by
  // the first layout; only the view is fitted (to the design size) here.
  if (planViewLaidOut_) renderer_->ZoomToFit();
  else renderer_->FitViewToCanvas();
  ApplyScrollBars();
  RepaintImages();
}

int TFrm_Menu::ZoomToRect(int32_t kind, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // Only a result of 0 updates the bars and repaints; any other code is returned as it is.
  const int r = renderer_->ZoomToRect(kind, left, top, right, bottom);
  if (r == 0) {
    ApplyScrollBars();
    RepaintImages();
  }
  return r;
}

void TFrm_Menu::ScrollPlanView() {
  renderer_->ScrollPlanView();
  ApplyScrollBars();
  RepaintImages();
}

// Drawing the crosshair again at the same point removes it, which EraseCrosshair relies on.
void TFrm_Menu::DrawCrosshair(int32_t x, int32_t y) { DrawPickCrosshair(*renderer_, x, y); }

void TFrm_Menu::EraseCrosshair() {
  // An area zoom under way is also ended here, so any view change cancels it.
  if (editor_.AreaZoomMode > 0) {
    // A band still drawn goes first, in case the view is not redrawn.
    if (editor_.AreaZoomStep == 10) DrawZoomBand();
    editor_.AreaZoomStep = 0;
    AreaZoomEnd();
  }
  // A CrosshairX of -1 marks that no crosshair is drawn.
  if (editor_.PickMode == 0 && editor_.CrosshairX >= 0) {
    DrawCrosshair(editor_.CrosshairX, editor_.CrosshairY);
    editor_.CrosshairX = -1;
    Image1->update();
  }
}

void TFrm_Menu::RedrawPickFeedback() {
  // With no pick mode there is no feedback to redraw.
  if (editor_.PickMode < 0) return;
  const auto it = pickModes_.find(editor_.PickMode);
  if (it != pickModes_.end() && it->second.RedrawFeedback) it->second.RedrawFeedback();
  Image1->update();
}

void TFrm_Menu::ViewCommand(const std::function<bool()>& change) {
  // The crosshair is removed before the change. Feedback is redrawn only if change returns true,
  // so not when StepZoomIn refuses a step.
  EraseCrosshair();
  if (change()) RedrawPickFeedback();
}

void TFrm_Menu::FinishPickMode() {
  editor_.SelectedIndex = -1;
  // The section combo is enabled unless the grid-point layer flag is 1.
  Cbo_KoukuNo->setEnabled(project_->ViewState.LayerFlags[kLayerGridPoints] != 1);
  Edt_XI->clear();
  Edt_YJ->clear();
  Lbl_Msg->hide();
  RedrawPlanView();
}

void TFrm_Menu::CancelPickMode() {
  // An area zoom is ended first, even when no pick mode is active.
  if (editor_.AreaZoomMode > 0) EraseCrosshair();
  if (editor_.PickMode < 0) return;
  const auto it = pickModes_.find(editor_.PickMode);
  // The mode's Cancel, if one is registered, runs before PickMode is reset.
  if (it != pickModes_.end() && it->second.Cancel) it->second.Cancel();
  editor_.PickMode = kNoPickMode;
  FinishPickMode();
}

void TFrm_Menu::Image1MouseMove(int32_t x, int32_t y) {
  // An area zoom takes the move before any pick mode.
  if (editor_.AreaZoomMode >= 1) {
    if (areaZoomMove_) areaZoomMove_(x, y);
    return;
  }
  if (editor_.PickMode < 0) return;
  const auto it = pickModes_.find(editor_.PickMode);
  // A mode without its own Move handler gets the standard readout in Edt_XI and Edt_YJ.
  if (it != pickModes_.end() && it->second.Move) it->second.Move(x, y);
  else PickMouseMove(x, y);
  Image1->update();
}

void TFrm_Menu::PickMouseMove(int32_t x, int32_t y) {
  const ReadOut r = brasko::PickMouseMove(*project_, view_, *renderer_, editor_, x, y);
  Edt_XI->setText(Q(r.i));
  Edt_YJ->setText(Q(r.j));
}

void TFrm_Menu::Image1MouseDown(MouseButton button, int32_t x, int32_t y) {
  if (editor_.AreaZoomMode > 0) {
    // Without a click handler, the click ends the area zoom through EraseCrosshair.
    if (areaZoomClick_) areaZoomClick_(button, x, y);
    else EraseCrosshair();
    Image1->update();
    return;
  }
  if (editor_.PickMode >= 0) {
    // The click acts where it happened, even without a mouse move before it.
    Image1MouseMove(x, y);
    const auto it = pickModes_.find(editor_.PickMode);
    // A mode without a Click handler ends on the click.
    if (it != pickModes_.end() && it->second.Click) it->second.Click(button, x, y);
    else editor_.PickMode = kNoPickMode;
  }
  // Whenever PickMode is kNoPickMode after the click, whether the handler ended the mode or it was
  // already so, FinishPickMode clears the selection and redraws. Otherwise only Image1 is
  // repainted.
  if (editor_.PickMode == kNoPickMode) FinishPickMode();
  else Image1->update();
}

// ---- File commands ---------------------------------------------------------------

void TFrm_Menu::SetMenu() {
  // Runs once, on the first show.
  UpdateMenuStates();
  AssignHelpContexts();
}

void TFrm_Menu::AssignHelpContexts() {
  for (const HelpContext& c : HelpContexts()) {
    // An entry naming the window itself sets the window's help context. The others go to the
    // action of that name, and names with neither are passed over.
    if (objectName() == c.name) setProperty(platform::kHelpContextProperty, c.number);
    else if (QAction* a = Action(c.name)) a->setProperty(platform::kHelpContextProperty, c.number);
  }
}

int32_t TFrm_Menu::FormHelpContext(const QWidget* window) {
  if (!window) return 0;
  // The class name is tried first and the object name is the fallback; a null window gives 0.
  const int32_t byClass = HelpContextOf(window->metaObject()->className());
  return byClass != 0 ? byClass : HelpContextOf(window->objectName().toStdString());
}

void TFrm_Menu::Mnu_HelpDClick() { platform::ShowHelp(helpDocument_, 0, this); }

void TFrm_Menu::Mnu_HelpVClick() {
  TAboutBox box(this);
  box.exec();
}

void TFrm_Menu::Mnu_NewClick() {
  // Each file command passes the project and files_ to the file function and applies what it
  // returns.
  FileMenuContext ctx = Context();
  ApplyChanges(NewProject(ctx));
}

void TFrm_Menu::Mnu_OpenClick() {
  FileMenuContext ctx = Context();
  ApplyChanges(OpenProject(ctx));
}

void TFrm_Menu::RecentFileClick(int k) {
  FileMenuContext ctx = Context();
  ApplyChanges(OpenRecentFile(ctx, k));
}

void TFrm_Menu::Mnu_ConRClick() {
  FileMenuContext ctx = Context();
  ApplyChanges(LoadConditions(ctx));
}

void TFrm_Menu::Mnu_SaveClick() {
  FileMenuContext ctx = Context();
  ApplyChanges(SaveProject(ctx));
}

void TFrm_Menu::Mnu_NSaveClick() {
  FileMenuContext ctx = Context();
  ApplyChanges(SaveProjectAs(ctx));
}

void TFrm_Menu::Mnu_PrSetClick() {
  // A printerSetup_ hook, when set, replaces the standard setup dialog.
  if (printerSetup_) {
    printerSetup_();
    return;
  }
  // One printer for the whole program: the choice made here is the one the
  // program prints with.
  platform::ShowPrinterSetup(this);
}

void TFrm_Menu::Mnu_EndClick() {
  // Leaves through the normal close, so that the window's end (filepath.env)
  // runs; the question is not asked a second time.
  CancelPickMode();
  FileMenuContext ctx = Context();
  // A nonzero code from the exit question keeps the window open.
  if (ApplyChanges(ConfirmExit(ctx)) != 0) return;
  editor_.AppClosing = 1;
  // exitConfirmed_ lets closeEvent accept at once, without asking again.
  exitConfirmed_ = true;
  close();
}

bool TFrm_Menu::FormCloseQuery() {
  // A pick or move in progress is ended first, so that the save question
  // never writes an object in its temporary state.
  CancelPickMode();
  FileMenuContext ctx = Context();
  if (ApplyChanges(ConfirmExit(ctx)) != 0) return false;
  editor_.AppClosing = 1;
  return true;
}

void TFrm_Menu::closeEvent(QCloseEvent* event) {
  if (exitConfirmed_) {
    event->accept();
    return;
  }
  bool mayClose = false;
  // A close whose query fails under GuardCommand is refused, the same as a no.
  if (!platform::GuardCommand([&] { mayClose = FormCloseQuery(); })) mayClose = false;
  if (mayClose) event->accept();
  else event->ignore();
}

void TFrm_Menu::FormDestroy() {
  try {
    kelvaro::SaveFilePathEnv(files_);
  } catch (...) {
    // The window is going away; nothing can be shown any more.
  }
}

// ---- View commands ---------------------------------------------------------------

void TFrm_Menu::DisplayLayerClick(const char* item) {
  const int32_t kind = SelectDisplayLayer(*project_, item);
  // A negative kind leaves the display mode and the view as they were.
  if (kind >= 0) {
    SetDisplayMode(kind);
    RedrawPlanView();
  }
  SyncDisplayChecks();  // a checkable item toggles itself when chosen
}

void TFrm_Menu::Mnu_DspAlClick() {
  ViewCommand([this] {
    ZoomToFit();
    return true;
  });
}

void TFrm_Menu::Mnu_DspRlClick() {
  ViewCommand([this] {
    RedrawPlanView();
    return true;
  });
}

void TFrm_Menu::Mnu_DspZIClick() {
  ViewCommand([this] {
    if (!StepZoomIn(*project_, view_)) return false;
    RedrawPlanView();
    return true;
  });
}

void TFrm_Menu::Mnu_DspZOClick() {
  ViewCommand([this] {
    if (!StepZoomOut(*project_, view_)) return false;
    RedrawPlanView();
    return true;
  });
}

void TFrm_Menu::Mnu_DspOpClick() {
  if (!dspOp_) {
    dspOp_ = std::make_unique<TFrm_DspOp>(*project_, this);
    dspOp_->SetApplyToWindow([this](const DisplayOptionsResult& r) {
      if (r.displayKind) SetDisplayMode(*r.displayKind);
      if (r.sectionEntry) {
        const QSignalBlocker block(Cbo_KoukuNo);
        Cbo_KoukuNo->setCurrentIndex(*r.sectionEntry);
      }
      if (r.changed) RedrawPlanView();
    });
  }
  dspOp_->exec();
}

namespace {

void MoveBar(ScrollBarParams& bar, int sign) {
  // Moves one page in the direction of sign, computed in long long and clamped to the bar's range.
  // Position 90, LargeChange 20, sign +1 and Max 100 give 100.
  const long long to = static_cast<long long>(bar.Position) + static_cast<long long>(sign) * bar.LargeChange;
  bar.Position = static_cast<int32_t>(std::clamp<long long>(to, bar.Min, bar.Max));
}

}  // namespace

void TFrm_Menu::Spd_LeftClick() {
  ViewCommand([this] {
    // Left and right page the horizontal ScrollBar2; up and down page the vertical ScrollBar1.
    MoveBar(view_.ScrollBar2, -1);
    ScrollPlanView();
    return true;
  });
}

void TFrm_Menu::Spd_RightClick() {
  ViewCommand([this] {
    MoveBar(view_.ScrollBar2, +1);
    ScrollPlanView();
    return true;
  });
}

void TFrm_Menu::Spd_UpClick() {
  ViewCommand([this] {
    MoveBar(view_.ScrollBar1, -1);
    ScrollPlanView();
    return true;
  });
}

void TFrm_Menu::Spd_DownClick() {
  ViewCommand([this] {
    MoveBar(view_.ScrollBar1, +1);
    ScrollPlanView();
    return true;
  });
}

void TFrm_Menu::ScrollBar1Scroll(int position) {
  // Values set by ApplyScrollBars are ignored; only user scrolls move the view.
  if (updatingBars_) return;
  ViewCommand([this, position] {
    view_.ScrollBar1.Position = position;
    ScrollPlanView();
    return true;
  });
}

void TFrm_Menu::ScrollBar2Scroll(int position) {
  if (updatingBars_) return;
  ViewCommand([this, position] {
    view_.ScrollBar2.Position = position;
    ScrollPlanView();
    return true;
  });
}

void TFrm_Menu::Cbo_KoukuNoChange() {
  EraseCrosshair();
  // The section number is the entry's leading number, so an entry without digits selects 0.
  // Choosing the section already shown does nothing.
  const int32_t n = LeadingNumber(Cbo_KoukuNo->currentText().toStdString());
  if (n == project_->ViewState.DisplaySection) return;
  project_->ViewState.DisplaySection = n;
  RedrawPlanView();
  RedrawPickFeedback();
}

void TFrm_Menu::ShowPopup(const char* popupName, QToolButton* button) {
  QMenu* popup = Menu(popupName);
  if (!popup || !button) return;
  // The pop-up opens at the button's lower left corner.
  popup->popup(button->mapToGlobal(QPoint(0, button->height())));
}

// ---- Calculations ------------------------------------------------------------------

void TFrm_Menu::CalculationClick(const char* item) {
  // A calculation that names a display item switches to that item as if it had been chosen.
  if (const char* display = RunCalculationCommand(*project_, item)) DisplayLayerClick(display);
}

void TFrm_Menu::Mnu_CalMDClick() { CalculationClick(kMnu_CalMD); }
void TFrm_Menu::Mnu_CalMUClick() { CalculationClick(kMnu_CalMU); }
void TFrm_Menu::Mnu_CalBTClick() { CalculationClick(kMnu_CalBT); }
void TFrm_Menu::Mnu_CalBUClick() { CalculationClick(kMnu_CalBU); }
void TFrm_Menu::Mnu_CalSCClick() { CalculationClick(kMnu_CalSC); }
void TFrm_Menu::Mnu_CalDCClick() { CalculationClick(kMnu_CalDC); }
void TFrm_Menu::Mnu_CalACClick() { CalculationClick(kMnu_CalAC); }
void TFrm_Menu::Mnu_CalPCClick() { CalculationClick(kMnu_CalPC); }

// ---- Report and drawing settings -----------------------------------------------------

void TFrm_Menu::OpenKeptSettingsDialog(const char* progressText, const std::function<QDialog*()>& prepare) {
  QDialog* dialog = nullptr;
  {
    // The progress scope ends before exec, so it covers only making or preparing the dialog.
    platform::ProgressScope progress(progressText);
    dialog = prepare();
  }
  if (dialog) dialog->exec();
}

void TFrm_Menu::OpenSettingsDialog(const char* progressText,
                                   const std::function<std::unique_ptr<QDialog>()>& make) {
  // The dialog made here is destroyed when this method returns, after exec.
  std::unique_ptr<QDialog> dialog;
  OpenKeptSettingsDialog(progressText, [&] {
    dialog = make();
    return dialog.get();
  });
}

void TFrm_Menu::Mnu_TSetKClick() {
  OpenSettingsDialog(kReportSettingsStartingText,
                     [this] { return std::make_unique<TKH_Print>(*project_, files_, this); });
}

// ---- Contour map ---------------------------------------------------------------------

void TFrm_Menu::Mnu_ContDClick() {
  // The view is redrawn only when positions were deleted and the contour map is shown.
  if (DeleteAllContourLabelPositions(*project_) > 0 && project_->ContourMapShown == 1) RedrawPlanView();
}

// ---- Area zoom -------------------------------------------------------------------------

void TFrm_Menu::AreaZoomStart(int32_t mode) {
  EraseCrosshair();
  editor_.AreaZoomMode = mode;
  // The readout captions change here only while no pick mode is active.
  if (editor_.PickMode < 0) SetReadOutCaptions(AreaZoomReadsGridNumbers(*project_, kNoPickMode));
  editor_.AreaZoomStep = 0;
  // Commands stay disabled until AreaZoomEnd updates the menu states, which it does only when no
  // pick mode is active.
  DisableAllCommands();
  Image1->setCursor(Qt::CrossCursor);
}

// Mnu_DspZIAClick starts mode 1 and Mnu_DspZOAClick starts mode 2; ZoomToRect later gets the mode
// as its kind.
void TFrm_Menu::Mnu_DspZIAClick() { AreaZoomStart(1); }
void TFrm_Menu::Mnu_DspZOAClick() { AreaZoomStart(2); }

void TFrm_Menu::DrawZoomBand() {
  // AreaZoomRect holds the anchor in [0] and [1] and the moving corner in [2] and [3].
  const int32_t* r = editor_.AreaZoomRect;
  DrawZoomRectangle(Image1->canvas(), r[0], r[1], r[2], r[3]);
  Image1->update();
}

void TFrm_Menu::AreaZoomMove(int32_t x, int32_t y) {
  const int32_t mode = editor_.PickMode;
  const ReadOut r = ReadOutAt(*project_, view_, x, y, AreaZoomReadsGridNumbers(*project_, mode), mode == 20);
  Edt_XI->setText(Q(r.i));
  Edt_YJ->setText(Q(r.j));
  // The band is tracked only between the first and second click (step 10). It is drawn once at the
  // old corner to remove it, then again at the new one.
  if (editor_.AreaZoomStep != 10) return;
  DrawZoomBand();
  editor_.AreaZoomRect[2] = x;
  editor_.AreaZoomRect[3] = y;
  DrawZoomBand();
}

void TFrm_Menu::PickZoomRectangle(MouseButton button, int32_t x, int32_t y) {
  int32_t* r = editor_.AreaZoomRect;
  if (button == MouseButton::Left && editor_.AreaZoomStep == 0) {
    // The first left click anchors both corners at the point and draws a band of zero size.
    r[0] = r[2] = x;
    r[1] = r[3] = y;
    DrawZoomBand();
    editor_.AreaZoomStep = 10;
    return;
  }
  if (button == MouseButton::Left && editor_.AreaZoomStep == 10) {
    // Erased where it was last drawn, then zoomed to the click.
    DrawZoomBand();
    editor_.AreaZoomStep = 0;
    // The rectangle is normalised: anchor (300, 200) and click (100, 250) give left 100, top 200,
    // right 300, bottom 250.
    if (ZoomToRect(editor_.AreaZoomMode, std::min(r[0], x), std::min(r[1], y), std::max(r[0], x),
                   std::max(r[1], y)) == 0)
      RedrawPickFeedback();
    AreaZoomEnd();
    return;
  }
  // A right click drops the band and ends the zoom at any step; other clicks are ignored.
  if (button == MouseButton::Right) {
    if (editor_.AreaZoomStep == 10) DrawZoomBand();
    editor_.AreaZoomStep = 0;
    AreaZoomEnd();
  }
}

void TFrm_Menu::AreaZoomEnd() {
  editor_.AreaZoomMode = 0;
  Image1->unsetCursor();
  // With a pick mode active, the readout, the menu states and the section combo are left to that
  // mode.
  if (editor_.PickMode < 0) {
    Edt_XI->clear();
    Edt_YJ->clear();
    UpdateMenuStates();
    Cbo_KoukuNo->setEnabled(project_->ViewState.LayerFlags[kLayerGridPoints] != 1);
  }
}

// ---- Tools ---------------------------------------------------------------------------

void TFrm_Menu::ZeroHeightClick(int heightIndex) {
  // Nothing is redrawn when no point was deleted.
  if (DeleteZeroHeightGridPoints(*project_, heightIndex) <= 0) return;
  // The points vanish from the grid-point layer and from the contour map,
  // which is traced through the live points.
  if (project_->ViewState.LayerFlags[kLayerGridPoints] == 1 || project_->ContourMapShown == 1) RedrawPlanView();
}

void TFrm_Menu::Mnu_TKkClick() { ZeroHeightClick(0); }
void TFrm_Menu::Mnu_TKgClick() { ZeroHeightClick(1); }

void TFrm_Menu::Mnu_TDChgClick() {
  // The dialog opens only when a section is selected.
  if (RequireSectionSelected() != 0) return;
  TFrm_MKyse dialog(*project_, this);
  dialog.SetRedrawPlanView([this] { RedrawPlanView(); });
  dialog.exec();
}

// ---- CSV import and export ------------------------------------------------------------

void TFrm_Menu::ApplyCsvImport(const CsvViewChange& change) {
  ViewCommand([&] {
    if (change.displayKind) SetDisplayMode(*change.displayKind);
    if (change.fit) ZoomToFit();
    else UpdateMenuStates();
    // Pick feedback is redrawn only when the import fitted the view.
    return change.fit;
  });
}

void TFrm_Menu::CsvImportClick(CsvImportKind kind) {
  // The import dialog is kept across openings, and its kind is set anew each time.
  if (!csvIn_) {
    csvIn_ = std::make_unique<TFrm_CsvIn>(*project_, files_, this);
    csvIn_->SetApplyToWindow([this](const CsvViewChange& c) { ApplyCsvImport(c); });
  }
  csvIn_->SetKind(kind);
  csvIn_->exec();
}

void TFrm_Menu::Mnu_CIDClick() {
  if (!khcsv_) {
    khcsv_ = std::make_unique<TFrm_khcsv>(*project_, files_, this);
    khcsv_->SetApplyToWindow([this](const CsvViewChange& c) { ApplyCsvImport(c); });
  }
  khcsv_->exec();
}

// Exports go to files_.DataFolder.
void TFrm_Menu::CsvExportClick(int32_t code) { ExportCsvByMenu(*project_, code, files_.DataFolder); }

// ---- Window events ---------------------------------------------------------------

void TFrm_Menu::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // SetMenu runs only on the first show.
  if (shownOnce_) return;
  shownOnce_ = true;
  platform::GuardCommand([this] { SetMenu(); });
}

bool TFrm_Menu::eventFilter(QObject* watched, QEvent* event) {
  if (watched == centralWidget() && event->type() == QEvent::Resize)
    platform::GuardCommand([this] { FormResize(); });
  return QMainWindow::eventFilter(watched, event);
}

void TFrm_Menu::FormResize() {
  QWidget* client = centralWidget();
  if (!client || !renderer_) return;
  // The layout is computed for the client size plus the frame allowances.
  const MainWindowLayout l = LayoutMainWindow(client->width() + kFrameExtraWidth, client->height() + kFrameExtraHeight);
  auto place = [](QWidget* w, const ControlRect& r) { w->setGeometry(r.left, r.top, r.width, r.height); };
  auto placeCanvas = [](platform::CanvasWidget* w, const ControlRect& r, platform::TColor fill) {
    // A canvas is resized and filled only when its size changed; otherwise it keeps its picture
    // and is only moved.
    if (w->canvas().Width() != r.width || w->canvas().Height() != r.height) w->ResizeCanvas(r.width, r.height, fill);
    w->move(r.left, r.top);
  };
  place(Panel1, l.Panel1);
  placeCanvas(Image1, l.Image1, 0x000000);
  placeCanvas(Image2, l.Image2, 0xF0F0F0);
  placeCanvas(Image3, l.Image3, 0xF0F0F0);
  place(ScrollBar1, l.ScrollBar1);
  place(ScrollBar2, l.ScrollBar2);
  place(Lbl_ZK, l.Lbl_ZK);
  place(Lbl_XI, l.Lbl_XI);
  place(Edt_XI, l.Edt_XI);
  place(Lbl_YJ, l.Lbl_YJ);
  place(Edt_YJ, l.Edt_YJ);
  place(Lbl_Msg, l.Lbl_Msg);
  place(Btn_Zahyo, l.Btn_Zahyo);
  // After the new layout, the crosshair is removed, the view redrawn and the pick feedback drawn
  // again.
  EraseCrosshair();
  RedrawPlanView();
  RedrawPickFeedback();
}

}  // namespace brasko
