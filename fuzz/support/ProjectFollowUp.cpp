/*
 * Takes a project just read and runs what a user would do next. It trims the grid and mesh tables
 * to the follow-up caps, runs the six calculation commands, writes each CSV export kind, plot-runs
 * the contour drawing over at most two frames and print-runs the grid-point list, all into the
 * run's folder. RunWhatAUserRunsNext calls these in that order, so the calculations see the
 * trimmed tables. RunEdits stands apart: it applies the forced change and then, when manual haul
 * is on, picks, corrects and deletes a haul in the displayed section.
 */
#include "support/ProjectFollowUp.h"

#include <algorithm>
#include <vector>

#include "brasko/app/CsvCommands.h"
#include "brasko/app/MainCommands.h"
#include "brasko/app/ManualHaulEntry.h"
#include "brasko/app/ManualHaulPick.h"
#include "brasko/app/RecordPicks.h"
#include "brasko/calc/ForcedChange.h"
#include "brasko/calc/ManualHaulGroups.h"
#include "brasko/model/ContourData.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/output/ContourPlot.h"
#include "brasko/output/FrameBase.h"
#include "brasko/output/GridPointList.h"
#include "brasko/output/ReportRun.h"
#include "common/PlotRun.h"
#include "common/PlotWriter.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"

