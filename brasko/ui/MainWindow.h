// TFrm_Menu: Brasko's main window. The menu bar, the tool bar with the
// section box, the plan view with its two rulers and scroll bars, the
// read-out row and the prompt line; it holds the one project of the program,
// the file locations and the editing state.
//
// Commands are connected by component name. A menu item, pop-up item or
// tool button without a handler stays disabled; one with a handler is
// enabled whenever the project's state allows it (UpdateMenuStates) and no
// pick mode has greyed it (DisableAllCommands):
//
//   ConnectCommand(kMnu_KTei, [this] { Mnu_KTeiClick(); });   // names from CommandIds.h; and its pop-up twin
//
// Mouse pick modes register what they do with the mouse; the window
// dispatches clicks, moves and the redraw of the feedback by PickMode, and
// ends an active mode through its Cancel before it may close:
//
//   RegisterPickMode(0, PickModeHandler{.Click = ..., .Move = ..., .RedrawFeedback = ..., .Cancel = ...});
//
// Every handler runs inside platform::GuardCommand.
#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "brasko/app/CommandIds.h"
#include "brasko/app/EditorState.h"
#include "brasko/app/FileMenu.h"
#include "brasko/app/PlanView.h"
#include "brasko/app/PickModes.h"
#include "brasko/app/PlanViewRenderer.h"
#include "common/FileLocations.h"
#include "brasko/model/ViewState.h"
#include "platform/qt/CanvasWidget.h"
#include "platform/qt/CommandComponents.h"

class QAction;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QToolButton;

namespace brasko {

struct Project;
class TFrm_DspOp;
class TFrm_CsvIn;
class TFrm_khcsv;
enum class CsvImportKind;
struct CsvViewChange;
class TBV_Draw;
class TMV_Draw;
class TAT_Draw;
class TAT_Table;
class TMT_Draw;
class TBT_Draw;
class ConditionDialogs;
class TKH_Draw;
class TKHCB_Draw;
class TKHV_Draw;
class TBP_Draw;
class TMP_Draw;

class TFrm_Menu : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window and the initial project: the file locations from
  // startFolder/filepath.env, empty tables, the template
  // startFolder/pirndata.ini, the view fitted to a 1600 x 1200 plan view.
  explicit TFrm_Menu(const std::string& startFolder, QWidget* parent = nullptr);
  // Writes filepath.env (FormDestroy).
  ~TFrm_Menu() override;

  Project& project() { return *project_; }
  kelvaro::FileLocations& files() { return files_; }
  EditorState& editor() { return editor_; }
  PlanView& view() { return view_; }
  PlanViewRenderer& renderer() { return *renderer_; }

  // ---- Components (named as the program's documentation names them) -----
  QWidget* Panel1 = nullptr;
  platform::CanvasWidget* Image1 = nullptr;  // plan view
  platform::CanvasWidget* Image2 = nullptr;  // ruler above it
  platform::CanvasWidget* Image3 = nullptr;  // ruler left of it
  QScrollBar* ScrollBar1 = nullptr;          // vertical
  QScrollBar* ScrollBar2 = nullptr;          // horizontal
  QLabel* Lbl_ZK = nullptr;
  QLabel* Lbl_XI = nullptr;
  QLabel* Lbl_YJ = nullptr;
  QLabel* Lbl_Msg = nullptr;
  QLineEdit* Edt_XI = nullptr;
  QLineEdit* Edt_YJ = nullptr;
  QPushButton* Btn_Zahyo = nullptr;
  QComboBox* Cbo_KoukuNo = nullptr;
  QComboBox* Cbo_Cont = nullptr;

  // A menu item, submenu or pop-up item by component name (null if none).
  QAction* Action(const std::string& name) const;
  // A submenu or pop-up menu by name (MainMenu1's menus, PopupMenu1..4).
  QMenu* Menu(const std::string& name) const;
  QToolButton* ToolButton(const std::string& name) const;
  // Whether the component is enabled (menu items and tool buttons).
  bool IsCommandEnabled(const std::string& name) const;

  // ---- Extension -----------------------------------------------------------
  // Connects a handler to a menu item, pop-up item or tool button and makes
  // it available. Throws std::invalid_argument for an unknown name.
  void ConnectCommand(const std::string& name, std::function<void()> handler);
  // What the mouse does while PickMode is `mode`.
  void RegisterPickMode(int32_t mode, PickModeHandler handler);
  // Connects every menu item that enters `mode` (PickModes.h) to the entry
  // pattern; a family calls it once its click handler is registered.
  void ConnectPickModeCommands(int32_t mode);
  // Enters the mode by its value and sub-mode (for 70 and 75 the volume
  // variant 0..2) through the entry pattern. False when it was not entered.
  bool EnterPickMode(int32_t mode, int32_t subMode);
  // The click handler of an active area zoom (the zoom rectangle).
  void SetAreaZoomHandler(std::function<void(MouseButton, int32_t, int32_t)> click,
                          std::function<void(int32_t, int32_t)> move);
  // Replaces the printer set-up dialog (tests).
  void SetPrinterSetup(std::function<void()> fn) { printerSetup_ = std::move(fn); }

