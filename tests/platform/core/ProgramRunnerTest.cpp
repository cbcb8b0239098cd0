// The runner's logic over a launcher double: name resolution, the failure
// message, the poll-and-repaint loop. The Qt launcher is tested with real
// processes in the Qt tests.
#include "platform/core/ProgramRunner.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

#include "support/PlatformDoubles.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Every FakeLauncher the factory makes writes into this one shared log by reference. created
// counts factory calls, waits holds the timeout of each Wait, and kills counts Kill calls.
struct LauncherLog {
  int created = 0;
  std::vector<ProgramSpec> started;
  std::vector<int> waits;
  int kills = 0;
};

// Runs for `polls` waits, then ends (or reports its state lost).
class FakeLauncher : public ProcessLauncher {
 public:
  // polls is how many Wait calls report Running before the final state. When startOk is false,
  // Start fails and fills the error text.
  FakeLauncher(LauncherLog& log, int polls, bool startOk, bool lose)
      : log_(log), polls_(polls), startOk_(startOk), lose_(lose) {}
  bool Start(const ProgramSpec& launch, std::string* error) override {
    log_.started.push_back(launch);
    if (!startOk_ && error) *error = "exec failed";
    return startOk_;
  }
  ProcessState Wait(int ms) override {
    log_.waits.push_back(ms);
    // With polls = 3, the waits give Running three times and then Ended (or Lost), so there are
    // four waits in all.
    if (polls_-- > 0) return ProcessState::Running;
    return lose_ ? ProcessState::Lost : ProcessState::Ended;
  }
  void Kill() override { ++log_.kills; }

 private:
  LauncherLog& log_;
  int polls_;
  bool startOk_, lose_;
};

class ProgramRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name carries the process id and the test name, so concurrent or repeated runs do
    // not share files.
    dir_ = fs::temp_directory_path() / ("kelvaro_runner_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The program folder and the message service are saved here and put back in TearDown, in
    // reverse order.
    prevFolder_ = SetProgramFolder(dir_.string());
    prevMessages_ = SetMessages(&messages_);
    Install(0, true, false);
  }
  void TearDown() override {
    SetMessages(prevMessages_);
    SetProgramFolder(prevFolder_);
    SetLauncherFactory(std::move(prevFactory_));
    ClearProgramOverrides();
    fs::remove_all(dir_);
  }
  // Install swaps in a factory for fakes with the given behaviour. Only the factory that was in
  // place before the first Install is kept, so TearDown restores that one and not an earlier fake.
  void Install(int polls, bool startOk, bool lose) {
    LauncherFactory f = [this, polls, startOk, lose] {
      ++log_.created;
      return std::make_unique<FakeLauncher>(log_, polls, startOk, lose);
    };
    LauncherFactory prev = SetLauncherFactory(std::move(f));
    if (!installed_) prevFactory_ = std::move(prev), installed_ = true;
  }
  // An executable stand-in in the program folder.
  fs::path MakeStandIn(const std::string& name, bool executable = true) {
    fs::path p = dir_ / name;
    std::ofstream(p) << "#!/bin/sh\n";
    // Without owner execute permission, the file exists but resolution must reject it.
    fs::permissions(p, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
    return p;
  }

  fs::path dir_;
  std::string prevFolder_;
  MessageService* prevMessages_ = nullptr;
  LauncherFactory prevFactory_;
  bool installed_ = false;
  LauncherLog log_;
  platform_test::ScriptedMessages messages_;
};

}  // namespace

// StandInName matches known program names regardless of case, with ".exe" optional. It returns the
// lowercase name, and unknown names or names with a path give empty. SplitCommandLine collapses
// runs of spaces and keeps quoted text as one word.
TEST(StandInNames, KnownProgramsOnly) {
  EXPECT_EQ(StandInName("Drevik.exe"), "drevik");
  EXPECT_EQ(StandInName("VIEWQUOR.EXE"), "viewquor");
  EXPECT_EQ(StandInName("pirnpar"), "pirnpar");
  EXPECT_EQ(StandInName("notepad.exe"), "");
  EXPECT_EQ(StandInName("../drevik"), "");
  EXPECT_EQ(SplitCommandLine("ViewQuor.exe  /PDTOPEN"), std::vector<std::string>({"ViewQuor.exe", "/PDTOPEN"}));
  EXPECT_EQ(SplitCommandLine("\"a b\" c"), std::vector<std::string>({"a b", "c"}));
}

