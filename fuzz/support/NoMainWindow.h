// The main window the project readers report to, when there is none.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "brasko/io/MainWindowHooks.h"

namespace kelvaro_fuzz {

class NoMainWindow : public brasko::MainWindowHooks {
 public:
  void RebuildSectionBox(const std::vector<std::string>&, int) override {}
  void UpdateMenuStates() override {}
  bool ManualHaulDisplayEnabled() override { return true; }
  bool ContourDisplayEnabled() override { return true; }
  void SetDisplayMode(int32_t) override {}
  void ShowRecentFiles(const std::array<std::string, kelvaro::kRecentFileCount>&) override {}
  void SetCaption(const std::string&) override {}
};

}  // namespace kelvaro_fuzz
