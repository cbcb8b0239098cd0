// The plan-view editing commands: points, lines, sections and frames, their
// pick modes, the 座標入力 button and the 枠配置 pop-up items, installed on
// the main window.
#pragma once

namespace brasko {

class TFrm_Menu;

// Registers the pick modes 10, 50, 51, 52, 55, 56, 60, 80, 81 and connects
// their commands.
void InstallPlanEditCommands(TFrm_Menu& window);

}  // namespace brasko
