/*
 * Maps main-menu item names and form class names to help topic numbers. EditorHelpContexts copies
 * the fixed item table, sets Tab4Ten's number from the tablet flag, and appends the form table
 * when the selector is not negative, choosing TCsv_Frm's number from the selector.
 * EditorFormHelpContext looks up one form by its class name with any namespace prefix removed.
 */
#include "tindel/core/EditorHelp.h"

#include <array>

namespace tindel {

namespace {

// Tab4Ten is stored here with 10064; EditorHelpContexts replaces it with 10065 for tabletFlag 1,
// so no item stores 10065.
constexpr std::array<EditorHelpContext, 42> kItems{{
    {"New_Data", 10027}, {"Open", 10028},     {"Joken", 10029},    {"Save", 10030},     {"SaveAs", 10031},
    {"KCSV1", 10032},    {"KCSV2", 10033},    {"DefPrt", 10034},   {"MainExit", 10035}, {"AllShow", 10036},
    {"ZoomIn", 10037},   {"ZoomOut", 10038},  {"AreaBig", 10039},  {"AreaSmall", 10040}, {"DAdd", 10041},
    {"DEdit", 10042},    {"DDel", 10043},     {"DCheck", 10044},   {"MEdit", 10045},    {"ZDraw", 10046},
    {"TRead", 10047},    {"DsoSet", 10048},   {"DispSet", 10049},  {"Koushi", 10050},   {"Mesh", 10051},
    {"TabSet", 10052},   {"Mp_Add", 10053},   {"Mp_Move", 10054},  {"Mp_Del", 10055},   {"Mp_Fit", 10056},
    {"Ml_Fit", 10057},   {"Md_Fit", 10058},   {"MM_End", 10059},   {"ZdInf", 10060},    {"ZdWaku", 10061},
    {"ZdDraw", 10062},   {"ZdEnd", 10063},    {"Tab4Ten", 10064},  {"TabRead", 10066},  {"TabEnd", 10067},
    {"HelpDisp", 10068}, {"VerDisp", 10069},
}};

// TCsv_Frm's number follows its mode (kCsvReadHelpContext here).
constexpr std::array<EditorHelpContext, 13> kForms{{
    {"TMain_Frm", 10001},  {"TEdit_Frm", 10010},  {"TCheck_Frm", 10011}, {"TFrm_EnvDo", 10048},
    {"TColor_Frm", 10049}, {"TCnv_Frm", 10050},   {"TPrint_Frm", 10051}, {"TRS_Frm", 10052},
    {"TZSet_Frm", 10060},  {"THosei_Frm", 10064}, {"TAboutBox", 10069},  {"TDan_Frm", 10085},
    {"TCsv_Frm", kCsvReadHelpContext},
}};

// Keeps only what follows the last "::", so "a::b::TEdit_Frm" gives "TEdit_Frm"; a name without
// "::" comes back unchanged.
std::string_view WithoutNamespace(std::string_view name) {
  const std::size_t colon = name.rfind("::");
  return colon == std::string_view::npos ? name : name.substr(colon + 2);
}

}  // namespace

std::vector<EditorHelpContext> EditorHelpContexts(int formSelector, int tabletFlag) {
  std::vector<EditorHelpContext> out(kItems.begin(), kItems.end());
  // Only tabletFlag exactly 1 gives 10065; 0, 2 or any other value gives 10064.
  for (EditorHelpContext& c : out)
    if (std::string_view(c.name) == "Tab4Ten") c.number = tabletFlag == 1 ? 10065 : 10064;
  // Any negative selector leaves out every form, so the result then holds only the 42 items.
  if (formSelector >= 0) {
    // f is a copy, so changing TCsv_Frm's number here leaves kForms untouched.
    for (EditorHelpContext f : kForms) {
      if (std::string_view(f.name) == "TCsv_Frm")
        f.number = formSelector != 0 ? kCsvWriteHelpContext : kCsvReadHelpContext;
      out.push_back(f);
    }
  }
  return out;
}

int32_t EditorFormHelpContext(std::string_view formClass, bool csvWriteMode) {
  const std::string_view name = WithoutNamespace(formClass);
  // Checked before the table because the table's TCsv_Frm entry always holds the read number.
  if (name == "TCsv_Frm") return csvWriteMode ? kCsvWriteHelpContext : kCsvReadHelpContext;
  for (const EditorHelpContext& f : kForms)
    if (name == f.name) return f.number;
  // An unknown or empty class name gets 0.
  return 0;
}

}  // namespace tindel
