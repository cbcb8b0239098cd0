// The picture of the eight orientations in the conversion dialog: for each,
// the sections across the cell with L along them and the chainage downwards,
// and the arrows of growing I and J; the orientation chosen in the list is
// framed. A picture only: the list alone chooses.
#pragma once

#include <QStringList>
#include <QWidget>

namespace tindel {

class OrientationPicture : public QWidget {
 public:
  static constexpr int kCellWidth = 112;
  static constexpr int kCellHeight = 118;
  static constexpr int kColumns = 4;

  // captions: one short text per orientation, written under its cell.
  explicit OrientationPicture(const QStringList& captions, QWidget* parent = nullptr);

  int chosen() const { return chosen_; }
  void setChosen(int orientation);  // outside 0-7: none framed
  // The cell of an orientation, in widget pixels.
  QRect cellRect(int orientation) const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QStringList captions_;
  int chosen_ = -1;
};

}  // namespace tindel
