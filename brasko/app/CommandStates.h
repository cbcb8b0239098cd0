// Which commands of the main window may run, from the project's state: an
// export, report or drawing only when its table holds records, a
// calculation only when the protection switches allow it, an edit of
// meshes, blocks, hauls or plan heights only when the construction section
// shown is a registered one. The main window applies the result to its menu
// items, pop-up items and tool buttons by component name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brasko {

struct Project;

struct CommandState {
  std::string name;  // component name (Mnu_CalMD, K7, MenuItem14, Spd_New, ...)
  bool enabled = false;
};

// The section guard: true when no section is registered (DisplaySection is
// then set to 0) or DisplaySection is the number of a registered section.
bool SectionGuardHolds(Project& p);

// UpdateMenuStates: the enabled state of every item the rule governs, in a
// fixed order; items not in the list keep their state. Sets DisplaySection
// to 0 when no section is registered.
std::vector<CommandState> ComputeMenuStates(Project& p);

// Whether the display commands that the layer chosen after a load depends
// on are enabled: 表示ﾃﾞｰﾀ > ﾌﾞﾛｯｸ間手動運土 (Mnu_DspSU) and ｺﾝﾀ図 (Mnu_DspC), as
// ComputeMenuStates gives them.
struct LoadDisplayCommands {
  bool manualHaul = false;
  bool contour = false;
};
LoadDisplayCommands DisplayCommandsAfterLoad(Project& p);

// DisableAllCommands: the menus, tool buttons and the section box greyed
// while a pick mode or an area zoom runs.
const std::vector<std::string>& CommandsDisabledDuringPick();

// The editing menus that a failed section guard greys until the next
// UpdateMenuStates.
const std::vector<std::string>& SectionGuardedCommands();

// Message of a command that needs a registered section shown.
inline constexpr const char* kChooseSectionMessage = "表示ｵﾌﾟｼｮﾝで工区番号を指定して下さい。";

}  // namespace brasko
