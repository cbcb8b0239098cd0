/*
 * Shows the drawing dialogs' label-layout preview from an image the widget keeps. Paint draws a
 * list of preview items onto that image, over what is already there, and schedules a repaint;
 * paintEvent only copies the image to the screen. The image starts black and is not cleared
 * between Paint calls, so only the items' own Fill entries cover old content. Mouse presses go to
 * onMouseDown, when it is set, as a LayoutButton and image pixels.
 */
#include "brasko/ui/LayoutPreviewWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/core/Cp932.h"
#include "platform/qt/QtCanvas.h"

namespace brasko {
namespace {

// Splits a 0xRRGGBB value: 0xFF8000 gives red 255, green 128, blue 0.
QColor ColourOf(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

Qt::PenStyle StyleOf(PreviewItem::Pen pen) {
  switch (pen) {
    case PreviewItem::Pen::Dotted:
      return Qt::DotLine;
    case PreviewItem::Pen::DashDot:
      return Qt::DashDotLine;
    default:
      return Qt::SolidLine;
  }
}

}  // namespace

LayoutPreviewWidget::LayoutPreviewWidget(QWidget* parent)
    : QWidget(parent), image_(kPreviewSize, kPreviewSize, QImage::Format_RGB32) {
  setObjectName(QStringLiteral("Image1"));
  setFixedSize(kPreviewSize, kPreviewSize);
  image_.fill(Qt::black);
}

void LayoutPreviewWidget::Paint(const std::vector<PreviewItem>& items) {
  QPainter g(&image_);
  g.setBrush(Qt::NoBrush);
  for (const PreviewItem& it : items) {
    const QColor c = ColourOf(it.colour);
    QPen pen(c, it.penWidth, StyleOf(it.pen));
    g.setPen(pen);
    switch (it.kind) {
      case PreviewItem::Kind::Fill:
        // Fills from (x1, y1) for x2 - x1 by y2 - y1 pixels, so column x2 and row y2 stay
        // unfilled. A Rect below instead outlines through both corner points.
        g.fillRect(QRect(it.x1, it.y1, it.x2 - it.x1, it.y2 - it.y1), c);
        break;
      case PreviewItem::Kind::Line:
        g.drawLine(it.x1, it.y1, it.x2, it.y2);
        break;
      case PreviewItem::Kind::Circle:
        // Centred on (x1, y1) with radius x2; y2 is not used.
        g.drawEllipse(QPoint(it.x1, it.y1), it.x2, it.x2);
        break;
      case PreviewItem::Kind::Rect:
        g.drawRect(QRect(QPoint(it.x1, it.y1), QPoint(it.x2, it.y2)));
        break;
      case PreviewItem::Kind::Text: {
        // A height of zero or less is drawn at 1.
        g.setFont(platform::MakeQFont("ＭＳゴシック", it.fontHeight > 0 ? it.fontHeight : 1, false));
        const QFontMetrics fm(g.font());
        // The item's y is the top of the text, so the baseline goes one ascent below it. The text
        // is converted by platform::ToUtf8 first.
        g.drawText(QPoint(it.x1, it.y1 + fm.ascent()), QString::fromStdString(platform::ToUtf8(it.text)));
        break;
      }
    }
  }
  // The painter is ended before update, which schedules paintEvent to copy the new image.
  g.end();
  update();
}

void LayoutPreviewWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, image_);
}

void LayoutPreviewWidget::mousePressEvent(QMouseEvent* event) {
  LayoutButton b = LayoutButton::Other;
  // Only left and right are told apart; any other button reports Other.
  if (event->button() == Qt::LeftButton) b = LayoutButton::Left;
  if (event->button() == Qt::RightButton) b = LayoutButton::Right;
  const QPoint at = event->position().toPoint();
  if (onMouseDown) onMouseDown(b, at.x(), at.y());
}

}  // namespace brasko
