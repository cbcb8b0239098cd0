// Help contexts of the editor: the topic number of each main-menu item and
// form. A pop-up item and a tool button take the number of the main-menu
// item they stand for. The help window opens the section of that number in
// the editor's help document (help/tindel.html in the program's folder).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tindel {

struct EditorHelpContext {
  const char* name;  // main-menu item or form class
  int32_t number;
};

// The numbers as the main window gives them. The 4-point items take 10065
// when `tabletFlag` is 1 (a tablet model other than the first), else 10064.
// With `formSelector` 0 or more the forms are included, the per-layer CSV
// form with 10033 (write) when the selector is not 0, else 10032 (read).
std::vector<EditorHelpContext> EditorHelpContexts(int formSelector, int tabletFlag);

// The form number of a form class (namespace prefix ignored); 0 for none.
// The per-layer CSV form's number follows its mode: `csvWriteMode`.
int32_t EditorFormHelpContext(std::string_view formClass, bool csvWriteMode = false);

// The help document, relative to the program's folder.
inline constexpr const char* kEditorHelpDocument = "help/tindel.html";

// The topic numbers of the two per-layer CSV modes.
inline constexpr int32_t kCsvReadHelpContext = 10032;
inline constexpr int32_t kCsvWriteHelpContext = 10033;

}  // namespace tindel
