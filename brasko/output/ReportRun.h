// What the seven report dialogs share: their option blocks' common head, the
// column width, the output units, and one 印刷 run from writing the templates
// and print data to handing them to the print viewer and deleting them again.
//
// A report dialog keeps one PrintRunFiles for as long as it exists:
//
//   PrintRunFiles files(startFolder);                 // absolute folder
//   ...                                               // 印刷 pressed:
//   const int glyphs = ReportGlyphCount(edit1Text);   // Edit1 then shows 2 * glyphs
//   files.BeginRun(PrintTimeNow(), loc.CurrentFileName);
//   files.WriteTemplate("head.pfm", head); ...        // every template
//   PrintDataFile data;
//   for (int unit : ReportOutputUnits(project)) {
//     if (files.OpenData(data, unit, title) != 0) break;
//     data.Line("$H  head.pfm"); ... rows ...
//     if (files.CloseData(data) != 0) break;
//   }
//   FinishPrintRun(files, data);                      // checks, hands off, waits
//   ...                                               // dialog closes:
//   files.DeleteOnClose(project);
//
// FinishPrintRun refuses a run that failed (a file that could not be
// written): it deletes that run's data files, shows why and does not start
// the viewer. A run that wrote no data file says so and does not start it
// either. Before the hand-off, data files of earlier runs that this run did
// not rewrite are deleted, so the viewer shows only this run. Every file is
// named by absolute path; the current folder is never changed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "brasko/model/DialogSettings.h"
#include "common/PrintFormat.h"
#include "common/PrintRun.h"
#include "common/RunFileSet.h"

namespace brasko {

struct Project;

// ---- The option blocks' head (ReportSettings) ------------------------------
// Word k (k = 0..31) is ItemOn[k], the check box states when the dialog was
// last closed (1 on, 0 off); word 32 is ColumnWidth, the width box's value in
// half-width characters. The words after the head belong to each report.

constexpr int kReportItemSlots = 32;
constexpr std::size_t kColumnWidthWord = 32;
constexpr std::size_t kReportHeadWords = 33;

template <std::size_t N>
int32_t ReportItemOn(const OptionBlock<N>& block, int k) {
  return (k >= 0 && k < kReportItemSlots) ? block.Word(static_cast<std::size_t>(k)) : 0;
}
template <std::size_t N>
int32_t ReportColumnWidth(const OptionBlock<N>& block) {
  return block.Word(kColumnWidthWord);
}

// Stores `value` into word `word` of the block when it differs from what the
// block holds, and then sets the project's ModifiedFlag. True when it changed.
bool StoreReportWord(Project& p, unsigned char* blockBytes, std::size_t blockSize, std::size_t word, int32_t value);
template <std::size_t N>
bool StoreReportWord(Project& p, OptionBlock<N>& block, std::size_t word, int32_t value) {
  return StoreReportWord(p, block.Bytes.data(), N, word, value);
}

// ---- Column width -----------------------------------------------------------

// The most half-width cells a page of the print viewer holds across (A3
// landscape at its smallest cell). A column wider than a page could not be
// shown whole, so the width box is clamped to what fits beside the widest key
// columns of any report.
constexpr int kPrintPageCells = 240;
constexpr int kMinReportGlyphs = 4;
constexpr int kMaxReportGlyphs = 100;

// The integer value of the width box: its leading decimal digits after any
// blanks, 0 when there are none (a sign is not a digit: "-5" is 0). Never
// overflows: a longer run of digits gives a large value.
int32_t ReportWidthNumber(std::string_view text);

// The width box read strictly: blanks around one run of decimal digits and
// nothing else. False (n untouched) for "", "ab", "-5" or "5a"; a run too
// long for any page gives a large value.
bool ParseReportWidth(std::string_view text, int32_t& n);
// The refusal of a width box that holds no number (caption ｴﾗｰ).
inline constexpr const char* kReportWidthMessage = "データ桁数には数値を指定して下さい。";

// The glyph count w of every optional column: (n + 1) / 2 of the box's value
// n, at least 4 and at most kMaxReportGlyphs. Columns are 2w bytes wide. So
// 8 -> 4, 7 -> 4, 9 -> 5, 13 -> 7, and 0, "", "-5" or "abc" -> 4.
int ReportGlyphCount(std::string_view widthText);

// ---- Output units --------------------------------------------------------------

// The units a report that works per construction section writes: the
// distinct section numbers of 1 or more in table order; {0} (the whole job)
// when no section is registered; none when sections are registered but none
// has a number of 1 or more.
std::vector<int> ReportOutputUnits(const Project& p);

// The data-file numbers a closing dialog deletes: 0, then the number of every
// registered section that is 1 or more.
std::vector<int> ReportDeletionNumbers(const Project& p);

// Brasko's value formatter: FormatValue under the project's decimals and rule.
kelvaro::PrintValueFormatter ProjectValueFormatter(const Project& p);

// The job line of every Brasko report: "$D［JobName］　Remarks$Z".
std::string ProjectJobLine(const Project& p);

// ---- Template lines --------------------------------------------------------------

// One line of a report table's template: the literal opening of the key
// columns (UTF-8), one cell per optional column, the closing glyph (UTF-8).
std::string ReportRuleLine(const char* openingUtf8, const std::vector<kelvaro::PrintColumn>& columns,
                           kelvaro::PrintRule rule, const char* closingUtf8);
std::string ReportCaptionLine(const char* openingUtf8, const std::vector<kelvaro::PrintColumn>& columns,
                              const char* closingUtf8);
std::string ReportFieldLine(const char* openingUtf8, const std::vector<kelvaro::PrintColumn>& columns,
                            const char* closingUtf8);

// The page header every report of Brasko has ("head.pfm"): an empty line,
// "$Y" title "$Z", an empty line, the job line, the top border (opening, the
// top rule cells, "┓") and the caption row (opening, the caption cells,
// "┃").
kelvaro::PrintTemplate ReportHeadTemplate(const Project& p, const char* reportNameUtf8, const char* titleUtf8,
                                          const char* topOpeningUtf8, const char* captionOpeningUtf8,
                                          const std::vector<kelvaro::PrintColumn>& columns);

// The rows of a list keyed by Ｉ and Ｊ (4 bytes each, fields 01 and 02): the
// first row of an I opens with a thick rule ("body2.pfm") and shows the I;
// a further row of the same I opens with a thin rule ("body1.pfm") without
// it. An I counts as started only once one of its rows has written a value
// after the J.
class IJRows {
 public:
  // Places the row of (I, J) with its key fields.
  void Begin(int32_t I, int32_t J, kelvaro::PrintDataFile& data, const kelvaro::PrintValueFormatter& format);
  // The row being written showed a value.
  void Started() { started_ = true; }

