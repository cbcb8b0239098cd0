// Help contexts: the topic number of each menu item, pop-up item and form of
// Brasko. The help window opens the section of that number in the program's
// help document (help/brasko.html in the run folder); a form or item not
// listed has context 0 and no section of its own.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace brasko {

struct HelpContext {
  const char* name;  // component name (menu item, pop-up item) or form class
  int32_t number;
};

// The 210 assignments: 117 main-menu items, 51 pop-up items, 42 forms (the
// main window Frm_Menu among them), each pop-up item with its main-menu
// twin's number.
std::span<const HelpContext> HelpContexts();
// The number of a component or form class (namespace prefix ignored); 0 when
// it has none.
int32_t HelpContextOf(std::string_view name);

// The help document, relative to the program's folder.
inline constexpr const char* kHelpDocument = "help/brasko.html";

}  // namespace brasko
