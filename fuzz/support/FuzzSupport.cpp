#include "support/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <system_error>

#include "platform/core/FileDialogs.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ProgramRunner.h"
#include "platform/core/Progress.h"
#include "platform/core/Workers.h"

namespace kelvaro_fuzz {

namespace fs = std::filesystem;

namespace {

long g_messages = 0;

// Every box is answered with its first button (Yes or OK), so every
// question goes on into the work behind it. KELVARO_FUZZ_VERBOSE prints them.
class AnswerEverything : public platform::MessageService {
 public:
  platform::MsgResult Show(std::string_view text, std::string_view caption, platform::MsgButtons buttons,
                           platform::MsgIcon, int) override {
    ++g_messages;
    if (std::getenv("KELVARO_FUZZ_VERBOSE"))
      std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(caption.size()), caption.data(),
                   static_cast<int>(text.size()), text.data());
    switch (buttons) {
      case platform::MsgButtons::YesNo:
      case platform::MsgButtons::YesNoCancel: return platform::MsgResult::Yes;
      case platform::MsgButtons::Ok:
      case platform::MsgButtons::OkCancel: break;
    }
    return platform::MsgResult::Ok;
  }
};

// No dialog is ever shown: every file dialog is cancelled.
class CancelEveryDialog : public platform::FileDialogService {
 public:
  std::optional<platform::FileDialogResult> Open(const platform::FileDialogRequest&) override { return {}; }
  std::optional<platform::FileDialogResult> Save(const platform::FileDialogRequest&) override { return {}; }
};

// The viewers "run" and end at once: nothing is started.
class RunNothing : public platform::ProgramRunnerService {
 public:
  int Run(std::string_view, std::string_view) override { return platform::kRunEnded; }
};

// The folder for the process's files: under TMPDIR when it is set, else in
// memory (/dev/shm) where the system has it. On a disk file system every
// input's writes and renames (each export replaces its file) wait for the
// disk, and cost more than the input's own work.
fs::path TemporaryBase() {
  std::error_code ec;
  const char* tmpdir = std::getenv("TMPDIR");
  if ((!tmpdir || !*tmpdir) && fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK | X_OK) == 0)
    return "/dev/shm";
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  return base;
}

fs::path ProcessFolder() {
  static const fs::path base = TemporaryBase();
  return base / ("kelvaro_fuzz_" + std::to_string(::getpid()));
}

void RemoveProcessFolder() {
  std::error_code ec;
  fs::remove_all(ProcessFolder(), ec);
}

void InstallOnce() {
  static bool installed = [] {
    static AnswerEverything messages;
    static CancelEveryDialog dialogs;
    static RunNothing runner;
    platform::SetMessages(&messages);
    platform::SetFileDialogs(&dialogs);
    platform::SetProgress(nullptr);  // the silent window
    platform::SetProgramRunner(&runner);
    // Every calculation and drawing on the calling thread. A large drawing
    // is otherwise formed in parts on worker threads, each part in a writer
    // of its own (the same bytes, as the tests check on any number of
    // threads); under the address checker those writers, one a contour
    // level, cost more than the input's own work, and an imported height far
    // from the others gives the small site's contour drawing thousands of
    // levels (the CSV import ran at half its rate for it).
    platform::WorkerLimit() = 1;
    std::atexit(RemoveProcessFolder);
    return true;
  }();
  (void)installed;
}

}  // namespace

FuzzRun::FuzzRun() : folder_(ProcessFolder()) {
  InstallOnce();
  std::error_code ec;
  fs::remove_all(folder_, ec);
  fs::create_directories(folder_, ec);
  if (ec) Fail("cannot create the temporary folder " + folder_.string() + ": " + ec.message());
}

std::string FuzzRun::WriteInput(const std::string& name, const uint8_t* data, std::size_t size) const {
  return WriteInput(name, std::string_view(reinterpret_cast<const char*>(data), size));
}

std::string FuzzRun::WriteInput(const std::string& name, std::string_view bytes) const {
  const fs::path path = folder_ / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) Fail("cannot write the input to " + path.string());
  return path.string();
}

void Fail(std::string_view what) {
  std::fprintf(stderr, "kelvaro fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

long MessagesShown() { return g_messages; }

}  // namespace kelvaro_fuzz

// The address checker's defaults for every fuzz target (ASAN_OPTIONS adds to
// and overrides them). Every block of more than 128 KiB is mapped afresh by
// the checker, and its shadow (an eighth of its size) is marked on taking and
// on giving back; by default a shadow of 64 KiB or more is cleared by handing
// its pages back to the system, which faults them in again on the next touch
// and flushes the address map on every core. Clearing it in place instead
// changes nothing the checker finds, and an input of the project reader
// (a megabyte, read twice and saved) takes a sixth fewer page faults.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" const char* __asan_default_options() { return "clear_shadow_mmap_threshold=1073741824"; }
#endif
#endif
