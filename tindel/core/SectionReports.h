// The editor's printed reports: the average end-area volume reports on the
// ground, converted and in-transit bases (OdanVol1-3.PDT with their page
// templates vhead/vbody/vsum/vfoot 1-3.pfm) and the shape check list
// (OdanLH.PDT), written for the print viewer into the editor's working
// folder, and the run that hands them over.
//
// A report dialog keeps one SectionReportFiles while it is open:
//
//   SectionReportFiles files(workingFolder);
//   files.BeginRun(PrintTimeNow(), doc.Files.CurrentFileName);
//   WriteShapeCheckList(doc, files);              // when chosen
//   WriteVolumeReports(doc, files, width, g, c, t);
//   FinishSectionReportRun(files);                // checks, hands off, waits
//   ...                                           // the dialog closes:
//   files.DeleteReports();
//
// A file that cannot be written fails the run: its files are deleted, the
// reason shown and the viewer not started. The writers load each chosen
// section into the working copy and load the current section again at the
// end; the repairs they make for the volumes never reach a stored section.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/PrintFormat.h"
#include "common/PrintRun.h"
#include "common/RunFileSet.h"
#include "tindel/core/SectionAreas.h"
#include "tindel/core/SectionDocument.h"

namespace tindel {

inline constexpr const char* kShapeCheckListFile = "OdanLH.PDT";
// The data file of report 1 (ground), 2 (converted) or 3 (in transit).
const char* VolumeReportFile(int report);

// The files of one report run in the working folder.
class SectionReportFiles : public kelvaro::PrintFileSet {
 public:
  explicit SectionReportFiles(std::filesystem::path folder);

  // BeginRun, WriteTemplate, OpenData (by file name), CloseData and
  // HandOffName are PrintFileSet's.
  void RemoveStale() override;
  // Deletes the four report files in the folder and every file recorded.
  void DeleteReports();
};

// Progress texts (UTF-8) for the progress window.
using ReportProgressFn = std::function<void(const std::string&)>;

// One data line that fills field `field` with a rule: "NN  " and v glyphs "─".
std::string TemplateNumberedRule(int v, int field);

// v and w of a print width in half-width characters: v = (width + 1) / 2, at
// least 4; w = 2v.
int VolumeColumnHalfWidth(int printWidth);

// The four templates of report N (1-3) as (file name, template), in the order
// head, foot, body, sum.
std::vector<std::pair<std::string, kelvaro::PrintTemplate>> VolumeTemplates(const SectionDocument& doc, int report,
                                                                             int v);

// Writes the templates and data files of the reports switched on (1 = on).
// The number of reports written, 0 when no section is chosen (nothing
// written), -1 when the run failed.
int WriteVolumeReports(SectionDocument& doc, SectionReportFiles& files, int printWidth, int ground, int converted,
                       int inTransit, const ReportProgressFn& progress = {});

// Writes OdanLH.PDT: every point of every line in use of the chosen sections,
// as stored. 1 written, 0 no section chosen, -1 the run failed.
int WriteShapeCheckList(SectionDocument& doc, SectionReportFiles& files, const ReportProgressFn& progress = {});

// Ends a run: refuses a failed one, says so when nothing was written, else
// writes DirPath.inf (the single data file's name when there is one) and runs
// the print viewer in the folder, waiting for it.
kelvaro::RunEnd FinishSectionReportRun(SectionReportFiles& files, kelvaro::PrintDataFile& open);

// The repairs the volume reports make on a loaded section, in their order;
// lFirst and lLast receive the plan's crossings with the existing ground.
void RepairForVolumeReport(SectionWorkingCopy& ws, const ConversionSettings& s, double& lFirst, double& lLast);

// ---- The report dialog's 印刷 ----------------------------------------------

struct ReportOrder {
  std::vector<std::string> Chosen;  // section names (CP932) in report order
  bool Renumber = false;            // 断面追加距離を振り直す
  std::string Start, Interval;      // its first chainage and interval (texts)
  bool ShapeList = false;           // 横断形状チェックリスト
  bool Ground = false, Converted = false, InTransit = false;
  std::string PrintWidth;           // データ印刷幅 (text)
};

extern const char* const kPrintDoubtsQuestion;      // "このまま印刷しますか？"
extern const char* const kBadReportSectionMessage;  // "印刷する断面に不正な断面が含まれています。"

// Stores the chosen sections and their chainages into the conversion
// settings: every name is resolved before anything is stored; false with
// *error when one names no section. Renumbering gives the chosen sections the
// chainages start + p x interval (texts that are not numbers read 0.0) for
// good and marks the document modified; the table is not re-sorted.
bool StoreReportOrder(SectionDocument& doc, const ReportOrder& order, std::string* error);

// 印刷: deletes the reports of earlier runs, stores the order, writes the
// chosen reports under the progress window and hands them to the print
// viewer. A refused order shows its message (nothing written, the viewer not
// started). Before volume reports it lists the chosen sections' negative
// road thicknesses (NegativeRoadDoubts) and asks kPrintDoubtsQuestion:
// いいえ writes nothing and gives kFailed.
kelvaro::RunEnd PrintSectionReports(SectionDocument& doc, const ReportOrder& order, SectionReportFiles& files,
                                    const kelvaro::PrintTime& time);

// Leaving the print-width field: the number rounded, 8 to 100 ("%1.0f").
std::string ReformatPrintWidth(std::string_view text);
// Leaving a chainage field: the number ("%2.1f"), 0.0 when it is none.
std::string ReformatChainageField(std::string_view text);

}  // namespace tindel
