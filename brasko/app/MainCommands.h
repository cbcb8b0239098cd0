// The work of the main window's commands that need no dialog of their own:
// the calculation commands of the 計算 menu, the zero-height tools of the
// ﾂｰﾙ menu and the deletion of all label positions of the ｺﾝﾀ図 menu. The
// window calls these from its handlers and then does what is its own
// (choosing the display layer, redrawing).
#pragma once

#include <cstdint>

#include "brasko/app/CommandIds.h"

namespace brasko {

struct Project;

// The progress texts behind which the report and drawing settings
// dialogs are opened.
inline constexpr const char* kReportSettingsStartingText = "帳票設定を起動しています";
inline constexpr const char* kDrawingSettingsStartingText = "図面設定を起動しています";

// The calculation commands, by item name: Mnu_CalMD (mesh volumes), Mnu_CalMU
// (mesh-internal haul), Mnu_CalBT (block volumes), Mnu_CalBU (block-internal
// haul), Mnu_CalSC (manual haul), and the automatic haul Mnu_CalAC (mode 0)
// with its hidden variants Mnu_CalDC (mode 2, fast) and Mnu_CalPC (mode 1,
// precise).
//
// Runs the command's calculation the way the menu does: ModifiedFlag := 1
// (not for the manual haul, whose display command sets it), the
// calculation (for the automatic haul the detour network first), whose own
// messages and progress texts show and whose refusal leaves the tables as
// they were, and then the layer flag of the result is cleared, so that the
// display command the window runs next always selects the result layer and
// redraws it, also when it was shown before the calculation. A run undone
// because its results would not fit the project file (its box shown, the
// tables as they were) leaves ModifiedFlag and the layer flags as they were.
//
// Returns the display-layer item to run next (Mnu_DspMB, Mnu_DspMU,
// Mnu_DspBB, Mnu_DspBU, Mnu_DspSU, Mnu_DspTU), or null for a name that is
// not a calculation command and for a run undone (nothing is then changed).
const char* RunCalculationCommand(Project& p, const char* item);

// Whether `item` names one of the calculation commands above.
bool IsCalculationCommand(const char* item);

// The calculation command items, in menu order (the hidden ones included).
inline constexpr const char* kCalculationCommandItems[] = {kMnu_CalMD, kMnu_CalMU, kMnu_CalBT, kMnu_CalBU,
                                                           kMnu_CalSC, kMnu_CalDC, kMnu_CalAC, kMnu_CalPC};

// ﾂｰﾙ > 計画高：0 削除 (heightIndex 0, the plan height) and 現況高：0 削除
// (heightIndex 1, the existing-ground height). Asks first; anything but Yes
// returns -1 with nothing changed and nothing more shown. Otherwise every
// live grid point whose height lies strictly between -1e-7 and 1e-7 is
// marked deleted by the user (it keeps its slot), the number is shown (also
// when it is 0), and ModifiedFlag := 1 when it is above 0. Returns that
// number; the caller redraws when it is above 0 and the grid points are the
// layer shown.
int32_t DeleteZeroHeightGridPoints(Project& p, int heightIndex);

inline constexpr const char* kDeletePlanZeroQuestion = "計画高=0の格子点を削除します。よろしいですか？";
inline constexpr const char* kDeleteGroundZeroQuestion = "現況高=0の格子点を削除します。よろしいですか？";
inline constexpr const char* kDeletedGridPointsFormat = "削除した格子点ﾃﾞｰﾀ数は、%d 件です。";

// ｺﾝﾀ図 > 記入位置の一括削除: the label positions of the map of
// ContourMapKind (plan contours, ground contours or the cut/fill map). With
// no position, or when the answer to the question is not Yes, nothing
// happens and 0 is returned. Otherwise the table is emptied, ModifiedFlag
// := 1 and 1 is returned; the caller redraws when the contour map is shown.
int DeleteAllContourLabelPositions(Project& p);

inline constexpr const char* kDeletePlanContourLabelsQuestion =
    "ｺﾝﾀ図(計画)の標高記入位置を全て削除します。よろしいですか？";
inline constexpr const char* kDeleteGroundContourLabelsQuestion =
    "ｺﾝﾀ図(現況)の標高記入位置を全て削除します。よろしいですか？";
inline constexpr const char* kDeleteCutFillLabelsQuestion = "切盛分布図の土質記入位置を全て削除します。よろしいですか？";

}  // namespace brasko
