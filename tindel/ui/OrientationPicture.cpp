#include "tindel/ui/OrientationPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "tindel/core/SectionConversion.h"

namespace tindel {

namespace {

// Two rows of kColumns cells; with 112 by 118 cells sizeHint gives 449 by 237, the extra pixel
// keeping the right and bottom border lines inside the widget.
constexpr int kRows = 2;

// Draws the shaft, then a filled head 8 px long and 8 px wide at `to`; a zero-length arrow stops
// after the line, before the division by its length.
void Arrow(QPainter& g, QPointF from, QPointF to, const QColor& colour, qreal width) {
  g.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
  g.drawLine(from, to);
  const QPointF d = to - from;
  const qreal len = std::hypot(d.x(), d.y());
  if (len <= 0) return;
  // n is u turned a quarter turn, so adding and subtracting 4n spreads the base of the head across
  // the shaft.
  const QPointF u = d / len, n(-u.y(), u.x());
  QPainterPath head;
  head.moveTo(to);
  head.lineTo(to - 8 * u + 4 * n);
  head.lineTo(to - 8 * u - 4 * n);
  head.closeSubpath();
  g.fillPath(head, colour);
}

}  // namespace

OrientationPicture::OrientationPicture(const QStringList& captions, QWidget* parent)
    : QWidget(parent), captions_(captions) {
  setObjectName("Image1");
  // A fixed size keeps the layout from stretching the widget away from the cells cellRect reports.
  setFixedSize(sizeHint());
}

QSize OrientationPicture::sizeHint() const { return {kColumns * kCellWidth + 1, kRows * kCellHeight + 1}; }

QRect OrientationPicture::cellRect(int orientation) const {
  // Orientations fill row by row: orientation 5 is column 1, row 1, the cell at (112, 118).
  return {(orientation % kColumns) * kCellWidth, (orientation / kColumns) * kCellHeight, kCellWidth, kCellHeight};
}

void OrientationPicture::setChosen(int orientation) {
  const int c = orientation >= 0 && orientation < kOrientationCount ? orientation : -1;
  if (c == chosen_) return;
  chosen_ = c;
  update();
}

void OrientationPicture::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.setRenderHint(QPainter::Antialiasing);
  g.fillRect(rect(), Qt::white);
  const QColor sectionGrey(150, 150, 150), iColour(200, 0, 0), jColour(0, 70, 200), lColour(0, 120, 0);
  QFont small = font();
  small.setPixelSize(11);
  QFont bold = small;
  bold.setBold(true);
  bold.setPixelSize(13);
  for (int o = 0; o < kOrientationCount; ++o) {
    const QRect cell = cellRect(o);
    // The highlight is inset by one pixel so the grey border drawn next stays visible.
    if (o == chosen_) g.fillRect(cell.adjusted(1, 1, -1, -1), QColor(255, 244, 170));
    g.setPen(QPen(QColor(190, 190, 190), 1));
    g.drawRect(cell);
    // L along the sections above them; three sections across the cell, the
    // chainage (TD) growing downwards beside them.
    const qreal left = cell.left() + 12, right = cell.right() - 26;
    // For a cell at top 0 the L arrow lies at y 10 and the three dashed sections at y 28, 52 and
    // 76.
    const qreal lY = cell.top() + 10, top = cell.top() + 28, gap = 24;
    g.setFont(small);
    Arrow(g, QPointF(right - 36, lY), QPointF(right, lY), lColour, 1.2);
    g.setPen(lColour);
    g.drawText(QPointF(right + 5, lY + 4), QStringLiteral("L"));
    g.setPen(QPen(sectionGrey, 1, Qt::DashLine));
    for (int k = 0; k < 3; ++k) g.drawLine(QPointF(left, top + k * gap), QPointF(right, top + k * gap));
    // The TD arrow runs beside the sections from the first down to the third.
    Arrow(g, QPointF(right + 12, top), QPointF(right + 12, top + 2 * gap), sectionGrey, 1.2);
    g.setPen(sectionGrey);
    g.drawText(QPointF(right + 4, top + 2 * gap + 14), QStringLiteral("TD"));
    // I and J from the middle of the middle section.
    const OrientationArrows a = OrientationPageArrows(o);
    const QPointF origin((left + right) / 2, top + gap);
    constexpr qreal kLength = 21;
    g.setFont(bold);
    const auto drawAxis = [&](const PageStep& step, const QColor& colour, const QString& name) {
      const QPointF d(step.dx, step.dy);
      Arrow(g, origin, origin + kLength * d, colour, 2.2);
      // The name beside the tip, on the side away from the other arrow.
      const QPointF side(step.dy != 0 ? 9 : 0, step.dx != 0 ? -9 : 0);
      const QPointF at = origin + (kLength - 6) * d + side;
      g.setPen(colour);
      g.drawText(QRectF(at.x() - 8, at.y() - 8, 16, 16), Qt::AlignCenter, name);
    };
    drawAxis(a.I, iColour, QStringLiteral("Ｉ"));
    drawAxis(a.J, jColour, QStringLiteral("Ｊ"));
    g.setFont(small);
    g.setPen(Qt::black);
    // When there are fewer captions than orientations, the later cells stay without one.
    if (o < captions_.size())
      g.drawText(QRectF(cell.left(), cell.bottom() - 20, cell.width(), 18), Qt::AlignCenter, captions_[o]);
  }
  // Drawn last so no neighbouring cell's border covers it; the 1.5 px inset keeps the 3 px pen
  // inside the cell.
  if (chosen_ >= 0) {
    g.setPen(QPen(QColor(220, 120, 0), 3));
    g.setBrush(Qt::NoBrush);
    g.drawRect(QRectF(cellRect(chosen_)).adjusted(1.5, 1.5, -1.5, -1.5));
  }
}

}  // namespace tindel
