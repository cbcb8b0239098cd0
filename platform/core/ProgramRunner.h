// Starting the sibling programs (the plotter program, the print viewer, the
// perspective viewer) and waiting for them while the windows stay painted.
//
//   platform::RunProgramAndWait("Drevik.exe", startFolder);
//   platform::RunProgramAndWait("ViewQuor.exe /PDTOPEN", startFolder);
//
// The command line names the program as the users know it. It is resolved
// here, and only here, to the stand-in executable in the program's own
// folder ("Drevik.exe" -> <folder>/drevik, "ViewQuor.exe" -> <folder>/viewquor,
// "PirnPar.exe" -> <folder>/pirnpar), by absolute path; the other words are
// passed as arguments, never through a shell. A program that cannot be
// started is reported with a message box. While the program runs, the
// caller blocks; every 250 ms the registered windows are repainted, but no
// mouse or keyboard input is handled until the program has ended.
//
// A window that must stay painted registers itself for its lifetime:
//   platform::RepaintRegistration keepPainted([this] { repaint(); });
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ProgramSpec {
  std::string program;  // absolute path of the executable
  std::vector<std::string> args;
  std::string workingFolder;  // empty: the caller's current folder
};

enum class ProcessState { Running, Ended, Lost };

// One started process.
class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // Starts the process; false (with a reason) when it could not be started.
  virtual bool Start(const ProgramSpec& launch, std::string* error) = 0;
  // Waits up to `ms` milliseconds, returning early when the process ends,
  // without handling user input. Reports whether it still runs: by its
  // state, never by an exit code.
  virtual ProcessState Wait(int ms) = 0;
  virtual void Kill() = 0;
};

using LauncherFactory = std::function<std::unique_ptr<ProcessLauncher>()>;
// Installs the factory of launchers (the Qt wiring installs QProcess) and
// returns the one installed before. With none installed no program starts.
LauncherFactory SetLauncherFactory(LauncherFactory factory);

// The poll interval of the wait.
inline constexpr int kRunPollMs = 250;

// Results of RunProgramAndWait.
inline constexpr int kRunEnded = 0;       // the program ran and has ended
inline constexpr int kRunLost = 1;        // its state could no longer be read
inline constexpr int kRunNotStarted = 2;  // it could not be started (a message was shown)

// Starts the command line and returns when the program has ended.
// workingFolder is the program's current folder (empty: the caller's).
// Goes through the current ProgramRunnerService, so tests can see which
// programs a command starts without starting them.
int RunProgramAndWait(std::string_view commandLine, std::string_view workingFolder = {});

// What RunProgramAndWait does when no other service is installed: resolve,
// start through the launcher factory, wait while repainting.
int SpawnAndWait(std::string_view commandLine, std::string_view workingFolder = {});

class ProgramRunnerService {
 public:
  virtual ~ProgramRunnerService() = default;
  virtual int Run(std::string_view commandLine, std::string_view workingFolder) = 0;
};
// The current service (by default one that calls SpawnAndWait).
ProgramRunnerService& ProgramRunner();
// Installs a service (not owned; nullptr restores the default) and returns
// the one installed before.
ProgramRunnerService* SetProgramRunner(ProgramRunnerService* service);

// The message shown when a program cannot be started.
std::string CannotStartMessage(std::string_view programName, std::string_view detail);

// --- Resolution of the program names --------------------------------------

// The folder the stand-ins are looked for in: by default the folder of the
// running executable. Returns the previous setting ("" = the default).
std::string SetProgramFolder(std::string folder);
std::string ProgramFolder();

// The stand-in's file name for a program name ("Drevik.exe", "DREVIK",
// "drevik.exe" -> "drevik"), or "" for a name that is not a sibling program.
std::string StandInName(std::string_view programName);

// Every stand-in a program may start. The run folder must hold each of them
// (tools/setup.sh builds them for run.sh; a test keeps the two lists equal).
const std::vector<std::string>& StandInNames();

// Runs `launch` (plus the command line's own arguments) wherever the command
// line names `programName`, instead of the stand-in. For tests and for
// installations that keep the siblings elsewhere.
void OverrideProgram(std::string_view programName, ProgramSpec launch);
void ClearProgramOverrides();

// The words of a command line (blanks separate, "..." groups).
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The program to start for a command line, or nothing with the reason.
std::optional<ProgramSpec> ResolveCommandLine(std::string_view commandLine, std::string* error);

// --- Keeping the windows painted -----------------------------------------

// Registers a repaint callback; returns its id.
int AddRepaintCallback(std::function<void()> callback);
void RemoveRepaintCallback(int id);

class RepaintRegistration {
 public:
  explicit RepaintRegistration(std::function<void()> callback) : id_(AddRepaintCallback(std::move(callback))) {}
  ~RepaintRegistration() { RemoveRepaintCallback(id_); }
  RepaintRegistration(const RepaintRegistration&) = delete;
  RepaintRegistration& operator=(const RepaintRegistration&) = delete;

 private:
  int id_;
};

// Installs what lets the window system deliver paint and timer events
// without user input (the Qt wiring); returns the previous one.
std::function<void()> SetEventPump(std::function<void()> pump);

// Runs the event pump, then every repaint callback in the order registered.
void RepaintWindows();

}  // namespace platform
