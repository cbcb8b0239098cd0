/*
 * Finish adds this step's count to the file's running total and writes the summary line, replacing
 * the one an earlier step left last.
 */
#include "siblings/common/Warnings.h"

#include "platform/core/Format.h"

namespace siblings {

void WarningSink::Finish() {
  if (leftOut_ == 0) return;
  leftOutTotal_ += leftOut_;
  leftOut_ = 0;
  std::string line = platform::Format("ほかに %zu 件の注意があります(省略)", leftOutTotal_);
  if (resumed_)
    out_.back() = std::move(line);
  else
    out_.push_back(std::move(line));
  resumed_ = true;
}

}  // namespace siblings
