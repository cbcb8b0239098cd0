#include "platform/qt/QtProcessLauncher.h"

namespace platform {

QtProcessLauncher::~QtProcessLauncher() {
  // Only reached with a running process when the wait was abandoned by an
  // exception; do not leave the child behind unwaited.
  if (process_.state() != QProcess::NotRunning) Kill();
}

bool QtProcessLauncher::Start(const ProgramSpec& launch, std::string* error) {
  process_.setProgram(QString::fromStdString(launch.program));
  QStringList args;
  for (const std::string& a : launch.args) args << QString::fromStdString(a);
  process_.setArguments(args);
  if (!launch.workingFolder.empty()) process_.setWorkingDirectory(QString::fromStdString(launch.workingFolder));
  // The child's output goes where ours goes and it reads nothing from us, so
  // it can never block on a pipe nobody empties.
  process_.setProcessChannelMode(QProcess::ForwardedChannels);
  process_.setStandardInputFile(QProcess::nullDevice());
  process_.start();
  if (!process_.waitForStarted(30000)) {
    if (error) *error = launch.program + ": " + process_.errorString().toStdString();
    return false;
  }
  return true;
}

ProcessState QtProcessLauncher::Wait(int ms) {
  // The state, not the exit code: a program may well exit with any code.
  if (process_.state() == QProcess::NotRunning) return ProcessState::Ended;
  process_.waitForFinished(ms);
  return process_.state() == QProcess::NotRunning ? ProcessState::Ended : ProcessState::Running;
}

void QtProcessLauncher::Kill() {
  process_.kill();
  process_.waitForFinished(3000);
}

}  // namespace platform
