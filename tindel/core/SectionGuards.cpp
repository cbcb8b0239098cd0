/*
 * Gates that a command passes before it touches sections. Each one either lets the command go on
 * or shows a message box and returns false, and the caller must stop on false. ResolveSectionEdits
 * also settles the working copy against the stored current section.
 */
#include "tindel/core/SectionGuards.h"

namespace tindel {

bool CheckChosenSections(const SectionDocument& doc, const char* message) {
  // A negative result means that no chosen section has gone stale, so no message is shown.
  if (doc.FirstStaleChosenSection() < 0) return true;
  platform::ShowMessage(message, platform::kCaptionErrorWide, platform::MsgButtons::Ok, platform::MsgIcon::None);
  return false;
}

bool InsertPointsChecked(LayerLine& line, int pos, const std::vector<SectionPoint>& pts, platform::MsgIcon icon) {
  // The limit is checked before Insert, so a refused insert leaves the line as it was. Once the
  // check passes, Insert's own result is passed on.
  if (!line.CanAdd(static_cast<int>(pts.size()))) {
    platform::ShowMessage(kLinePointLimitMessage, platform::kCaptionErrorWide, platform::MsgButtons::Ok, icon);
    return false;
  }
  return line.Insert(pos, pts);
}

bool ResolveSectionEdits(SectionDocument& doc, const char* question) {
  if (doc.SectionEdited != 1) return true;
  const platform::MsgResult r = platform::ShowMessage(question, platform::kCaptionConfirm,
                                                      platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question);
  if (r == platform::MsgResult::Cancel) return false;
  const int current = doc.SectionList.CurrentSectionIndex;
  if (r == platform::MsgResult::Yes) {
    // The layer is taken before the store and set again after it, so the edited layer stays chosen
    // whatever the store does to the working copy.
    const int layer = doc.WorkingSection.CurrentLayer;
    doc.StoreWorkingSection(current);
    doc.WorkingSection.CurrentLayer = layer;
    doc.DocumentModified = 1;
  } else {
    doc.LoadWorkingSection(current);
  }
  return true;
}

}  // namespace tindel
