// What the table editor does with the section as a whole: the name and
// chainage fields, registering the working copy into the section table, and
// giving an edit up.
#pragma once

#include <string>
#include <string_view>

#include "tindel/core/SectionDocument.h"

namespace tindel {

extern const char* const kNoSectionNameMessage;     // "断面名称が入っていません。"
extern const char* const kNoChainageMessage;        // "追加距離が入っていません。"
extern const char* const kSectionTableFullMessage;  // all 500 slots are filled
extern const char* const kChainageNotANumberMessage;
// A road thickness below 0; "%d" is the grid row (the point's number).
extern const char* const kNegativeRoadMessage;

// Section names take at most this many CP932 bytes.
constexpr int kSectionNameLimit = 255;

// 断面追加 with every slot filled: the message under "エラー" and true (the
// editor must not open).
bool RefuseAddWhenTableFull(const SectionDocument& doc);

// Leaving the chainage field: a number is shown again "%4.3f" (false, text
// kept, when it is not one).
bool ReformatChainageText(std::string_view text, std::string& shown);

// Leaving a grid cell with a value: a road thickness (column 6) below 0 is
// refused with kNegativeRoadMessage naming the row, under "エラー" (true);
// any other cell or value passes (false).
bool RefuseNegativeRoad(int column, int row, double value);

enum class RegisterResult { Stored, NoName, NoChainage, BadChainage, NegativeRoad, TableFull };

// 登録: the name (UTF-8) and the chainage become the working copy's; the copy
// is stored into a free slot (adding) or into `selected` (editing), the
// table ordered by chainage (the stored section becomes current) and the
// document marked changed. An empty name or chainage, a chainage that is not
// a number, a plan line carrying a road thickness below 0 (the message names
// the first such row) or a full table is refused with its message under
// "エラー"; nothing is stored then.
RegisterResult RegisterWorkingSection(SectionDocument& doc, bool adding, int selected, std::string_view nameUtf8,
                                      std::string_view chainageText);

// 取り消し and the window's close box: the working copy goes back to the
// selected section, or is emptied when none is selected, so an abandoned
// edit never reaches a section.
void AbandonTableEdit(SectionDocument& doc, int selected);

}  // namespace tindel
