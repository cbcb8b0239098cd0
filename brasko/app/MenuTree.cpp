/*
 * Builds, once, the static table of every entry of the main menu bar and of the four tool-bar
 * pop-ups. It does this by replaying a fixed sequence of Builder calls that append MenuEntry
 * records in order. Builder only appends, so the call order is the menu order, and each submenu's
 * Menu call must come before the items that name it as parent. A separate static table lists the
 * tool buttons, and a lookup maps four of those buttons to their pop-ups. MenuEntries keeps its
 * vector in a function-local static, so the build runs on the first call only.
 */
#include "brasko/app/MenuTree.h"

#include <cstring>

#include "brasko/app/CommandIds.h"

namespace brasko {

namespace {

using K = MenuEntryKind;

// Appends MenuEntry records to a vector owned by the caller. It checks nothing: a duplicate name,
// or a parent that has not been added yet, is appended just as given.
class Builder {
 public:
  // Only a reference is kept, so the vector must outlive the Builder; MenuEntries keeps both
  // inside one lambda for that reason.
  explicit Builder(std::vector<MenuEntry>& out) : out_(out) {}
  // A submenu entry; its name then serves as the parent argument of the entries that follow it.
  void Menu(const char* name, const char* caption, const char* parent) {
    out_.push_back(MenuEntry{name, caption, parent, K::Menu});
  }
  // A plain item: not checkable, unchecked and visible, because MenuEntry's defaults supply those
  // three fields.
  void Item(const char* name, const char* caption, const char* parent) {
    out_.push_back(MenuEntry{name, caption, parent, K::Item});
  }
  // A checkable item whose design-time state comes from checked. Only kMnu_DspK (格子点) passes true,
  // so the grid-point layer starts checked and the other display layers start unchecked.
  void Check(const char* name, const char* caption, const char* parent, bool checked = false) {
    out_.push_back(MenuEntry{name, caption, parent, K::Item, true, checked});
  }
  // An item that is invisible at design time and not checkable. It is used for the recent-file
  // slots and for two calculation items.
  void Hidden(const char* name, const char* caption, const char* parent) {
    out_.push_back(MenuEntry{name, caption, parent, K::Item, false, false, false});
  }
  // A separator with an empty caption. Passing visible false hides it at design time, as is done
  // for kN4 after the recent-file slots.
  void Separator(const char* name, const char* parent, bool visible = true) {
    out_.push_back(MenuEntry{name, "", parent, K::Separator, false, false, visible});
  }
  // Three items 追加 / 移動 or 訂正 / 削除 under a submenu.
  void Three(const char* parent, const char* a, const char* b, const char* c, const char* middle) {
    // The three items are appended as siblings of parent in the order a, b, c. Only b's caption
    // varies, so the same helper yields both add/correct/delete and add/move/delete triples.
    Item(a, "追加(&A)", parent);
    Item(b, middle, parent);
    Item(c, "削除(&D)", parent);
  }

