// The command components of the main window as data: the menu bar
// MainMenu1 with its fifteen menus, the four pop-up menus of the tool bar,
// and the tool buttons, with their component names and captions. The main
// window builds its menus and buttons from these tables; the enabling rules
// (CommandStates.h) and the handlers refer to the same names.
#pragma once

#include <vector>

#include "brasko/app/CommandIds.h"

namespace brasko {

enum class MenuEntryKind { Menu, Item, Separator };

inline constexpr const char* kMainMenu = kMainMenu1;
// Pop-up menus of the tool bar: report settings, drawing settings, CSV
// input, CSV output.
inline constexpr const char* kPopupMenus[] = {kPopupMenu1, kPopupMenu2, kPopupMenu3, kPopupMenu4};

struct MenuEntry {
  const char* name;     // component name (objectName of the action)
  const char* caption;  // with its "&" mnemonic; empty for separators
  const char* parent;   // kMainMenu, a pop-up menu or the name of a Menu entry
  MenuEntryKind kind = MenuEntryKind::Item;
  bool checkable = false;
  bool checked = false;  // at design time
  bool visible = true;   // at design time
};

// Every entry, parents before their children, in menu order.
const std::vector<MenuEntry>& MenuEntries();

struct ToolButtonEntry {
  const char* name;
  const char* hint;     // tool tip
  const char* caption;  // text on the button; empty for a picture button
};

// The tool buttons of Panel1, left to right (the two combo boxes
// Cbo_KoukuNo "工区番号" and Cbo_Cont "標高" follow them).
const std::vector<ToolButtonEntry>& ToolButtons();

// The pop-up menu a tool button opens (Spd_Cin PopupMenu3, Spd_Cout
// PopupMenu4, Spd_Print PopupMenu1, Spd_Plot PopupMenu2), or null.
const char* PopupOfToolButton(const char* buttonName);

}  // namespace brasko
