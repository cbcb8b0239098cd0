// A captioned group of exclusive radio buttons read and set by item index,
// as the dialogs' radio groups (RadioGroup1, ...) are.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>
#include <vector>

namespace platform {

class RadioGroup : public QGroupBox {
 public:
  // items: the buttons' captions, top to bottom.
  RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

  // The checked item, -1 when none is.
  int ItemIndex() const;
  // Checks item `index`; an index outside the items leaves none checked.
  void SetItemIndex(int index);
  int Count() const { return static_cast<int>(buttons_.size()); }
  QRadioButton* Button(int index) const;

 private:
  QButtonGroup* group_;
  std::vector<QRadioButton*> buttons_;
};

}  // namespace platform