  // ---- Services of the window ---------------------------------------------
  void RedrawPlanView();
  void ZoomToFit();
  int ZoomToRect(int32_t kind, int32_t left, int32_t top, int32_t right, int32_t bottom);
  void ScrollPlanView();
  void DisableAllCommands();
  // 0 when the section shown may be edited; otherwise the message, the
  // section-bound menus greyed, -1.
  int RequireSectionSelected();
  // Ends an area zoom and erases the crosshair of pick mode 0 before a
  // change of view.
  void EraseCrosshair();
  // Draws the current pick mode's feedback again after a redraw.
  void RedrawPickFeedback();
  // The end of a pick mode after its handler set PickMode to -1: selection
  // cleared, read-out emptied, prompt hidden, picture redrawn (which
  // re-enables the menus).
  void FinishPickMode();
  // Ends an active pick mode (or area zoom) through its Cancel and
  // finishes it.
  void CancelPickMode();
  // Read-out captions: grid numbers (格子番号 Ｉ Ｊ) or site coordinates (ＸＹ座標 Ｘ Ｙ).
  void SetReadOutCaptions(bool gridNumbers);

  // ---- What the file commands change ---------------------------------------
  // Applies what a file command returned (recent items, section box,
  // display layer, caption) and draws the plan view once: fitted when the
  // command asks for it, otherwise the menu states are computed again when
  // the project changed. Returns the command's code.
  int ApplyChanges(const FileCommandResult& result);
  // Replaces the entries of the section box Cbo_KoukuNo and selects one.
  void RebuildSectionBox(const SectionBoxEntries& box);
  // Enables and disables the menus and tool buttons from the project.
  void UpdateMenuStates();
  // Sets the layer flags of the kind, checks its 表示ﾃﾞｰﾀ item and shows or
  // hides the section box. No redraw.
  void SetDisplayMode(int32_t kind);
  // Shows the non-empty recent entries as the File menu items F1..F5 with
  // their captions (RecentFileCaption) and the separator N4.
  void ShowRecentFiles(const std::array<std::string, kelvaro::kRecentFileCount>& entries);
  void SetCaption(const std::string& caption);

  // ---- Handlers ---------------------------------------------------------------
  void SetMenu();  // first show
  void Mnu_NewClick();
  void Mnu_OpenClick();
  void Mnu_ConRClick();
  void Mnu_SaveClick();
  void Mnu_NSaveClick();
  void Mnu_PrSetClick();
  void RecentFileClick(int k);  // F1Click .. F5Click
  void Mnu_EndClick();
  bool FormCloseQuery();
  void FormDestroy();
  void FormResize();
  void DisplayLayerClick(const char* item);  // Mnu_DspKClick .. Mnu_DspCClick
  void Mnu_DspAlClick();
  void Mnu_DspRlClick();
  void Mnu_DspZIClick();
  void Mnu_DspZOClick();
  void Mnu_DspOpClick();
  void Spd_LeftClick();
  void Spd_RightClick();
  void Spd_UpClick();
  void Spd_DownClick();
  void ScrollBar1Scroll(int position);
  void ScrollBar2Scroll(int position);
  void Cbo_KoukuNoChange();
  void Image1MouseDown(MouseButton button, int32_t x, int32_t y);
  void Image1MouseMove(int32_t x, int32_t y);
  // The standard read-out and exclusive-or feedback of a mouse move in the
  // active pick mode (what a handler without its own Move gets).
  void PickMouseMove(int32_t x, int32_t y);
  // 計算
  void Mnu_CalMDClick();
  void Mnu_CalMUClick();
  void Mnu_CalBTClick();
  void Mnu_CalBUClick();
  void Mnu_CalSCClick();
  void Mnu_CalDCClick();  // hidden
  void Mnu_CalACClick();
  void Mnu_CalPCClick();  // hidden
  // 帳票設定 (and PopupMenu1)
  void Mnu_TSetKClick();
  // ｺﾝﾀ図
  void Mnu_ContDClick();
  // Contour labels, contour conditions and drawings (MainWindowContours.cpp).
  void Mnu_ContEClick();
  void Mnu_ContIClick();
  void Cbo_ContChange();
  void PickLabelPosition(MouseButton button, int32_t x, int32_t y);
  void ShowLabelCell(int32_t x, int32_t y);
  void EndLabelPlacement();
  bool LabelCellAt(int32_t x, int32_t y, int32_t& I, int32_t& J);
  void DrawCurrentContourLevel(int highlight);
  void Mnu_ZSetCoClick();
  void Mnu_ZSetPClick();
  // 領域拡大 / 領域縮小 and the two clicks of the zoom rectangle
  void Mnu_DspZIAClick();
  void Mnu_DspZOAClick();
  void PickZoomRectangle(MouseButton button, int32_t x, int32_t y);
  // ﾍﾙﾌﾟ
  void Mnu_HelpDClick();
  void Mnu_HelpVClick();
  // Gives the main window and its menu items their help context numbers.
  void AssignHelpContexts();
  // The help document (help/brasko.html next to the program unless set).
  void SetHelpDocument(std::string path) { helpDocument_ = std::move(path); }
  const std::string& HelpDocument() const { return helpDocument_; }
  // The help context of a window of the program: its form class, else its
  // name (Frm_Menu); 0 when it has none.
  static int32_t FormHelpContext(const QWidget* window);
  void Mnu_ZSetTBClick();
  // ﾂｰﾙ
  void Mnu_TKkClick();
  void Mnu_TKgClick();
  void Mnu_TDChgClick();
  // CSV入力 and CSV出力
  void CsvImportClick(CsvImportKind kind);  // Mnu_CIKClick .. Mnu_CIPLClick
  void Mnu_CIDClick();
  void CsvExportClick(int32_t code);  // Mnu_COKClick .. Mnu_COPLClick: ExportCsvByMenu
  // The view after an import that stored something.
  void ApplyCsvImport(const CsvViewChange& change);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolBar();
  void BuildClientArea();
  void ConnectOwnCommands();
  void ApplyEnabled(const std::string& name);
  void RefreshAvailability();
  void SetRuleEnabled(const std::string& name, bool enabled);
  bool Available(const std::string& name) const;
  bool EnterPickModeFor(const PickModeCommand& command);
  void SyncDisplayChecks();
  void ApplyScrollBars();
  void RepaintImages();
  void DrawCrosshair(int32_t x, int32_t y);
  void ShowPopup(const char* popupName, QToolButton* button);
  // A calculation command: the calculation, then its result layer selected
  // and redrawn.
  void CalculationClick(const char* item);
  // Opens a report or drawing settings dialog: the progress window shows
  // `progressText` while `prepare` makes the dialog (or finds the one kept),
  // then the dialog runs modally. Every report and drawing settings command
  // comes here.
  void OpenKeptSettingsDialog(const char* progressText, const std::function<QDialog*()>& prepare);
  // The same for a dialog made afresh for each opening.
  void OpenSettingsDialog(const char* progressText, const std::function<std::unique_ptr<QDialog>()>& make);
  // A drawing settings dialog made at its first opening and kept.
  template <class Dialog>
  void OpenDrawingSettings(std::unique_ptr<Dialog>& kept);
  void ZeroHeightClick(int heightIndex);
  // Runs a view change between EraseCrosshair and RedrawPickFeedback; the
  // feedback is drawn again only when the change redrew the picture.
  void ViewCommand(const std::function<bool()>& change);
  FileMenuContext Context();
  void AreaZoomStart(int32_t mode);
  void AreaZoomMove(int32_t x, int32_t y);
  void AreaZoomEnd();
  // The zoom rectangle from the first corner to the last corner drawn,
  // exclusive or: drawn twice it disappears.
  void DrawZoomBand();

