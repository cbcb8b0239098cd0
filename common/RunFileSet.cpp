/*
 * Tracks the files a run writes. runFiles_ lists the current run's files in order, without
 * duplicates, and written_ holds every file recorded in any run and not yet removed. Fail keeps
 * only the first failure. FinishRun discards the run and warns on failure, shows a notice when
 * nothing was written, and otherwise removes stale files, writes the hand-off file and starts the
 * viewer.
 */
#include "common/RunFileSet.h"

#include <algorithm>
#include <system_error>

#include "platform/core/MessageBox.h"
#include "platform/core/ProgramRunner.h"

namespace fs = std::filesystem;

namespace kelvaro {

namespace {

void ShowWarning(std::string_view text, const char* caption) {
  platform::ShowMessage(text, caption, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

}  // namespace

RunFileSet::RunFileSet(fs::path folder, std::string defaultFailure)
    : folder_(std::move(folder)), defaultFailure_(std::move(defaultFailure)) {}

void RunFileSet::Fail(std::string message) {
  // The first failure wins; an empty message takes the default text given at construction.
  if (failure_.empty()) failure_ = message.empty() ? defaultFailure_ : std::move(message);
}

void RunFileSet::StartRun() {
  runFiles_.clear();
  // written_ is kept, so files of earlier runs stay known to RemoveEarlierRuns and DeleteRecorded.
  failure_.clear();
}

void RunFileSet::Record(const fs::path& path) {
  if (std::find(runFiles_.begin(), runFiles_.end(), path) == runFiles_.end()) runFiles_.push_back(path);
  written_.insert(path);
}

void RunFileSet::Remove(const fs::path& path) {
  std::error_code ec;
  // symlink_status does not follow links, so only a regular file itself is removed; errors are
  // swallowed through ec.
  if (fs::is_regular_file(fs::symlink_status(path, ec))) fs::remove(path, ec);
}

void RunFileSet::DiscardRun() {
  for (const fs::path& p : runFiles_) {
    Remove(p);
    written_.erase(p);
  }
  runFiles_.clear();
}

void RunFileSet::RemoveEarlierRuns() {
  const std::set<fs::path> keep(runFiles_.begin(), runFiles_.end());
  for (auto it = written_.begin(); it != written_.end();) {
    if (keep.count(*it)) {
      ++it;
      continue;
    }
    Remove(*it);
    // erase returns the next element, so the loop goes on without using an invalidated iterator.
    it = written_.erase(it);
  }
}

void RunFileSet::DeleteRecorded() {
  for (const fs::path& p : written_) Remove(p);
  written_.clear();
  runFiles_.clear();
}

RunEnd RunFileSet::FinishRun(std::string_view nothingMessage, HandOffWriter writeHandOff, const char* command) {
  if (Failed()) {
    DiscardRun();
    ShowWarning(failure_, platform::kCaptionError);
    return RunEnd::kFailed;
  }
  if (RunCount() == 0) {
    ShowWarning(nothingMessage, platform::kCaptionNotice);
    return RunEnd::kNothingWritten;
  }
  RemoveStale();
  std::string error;
  // A hand-off failure deletes this run's files; stale files have already been removed by then.
  if (writeHandOff(folder_, HandOffName(), &error) != 0) {
    DiscardRun();
    ShowWarning(error, platform::kCaptionError);
    return RunEnd::kFailed;
  }
  const int ran = platform::RunProgramAndWait(command, folder_.string());
  // Any result other than kRunNotStarted, whatever the program returned, counts as handed off.
  return ran == platform::kRunNotStarted ? RunEnd::kNotStarted : RunEnd::kHandedOff;
}

}  // namespace kelvaro
