// The Edit menu's record commands (grid points, mesh and block volumes,
// carry-in, carry-out and accumulation blocks), their pick modes and the
// summary table 総括表, installed on the main window.
#pragma once

namespace brasko {

class TFrm_Menu;

// Connects the commands and registers the pick modes 0, 65, 66, 67, 70, 75.
void InstallRecordCommands(TFrm_Menu& window);

}  // namespace brasko
