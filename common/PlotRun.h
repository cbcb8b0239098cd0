// One drawing command's plot files, from writing them to handing them to the
// plotter program and deleting them again.
//
// A drawing dialog keeps one PlotRunFiles for as long as it is open:
//
//   PlotRunFiles files(startFolder);          // absolute folder
//   ...                                       // 作図 pressed:
//   files.BeginRun();
//   PlotWriter plot;
//   for each sheet n:
//     if (files.Open(plot, n, title) != 0) break;
//     ... primitives ...
//     PlotPL(plot, 0, 0, 999);
//   FinishPlotRun(files, plot);               // checks, hands off, waits
//   ...                                       // dialog closes:
//   files.DeleteAll();
//
// FinishPlotRun refuses a run that failed (a file that could not be written,
// a value that is not a number): it deletes that run's files, shows why and
// does not start the plotter. A run that wrote nothing says so and does not
// start it either. Before the hand-off, plot files of earlier runs that this
// run did not rewrite are deleted, so the plotter shows only this run.
// Every file is named by absolute path; the current folder is never changed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/RunFileSet.h"

namespace kelvaro {

class PlotWriter;

// The message of a run that wrote no plot file.
inline constexpr const char* kNothingToPlotMessage = "作図するデータがありません。";

// The failure kept, Folder(), RunFiles() and DiscardRun() are RunFileSet's.
class PlotRunFiles : public RunFileSet {
 public:
  // folder: where the plot files and DirPath2.inf go (the start folder); it
  // must be absolute, or every Open fails.
  explicit PlotRunFiles(std::filesystem::path folder);

  // Starts a run: forgets the previous run's list and failure (its files stay
  // recorded for deletion).
  void BeginRun();

  // Opens "pdata%3d.PLT" for sheet `number` in the folder and writes its
  // header (PlotOpen). Returns 0, or -1 when the file cannot be created or the
  // run has already failed (then nothing more is opened). The file counts as
  // written by this run from the moment it is created.
  int Open(PlotWriter& plot, int number, std::string_view titleCp932);
  // The same for a file of a fixed name (the cross-section drawing's
  // "OdnZumen.PLT").
  int OpenNamed(PlotWriter& plot, const std::string& fileName, std::string_view titleCp932);

  // Takes over the failure of a writer (a refused value, a failed write).
  void NoteWriter(const PlotWriter& plot);

  // The second line of DirPath2.inf for this run: the one file's name when
  // the run wrote exactly one ("pdata000.plt" in lower case for a numbered
  // file, a fixed name as it is), else empty.
  std::string HandOffName() const override;

  // Deletes the files earlier runs wrote that this run did not rewrite, and
  // numbered plot files that continue this run's numbering in the folder
  // (the plotter would take them for pages of this run).
  void RemoveStale() override;
  // Deletes every file this object wrote (the dialog closes).
  void DeleteAll() { DeleteRecorded(); }

 private:
  int OpenPath(PlotWriter& plot, const std::string& fileName, bool numbered,
               std::string_view titleCp932);

  bool runNumbered_ = true;
};

// Writes "DirPath2.inf" into `folder`: the folder with its trailing
// separator (in CP932 where it can be written so, else as the system spells
// it), and `secondLine` when it is not empty; CR LF. 0, or -1 with *error.
int WriteDirPath2(const std::filesystem::path& folder, std::string_view secondLine,
                  std::string* error);

enum class PlotRunResult {
  kPlotted = static_cast<int>(RunEnd::kHandedOff),             // handed to the plotter, which has ended
  kNothingWritten = static_cast<int>(RunEnd::kNothingWritten),  // no file: told the user, plotter not started
  kFailed = static_cast<int>(RunEnd::kFailed),                  // refused or failed: files deleted, told the user
  kPlotterNotStarted = static_cast<int>(RunEnd::kNotStarted),   // the plotter could not be started
};

// Ends a run: closes a file the drawing left open, then refuses, reports or
// hands off as described above and runs "Drevik.exe" in the folder.
PlotRunResult FinishPlotRun(PlotRunFiles& files, PlotWriter& plot);

}  // namespace kelvaro
