/*
 * Tracks a drawing dialog's plot files across runs: runFiles_ lists the distinct files opened in
 * this run, while written_ keeps every file of every run so that stale ones, and on closing all of
 * them, can be deleted. The first failure, given to Fail or taken from a writer, is kept, and once
 * a run has failed OpenPath refuses any further file. FinishPlotRun checks and closes the writer,
 * discards a failed run, removes stale files, writes DirPath2.inf and runs the plotter in the
 * folder, waiting for it to end.
 */
#include "brasko/plot/PlotRun.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "brasko/model/AtomicFile.h"
#include "brasko/plot/PlotWriter.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ProgramRunner.h"

namespace fs = std::filesystem;

namespace brasko {
namespace {

// Only ASCII A..Z change; bytes 0x80 and above pass through untouched.
std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

}  // namespace

PlotRunFiles::PlotRunFiles(fs::path folder) : folder_(std::move(folder)) {}

void PlotRunFiles::BeginRun() {
  // written_ is kept, so RemoveStale and DeleteAll still find the files of earlier runs.
  runFiles_.clear();
  runNumbered_ = true;
  failure_.clear();
}

int PlotRunFiles::Open(PlotWriter& plot, int number, std::string_view titleCp932) {
  return OpenPath(plot, PlotFileName(number), true, titleCp932);
}

int PlotRunFiles::OpenNamed(PlotWriter& plot, const std::string& fileName, std::string_view titleCp932) {
  return OpenPath(plot, fileName, false, titleCp932);
}

int PlotRunFiles::OpenPath(PlotWriter& plot, const std::string& fileName, bool numbered,
                           std::string_view titleCp932) {
  // The file this run wrote before with this writer may have failed since.
  // (A writer's failure from an earlier run is not this run's.)
  if (RunCount() > 0) NoteWriter(plot);
  // Closing can itself fail, so the writer is checked again after Close before the failure test
  // below.
  if (plot.IsOpen()) {
    plot.Close();
    if (RunCount() > 0) NoteWriter(plot);
  }
  if (Failed()) return -1;
  const fs::path path = folder_ / fileName;
  // A file that cannot be opened becomes the run's failure and is not added to the run's list.
  if (PlotOpen(plot, path, titleCp932) != 0) {
    NoteWriter(plot);
    return -1;
  }
  // Reopening the same path within a run adds no second entry, so RunCount counts distinct files.
  if (std::find(runFiles_.begin(), runFiles_.end(), path) == runFiles_.end()) runFiles_.push_back(path);
  // The kind of the last file opened decides the hand-off name's case and the numbered cleanup.
  runNumbered_ = numbered;
  written_.insert(path);
  return 0;
}

void PlotRunFiles::Fail(std::string message) {
  // Only the first failure is kept, and an empty message gets the default text.
  if (failure_.empty()) failure_ = message.empty() ? "作図できませんでした。" : std::move(message);
}

void PlotRunFiles::NoteWriter(const PlotWriter& plot) {
  if (plot.Failed()) Fail(plot.Error());
}

std::string PlotRunFiles::HandOffName() const {
  // Two or more files, or none, give an empty second line.
  if (runFiles_.size() != 1) return {};
  std::string name = runFiles_.front().filename().string();
  return runNumbered_ ? Lower(name) : name;
}

void PlotRunFiles::Remove(const fs::path& path) {
  std::error_code ec;
  // symlink_status does not follow a link, so only a regular file at the path itself is deleted,
  // and errors are swallowed.
  if (fs::is_regular_file(fs::symlink_status(path, ec))) fs::remove(path, ec);
}

void PlotRunFiles::DiscardRun() {
  for (const fs::path& p : runFiles_) {
    Remove(p);
    written_.erase(p);
  }
  runFiles_.clear();
}

void PlotRunFiles::RemoveStale() {
  std::set<fs::path> keep(runFiles_.begin(), runFiles_.end());
  for (auto it = written_.begin(); it != written_.end();) {
    if (keep.count(*it)) {
      ++it;
      continue;
    }
    Remove(*it);
    it = written_.erase(it);
  }
  // Numbered files that continue this run's numbers (left by a run of
  // another dialog, or by a program that ended early) would be read as
  // further pages of this run.
  if (!runNumbered_) return;
  // Matching on lower-cased names finds a file whose name differs from PlotFileName only in case.
  std::map<std::string, fs::path> byLowerName;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    byLowerName.emplace(Lower(it->path().filename().string()), it->path());
  }
  // Deleting starts at the first number after this run's last file and stops at the first gap: a
  // run of 0..2 with pdata003, pdata004 and pdata006 present removes 3 and 4 but keeps 6.
  for (int n = RunCount();; ++n) {
    auto found = byLowerName.find(Lower(PlotFileName(n)));
    if (found == byLowerName.end()) break;
    Remove(found->second);
  }
}

void PlotRunFiles::DeleteAll() {
  for (const fs::path& p : written_) Remove(p);
  written_.clear();
  runFiles_.clear();
}

int WriteDirPath2(const fs::path& folder, std::string_view secondLine, std::string* error) {
  std::string line1 = folder.string();
  // Only a trailing '/' is checked, so any other last character gets '/' appended.
  if (line1.empty() || line1.back() != '/') line1 += '/';
  // The plotter reads the folder as CP932; a name that CP932 cannot hold is
  // written as the system spells it, and the plotter tries that too.
  std::string cp932;
  if (platform::Utf8ToCp932(line1, cp932)) line1 = cp932;
  std::string bytes = SanitizePlotText(line1) + "\r\n";
  if (!secondLine.empty()) bytes += SanitizePlotText(secondLine) + "\r\n";
  const fs::path path = folder / "DirPath2.inf";
  // A relative folder is refused only here, after the bytes are built, and nothing is written for
  // it.
  if (!folder.is_absolute() || !WriteFileAtomically(path.string(), bytes)) {
    if (error) *error = "DirPath2.inf を書き込めません: " + path.string();
    return -1;
  }
  return 0;
}

PlotRunResult FinishPlotRun(PlotRunFiles& files, PlotWriter& plot) {
  // The writer's failure counts only when this run opened a file, so an earlier run's failure is
  // ignored.
  if (files.RunCount() > 0) files.NoteWriter(plot);
  if (plot.IsOpen() && files.RunCount() > 0) {
    // A drawing that did not write its end record: the file is incomplete.
    plot.Close();
    files.NoteWriter(plot);
    files.Fail("作図ファイルが終了していません。");
  }
  if (files.Failed()) {
    files.DiscardRun();
    platform::ShowMessage(files.Failure(), platform::kCaptionError, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    return PlotRunResult::kFailed;
  }
  // An empty run removes no stale files and writes no DirPath2.inf.
  if (files.RunCount() == 0) {
    platform::ShowMessage(kNothingToPlotMessage, platform::kCaptionNotice, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    return PlotRunResult::kNothingWritten;
  }
  // Stale files are removed only once the run has passed, just before the hand-off file is
  // written.
  files.RemoveStale();
  std::string error;
  if (WriteDirPath2(files.Folder(), files.HandOffName(), &error) != 0) {
    files.DiscardRun();
    platform::ShowMessage(error, platform::kCaptionError, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    return PlotRunResult::kFailed;
  }
  const int ran = platform::RunProgramAndWait("Drevik.exe", files.Folder().string());
  // Any result from a plotter that did start counts as plotted; only kRunNotStarted is told apart.
  return ran == platform::kRunNotStarted ? PlotRunResult::kPlotterNotStarted : PlotRunResult::kPlotted;
}

}  // namespace brasko
