// Checks that commands run before they change or use sections, each showing
// its refusal to the user.
#pragma once

#include <vector>

#include "platform/core/MessageBox.h"
#include "tindel/core/SectionDocument.h"

namespace tindel {

// Before a conversion or report run: every chosen section must still exist.
// Otherwise shows `message` (kStaleConversionSectionMessage or
// kStalePrintSectionMessage) under "エラー" and returns false; the run must
// not start.
bool CheckChosenSections(const SectionDocument& doc, const char* message);

// Inserts points into a line before position pos. When the line would pass
// 1000 points, shows kLinePointLimitMessage under "エラー" (with the given
// icon; the mouse editing uses the question icon) and returns false with the
// line unchanged.
bool InsertPointsChecked(LayerLine& line, int pos, const std::vector<SectionPoint>& pts,
                         platform::MsgIcon icon = platform::MsgIcon::None);

// True when a section is current: the modes that edit the working copy and
// store it back (mouse editing, drawing layout, tablet reading) need one.
inline bool HasCurrentSection(const SectionDocument& doc) {
  return doc.Section(doc.SectionList.CurrentSectionIndex) != nullptr;
}

// The end of a mode that edits the working copy: when SectionEdited is set,
// asks `question` under "確認" with Yes, No and Cancel. Yes stores the working
// copy into the current section (the edited layer stays chosen) and marks
// the document modified; No reloads the current section. False for Cancel
// (nothing changes), else true.
bool ResolveSectionEdits(SectionDocument& doc, const char* question);

}  // namespace tindel
