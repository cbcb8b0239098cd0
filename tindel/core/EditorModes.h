// The modes of the editor's main window and what each shows: which menus,
// tool buttons and boxes are visible or usable, and which pop-up menu a right
// click on the section view opens.
#pragma once

#include <cstdint>
#include <vector>

namespace tindel {

// UiMode values. 1 and 2 stay after the table editor closes; every value
// below 200 is normal mode for the view, the pop-up menus and the commands.
enum UiModeValue : int32_t {
  kUiNormal = 0,
  kUiAddingSection = 1,
  kUiEditingSection = 2,
  kUiMouseEditing = 200,
  kUiDrawingLayout = 300,
  kUiTabletReading = 400,
};

// The editing state of the main window, shared with the view and the table
// editor. It is not part of the document.
struct EditorState {
  int32_t UiMode = kUiNormal;
};

// One control the mode decides on, by component name.
struct ModeControl {
  const char* name;
  bool visible;
  bool enabled;
  friend bool operator==(const ModeControl&, const ModeControl&) = default;
};

// The menus (File, Edit, MouseEdit, MZmnDraw, TabEdit), the five file
// buttons of the tool bar, the items Koushi and Mesh, the layer label Label10
// and the boxes ComboBox_Ds and ComboBox_Name as the mode wants them.
std::vector<ModeControl> ControlsForUiMode(int32_t uiMode);

// The pop-up menu of the mode: PopupMenu1 below 200, PopupMenu2 for 200-299,
// PopupMenu3 for 300-399, PopupMenu4 from 400 on.
const char* PopupMenuForUiMode(int32_t uiMode);

}  // namespace tindel
