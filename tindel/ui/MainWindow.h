// TMain_Frm: the editor's main window. The menu bar, the tool bar with the
// section box ComboBox_Name and the layer box ComboBox_Ds, the section view
// Image1 with its two scroll bars, the prompt line Panel3 and the read-out
// Panel2, and the four pop-up menus of the section view. It holds the one
// document of the program and the editing state, and it is the document's
// view: the File commands tell it what to refill, fit and redraw.
//
// Commands are connected by component name; the pop-up twin of a menu item
// and the tool button that shares its handler are connected with it:
//
//   ConnectCommand("MEdit", [this] { M_StartClick(); });
//
// A command without a handler stays disabled. Mouse editing, drawing layout
// and tablet reading register their pick states with picks() and switch the
// mode through SetUiMode. Every handler runs inside platform::GuardCommand.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/CanvasWidget.h"
#include "platform/qt/CommandComponents.h"
#include "tindel/core/DocumentCommands.h"
#include "tindel/core/EditorModes.h"
#include "tindel/core/SectionDocument.h"
#include "tindel/core/SectionPick.h"
#include "tindel/core/SectionView.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QScrollBar;
class QToolButton;

namespace kelvaro {
class PlotRunFiles;
}

namespace tindel {

class TEdit_Frm;
class TColor_Frm;
class TFrm_EnvDo;
class TKeta_Frm;
class TAboutBox;
class TCheck_Frm;
class TPrint_Frm;
class TCnv_Frm;
class TCsv_Frm;
class MouseEditing;
class LineFitting;
class DrawingLayout;
class TZSet_Frm;
class TabletReading;
class TRS_Frm;
class THosei_Frm;

class TMain_Frm : public QMainWindow, public DocumentView {
  Q_OBJECT

 public:
  // Builds the window and the document: the working folder (where
  // filepath2.env lies), the recent files, a new untitled document.
  explicit TMain_Frm(const std::string& workingFolder, QWidget* parent = nullptr);
  ~TMain_Frm() override;

  SectionDocument& document() { return *doc_; }
  EditorState& editor() { return editor_; }
  SectionViewRenderer& view() { return *view_; }
  PickController& picks() { return *picks_; }
  MouseEditing& mouseEditing() { return *mouse_; }
  TabletReading& tablet() { return *tablet_; }

  // ---- Components ---------------------------------------------------------------
  QWidget* Panel1 = nullptr;
  QLabel* Label1 = nullptr;           // "断面名称"
  QComboBox* ComboBox_Name = nullptr;  // sections in table order
  QLabel* Label10 = nullptr;          // "土層名称"
  QComboBox* ComboBox_Ds = nullptr;    // layer lines 0-11
  platform::CanvasWidget* Image1 = nullptr;
  QScrollBar* ScrollBar1 = nullptr;  // horizontal: L
  QScrollBar* ScrollBar2 = nullptr;  // vertical: H
  QLabel* Panel2 = nullptr;          // cursor read-out
  QLabel* Panel3 = nullptr;          // prompt line

  // The dialogs, created once with the window.
  TEdit_Frm* Edit_Frm = nullptr;
  TColor_Frm* Color_Frm = nullptr;
  TFrm_EnvDo* Frm_EnvDo = nullptr;
  TKeta_Frm* Keta_Frm = nullptr;
  TAboutBox* AboutBox = nullptr;
  TCheck_Frm* Check_Frm = nullptr;
  TPrint_Frm* Print_Frm = nullptr;
  TCnv_Frm* Cnv_Frm = nullptr;  // データ変換
  TCsv_Frm* Csv_Frm = nullptr;  // CSV読み込み, CSV書き出し
  TZSet_Frm* ZSet_Frm = nullptr;  // 作図条件
  TRS_Frm* RS_Frm = nullptr;        // タブレット設定
  THosei_Frm* Hosei_Frm = nullptr;  // ４点補正

  QAction* Action(const std::string& name) const;
  QMenu* Menu(const std::string& name) const;

