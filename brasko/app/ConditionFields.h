// The field rules every condition dialog shares, GUI-free.
//
// Combo exit: the typed text is cut to a 31-byte CP932 working copy (at a
// character boundary), stripped of leading and trailing ASCII blanks and
// compared byte for byte with the combo's items; a text that is no item gets
// the combo's message and its reset value.
//
// Numeric exit: the text (the same 31-byte working copy) must be a number as
// a whole; an empty field or one that is not a number is refused with a
// message naming the field, so is a value outside the field's range (a mesh
// width of 0, a block pitch of 0, 11 decimals). An accepted value is written
// back in the field's format.
//
// Code <-> text: a combo shows the item whose code is the stored value and
// its last item for any other value; a text stores the code of its item and
// the last item's code for any other text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brasko {

// ---- Combo boxes ---------------------------------------------------------------

struct ComboList {
  std::vector<std::string> items;  // UTF-8, in order
  std::vector<int32_t> codes;      // one per item
  std::string message;             // shown when the text is no item
  std::string reset;               // the text put in its place
};

struct ComboExitResult {
  std::string text;      // the text to write back (UTF-8)
  bool refused = false;  // true: the message is to be shown, text is the reset value
};

// The working copy: UTF-8 text cut to 31 CP932 bytes at a character boundary
// (a character CP932 cannot encode becomes '?').
std::string ConditionWorkingCopy(std::string_view utf8);

// The combo exit rule over `items` with `reset` for a text that is no item.
ComboExitResult ComboExit(std::string_view utf8, const std::vector<std::string>& items, std::string_view reset);
inline ComboExitResult ComboExit(std::string_view utf8, const ComboList& comboList) {
  return ComboExit(utf8, comboList.items, comboList.reset);
}

std::string ComboTextOfCode(const ComboList& comboList, int32_t code);
int32_t ComboCodeOfText(const ComboList& comboList, std::string_view utf8);

// ---- Numbers -------------------------------------------------------------------

enum class NumberKind { Int, Double };

struct NumericField {
  std::string name;         // how messages name the field ("ﾒｯｼｭ幅")
  NumberKind kind = NumberKind::Double;
  const char* format = "%d";  // "%d", "%.2f", "%.3f", "%.5f", "%.1f"
  // The accepted range; rangeMessage is shown outside it.
  double min = -1.0e9;
  bool minInclusive = true;
  double max = 1.0e9;
  std::string rangeMessage;
};

struct NumericExitResult {
  bool accepted = false;
  std::string text;     // the formatted value when accepted
  std::string message;  // why not, when refused
  double value = 0;     // the value when accepted (an int field's value is whole)
};

NumericExitResult NumericExit(std::string_view utf8, const NumericField& field);

// The plain fields: any finite value within the value limit, the format given.
NumericField IntField(std::string name);
NumericField DoubleField(std::string name, const char* format);

// The guarded fields of the study conditions.
NumericField MeshWidthField(std::string name);   // "%.2f", above 0
NumericField BlockPitchField(std::string name);  // "%d", at least 1
NumericField DecimalsField(std::string name);    // "%d", 0..10

// Messages of the guarded fields (UTF-8).
inline constexpr const char* kMeshWidthRangeMessage = "ﾒｯｼｭ幅は、0より大きい値を入力して下さい。";
inline constexpr const char* kBlockPitchRangeMessage = "ﾌﾞﾛｯｸ集計間隔は、1以上の値を入力して下さい。";
inline constexpr const char* kDecimalsRangeMessage = "小数点以下桁数は、0～10の値を入力して下さい。";
// "<name>は、数値で入力して下さい。" and "<name>の値が大きすぎます。"
std::string NotNumberMessage(std::string_view name);
std::string TooLargeMessage(std::string_view name);

// ---- Text fields ----------------------------------------------------------------

// A name typed for a fixed CP932 field: "" when it fits maxBytes and CP932
// can encode it, otherwise the message to show.
std::string CheckFieldText(std::string_view utf8, std::string_view name, int maxBytes);

// What OK of a condition dialog tells the main window.
struct ConditionsApplied {
  int code = 0;             // 0 stored, -1 refused (nothing stored)
  int refusedField = -1;    // the dialog's own field number that refused
  std::string message;      // why it refused
  bool changed = false;     // something was stored
  bool redraw = false;      // RedrawPlanView
  bool updateMenus = false;  // UpdateMenuStates
};

}  // namespace brasko
