#include "brasko/app/MenuTree.h"

#include <cstring>

namespace brasko {

namespace {

using K = MenuEntryKind;

class Builder {
 public:
  explicit Builder(std::vector<MenuEntry>& out) : out_(out) {}
  void Menu(const char* name, const char* caption, const char* parent) {
    out_.push_back(MenuEntry{name, caption, parent, K::Menu});
  }
  void Item(const char* name, const char* caption, const char* parent) {
    out_.push_back(MenuEntry{name, caption, parent, K::Item});
  }
  void Check(const char* name, const char* caption, const char* parent, bool checked = false) {
    out_.push_back(MenuEntry{name, caption, parent, K::Item, true, checked});
  }
  void Hidden(const char* name, const char* caption, const char* parent) {
    out_.push_back(MenuEntry{name, caption, parent, K::Item, false, false, false});
  }
  void Separator(const char* name, const char* parent, bool visible = true) {
    out_.push_back(MenuEntry{name, "", parent, K::Separator, false, false, visible});
  }
  // Three items 追加 / 移動 or 訂正 / 削除 under a submenu.
  void Three(const char* parent, const char* a, const char* b, const char* c, const char* middle) {
    Item(a, "追加(&A)", parent);
    Item(b, middle, parent);
    Item(c, "削除(&D)", parent);
  }

