// The two list boxes of a section choice (every section, the chosen ones in
// their order) as the section dialog and the report dialog move names
// between them. Names travel as CP932 and are shown as UTF-8.
#pragma once

#include <string>
#include <vector>

class QListWidget;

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

}  // namespace tindel
