// The program runner with real processes through QProcess.
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/core/ProgramRunner.h"
#include "platform/qt/QtPlatform.h"
#include "support/PlatformDoubles.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class PaintCounter : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

// A dialog whose own picture and one child's are counted.
class CountingDialog : public QDialog {
 public:
  CountingDialog() : child(new PaintCounter) {
    child->setParent(this);
    child->setGeometry(10, 10, 40, 20);
  }
  int paints = 0;
  PaintCounter* child;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

class QtRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services_ = WireQtPlatform();
    prevMessages_ = SetMessages(&messages_);
    dir_ = fs::temp_directory_path() / ("kelvaro_qtrunner_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    prevFolder_ = SetProgramFolder(dir_.string());
  }
  void TearDown() override {
    ClearProgramOverrides();
    SetProgramFolder(prevFolder_);
    SetMessages(prevMessages_);
    services_.reset();
    fs::remove_all(dir_);
  }
  // Lets "Drevik.exe" run a shell command.
  void Sibling(const std::string& script) { OverrideProgram("Drevik.exe", ProgramSpec{"/bin/sh", {"-c", script}, ""}); }
  double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
  }

  std::unique_ptr<QtPlatform> services_;
  platform_test::ScriptedMessages messages_;
  MessageService* prevMessages_ = nullptr;
  fs::path dir_;
  std::string prevFolder_;
};

}  // namespace

TEST_F(QtRunnerTest, MissingProgramReportsAtOnce) {
  messages_.Expect(MsgResult::Ok, "ﾌﾟﾛｸﾞﾗﾑ(Drevik.exe)を起動できませんでした。", kCaptionError);
  int repaints = 0;
  RepaintRegistration keep([&] { ++repaints; });
  EXPECT_EQ(RunProgramAndWait("Drevik.exe"), kRunNotStarted);
  EXPECT_EQ(repaints, 0);  // no wait at all
}

TEST_F(QtRunnerTest, AProgramThatCannotBeExecutedIsReported) {
  // Present and marked executable, but not a program the system can run.
  fs::path bogus = dir_ / "drevik";
  std::ofstream(bogus) << "\x7f" "ELF garbage";
  fs::permissions(bogus, fs::perms::owner_all);
  messages_.Expect(MsgResult::Ok, "ﾌﾟﾛｸﾞﾗﾑ(Drevik.exe)を起動できませんでした。");
  EXPECT_EQ(RunProgramAndWait("Drevik.exe"), kRunNotStarted);
}

TEST_F(QtRunnerTest, WaitsForTheProgramAndKeepsTheWindowsPainted) {
  PaintCounter window;
  window.resize(50, 50);
  window.show();
  QCoreApplication::processEvents();
  const int paintsBefore = window.paints;
  int repaints = 0;
  RepaintRegistration keep([&] {
    ++repaints;
    window.repaint();
  });
  Sibling("sleep 0.6");
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(RunProgramAndWait("Drevik.exe"), kRunEnded);
  EXPECT_GE(Seconds(start), 0.55);
  EXPECT_GE(repaints, 2);
  EXPECT_GE(window.paints - paintsBefore, 2);
}

TEST_F(QtRunnerTest, EveryOpenWindowIsPaintedWhileTheProgramRunsWithoutRegistering) {
  // The main window and the dialog that started the program, as a drawing
  // or report dialog does; neither registers anything with the runner.
  PaintCounter mainWindow;
  mainWindow.resize(120, 80);
  mainWindow.show();
  CountingDialog dialog;
  dialog.resize(80, 60);
  dialog.setModal(true);
  dialog.show();
  PaintCounter hidden;  // not shown: never painted
  hidden.resize(20, 20);
  QCoreApplication::processEvents();
  const int mainBefore = mainWindow.paints, dialogBefore = dialog.paints, childBefore = dialog.child->paints;
  OverrideProgram("ViewQuor.exe", ProgramSpec{"/bin/sleep", {"1"}, ""});
  EXPECT_EQ(RunProgramAndWait("ViewQuor.exe"), kRunEnded);
  // About four rounds of 250 ms; at least two must have painted each window.
  EXPECT_GE(dialog.paints - dialogBefore, 2);
  EXPECT_GE(dialog.child->paints - childBefore, 2);
  EXPECT_GE(mainWindow.paints - mainBefore, 2);
  EXPECT_EQ(hidden.paints, 0);
}

TEST_F(QtRunnerTest, ExitCode259StillEndsTheWait) {
  // 259 is the code a polled exit status gives for "still running" where
  // a wait reads codes; the wait here goes by the process state, whatever
  // code the program ends with (Linux passes on the low byte, 3).
  Sibling("exit 259");
  EXPECT_EQ(RunProgramAndWait("Drevik.exe"), kRunEnded);
}

TEST_F(QtRunnerTest, TheProgramRunsInTheGivenFolderWithItsArguments) {
  fs::path work = dir_ / "start folder";
  fs::create_directories(work);
  OverrideProgram("ViewQuor.exe", ProgramSpec{"/bin/sh", {"-c", "pwd > seen.txt; echo \"$1\" >> seen.txt", "sh"}, ""});
  EXPECT_EQ(RunProgramAndWait("ViewQuor.exe /PDTOPEN", work.string()), kRunEnded);
  std::ifstream in(work / "seen.txt");
  std::string folder, arg;
  std::getline(in, folder);
  std::getline(in, arg);
  EXPECT_EQ(fs::canonical(folder), fs::canonical(work));
  EXPECT_EQ(arg, "/PDTOPEN");
}
