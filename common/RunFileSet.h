// The working files one dialog writes into its folder for a program it
// starts (the plotter, the print viewer), run after run, and the end of a
// run: refused when it failed, reported when it wrote nothing, else handed
// off and the program run in the folder.
//
// A run records every file it creates. Files of earlier runs stay recorded
// until a run removes the ones it did not rewrite or the dialog deletes them
// all, so nothing the dialog wrote is left behind. Files are deleted only
// when they are regular files (never through a link), and always by
// absolute path; the current folder is never changed.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kelvaro {

// How a run ended.
enum class RunEnd {
  kHandedOff,       // handed to the program, which has ended
  kNothingWritten,  // no file: told the user, program not started
  kFailed,          // refused or failed: the run's files deleted, told the user
  kNotStarted,      // the program could not be started (the runner said so)
};

class RunFileSet {
 public:
  // folder: where the files go; it must be absolute. defaultFailure: the
  // failure kept when Fail is given no message (UTF-8).
  RunFileSet(std::filesystem::path folder, std::string defaultFailure);
  virtual ~RunFileSet() = default;
  RunFileSet(const RunFileSet&) = delete;
  RunFileSet& operator=(const RunFileSet&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }

  // Refuses the run with a message (UTF-8). The first failure is kept.
  void Fail(std::string message);
  bool Failed() const { return !failure_.empty(); }
  const std::string& Failure() const { return failure_; }

  // The files of this run, in the order they were opened.
  const std::vector<std::filesystem::path>& RunFiles() const { return runFiles_; }
  int RunCount() const { return static_cast<int>(runFiles_.size()); }

  // Deletes the files of this run (a failed run).
  void DiscardRun();

  // Deletes the files the program would take for part of this run: those
  // of earlier runs that this run did not rewrite, and whatever else the
  // program would find in the folder.
  virtual void RemoveStale() = 0;
  // The second line of the hand-off file for this run.
  virtual std::string HandOffName() const = 0;

  // Writes the hand-off file into `folder` with `secondLine`: 0, or -1 with
  // *error.
  using HandOffWriter = int (*)(const std::filesystem::path& folder, std::string_view secondLine,
                                std::string* error);

  // Ends a run whose files are all written. A failed run is discarded and
  // its failure shown (kFailed); a run that wrote nothing shows
  // `nothingMessage` (kNothingWritten). Otherwise the stale files are
  // removed and `writeHandOff` writes the hand-off file (when it cannot, the
  // run is discarded and the error shown: kFailed); then `command` runs in
  // the folder and is waited for (kHandedOff, or kNotStarted when it could
  // not be started).
  RunEnd FinishRun(std::string_view nothingMessage, HandOffWriter writeHandOff, const char* command);

 protected:
  // Starts a run: forgets the previous run's list and failure (its files
  // stay recorded for deletion).
  void StartRun();
  // Records a file this run has created.
  void Record(const std::filesystem::path& path);
  // Deletes the files earlier runs wrote that this run did not rewrite.
  void RemoveEarlierRuns();
  // Deletes every file recorded, of every run, and forgets them.
  void DeleteRecorded();
  // Deletes one file when it is a regular file.
  static void Remove(const std::filesystem::path& path);

 private:
  std::filesystem::path folder_;
  std::string defaultFailure_;
  std::vector<std::filesystem::path> runFiles_;
  std::set<std::filesystem::path> written_;  // every file recorded, all runs
  std::string failure_;
};

}  // namespace kelvaro
