/*
 * Builds and exercises section documents for the section targets. TwoSections makes a fixed seed
 * of two sections. SaveAndReopen writes the document to the run's folder and fails when the copy
 * read back encodes differently. ConvertEverySection converts each present section unless one
 * spans too many grid intervals, and fails if the document's encoding changes. DrawFirstSections
 * plots up to three sections in memory and fails when an accepted drawing lacks its end record.
 * Loading any section overwrites the shared working section, so each function clears or reloads it
 * afterwards.
 */
#include "support/SectionFollowUp.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/PlotWriter.h"
#include "platform/core/Cp932.h"
#include "tindel/core/DocumentCommands.h"
#include "tindel/core/SectionConversion.h"
#include "tindel/core/SectionDocument.h"
#include "tindel/core/SectionDrawing.h"
#include "tindel/core/SectionFile.h"

namespace kelvaro_fuzz {

std::unique_ptr<tindel::SectionDocument> TwoSections() {
  auto doc = std::make_unique<tindel::SectionDocument>();
  for (int s = 0; s < 2; ++s) {
    // Cleared first so the second section does not inherit the first one's lines.
    doc->ClearWorkingSection();
    doc->WorkingSection.Name = platform::ToCp932(s == 0 ? "No.1" : "No.2＋10");
    doc->WorkingSection.Chainage = 20.0 * s;
    for (int line : {0, 1}) {
      std::vector<tindel::SectionPoint> pts;
      for (int k = 0; k < 4; ++k) {
        tindel::SectionPoint pt;
        pt.Number = k + 1;
        pt.L = -10.0 + 5.0 * k;
        pt.H = 100.0 - line + 0.5 * k;
        pts.push_back(pt);
      }
      doc->WorkingSection.Lines[line].Assign(pts);
      tindel::RecomputeDeltas(doc->WorkingSection.Lines[line]);
    }
    doc->StoreWorkingSection(doc->FindFreeSectionSlot());
  }
  // The count is set explicitly once both sections are stored.
  doc->SectionList.CrossSectionCount = 2;
  // Leaves the working section empty for the caller.
  doc->ClearWorkingSection();
  return doc;
}

void SaveAndReopen(tindel::SectionDocument& doc, const FuzzRun& run) {
  // Both folders point at the run's folder so the saved file lands there.
  doc.Files.StartFolder = doc.Files.DataFolder = run.FolderSlash();
  for (int slot = 0; slot < tindel::kMaxSections; ++slot)
    if (doc.Section(slot)) doc.LoadWorkingSection(slot);
  // Called as the editor does before saving; their results are not used here.
  doc.RecomputeAllLineDeltas();
  doc.SectionNames();
  doc.FirstStaleChosenSection();
  doc.ClearWorkingSection();

  doc.Files.CurrentFileName = "saved";
  if (tindel::WriteSectionFile(doc) != 0) Fail("the section file could not be saved");
  tindel::DocumentView view;
  tindel::SectionDocument again;
  // The second document takes the first one's file settings, so the paths it resolves match.
  again.Files = doc.Files;
  if (tindel::ReadSectionFile(again, tindel::CurrentSectionFilePath(doc), view) != 0)
    Fail("a section file the editor saved cannot be opened again");
  // The whole document's encoding is compared, not just the sections.
  if (tindel::EncodeSectionFile(doc) != tindel::EncodeSectionFile(again))
    Fail("a saved section file reads back different");
}

namespace {

// A conversion writes a grid row for every grid interval across a section's
// ground, up to the 64,200 the main program's grid holds (a wider section is
// refused). Tens of thousands of rows are seconds of work under the
// sanitizer, all of it the same row over again, which a fuzzer cannot afford
// on every such input; the sections it converts are those of at most this
// many intervals.
constexpr double kConvertedIntervals = 5000;

// Measures each section's L span over its finite points on every line. For example, an interval of
// 1 and points from -3000 to 2500 give 5500 intervals, which is over the limit.
bool AffordableToConvert(tindel::SectionDocument& doc) {
  const double d = doc.Conversion.GridInterval;
  // `!(d > 0)` also catches a NaN interval.
  if (!(d > 0)) return true;  // the conversion refuses it at once
  bool affordable = true;
  for (int slot = 0; slot < doc.SectionList.CrossSectionCount && affordable; ++slot) {
    // Missing sections and sections that fail to load are skipped, not refused.
    if (!doc.Section(slot) || doc.LoadWorkingSection(slot) != 0) continue;
    double lo = 0, hi = 0;
    bool any = false;
    for (const tindel::LayerLine& line : doc.WorkingSection.Lines) {
      for (const tindel::SectionPoint& q : line.Points()) {
        // Non-finite L values are skipped so they cannot make the span infinite.
        if (!std::isfinite(q.L)) continue;
        lo = any ? std::min(lo, q.L) : q.L;
        hi = any ? std::max(hi, q.L) : q.L;
        any = true;
      }
    }
    if (any && (hi - lo) / d > kConvertedIntervals) affordable = false;
  }
  // The loop overwrote the working section, so the current section is reloaded, or the working
  // section is cleared when that fails.
  if (doc.LoadWorkingSection(doc.SectionList.CurrentSectionIndex) != 0) doc.ClearWorkingSection();
  return affordable;
}

}  // namespace

void ConvertEverySection(tindel::SectionDocument& doc, const FuzzRun& run) {
  doc.Files.StartFolder = doc.Files.DataFolder = run.FolderSlash();
  // A refused document returns before anything in it changes.
  if (!AffordableToConvert(doc)) return;
  doc.Conversion.ChosenCount = 0;
  for (int slot = 0; slot < doc.SectionList.CrossSectionCount; ++slot) {
    if (!doc.Section(slot)) continue;
    const int p = doc.Conversion.ChosenCount++;
    doc.Conversion.ChosenSlots[p] = slot;
    // Chainages step one interval per chosen section: base 0 and interval 20 give 0, 20, 40.
    doc.Conversion.ChosenChainages[p] = doc.Conversion.BaseTD + doc.Conversion.GridInterval * p;
  }
  // The encoding is taken before converting to check afterwards that the conversion left the
  // document as it was.
  const std::string before = tindel::EncodeSectionFile(doc);
  tindel::ConversionFiles files;
  files.GridPointPath = (run.Folder() / "grid.csv").string();
  files.MeshVolumePath = (run.Folder() / "mesh.csv").string();
  files.TracePath = tindel::TraceFilePath(doc);
  files.GridOn = files.MeshOn = true;
  std::string error;
  // The result and the error are ignored; a refusal is an accepted outcome.
  tindel::ConvertSections(doc, files, &error);
  if (tindel::EncodeSectionFile(doc) != before) Fail("a conversion changed the section document");
}

void DrawFirstSections(tindel::SectionDocument& doc) {
  constexpr int kDrawn = 3;
  for (int slot = 0; slot < doc.SectionList.CrossSectionCount && slot < kDrawn; ++slot) {
    // A section that fails to load is skipped and the next one is tried.
    if (doc.LoadWorkingSection(slot) != 0) continue;
    tindel::FrameOutlineRects(doc);
    kelvaro::PlotWriter plot;
    kelvaro::PlotOpenInMemory(plot, tindel::SectionDrawingTitle(doc));
    const int result = tindel::WriteSectionDrawingRecords(plot, doc);
    const std::string& text = plot.MemoryText();
    const std::string end = "PL0,0,999\r\n";
    // Only drawings returning 0 are checked. The size test comes first, so the compare never reads
    // before the start of the text.
    if (result == 0 && (text.size() < end.size() || text.compare(text.size() - end.size(), end.size(), end) != 0))
      Fail("a section drawing that was not refused does not end its plot file");
  }
}

}  // namespace kelvaro_fuzz
