#include "siblings/common/Warnings.h"

#include "platform/core/Format.h"

namespace siblings {

void WarningSink::Finish() {
  if (leftOut_ == 0) return;
  out_.push_back(platform::Format("ほかに %zu 件の注意があります(省略)", leftOut_));
  total_ += leftOut_;
  leftOut_ = 0;
}

}  // namespace siblings
