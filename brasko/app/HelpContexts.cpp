/*
 * Maps the names of the main window, its menus and menu items, its pop-up items and its dialog
 * forms to help context numbers through one fixed table. HelpContexts hands out the whole table,
 * and HelpContextOf finds the number for one name, also accepting a name qualified with "::". Many
 * names share a number, such as all the Mnu_CI items, or K1 and Mnu_TSetK.
 */
#include "brasko/app/HelpContexts.h"

#include <array>

namespace brasko {

namespace {

// Main window, menus and their items in menu order, then the pop-up items,
// then the dialog forms.
constexpr std::array<HelpContext, 210> kContexts{{
    {"Frm_Menu", 10004}, {"Mnu_File", 10006}, {"Mnu_Edit", 10007}, {"Mnu_Dsp", 10008}, {"Mnu_CsvIn", 10009},
    {"Mnu_CsvOt", 10010}, {"Mnu_Env", 10011}, {"Mnu_Cal", 10012}, {"Mnu_Undo", 10013}, {"Mnu_Kouku", 10014},
    {"Mnu_Kekak", 10015}, {"Mnu_TSet", 10016}, {"Mnu_ZSet", 10017}, {"Mnu_Cont", 10018}, {"Mnu_Tool", 10019},
    {"Mnu_Help", 10020}, {"Mnu_New", 10115}, {"Mnu_Open", 10116}, {"Mnu_ConR", 10117}, {"Mnu_Save", 10118},
    {"Mnu_NSave", 10119}, {"Mnu_PrSet", 10120}, {"Mnu_End", 10121}, {"Mnu_Koshi", 10122}, {"Mnu_Mesh", 10123},
    {"Mnu_Block", 10124}, {"Mnu_Hanny", 10125}, {"Mnu_Hansy", 10126}, {"Mnu_Sysek", 10127},
    {"Mnu_DspDt", 10128}, {"Mnu_DspOp", 10129}, {"Mnu_DspSo", 10130}, {"Mnu_DspAl", 10131},
    {"Mnu_DspRl", 10132}, {"Mnu_DspZI", 10133}, {"Mnu_DspZO", 10134}, {"Mnu_DspZIA", 10135},
    {"Mnu_DspZOA", 10136}, {"Mnu_CIK", 10137}, {"Mnu_CIM", 10137}, {"Mnu_CIB", 10137}, {"Mnu_CIHI", 10137},
    {"Mnu_CIHO", 10137}, {"Mnu_CIHS", 10137}, {"Mnu_CIKP", 10137}, {"Mnu_CIKL", 10137}, {"Mnu_CISP", 10137},
    {"Mnu_CISL", 10137}, {"Mnu_CIU", 10137}, {"Mnu_CIPP", 10137}, {"Mnu_CIPL", 10137}, {"Mnu_COK", 10138},
    {"Mnu_COMB", 10138}, {"Mnu_COMU", 10138}, {"Mnu_COMA", 10138}, {"Mnu_COBB", 10138}, {"Mnu_COBU", 10138},
    {"Mnu_COBA", 10138}, {"Mnu_COS", 10138}, {"Mnu_COA", 10138}, {"Mnu_COHI", 10138}, {"Mnu_COHO", 10138},
    {"Mnu_COHS", 10138}, {"Mnu_COKP", 10138}, {"Mnu_COKL", 10138}, {"Mnu_COSP", 10138}, {"Mnu_COSL", 10138},
    {"Mnu_COU", 10138}, {"Mnu_COPP", 10138}, {"Mnu_COPL", 10138}, {"Mnu_EnvDo", 10110}, {"Mnu_EnvKe", 10111},
    {"Mnu_EnvU", 10112}, {"Mnu_EnvB", 10113}, {"Mnu_EnvZ", 10114}, {"Mnu_SyoP", 10103}, {"Mnu_SyoL", 10104},
    {"Mnu_UkaP", 10105}, {"Mnu_UndoG", 10106}, {"Mnu_UndoS", 10107}, {"Mnu_UndoSA", 10108},
    {"Mnu_UndoST", 10108}, {"Mnu_UndoSD", 10109}, {"Mnu_KyoP", 10100}, {"Mnu_KyoL", 10101}, {"Mnu_KyoT", 10102},
    {"Mnu_KekP", 10096}, {"Mnu_KekL", 10097}, {"Mnu_KekS", 10098}, {"Mnu_KekC", 10099}, {"Mnu_TSetK", 10088},
    {"Mnu_TSetM", 10089}, {"Mnu_TSetMU", 10090}, {"Mnu_TSetB", 10091}, {"Mnu_TSetBU", 10092},
    {"Mnu_TSetTU", 10093}, {"Mnu_TSetTBL", 10094}, {"Mnu_ZSetI", 10075}, {"Mnu_ZSetK", 10076},
    {"Mnu_ZSetM", 10077}, {"Mnu_ZSetMU", 10078}, {"Mnu_ZSetB", 10079}, {"Mnu_ZSetBU", 10080},
    {"Mnu_ZSetTU", 10081}, {"Mnu_ZSetTBL", 10082}, {"Mnu_ZSetC", 10083}, {"Mnu_ZSetP", 10084},
    {"Mnu_ZSetCo", 10085}, {"Mnu_ZSetTB", 10086}, {"Mnu_ContE", 10072}, {"Mnu_ContI", 10073},
    {"Mnu_ContD", 10074}, {"Mnu_TKk", 10068}, {"Mnu_TKg", 10069}, {"Mnu_TKKk", 10070}, {"Mnu_TDChg", 10071},
    {"Mnu_HelpD", 10065}, {"Mnu_HelpV", 10003}, {"K1", 10088}, {"K2", 10089}, {"K3", 10090}, {"K4", 10091},
    {"K5", 10092}, {"K6", 10093}, {"KJ1", 10094}, {"K14", 10075}, {"K7", 10076}, {"K8", 10077}, {"K9", 10078},
    {"K10", 10079}, {"K11", 10080}, {"K12", 10081}, {"K13", 10082}, {"K18", 10083}, {"K19", 10084},
    {"K20", 10085}, {"K22", 10086}, {"MenuItem1", 10137}, {"MenuItem2", 10137}, {"MenuItem3", 10137},
    {"MenuItem4", 10137}, {"MenuItem5", 10137}, {"MenuItem6", 10137}, {"MenuItem7", 10137},
    {"MenuItem8", 10137}, {"MenuItem9", 10137}, {"MenuItem10", 10137}, {"MenuItem11", 10137},
    {"MenuItem12", 10137}, {"MenuItem13", 10137}, {"MenuItem14", 10138}, {"MenuItem15", 10138},
    {"MenuItem16", 10138}, {"MenuItem17", 10138}, {"MenuItem18", 10138}, {"MenuItem19", 10138},
    {"MenuItem20", 10138}, {"MenuItem21", 10138}, {"MenuItem22", 10138}, {"MenuItem23", 10138},
    {"MenuItem24", 10138}, {"MenuItem25", 10138}, {"MenuItem26", 10138}, {"MenuItem27", 10138},
    {"MenuItem28", 10138}, {"MenuItem29", 10138}, {"MenuItem30", 10138}, {"MenuItem31", 10138},
    {"MenuItem32", 10138}, {"TAboutBox", 10003}, {"TFrm_Zahyo", 10004}, {"TFrm_Kouku", 10004},
    {"TFrm_Block", 10007}, {"TFrm_HanIO", 10007}, {"TFrm_CsvIn", 10009}, {"TKH_Dist", 10070},
    {"TFrm_MKyse", 10071}, {"TFrm_Cnt", 10072}, {"TKH_Draw", 10076}, {"TMV_Draw", 10077}, {"TMT_Draw", 10078},
    {"TBV_Draw", 10079}, {"TBT_Draw", 10080}, {"TAT_Draw", 10081}, {"TAT_Table", 10082}, {"TKHCB_Draw", 10083},
    {"TCont_Draw", 10085}, {"TTKI_Draw", 10086}, {"TKH_Print", 10088}, {"TMV_Print", 10089},
    {"TMT_Print", 10090}, {"TBV_Print", 10091}, {"TBT_Print", 10092}, {"TAT_Print", 10093},
    {"TVTBL_Print", 10094}, {"TFrm_KekS", 10098}, {"TFrm_KekC", 10099}, {"TFrm_CalSC", 10106},
    {"TFrm_UndSA", 10108}, {"TFrm_UndSD", 10109}, {"TFrm_EnvDo", 10110}, {"TFrm_EnvKe", 10111},
    {"TFrm_EnvKU", 10112}, {"TFrm_EnvB", 10113}, {"TFrm_EnvBI", 10113}, {"TFrm_EnvZ", 10114},
    {"TFrm_Koshi", 10122}, {"TFrm_Sysek", 10127}, {"TFrm_DspOp", 10129}, {"TFrm_DspSo", 10130},
}};

}  // namespace

// The span views the static table, so it stays valid for the program's whole run.
std::span<const HelpContext> HelpContexts() { return kContexts; }

int32_t HelpContextOf(std::string_view name) {
  // Only the part after the last "::" is looked up; e.g. "brasko::TFrm_Koshi" becomes "TFrm_Koshi"
  // and gives 10122.
  if (const auto colon = name.rfind("::"); colon != std::string_view::npos) name.remove_prefix(colon + 2);
  // This is a linear scan, and the first entry with the name wins.
  for (const HelpContext& c : kContexts)
    if (name == c.name) return c.number;
  // A name that is not in the table gives 0.
  return 0;
}

}  // namespace brasko