// The program resolves to the file of that name in the program folder as an absolute path, and the
// remaining words become args. A file without execute permission and a program unknown to
// StandInName both fail.
TEST_F(ProgramRunnerTest, ResolvesToTheStandInByAbsolutePath) {
  fs::path viewer = MakeStandIn("viewquor");
  std::string error;
  auto launch = ResolveCommandLine("ViewQuor.exe /PDTOPEN", &error);
  ASSERT_TRUE(launch) << error;
  EXPECT_EQ(launch->program, viewer.string());
  EXPECT_TRUE(fs::path(launch->program).is_absolute());
  EXPECT_EQ(launch->args, std::vector<std::string>({"/PDTOPEN"}));

  MakeStandIn("drevik", false);  // present but not executable
  EXPECT_FALSE(ResolveCommandLine("Drevik.exe", &error));
  EXPECT_FALSE(ResolveCommandLine("sh -c true", &error));  // not a sibling program
}

// The box naming the program as written is shown with the Exclamation icon before any launcher is
// made, so created stays 0.
TEST_F(ProgramRunnerTest, MissingProgramGivesTheMessageAndResultTwoAtOnce) {
  messages_.Expect(MsgResult::Ok, "ﾌﾟﾛｸﾞﾗﾑ(Drevik.exe)を起動できませんでした。", kCaptionError);
  EXPECT_EQ(SpawnAndWait("Drevik.exe"), kRunNotStarted);
  EXPECT_EQ(log_.created, 0);
  EXPECT_EQ(messages_.shown().at(0).icon, MsgIcon::Exclamation);

  messages_.Expect(MsgResult::Ok, "ﾌﾟﾛｸﾞﾗﾑ(notepad.exe)");
  EXPECT_EQ(SpawnAndWait("notepad.exe"), kRunNotStarted);
}

// The file exists, so Start is tried exactly once, and its failure shows the same kind of box.
TEST_F(ProgramRunnerTest, StartFailureGivesTheMessage) {
  MakeStandIn("pirnpar");
  Install(0, false, false);
  messages_.Expect(MsgResult::Ok, "ﾌﾟﾛｸﾞﾗﾑ(PirnPar.exe)を起動できませんでした。");
  EXPECT_EQ(SpawnAndWait("PirnPar.exe"), kRunNotStarted);
  EXPECT_EQ(log_.started.size(), 1u);
}

// Three Running answers mean four 250 ms waits. Each wait comes with one event pump and one
// repaint of the registered windows.
TEST_F(ProgramRunnerTest, PollsEvery250msAndRepaintsUntilTheProgramEnds) {
  MakeStandIn("drevik");
  Install(3, true, false);
  int pumps = 0;
  std::vector<char> order;
  std::function<void()> prevPump = SetEventPump([&] { ++pumps, order.push_back('p'); });
  {
    RepaintRegistration main([&] { order.push_back('m'); });
    RepaintRegistration dialog([&] { order.push_back('d'); });
    EXPECT_EQ(SpawnAndWait("Drevik.exe", "/work/start"), kRunEnded);
  }
  SetEventPump(std::move(prevPump));
  EXPECT_EQ(log_.waits, std::vector<int>({250, 250, 250, 250}));
  EXPECT_EQ(pumps, 4);
  // Each round: the pump, then the windows in the order they registered.
  EXPECT_EQ(std::string(order.begin(), order.end()), "pmdpmdpmdpmd");
  ASSERT_EQ(log_.started.size(), 1u);
  // The second argument of SpawnAndWait becomes the working folder, and a command with no extra
  // words gives no args.
  EXPECT_EQ(log_.started[0].workingFolder, "/work/start");
  EXPECT_TRUE(log_.started[0].args.empty());

  // Registrations end with their scope.
  order.clear();
  // The registrations were destroyed, so RepaintWindows has nothing left to call.
  RepaintWindows();
  EXPECT_TRUE(order.empty());
}

