// The command components of the editor's main window as data: the menu bar
// MainMenu1 with its eight menus, the four pop-up menus of the section view
// and the buttons of the tool bar, with their component names and captions.
// The window builds its menus and buttons from these tables; handlers and
// the mode table refer to the same names.
#pragma once

#include <vector>

namespace tindel {

enum class EditorMenuKind { Menu, Item, Separator };

struct EditorMenuEntry {
  const char* name;     // component name
  const char* caption;  // with its "&" mnemonic; empty for separators
  const char* parent;   // "MainMenu1", a pop-up menu or a Menu entry
  EditorMenuKind kind = EditorMenuKind::Item;
  bool visible = true;  // at design time
};

// Parents before their children, in menu order.
const std::vector<EditorMenuEntry>& EditorMenuEntries();

struct EditorToolButton {
  const char* name;
  const char* hint;
  const char* caption;    // text on the button
  const char* menuTwin;   // the menu item whose handler it shares
};

// The buttons of Panel1 left to right; BitBtnADisp comes before the layer
// box, the others after it.
const std::vector<EditorToolButton>& EditorToolButtons();

// The twins of a command: the pop-up items that share a main-menu item's
// handler ("DAdd" -> "PdAdd"), or none.
std::vector<const char*> PopupTwinsOf(const char* menuItem);

}  // namespace tindel