 private:
  std::vector<MenuEntry>& out_;
};

void BuildMainMenu(Builder& b) {
  const char* M = kMainMenu;
  // ﾌｧｲﾙ
  b.Menu("Mnu_File", "ﾌｧｲﾙ(&F)", M);
  b.Item("Mnu_New", "新規(&N)", "Mnu_File");
  b.Item("Mnu_Open", "開く(&O)", "Mnu_File");
  b.Item("Mnu_ConR", "条件読み込み(&E)", "Mnu_File");
  b.Separator("N1", "Mnu_File");
  b.Item("Mnu_Save", "上書き保存(&S)", "Mnu_File");
  b.Item("Mnu_NSave", "ﾌｧｲﾙ名を付けて保存(&A)", "Mnu_File");
  b.Separator("N2", "Mnu_File");
  b.Item("Mnu_PrSet", "標準のﾌﾟﾘﾝﾀｰを設定(&R)", "Mnu_File");
  b.Separator("N3", "Mnu_File");
  for (const char* f : {"F1", "F2", "F3", "F4", "F5"}) b.Hidden(f, "", "Mnu_File");
  b.Separator("N4", "Mnu_File", false);
  b.Item("Mnu_End", "終了(&X)", "Mnu_File");

  // 編集
  b.Menu("Mnu_Edit", "編集(&E)", M);
  b.Menu("Mnu_Koshi", "格子点(&L)", "Mnu_Edit");
  b.Item("Mnu_KAdd", "追加(&A)", "Mnu_Koshi");
  b.Item("Mnu_KTei", "訂正(&C)", "Mnu_Koshi");
  b.Item("Mnu_KDel", "削除(&D)", "Mnu_Koshi");
  b.Menu("Mnu_Mesh", "ﾒｯｼｭ(&M)", "Mnu_Edit");
  b.Item("Mnu_MB", "M内運土前－地山(&M)", "Mnu_Mesh");
  b.Item("Mnu_MU", "M内運土前－換算(&H)", "Mnu_Mesh");
  b.Item("Mnu_MA", "M内運土後－換算(&N)", "Mnu_Mesh");
  b.Menu("Mnu_Block", "ﾌﾞﾛｯｸ(&B)", "Mnu_Edit");
  b.Item("Mnu_BB", "B内運土前－地山(&B)", "Mnu_Block");
  b.Item("Mnu_BU", "B内運土前－換算(&K)", "Mnu_Block");
  b.Item("Mnu_BA", "B内運土後－換算(&C)", "Mnu_Block");
  b.Menu("Mnu_Hanny", "搬入ﾌﾞﾛｯｸ(&I)", "Mnu_Edit");
  b.Three("Mnu_Hanny", "Mnu_HIAdd", "Mnu_HITei", "Mnu_HIDel", "訂正(&C)");
  b.Menu("Mnu_Hansy", "搬出ﾌﾞﾛｯｸ(&O)", "Mnu_Edit");
  b.Three("Mnu_Hansy", "Mnu_HOAdd", "Mnu_HOTei", "Mnu_HODel", "訂正(&C)");
  b.Menu("Mnu_Sysek", "集積ﾌﾞﾛｯｸ(&A)", "Mnu_Edit");
  b.Three("Mnu_Sysek", "Mnu_SAdd", "Mnu_STei", "Mnu_SDel", "訂正(&C)");

  // 表示
  b.Menu("Mnu_Dsp", "表示(&V)", M);
  b.Menu("Mnu_DspDt", "表示ﾃﾞｰﾀ(&D)", "Mnu_Dsp");
  b.Check("Mnu_DspK", "格子点(&L)", "Mnu_DspDt", true);
  b.Check("Mnu_DspMB", "ﾒｯｼｭ－運土前(&M)", "Mnu_DspDt");
  b.Check("Mnu_DspMU", "ﾒｯｼｭ内運土(&H)", "Mnu_DspDt");
  b.Check("Mnu_DspMA", "ﾒｯｼｭ－運土後(&N)", "Mnu_DspDt");
  b.Check("Mnu_DspBB", "ﾌﾞﾛｯｸ－運土前(&B)", "Mnu_DspDt");
  b.Check("Mnu_DspBU", "ﾌﾞﾛｯｸ内運土(&K)", "Mnu_DspDt");
  b.Check("Mnu_DspBA", "ﾌﾞﾛｯｸ－運土後(&C)", "Mnu_DspDt");
  b.Check("Mnu_DspSU", "ﾌﾞﾛｯｸ間手動運土(&S)", "Mnu_DspDt");
  b.Check("Mnu_DspTU", "ﾌﾞﾛｯｸ間自動運土(&Ａ)", "Mnu_DspDt");
  b.Check("Mnu_DspC", "ｺﾝﾀ図(&O)", "Mnu_DspDt");
  b.Item("Mnu_DspOp", "ｵﾌﾟｼｮﾝ(&O)", "Mnu_Dsp");
  b.Item("Mnu_DspSo", "総括表(&G)", "Mnu_Dsp");
  b.Separator("N5", "Mnu_Dsp");
  b.Item("Mnu_DspAl", "全表示(&A)", "Mnu_Dsp");
  b.Item("Mnu_DspRl", "再表示(&S)", "Mnu_Dsp");
  b.Item("Mnu_DspZI", "ｽﾞｰﾑｲﾝ(&E)", "Mnu_Dsp");
  b.Item("Mnu_DspZO", "ｽﾞｰﾑｱｳﾄ(&R)", "Mnu_Dsp");
  b.Item("Mnu_DspZIA", "領域拡大(&I)", "Mnu_Dsp");
  b.Item("Mnu_DspZOA", "領域縮小(&U)", "Mnu_Dsp");

  // CSV入力
  b.Menu("Mnu_CsvIn", "CSV入力(&I)", M);
  b.Item("Mnu_CIK", "格子点(&L)", "Mnu_CsvIn");
  b.Item("Mnu_CID", "格子点-土層指定(&D)", "Mnu_CsvIn");
  b.Menu("Mnu_CIM", "ﾒｯｼｭ(&M)", "Mnu_CsvIn");
  b.Item("Mnu_CIMB", "M内運土前－地山(&M)", "Mnu_CIM");
  b.Item("Mnu_CIMU", "M内運土前－換算(&H)", "Mnu_CIM");
  b.Menu("Mnu_CIB", "ﾌﾞﾛｯｸ(&B)", "Mnu_CsvIn");
  b.Item("Mnu_CIBB", "B内運土前－地山(&B)", "Mnu_CIB");
  b.Item("Mnu_CIBU", "B内運土前－換算(&K)", "Mnu_CIB");
  b.Item("Mnu_CIHI", "搬入ﾌﾞﾛｯｸ(&I)", "Mnu_CsvIn");
  b.Item("Mnu_CIHO", "搬出ﾌﾞﾛｯｸ(&O)", "Mnu_CsvIn");
  b.Item("Mnu_CIHS", "集積ﾌﾞﾛｯｸ(&C)", "Mnu_CsvIn");
  b.Item("Mnu_CIKP", "工区境界点(&K)", "Mnu_CsvIn");
  b.Item("Mnu_CIKL", "工区境界線(&N)", "Mnu_CsvIn");
  b.Item("Mnu_CISP", "障害点(&S)", "Mnu_CsvIn");
  b.Item("Mnu_CISL", "障害線(&T)", "Mnu_CsvIn");
  b.Item("Mnu_CIU", "迂回点(&U)", "Mnu_CsvIn");
  b.Item("Mnu_CIPP", "計画境界点(&P)", "Mnu_CsvIn");
  b.Item("Mnu_CIPL", "計画境界線(&Q)", "Mnu_CsvIn");

  // CSV出力
  b.Menu("Mnu_CsvOt", "CSV出力(&O)", M);
  b.Item("Mnu_COK", "格子点(&L)", "Mnu_CsvOt");
  struct Triple {
    const char* menu;
    const char* caption;
    const char* j;
    const char* k;
    const char* u;
  };
  static constexpr Triple kTriples[] = {
      {"Mnu_COMB", "ﾒｯｼｭ－運土前(&M)", "Mnu_COMBJ", "Mnu_COMBK", "Mnu_COMBU"},
      {"Mnu_COMU", "ﾒｯｼｭ内運土(&H)", "Mnu_COMUJ", "Mnu_COMUK", "Mnu_COMUU"},
      {"Mnu_COMA", "ﾒｯｼｭ－運土後(&N)", "Mnu_COMAJ", "Mnu_COMAK", "Mnu_COMAU"},
      {"Mnu_COBB", "ﾌﾞﾛｯｸ－運土前(&B)", "Mnu_COBBJ", "Mnu_COBBK", "Mnu_COBBU"},
      {"Mnu_COBU", "ﾌﾞﾛｯｸ内運土(&K)", "Mnu_COBUJ", "Mnu_COBUK", "Mnu_COBUU"},
      {"Mnu_COBA", "ﾌﾞﾛｯｸ－運土後(&C)", "Mnu_COBAJ", "Mnu_COBAK", "Mnu_COBAU"},
      {"Mnu_COS", "ﾌﾞﾛｯｸ間手動運土(&S)", "Mnu_COSJ", "Mnu_COSK", "Mnu_COSU"},
      {"Mnu_COA", "ﾌﾞﾛｯｸ間自動運土(&Ａ)", "Mnu_COAJ", "Mnu_COAK", "Mnu_COAU"},
  };
  for (const Triple& t : kTriples) {
    b.Menu(t.menu, t.caption, "Mnu_CsvOt");
    b.Item(t.j, "地山(&J)", t.menu);
    b.Item(t.k, "換算(&K)", t.menu);
    b.Item(t.u, "運搬中(&U)", t.menu);
  }
  b.Item("Mnu_COHI", "搬入ﾌﾞﾛｯｸ(&I)", "Mnu_CsvOt");
  b.Item("Mnu_COHO", "搬出ﾌﾞﾛｯｸ(&O)", "Mnu_CsvOt");
  b.Item("Mnu_COHS", "集積ﾌﾞﾛｯｸ(&R)", "Mnu_CsvOt");
  b.Item("Mnu_COKP", "工区境界点(&Y)", "Mnu_CsvOt");
  b.Item("Mnu_COKL", "工区境界線(&J)", "Mnu_CsvOt");
  b.Item("Mnu_COSP", "障害点(&G)", "Mnu_CsvOt");
  b.Item("Mnu_COSL", "障害線(&T)", "Mnu_CsvOt");
  b.Item("Mnu_COU", "迂回点(&U)", "Mnu_CsvOt");
  b.Item("Mnu_COPP", "計画境界点(&P)", "Mnu_CsvOt");
  b.Item("Mnu_COPL", "計画境界線(&Q)", "Mnu_CsvOt");

  // 条件設定
  b.Menu("Mnu_Env", "条件設定(&C)", M);
  b.Item("Mnu_EnvDo", "土層条件(&S)", "Mnu_Env");
  b.Item("Mnu_EnvKe", "検討条件(&F)", "Mnu_Env");
  b.Item("Mnu_EnvU", "保護条件(&U)", "Mnu_Env");
  b.Item("Mnu_EnvB", "分類条件(&C)", "Mnu_Env");
  b.Item("Mnu_EnvZ", "作図条件(&Z)", "Mnu_Env");

  // 計算
  b.Menu("Mnu_Cal", "計算(&C)", M);
  b.Item("Mnu_CalMD", "ﾒｯｼｭ土量(&M)", "Mnu_Cal");
  b.Item("Mnu_CalMU", "ﾒｯｼｭ内運土(&H)", "Mnu_Cal");
  b.Item("Mnu_CalBT", "ﾌﾞﾛｯｸ集計(&T)", "Mnu_Cal");
  b.Item("Mnu_CalBU", "ﾌﾞﾛｯｸ内運土(&K)", "Mnu_Cal");
  b.Item("Mnu_CalSC", "手動運土計算(&S)", "Mnu_Cal");
  b.Hidden("Mnu_CalDC", "自動運土計算-高速(&D)", "Mnu_Cal");
  b.Item("Mnu_CalAC", "自動運土計算(&A)", "Mnu_Cal");
  b.Hidden("Mnu_CalPC", "自動運土計算-高精度(&P)", "Mnu_Cal");

  // 運土
  b.Menu("Mnu_Undo", "運土(&S)", M);
  b.Menu("Mnu_SyoP", "障害点(&O)", "Mnu_Undo");
  b.Three("Mnu_SyoP", "Mnu_SyoPA", "Mnu_SyoPM", "Mnu_SyoPD", "移動(&M)");
  b.Menu("Mnu_SyoL", "障害線(&L)", "Mnu_Undo");
  b.Item("Mnu_SyoLA", "追加(&A)", "Mnu_SyoL");
  b.Item("Mnu_SyoLD", "削除(&D)", "Mnu_SyoL");
  b.Menu("Mnu_UkaP", "迂回点(&D)", "Mnu_Undo");
  b.Three("Mnu_UkaP", "Mnu_UkaPA", "Mnu_UkaPM", "Mnu_UkaPD", "移動(&M)");
  b.Separator("N6", "Mnu_Undo");
  b.Item("Mnu_UndoG", "運土ｸﾞﾙｰﾌﾟ(&G)", "Mnu_Undo");
  b.Menu("Mnu_UndoS", "運土指定(&S)", "Mnu_Undo");
  b.Item("Mnu_UndoSA", "追加(&A)", "Mnu_UndoS");
  b.Item("Mnu_UndoST", "訂正(&C)", "Mnu_UndoS");
  b.Menu("Mnu_UndoSD", "削除(&D)", "Mnu_UndoS");
  b.Item("Mnu_UndoSDS", "単一指定(&S)", "Mnu_UndoSD");
  b.Item("Mnu_UndoSDP", "複数指定(&P)", "Mnu_UndoSD");

  // 工区
  b.Menu("Mnu_Kouku", "工区(&A)", M);
  b.Menu("Mnu_KyoP", "工区境界点(&P)", "Mnu_Kouku");
  b.Three("Mnu_KyoP", "Mnu_KyoPA", "Mnu_KyoPM", "Mnu_KyoPD", "移動(&M)");
  b.Menu("Mnu_KyoL", "工区境界線(&L)", "Mnu_Kouku");
  b.Item("Mnu_KyoLA", "追加(&A)", "Mnu_KyoL");
  b.Item("Mnu_KyoLD", "削除(&D)", "Mnu_KyoL");
  b.Menu("Mnu_KyoT", "工区登録(&R)", "Mnu_Kouku");
  b.Item("Mnu_KyoTA", "追加(&A)", "Mnu_KyoT");
  b.Item("Mnu_KyoTD", "削除(&D)", "Mnu_KyoT");
  b.Item("Mnu_KyoTK", "確認(&K)", "Mnu_KyoT");

  // 計画高
  b.Menu("Mnu_Kekak", "計画高(&P)", M);
  b.Menu("Mnu_KekP", "計画境界点(&P)", "Mnu_Kekak");
  b.Three("Mnu_KekP", "Mnu_KekPA", "Mnu_KekPM", "Mnu_KekPD", "移動(&M)");
  b.Menu("Mnu_KekL", "計画境界線(&L)", "Mnu_Kekak");
  b.Item("Mnu_KekLA", "追加(&A)", "Mnu_KekL");
  b.Item("Mnu_KekLD", "削除(&D)", "Mnu_KekL");
  b.Menu("Mnu_KekS", "計画高設定(&S)", "Mnu_Kekak");
  b.Item("Mnu_KekSK", "勾配指定モデル(&S)", "Mnu_KekS");
  b.Item("Mnu_KekSS", "疑似水柱モデル(&W)", "Mnu_KekS");
  b.Menu("Mnu_KekC", "計画高変更(&C)", "Mnu_Kekak");
  b.Item("Mnu_KekCA", "絶対値指定(&A)", "Mnu_KekC");
  b.Item("Mnu_KekCR", "相対値指定(&R)", "Mnu_KekC");

  // 帳票設定
  b.Menu("Mnu_TSet", "帳票設定(&L)", M);
  b.Item("Mnu_TSetK", "格子点(&L)", "Mnu_TSet");
  b.Item("Mnu_TSetM", "ﾒｯｼｭ土量(&M)", "Mnu_TSet");
  b.Item("Mnu_TSetMU", "ﾒｯｼｭ内運土(&H)", "Mnu_TSet");
  b.Item("Mnu_TSetB", "ﾌﾞﾛｯｸ土量(&B)", "Mnu_TSet");
  b.Item("Mnu_TSetBU", "ﾌﾞﾛｯｸ内運土(&K)", "Mnu_TSet");
  b.Item("Mnu_TSetTU", "ﾌﾞﾛｯｸ間運土(&A)", "Mnu_TSet");
  b.Item("Mnu_TSetTBL", "地山変換土量(&J)", "Mnu_TSet");

  // 図面設定
  b.Menu("Mnu_ZSet", "図面設定(&D)", M);
  b.Menu("Mnu_ZSetI", "枠配置(&P)", "Mnu_ZSet");
  b.Three("Mnu_ZSetI", "Mnu_ZAdd", "Mnu_ZMov", "Mnu_ZDel", "移動(&M)");
  b.Item("Mnu_ZSetK", "格子点(&L)", "Mnu_ZSet");
  b.Item("Mnu_ZSetM", "ﾒｯｼｭ土量(&M)", "Mnu_ZSet");
  b.Item("Mnu_ZSetMP", "ﾒｯｼｭ中心ﾌﾟﾛｯﾄ図(&P)", "Mnu_ZSet");
  b.Item("Mnu_ZSetMU", "ﾒｯｼｭ内運土(&H)", "Mnu_ZSet");
  b.Item("Mnu_ZSetB", "ﾌﾞﾛｯｸ土量(&B)", "Mnu_ZSet");
  b.Item("Mnu_ZSetBP", "ﾌﾞﾛｯｸ中心ﾌﾟﾛｯﾄ図(&Q)", "Mnu_ZSet");
  b.Item("Mnu_ZSetBU", "ﾌﾞﾛｯｸ内運土(&K)", "Mnu_ZSet");
  b.Item("Mnu_ZSetTU", "ﾌﾞﾛｯｸ間運土(&A)", "Mnu_ZSet");
  b.Item("Mnu_ZSetTBL", "ﾌﾞﾛｯｸ間運土一覧表(&T)", "Mnu_ZSet");
  b.Item("Mnu_ZSetC", "切高図(&C)", "Mnu_ZSet");
  b.Item("Mnu_ZSetV", "土量計算図(&V)", "Mnu_ZSet");
  b.Item("Mnu_ZSetP", "ﾊﾟｰｽ図(&U)", "Mnu_ZSet");
  b.Item("Mnu_ZSetCo", "ｺﾝﾀ図(&O)", "Mnu_ZSet");
  b.Item("Mnu_ZSetTB", "地形分析図(&I)", "Mnu_ZSet");

  // ｺﾝﾀ図
  b.Menu("Mnu_Cont", "ｺﾝﾀ図(&C)", M);
  b.Item("Mnu_ContE", "作図条件(&E)", "Mnu_Cont");
  b.Item("Mnu_ContI", "標高・土質の記入/削除(&I)", "Mnu_Cont");
  b.Item("Mnu_ContD", "記入位置の一括削除(&D)", "Mnu_Cont");

  // ﾂｰﾙ
  b.Menu("Mnu_Tool", "ﾂｰﾙ(&T)", M);
  b.Item("Mnu_TKk", "計画高：0 削除(&P)", "Mnu_Tool");
  b.Item("Mnu_TKg", "現況高：0 削除(&G)", "Mnu_Tool");
  b.Item("Mnu_TKKk", "格子点間隔(&L)", "Mnu_Tool");
  b.Item("Mnu_TDChg", "土量変更(&C)", "Mnu_Tool");

  // ﾍﾙﾌﾟ
  b.Menu("Mnu_Help", "ﾍﾙﾌﾟ(&H)", M);
  b.Item("Mnu_HelpD", "ﾍﾙﾌﾟ(&H)", "Mnu_Help");
  b.Item("Mnu_HelpV", "ﾊﾞｰｼﾞｮﾝ情報(&A)", "Mnu_Help");
}

void BuildPopupMenus(Builder& b) {
  // 帳票設定
  const char* P1 = "PopupMenu1";
  b.Item("K1", "格子点(&L)", P1);
  b.Item("K2", "メッシュ土量(&M)", P1);
  b.Item("K3", "メッシュ内運土(&H)", P1);
  b.Item("K4", "ブロック土量(&B)", P1);
  b.Item("K5", "ブロック内運土(&K)", P1);
  b.Item("K6", "ブロック間運土(&A)", P1);
  b.Item("KJ1", "地山変換土量(&J)", P1);

  // 図面設定
  const char* P2 = "PopupMenu2";
  b.Menu("K14", "枠配置(&P)", P2);
  b.Three("K14", "K15", "K16", "K17", "移動(&M)");
  b.Item("K7", "格子点標高図(&L)", P2);
  b.Item("K8", "メッシュ土量図(&M)", P2);
  b.Item("K23", "ﾒｯｼｭ中心ﾌﾟﾛｯﾄ図(&P)", P2);
  b.Item("K9", "メッシュ内運土図(&H)", P2);
  b.Item("K10", "ブロック土量図(&B)", P2);
  b.Item("K24", "ﾌﾞﾛｯｸ中心ﾌﾟﾛｯﾄ図(&Q)", P2);
  b.Item("K11", "ブロック内運土図(&K)", P2);
  b.Item("K12", "ブロック間運土図(&A)", P2);
  b.Item("K13", "ブロック間運土一覧表(&T)", P2);
  b.Item("K18", "切高図(&C)", P2);
  b.Item("V2", "土量計算図(&V)", P2);
  b.Item("K19", "ﾊﾟｰｽ図(&U)", P2);
  b.Item("K20", "ｺﾝﾀ図(&O)", P2);
  b.Item("K22", "地形分析図(&I)", P2);

  // CSV入力
  const char* P3 = "PopupMenu3";
  b.Item("MenuItem1", "格子点(&L)", P3);
  b.Item("MenuItem64", "格子点-土層指定", P3);
  b.Menu("MenuItem2", "メッシュ(&M)", P3);
  b.Item("MenuItem35", "M内運土前－地山(&M)", "MenuItem2");
  b.Item("MenuItem36", "M内運土前－換算(&H)", "MenuItem2");
  b.Menu("MenuItem3", "ブロック(&B)", P3);
  b.Item("MenuItem37", "B内運土前－地山(&B)", "MenuItem3");
  b.Item("MenuItem38", "B内運土前－換算(&K)", "MenuItem3");
  b.Item("MenuItem4", "搬入ブロック(&I)", P3);
  b.Item("MenuItem5", "搬出ブロック(&O)", P3);
  b.Item("MenuItem6", "集積ブロック(&C)", P3);
  b.Item("MenuItem7", "工区境界点(&K)", P3);
  b.Item("MenuItem8", "工区境界線(&N)", P3);
  b.Item("MenuItem9", "障害点(&S)", P3);
  b.Item("MenuItem10", "障害線(&T)", P3);
  b.Item("MenuItem11", "迂回点(&U)", P3);
  b.Item("MenuItem12", "計画境界点(&P)", P3);
  b.Item("MenuItem13", "計画境界線(&Q)", P3);

  // CSV出力
  const char* P4 = "PopupMenu4";
  b.Item("MenuItem14", "格子点(&L)", P4);
  struct Triple {
    const char* menu;
    const char* caption;
    const char* j;
    const char* k;
    const char* u;
  };
  static constexpr Triple kTriples[] = {
      {"MenuItem15", "ﾒｯｼｭ－運土前(&M)", "MenuItem40", "MenuItem41", "MenuItem42"},
      {"MenuItem29", "ﾒｯｼｭ内運土(&H)", "MenuItem43", "MenuItem44", "MenuItem45"},
      {"MenuItem30", "ﾒｯｼｭ－運土後(&N)", "MenuItem46", "MenuItem47", "MenuItem48"},
      {"MenuItem16", "ﾌﾞﾛｯｸ－運土前(&B)", "MenuItem49", "MenuItem50", "MenuItem51"},
      {"MenuItem31", "ﾌﾞﾛｯｸ内運土(&K)", "MenuItem52", "MenuItem53", "MenuItem54"},
      {"MenuItem32", "ﾌﾞﾛｯｸ－運土後(&C)", "MenuItem55", "MenuItem56", "MenuItem57"},
      {"MenuItem27", "ﾌﾞﾛｯｸ間手動運土(&S)", "MenuItem58", "MenuItem59", "MenuItem60"},
      {"MenuItem28", "ﾌﾞﾛｯｸ間自動運土(&Ａ)", "MenuItem61", "MenuItem62", "MenuItem63"},
  };
  for (const Triple& t : kTriples) {
    b.Menu(t.menu, t.caption, P4);
    b.Item(t.j, "地山(&J)", t.menu);
    b.Item(t.k, "換算(&K)", t.menu);
    b.Item(t.u, "運搬中(&U)", t.menu);
  }
  b.Item("MenuItem17", "搬入ブロック(&I)", P4);
  b.Item("MenuItem18", "搬出ブロック(&O)", P4);
  b.Item("MenuItem19", "集積ブロック(&R)", P4);
  b.Item("MenuItem20", "工区境界点(&Y)", P4);
  b.Item("MenuItem21", "工区境界線(&J)", P4);
  b.Item("MenuItem22", "障害点(&G)", P4);
  b.Item("MenuItem23", "障害線(&T)", P4);
  b.Item("MenuItem24", "迂回点(&U)", P4);
  b.Item("MenuItem25", "計画境界点(&P)", P4);
  b.Item("MenuItem26", "計画境界線(&Q)", P4);
}

}  // namespace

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

const std::vector<ToolButtonEntry>& ToolButtons() {
  static const std::vector<ToolButtonEntry> buttons{
      {"Spd_New", "新規", ""},
      {"Spd_Open", "開く", ""},
      {"Spd_Save", "上書き保存", ""},
      {"SpeedButton1", "標準のﾌﾟﾘﾝﾀｰを設定", ""},
      {"Spd_Zin", "ｽﾞｰﾑｲﾝ", ""},
      {"Spd_Zout", "ｽﾞｰﾑｱｳﾄ", ""},
      {"Spd_Zin2", "領域拡大", ""},
      {"Spd_Zout2", "領域縮小", ""},
      {"Spd_All", "全表示", ""},
      {"Spd_Left", "左移動", "←"},
      {"Spd_Right", "右移動", "→"},
      {"Spd_Up", "上移動", "↑"},
      {"Spd_Down", "下移動", "↓"},
      {"Spd_Cin", "CSV入力", ""},
      {"Spd_Cout", "CSV出力", ""},
      {"Spd_Print", "帳票設定", ""},
      {"Spd_Plot", "図面設定", ""},
      {"Spd_Help", "ﾍﾙﾌﾟ", "？"},
  };
  return buttons;
}

const char* PopupOfToolButton(const char* buttonName) {
  if (std::strcmp(buttonName, "Spd_Cin") == 0) return "PopupMenu3";
  if (std::strcmp(buttonName, "Spd_Cout") == 0) return "PopupMenu4";
  if (std::strcmp(buttonName, "Spd_Print") == 0) return "PopupMenu1";
  if (std::strcmp(buttonName, "Spd_Plot") == 0) return "PopupMenu2";
  return nullptr;
}

}  // namespace brasko
