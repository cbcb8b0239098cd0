#include "brasko/calc/ForcedChange.h"

#include <algorithm>
#include <vector>

#include "brasko/calc/BlockResultsGuard.h"
#include "brasko/calc/ManualHaul.h"
#include "brasko/calc/VolumeSummary.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/ValueLimits.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"

namespace brasko {

namespace {

double R(const Project& p, double v) { return RoundValue(p, v, kVolume); }

int32_t BlocksInUse(const Project& p) {
  return std::clamp<int32_t>(
      p.BlockCount, 0,
      int32_t(std::min({p.BlockGroundTable.size(), p.BlockAfterHaulTable.size(), p.BlockRemainingTable.size()})));
}

// The passes the change works on: those of the manual haul, kept when the
// section asked for is below 1 or is the pass's number.
std::vector<int32_t> SelectedPasses(const Project& p, int32_t section) {
  std::vector<int32_t> passes;
  for (const int32_t s : ManualHaulSectionPasses(p))
    if (section < 1 || section == s) passes.push_back(s);
  return passes;
}

// One side (cut: items 1..14 into 15; fill: items 16..18 into 19) of the
// blocks of one pass, with the running current and new totals.
void ScaleSide(Project& p, int32_t section, int first, int last, int totalSlot, double& current, double& wanted) {
  for (int32_t i = 0, n = BlocksInUse(p); i < n; ++i) {
    if (p.BlockGroundTable[i].Section != section) continue;
    if (current < 1e-5) return;
    BlockRecord& b = p.BlockAfterHaulTable[i];
    double c = b.Volume[totalSlot];
    double t = R(p, c * wanted / current);
    current -= c;
    wanted -= t;
    for (int k = first; k <= last; ++k) {
      if (c < 1e-5) break;
      const double v = b.Volume[k];
      b.Volume[k] = R(p, v * t / c);
      c -= v;
      t -= b.Volume[k];
    }
    double sum = 0;
    for (int k = first; k <= last; ++k) sum += b.Volume[k];
    b.Volume[totalSlot] = sum;
    BlockRecord& rest = p.BlockRemainingTable[i];
    for (int k = first; k <= last; ++k) rest.Volume[k] = b.Volume[k];
    rest.Volume[totalSlot] = sum;
    if (totalSlot == kCutTotal) {
      b.CutTotal = sum;
      rest.CutTotal = sum;
    } else {
      b.FillTotal = sum;
      rest.FillTotal = sum;
    }
  }
}

// The messages of one typed total.
struct TotalMessages {
  const char* notNumber;
  const char* negative;
  const char* tooLarge;
};

// A typed total: a number of 0 or more, within the value limit of entered
// values unless it is the current total as the dialog showed it (blocks
// derived from heights at the limit may sum beyond it).
bool ReadTotal(const Project& p, std::string_view text, double current, const TotalMessages& messages, double& v,
               const char*& problem) {
  if (!platform::ParseDouble(text, v)) {
    problem = messages.notNumber;
    return false;
  }
  if (v < 0) {
    problem = messages.negative;
    return false;
  }
  if (!IsUsableValue(v) && R(p, v) != R(p, current)) {
    problem = messages.tooLarge;
    return false;
  }
  return true;
}

}  // namespace

CutFillTotals ForcedChangeCurrent(const Project& p, int32_t section) {
  CutFillTotals t;
  SumBlockAndCarryVolumes(p, section, t.Cut, t.Fill);
  return t;
}

std::string FormatForcedTotal(const Project& p, double value) {
  return platform::Format("%12s", FormatValue(p, value, kVolume).c_str());
}

std::string ForcedChangeDifferenceText(const Project& p, std::string_view cutText, std::string_view fillText) {
  double cut = 0, fill = 0;
  if (!platform::ParseDouble(cutText, cut) || !platform::ParseDouble(fillText, fill)) return {};
  return FormatForcedTotal(p, R(p, cut) - R(p, fill));
}

namespace {

// ApplyForcedChange with the current totals of the section shown, `now`,
// already summed.
int ApplyForcedChangeFrom(Project& p, const CutFillTotals& now, double newCut, double newFill) {
  // Items near the file's limit, scaled and summed again, or with the soil
  // moved by hand taken out, can leave it: such a change is undone.
  const BlockResultsGuard guard(p, kBlockAfterHaulStage | kRemainingTables);
  const int32_t shown = p.ViewState.DisplaySection;
  double wantedCut = R(p, newCut), wantedFill = R(p, newFill);
  double cut = now.Cut, fill = now.Fill;
  for (const int32_t s : SelectedPasses(p, shown)) {
    ScaleSide(p, s, kSand, 14, kCutTotal, cut, wantedCut);
    ScaleSide(p, s, kTreadSettlement, kFill, kFillTotal, fill, wantedFill);
  }
  // The rows just copied lost the soil moved by hand, and the automatic haul
  // was worked out from the old volumes.
  RecomputeManualHaul(p);
  p.AutoHaulCount = 0;
  if (!guard.AcceptOrRestore(p, kForcedChangeStep, kEditBeyondTheFileFormat)) return -1;
  p.ModifiedFlag = 1;
  return 0;
}

}  // namespace

int ApplyForcedChange(Project& p, double newCut, double newFill) {
  return ApplyForcedChangeFrom(p, ForcedChangeCurrent(p, p.ViewState.DisplaySection), newCut, newFill);
}

int ForcedChangeOk(Project& p, std::string_view cutText, std::string_view fillText, ForcedChangeField* refused) {
  if (refused) *refused = ForcedChangeField::None;
  double cut = 0, fill = 0;
  const char* problem = nullptr;
  ForcedChangeField field = ForcedChangeField::None;
  const CutFillTotals now = ForcedChangeCurrent(p, p.ViewState.DisplaySection);
  if (!ReadTotal(p, cutText, now.Cut,
                 {kForcedCutNotNumberMessage, kForcedCutNegativeMessage, kForcedCutTooLargeMessage}, cut, problem)) {
    field = ForcedChangeField::Cut;
  } else if (!ReadTotal(p, fillText, now.Fill,
                        {kForcedFillNotNumberMessage, kForcedFillNegativeMessage, kForcedFillTooLargeMessage}, fill,
                        problem)) {
    field = ForcedChangeField::Fill;
  }
  if (field != ForcedChangeField::None) {
    if (refused) *refused = field;
    platform::ShowMessage(problem, platform::kCaptionError, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
    return -1;
  }
  return ApplyForcedChangeFrom(p, now, cut, fill);
}

}  // namespace brasko
