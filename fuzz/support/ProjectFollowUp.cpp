#include "support/ProjectFollowUp.h"

#include <algorithm>
#include <vector>

#include "brasko/app/CsvCommands.h"
#include "brasko/app/MainCommands.h"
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
  const std::size_t end = std::min(table.size(), std::size_t(used));
  for (std::size_t k = std::size_t(count); k < end; ++k) table[k] = typename Table::value_type{};
}

// An index over the first `count` slots, in slot order (sorted after).
void IndexSlots(brasko::SortedIndex& index, int32_t count) {
  index.Count = count;
  for (int32_t k = 0; k < count; ++k) index.Position[std::size_t(k)] = k;
}

}  // namespace

bool CutToFollowUpSize(brasko::Project& p) {
  bool cut = false;
  if (p.GridPointCount > kFollowUpGridPoints) {
    BlankSlots(p.GridPointTable, kFollowUpGridPoints, p.GridPointCount);
    p.GridPointCount = kFollowUpGridPoints;
    IndexSlots(p.GridIndex, kFollowUpGridPoints);
    brasko::SortGridIndex(p);
    // The plan region keeps the points that are left.
    brasko::RegionPointList& region = p.PlanRegionPoints;
    int32_t kept = 0;
    for (int32_t k = 0; k < region.Count; ++k) {
      const int32_t slot = region.Position[std::size_t(k)];
      if (slot < kFollowUpGridPoints) region.Position[std::size_t(kept++)] = slot;
    }
    std::fill(region.Position.begin() + kept, region.Position.begin() + region.Count, 0);
    region.Count = kept;
    cut = true;
  }
  if (p.MeshCount > kFollowUpMeshes) {
    for (auto* table : {&p.MeshGroundTable, &p.MeshConvertedTable, &p.MeshAfterHaulTable})
      BlankSlots(*table, kFollowUpMeshes, p.MeshCount);
    p.MeshCount = kFollowUpMeshes;
    IndexSlots(p.MeshIndex, kFollowUpMeshes);
    brasko::SortMeshIndex(p);
    cut = true;
  }
  return cut;
}

void RunCalculations(brasko::Project& p) {
  for (const char* item : {"Mnu_CalMD", "Mnu_CalMU", "Mnu_CalBT", "Mnu_CalBU", "Mnu_CalSC", "Mnu_CalAC"})
    brasko::RunCalculationCommand(p, item);
}

void WriteEveryExport(const brasko::Project& p, const FuzzRun& run) {
  const std::string path = (run.Folder() / "export.csv").string();
  for (int32_t code = 0; code <= 36; ++code)
    if (brasko::IsCsvExportKind(code)) brasko::WriteCsvOfKind(p, code, path);
}

void RunDrawingAndReport(brasko::Project& p, const FuzzRun& run) {
  {
    kelvaro::PlotRunFiles files(run.Folder());
    files.BeginRun();
    kelvaro::PlotWriter plot;
    const int frames = std::min(p.FrameCount, kFramesDrawn);
    for (int k = 0; k < frames; ++k) {
      if (files.Open(plot, k, platform::ToCp932(platform::Format("ｺﾝﾀ図 [%3d枠]", k + 1))) != 0) break;
      brasko::PlotFrameGeometry g;
      if (brasko::PlotFrameBase(plot, p, k, 1, 1, 1, g, -1) != 0) break;
      if (p.ContourMapKind == brasko::kCutFillMap)
        brasko::PlotCutFillMap(plot, p, g);
      else
        brasko::PlotContours(plot, p, g);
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

void RunWhatAUserRunsNext(brasko::Project& p, const FuzzRun& run) {
  CutToFollowUpSize(p);
  RunCalculations(p);
  WriteEveryExport(p, run);
  RunDrawingAndReport(p, run);
}

}  // namespace kelvaro_fuzz
