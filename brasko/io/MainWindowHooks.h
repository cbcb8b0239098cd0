// What the file commands of the project do to the main window: the section
// box, the menu states, the display layer, the recent-file entries of the
// File menu and the caption. The main window implements this interface;
// tests use a recording one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/FileLocations.h"

namespace brasko {

class MainWindowHooks {
 public:
  virtual ~MainWindowHooks() = default;

  // Replaces the entries of the section box Cbo_KoukuNo ("全体" first, then
  // section numbers as text) and selects entry `selected`.
  virtual void RebuildSectionBox(const std::vector<std::string>& entries, int selected) = 0;
  // Enables and disables the menus and tool buttons from the project.
  virtual void UpdateMenuStates() = 0;
  // Whether the manual-haul (Mnu_DspSU) and contour (Mnu_DspC) display
  // commands are enabled; asked right after UpdateMenuStates.
  virtual bool ManualHaulDisplayEnabled() = 0;
  virtual bool ContourDisplayEnabled() = 0;
  // Selects the display layer (DisplayKind 0..11). The project's layer
  // flags are already set when this is called; the window checks the menu
  // item and shows or hides the section box.
  virtual void SetDisplayMode(int32_t kind) = 0;
  // Shows the non-empty recent entries as the File menu items F1..F5 with
  // their captions (RecentFileCaption) and the separator N4.
  virtual void ShowRecentFiles(const std::array<std::string, kelvaro::kRecentFileCount>& entries) = 0;
  // Sets the main window caption (UTF-8 text; file names as they are).
  virtual void SetCaption(const std::string& caption) = 0;
};

}  // namespace brasko
