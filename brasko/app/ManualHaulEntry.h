// The working logic of the manual-haul entry dialog TFrm_UndSA (手動運土):
// what the source still holds layer by layer, what the sink can still take,
// the split of a haul volume over the cut layers, the checks of OK, and the
// completion of the ManualHaulRecord (items, fill split, distance, slope,
// works) before it is applied.
//
// The dialog's life, with `e` its ManualHaulEntry:
//   show:   BeginManualHaulEntry(p, SelectedIndex, EditSubMode, e)
//           (-1: the haul's ends are gone; the message has been shown and the
//            dialog is not opened)
//   土量配分: ParseHaulTotalText, then DistributeHaulVolume(p, e,
//           LimitHaulTotal(p, e, v))
//   a layer field changes: ChangeHaulLayerText(p, e, n, text); leaving it:
//           LimitHaulLayerVolume(p, e, n)
//   OK:     FinishManualHaulEntry(p, e) (-1: refused with a message, the
//           dialog stays open with the focus on the first layer field)
//   close:  CloseManualHaulEntry(p, e) on every way of closing
// Layer fields and the total field show FormatValue(p, v, kVolume).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "brasko/calc/ManualHaul.h"
#include "brasko/model/Records.h"

namespace brasko {

struct Project;

// The steps a haul whose results the project file could not hold names
// (kEditBeyondTheFileFormat, BlockResultsGuard.h).
inline constexpr const char* kManualHaulEntryStep = "手動運土の指定";
inline constexpr const char* kManualHaulCorrectionStep = "手動運土の訂正";

// Refusals of the dialog (caption ｴﾗｰ, exclamation icon).
inline constexpr const char* kHaulVolumeMissingMessage = "運搬土量を指定して下さい。";
inline constexpr const char* kHaulVolumeOverSinkMessage = "運搬土量が盛土量を超えています。";
inline constexpr const char* kHaulVolumeOverSourceMessage = "運搬土量が切土量を超えています。";
inline constexpr const char* kHaulVolumeNotNumberMessage = "運搬土量を数値で指定して下さい。";
inline constexpr const char* kHaulVolumeNegativeMessage = "運搬土量に負の値は指定できません。";
// A haul whose source or sink is no longer in its table or section (the
// blocks or carry blocks changed since the last manual haul calculation).
inline constexpr const char* kHaulEndsGoneMessage =
    "この運土の切土側または盛土側のﾌﾞﾛｯｸが見つかりません。手動運土計算を実行して下さい。";

// The captions of the cut layers 1..13 (index n - 1) as the haul forms show
// them beside their fields and check boxes.
inline constexpr std::array<const char*, 13> kHaulLayerCaptions{
    "土    砂", "軟 岩 Ⅰ", "軟 岩 Ⅱ", "中 硬 岩", "硬    岩", "予 備 １", "予 備 ２",
    "予 備 ３", "予 備 ４", "予 備 ５", "予 備 ６", "表 土 厚", "構造残土"};

// The volume the dialog offers for an accumulation sink: any volume.
constexpr double kAccumulationSinkOffer = 99999999.0;

// The dialog's working state, reset on every show.
struct ManualHaulEntry {
  int32_t Index = -1;         // SelectedIndex: the record in ManualHaulTable
  bool Correction = false;    // EditSubMode not 0
  bool Undone = false;        // a correction's record was given back on show
  // A correction: its two ends as they were before it was given back, put
  // back when it is left without OK.
  std::optional<HaulEnds> BeforeShow;
  bool Accepted = false;      // DialogAccepted
  ManualHaulRecord Original;  // the record as it was on show
  HaulNodeKind SourceKind = kBlockNode;  // as the record reads (ManualHaulSourceKind)
  HaulNodeKind SinkKind = kBlockNode;
  int32_t SourceNumber = 0;  // BlockNumber of the source's remaining record
  int32_t SinkNumber = 0;
  // ManualHaulSourceVolumes: items 1..13 the rounded volume left in each cut
  // layer of the source, item 15 their total.
  double SourceVolumes[16] = {};
  // ManualHaulEntryVolumes: the volume to haul per layer, item 15 the total.
  double EntryVolumes[16] = {};
  // ManualHaulSinkCapacity: what the sink can still take.
  double SinkCapacity = 0;
  // Layers whose field holds a text that is not a number (row 1..13).
  bool LayerTextBad[16] = {};
};

// Texts set on show by the kinds of the two ends: the form caption
// ("切土ﾌﾞﾛｯｸからの運土", "搬入ﾌﾞﾛｯｸからの運土", "集積ﾌﾞﾛｯｸからの運土"), the
// caption of Grp_C ("切土ﾌﾞﾛｯｸ", "搬入ﾌﾞﾛｯｸ", "集積ﾌﾞﾛｯｸ") and of Grp_B
// ("盛土ﾌﾞﾛｯｸ", "搬出ﾌﾞﾛｯｸ", "集積ﾌﾞﾛｯｸ").
const char* HaulEntryFormCaption(HaulNodeKind sourceKind);
const char* HaulEntrySourceCaption(HaulNodeKind sourceKind);
const char* HaulEntrySinkCaption(HaulNodeKind sinkKind);

// Whether cut layer n (1..13) takes part in a distribution: layer 1 or a
// layer in use (ItemUsed 1), and, with HaulLayerSelect on, switched on.
bool HaulLayerTakesPart(const Project& p, int n);

// Show. Takes a copy of the record at index; a correction (editSubMode not
// 0) is first given back (UndoManualHaul), so the volumes shown include the
// haul's own. Reads the source's layers and the sink's capacity from the
// remaining tables and proposes the haul volumes: for a new record from a
// carry-in block the smaller of its volume and the sink capacity as layer 1,
// from any other source DistributeHaulVolume of the smaller of the source
// total and the sink capacity; for a correction the record's rounded layers,
// each lowered to what the source layer holds.
// Returns 0, or -1 with nothing changed when index is not a record in use
// or the record's ends are gone or outside the passes of the manual haul
// (kHaulEndsGoneMessage is shown for those).
int BeginManualHaulEntry(Project& p, int32_t index, int32_t editSubMode, ManualHaulEntry& e);

// Fills EntryVolumes from a total over the layers that take part: method 0
// (上側の土層から順番) fills layer after layer from the top with what each
// holds and drops what is left after layer 13; any other method (各土層に
// 比例配分) gives each layer R(its volume x total / sum of the volumes of
// the layers taking part) with a running remainder, so the shares add up to
// the total. Item 15 := the sum.
void DistributeHaulVolume(const Project& p, ManualHaulEntry& e, double total);

// 土量配分 on a typed total: R(total), lowered to the smaller of the source
// total and the sink capacity when it is above either.
double LimitHaulTotal(const Project& p, const ManualHaulEntry& e, double total);

// Reads the typed total of Edt_CV. An empty or non-numeric text shows
// kHaulVolumeNotNumberMessage and returns false.
bool ParseHaulTotalText(std::string_view text, double& total);

// A layer field n (1..13) changed to `text`: an empty field is 0; a number
// is rounded as a volume and, when it differs from entry n, becomes entry n
// with the total re-summed. A text that is not a number marks the layer bad
// (OK then refuses) and leaves the entry as it was. True when the total
// changed (the dialog then shows it in Edt_CV).
bool ChangeHaulLayerText(const Project& p, ManualHaulEntry& e, int n, std::string_view text);

// Leaving layer field n: an entry above what the source layer holds is
// lowered to it (total re-summed). The field then shows entry n.
void LimitHaulLayerVolume(const Project& p, ManualHaulEntry& e, int n);

// The first refusal of OK, or an empty string: a layer that is not a
// number, a negative layer, then the total below 1e-7, above the sink
// capacity, above the source total.
std::string ManualHaulEntryProblem(const ManualHaulEntry& e);

// OK. A refusal shows its message (ｴﾗｰ, exclamation) and returns -1 with
// nothing changed. A correction whose rounded items 1..15 are all as they
// were is put back as it was before show (ModifiedFlag and the automatic
// results left alone) and gives 0. Otherwise the record is completed (for a
// new record also Distance and Slope: CompleteManualHaulRecord) and
// applied, ModifiedFlag := 1, the automatic haul results are cleared, and 1
// is returned. Accepted is set on 0 and 1. A haul that leaves a value the
// project file cannot hold (ends near its limit, in the record or in what
// is left of them) is not stored: one box names kManualHaulEntryStep (a
// correction kManualHaulCorrectionStep) and the record, and -1 with the
// record and the ends as they were when OK was pressed.
int FinishManualHaulEntry(Project& p, ManualHaulEntry& e);

// Every way of closing: a correction given back on show and not accepted
// leaves its ends exactly as they were before show. A new record is left
// for the caller to remove.
void CloseManualHaulEntry(Project& p, ManualHaulEntry& e);

// The plan length of the record's route: from (SourceX, SourceY) through
// its detour points (their coordinates rounded as coordinates) to (SinkX,
// SinkY), rounded as a distance. Detour entries that name no detour point in
// use are taken out of the route first (the count is clamped to the route's
// slots), so no stale slot is ever read.
double ManualHaulRouteDistance(const Project& p, ManualHaulRecord& rec);

// Writes the entry into the record: items 1..13 and 15, Volume and Work
// (Volume x Distance rounded as a work); the fill side split over the
// remaining sink block's fill items 16..18 in proportion with a running
// remainder, or all in item 18 for a carry-out or accumulation sink; the
// item works, with items 15 and 19 their sums. For a new record Distance
// (ManualHaulRouteDistance) and Slope (sink height minus source height
// over the distance, HaulSlope) are set first; a correction keeps both.
// The sink must exist.
void CompleteManualHaulRecord(const Project& p, ManualHaulRecord& rec, const ManualHaulEntry& e, bool newRecord);

}  // namespace brasko