TEST_F(ProgramRunnerTest, LostStateEndsTheWaitWithOne) {
  MakeStandIn("drevik");
  // One Running answer, then Lost, ends the wait with kRunLost.
  Install(1, true, true);
  EXPECT_EQ(SpawnAndWait("Drevik.exe"), kRunLost);
}

TEST_F(ProgramRunnerTest, OverrideRunsAnotherExecutableWithTheCommandLineArguments) {
  // The override key matches regardless of case. The command line's own arguments follow the
  // override's, and no file is needed in the program folder.
  OverrideProgram("ViewQuor.exe", ProgramSpec{"/bin/sh", {"-c", "exit 0", "sh"}, ""});
  EXPECT_EQ(SpawnAndWait("viewquor.exe /PDTOPEN"), kRunEnded);
  ASSERT_EQ(log_.started.size(), 1u);
  EXPECT_EQ(log_.started[0].program, "/bin/sh");
  EXPECT_EQ(log_.started[0].args, std::vector<std::string>({"-c", "exit 0", "sh", "/PDTOPEN"}));
}

// closer is called first and destroys the third registration mid-loop. Its +100 callback must then
// be skipped, leaving only counter's single call.
TEST(RepaintWindows, AWindowUnregisteredDuringARepaintIsNotCalled) {
  int calls = 0;
  std::unique_ptr<RepaintRegistration> closed;
  RepaintRegistration closer([&] { closed.reset(); });  // e.g. a dialog closing another
  RepaintRegistration counter([&] { ++calls; });
  closed = std::make_unique<RepaintRegistration>([&] { calls += 100; });
  RepaintWindows();
  EXPECT_EQ(calls, 1);
}

// RunProgramAndWait goes to d.runner, which calls the OnRun hook, records the request and returns
// the value given to SetResult.
TEST(RecordingRunner, RunProgramAndWaitGoesThroughTheInstalledRunner) {
  platform_test::PlatformDoubles d;
  d.runner.SetResult(kRunEnded);
  bool sawRun = false;
  d.runner.OnRun([&](const platform_test::RunRequest& r) { sawRun = r.commandLine == "Drevik.exe"; });
  EXPECT_EQ(RunProgramAndWait("Drevik.exe", "/start"), kRunEnded);
  EXPECT_TRUE(sawRun);
  ASSERT_EQ(d.runner.runs().size(), 1u);
  EXPECT_EQ(d.runner.runs()[0].workingFolder, "/start");
}

// run.sh builds the targets tools/setup.sh lists; every stand-in a menu can
// start must be among them, or the menu item fails in a fresh run folder.
TEST(StandInNames, RunScriptBuildsEveryStandIn) {
  // setup.sh is found two folders above the test data folder, under tools.
  std::ifstream setup(fs::path(KELVARO_TEST_DATA) / ".." / ".." / "tools" / "setup.sh");
  ASSERT_TRUE(setup.good());
  std::string line, targets;
  const std::string key = "KELVARO_RUN_TARGETS=\"";
  while (std::getline(setup, line))
    if (line.rfind(key, 0) == 0) targets = line.substr(key.size(), line.find('"', key.size()) - key.size());
  ASSERT_FALSE(targets.empty()) << "no KELVARO_RUN_TARGETS line in tools/setup.sh";
  std::vector<std::string> built;
  std::istringstream words(targets);
  for (std::string w; words >> w;) built.push_back(w);
  auto has = [&](const std::string& t) { return std::find(built.begin(), built.end(), t) != built.end(); };
  for (const std::string& standIn : StandInNames()) EXPECT_TRUE(has(standIn)) << standIn << " is not built by run.sh";
  // These programs must be built as well, beyond the names from StandInNames.
  for (const char* program : {"Brasko", "Tindel", "brasko_template"}) EXPECT_TRUE(has(program)) << program;
  EXPECT_EQ(StandInName("PirnPar.exe"), "pirnpar");
}
