#include "tindel/core/EditorModes.h"

namespace tindel {

std::vector<ModeControl> ControlsForUiMode(int32_t uiMode) {
  const bool mouse = uiMode >= 200 && uiMode < 300;
  const bool drawing = uiMode >= 300 && uiMode < 400;
  const bool tablet = uiMode >= 400;
  const bool normal = uiMode < 200;
  // The layer box belongs to the modes that edit one layer line; the section
  // cannot change while a line is being edited.
  const bool layerBox = mouse || tablet;
  return {
      {"File", normal, true},
      {"Edit", normal, true},
      {"MouseEdit", mouse, true},
      {"MZmnDraw", drawing, true},
      {"TabEdit", tablet, true},
      {"BitBtnNew", normal, true},
      {"BitBtnOpen", normal, true},
      {"BitBtnSave", normal, true},
      {"BitBtnCin", normal, true},
      {"BitBtnCout", normal, true},
      {"Koushi", normal, true},
      {"Mesh", normal, true},
      {"Label10", layerBox, true},
      {"ComboBox_Ds", layerBox, true},
      {"ComboBox_Name", true, !layerBox},
  };
}

const char* PopupMenuForUiMode(int32_t uiMode) {
  if (uiMode < 200) return "PopupMenu1";
  if (uiMode < 300) return "PopupMenu2";
  if (uiMode < 400) return "PopupMenu3";
  return "PopupMenu4";
}

}  // namespace tindel