namespace kelvaro_fuzz {

namespace {

// Drawing every frame of a large project adds nothing the first ones do not.
constexpr int kFramesDrawn = 2;

// Blanks the slots from `count` to `used` of a table.
template <class Table>
void BlankSlots(Table& table, int32_t count, int32_t used) {
  // The end is clamped to the table's size, so a count read larger than the storage never indexes
  // past it; when count is at or past that end nothing is blanked.
  const std::size_t end = std::min(table.size(), std::size_t(used));
  for (std::size_t k = std::size_t(count); k < end; ++k) table[k] = typename Table::value_type{};
}

// An index over the first `count` slots, in slot order (sorted after).
void IndexSlots(brasko::SortedIndex& index, int32_t count) {
  index.Count = count;
  // Each position names its own slot, so a count of 3 gives 0, 1, 2; the old positions are dropped
  // because they may name slots just blanked.
  for (int32_t k = 0; k < count; ++k) index.Position[std::size_t(k)] = k;
}

}  // namespace

bool CutToFollowUpSize(brasko::Project& p) {
  bool cut = false;
  // A project at or under the cap is left untouched.
  if (p.GridPointCount > kFollowUpGridPoints) {
    BlankSlots(p.GridPointTable, kFollowUpGridPoints, p.GridPointCount);
    p.GridPointCount = kFollowUpGridPoints;
    IndexSlots(p.GridIndex, kFollowUpGridPoints);
    brasko::SortGridIndex(p);
    // The plan region keeps the points that are left.
    brasko::RegionPointList& region = p.PlanRegionPoints;
    int32_t kept = 0;
    // This compacts in place and keeps order; kept never passes k, so writes never overtake reads.
    // With a cap of 256, positions 3, 300, 7 become 3, 7 with a count of 2.
    for (int32_t k = 0; k < region.Count; ++k) {
      const int32_t slot = region.Position[std::size_t(k)];
      if (slot < kFollowUpGridPoints) region.Position[std::size_t(kept++)] = slot;
    }
    // Zeroes the tail the compaction left behind, up to the old count.
    std::fill(region.Position.begin() + kept, region.Position.begin() + region.Count, 0);
    region.Count = kept;
    cut = true;
  }
  if (p.MeshCount > kFollowUpMeshes) {
    // All three mesh tables share MeshCount, so they are blanked past the cap together.
    for (auto* table : {&p.MeshGroundTable, &p.MeshConvertedTable, &p.MeshAfterHaulTable})
      BlankSlots(*table, kFollowUpMeshes, p.MeshCount);
    p.MeshCount = kFollowUpMeshes;
    IndexSlots(p.MeshIndex, kFollowUpMeshes);
    brasko::SortMeshIndex(p);
    cut = true;
  }
  // True when either the grid or the mesh part was cut.
  return cut;
}

void RunCalculations(brasko::Project& p) {
  for (const char* item : {"Mnu_CalMD", "Mnu_CalMU", "Mnu_CalBT", "Mnu_CalBU", "Mnu_CalSC", "Mnu_CalAC"})
    brasko::RunCalculationCommand(p, item);
}

void WriteEveryExport(const brasko::Project& p, const FuzzRun& run) {
  const std::string path = (run.Folder() / "export.csv").string();
  // Codes 0 to 36 are tried and only the export kinds among them are written, all to the one path.
  for (int32_t code = 0; code <= 36; ++code)
    if (brasko::IsCsvExportKind(code)) brasko::WriteCsvOfKind(p, code, path);
}

void RunDrawingAndReport(brasko::Project& p, const FuzzRun& run) {
  {
    kelvaro::PlotRunFiles files(run.Folder());
    files.BeginRun();
    kelvaro::PlotWriter plot;
    // With FrameCount at zero or below, no frame is drawn, but the run is still begun and
    // finished.
    const int frames = std::min(p.FrameCount, kFramesDrawn);
    for (int k = 0; k < frames; ++k) {
      // A nonzero result from Open or PlotFrameBase stops further frames, but FinishPlotRun still
      // runs after the loop.
      if (files.Open(plot, k, platform::ToCp932(platform::Format("ｺﾝﾀ図 [%3d枠]", k + 1))) != 0) break;
      brasko::PlotFrameGeometry g;
      if (brasko::PlotFrameBase(plot, p, k, 1, 1, 1, g, -1) != 0) break;
      if (p.ContourMapKind == brasko::kCutFillMap)
        brasko::PlotCutFillMap(plot, p, g);
      else
        brasko::PlotContours(plot, p, g);
      // Ends the frame's page with the same PL0,0,999 record that DrawFirstSections requires a
      // finished drawing to end with.
      kelvaro::PlotPL(plot, 0, 0, 999);
    }
    kelvaro::FinishPlotRun(files, plot);
    files.DeleteAll();
  }
  {
    brasko::PrintRunFiles files(run.Folder());
    files.BeginRun(kelvaro::PrintTime{}, "fuzz");
    kelvaro::PrintDataFile data;
    brasko::WriteKhPrint(p, brasko::KhPrintPresets(p), 4, files, data);
    brasko::FinishPrintRun(files, data);
    files.DeleteOnClose(p);
  }
}

namespace {

// Where a click picks the first source (or sink) of the section shown that
// the pick of a new haul offers; false when there is none.
bool FirstHaulEnd(const brasko::Project& p, bool source, double& x, double& y) {
  // Blocks are searched first, then carry-in blocks for a source or carry-out blocks for a sink.
  // Volumes under 1e-7 count as empty.
  const int32_t section = p.ViewState.DisplaySection;
  // The count is clamped into 0 to the table's size, so a negative or oversized count from a read
  // file cannot index past the table.
  auto inUse = [](const auto& table, int32_t count) { return std::clamp<int32_t>(count, 0, int32_t(table.size())); };
  for (int32_t k = 0; k < inUse(p.BlockRemainingTable, p.BlockCount); ++k) {
    const brasko::BlockRecord& b = p.BlockRemainingTable[std::size_t(k)];
    if (b.Section != section || (source ? b.CutTotal : b.FillTotal) < 1e-7) continue;
    x = source ? b.Xc : b.Xb;
    y = source ? b.Yc : b.Yb;
    return true;
  }
  const auto& carry = source ? p.CarryInRemainingTable : p.CarryOutRemainingTable;
  for (int32_t k = 0; k < inUse(carry, source ? p.CarryInCount : p.CarryOutCount); ++k) {
    const brasko::CarryBlockRecord& c = carry[std::size_t(k)];
    if (c.Section != section || c.Volume < 1e-7) continue;
    x = c.X, y = c.Y;
    return true;
  }
  return false;
}

}  // namespace

void RunEdits(brasko::Project& p) {
  using namespace brasko;
  // The current totals are formatted as the dialog shows them and passed straight back, so the
  // change uses values derived from the project.
  const CutFillTotals now = ForcedChangeCurrent(p, p.ViewState.DisplaySection);
  ForcedChangeOk(p, FormatForcedTotal(p, now.Cut), FormatForcedTotal(p, now.Fill), nullptr);

  if (p.Calc.ManualHaulOn != 1) return;  // the menu refuses the haul commands
  double sx = 0, sy = 0, tx = 0, ty = 0;
  // A haul needs both ends in the displayed section; without a source or a sink nothing is picked.
  if (!FirstHaulEnd(p, true, sx, sy) || !FirstHaulEnd(p, false, tx, ty)) return;
  EditorState editor;
  editor.PickMode = kManualHaulPickMode;
  ManualHaulPickContext c{p, editor, PlanMarks{}, nullptr, nullptr};
  c.showEntryDialog = [&] {
    ManualHaulEntry e;
    // When the entry cannot begin, the dialog counts as cancelled.
    if (BeginManualHaulEntry(p, editor.SelectedIndex, editor.EditSubMode, e) != 0) return kDialogCancel;
    // Only in correct or delete mode is the volume redistributed, to half the proposed cut total
    // as LimitHaulTotal bounds it.
    if (editor.EditSubMode != 0) DistributeHaulVolume(p, e, LimitHaulTotal(p, e, e.EntryVolumes[kCutTotal] / 2));
    FinishManualHaulEntry(p, e);
    CloseManualHaulEntry(p, e);
    return e.Accepted ? kDialogOk : kDialogCancel;
  };
  for (int32_t mode : {0, 1, 2}) {  // add, correct, delete
    // Reset on each pass so every mode starts in haul-pick mode, whatever the previous pass left.
    editor.PickMode = kManualHaulPickMode;
    editor.EditSubMode = mode;
    // Two left clicks, the source and then the sink.
    PickManualHaul(c, MouseButton::Left, sx, sy);
    PickManualHaul(c, MouseButton::Left, tx, ty);
    CancelManualHaulPick(c);  // drops whatever is still held
  }
  DeleteManualHaulGroup(p, p.ViewState.DisplaySection, p.ViewState.DisplayHaulGroup);
}

void RunWhatAUserRunsNext(brasko::Project& p, const FuzzRun& run) {
  // The result is ignored; the follow-up runs whether or not anything was cut.
  CutToFollowUpSize(p);
  RunCalculations(p);
  WriteEveryExport(p, run);
  RunDrawingAndReport(p, run);
}

}  // namespace kelvaro_fuzz
