#include "support/ProjectFollowUp.h"

#include <algorithm>

#include "brasko/app/CsvCommands.h"
#include "brasko/app/MainCommands.h"
#include "brasko/model/ContourData.h"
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

}  // namespace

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
  RunCalculations(p);
  WriteEveryExport(p, run);
  RunDrawingAndReport(p, run);
}

}  // namespace kelvaro_fuzz
