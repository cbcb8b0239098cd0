#include "brasko/app/RecordMarks.h"

#include <iterator>

#include "brasko/app/ConditionFields.h"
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
  if (!IsUsableValue(v)) {
    platform::ShowMessage(TooLargeMessage(name), platform::kCaptionError, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    return false;
  }
  value = v;
  return true;
}

const char* SoilItemFieldName(int32_t code) {
  static constexpr const char* kNames[] = {"",       "土砂",   "軟岩Ⅰ",    "軟岩Ⅱ",    "中硬岩", "硬岩",   "予備１",
                                           "予備２", "予備３", "予備４",   "予備５",   "予備６", "表土厚", "構造残土",
                                           "",       "",       "踏込沈下", "圧密沈下", "盛土",   ""};
  return code >= 0 && code < int32_t(std::size(kNames)) ? kNames[code] : "";
}

}  // namespace brasko
