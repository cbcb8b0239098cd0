// The haul menu's manual-haul commands, installed on the main window:
// 運土ｸﾞﾙｰﾌﾟ (TFrm_CalSC), 運土指定 追加 / 訂正 / 削除 単一指定 (pick mode
// 90 with its entry dialog TFrm_UndSA) and 削除 複数指定 (TFrm_UndSD).
#pragma once

namespace brasko {

class TFrm_Menu;

void InstallManualHaulCommands(TFrm_Menu& window);

// The commands' handlers (the menu items call them).
void ManualHaulGroupClick(TFrm_Menu& window);        // Mnu_UndoGClick
void ManualHaulMultiDeleteClick(TFrm_Menu& window);  // Mnu_UndoSDPClick

}  // namespace brasko
