/*
 * Implements the section-choice list helpers on a read-edit-refill cycle. Each operation reads the
 * chosen box's names back as CP932, edits that vector (adding through AddChosenNames, removing
 * through RemoveChosenNames, or reversing), then rebuilds the box from it. MakeSectionChoicePanel
 * creates the two lists and five buttons and wires each button's click to one of these helpers.
 */
#include "tindel/ui/ChosenSectionLists.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/core/Cp932.h"
#include "platform/qt/FormBehaviour.h"
#include "tindel/core/ConversionChoices.h"

namespace tindel {

namespace {

// Rows come out in ascending order because the scan runs top to bottom. The result is empty when
// nothing is selected.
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
  // Display text is turned back into CP932, so the names compare with those of the document.
  for (int r = 0; r < box->count(); ++r) out.push_back(platform::ToCp932(box->item(r)->text().toStdString()));
  return out;
}

void FillSectionList(QListWidget* box, const std::vector<std::string>& namesCp932) {
  // Clearing first makes every fill a full replacement, and any selection in the box is lost.
  box->clear();
  for (const std::string& n : namesCp932) box->addItem(QString::fromStdString(platform::ToUtf8(n)));
}

void AddSelectedSections(QListWidget* all, QListWidget* chosen) {
  std::vector<std::string> names = SectionListItems(chosen);
  // The selected rows index into the names of `all`, which are read in the same row order.
  AddChosenNames(SectionListItems(all), SelectedRows(all), names);
  FillSectionList(chosen, names);
  // Deselecting keeps a second 追加→ from offering the same rows again.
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

SectionChoicePanel MakeSectionChoicePanel(QWidget* parent, platform::FormBehaviour& form, int minListWidth) {
  SectionChoicePanel p;
  p.all = new QListWidget(parent);
  p.all->setObjectName("ListBox1");
  p.chosen = new QListWidget(parent);
  p.chosen->setObjectName("ListBox2");
  for (QListWidget* box : {p.all, p.chosen}) {
    box->setSelectionMode(QAbstractItemView::ExtendedSelection);
    box->setMinimumWidth(minListWidth);
  }
  auto button = [parent](const char* caption, const char* name) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    return b;
  };
  p.addAll = button("全追加", "Button6");
  p.add = button("追加→", "Button1");
  p.remove = button("←削除", "Button2");
  p.removeAll = button("全削除", "Button7");
  p.reverse = button("反転↑↓", "Button8");
  p.buttons = new QVBoxLayout;
  p.buttons->addStretch(1);
  for (QPushButton* b : {p.addAll, p.add, p.remove, p.removeAll, p.reverse}) p.buttons->addWidget(b);
  p.buttons->addStretch(1);

  // The pointers are copied out of `p` because `p` is returned by value, so a lambda that captured
  // it by reference would dangle.
  QListWidget* all = p.all;
  QListWidget* chosen = p.chosen;
  form.OnClick(p.addAll, [all, chosen] {
    // 全追加 selects every row and then takes the 追加→ path, so it skips names already chosen in the
    // same way.
    all->selectAll();
    AddSelectedSections(all, chosen);
  });
  form.OnClick(p.add, [all, chosen] { AddSelectedSections(all, chosen); });
  form.OnClick(p.remove, [chosen] { RemoveSelectedSections(chosen); });
  form.OnClick(p.removeAll, [chosen] { chosen->clear(); });
  form.OnClick(p.reverse, [chosen] { ReverseSections(chosen); });
  return p;
}

}  // namespace tindel
