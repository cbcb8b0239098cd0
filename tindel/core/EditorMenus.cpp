/*
 * Holds the main window's menus, pop-up items and tool buttons as static tables, and links pop-up
 * items to the main-menu items whose handlers they run. EditorMenuEntries and EditorToolButtons
 * build their vectors on the first call and return the same reference on later calls. PopupTwinsOf
 * scans the twin table by string content.
 */
#include "tindel/core/EditorMenus.h"

#include <cstring>

namespace tindel {

namespace {

using K = EditorMenuKind;

// One link from a main-menu item name to a pop-up item name. Each main-menu item appears in at
// most one of the 20 links.
struct Twin {
  const char* item;
  const char* popupItem;
};

// Pop-up items and the main-menu items whose handlers they run.
constexpr Twin kTwins[] = {
    {"DAdd", "PdAdd"},        {"DEdit", "PdEdit"},        {"DDel", "PdDel"},          {"MEdit", "PMouse"},
    {"ZDraw", "PZumen"},      {"TRead", "PTab"},          {"Mp_Add", "P_Add"},        {"Mp_Move", "P_Move"},
    {"Mp_Del", "P_Del"},      {"Mp_Fit", "P_Fit"},        {"Ml_Fit", "L_Fit"},        {"Md_Fit", "D_Fit"},
    {"MM_End", "M_End"},      {"ZdInf", "PzdInf"},        {"ZdWaku", "PzdWaku"},      {"ZdDraw", "PzdDraw"},
    {"ZdEnd", "PzdEnd"},      {"Tab4Ten", "Ptab4Ten"},    {"TabRead", "PtabRead"},    {"TabEnd", "PtabEnd"},
};

}  // namespace

const std::vector<EditorMenuEntry>& EditorMenuEntries() {
  // A function-local static: it is built once, on the first call, and lives until the program
  // ends, so the returned reference stays valid. Every Menu entry comes before its children.
  // Pop-up items name PopupMenu1 to PopupMenu4 as their parent, and no entry declares those menus.
  // Entries with visible false are N3, F1 to F5 and the MouseEdit, MZmnDraw and TabEdit menus. The
  // children of those three menus keep the default true, so a hidden menu hides them with it.
  static const std::vector<EditorMenuEntry> entries = {
      {"File", "ファイル(&F)", "MainMenu1", K::Menu},
      {"New_Data", "新規(&N)", "File"},
      {"Open", "開く(&O)", "File"},
      {"Joken", "条件読み込み(&J)", "File"},
      {"Save", "上書き保存(&R)", "File"},
      {"SaveAs", "名前を付けて保存(&W)", "File"},
      {"N1", "", "File", K::Separator},
      {"KCSV1", "CSV読み込み(&I)", "File"},
      {"KCSV2", "CSV書き出し(&O)", "File"},
      {"N2", "", "File", K::Separator},
      {"DefPrt", "標準のプリンターを設定(&P)", "File"},
      {"N3", "", "File", K::Separator, false},
      {"F1", "", "File", K::Item, false},
      {"F2", "", "File", K::Item, false},
      {"F3", "", "File", K::Item, false},
      {"F4", "", "File", K::Item, false},
      {"F5", "", "File", K::Item, false},
      {"N4", "", "File", K::Separator},
      {"MainExit", "終了(&X)", "File"},

      {"Show", "表示(&D)", "MainMenu1", K::Menu},
      {"AllShow", "全表示(&A)", "Show"},
      {"ZoomIn", "ズームイン(&I)", "Show"},
      {"ZoomOut", "ズームアウト(&O)", "Show"},
      {"AreaBig", "領域拡大(&B)", "Show"},
      {"AreaSmall", "領域縮小(&S)", "Show"},

      {"Edit", "編集(&E)", "MainMenu1", K::Menu},
      {"DAdd", "断面追加(&A)", "Edit"},
      {"DEdit", "断面編集(&E)", "Edit"},
      {"DDel", "断面削除(&D)", "Edit"},
      {"DCheck", "断面チェック(&C)", "Edit"},
      {"N5", "", "Edit", K::Separator},
      {"MEdit", "マウス編集(&M)", "Edit"},
      {"TRead", "タブレット読み取り(&T)", "Edit"},
      {"ZDraw", "横断作図(&Z)", "Edit"},

      {"MouseEdit", "マウス編集(&M)", "MainMenu1", K::Menu, false},
      {"Mp_Add", "点の追加(&A)", "MouseEdit"},
      {"Mp_Move", "点の移動(&M)", "MouseEdit"},
      {"Mp_Del", "点の削除(&D)", "MouseEdit"},
      {"Mp_Fit", "鉛直点追加(&P)", "MouseEdit"},
      {"Ml_Fit", "交点へ移動(&K)", "MouseEdit"},
      {"Md_Fit", "断面のコピー(&C)", "MouseEdit"},
      {"N6", "", "MouseEdit", K::Separator},
      {"MM_End", "マウス編集終了(&E)", "MouseEdit"},

      {"MZmnDraw", "横断作図(&Z)", "MainMenu1", K::Menu, false},
      {"ZdInf", "作図条件(&J)", "MZmnDraw"},
      {"ZdWaku", "作図枠配置(&W)", "MZmnDraw"},
      {"ZdDraw", "横断図作図(&D)", "MZmnDraw"},
      {"N7", "", "MZmnDraw", K::Separator},
      {"ZdEnd", "横断作図終了(&E)", "MZmnDraw"},

      {"TabEdit", "タブレット読み取り(&T)", "MainMenu1", K::Menu, false},
      {"Tab4Ten", "４点補正(&H)", "TabEdit"},
      {"TabRead", "タブレット読み取り(&R)", "TabEdit"},
      {"N8", "", "TabEdit", K::Separator},
      {"TabEnd", "タブレット終了(&E)", "TabEdit"},

      {"Set", "設定(&S)", "MainMenu1", K::Menu},
      {"DsoSet", "土層条件(&D)", "Set"},
      {"DispSet", "画面設定(&C)", "Set"},
      {"Koushi", "データ変換(&H)", "Set"},
      {"Mesh", "帳票印刷(&P)", "Set"},
      {"TabSet", "タブレット設定(&T)", "Set"},

      {"HelpMenu", "ヘルプ(&H)", "MainMenu1", K::Menu},
      {"HelpDisp", "ヘルプ(&H)", "HelpMenu"},
      {"VerDisp", "バージョン情報(&V)", "HelpMenu"},

      {"PdAdd", "断面追加(&A)", "PopupMenu1"},
      {"PdEdit", "断面編集(&E)", "PopupMenu1"},
      {"PdDel", "断面削除(&D)", "PopupMenu1"},
      {"PMouse", "マウス編集(&M)", "PopupMenu1"},
      {"PZumen", "横断図作図(&Z)", "PopupMenu1"},
      {"PTab", "タブレット読み取り(&T)", "PopupMenu1"},

      {"P_Add", "点の追加(&A)", "PopupMenu2"},
      {"P_Move", "点の移動(&M)", "PopupMenu2"},
      {"P_Del", "点の削除(D)", "PopupMenu2"},
      {"P_Fit", "鉛直点挿入(&P)", "PopupMenu2"},
      {"L_Fit", "交点へ移動(&K)", "PopupMenu2"},
      {"D_Fit", "断面のコピー(&C)", "PopupMenu2"},
      {"M_End", "マウス編集終了(&E)", "PopupMenu2"},

      {"PzdInf", "作図条件(&J)", "PopupMenu3"},
      {"PzdWaku", "作図枠配置(&W)", "PopupMenu3"},
      {"PzdDraw", "横断図作図(&D)", "PopupMenu3"},
      {"PzdEnd", "横断作図終了(&E)", "PopupMenu3"},

      {"Ptab4Ten", "４点補正(&H)", "PopupMenu4"},
      {"PtabRead", "タブレット読み取り(&R)", "PopupMenu4"},
      {"PtabEnd", "タブレット終了(&E)", "PopupMenu4"},
  };
  // Returns a reference to the static, never a copy, so callers see the same vector on every call.
  return entries;
}

const std::vector<EditorToolButton>& EditorToolButtons() {
  // Built once, like the menu table. The order is the left-to-right order on Panel1. Each menuTwin
  // names a main-menu entry of the table above.
  static const std::vector<EditorToolButton> buttons = {
      {"BitBtnADisp", "全表示", "全", "AllShow"},
      {"BitBtnZin", "ズームイン", "＋", "ZoomIn"},
      {"BitBtnZout", "ズームアウト", "－", "ZoomOut"},
      {"BitBtnBig", "領域拡大", "[＋]", "AreaBig"},
      {"BitBtnSmall", "領域縮小", "[－]", "AreaSmall"},
      {"BitBtnNew", "新規", "新規", "New_Data"},
      {"BitBtnOpen", "開く", "開く", "Open"},
      {"BitBtnSave", "上書き保存", "保存", "Save"},
      {"BitBtnCin", "ＣＳＶ読み込み", "CSV▼", "KCSV1"},
      {"BitBtnDSet", "画面設定", "画面", "DispSet"},
      {"BitBtnCout", "ＣＳＶ書き出し", "CSV▲", "KCSV2"},
      {"BitBtnHelp", "ヘルプ", "？", "HelpDisp"},
  };
  return buttons;
}

// Compares with strcmp, so an equal string matches even when its pointer differs. menuItem must be
// a non-null, NUL-terminated string. "DAdd" gives {"PdAdd"}, while "Open" has no link and gives an
// empty vector. The link names are unique, so the result holds at most one name.
std::vector<const char*> PopupTwinsOf(const char* menuItem) {
  std::vector<const char*> twins;
  for (const Twin& t : kTwins)
    if (std::strcmp(t.item, menuItem) == 0) twins.push_back(t.popupItem);
  return twins;
}

}  // namespace tindel
