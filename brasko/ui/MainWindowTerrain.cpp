// The main window's terrain-analysis command (地形分析図).
#include <memory>

#include "brasko/app/MainCommands.h"
#include "brasko/model/Project.h"
#include "brasko/ui/MainWindow.h"
#include "brasko/ui/TerrainAnalysisDialog.h"
#include "platform/core/Progress.h"

namespace brasko {

// Opens the terrain-analysis drawing settings dialog, made afresh for each opening, behind the
// progress window; with no grid points the command does nothing.
void TFrm_Menu::Mnu_ZSetTBClick() {
  if (project_->GridPointCount <= 0) return;
  OpenSettingsDialog(kDrawingSettingsStartingText,
                     [this] { return std::make_unique<TTKI_Draw>(*project_, files_.StartFolder, this); });
}

}  // namespace brasko