 private:
  bool first_ = true;
  bool started_ = false;
  int32_t currentI_ = 0;
};

// ---- One run ------------------------------------------------------------------------

// The message of a run that wrote no data file.
inline constexpr const char* kNothingToPrintMessage = "印刷するデータがありません。";

// The failure kept, Folder(), RunFiles() and DiscardRun() are RunFileSet's.
class PrintRunFiles : public kelvaro::PrintFileSet {
 public:
  // folder: where templates, data files and DirPath.inf go (the start
  // folder); it must be absolute, or every write fails.
  explicit PrintRunFiles(std::filesystem::path folder);

  // BeginRun, WriteTemplate, CloseData, HandOffName: PrintFileSet's. A data
  // file of a fixed name (Tindel's "OdanVol1.PDT") opens by name.
  using kelvaro::PrintFileSet::OpenData;
  // Opens "pdata%3d.pdt" of `number` and writes its title and date lines.
  // 0, or -1 when it cannot be created or the run has failed.
  int OpenData(kelvaro::PrintDataFile& file, int number, std::string_view titleCp932);

  // The section numbers whose data files a run replaces: 0 and every
  // registered number of `p` (ReportDeletionNumbers). Taken before each run;
  // until then only 0.
  void TakeSectionNumbers(const Project& p);
  // Deletes data files earlier runs wrote that this run did not rewrite, and
  // the data files of the taken numbers ("pdata000.pdt" and those of the
  // registered sections, in any case) that this run did not write. Files of
  // other numbers are left alone: they belong to no section of this job.
  void RemoveStale() override;
  // The dialog closes: deletes "pdata000.pdt" and the file of every
  // registered section number (ReportDeletionNumbers), and every data file
  // this object wrote. Templates and DirPath.inf stay.
  void DeleteOnClose(const Project& p);

 private:
  std::vector<int> numbers_{0};
};

// Writes every template of a report into the run's folder, in order, and
// notes the report's value columns, whose values FinishPrintRun checks
// against their widths. 0, or -1 when one could not be written (the run has
// failed).
int WriteReportTemplates(PrintRunFiles& files,
                         const std::vector<std::pair<std::string, kelvaro::PrintTemplate>>& templates,
                         const std::vector<kelvaro::PrintColumn>& columns);

// One output unit's data file as every Brasko report writes it: opened with
// its title ("<name>" for unit 0, else the section title printf'd with the
// unit's number, both UTF-8), "$H  head.pfm", "$F  foot.pfm", what body()
// writes, then "$H", "$F" and "$0  " closingTemplate; closed. 0, or -1 when
// it could not be written (the run has failed).
int WriteReportUnit(PrintRunFiles& files, kelvaro::PrintDataFile& data, int unit, const char* nameUtf8,
                    const char* sectionTitleUtf8, const char* closingTemplate, const std::function<void()>& body);

// Writes DirPath.inf into `folder` (DirPathBytes). 0, or -1 with *error.
int WriteDirPath(const std::filesystem::path& folder, std::string_view dataFileName, std::string* error);

enum class PrintRunResult {
  kShown = static_cast<int>(kelvaro::RunEnd::kHandedOff),  // handed to the viewer, which has ended
  kNothingWritten =
      static_cast<int>(kelvaro::RunEnd::kNothingWritten),  // no data file: told the user, viewer not started
  kFailed = static_cast<int>(kelvaro::RunEnd::kFailed),    // a file could not be written: run's files deleted
  kViewerNotStarted = static_cast<int>(kelvaro::RunEnd::kNotStarted),  // the viewer could not be started
};

// The command line of the print viewer.
inline constexpr const char* kPrintViewerCommand = "ViewQuor.exe /PDTOPEN";

// The refusal of a run that wrote a value wider than its column, which the
// print viewer could only show as a row of '*': names the columns (their
// captions without their blanks, in column order) and the width that holds
// every such value, rounded up to the even width the width box gives. Empty
// when none.
//   「仕事量」の値がデータ桁数10桁に収まりません。
//   データ桁数を12桁以上にして下さい。
std::string ColumnOverflowMessage(const std::vector<kelvaro::PrintFileSet::ColumnOverflow>& overflows);

// Ends a run: closes a data file the report left open, refuses a run that
// wrote a value wider than its column (ColumnOverflowMessage: its files are
// deleted and the viewer is not started), then refuses, reports or hands off
// as described above and runs the viewer in the folder. *tooNarrow, when
// given, tells whether the run was refused for that width (not when it had
// failed otherwise first: the user is then told that failure).
PrintRunResult FinishPrintRun(PrintRunFiles& files, kelvaro::PrintDataFile& open, bool* tooNarrow = nullptr);

}  // namespace brasko