 private:
  // Non-owning reference to the vector receiving the entries.
  std::vector<MenuEntry>& out_;
};

// Appends the fifteen menus of the bar from left to right, each followed depth-first by its
// submenus and items, so every parent precedes its children.
void BuildMainMenu(Builder& b) {
  // Every top-level menu names kMainMenu as its parent.
  const char* M = kMainMenu;
  // ﾌｧｲﾙ
  b.Menu(kMnu_File, "ﾌｧｲﾙ(&F)", M);
  b.Item(kMnu_New, "新規(&N)", kMnu_File);
  b.Item(kMnu_Open, "開く(&O)", kMnu_File);
  b.Item(kMnu_ConR, "条件読み込み(&E)", kMnu_File);
  b.Separator(kN1, kMnu_File);
  b.Item(kMnu_Save, "上書き保存(&S)", kMnu_File);
  b.Item(kMnu_NSave, "ﾌｧｲﾙ名を付けて保存(&A)", kMnu_File);
  b.Separator(kN2, kMnu_File);
  b.Item(kMnu_PrSet, "標準のﾌﾟﾘﾝﾀｰを設定(&R)", kMnu_File);
  b.Separator(kN3, kMnu_File);
  // Each name in kRecentFileItems becomes an invisible item with an empty caption, placed between
  // separator kN3 and the hidden separator kN4.
  for (const char* f : kRecentFileItems) b.Hidden(f, "", kMnu_File);
  // The only main-menu separator that starts hidden.
  b.Separator(kN4, kMnu_File, false);
  b.Item(kMnu_End, "終了(&X)", kMnu_File);

  // 編集
  b.Menu(kMnu_Edit, "編集(&E)", M);
  b.Menu(kMnu_Koshi, "格子点(&L)", kMnu_Edit);
  b.Item(kMnu_KAdd, "追加(&A)", kMnu_Koshi);
  b.Item(kMnu_KTei, "訂正(&C)", kMnu_Koshi);
  b.Item(kMnu_KDel, "削除(&D)", kMnu_Koshi);
  b.Menu(kMnu_Mesh, "ﾒｯｼｭ(&M)", kMnu_Edit);
  b.Item(kMnu_MB, "M内運土前－地山(&M)", kMnu_Mesh);
  b.Item(kMnu_MU, "M内運土前－換算(&H)", kMnu_Mesh);
  b.Item(kMnu_MA, "M内運土後－換算(&N)", kMnu_Mesh);
  b.Menu(kMnu_Block, "ﾌﾞﾛｯｸ(&B)", kMnu_Edit);
  b.Item(kMnu_BB, "B内運土前－地山(&B)", kMnu_Block);
  b.Item(kMnu_BU, "B内運土前－換算(&K)", kMnu_Block);
  b.Item(kMnu_BA, "B内運土後－換算(&C)", kMnu_Block);
  b.Menu(kMnu_Hanny, "搬入ﾌﾞﾛｯｸ(&I)", kMnu_Edit);
  // Carry-in, carry-out and accumulation blocks all use the 訂正 variant of the triple.
  b.Three(kMnu_Hanny, kMnu_HIAdd, kMnu_HITei, kMnu_HIDel, "訂正(&C)");
  b.Menu(kMnu_Hansy, "搬出ﾌﾞﾛｯｸ(&O)", kMnu_Edit);
  b.Three(kMnu_Hansy, kMnu_HOAdd, kMnu_HOTei, kMnu_HODel, "訂正(&C)");
  b.Menu(kMnu_Sysek, "集積ﾌﾞﾛｯｸ(&A)", kMnu_Edit);
  b.Three(kMnu_Sysek, kMnu_SAdd, kMnu_STei, kMnu_SDel, "訂正(&C)");

  // 表示
  b.Menu(kMnu_Dsp, "表示(&V)", M);
  b.Menu(kMnu_DspDt, "表示ﾃﾞｰﾀ(&D)", kMnu_Dsp);
  // The only display layer that starts checked.
  b.Check(kMnu_DspK, "格子点(&L)", kMnu_DspDt, true);
  b.Check(kMnu_DspMB, "ﾒｯｼｭ－運土前(&M)", kMnu_DspDt);
  b.Check(kMnu_DspMU, "ﾒｯｼｭ内運土(&H)", kMnu_DspDt);
  b.Check(kMnu_DspMA, "ﾒｯｼｭ－運土後(&N)", kMnu_DspDt);
  b.Check(kMnu_DspBB, "ﾌﾞﾛｯｸ－運土前(&B)", kMnu_DspDt);
  b.Check(kMnu_DspBU, "ﾌﾞﾛｯｸ内運土(&K)", kMnu_DspDt);
  b.Check(kMnu_DspBA, "ﾌﾞﾛｯｸ－運土後(&C)", kMnu_DspDt);
  b.Check(kMnu_DspSU, "ﾌﾞﾛｯｸ間手動運土(&S)", kMnu_DspDt);
  b.Check(kMnu_DspTU, "ﾌﾞﾛｯｸ間自動運土(&Ａ)", kMnu_DspDt);
  b.Check(kMnu_DspC, "ｺﾝﾀ図(&O)", kMnu_DspDt);
  b.Item(kMnu_DspOp, "ｵﾌﾟｼｮﾝ(&O)", kMnu_Dsp);
  b.Item(kMnu_DspSo, "総括表(&G)", kMnu_Dsp);
  b.Separator(kN5, kMnu_Dsp);
  b.Item(kMnu_DspAl, "全表示(&A)", kMnu_Dsp);
  b.Item(kMnu_DspRl, "再表示(&S)", kMnu_Dsp);
  b.Item(kMnu_DspZI, "ｽﾞｰﾑｲﾝ(&E)", kMnu_Dsp);
  b.Item(kMnu_DspZO, "ｽﾞｰﾑｱｳﾄ(&R)", kMnu_Dsp);
  b.Item(kMnu_DspZIA, "領域拡大(&I)", kMnu_Dsp);
  b.Item(kMnu_DspZOA, "領域縮小(&U)", kMnu_Dsp);

  // CSV入力
  b.Menu(kMnu_CsvIn, "CSV入力(&I)", M);
  b.Item(kMnu_CIK, "格子点(&L)", kMnu_CsvIn);
  b.Item(kMnu_CID, "格子点-土層指定(&D)", kMnu_CsvIn);
  b.Menu(kMnu_CIM, "ﾒｯｼｭ(&M)", kMnu_CsvIn);
  b.Item(kMnu_CIMB, "M内運土前－地山(&M)", kMnu_CIM);
  b.Item(kMnu_CIMU, "M内運土前－換算(&H)", kMnu_CIM);
  b.Menu(kMnu_CIB, "ﾌﾞﾛｯｸ(&B)", kMnu_CsvIn);
  b.Item(kMnu_CIBB, "B内運土前－地山(&B)", kMnu_CIB);
  b.Item(kMnu_CIBU, "B内運土前－換算(&K)", kMnu_CIB);
  b.Item(kMnu_CIHI, "搬入ﾌﾞﾛｯｸ(&I)", kMnu_CsvIn);
  b.Item(kMnu_CIHO, "搬出ﾌﾞﾛｯｸ(&O)", kMnu_CsvIn);
  b.Item(kMnu_CIHS, "集積ﾌﾞﾛｯｸ(&C)", kMnu_CsvIn);
  b.Item(kMnu_CIKP, "工区境界点(&K)", kMnu_CsvIn);
  b.Item(kMnu_CIKL, "工区境界線(&N)", kMnu_CsvIn);
  b.Item(kMnu_CISP, "障害点(&S)", kMnu_CsvIn);
  b.Item(kMnu_CISL, "障害線(&T)", kMnu_CsvIn);
  b.Item(kMnu_CIU, "迂回点(&U)", kMnu_CsvIn);
  b.Item(kMnu_CIPP, "計画境界点(&P)", kMnu_CsvIn);
  b.Item(kMnu_CIPL, "計画境界線(&Q)", kMnu_CsvIn);

  // CSV出力
  b.Menu(kMnu_CsvOt, "CSV出力(&O)", M);
  b.Item(kMnu_COK, "格子点(&L)", kMnu_CsvOt);
  // Holds a submenu's name and caption plus the names of the three items (地山, 換算, 運搬中) that the
  // loop below puts under it.
  struct Triple {
    const char* menu;
    const char* caption;
    const char* j;
    const char* k;
    const char* u;
  };
  // Eight rows; the loop turns each into one Menu and three Items, so CSV output gains 32 entries
  // here.
  static constexpr Triple kTriples[] = {
      {kMnu_COMB, "ﾒｯｼｭ－運土前(&M)", kMnu_COMBJ, kMnu_COMBK, kMnu_COMBU},
      {kMnu_COMU, "ﾒｯｼｭ内運土(&H)", kMnu_COMUJ, kMnu_COMUK, kMnu_COMUU},
      {kMnu_COMA, "ﾒｯｼｭ－運土後(&N)", kMnu_COMAJ, kMnu_COMAK, kMnu_COMAU},
      {kMnu_COBB, "ﾌﾞﾛｯｸ－運土前(&B)", kMnu_COBBJ, kMnu_COBBK, kMnu_COBBU},
      {kMnu_COBU, "ﾌﾞﾛｯｸ内運土(&K)", kMnu_COBUJ, kMnu_COBUK, kMnu_COBUU},
      {kMnu_COBA, "ﾌﾞﾛｯｸ－運土後(&C)", kMnu_COBAJ, kMnu_COBAK, kMnu_COBAU},
      {kMnu_COS, "ﾌﾞﾛｯｸ間手動運土(&S)", kMnu_COSJ, kMnu_COSK, kMnu_COSU},
      {kMnu_COA, "ﾌﾞﾛｯｸ間自動運土(&Ａ)", kMnu_COAJ, kMnu_COAK, kMnu_COAU},
  };
  // Each submenu is appended before its three items, which keeps the parents-before-children
  // order.
  for (const Triple& t : kTriples) {
    b.Menu(t.menu, t.caption, kMnu_CsvOt);
    b.Item(t.j, "地山(&J)", t.menu);
    b.Item(t.k, "換算(&K)", t.menu);
    b.Item(t.u, "運搬中(&U)", t.menu);
  }
  b.Item(kMnu_COHI, "搬入ﾌﾞﾛｯｸ(&I)", kMnu_CsvOt);
  b.Item(kMnu_COHO, "搬出ﾌﾞﾛｯｸ(&O)", kMnu_CsvOt);
  b.Item(kMnu_COHS, "集積ﾌﾞﾛｯｸ(&R)", kMnu_CsvOt);
  b.Item(kMnu_COKP, "工区境界点(&Y)", kMnu_CsvOt);
  b.Item(kMnu_COKL, "工区境界線(&J)", kMnu_CsvOt);
  b.Item(kMnu_COSP, "障害点(&G)", kMnu_CsvOt);
  b.Item(kMnu_COSL, "障害線(&T)", kMnu_CsvOt);
  b.Item(kMnu_COU, "迂回点(&U)", kMnu_CsvOt);
  b.Item(kMnu_COPP, "計画境界点(&P)", kMnu_CsvOt);
  b.Item(kMnu_COPL, "計画境界線(&Q)", kMnu_CsvOt);

  // 条件設定
  b.Menu(kMnu_Env, "条件設定(&C)", M);
  b.Item(kMnu_EnvDo, "土層条件(&S)", kMnu_Env);
  b.Item(kMnu_EnvKe, "検討条件(&F)", kMnu_Env);
  b.Item(kMnu_EnvU, "保護条件(&U)", kMnu_Env);
  b.Item(kMnu_EnvB, "分類条件(&C)", kMnu_Env);
  b.Item(kMnu_EnvZ, "作図条件(&Z)", kMnu_Env);

  // 計算
  b.Menu(kMnu_Cal, "計算(&C)", M);
  b.Item(kMnu_CalMD, "ﾒｯｼｭ土量(&M)", kMnu_Cal);
  b.Item(kMnu_CalMU, "ﾒｯｼｭ内運土(&H)", kMnu_Cal);
  b.Item(kMnu_CalBT, "ﾌﾞﾛｯｸ集計(&T)", kMnu_Cal);
  b.Item(kMnu_CalBU, "ﾌﾞﾛｯｸ内運土(&K)", kMnu_Cal);
  b.Item(kMnu_CalSC, "手動運土計算(&S)", kMnu_Cal);
  // Hidden at design time, so of the three automatic-haul calculation items only 自動運土計算 starts
  // visible.
  b.Hidden(kMnu_CalDC, "自動運土計算-高速(&D)", kMnu_Cal);
  b.Item(kMnu_CalAC, "自動運土計算(&A)", kMnu_Cal);
  b.Hidden(kMnu_CalPC, "自動運土計算-高精度(&P)", kMnu_Cal);

  // 運土
  b.Menu(kMnu_Undo, "運土(&S)", M);
  b.Menu(kMnu_SyoP, "障害点(&O)", kMnu_Undo);
  // Obstacle points, detour points, section boundary points, plan boundary points and frame
  // placement use the move variant of the triple.
  b.Three(kMnu_SyoP, kMnu_SyoPA, kMnu_SyoPM, kMnu_SyoPD, "移動(&M)");
  b.Menu(kMnu_SyoL, "障害線(&L)", kMnu_Undo);
  // Line submenus have only add and delete, so they are built from two Items instead of Three.
  b.Item(kMnu_SyoLA, "追加(&A)", kMnu_SyoL);
  b.Item(kMnu_SyoLD, "削除(&D)", kMnu_SyoL);
  b.Menu(kMnu_UkaP, "迂回点(&D)", kMnu_Undo);
  b.Three(kMnu_UkaP, kMnu_UkaPA, kMnu_UkaPM, kMnu_UkaPD, "移動(&M)");
  b.Separator(kN6, kMnu_Undo);
  b.Item(kMnu_UndoG, "運土ｸﾞﾙｰﾌﾟ(&G)", kMnu_Undo);
  b.Menu(kMnu_UndoS, "運土指定(&S)", kMnu_Undo);
  b.Item(kMnu_UndoSA, "追加(&A)", kMnu_UndoS);
  b.Item(kMnu_UndoST, "訂正(&C)", kMnu_UndoS);
  // Delete is itself a submenu, not an item, holding single and multiple selection.
  b.Menu(kMnu_UndoSD, "削除(&D)", kMnu_UndoS);
  b.Item(kMnu_UndoSDS, "単一指定(&S)", kMnu_UndoSD);
  b.Item(kMnu_UndoSDP, "複数指定(&P)", kMnu_UndoSD);

  // 工区
  b.Menu(kMnu_Kouku, "工区(&A)", M);
  b.Menu(kMnu_KyoP, "工区境界点(&P)", kMnu_Kouku);
  b.Three(kMnu_KyoP, kMnu_KyoPA, kMnu_KyoPM, kMnu_KyoPD, "移動(&M)");
  b.Menu(kMnu_KyoL, "工区境界線(&L)", kMnu_Kouku);
  b.Item(kMnu_KyoLA, "追加(&A)", kMnu_KyoL);
  b.Item(kMnu_KyoLD, "削除(&D)", kMnu_KyoL);
  b.Menu(kMnu_KyoT, "工区登録(&R)", kMnu_Kouku);
  b.Item(kMnu_KyoTA, "追加(&A)", kMnu_KyoT);
  b.Item(kMnu_KyoTD, "削除(&D)", kMnu_KyoT);
  b.Item(kMnu_KyoTK, "確認(&K)", kMnu_KyoT);

  // 計画高
  b.Menu(kMnu_Kekak, "計画高(&P)", M);
  b.Menu(kMnu_KekP, "計画境界点(&P)", kMnu_Kekak);
  b.Three(kMnu_KekP, kMnu_KekPA, kMnu_KekPM, kMnu_KekPD, "移動(&M)");
  b.Menu(kMnu_KekL, "計画境界線(&L)", kMnu_Kekak);
  b.Item(kMnu_KekLA, "追加(&A)", kMnu_KekL);
  b.Item(kMnu_KekLD, "削除(&D)", kMnu_KekL);
  b.Menu(kMnu_KekS, "計画高設定(&S)", kMnu_Kekak);
  b.Item(kMnu_KekSK, "勾配指定モデル(&S)", kMnu_KekS);
  b.Item(kMnu_KekSS, "疑似水柱モデル(&W)", kMnu_KekS);
  b.Menu(kMnu_KekC, "計画高変更(&C)", kMnu_Kekak);
  b.Item(kMnu_KekCA, "絶対値指定(&A)", kMnu_KekC);
  b.Item(kMnu_KekCR, "相対値指定(&R)", kMnu_KekC);

  // 帳票設定
  b.Menu(kMnu_TSet, "帳票設定(&L)", M);
  b.Item(kMnu_TSetK, "格子点(&L)", kMnu_TSet);
  b.Item(kMnu_TSetM, "ﾒｯｼｭ土量(&M)", kMnu_TSet);
  b.Item(kMnu_TSetMU, "ﾒｯｼｭ内運土(&H)", kMnu_TSet);
  b.Item(kMnu_TSetB, "ﾌﾞﾛｯｸ土量(&B)", kMnu_TSet);
  b.Item(kMnu_TSetBU, "ﾌﾞﾛｯｸ内運土(&K)", kMnu_TSet);
  b.Item(kMnu_TSetTU, "ﾌﾞﾛｯｸ間運土(&A)", kMnu_TSet);
  b.Item(kMnu_TSetTBL, "地山変換土量(&J)", kMnu_TSet);

  // 図面設定
  b.Menu(kMnu_ZSet, "図面設定(&D)", M);
  b.Menu(kMnu_ZSetI, "枠配置(&P)", kMnu_ZSet);
  b.Three(kMnu_ZSetI, kMnu_ZAdd, kMnu_ZMov, kMnu_ZDel, "移動(&M)");
  b.Item(kMnu_ZSetK, "格子点(&L)", kMnu_ZSet);
  b.Item(kMnu_ZSetM, "ﾒｯｼｭ土量(&M)", kMnu_ZSet);
  b.Item(kMnu_ZSetMP, "ﾒｯｼｭ中心ﾌﾟﾛｯﾄ図(&P)", kMnu_ZSet);
  b.Item(kMnu_ZSetMU, "ﾒｯｼｭ内運土(&H)", kMnu_ZSet);
  b.Item(kMnu_ZSetB, "ﾌﾞﾛｯｸ土量(&B)", kMnu_ZSet);
  b.Item(kMnu_ZSetBP, "ﾌﾞﾛｯｸ中心ﾌﾟﾛｯﾄ図(&Q)", kMnu_ZSet);
  b.Item(kMnu_ZSetBU, "ﾌﾞﾛｯｸ内運土(&K)", kMnu_ZSet);
  b.Item(kMnu_ZSetTU, "ﾌﾞﾛｯｸ間運土(&A)", kMnu_ZSet);
  b.Item(kMnu_ZSetTBL, "ﾌﾞﾛｯｸ間運土一覧表(&T)", kMnu_ZSet);
  b.Item(kMnu_ZSetC, "切高図(&C)", kMnu_ZSet);
  b.Item(kMnu_ZSetV, "土量計算図(&V)", kMnu_ZSet);
  b.Item(kMnu_ZSetP, "ﾊﾟｰｽ図(&U)", kMnu_ZSet);
  b.Item(kMnu_ZSetCo, "ｺﾝﾀ図(&O)", kMnu_ZSet);
  b.Item(kMnu_ZSetTB, "地形分析図(&I)", kMnu_ZSet);

  // ｺﾝﾀ図
  b.Menu(kMnu_Cont, "ｺﾝﾀ図(&C)", M);
  b.Item(kMnu_ContE, "作図条件(&E)", kMnu_Cont);
  b.Item(kMnu_ContI, "標高・土質の記入/削除(&I)", kMnu_Cont);
  b.Item(kMnu_ContD, "記入位置の一括削除(&D)", kMnu_Cont);

  // ﾂｰﾙ
  b.Menu(kMnu_Tool, "ﾂｰﾙ(&T)", M);
  b.Item(kMnu_TKk, "計画高：0 削除(&P)", kMnu_Tool);
  b.Item(kMnu_TKg, "現況高：0 削除(&G)", kMnu_Tool);
  b.Item(kMnu_TKKk, "格子点間隔(&L)", kMnu_Tool);
  b.Item(kMnu_TDChg, "土量変更(&C)", kMnu_Tool);

  // ﾍﾙﾌﾟ
  b.Menu(kMnu_Help, "ﾍﾙﾌﾟ(&H)", M);
  b.Item(kMnu_HelpD, "ﾍﾙﾌﾟ(&H)", kMnu_Help);
  b.Item(kMnu_HelpV, "ﾊﾞｰｼﾞｮﾝ情報(&A)", kMnu_Help);
}

// Appends the contents of the four pop-up menus. The pop-ups themselves get no entry; their names
// only appear as the parent of their top-level items.
void BuildPopupMenus(Builder& b) {
  // 帳票設定
  const char* P1 = kPopupMenu1;
  b.Item(kK1, "格子点(&L)", P1);
  b.Item(kK2, "メッシュ土量(&M)", P1);
  b.Item(kK3, "メッシュ内運土(&H)", P1);
  b.Item(kK4, "ブロック土量(&B)", P1);
  b.Item(kK5, "ブロック内運土(&K)", P1);
  b.Item(kK6, "ブロック間運土(&A)", P1);
  b.Item(kKJ1, "地山変換土量(&J)", P1);

  // 図面設定
  const char* P2 = kPopupMenu2;
  b.Menu(kK14, "枠配置(&P)", P2);
  // Frame placement in the drawing pop-up uses the same move triple as 図面設定 in the menu bar, under
  // other names.
  b.Three(kK14, kK15, kK16, kK17, "移動(&M)");
  b.Item(kK7, "格子点標高図(&L)", P2);
  b.Item(kK8, "メッシュ土量図(&M)", P2);
  b.Item(kK23, "ﾒｯｼｭ中心ﾌﾟﾛｯﾄ図(&P)", P2);
  b.Item(kK9, "メッシュ内運土図(&H)", P2);
  b.Item(kK10, "ブロック土量図(&B)", P2);
  b.Item(kK24, "ﾌﾞﾛｯｸ中心ﾌﾟﾛｯﾄ図(&Q)", P2);
  b.Item(kK11, "ブロック内運土図(&K)", P2);
  b.Item(kK12, "ブロック間運土図(&A)", P2);
  b.Item(kK13, "ブロック間運土一覧表(&T)", P2);
  b.Item(kK18, "切高図(&C)", P2);
  b.Item(kV2, "土量計算図(&V)", P2);
  b.Item(kK19, "ﾊﾟｰｽ図(&U)", P2);
  b.Item(kK20, "ｺﾝﾀ図(&O)", P2);
  b.Item(kK22, "地形分析図(&I)", P2);

  // CSV入力
  const char* P3 = kPopupMenu3;
  // CSV-input pop-up items; their names differ from the kMnu_CI* names of the menu bar, so each
  // handler must be reachable through both.
  b.Item(kMenuItem1, "格子点(&L)", P3);
  b.Item(kMenuItem64, "格子点-土層指定", P3);
  b.Menu(kMenuItem2, "メッシュ(&M)", P3);
  b.Item(kMenuItem35, "M内運土前－地山(&M)", kMenuItem2);
  b.Item(kMenuItem36, "M内運土前－換算(&H)", kMenuItem2);
  b.Menu(kMenuItem3, "ブロック(&B)", P3);
  b.Item(kMenuItem37, "B内運土前－地山(&B)", kMenuItem3);
  b.Item(kMenuItem38, "B内運土前－換算(&K)", kMenuItem3);
  b.Item(kMenuItem4, "搬入ブロック(&I)", P3);
  b.Item(kMenuItem5, "搬出ブロック(&O)", P3);
  b.Item(kMenuItem6, "集積ブロック(&C)", P3);
  b.Item(kMenuItem7, "工区境界点(&K)", P3);
  b.Item(kMenuItem8, "工区境界線(&N)", P3);
  b.Item(kMenuItem9, "障害点(&S)", P3);
  b.Item(kMenuItem10, "障害線(&T)", P3);
  b.Item(kMenuItem11, "迂回点(&U)", P3);
  b.Item(kMenuItem12, "計画境界点(&P)", P3);
  b.Item(kMenuItem13, "計画境界線(&Q)", P3);

  // CSV出力
  const char* P4 = kPopupMenu4;
  b.Item(kMenuItem14, "格子点(&L)", P4);
  // The same layout as the Triple in BuildMainMenu, declared separately because each is local to
  // its function.
  struct Triple {
    const char* menu;
    const char* caption;
    const char* j;
    const char* k;
    const char* u;
  };
  // The same eight captions as the menu bar's CSV output, mapped to the kMenuItem names. Submenus
  // are appended directly under P4.
  static constexpr Triple kTriples[] = {
      {kMenuItem15, "ﾒｯｼｭ－運土前(&M)", kMenuItem40, kMenuItem41, kMenuItem42},
      {kMenuItem29, "ﾒｯｼｭ内運土(&H)", kMenuItem43, kMenuItem44, kMenuItem45},
      {kMenuItem30, "ﾒｯｼｭ－運土後(&N)", kMenuItem46, kMenuItem47, kMenuItem48},
      {kMenuItem16, "ﾌﾞﾛｯｸ－運土前(&B)", kMenuItem49, kMenuItem50, kMenuItem51},
      {kMenuItem31, "ﾌﾞﾛｯｸ内運土(&K)", kMenuItem52, kMenuItem53, kMenuItem54},
      {kMenuItem32, "ﾌﾞﾛｯｸ－運土後(&C)", kMenuItem55, kMenuItem56, kMenuItem57},
      {kMenuItem27, "ﾌﾞﾛｯｸ間手動運土(&S)", kMenuItem58, kMenuItem59, kMenuItem60},
      {kMenuItem28, "ﾌﾞﾛｯｸ間自動運土(&Ａ)", kMenuItem61, kMenuItem62, kMenuItem63},
  };
  for (const Triple& t : kTriples) {
    b.Menu(t.menu, t.caption, P4);
    b.Item(t.j, "地山(&J)", t.menu);
    b.Item(t.k, "換算(&K)", t.menu);
    b.Item(t.u, "運搬中(&U)", t.menu);
  }
  b.Item(kMenuItem17, "搬入ブロック(&I)", P4);
  b.Item(kMenuItem18, "搬出ブロック(&O)", P4);
  b.Item(kMenuItem19, "集積ブロック(&R)", P4);
  b.Item(kMenuItem20, "工区境界点(&Y)", P4);
  b.Item(kMenuItem21, "工区境界線(&J)", P4);
  b.Item(kMenuItem22, "障害点(&G)", P4);
  b.Item(kMenuItem23, "障害線(&T)", P4);
  b.Item(kMenuItem24, "迂回点(&U)", P4);
  b.Item(kMenuItem25, "計画境界点(&P)", P4);
  b.Item(kMenuItem26, "計画境界線(&Q)", P4);
}

}  // namespace

// The immediately invoked lambda fills the function-local static. C++ runs that initialisation
// once, even if the first callers arrive concurrently. Every call returns a reference to the same
// vector: main-menu entries first, then the pop-up contents.
const std::vector<MenuEntry>& MenuEntries() {
  static const std::vector<MenuEntry> entries = [] {
    std::vector<MenuEntry> out;
    Builder b(out);
    BuildMainMenu(b);
    BuildPopupMenus(b);
    return out;
  }();
  return entries;
}

// Static table in left-to-right order. Picture buttons have an empty caption; the four move
// buttons show an arrow and help shows ？.
const std::vector<ToolButtonEntry>& ToolButtons() {
  static const std::vector<ToolButtonEntry> buttons{
      {kSpd_New, "新規", ""},
      {kSpd_Open, "開く", ""},
      {kSpd_Save, "上書き保存", ""},
      {kSpeedButton1, "標準のﾌﾟﾘﾝﾀｰを設定", ""},
      {kSpd_Zin, "ｽﾞｰﾑｲﾝ", ""},
      {kSpd_Zout, "ｽﾞｰﾑｱｳﾄ", ""},
      {kSpd_Zin2, "領域拡大", ""},
      {kSpd_Zout2, "領域縮小", ""},
      {kSpd_All, "全表示", ""},
      {kSpd_Left, "左移動", "←"},
      {kSpd_Right, "右移動", "→"},
      {kSpd_Up, "上移動", "↑"},
      {kSpd_Down, "下移動", "↓"},
      {kSpd_Cin, "CSV入力", ""},
      {kSpd_Cout, "CSV出力", ""},
      {kSpd_Print, "帳票設定", ""},
      {kSpd_Plot, "図面設定", ""},
      {kSpd_Help, "ﾍﾙﾌﾟ", "？"},
  };
  return buttons;
}

// Compares by string content with strcmp, so any equal string matches, not only the kSpd_ pointer
// itself. buttonName must not be null because strcmp receives it directly.
const char* PopupOfToolButton(const char* buttonName) {
  if (std::strcmp(buttonName, kSpd_Cin) == 0) return kPopupMenu3;
  if (std::strcmp(buttonName, kSpd_Cout) == 0) return kPopupMenu4;
  if (std::strcmp(buttonName, kSpd_Print) == 0) return kPopupMenu1;
  if (std::strcmp(buttonName, kSpd_Plot) == 0) return kPopupMenu2;
  // Any other button, such as the zoom or move buttons, opens no pop-up.
  return nullptr;
}

}  // namespace brasko
