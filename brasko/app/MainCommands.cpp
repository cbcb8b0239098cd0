/*
 * Runs the main window's dialog-free commands against a Project. Calculation commands are looked
 * up by item name in a fixed table. Each entry pairs a command with its calculation routine,
 * whether it marks the project modified, the layer flag of its result and the display command
 * returned for the window to run next. The two deletion tools ask through a message box, change
 * the project only on Yes, and set ModifiedFlag when they removed something.
 */
#include "brasko/app/MainCommands.h"

#include <cstring>

#include "brasko/app/CommandIds.h"
#include "brasko/calc/AutoHaul.h"
#include "brasko/calc/BlockResultsGuard.h"
#include "brasko/calc/BlockVolume.h"
#include "brasko/calc/DetourNetwork.h"
#include "brasko/calc/InnerHaul.h"
#include "brasko/calc/ManualHaul.h"
#include "brasko/calc/MeshVolume.h"
#include "brasko/model/ContourData.h"
#include "brasko/model/Project.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"

namespace brasko {

namespace {

// Which calculation a table entry runs; the three automatic haul entries share one driver and
// differ only in mode.
enum class Driver { MeshVolumes, MeshInnerHaul, BlockVolumes, BlockInnerHaul, ManualHaul, AutoHaul };

struct CalculationCommand {
  const char* item;
  Driver driver;
  int autoHaulMode;      // for Driver::AutoHaul
  bool setsModified;     // the manual haul leaves it to its display command
  int layer;             // LayerFlags index of the result
  const char* display;   // the display-layer command run afterwards
};

constexpr CalculationCommand kCommands[] = {
    {kMnu_CalMD, Driver::MeshVolumes, 0, true, kLayerMeshesBefore, kMnu_DspMB},
    {kMnu_CalMU, Driver::MeshInnerHaul, 0, true, kLayerMeshInnerHaul, kMnu_DspMU},
    {kMnu_CalBT, Driver::BlockVolumes, 0, true, kLayerBlocksBefore, kMnu_DspBB},
    {kMnu_CalBU, Driver::BlockInnerHaul, 0, true, kLayerBlockInnerHaul, kMnu_DspBU},
    {kMnu_CalSC, Driver::ManualHaul, 0, false, kLayerManualHaul, kMnu_DspSU},
    {kMnu_CalDC, Driver::AutoHaul, kAutoHaulHighSpeed, true, kLayerAutoHaul, kMnu_DspTU},
    {kMnu_CalAC, Driver::AutoHaul, kAutoHaulNormal, true, kLayerAutoHaul, kMnu_DspTU},
    {kMnu_CalPC, Driver::AutoHaul, kAutoHaulHighPrecision, true, kLayerAutoHaul, kMnu_DspTU},
};

// A linear search by string content, so item need not be the table's own pointer. With duplicate
// names the first entry wins, and null finds nothing.
const CalculationCommand* FindCommand(const char* item) {
  if (!item) return nullptr;
  for (const CalculationCommand& c : kCommands)
    if (std::strcmp(c.item, item) == 0) return &c;
  return nullptr;
}

}  // namespace

bool IsCalculationCommand(const char* item) { return FindCommand(item) != nullptr; }

const char* RunCalculationCommand(Project& p, const char* item) {
  const CalculationCommand* c = FindCommand(item);
  if (!c) return nullptr;
  // Saved before the flag is set so that an undone run can restore it exactly.
  const int32_t modified = p.ModifiedFlag;
  if (c->setsModified) p.ModifiedFlag = 1;
  // The calculations show their own refusals and progress; what they return
  // does not change what the command shows next, but for a run undone
  // because its results would not fit the project file.
  int32_t result = 0;
  switch (c->driver) {
    case Driver::MeshVolumes: result = CalcMeshVolumes(p); break;
    case Driver::MeshInnerHaul: result = CalcMeshInnerHaul(p); break;
    case Driver::BlockVolumes: result = CalcBlockVolumes(p); break;
    case Driver::BlockInnerHaul: result = CalcBlockInnerHaul(p); break;
    case Driver::ManualHaul: result = CalcManualHaul(p); break;
    case Driver::AutoHaul:
      // The detour network is computed before each automatic haul run, and its result is not
      // checked.
      CalcDetourDistance(p);
      result = CalcAutoHaul(p, c->autoHaulMode);
      break;
  }
  if (result == kRunUndone) {
    // The project is as it was: so are its mark and its view.
    p.ModifiedFlag = modified;
    return nullptr;
  }
  // Cleared only after a run that was not undone, so the returned display command treats the
  // result layer as not yet shown.
  p.ViewState.LayerFlags[c->layer] = 0;
  return c->display;
}

int32_t DeleteZeroHeightGridPoints(Project& p, int heightIndex) {
  // Any heightIndex other than 0 gets the ground question.
  const char* question = heightIndex == 0 ? kDeletePlanZeroQuestion : kDeleteGroundZeroQuestion;
  if (platform::ShowMessage(question, platform::kCaptionConfirm, platform::MsgButtons::YesNo,
                            platform::MsgIcon::Question) != platform::MsgResult::Yes)
    return -1;
  int32_t count = 0;
  for (int32_t k = 0; k < p.GridPointCount; ++k) {
    GridPointRecord& g = p.GridPointTable[static_cast<std::size_t>(k)];
    // A negative status marks a point that is no longer live; such points are neither counted nor
    // changed.
    if (g.Status < 0) continue;
    const double h = g.Value[heightIndex];
    // The band is open: 5e-8 and -5e-8 are deleted, while exactly 1e-7 is kept.
    if (h > -1e-7 && h < 1e-7) {
      g.Status = kDeletedGridPoint;
      ++count;
    }
  }
  platform::ShowMessage(platform::Format(kDeletedGridPointsFormat, count), platform::kCaptionNotice,
                        platform::MsgButtons::Ok, platform::MsgIcon::Information);
  if (count > 0) p.ModifiedFlag = 1;
  return count;
}

int DeleteAllContourLabelPositions(Project& p) {
  const char* question = nullptr;
  bool any = false;
  switch (p.ContourMapKind) {
    case kContourPlan:
      question = kDeletePlanContourLabelsQuestion;
      any = !p.PlanContourLabels.empty();
      break;
    case kContourGround:
      question = kDeleteGroundContourLabelsQuestion;
      any = !p.GroundContourLabels.empty();
      break;
    case kCutFillMap:
      question = kDeleteCutFillLabelsQuestion;
      any = !p.CutFillLabels.empty();
      break;
    default: return 0;
  }
  // Asking only when there is something to delete keeps an empty table from prompting.
  if (!any) return 0;
  if (platform::ShowMessage(question, platform::kCaptionConfirm, platform::MsgButtons::YesNo,
                            platform::MsgIcon::Question) != platform::MsgResult::Yes)
    return 0;
  switch (p.ContourMapKind) {
    case kContourPlan: p.PlanContourLabels.clear(); break;
    case kContourGround: p.GroundContourLabels.clear(); break;
    // Only kCutFillMap reaches default here, since every other kind returned in the first switch.
    default: p.CutFillLabels.clear(); break;
  }
  p.ModifiedFlag = 1;
  return 1;
}

}  // namespace brasko
