// The forced volume change (土量の強制変更): the total cut and the total fill
// of the section shown (or of the whole site) are overwritten with typed
// values, and the block volumes after the block-internal haul are scaled to
// follow them. Plan heights, meshes, the ground and converted block tables,
// the carry blocks and the manual haul records stay as they are. Meant for cases
// such as the fill that structure surplus soil replaces.
//
// The dialog TFrm_MKyse shows ForcedChangeCurrent on show, keeps the
// difference of the typed totals up to date with ForcedChangeDifferenceText,
// and on OK calls ForcedChangeOk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brasko {

struct Project;

// Refusals of OK (caption ｴﾗｰ, exclamation icon).
inline constexpr const char* kForcedCutNotNumberMessage = "修正後の全切土量を数値で指定して下さい。";
inline constexpr const char* kForcedFillNotNumberMessage = "修正後の全盛土量を数値で指定して下さい。";
inline constexpr const char* kForcedCutNegativeMessage = "修正後の全切土量は0以上を指定して下さい。";
inline constexpr const char* kForcedFillNegativeMessage = "修正後の全盛土量は0以上を指定して下さい。";
inline constexpr const char* kForcedCutTooLargeMessage = "修正後の全切土量の値が大きすぎます。";
inline constexpr const char* kForcedFillTooLargeMessage = "修正後の全盛土量の値が大きすぎます。";

// The step a change whose results the project file could not hold names
// (kEditBeyondTheFileFormat, BlockResultsGuard.h).
inline constexpr const char* kForcedChangeStep = "土量の強制変更";

struct CutFillTotals {
  double Cut = 0;
  double Fill = 0;
};

// The current total cut and fill of a section (all sections when the number
// is below 1), as SumBlockAndCarryVolumes gives them (VolumeSummary.h), over
// the section passes of the block calculation: the cut is
// Volume[15] of every block of the pass's section in BlockAfterHaulTable
// (the section read from BlockGroundTable, values as stored) plus the
// rounded Volume of every carry-in block and the rounded ItemVolume[15] of
// every accumulation block of that section; the fill is Volume[19] of the
// blocks plus the rounded Volume of every carry-out block of the section.
CutFillTotals ForcedChangeCurrent(const Project& p, int32_t section);

// A total as the dialog shows it: FormatValue with the volume kind,
// right-aligned in 12 characters.
std::string FormatForcedTotal(const Project& p, double value);

// Edt_KiMoA: R(cut) - R(fill) of the two typed texts in the total format,
// or an empty text while either is not a number.
std::string ForcedChangeDifferenceText(const Project& p, std::string_view cutText, std::string_view fillText);

// Which typed total OK refused.
enum class ForcedChangeField { None, Cut, Fill };

// Scales the blocks of the section shown (ViewState.DisplaySection; below 1
// every section) so that they follow the new totals, which are rounded as
// volumes first. Section pass by section pass, with one running rest across
// blocks and passes: each block's cut total c gets the share
// t = R(c x newCut / current cut); then the rests are reduced (current cut
// by c, newCut by t), and the block's cut items 1..14 are scaled to t the
// same way against c (items 16..18 for the fill). Totals and CutTotal /
// FillTotal are re-summed and the scaled items copied into the block's
// BlockRemainingTable record. A side whose current total is below 1e-5 is
// left alone. Carry-in, carry-out and accumulation volumes count in the
// current totals but are not scaled: with blocks B and carry K the new
// total is typed x B / (B + K) + K.
// Afterwards the manual hauls are taken out of the remaining tables again
// (RecomputeManualHaul), the automatic haul results, worked out from the old
// volumes, are cleared and ModifiedFlag := 1. Returns 0. A change that
// leaves a value the project file cannot hold (items near its limit scaled
// and summed again) is undone whole with one box naming kForcedChangeStep
// and the record, and returns -1.
int ApplyForcedChange(Project& p, double newCut, double newFill);

// OK of the dialog on the two typed texts. A text that is empty or not a
// number, a negative total, or a total beyond the value limit of entered
// values (brasko/model/ValueLimits.h) other than the current one as shown,
// is refused with its message; *refused then names the field and nothing
// changes (-1). Otherwise ApplyForcedChange: 0, or -1 (*refused None) when
// it was undone; the dialog stays open either way. (A total near the largest
// double would scale the blocks to infinite volumes, which the project file
// cannot hold; the current total of blocks derived from heights at the limit
// may lie beyond it and is passed back as it stands.)
int ForcedChangeOk(Project& p, std::string_view cutText, std::string_view fillText, ForcedChangeField* refused);

}  // namespace brasko
