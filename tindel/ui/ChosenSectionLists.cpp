#include "tindel/ui/ChosenSectionLists.h"

#include <QListWidget>
#include <algorithm>

#include "platform/core/Cp932.h"
#include "tindel/core/ConversionChoices.h"

namespace tindel {

namespace {

std::vector<int> SelectedRows(const QListWidget* box) {
  std::vector<int> rows;
  for (int r = 0; r < box->count(); ++r) {
    if (box->item(r)->isSelected()) rows.push_back(r);
  }
  return rows;
}

}  // namespace

std::vector<std::string> SectionListItems(const QListWidget* box) {
  std::vector<std::string> out;
  for (int r = 0; r < box->count(); ++r) out.push_back(platform::ToCp932(box->item(r)->text().toStdString()));
  return out;
}

void FillSectionList(QListWidget* box, const std::vector<std::string>& namesCp932) {
  box->clear();
  for (const std::string& n : namesCp932) box->addItem(QString::fromStdString(platform::ToUtf8(n)));
}

void AddSelectedSections(QListWidget* all, QListWidget* chosen) {
  std::vector<std::string> names = SectionListItems(chosen);
  AddChosenNames(SectionListItems(all), SelectedRows(all), names);
  FillSectionList(chosen, names);
  all->clearSelection();
}

void RemoveSelectedSections(QListWidget* chosen) {
  std::vector<std::string> names = SectionListItems(chosen);
  RemoveChosenNames(names, SelectedRows(chosen));
  FillSectionList(chosen, names);
}

void ReverseSections(QListWidget* chosen) {
  std::vector<std::string> names = SectionListItems(chosen);
  std::reverse(names.begin(), names.end());
  FillSectionList(chosen, names);
}

}  // namespace tindel
