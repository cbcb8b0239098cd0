#include "brasko/app/RecordMarks.h"

#include "brasko/model/Rounding.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"

namespace brasko {

namespace {
void NotNumber() {
  platform::ShowMessage(kNotNumberMessage, platform::kCaptionError, platform::MsgButtons::Ok,
                        platform::MsgIcon::Exclamation);
}
}  // namespace

bool ReadTypedNumber(const Project& p, const std::string& text, int kind, double& value) {
  double v = 0;
  if (!platform::ParseDouble(text, v) || !IsPrintable(v)) {
    NotNumber();
    return false;
  }
  value = RoundValue(p, v, kind);
  return true;
}

bool ReadTypedInteger(const std::string& text, int32_t& value) {
  int32_t v = 0;
  if (!platform::ParseInt32(text, v)) {
    NotNumber();
    return false;
  }
  value = v;
  return true;
}

}  // namespace brasko
