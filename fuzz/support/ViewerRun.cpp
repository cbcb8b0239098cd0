/*
 * Supplies the viewers' side of a run. It writes a grid-point report of the small site once per
 * process and copies its files into the run's folder on later calls. It also runs the work the
 * print viewer and the plotter do on a hand-off file before drawing. Both viewer functions stop
 * quietly when the hand-off cannot be resolved.
 */
#include "support/ViewerRun.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "brasko/model/Project.h"
#include "brasko/output/GridPointList.h"
#include "brasko/output/ReportRun.h"
#include "siblings/drevik/HandOff.h"
#include "siblings/drevik/PlotFile.h"
#include "siblings/viewquor/Pagination.h"
#include "siblings/viewquor/PrintFiles.h"
#include "support/SmallSite.h"

namespace kelvaro_fuzz {

std::string WriteSmallReport(const FuzzRun& run) {
  // The run is made once; later inputs get copies of its files (the folder,
  // and so DirPath.inf, stays the same for the whole process).
  static std::vector<std::pair<std::string, std::string>> written;
  // Only the first call runs the report; if it left no files, written stays empty and the next
  // call runs it again.
  if (written.empty()) {
    auto p = SmallSite();
    brasko::PrintRunFiles files(run.Folder());
    files.BeginRun(kelvaro::PrintTime{}, "fuzz");
    kelvaro::PrintDataFile data;
    brasko::WriteKhPrint(*p, brasko::KhPrintPresets(*p), 4, files, data);
    // Any result other than shown stops the fuzz run, since later inputs depend on these files.
    if (brasko::FinishPrintRun(files, data) != brasko::PrintRunResult::kShown) Fail("the report run failed");
    // Every file in the folder is kept by name, so later copies reproduce the folder.
    for (const auto& entry : std::filesystem::directory_iterator(run.Folder())) {
      std::ifstream in(entry.path(), std::ios::binary);
      written.emplace_back(entry.path().filename().string(),
                           std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
  } else {
    // Later calls rewrite the cached files rather than running the report again.
    for (const auto& [name, bytes] : written) run.WriteInput(name, bytes);
  }
  return (run.Folder() / "DirPath.inf").string();
}

void ShowPrintData(const std::string& input) {
  viewquor::DataFileList list;
  std::string error;
  if (!viewquor::ResolveInput(input, list, &error)) return;
  std::vector<std::string> warnings;
  for (const viewquor::Document& doc : viewquor::LoadDocuments(list, warnings)) {
    viewquor::DescribeDateLine(doc.dateLine);
    for (const viewquor::Page& page : doc.pages) {
      for (const viewquor::PageLine& line : page.lines) {
        viewquor::TitleColumn(doc, line);
        // Columns go in blocks of 16, so 40 columns are read at 0, 16 and 32.
        for (int column = 0; column < doc.columns; column += 16) viewquor::CellsAt(line, column, 16);
      }
    }
  }
}

void ShowPlotFiles(const std::string& input) {
  drevik::PlotFileList list;
  std::string error;
  if (!drevik::ResolveInput(input, list, &error)) return;
  for (const std::string& file : list.files) {
    drevik::PlotPage page;
    // An unreadable plot file is skipped and the rest are still shown.
    if (!drevik::LoadPlotFile(file, page, &error)) continue;
    drevik::PageExtents(page);
    for (const drevik::PlotItem& item : page.items) {
      // Only text items are laid out; other kinds are skipped.
      if (item.kind != drevik::ItemKind::kText) continue;
      double xs[4], ys[4];
      drevik::TextCorners(item, xs, ys);
      drevik::LayoutText(item.textCp932, item.v[3]);
    }
  }
}

}  // namespace kelvaro_fuzz
