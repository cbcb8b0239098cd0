// The two list boxes of a section choice (every section, the chosen ones in
// their order) as the section dialog and the report dialog move names
// between them. Names travel as CP932 and are shown as UTF-8.
#pragma once

#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace platform {
class FormBehaviour;
}

namespace tindel {

std::vector<std::string> SectionListItems(const QListWidget* box);
void FillSectionList(QListWidget* box, const std::vector<std::string>& namesCp932);
// Appends the sections selected in `all` that `chosen` does not hold yet,
// then deselects `all`.
void AddSelectedSections(QListWidget* all, QListWidget* chosen);
// Removes the selected entries of `chosen`.
void RemoveSelectedSections(QListWidget* chosen);
// Reverses the order of `chosen`.
void ReverseSections(QListWidget* chosen);

// The two lists and the five buttons between them as both section-choice
// dialogs show them (ListBox1, ListBox2, Button6, Button1, Button2, Button7,
// Button8). The buttons' clicks are connected through `form`: 全追加 adds
// every section, 追加→ the selected ones, ←削除 removes the selected chosen
// ones, 全削除 all of them, 反転↑↓ reverses their order.
struct SectionChoicePanel {
  QListWidget* all = nullptr;
  QListWidget* chosen = nullptr;
  QPushButton* addAll = nullptr;
  QPushButton* add = nullptr;
  QPushButton* remove = nullptr;
  QPushButton* removeAll = nullptr;
  QPushButton* reverse = nullptr;
  QVBoxLayout* buttons = nullptr;  // the five buttons, centred between stretches
};
SectionChoicePanel MakeSectionChoicePanel(QWidget* parent, platform::FormBehaviour& form, int minListWidth);

}  // namespace tindel
