/*
 * Holds the working logic behind the manual-haul entry dialog. BeginManualHaulEntry fills a
 * ManualHaulEntry with what the haul's source still holds per cut layer, what its sink can still
 * take, and a proposed split. The edit calls then change EntryVolumes and keep item kCutTotal as
 * the sum of the layers. FinishManualHaulEntry checks the entry, completes and applies the record,
 * and takes it back when the project file could not hold the result. CloseManualHaulEntry restores
 * a correction that was given back on show but never accepted. The entry is the state all these
 * calls share, so BeginManualHaulEntry must run first.
 */
#include "brasko/app/ManualHaulEntry.h"

#include <algorithm>
#include <cmath>

#include "brasko/calc/AutoHaulDistances.h"
#include "brasko/calc/BlockResultsGuard.h"
#include "brasko/calc/ManualHaul.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/Tables.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"

namespace brasko {

namespace {

// Every volume stored or compared here passes through this, so equality tests such as the one in
// ChangeHaulLayerText compare rounded values.
double R(const Project& p, double v) { return RoundValue(p, v, kVolume); }

void Refuse(const char* text) {
  platform::ShowMessage(text, platform::kCaptionError, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

// Must follow every change to a layer entry, because the OK checks look only at the total when
// comparing with the source and the sink.
void ResumEntries(ManualHaulEntry& e) {
  double sum = 0;
  for (int k = kSand; k <= kStructure; ++k) sum += e.EntryVolumes[k];
  e.EntryVolumes[kCutTotal] = sum;
}

// A blank or whitespace-only field counts as empty, which ChangeHaulLayerText reads as 0.
bool EmptyText(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

const char* HaulEntryFormCaption(HaulNodeKind sourceKind) {
  switch (sourceKind) {
    case kBlockNode: return "切土ﾌﾞﾛｯｸからの運土";
    case kCarryInNode: return "搬入ﾌﾞﾛｯｸからの運土";
    default: return "集積ﾌﾞﾛｯｸからの運土";
  }
}

const char* HaulEntrySourceCaption(HaulNodeKind sourceKind) {
  switch (sourceKind) {
    case kBlockNode: return "切土ﾌﾞﾛｯｸ";
    case kCarryInNode: return "搬入ﾌﾞﾛｯｸ";
    default: return "集積ﾌﾞﾛｯｸ";
  }
}

const char* HaulEntrySinkCaption(HaulNodeKind sinkKind) {
  switch (sinkKind) {
    case kBlockNode: return "盛土ﾌﾞﾛｯｸ";
    case kCarryOutNode: return "搬出ﾌﾞﾛｯｸ";
    default: return "集積ﾌﾞﾛｯｸ";
  }
}

// The switches are indexed from 0, so layer n reads slot n - 1; layer kSand skips the ItemUsed
// test.
bool HaulLayerTakesPart(const Project& p, int n) {
  if (n < kSand || n > kStructure) return false;
  if (n != kSand && p.SoilLayers.ItemUsed[n] != 1) return false;
  return p.HaulLayerSelect == 0 || p.HaulLayerSwitches[n - 1] != 0;
}

int BeginManualHaulEntry(Project& p, int32_t index, int32_t editSubMode, ManualHaulEntry& e) {
  e = ManualHaulEntry{};
  // The entry is reset first, so a refusal leaves it at its defaults with Index -1; the record
  // must lie within both the used count and the table's size.
  if (index < 0 || index >= std::min<int32_t>(p.ManualHaulCount, int32_t(p.ManualHaulTable.size()))) return -1;
  const ManualHaulRecord& rec = p.ManualHaulTable[index];
  // This check comes before any undo, so a refused show leaves the project untouched.
  if (!ManualHaulTakesPart(p, rec)) {
    Refuse(kHaulEndsGoneMessage);
    return -1;
  }
  e.Index = index;
  e.Correction = editSubMode != 0;
  e.Original = rec;
  e.SourceKind = ManualHaulSourceKind(rec);
  e.SinkKind = ManualHaulSinkKind(rec);
  if (e.Correction) {
    // What the haul was taken out of, as it stands: a correction left
    // without OK puts it back as it was.
    e.BeforeShow.emplace(p, rec);
    // Giving the haul back first means the source volumes and sink capacity read below include the
    // haul's own share; Undone tells CloseManualHaulEntry what to restore.
    UndoManualHaul(p, index);
    e.Undone = true;
  }

  // The source, as the remaining tables hold it now.
  const int32_t si = rec.SourceIndex, ti = rec.SinkIndex;
  switch (e.SourceKind) {
    case kBlockNode: {
      const BlockRecord& b = p.BlockRemainingTable[si];
      e.SourceNumber = b.BlockNumber;
      for (int k = kSand; k <= kStructure; ++k) e.SourceVolumes[k] = R(p, b.Volume[k]);
      break;
    }
    case kCarryInNode: {
      const CarryBlockRecord& c = p.CarryInRemainingTable[si];
      e.SourceNumber = c.BlockNumber;
      // A carry-in block has a single volume, placed in layer kSand; its other layers stay 0.
      e.SourceVolumes[kSand] = R(p, c.Volume);
      break;
    }
    default: {
      const AccumulationBlockRecord& a = p.AccumulationRemainingTable[si];
      e.SourceNumber = a.BlockNumber;
      for (int k = kSand; k <= kStructure; ++k) e.SourceVolumes[k] = R(p, a.ItemVolume[k]);
      break;
    }
  }
  for (int k = kSand; k <= kStructure; ++k) e.SourceVolumes[kCutTotal] += e.SourceVolumes[k];

  // The sink.
  switch (e.SinkKind) {
    case kBlockNode: {
      const BlockRecord& b = p.BlockRemainingTable[ti];
      e.SinkNumber = b.BlockNumber;
      // The capacity is the sum of the rounded fill items, the same values
      // CompleteManualHaulRecord later splits the fill side against.
      for (int k = kTreadSettlement; k <= kFill; ++k) e.SinkCapacity += R(p, b.Volume[k]);
      break;
    }
    case kCarryOutNode: {
      const CarryBlockRecord& c = p.CarryOutRemainingTable[ti];
      e.SinkNumber = c.BlockNumber;
      e.SinkCapacity = R(p, c.Volume);
      break;
    }
    default:
      e.SinkNumber = p.AccumulationRemainingTable[ti].BlockNumber;
      // An accumulation sink offers an effectively unlimited capacity.
      e.SinkCapacity = kAccumulationSinkOffer;
      break;
  }

  // The proposal.
  if (e.Correction) {
    for (int k = kSand; k <= kStructure; ++k)
      e.EntryVolumes[k] = std::min(R(p, rec.ItemVolume[k]), e.SourceVolumes[k]);
    ResumEntries(e);
  } else if (e.SourceKind == kCarryInNode) {
    e.EntryVolumes[kSand] = std::min(e.SourceVolumes[kSand], e.SinkCapacity);
    e.EntryVolumes[kCutTotal] = e.EntryVolumes[kSand];
  } else {
    DistributeHaulVolume(p, e, std::min(e.SourceVolumes[kCutTotal], e.SinkCapacity));
  }
  return 0;
}

void DistributeHaulVolume(const Project& p, ManualHaulEntry& e, double total) {
  std::fill(std::begin(e.EntryVolumes), std::end(e.EntryVolumes), 0.0);
  // Method 0 fills layers in order, e.g. total 150 over layers holding 100 and 80 gives 100 and
  // then 50.
  if (p.HaulDistributionMethod == 0) {
    for (int k = kSand; k <= kStructure; ++k) {
      if (!HaulLayerTakesPart(p, k)) continue;
      if (total >= e.SourceVolumes[k]) {
        e.EntryVolumes[k] = e.SourceVolumes[k];
        total -= e.SourceVolumes[k];
      } else {
        e.EntryVolumes[k] = total;
        total = 0;
      }
    }
  } else {
    double sum = 0;
    for (int k = kSand; k <= kStructure; ++k)
      if (HaulLayerTakesPart(p, k)) sum += e.SourceVolumes[k];
    for (int k = kSand; k <= kStructure; ++k) {
      if (!HaulLayerTakesPart(p, k)) continue;
      // Shares use a running remainder, e.g. layers 100 and 50 with total 90: the first gets
      // R(100*90/150)=60, leaving total 30 and sum 50, so the second gets R(50*30/50)=30 and the
      // rounding lands on the last layer. The sum > 0 test keeps all entries 0 when the
      // participating layers are empty.
      if (sum > 0) e.EntryVolumes[k] = R(p, e.SourceVolumes[k] * total / sum);
      total -= e.EntryVolumes[k];
      sum -= e.SourceVolumes[k];
    }
  }
  ResumEntries(e);
}

double LimitHaulTotal(const Project& p, const ManualHaulEntry& e, double total) {
  double v = R(p, total);
  const double source = e.SourceVolumes[kCutTotal];
  // For example, a typed 500 against a source of 300 and a sink of 400 becomes 300.
  if (v > source || v > e.SinkCapacity) v = std::min(source, e.SinkCapacity);
  return v;
}

bool ParseHaulTotalText(std::string_view text, double& total) {
  if (!platform::ParseDouble(text, total)) {
    Refuse(kHaulVolumeNotNumberMessage);
    return false;
  }
  return true;
}

bool ChangeHaulLayerText(const Project& p, ManualHaulEntry& e, int n, std::string_view text) {
  if (n < kSand || n > kStructure) return false;
  double v = 0;
  // A text that is not a number leaves the entry unchanged and flags the layer; the next valid
  // text clears the flag.
  if (!EmptyText(text) && !platform::ParseDouble(text, v)) {
    e.LayerTextBad[n] = true;
    return false;
  }
  e.LayerTextBad[n] = false;
  v = R(p, v);
  // An unchanged rounded value returns false, so the dialog need not refresh the total.
  if (v == e.EntryVolumes[n]) return false;
  e.EntryVolumes[n] = v;
  ResumEntries(e);
  return true;
}

void LimitHaulLayerVolume(const Project& p, ManualHaulEntry& e, int n) {
  if (n < kSand || n > kStructure) return;
  // This only lowers the entry; a negative value is left for ManualHaulEntryProblem to refuse.
  if (e.EntryVolumes[n] > e.SourceVolumes[n]) {
    e.EntryVolumes[n] = R(p, e.SourceVolumes[n]);
    ResumEntries(e);
  }
}

std::string ManualHaulEntryProblem(const ManualHaulEntry& e) {
  for (int k = kSand; k <= kStructure; ++k)
    if (e.LayerTextBad[k]) return kHaulVolumeNotNumberMessage;
  for (int k = kSand; k <= kStructure; ++k)
    if (e.EntryVolumes[k] < 0) return kHaulVolumeNegativeMessage;
  const double total = e.EntryVolumes[kCutTotal];
  // The 1e-7 threshold treats zero or rounding residue as no volume given.
  if (total < 1e-7) return kHaulVolumeMissingMessage;
  if (total > e.SinkCapacity) return kHaulVolumeOverSinkMessage;
  if (total > e.SourceVolumes[kCutTotal]) return kHaulVolumeOverSourceMessage;
  return {};
}

double ManualHaulRouteDistance(const Project& p, ManualHaulRecord& rec) {
  // Keep only the route entries that name a detour point in use.
  const int32_t count = std::clamp<int32_t>(rec.DetourCount, 0, kHaulRouteSlots);
  int32_t kept = 0;
  // Compaction happens in place and keeps the order, e.g. detours [3, unused 9, 5] become [3, 5,
  // 0] with a count of 2.
  for (int32_t k = 0; k < count; ++k)
    if (p.DetourPoints.InUse(rec.Detour[k])) rec.Detour[kept++] = rec.Detour[k];
  for (int32_t k = kept; k < kHaulRouteSlots; ++k) rec.Detour[k] = 0;
  rec.DetourCount = kept;

  double d = 0;
  double px = rec.SourceX, py = rec.SourceY;
  for (int32_t k = 0; k < kept; ++k) {
    const int32_t slot = rec.Detour[k];
    const double qx = RoundValue(p, p.DetourPoints.X[slot], kCoordinate);
    const double qy = RoundValue(p, p.DetourPoints.Y[slot], kCoordinate);
    d += std::hypot(qx - px, qy - py);
    px = qx;
    py = qy;
  }
  // The final leg runs from the last detour point, or from the source when there is none, to the
  // sink.
  d += std::hypot(rec.SinkX - px, rec.SinkY - py);
  return RoundValue(p, d, kDistance);
}

void CompleteManualHaulRecord(const Project& p, ManualHaulRecord& rec, const ManualHaulEntry& e, bool newRecord) {
  if (newRecord) {
    rec.Distance = ManualHaulRouteDistance(p, rec);
    rec.Slope = HaulSlope(p, rec.Distance, rec.SinkZ - rec.SourceZ);
  }
  std::fill(std::begin(rec.ItemVolume), std::end(rec.ItemVolume), 0.0);
  std::fill(std::begin(rec.ItemWork), std::end(rec.ItemWork), 0.0);
  for (int k = kSand; k <= kStructure; ++k) rec.ItemVolume[k] = e.EntryVolumes[k];
  rec.ItemVolume[kCutTotal] = e.EntryVolumes[kCutTotal];
  rec.Volume = e.EntryVolumes[kCutTotal];
  rec.Work = RoundValue(p, rec.Volume * rec.Distance, kWork);

  if (ManualHaulSinkKind(rec) == kBlockNode) {
    const BlockRecord& sink = p.BlockRemainingTable[rec.SinkIndex];
    double cap = e.SinkCapacity, rest = rec.Volume;
    for (int k = kTreadSettlement; k <= kFill; ++k) {
      // The fill side is split in proportion to the sink's rounded fill items with a running
      // remainder, e.g. items 50 and 150 with volume 100 give 25, then R(150*75/150)=75. The cap >
      // 0 test avoids dividing by zero.
      rec.ItemVolume[k] = cap > 0 ? R(p, sink.Volume[k] * rest / cap) : 0.0;
      rest -= rec.ItemVolume[k];
      cap -= R(p, sink.Volume[k]);
      rec.ItemVolume[kFillTotal] += rec.ItemVolume[k];
    }
  } else {
    rec.ItemVolume[kFill] = rec.ItemVolume[kFillTotal] = rec.Volume;
  }

  // The total works are sums of the rounded item works, not the total volume times the distance.
  for (int k = 0; k <= kFillTotal; ++k) rec.ItemWork[k] = RoundValue(p, rec.ItemVolume[k] * rec.Distance, kWork);
  double cut = 0, fill = 0;
  for (int k = kSand; k <= kStructure; ++k) cut += rec.ItemWork[k];
  for (int k = kTreadSettlement; k <= kFill; ++k) fill += rec.ItemWork[k];
  rec.ItemWork[kCutTotal] = cut;
  rec.ItemWork[kFillTotal] = fill;
}

int FinishManualHaulEntry(Project& p, ManualHaulEntry& e) {
  const std::string problem = ManualHaulEntryProblem(e);
  if (!problem.empty()) {
    Refuse(problem.c_str());
    return -1;
  }
  if (e.Index < 0 || e.Index >= std::min<int32_t>(p.ManualHaulCount, int32_t(p.ManualHaulTable.size()))) return -1;

  if (e.Correction) {
    bool same = true;
    for (int k = kSand; k <= kCutTotal; ++k)
      if (R(p, e.EntryVolumes[k]) != R(p, e.Original.ItemVolume[k])) same = false;
    if (same) {
      // Close runs before Accepted is set, because it returns at once for an accepted entry.
      CloseManualHaulEntry(p, e);
      e.Accepted = true;
      return 0;
    }
  }

  // Ends near the file's limit give a distance and works beyond it, and
  // taking the haul out of ends near it can leave a rest beyond it: such a
  // haul is not stored, and the dialog stays open.
  const ManualHaulRecord before = p.ManualHaulTable[e.Index];
  // The ends are captured before the apply, so a result the file cannot hold can be put back.
  const HaulEnds ends(p, before);
  ManualHaulRecord rec = before;
  CompleteManualHaulRecord(p, rec, e, !e.Correction);
  // The record is written before ApplyManualHaul, because the apply reads it from the table by
  // index.
  p.ManualHaulTable[e.Index] = rec;
  ApplyManualHaul(p, e.Index);
  if (const std::string problem = ends.FindUnusable(p, e.Index); !problem.empty()) {
    // Accepted stays false here, so a later close of a correction still restores the state from
    // before show.
    p.ManualHaulTable[e.Index] = before;
    ends.PutBack(p);
    ShowResultBeyondTheFile(kEditBeyondTheFileFormat,
                            e.Correction ? kManualHaulCorrectionStep : kManualHaulEntryStep, problem);
    return -1;
  }
  p.ModifiedFlag = 1;
  p.AutoHaulCount = 0;
  e.Accepted = true;
  return 1;
}

void CloseManualHaulEntry(Project& p, ManualHaulEntry& e) {
  // Only a correction that was given back and not accepted needs restoring; clearing Undone makes
  // any further call do nothing.
  if (e.Accepted || !e.Undone) return;
  // Given back and applied again would round what the ends hold, and near
  // the file's limit would not give it back to the last digit.
  if (e.BeforeShow)
    e.BeforeShow->PutBack(p);
  else
    ApplyManualHaul(p, e.Index);
  e.Undone = false;
}

}  // namespace brasko
