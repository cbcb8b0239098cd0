/*
 * Drives a label-drawing run. It works out which sections to draw, then, for each frame, section
 * and sheet, opens one numbered plot file. Into it go the frame base, the section boundaries when
 * asked for and the member's layers, and each file ends with an end record. There are three paths.
 * With layerPart and one sheet, the layers ride on PlotFrameSheetInParts. With one sheet,
 * everything goes straight into the file after the base. With several sheets, one in-memory base
 * per frame and section is copied into each sheet's file. RunDrawing refuses a project without
 * frames, begins the run and finishes it.
 */
#include "brasko/output/DrawingRun.h"

#include <algorithm>
#include <cmath>

#include "brasko/model/Project.h"
#include "brasko/output/DrawingLayers.h"
#include "brasko/output/FrameSheet.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"

namespace brasko {
namespace {

int32_t CeilToInt(double v) {
  const double c = std::ceil(v);
  // A NaN fails both comparisons and becomes -2000000000, so no cast ever sees a value out of
  // int32 range.
  if (!(c > -2e9)) return -2000000000;
  if (!(c < 2e9)) return 2000000000;
  return static_cast<int32_t>(c);
}

}  // namespace

CellRange FrameCellRange(const PlotFrameGeometry& g) {
  CellRange r;
  // Imin 10.5 and Imax 20.5 give 11..20; Imin 10 and Imax 20 give 10..19. The 0.0001 keeps whole
  // bounds that carry rounding error from moving by one.
  r.Imin = CeilToInt(g.Imin - 0.0001);
  r.Imax = CeilToInt(g.Imax - 1.0001);
  r.Jmin = CeilToInt(g.Jmin - 0.0001);
  r.Jmax = CeilToInt(g.Jmax - 1.0001);
  return r;
}

std::vector<int32_t> DrawingSections(const Project& p) {
  std::vector<int32_t> out;
  const int32_t shown = p.ViewState.DisplaySection;
  // Clamping keeps SectionTable reads within kSectionSlots even for a damaged count.
  const int32_t count = std::clamp<int32_t>(p.SectionCount, 0, kSectionSlots);
  if (count == 0) {
    // Without sections, a positive DisplaySection leaves the list empty, and the run writes no
    // file.
    if (shown <= 0) out.push_back(-1);
    return out;
  }
  for (int32_t s = 0; s < count; ++s) {
    const int32_t n = p.SectionTable[s].SectionNumber;
    // Section numbers at or below 0 and repeats are skipped, keeping the order of their first
    // slots.
    if (n <= 0 || std::find(out.begin(), out.end(), n) != out.end()) continue;
    out.push_back(n);
  }
  // A DisplaySection that names no section empties the list.
  if (shown > 0) std::erase_if(out, [shown](int32_t n) { return n != shown; });
  return out;
}

std::vector<DrawingPass> WriteDrawingFiles(const Project& p, kelvaro::PlotRunFiles& files, kelvaro::PlotWriter& plot,
                                           const DrawingRunPlan& runPlan) {
  std::vector<DrawingPass> passes;
  const std::vector<int32_t> sections = runPlan.wholeSite ? std::vector<int32_t>{-1} : DrawingSections(p);
  // With no sheet titles, the loop runs once and the pass takes sheet -1.
  const int sheets = runPlan.sheetTitles.empty() ? 1 : static_cast<int>(runPlan.sheetTitles.size());
  const int frames = std::clamp<int32_t>(p.FrameCount, 0, kFrameSlots);
  int counter = 0;
  // The sheets of one frame share its base: with more than one sheet it is
  // formed once per frame and each sheet takes its bytes.
  struct SharedBase {
    int frame = -1;
    int32_t section = -1;
    std::string records;
    PlotFrameGeometry geometry;
    bool failed = false;
    std::string error;
  } shared;
  auto writeBase = [&](int f, int32_t section, PlotFrameGeometry& geometry) {
    // Sheets are the innermost loop, so the base is formed once per frame and section and then
    // reused by each following sheet.
    if (shared.frame != f || shared.section != section) {
      kelvaro::PlotWriter base;
      base.OpenInMemory();
      shared.geometry = PlotFrameGeometry{};
      PlotFrameSheetInParts(base, p, f, runPlan.gridLines, runPlan.meshLines, runPlan.blockLines, section,
                            shared.geometry, 0, nullptr);
      shared.frame = f;
      shared.section = section;
      shared.records = base.MemoryText();
      shared.failed = base.Failed();
      shared.error = base.Error();
    }
    geometry = shared.geometry;
    plot.WriteRecords(shared.records);
    // A base that failed while forming is replayed onto the file writer after its records are
    // copied.
    if (shared.failed) plot.Fail(shared.error);
  };
  for (int f = 0; f < frames; ++f) {
    for (int32_t section : sections)
    for (int sheet = 0; sheet < sheets; ++sheet) {
      // The check comes before counter++, so a skipped section takes no file number.
      if (runPlan.sectionHasContent && !runPlan.sectionHasContent(section)) continue;
      DrawingPass pass;
      pass.frame = f;
      pass.section = section;
      pass.sheet = runPlan.sheetTitles.empty() ? -1 : sheet;
      pass.number = runPlan.numberByFrame ? f : counter++;
      const std::string& frameTitle = pass.sheet < 0 ? runPlan.frameTitle : runPlan.sheetTitles[static_cast<std::size_t>(sheet)];
      const std::string title = section < 0 ? platform::Format(frameTitle.c_str(), f + 1)
                                            : platform::Format(runPlan.sectionTitle.c_str(), section, f + 1);
      pass.title = platform::ToCp932(title);
      // When a file cannot be opened, the run stops, and this pass is not returned.
      if (files.Open(plot, pass.number, pass.title) != 0) return passes;
      if (sheets < 2 && runPlan.layerPart) {
        // The base, then the section boundaries and the layers: on a large
        // frame formed in parts on the worker threads. The pass the layers
        // are handed holds the geometry the base will have (the layers are
        // never formed when the frame cannot be drawn).
        std::string why;
        // When FrameGeometry fails, cells keep the empty default range (Imax -1 below Imin 0).
        if (FrameGeometry(p, f, pass.geometry, why)) pass.cells = FrameCellRange(pass.geometry);
        const int parts = std::max(runPlan.layerParts, 1);
        PlotFrameSheetInParts(plot, p, f, runPlan.gridLines, runPlan.meshLines, runPlan.blockLines, section,
                              pass.geometry, parts, [&](kelvaro::PlotWriter& out, const PlotFrameGeometry& g, int k) {
                                // Only part 0 writes the boundaries, so they appear once per file.
                                if (k == 0 && runPlan.sectionBoundaries) PlotSectionBoundaries(out, p, g);
                                runPlan.layerPart(out, pass, k, parts);
                              });
        // The range is worked out again from the geometry the base filled in.
        pass.cells = FrameCellRange(pass.geometry);
      } else if (sheets < 2) {
        // A layer in one piece goes straight into the file after the base
        // (a large one would not be held in memory).
        PlotFrameSheetInParts(plot, p, f, runPlan.gridLines, runPlan.meshLines, runPlan.blockLines, section,
                              pass.geometry, 0, nullptr);
        pass.cells = FrameCellRange(pass.geometry);
        // The layers are not written over a base that failed.
        if (!plot.Failed()) {
          if (runPlan.sectionBoundaries) PlotSectionBoundaries(plot, p, pass.geometry);
          if (runPlan.layers) runPlan.layers(plot, pass);
        }
      } else {
        writeBase(f, section, pass.geometry);
        pass.cells = FrameCellRange(pass.geometry);
        if (!plot.Failed()) {
          if (runPlan.sectionBoundaries) PlotSectionBoundaries(plot, p, pass.geometry);
          if (runPlan.layerPart) {
            const int parts = std::max(runPlan.layerParts, 1);
            // The loop stops at the first part that fails the writer.
            for (int k = 0; k < parts && !plot.Failed(); ++k) runPlan.layerPart(plot, pass, k, parts);
          } else if (runPlan.layers) {
            runPlan.layers(plot, pass);
          }
        }
      }
      // The end record is written for every opened file, including one whose base or layers
      // failed.
      kelvaro::PlotPL(plot, 0, 0, 999);
      files.NoteWriter(plot);
      passes.push_back(std::move(pass));
      // The pass is already recorded, so the list includes the file that failed.
      if (files.Failed()) return passes;
    }
  }
  return passes;
}

kelvaro::PlotRunResult RunDrawing(const Project& p, kelvaro::PlotRunFiles& files, const DrawingRunPlan& runPlan) {
  // The check comes before BeginRun, so a refused run opens nothing.
  if (p.FrameCount <= 0) {
    platform::ShowMessage(kNoFrameMessage, platform::kCaptionError, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    return kelvaro::PlotRunResult::kFailed;
  }
  files.BeginRun();
  kelvaro::PlotWriter plot;
  WriteDrawingFiles(p, files, plot, runPlan);
  return kelvaro::FinishPlotRun(files, plot);
}

}  // namespace brasko