  std::unique_ptr<Project> project_;
  kelvaro::FileLocations files_;
  EditorState editor_;
  PlanView view_;
  std::unique_ptr<PlanViewRenderer> renderer_;
  std::unique_ptr<TFrm_DspOp> dspOp_;  // Frm_DspOp, made on first use
  std::unique_ptr<TFrm_CsvIn> csvIn_;  // Frm_CsvIn, made on first use
  std::unique_ptr<TFrm_khcsv> khcsv_;  // Frm_khcsv, made on first use; keeps its choices
  // The volume drawings' dialogs, made on first use and kept, so that their
  // 工区境界 box keeps its state.
  std::unique_ptr<TBV_Draw> bvDraw_;
  std::unique_ptr<TMV_Draw> mvDraw_;
  std::unique_ptr<TAT_Draw> atDraw_;
  std::unique_ptr<TAT_Table> atTable_;
  std::unique_ptr<TMT_Draw> mtDraw_;
  std::unique_ptr<TBT_Draw> btDraw_;
  std::unique_ptr<ConditionDialogs> conditions_;  // the 条件設定 dialogs
  std::unique_ptr<TKH_Draw> khDraw_;
  std::unique_ptr<TKHCB_Draw> khcbDraw_;
  std::unique_ptr<TKHV_Draw> khvDraw_;
  std::unique_ptr<TBP_Draw> bpDraw_;
  std::unique_ptr<TMP_Draw> mpDraw_;

  platform::CommandComponents commands_;
  std::map<std::string, bool> ruleEnabled_;           // the state the rules give
  std::map<int32_t, PickModeHandler> pickModes_;
  std::function<void(MouseButton, int32_t, int32_t)> areaZoomClick_;
  std::function<void(int32_t, int32_t)> areaZoomMove_;
  std::function<void()> printerSetup_;
  int32_t displayKind_ = kShowGridPoints;
  bool shownOnce_ = false;
  // While the constructor connects its commands, availability is applied
  // once after the last of them rather than for every command again.
  bool connectingCommands_ = true;
  // False while the constructor fits the plan view: the first layout draws it.
  bool planViewLaidOut_ = false;
  bool exitConfirmed_ = false;
  bool updatingBars_ = false;
  std::string helpDocument_;
};

}  // namespace brasko
