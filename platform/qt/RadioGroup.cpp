/*
 * A QGroupBox with a vertical layout of radio buttons. Each button is added to a QButtonGroup with
 * its position as id, so checkedId is the item index and buttons_ maps an index back to its
 * button.
 */
#include "platform/qt/RadioGroup.h"

#include <QVBoxLayout>

namespace platform {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
  group_->setExclusive(true);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(2);
  for (int k = 0; k < items.size(); ++k) {
    auto* b = new QRadioButton(items[k], this);
    // With id k equal to the index, checkedId yields -1 when nothing is checked.
    group_->addButton(b, k);
    layout->addWidget(b);
    buttons_.push_back(b);
  }
}

int RadioGroup::ItemIndex() const { return group_->checkedId(); }

void RadioGroup::SetItemIndex(int index) {
  if (index >= 0 && index < Count()) {
    buttons_[static_cast<std::size_t>(index)]->setChecked(true);
    return;
  }
  // An exclusive group keeps one button checked; lift that to clear it.
  group_->setExclusive(false);
  // Unchecking only works with exclusivity lifted; restoring it afterwards leaves no button
  // checked.
  for (QRadioButton* b : buttons_) b->setChecked(false);
  group_->setExclusive(true);
}

QRadioButton* RadioGroup::Button(int index) const {
  return index >= 0 && index < Count() ? buttons_[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace platform
