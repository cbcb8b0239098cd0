// A main window that records what the file commands ask of it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "brasko/io/MainWindowHooks.h"

namespace brasko_test {

// Each overridden hook that changes the window stores its argument and appends its name to calls,
// so tests can check both the values and the order of calls.
class RecordingHooks : public brasko::MainWindowHooks {
 public:
  void RebuildSectionBox(const std::vector<std::string>& entries, int selected) override {
    sectionBox = entries;
    sectionSelected = selected;
    calls.push_back("RebuildSectionBox");
  }
  void UpdateMenuStates() override { calls.push_back("UpdateMenuStates"); }
  // The two display queries answer from flags a test sets and are not recorded in calls.
  bool ManualHaulDisplayEnabled() override { return manualHaulEnabled; }
  bool ContourDisplayEnabled() override { return contourEnabled; }
  void SetDisplayMode(int32_t kind) override {
    displayKind = kind;
    calls.push_back("SetDisplayMode");
  }
  void ShowRecentFiles(const std::array<std::string, kelvaro::kRecentFileCount>& entries) override {
    recent = entries;
    calls.push_back("ShowRecentFiles");
  }
  void SetCaption(const std::string& text) override {
    caption = text;
    calls.push_back("SetCaption");
  }

  bool manualHaulEnabled = true;
  bool contourEnabled = true;
  std::vector<std::string> calls;
  std::vector<std::string> sectionBox;
  // Stays -1 until RebuildSectionBox is called, as does displayKind until SetDisplayMode is
  // called.
  int sectionSelected = -1;
  int32_t displayKind = -1;
  std::array<std::string, kelvaro::kRecentFileCount> recent;
  std::string caption;
};

}  // namespace brasko_test
