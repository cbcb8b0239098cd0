/*
 * Reads numbers typed into the record dialogs, showing the error message box itself when a text is
 * refused, and names soil items for those messages. Each reader writes its output only on success,
 * so a caller can pass a field's current value and keep it when the text is refused.
 */
#include "brasko/app/RecordMarks.h"

#include <array>
#include <string>

#include "brasko/app/ConditionFields.h"
#include "brasko/app/SoilLayerSettings.h"
#include "brasko/model/MessageNames.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/ValueLimits.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"

namespace brasko {

namespace {
void NotNumber() {
  platform::ShowMessage(kNotNumberMessage, platform::kCaptionError, platform::MsgButtons::Ok,
                        platform::MsgIcon::Exclamation);
}

// A typed number read strictly and rounded by quantity kind; false after the
// not-a-number message, `value` untouched.
bool ReadTypedNumber(const Project& p, const std::string& text, int kind, double& value) {
  double v = 0;
  // A parsed value that IsPrintable refuses gets the same not-a-number message as text that does
  // not parse at all.
  if (!platform::ParseDouble(text, v) || !IsPrintable(v)) {
    NotNumber();
    return false;
  }
  value = RoundValue(p, v, kind);
  return true;
}
}  // namespace

bool ReadTypedInteger(const std::string& text, int32_t& value) {
  int32_t v = 0;
  if (!platform::ParseInt32(text, v)) {
    NotNumber();
    return false;
  }
  value = v;
  return true;
}

bool ReadTypedValue(const Project& p, const std::string& text, int kind, std::string_view name, double& value) {
  double v = 0;
  if (!ReadTypedNumber(p, text, kind, v)) return false;
  // The limit is checked after rounding, so it is the rounded value, the one written to `value`,
  // that must be usable.
  if (!IsUsableValue(v)) {
    platform::ShowMessage(TooLargeMessage(name), platform::kCaptionError, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    return false;
  }
  value = v;
  return true;
}

const char* SoilItemFieldName(int32_t code) {
  // The soil-layer dialog's row labels without their blanks, by code.
  static const std::array<std::string, kFill + 2> kNames = [] {
    // Built once, on first use. Each of the kSoilRows rows writes its blank-free label at the
    // index of its item code; any index no row maps to keeps an empty string.
    std::array<std::string, kFill + 2> names;
    for (int row = 0; row < kSoilRows; ++row) names[std::size_t(SoilRowCode(row))] = NameWithoutBlanks(SoilRowLabel(row));
    return names;
  }();
  // Negative codes and codes past the array get "", the same as unmapped codes.
  return code >= 0 && code < int32_t(kNames.size()) ? kNames[std::size_t(code)].c_str() : "";
}

}  // namespace brasko
