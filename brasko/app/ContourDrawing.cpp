/*
 * Produces contour plot output with one plot per frame, titled by map kind and frame number. Each
 * plot is a frame sheet whose callback draws either the cut/fill map or the contours. The three
 * frame-sheet options are kept in the project as 1/0 values; the initial dialog state turns the
 * first option on when none is set.
 */
#include "brasko/app/ContourDrawing.h"

#include "brasko/app/ContourCommands.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/output/ContourPlot.h"
#include "brasko/output/FrameSheet.h"
#include "common/PlotWriter.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"

namespace brasko {

std::string ContourDrawingTitle(int32_t kind, int frame) {
  switch (EffectiveContourMapKind(kind)) {
    // Frame numbers are shown from 1, so frame index 0 reads as 1.
    case kContourPlan: return platform::Format("ｺﾝﾀ図(計画) 　[%3d枠]", frame + 1);
    case kCutFillMap: return platform::Format("切盛分布図    [%3d枠]", frame + 1);
    default: return platform::Format("ｺﾝﾀ図(現況) 　[%3d枠]", frame + 1);
  }
}

void InitialContourFrameOptions(const Project& p, bool options[3]) {
  bool any = false;
  // Each option is recorded and ORed in one expression. When no stored value is 1, option 0 is
  // forced on so that at least one is set.
  for (int k = 0; k < 3; ++k) any |= (options[k] = p.ContourPlotFrameOptions[k] == 1);
  if (!any) options[0] = true;
}

void StoreContourFrameOptions(Project& p, const bool options[3]) {
  for (int k = 0; k < 3; ++k) {
    const int32_t v = options[k] ? 1 : 0;
    // The values are compared as booleans: a stored 2 with the option off reads as off, so it is
    // left unwritten and ModifiedFlag is not set.
    if ((p.ContourPlotFrameOptions[k] == 1) == options[k]) continue;
    p.ContourPlotFrameOptions[k] = v;
    p.ModifiedFlag = 1;
  }
}

ContourDrawingResult RunContourDrawing(const Project& p, const bool options[3], kelvaro::PlotRunFiles& files) {
  // With no frame, the message is shown here and the files are never touched.
  if (p.FrameCount <= 0) {
    platform::ShowMessage(kPlaceFrameMessage, platform::kCaptionError, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    return ContourDrawingResult::kNoFrame;
  }
  int32_t maxI, minI, maxJ, minJ;
  // No grid point ends the run without a message; the range values themselves are not used
  // further.
  if (GridPointRange(p, maxI, minI, maxJ, minJ) < 0) return ContourDrawingResult::kNoGridPoint;

  const int32_t kind = EffectiveContourMapKind(p.ContourMapKind);
  // BeginRun precedes every Open, and FinishPlotRun below settles the result even when the loop
  // stops early.
  files.BeginRun();
  kelvaro::PlotWriter plot;
  // The loop is bounded by both FrameCount and kFrameSlots.
  for (int f = 0; f < p.FrameCount && f < kFrameSlots; ++f) {
    // A nonzero Open stops the loop, and frames written before it still go to FinishPlotRun.
    if (files.Open(plot, f, platform::ToCp932(ContourDrawingTitle(kind, f))) != 0) break;
    PlotFrameGeometry frameGeometry;
    PlotFrameSheet(plot, p, f, options[0] ? 1 : 0, options[1] ? 1 : 0, options[2] ? 1 : 0, -1, frameGeometry,
                   [&](kelvaro::PlotWriter& sheet, const PlotFrameGeometry& g) {
                     if (kind == kCutFillMap) PlotCutFillMap(sheet, p, g);
                     else PlotContours(sheet, p, g, kind);
                   });
    kelvaro::PlotPL(plot, 0, 0, 999);
    files.NoteWriter(plot);
    // A failure noted for this frame's writer stops the loop before the next frame is opened.
    if (files.Failed()) break;
  }
  // Only a kPlotted finish counts as plotted; every other result of the run maps to kNotPlotted.
  return kelvaro::FinishPlotRun(files, plot) == kelvaro::PlotRunResult::kPlotted ? ContourDrawingResult::kPlotted
                                                                                   : ContourDrawingResult::kNotPlotted;
}

}  // namespace brasko