  // ---- Help -----------------------------------------------------------------------
  // Gives the menu items (with their pop-up twins and tool buttons) their
  // help numbers, the 4-point items by `tabletFlag`; with `formSelector` 0
  // or more also the forms (the per-layer CSV form in write mode when it is
  // not 0).
  void AssignEditorHelpContexts(int formSelector, int tabletFlag);
  // The number F1 opens for a window the main window did not number.
  static int32_t FormHelpContext(const QWidget* window);
  const std::string& HelpDocument() const { return helpDocument_; }
  void SetHelpDocument(std::string path) { helpDocument_ = std::move(path); }
  QToolButton* ToolButton(const std::string& name) const;
  bool IsCommandEnabled(const std::string& name) const;

  // ---- Extension ----------------------------------------------------------------
  // Connects a handler to a menu item and to its pop-up twins and tool
  // button, and enables them. Throws std::invalid_argument for an unknown name.
  void ConnectCommand(const std::string& name, std::function<void()> handler);
  // Sets UiMode and shows the controls of the mode.
  void SetUiMode(int32_t mode);
  // Replaces the printer set-up dialog (tests).
  void SetPrinterSetup(std::function<void()> fn) { printerSetup_ = std::move(fn); }
  // The item selected in ComboBox_Name, -1 when none.
  int SelectedSection() const;
  // Redraws the view and shows the image again.
  void RepaintView();
  // Shows the scroll bars as the view keeps them.
  void ApplyScrollBars();
  void SetPrompt(const std::string& text);

  // ---- DocumentView ---------------------------------------------------------------
  void SectionListChanged() override;
  void ShowWholeSection() override;
  void RedrawView() override;
  void SetCaption(const std::string& caption) override;
  void RecentFilesChanged() override;

  // ---- Handlers ----------------------------------------------------------------------
  void New_DataClick();
  void OpenClick();
  void JokenClick();
  void SaveClick();
  void SaveAsClick();
  void DefPrtClick();
  void RecentFileClick(int k);  // F1Click .. F5Click
  void MainExitClick();
  void AllShowClick();
  void ZoomInClick();
  void ZoomOutClick();
  void AreaBigClick();
  void AreaSmallClick();
  void Button1Click();  // 断面追加
  void Button2Click();  // 断面編集
  void DDelClick();
  void DsoSetClick();
  void DispSetClick();
  void HelpDispClick();
  void VerDispClick();
  void ComboBox_NameChange();
  void ComboBox_DsChange();
  void ScrollBar1Change(int position);
  void ScrollBar2Change(int position);
  void Image1MouseDown(MouseButton button, int32_t x, int32_t y);
  void Image1MouseMove(int32_t x, int32_t y);
  void FormResize();
  // The digits dialog, for the dialogs that offer it.
  void ShowDigitsDialog();
  void DCheckClick();  // 断面チェック
  void MeshClick();    // 帳票印刷
  void M_StartClick();  // マウス編集
  void M_EndClick();    // マウス編集終了
  void ZmnStartClick();  // 横断作図
  void ZdInfClick();     // 作図条件
  void ZdWakuClick();    // 作図枠配置
  void ZdDrawClick();    // 横断図作図
  void Zmn_EndClick();   // 横断作図終了
  void T_StartClick();  // タブレット読み取り (the mode)
  void TabReadClick();  // タブレット読み取り (one reading)
  void T_EndClick();    // タブレット終了
  void Tab4TenClick();  // ４点補正
  void RSSetClick();    // タブレット設定

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolBar();
  void BuildClientArea();
  void ConnectOwnCommands();
  void RefreshAvailability();
  void SetControlVisible(const std::string& name, bool visible, bool enabled);
  void ShowPopup(const char* popupName, int32_t x, int32_t y);

  std::unique_ptr<SectionDocument> doc_;
  EditorState editor_;
  std::unique_ptr<SectionViewRenderer> view_;
  std::unique_ptr<PickController> picks_;
  std::unique_ptr<MouseEditing> mouse_;
  std::unique_ptr<LineFitting> fit_;
  std::unique_ptr<DrawingLayout> drawing_;
  std::unique_ptr<kelvaro::PlotRunFiles> plotFiles_;  // OdnZumen.PLT, made at the first drawing
  std::unique_ptr<TabletReading> tablet_;
  std::string helpDocument_;  // help/tindel.html beside the program

  platform::CommandComponents commands_;
  std::function<void()> printerSetup_;
  bool exitConfirmed_ = false;
  bool updatingBars_ = false;
};

}  // namespace tindel
