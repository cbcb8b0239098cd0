// The plan-height commands of the 計画高 menu (勾配指定モデル, 疑似水柱モデル,
// 絶対値指定, 相対値指定) with their region pick modes 97, 98, 87, 88, and the
// tool menu's 格子点間隔, installed on the main window.
#pragma once

namespace brasko {

class TFrm_Menu;

// Registers the pick modes 87, 88, 97 and 98 (a left click selects the plan
// region around it and opens 計画高変更 or 計画高設定; a right click ends the
// mode) and connects their menu items and 格子点間隔.
void InstallPlanHeightCommands(TFrm_Menu& window);

}  // namespace brasko
