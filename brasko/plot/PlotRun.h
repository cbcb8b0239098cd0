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
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace brasko {

class PlotWriter;

// The message of a run that wrote no plot file.
inline constexpr const char* kNothingToPlotMessage = "作図するデータがありません。";

class PlotRunFiles {
 public:
  // folder: where the plot files and DirPath2.inf go (the start folder); it
  // must be absolute, or every Open fails.
  explicit PlotRunFiles(std::filesystem::path folder);
  ~PlotRunFiles() = default;
  PlotRunFiles(const PlotRunFiles&) = delete;
  PlotRunFiles& operator=(const PlotRunFiles&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }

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

  // Refuses the run with a message (UTF-8), e.g. when the conditions make a
  // drawing impossible. The first failure is kept.
  void Fail(std::string message);
  // Takes over the failure of a writer (a refused value, a failed write).
  void NoteWriter(const PlotWriter& plot);
  bool Failed() const { return !failure_.empty(); }
  const std::string& Failure() const { return failure_; }

  // The files of this run, in the order they were opened.
  const std::vector<std::filesystem::path>& RunFiles() const { return runFiles_; }
  int RunCount() const { return static_cast<int>(runFiles_.size()); }

  // The second line of DirPath2.inf for this run: the one file's name when
  // the run wrote exactly one ("pdata000.plt" in lower case for a numbered
  // file, a fixed name as it is), else empty.
  std::string HandOffName() const;

  // Deletes the files of this run (a failed run).
  void DiscardRun();
  // Deletes the files earlier runs wrote that this run did not rewrite, and
  // numbered plot files that continue this run's numbering in the folder
  // (the plotter would take them for pages of this run).
  void RemoveStale();
  // Deletes every file this object wrote (the dialog closes).
  void DeleteAll();

 private:
  int OpenPath(PlotWriter& plot, const std::string& fileName, bool numbered,
               std::string_view titleCp932);
  void Remove(const std::filesystem::path& path);

  std::filesystem::path folder_;
  std::vector<std::filesystem::path> runFiles_;
  bool runNumbered_ = true;
  std::set<std::filesystem::path> written_;  // every file written, all runs
  std::string failure_;
};

// Writes "DirPath2.inf" into `folder`: the folder with its trailing
// separator (in CP932 where it can be written so, else as the system spells
// it), and `secondLine` when it is not empty; CR LF. 0, or -1 with *error.
int WriteDirPath2(const std::filesystem::path& folder, std::string_view secondLine,
                  std::string* error);

enum class PlotRunResult {
  kPlotted,            // handed to the plotter, which has ended
  kNothingWritten,     // no file: told the user, plotter not started
  kFailed,             // refused or failed: files deleted, told the user
  kPlotterNotStarted,  // the plotter could not be started (the runner said so)
};

// Ends a run: closes a file the drawing left open, then refuses, reports or
// hands off as described above and runs "Drevik.exe" in the folder.
PlotRunResult FinishPlotRun(PlotRunFiles& files, PlotWriter& plot);

}  // namespace brasko
