// The 480 × 480 label-layout preview of the drawing dialogs (Image1): paints
// a preview display list into its image and reports mouse presses in image
// pixels.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <vector>

#include "brasko/output/DrawingLayout.h"
#include "brasko/output/LayoutPreview.h"

namespace brasko {

class LayoutPreviewWidget : public QWidget {
 public:
  explicit LayoutPreviewWidget(QWidget* parent = nullptr);

  // Repaints the image from the list.
  void Paint(const std::vector<PreviewItem>& items);
  const QImage& Image() const { return image_; }

  // Called on every press with the button and the pixel.
  std::function<void(LayoutButton, int, int)> onMouseDown;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QImage image_;
};

}  // namespace brasko
