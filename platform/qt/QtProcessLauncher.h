// Starts a sibling program with QProcess for the program runner.
#pragma once

#include <QProcess>

#include "platform/core/ProgramRunner.h"

namespace platform {

class QtProcessLauncher : public ProcessLauncher {
 public:
  ~QtProcessLauncher() override;
  bool Start(const ProgramSpec& launch, std::string* error) override;
  ProcessState Wait(int ms) override;
  void Kill() override;

 private:
  QProcess process_;
};

}  // namespace platform
