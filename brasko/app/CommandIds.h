// The component names of the main window's commands: the menu bar, its
// menus and items, the four pop-up menus of the tool bar and their items,
// the tool buttons and the section box. Every place that names a command
// (the menu tables, the enabling rules, the display layers, the handlers)
// uses these constants, so that a misspelt name does not compile. Each
// value is the object name of its action, button or box.
#pragma once

namespace brasko {

// The menu bar and the pop-up menus of the tool bar.
inline constexpr const char* kMainMenu1 = "MainMenu1";
// These names differ only in their last digit. Equality on const char* compares addresses, so
// lookups should compare string contents.
inline constexpr const char* kPopupMenu1 = "PopupMenu1";
inline constexpr const char* kPopupMenu2 = "PopupMenu2";
inline constexpr const char* kPopupMenu3 = "PopupMenu3";
inline constexpr const char* kPopupMenu4 = "PopupMenu4";

// Menu ﾌｧｲﾙ.
inline constexpr const char* kMnu_File = "Mnu_File";
// Each value is its constant's name without the leading k, written case for case.
inline constexpr const char* kMnu_New = "Mnu_New";
inline constexpr const char* kMnu_Open = "Mnu_Open";
inline constexpr const char* kMnu_ConR = "Mnu_ConR";
// kN1 to kN6 are ordinary string constants, declared among the items of their menus.
inline constexpr const char* kN1 = "N1";
inline constexpr const char* kMnu_Save = "Mnu_Save";
inline constexpr const char* kMnu_NSave = "Mnu_NSave";
inline constexpr const char* kN2 = "N2";
inline constexpr const char* kMnu_PrSet = "Mnu_PrSet";
inline constexpr const char* kN3 = "N3";
// kF1 to kF5 also appear, in this order, in kRecentFileItems, so indexed code can use that array.
inline constexpr const char* kF1 = "F1";
inline constexpr const char* kF2 = "F2";
inline constexpr const char* kF3 = "F3";
inline constexpr const char* kF4 = "F4";
inline constexpr const char* kF5 = "F5";
inline constexpr const char* kN4 = "N4";
inline constexpr const char* kMnu_End = "Mnu_End";

// Menu 編集.
inline constexpr const char* kMnu_Edit = "Mnu_Edit";
// The names in this menu repeat the same patterns, for example Mnu_KAdd, Mnu_HIAdd and Mnu_SAdd. A
// table keyed by them must not confuse names that differ by one or two letters.
inline constexpr const char* kMnu_Koshi = "Mnu_Koshi";
inline constexpr const char* kMnu_KAdd = "Mnu_KAdd";
inline constexpr const char* kMnu_KTei = "Mnu_KTei";
inline constexpr const char* kMnu_KDel = "Mnu_KDel";
inline constexpr const char* kMnu_Mesh = "Mnu_Mesh";
inline constexpr const char* kMnu_MB = "Mnu_MB";
inline constexpr const char* kMnu_MU = "Mnu_MU";
inline constexpr const char* kMnu_MA = "Mnu_MA";
inline constexpr const char* kMnu_Block = "Mnu_Block";
inline constexpr const char* kMnu_BB = "Mnu_BB";
inline constexpr const char* kMnu_BU = "Mnu_BU";
inline constexpr const char* kMnu_BA = "Mnu_BA";
inline constexpr const char* kMnu_Hanny = "Mnu_Hanny";
inline constexpr const char* kMnu_HIAdd = "Mnu_HIAdd";
inline constexpr const char* kMnu_HITei = "Mnu_HITei";
inline constexpr const char* kMnu_HIDel = "Mnu_HIDel";
inline constexpr const char* kMnu_Hansy = "Mnu_Hansy";
inline constexpr const char* kMnu_HOAdd = "Mnu_HOAdd";
inline constexpr const char* kMnu_HOTei = "Mnu_HOTei";
inline constexpr const char* kMnu_HODel = "Mnu_HODel";
inline constexpr const char* kMnu_Sysek = "Mnu_Sysek";
inline constexpr const char* kMnu_SAdd = "Mnu_SAdd";
inline constexpr const char* kMnu_STei = "Mnu_STei";
inline constexpr const char* kMnu_SDel = "Mnu_SDel";

// Menu 表示.
inline constexpr const char* kMnu_Dsp = "Mnu_Dsp";
// Each name in this group begins with Mnu_Dsp, and the display layers refer to the commands
// through these constants.
inline constexpr const char* kMnu_DspDt = "Mnu_DspDt";
inline constexpr const char* kMnu_DspK = "Mnu_DspK";
inline constexpr const char* kMnu_DspMB = "Mnu_DspMB";
inline constexpr const char* kMnu_DspMU = "Mnu_DspMU";
inline constexpr const char* kMnu_DspMA = "Mnu_DspMA";
inline constexpr const char* kMnu_DspBB = "Mnu_DspBB";
inline constexpr const char* kMnu_DspBU = "Mnu_DspBU";
inline constexpr const char* kMnu_DspBA = "Mnu_DspBA";
inline constexpr const char* kMnu_DspSU = "Mnu_DspSU";
inline constexpr const char* kMnu_DspTU = "Mnu_DspTU";
inline constexpr const char* kMnu_DspC = "Mnu_DspC";
inline constexpr const char* kMnu_DspOp = "Mnu_DspOp";
inline constexpr const char* kMnu_DspSo = "Mnu_DspSo";
inline constexpr const char* kN5 = "N5";
inline constexpr const char* kMnu_DspAl = "Mnu_DspAl";
inline constexpr const char* kMnu_DspRl = "Mnu_DspRl";
inline constexpr const char* kMnu_DspZI = "Mnu_DspZI";
inline constexpr const char* kMnu_DspZO = "Mnu_DspZO";
inline constexpr const char* kMnu_DspZIA = "Mnu_DspZIA";
inline constexpr const char* kMnu_DspZOA = "Mnu_DspZOA";

// Menu CSV入力.
inline constexpr const char* kMnu_CsvIn = "Mnu_CsvIn";
// These input names mirror the output names further down, differing in CI versus CO, as in Mnu_CIK
// and Mnu_COK.
inline constexpr const char* kMnu_CIK = "Mnu_CIK";
inline constexpr const char* kMnu_CID = "Mnu_CID";
inline constexpr const char* kMnu_CIM = "Mnu_CIM";
inline constexpr const char* kMnu_CIMB = "Mnu_CIMB";
inline constexpr const char* kMnu_CIMU = "Mnu_CIMU";
inline constexpr const char* kMnu_CIB = "Mnu_CIB";
inline constexpr const char* kMnu_CIBB = "Mnu_CIBB";
inline constexpr const char* kMnu_CIBU = "Mnu_CIBU";
inline constexpr const char* kMnu_CIHI = "Mnu_CIHI";
inline constexpr const char* kMnu_CIHO = "Mnu_CIHO";
inline constexpr const char* kMnu_CIHS = "Mnu_CIHS";
inline constexpr const char* kMnu_CIKP = "Mnu_CIKP";
inline constexpr const char* kMnu_CIKL = "Mnu_CIKL";
inline constexpr const char* kMnu_CISP = "Mnu_CISP";
inline constexpr const char* kMnu_CISL = "Mnu_CISL";
inline constexpr const char* kMnu_CIU = "Mnu_CIU";
inline constexpr const char* kMnu_CIPP = "Mnu_CIPP";
inline constexpr const char* kMnu_CIPL = "Mnu_CIPL";

// Menu CSV出力.
inline constexpr const char* kMnu_CsvOt = "Mnu_CsvOt";
// Most entries here come in sets of four, a base name followed by the same name ending in J, K and
// U.
inline constexpr const char* kMnu_COK = "Mnu_COK";
inline constexpr const char* kMnu_COMB = "Mnu_COMB";
inline constexpr const char* kMnu_COMBJ = "Mnu_COMBJ";
inline constexpr const char* kMnu_COMBK = "Mnu_COMBK";
inline constexpr const char* kMnu_COMBU = "Mnu_COMBU";
inline constexpr const char* kMnu_COMU = "Mnu_COMU";
inline constexpr const char* kMnu_COMUJ = "Mnu_COMUJ";
inline constexpr const char* kMnu_COMUK = "Mnu_COMUK";
inline constexpr const char* kMnu_COMUU = "Mnu_COMUU";
inline constexpr const char* kMnu_COMA = "Mnu_COMA";
inline constexpr const char* kMnu_COMAJ = "Mnu_COMAJ";
inline constexpr const char* kMnu_COMAK = "Mnu_COMAK";
inline constexpr const char* kMnu_COMAU = "Mnu_COMAU";
inline constexpr const char* kMnu_COBB = "Mnu_COBB";
inline constexpr const char* kMnu_COBBJ = "Mnu_COBBJ";
inline constexpr const char* kMnu_COBBK = "Mnu_COBBK";
inline constexpr const char* kMnu_COBBU = "Mnu_COBBU";
inline constexpr const char* kMnu_COBU = "Mnu_COBU";
inline constexpr const char* kMnu_COBUJ = "Mnu_COBUJ";
inline constexpr const char* kMnu_COBUK = "Mnu_COBUK";
inline constexpr const char* kMnu_COBUU = "Mnu_COBUU";
inline constexpr const char* kMnu_COBA = "Mnu_COBA";
inline constexpr const char* kMnu_COBAJ = "Mnu_COBAJ";
inline constexpr const char* kMnu_COBAK = "Mnu_COBAK";
inline constexpr const char* kMnu_COBAU = "Mnu_COBAU";
inline constexpr const char* kMnu_COS = "Mnu_COS";
inline constexpr const char* kMnu_COSJ = "Mnu_COSJ";
inline constexpr const char* kMnu_COSK = "Mnu_COSK";
inline constexpr const char* kMnu_COSU = "Mnu_COSU";
inline constexpr const char* kMnu_COA = "Mnu_COA";
inline constexpr const char* kMnu_COAJ = "Mnu_COAJ";
inline constexpr const char* kMnu_COAK = "Mnu_COAK";
inline constexpr const char* kMnu_COAU = "Mnu_COAU";
inline constexpr const char* kMnu_COHI = "Mnu_COHI";
inline constexpr const char* kMnu_COHO = "Mnu_COHO";
inline constexpr const char* kMnu_COHS = "Mnu_COHS";
inline constexpr const char* kMnu_COKP = "Mnu_COKP";
inline constexpr const char* kMnu_COKL = "Mnu_COKL";
inline constexpr const char* kMnu_COSP = "Mnu_COSP";
inline constexpr const char* kMnu_COSL = "Mnu_COSL";
inline constexpr const char* kMnu_COU = "Mnu_COU";
inline constexpr const char* kMnu_COPP = "Mnu_COPP";
inline constexpr const char* kMnu_COPL = "Mnu_COPL";

// Menu 条件設定.
inline constexpr const char* kMnu_Env = "Mnu_Env";
// Mnu_EnvB names the command that opens the class conditions dialog.
inline constexpr const char* kMnu_EnvDo = "Mnu_EnvDo";
inline constexpr const char* kMnu_EnvKe = "Mnu_EnvKe";
inline constexpr const char* kMnu_EnvU = "Mnu_EnvU";
inline constexpr const char* kMnu_EnvB = "Mnu_EnvB";
inline constexpr const char* kMnu_EnvZ = "Mnu_EnvZ";

// Menu 計算.
inline constexpr const char* kMnu_Cal = "Mnu_Cal";
// Several names differ only in their second part, for example Mnu_CalMD and Mnu_CalMU.
inline constexpr const char* kMnu_CalMD = "Mnu_CalMD";
inline constexpr const char* kMnu_CalMU = "Mnu_CalMU";
inline constexpr const char* kMnu_CalBT = "Mnu_CalBT";
inline constexpr const char* kMnu_CalBU = "Mnu_CalBU";
inline constexpr const char* kMnu_CalSC = "Mnu_CalSC";
inline constexpr const char* kMnu_CalDC = "Mnu_CalDC";
inline constexpr const char* kMnu_CalAC = "Mnu_CalAC";
inline constexpr const char* kMnu_CalPC = "Mnu_CalPC";

// Menu 運土.
inline constexpr const char* kMnu_Undo = "Mnu_Undo";
inline constexpr const char* kMnu_SyoP = "Mnu_SyoP";
inline constexpr const char* kMnu_SyoPA = "Mnu_SyoPA";
inline constexpr const char* kMnu_SyoPM = "Mnu_SyoPM";
inline constexpr const char* kMnu_SyoPD = "Mnu_SyoPD";
inline constexpr const char* kMnu_SyoL = "Mnu_SyoL";
inline constexpr const char* kMnu_SyoLA = "Mnu_SyoLA";
inline constexpr const char* kMnu_SyoLD = "Mnu_SyoLD";
inline constexpr const char* kMnu_UkaP = "Mnu_UkaP";
inline constexpr const char* kMnu_UkaPA = "Mnu_UkaPA";
inline constexpr const char* kMnu_UkaPM = "Mnu_UkaPM";
inline constexpr const char* kMnu_UkaPD = "Mnu_UkaPD";
inline constexpr const char* kN6 = "N6";
// kN6 falls between the UkaP items and the UndoG and UndoS items.
inline constexpr const char* kMnu_UndoG = "Mnu_UndoG";
inline constexpr const char* kMnu_UndoS = "Mnu_UndoS";
inline constexpr const char* kMnu_UndoSA = "Mnu_UndoSA";
inline constexpr const char* kMnu_UndoST = "Mnu_UndoST";
inline constexpr const char* kMnu_UndoSD = "Mnu_UndoSD";
inline constexpr const char* kMnu_UndoSDS = "Mnu_UndoSDS";
inline constexpr const char* kMnu_UndoSDP = "Mnu_UndoSDP";

// Menu 工区.
inline constexpr const char* kMnu_Kouku = "Mnu_Kouku";
// The Kyo items follow the same A, M and D endings as the SyoP and UkaP items of the previous
// menu.
inline constexpr const char* kMnu_KyoP = "Mnu_KyoP";
inline constexpr const char* kMnu_KyoPA = "Mnu_KyoPA";
inline constexpr const char* kMnu_KyoPM = "Mnu_KyoPM";
inline constexpr const char* kMnu_KyoPD = "Mnu_KyoPD";
inline constexpr const char* kMnu_KyoL = "Mnu_KyoL";
inline constexpr const char* kMnu_KyoLA = "Mnu_KyoLA";
inline constexpr const char* kMnu_KyoLD = "Mnu_KyoLD";
inline constexpr const char* kMnu_KyoT = "Mnu_KyoT";
inline constexpr const char* kMnu_KyoTA = "Mnu_KyoTA";
inline constexpr const char* kMnu_KyoTD = "Mnu_KyoTD";
inline constexpr const char* kMnu_KyoTK = "Mnu_KyoTK";

// Menu 計画高.
inline constexpr const char* kMnu_Kekak = "Mnu_Kekak";
// Each name in this group begins with Mnu_Kek.
inline constexpr const char* kMnu_KekP = "Mnu_KekP";
inline constexpr const char* kMnu_KekPA = "Mnu_KekPA";
inline constexpr const char* kMnu_KekPM = "Mnu_KekPM";
inline constexpr const char* kMnu_KekPD = "Mnu_KekPD";
inline constexpr const char* kMnu_KekL = "Mnu_KekL";
inline constexpr const char* kMnu_KekLA = "Mnu_KekLA";
inline constexpr const char* kMnu_KekLD = "Mnu_KekLD";
inline constexpr const char* kMnu_KekS = "Mnu_KekS";
inline constexpr const char* kMnu_KekSK = "Mnu_KekSK";
inline constexpr const char* kMnu_KekSS = "Mnu_KekSS";
inline constexpr const char* kMnu_KekC = "Mnu_KekC";
inline constexpr const char* kMnu_KekCA = "Mnu_KekCA";
inline constexpr const char* kMnu_KekCR = "Mnu_KekCR";

// Menu 帳票設定.
inline constexpr const char* kMnu_TSet = "Mnu_TSet";
// Several of these names reappear with Z in place of T in the next menu, as Mnu_TSetMU and
// Mnu_ZSetMU.
inline constexpr const char* kMnu_TSetK = "Mnu_TSetK";
inline constexpr const char* kMnu_TSetM = "Mnu_TSetM";
inline constexpr const char* kMnu_TSetMU = "Mnu_TSetMU";
inline constexpr const char* kMnu_TSetB = "Mnu_TSetB";
inline constexpr const char* kMnu_TSetBU = "Mnu_TSetBU";
inline constexpr const char* kMnu_TSetTU = "Mnu_TSetTU";
inline constexpr const char* kMnu_TSetTBL = "Mnu_TSetTBL";

// Menu 図面設定.
inline constexpr const char* kMnu_ZSet = "Mnu_ZSet";
// Mnu_ZAdd, Mnu_ZMov and Mnu_ZDel do not use the Mnu_ZSet prefix of the other items in this group.
inline constexpr const char* kMnu_ZSetI = "Mnu_ZSetI";
inline constexpr const char* kMnu_ZAdd = "Mnu_ZAdd";
inline constexpr const char* kMnu_ZMov = "Mnu_ZMov";
inline constexpr const char* kMnu_ZDel = "Mnu_ZDel";
inline constexpr const char* kMnu_ZSetK = "Mnu_ZSetK";
inline constexpr const char* kMnu_ZSetM = "Mnu_ZSetM";
inline constexpr const char* kMnu_ZSetMP = "Mnu_ZSetMP";
inline constexpr const char* kMnu_ZSetMU = "Mnu_ZSetMU";
inline constexpr const char* kMnu_ZSetB = "Mnu_ZSetB";
inline constexpr const char* kMnu_ZSetBP = "Mnu_ZSetBP";
inline constexpr const char* kMnu_ZSetBU = "Mnu_ZSetBU";
inline constexpr const char* kMnu_ZSetTU = "Mnu_ZSetTU";
inline constexpr const char* kMnu_ZSetTBL = "Mnu_ZSetTBL";
inline constexpr const char* kMnu_ZSetC = "Mnu_ZSetC";
inline constexpr const char* kMnu_ZSetV = "Mnu_ZSetV";
inline constexpr const char* kMnu_ZSetP = "Mnu_ZSetP";
inline constexpr const char* kMnu_ZSetCo = "Mnu_ZSetCo";
inline constexpr const char* kMnu_ZSetTB = "Mnu_ZSetTB";

// Menu ｺﾝﾀ図.
inline constexpr const char* kMnu_Cont = "Mnu_Cont";
// Each name in this group begins with Mnu_Cont.
inline constexpr const char* kMnu_ContE = "Mnu_ContE";
inline constexpr const char* kMnu_ContI = "Mnu_ContI";
inline constexpr const char* kMnu_ContD = "Mnu_ContD";

// Menu ﾂｰﾙ.
inline constexpr const char* kMnu_Tool = "Mnu_Tool";
// The names differ only in short suffixes, such as Mnu_TKk and Mnu_TKKk.
inline constexpr const char* kMnu_TKk = "Mnu_TKk";
inline constexpr const char* kMnu_TKg = "Mnu_TKg";
inline constexpr const char* kMnu_TKKk = "Mnu_TKKk";
inline constexpr const char* kMnu_TDChg = "Mnu_TDChg";

// Menu ﾍﾙﾌﾟ.
inline constexpr const char* kMnu_Help = "Mnu_Help";
// Each name in this group begins with Mnu_Help.
inline constexpr const char* kMnu_HelpD = "Mnu_HelpD";
inline constexpr const char* kMnu_HelpV = "Mnu_HelpV";

// Pop-up menu: 帳票設定.
inline constexpr const char* kK1 = "K1";
// KJ1 ends this group, and its name does not follow the K numbering.
inline constexpr const char* kK2 = "K2";
inline constexpr const char* kK3 = "K3";
inline constexpr const char* kK4 = "K4";
inline constexpr const char* kK5 = "K5";
inline constexpr const char* kK6 = "K6";
inline constexpr const char* kKJ1 = "KJ1";

// Pop-up menu: 図面設定.
inline constexpr const char* kK14 = "K14";
// The K numbers in this group are not in ascending order, and kV2 sits among them. The digits in a
// name say nothing about where the item appears.
inline constexpr const char* kK15 = "K15";
inline constexpr const char* kK16 = "K16";
inline constexpr const char* kK17 = "K17";
inline constexpr const char* kK7 = "K7";
inline constexpr const char* kK8 = "K8";
inline constexpr const char* kK23 = "K23";
inline constexpr const char* kK9 = "K9";
inline constexpr const char* kK10 = "K10";
inline constexpr const char* kK24 = "K24";
inline constexpr const char* kK11 = "K11";
inline constexpr const char* kK12 = "K12";
inline constexpr const char* kK13 = "K13";
inline constexpr const char* kK18 = "K18";
inline constexpr const char* kV2 = "V2";
inline constexpr const char* kK19 = "K19";
inline constexpr const char* kK20 = "K20";
inline constexpr const char* kK22 = "K22";

// Pop-up menu: CSV入力.
inline constexpr const char* kMenuItem1 = "MenuItem1";
// MenuItem numbers jump here too, so code must use these constants and never derive a name from a
// counter.
inline constexpr const char* kMenuItem64 = "MenuItem64";
inline constexpr const char* kMenuItem2 = "MenuItem2";
inline constexpr const char* kMenuItem35 = "MenuItem35";
inline constexpr const char* kMenuItem36 = "MenuItem36";
inline constexpr const char* kMenuItem3 = "MenuItem3";
inline constexpr const char* kMenuItem37 = "MenuItem37";
inline constexpr const char* kMenuItem38 = "MenuItem38";
inline constexpr const char* kMenuItem4 = "MenuItem4";
inline constexpr const char* kMenuItem5 = "MenuItem5";
inline constexpr const char* kMenuItem6 = "MenuItem6";
inline constexpr const char* kMenuItem7 = "MenuItem7";
inline constexpr const char* kMenuItem8 = "MenuItem8";
inline constexpr const char* kMenuItem9 = "MenuItem9";
inline constexpr const char* kMenuItem10 = "MenuItem10";
inline constexpr const char* kMenuItem11 = "MenuItem11";
inline constexpr const char* kMenuItem12 = "MenuItem12";
inline constexpr const char* kMenuItem13 = "MenuItem13";

// Pop-up menu: CSV出力.
inline constexpr const char* kMenuItem14 = "MenuItem14";
// The numbers 14 to 63 are interleaved, and their order of declaration does not follow the
// numbers.
inline constexpr const char* kMenuItem15 = "MenuItem15";
inline constexpr const char* kMenuItem40 = "MenuItem40";
inline constexpr const char* kMenuItem41 = "MenuItem41";
inline constexpr const char* kMenuItem42 = "MenuItem42";
inline constexpr const char* kMenuItem29 = "MenuItem29";
inline constexpr const char* kMenuItem43 = "MenuItem43";
inline constexpr const char* kMenuItem44 = "MenuItem44";
inline constexpr const char* kMenuItem45 = "MenuItem45";
inline constexpr const char* kMenuItem30 = "MenuItem30";
inline constexpr const char* kMenuItem46 = "MenuItem46";
inline constexpr const char* kMenuItem47 = "MenuItem47";
inline constexpr const char* kMenuItem48 = "MenuItem48";
inline constexpr const char* kMenuItem16 = "MenuItem16";
inline constexpr const char* kMenuItem49 = "MenuItem49";
inline constexpr const char* kMenuItem50 = "MenuItem50";
inline constexpr const char* kMenuItem51 = "MenuItem51";
inline constexpr const char* kMenuItem31 = "MenuItem31";
inline constexpr const char* kMenuItem52 = "MenuItem52";
inline constexpr const char* kMenuItem53 = "MenuItem53";
inline constexpr const char* kMenuItem54 = "MenuItem54";
inline constexpr const char* kMenuItem32 = "MenuItem32";
inline constexpr const char* kMenuItem55 = "MenuItem55";
inline constexpr const char* kMenuItem56 = "MenuItem56";
inline constexpr const char* kMenuItem57 = "MenuItem57";
inline constexpr const char* kMenuItem27 = "MenuItem27";
inline constexpr const char* kMenuItem58 = "MenuItem58";
inline constexpr const char* kMenuItem59 = "MenuItem59";
inline constexpr const char* kMenuItem60 = "MenuItem60";
inline constexpr const char* kMenuItem28 = "MenuItem28";
inline constexpr const char* kMenuItem61 = "MenuItem61";
inline constexpr const char* kMenuItem62 = "MenuItem62";
inline constexpr const char* kMenuItem63 = "MenuItem63";
inline constexpr const char* kMenuItem17 = "MenuItem17";
inline constexpr const char* kMenuItem18 = "MenuItem18";
inline constexpr const char* kMenuItem19 = "MenuItem19";
inline constexpr const char* kMenuItem20 = "MenuItem20";
inline constexpr const char* kMenuItem21 = "MenuItem21";
inline constexpr const char* kMenuItem22 = "MenuItem22";
inline constexpr const char* kMenuItem23 = "MenuItem23";
inline constexpr const char* kMenuItem24 = "MenuItem24";
inline constexpr const char* kMenuItem25 = "MenuItem25";
inline constexpr const char* kMenuItem26 = "MenuItem26";

// The tool buttons of Panel1.
inline constexpr const char* kSpd_New = "Spd_New";
// Every name here uses the Spd_ prefix except kSpeedButton1.
inline constexpr const char* kSpd_Open = "Spd_Open";
inline constexpr const char* kSpd_Save = "Spd_Save";
inline constexpr const char* kSpeedButton1 = "SpeedButton1";
inline constexpr const char* kSpd_Zin = "Spd_Zin";
inline constexpr const char* kSpd_Zout = "Spd_Zout";
// Spd_Zin2 and Spd_Zout2 sit beside Spd_Zin and Spd_Zout, and their names differ from those only
// by the trailing 2.
inline constexpr const char* kSpd_Zin2 = "Spd_Zin2";
inline constexpr const char* kSpd_Zout2 = "Spd_Zout2";
inline constexpr const char* kSpd_All = "Spd_All";
inline constexpr const char* kSpd_Left = "Spd_Left";
inline constexpr const char* kSpd_Right = "Spd_Right";
inline constexpr const char* kSpd_Up = "Spd_Up";
inline constexpr const char* kSpd_Down = "Spd_Down";
inline constexpr const char* kSpd_Cin = "Spd_Cin";
inline constexpr const char* kSpd_Cout = "Spd_Cout";
inline constexpr const char* kSpd_Print = "Spd_Print";
inline constexpr const char* kSpd_Plot = "Spd_Plot";
inline constexpr const char* kSpd_Help = "Spd_Help";

// The section box, greyed with the commands during a pick.
inline constexpr const char* kCbo_KoukuNo = "Cbo_KoukuNo";

// The recent-file items of the File menu, F1 to F5.
inline constexpr const char* kRecentFileItems[] = {kF1, kF2, kF3, kF4, kF5};

}  // namespace brasko
