#include "tindel/core/SectionGuards.h"

namespace tindel {

bool CheckChosenSections(const SectionDocument& doc, const char* message) {
  if (doc.FirstStaleChosenSection() < 0) return true;
  platform::ShowMessage(message, platform::kCaptionErrorWide, platform::MsgButtons::Ok, platform::MsgIcon::None);
  return false;
}

bool InsertPointsChecked(LayerLine& line, int pos, const std::vector<SectionPoint>& pts, platform::MsgIcon icon) {
  if (!line.CanAdd(static_cast<int>(pts.size()))) {
    platform::ShowMessage(kLinePointLimitMessage, platform::kCaptionErrorWide, platform::MsgButtons::Ok, icon);
    return false;
  }
  return line.Insert(pos, pts);
}

}  // namespace tindel
