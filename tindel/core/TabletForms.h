// The logic of the tablet's two dialogs: the line settings (TRS_Frm) and
// the 4-point correction (THosei_Frm). Each checks what the form holds and
// stores it only when all of it is sound.
#pragma once

#include <array>
#include <string>

#include "tindel/core/SectionDocument.h"
#include "tindel/core/TabletInput.h"

namespace tindel {

// Items of the settings dialog's boxes, in item-index order (UTF-8).
extern const std::array<const char*, 3> kTabletModelItems;
extern const std::array<const char*, 4> kTabletPortItems;
extern const std::array<const char*, 9> kTabletSpeedItems;
extern const std::array<const char*, 3> kTabletParityItems;
extern const std::array<const char*, 5> kTabletDataBitsItems;
extern const std::array<const char*, 3> kTabletStopBitsItems;
extern const std::array<const char*, 3> kTabletHandshakeItems;

// 登録 of the settings dialog: every index must name an item of its box,
// and the line must be one this system can set (no 4 data bits, no 1.5 stop
// bits). Then the block is stored and the document marked modified.
// False, with the reason and nothing stored, otherwise.
bool StoreTabletSettings(SectionDocument& doc, const TabletSettings& chosen, std::string* error);

// The L and H range fields of the 4-point dialog: "%4.3f" of the number.
// False (shown unchanged) when the text is not a number.
bool ReformatRangeField(const std::string& text, std::string& shown);

struct CorrectionInput {
  std::string HMin, HMax, LMin, LMax;  // Edit1 .. Edit4
  std::array<TabletPoint, 4> Corners;  // (1) .. (4), as read
};
// The fields of a stored correction as the dialog shows them.
CorrectionInput CorrectionFields(const FourPointCorrection& c);

// 登録 of the 4-point dialog: the four ranges must be numbers and the
// corners a convex quadrilateral with an area. The correction is not saved
// with the document, so the document is not marked modified.
bool StoreFourPointCorrection(SectionDocument& doc, const CorrectionInput& in, std::string* error);

}  // namespace tindel
