// A main window that records what the file commands return for it to show.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "brasko/app/FileCommands.h"

namespace brasko_test {

class RecordingWindow {
 public:
  // Takes in a command's result as the main window does and returns its
  // code. `calls` lists the parts the result carried, in the order of
  // WindowChanges.
  int Apply(const brasko::FileCommandResult& result) {
    const brasko::WindowChanges& c = result.changes;
    if (c.recentFiles) {
      recent = *c.recentFiles;
      calls.push_back("ShowRecentFiles");
    }
    if (c.sectionBox) {
      sectionBox = c.sectionBox->entries;
      sectionSelected = c.sectionBox->selected;
      calls.push_back("RebuildSectionBox");
    }
    if (c.menuStates) calls.push_back("UpdateMenuStates");
    if (c.displayKind) {
      displayKind = *c.displayKind;
      calls.push_back("SetDisplayMode");
    }
    if (c.caption) {
      caption = *c.caption;
      calls.push_back("SetCaption");
    }
    if (c.fitView) ++fits;
    return result.code;
  }

  // The state of the display commands a load is to assume.
  brasko::LoadDisplayCommands DisplayCommands() const { return {manualHaulEnabled, contourEnabled}; }

  bool manualHaulEnabled = true;
  bool contourEnabled = true;
  std::vector<std::string> calls;
  std::vector<std::string> sectionBox;
  int sectionSelected = -1;
  int32_t displayKind = -1;
  std::array<std::string, kelvaro::kRecentFileCount> recent;
  std::string caption;
  int fits = 0;
};

}  // namespace brasko_test
