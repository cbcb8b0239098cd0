/*
 * Turns a command line into a program to start, starts it through the installed launcher factory,
 * and waits for it while keeping windows repainted. The first word picks the program. An override
 * registered with OverrideProgram wins; otherwise one of three known names is looked up in the
 * program folder, and the remaining words become arguments. Runs go through the installed
 * ProgramRunnerService, or a default that calls SpawnAndWait. Every registry is a function-local
 * static with no locking.
 */
#include "platform/core/ProgramRunner.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <system_error>
#include <unistd.h>

#include "platform/core/MessageBox.h"

namespace platform {
namespace {

struct Callback {
  int id;
  std::function<void()> fn;
};

LauncherFactory& Factory() {
  static LauncherFactory factory;
  return factory;
}
std::vector<Callback>& Callbacks() {
  static std::vector<Callback> callbacks;
  return callbacks;
}
std::function<void()>& Pump() {
  static std::function<void()> pump;
  return pump;
}
std::string& FolderSetting() {
  static std::string folder;
  return folder;
}
std::map<std::string, ProgramSpec>& Overrides() {
  static std::map<std::string, ProgramSpec> overrides;
  return overrides;
}
// Ids start at 1 and are never handed out twice, so removing a stale id removes nothing.
int nextCallbackId = 1;

std::string Lower(std::string_view s) {
  std::string out;
  for (char c : s) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

// "Drevik.exe" and "drevik" name the same program.
std::string Stem(std::string_view programName) {
  std::string name = Lower(programName);
  // The name is lowered first, so "Drevik.EXE" becomes "drevik"; the size test keeps a bare ".exe"
  // whole.
  if (name.size() > 4 && name.ends_with(".exe")) name.resize(name.size() - 4);
  return name;
}

}  // namespace

LauncherFactory SetLauncherFactory(LauncherFactory factory) {
  LauncherFactory previous = std::move(Factory());
  Factory() = std::move(factory);
  return previous;
}

std::string SetProgramFolder(std::string folder) {
  std::string previous = std::move(FolderSetting());
  FolderSetting() = std::move(folder);
  return previous;
}

std::string ProgramFolder() {
  // A set folder wins. Otherwise the running executable's folder is used, and if the link cannot
  // be read, the current folder; that yields an empty string if it fails too.
  if (!FolderSetting().empty()) return FolderSetting();
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path(ec).string();
  return exe.parent_path().string();
}

const std::vector<std::string>& StandInNames() {
  static const std::vector<std::string> kSiblings = {"drevik", "viewquor", "pirnpar"};
  return kSiblings;
}

// Returns the lowered stem, so "Viewquor.exe" gives "viewquor"; an empty string means the name is
// not one of the three.
std::string StandInName(std::string_view programName) {
  std::string stem = Stem(programName);
  for (const std::string& s : StandInNames())
    if (stem == s) return stem;
  return "";
}

void OverrideProgram(std::string_view programName, ProgramSpec launch) {
  Overrides()[Stem(programName)] = std::move(launch);
}

void ClearProgramOverrides() { Overrides().clear(); }

// Quotes toggle quoting and are dropped, with no escapes, and spaces and tabs inside quotes stay
// in the word. A quote alone makes a word, so `a "b c" ""` gives "a", "b c" and an empty word.
std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : commandLine) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word.push_back(c);
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

std::optional<ProgramSpec> ResolveCommandLine(std::string_view commandLine, std::string* error) {
  std::vector<std::string> words = SplitCommandLine(commandLine);
  if (words.empty()) {
    if (error) *error = "empty command line";
    return std::nullopt;
  }
  ProgramSpec launch;
  // Overrides are found by stem, so they replace the folder lookup entirely, with the override's
  // own arguments kept.
  auto ov = Overrides().find(Stem(words[0]));
  if (ov != Overrides().end()) {
    launch = ov->second;
  } else {
    std::string standIn = StandInName(words[0]);
    if (standIn.empty()) {
      if (error) *error = "not a known program: " + words[0];
      return std::nullopt;
    }
    launch.program = (std::filesystem::path(ProgramFolder()) / standIn).string();
  }
  std::error_code ec;
  // The program has to be a regular file that this process may execute; the error then carries
  // only the path.
  if (!std::filesystem::is_regular_file(launch.program, ec) || ::access(launch.program.c_str(), X_OK) != 0) {
    if (error) *error = launch.program;
    return std::nullopt;
  }
  // Command-line words go after any arguments the spec already holds.
  launch.args.insert(launch.args.end(), words.begin() + 1, words.end());
  return launch;
}

std::string CannotStartMessage(std::string_view programName, std::string_view detail) {
  std::string text = "ﾌﾟﾛｸﾞﾗﾑ(" + std::string(programName) + ")を起動できませんでした。";
  if (!detail.empty()) text += "\n" + std::string(detail);
  return text;
}

namespace {

class SpawningRunner : public ProgramRunnerService {
 public:
  int Run(std::string_view commandLine, std::string_view workingFolder) override {
    return SpawnAndWait(commandLine, workingFolder);
  }
};

SpawningRunner defaultRunner;
ProgramRunnerService* currentRunner = nullptr;

}  // namespace

ProgramRunnerService& ProgramRunner() { return currentRunner ? *currentRunner : defaultRunner; }

ProgramRunnerService* SetProgramRunner(ProgramRunnerService* service) {
  ProgramRunnerService* previous = currentRunner;
  currentRunner = service;
  return previous;
}

int RunProgramAndWait(std::string_view commandLine, std::string_view workingFolder) {
  return ProgramRunner().Run(commandLine, workingFolder);
}

int SpawnAndWait(std::string_view commandLine, std::string_view workingFolder) {
  std::vector<std::string> words = SplitCommandLine(commandLine);
  // Messages name the first word, or the whole line when it holds no word.
  const std::string name = words.empty() ? std::string(commandLine) : words[0];
  auto fail = [&](const std::string& detail) {
    ShowMessage(CannotStartMessage(name, detail), kCaptionError, MsgButtons::Ok, MsgIcon::Exclamation);
    return kRunNotStarted;
  };

  std::string error;
  std::optional<ProgramSpec> launch = ResolveCommandLine(commandLine, &error);
  if (!launch) return fail(error);
  // A non-empty folder given here replaces the one in the spec, including an override's.
  if (!workingFolder.empty()) launch->workingFolder = std::string(workingFolder);
  if (!Factory()) return fail("no process launcher");
  std::unique_ptr<ProcessLauncher> process = Factory()();
  // The detail is the launcher's own error, or the program path when it gave none.
  if (!process || !process->Start(*launch, &error)) return fail(error.empty() ? launch->program : error);

  // There is no overall timeout: each Wait returns after kRunPollMs at most, windows are
  // repainted, and the loop ends only on Ended or Lost.
  while (true) {
    ProcessState state = process->Wait(kRunPollMs);
    RepaintWindows();
    if (state == ProcessState::Ended) return kRunEnded;
    if (state == ProcessState::Lost) return kRunLost;
  }
}

int AddRepaintCallback(std::function<void()> callback) {
  int id = nextCallbackId++;
  Callbacks().push_back({id, std::move(callback)});
  return id;
}

void RemoveRepaintCallback(int id) {
  auto& cbs = Callbacks();
  // An unknown id leaves the list unchanged.
  cbs.erase(std::remove_if(cbs.begin(), cbs.end(), [id](const Callback& c) { return c.id == id; }), cbs.end());
}

std::function<void()> SetEventPump(std::function<void()> pump) {
  std::function<void()> previous = std::move(Pump());
  Pump() = std::move(pump);
  return previous;
}

void RepaintWindows() {
  // The event pump runs before the repaint callbacks on every poll.
  if (Pump()) Pump()();
  // A callback may register or unregister windows: call each window that is
  // still registered, by id.
  std::vector<int> ids;
  // The ids are taken before any callback runs, so a callback added during the pass first runs on
  // the next one, and one removed is skipped by the lookup.
  for (const Callback& c : Callbacks()) ids.push_back(c.id);
  for (int id : ids) {
    auto& cbs = Callbacks();
    auto it = std::find_if(cbs.begin(), cbs.end(), [id](const Callback& c) { return c.id == id; });
    if (it == cbs.end() || !it->fn) continue;
    std::function<void()> fn = it->fn;  // the list may change while it runs
    fn();
  }
}

}  // namespace platform
