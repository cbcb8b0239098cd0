/*
 * Draws plot pages with QPainter in paper millimetres, with y running upwards. SheetRect sizes a
 * sheet from PageExtents plus the margin and room for the title. SheetTransform maps that sheet
 * onto device units with y turned downwards. PaintPage fills the sheet white and draws each record
 * in file order through the helpers of the anonymous namespace. RenderPageImage, WritePdf and
 * PaintPages all run that same path, each at its own scale: pixels per mm for images, 600 dpi for
 * PDF, and the caller's dots per mm for a printer. Texts use LayoutText's cell model, so they fill
 * the same boxes that PageExtents measured.
 */
#include "siblings/drevik/PageRenderer.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <cmath>

#include "platform/core/Cp932.h"
#include "siblings/common/StandIn.h"

namespace drevik {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Length of the dot of a chain line, mm.
constexpr double kDotLength = 0.2;
// Height of the title line, mm.
constexpr double kTitleHeight = 4.0;
// A pattern finer than this many pieces per line is drawn solid.
constexpr double kMaxPieces = 20000;

// Width in mm for a record's weight field: 2 gives 0.35, 3 and above give 0.7, and 1, 0 or a
// negative weight give 0.18.
double PenWidth(int weight) {
  switch (weight) {
    case 2: return 0.35;
    case 3: return 0.7;
    default: return weight > 3 ? 0.7 : 0.18;
  }
}

QPen PaperPen(double width) {
  QPen pen(Qt::black);
  pen.setWidthF(width);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

// A monospace font at a fixed 100 pixels, used only for its outlines and metrics. DrawText scales
// every glyph to its cell, so this pixel size sets no size on paper.
QFont CellFont() {
  QFont font;
  font.setFamilies({QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
                    QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("Noto Sans CJK JP"),
                    QStringLiteral("monospace")});
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(100);
  return font;
}

// The dash/gap sequence of a pattern, or empty for a solid line.
std::vector<double> PatternPieces(int pattern, double dash, double gap) {
  // A zero or negative dash or gap, or a pattern other than 2, 3 or 4, gives a solid line.
  // Example: pattern 3 with dash 2 and gap 1 gives {2, 1, 0.2, 1}, a period of 4.2 mm.
  if (dash <= 0 || gap <= 0) return {};
  switch (pattern) {
    case 2: return {dash, gap};
    case 3: return {dash, gap, kDotLength, gap};
    case 4: return {dash, gap, kDotLength, gap, kDotLength, gap};
    default: return {};
  }
}

// Walks the line from a in steps of the pieces, cycling through them, and draws the even-indexed
// ones. Every pattern has an even number of pieces, so dashes and dots stay on even indices from
// one period to the next. The last piece is cut at the line's end. Example: 10 mm with {2, 1, 0.2,
// 1} draws 0–2, 3–3.2, 4.2–6.2, 7.2–7.4 and 8.4–10.
void DrawPatternLine(QPainter& p, QPointF a, QPointF b, const std::vector<double>& pieces) {
  const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
  double period = 0;
  for (double piece : pieces) period += piece;
  // A line of zero length, or one that would need more than kMaxPieces pieces, is drawn in one
  // stroke instead of being walked.
  if (pieces.empty() || length <= 0 || period <= 0 || length / period * pieces.size() > kMaxPieces) {
    p.drawLine(a, b);
    return;
  }
  const QPointF u((b.x() - a.x()) / length, (b.y() - a.y()) / length);
  double s = 0;
  std::size_t k = 0;
  while (s < length) {
    double e = std::min(length, s + pieces[k]);
    if (k % 2 == 0) p.drawLine(a + u * s, a + u * e);  // even pieces are drawn, odd ones are gaps
    s = e;
    k = (k + 1) % pieces.size();
  }
}

// v[2] is the cell height and v[3] the width of a full-width character, both in mm, and v[4] is
// the angle in degrees. Each glyph is stretched on its own: vertically by sy, so the font's ascent
// plus descent fills the height, and horizontally, so its advance fills its cell's width.
void DrawText(QPainter& p, const PlotItem& it) {
  const double h = it.v[2];
  const double w = it.v[3];
  if (h <= 0 || w <= 0 || it.textCp932.empty()) return;
  // Built once on the first call and kept for every later text.
  static const QFont font = CellFont();
  static const QFontMetricsF metrics(font);
  const double glyphHeight = metrics.ascent() + metrics.descent();
  const double sy = h / glyphHeight;
  p.save();
  p.translate(it.v[0], it.v[1]);
  p.rotate(it.v[4]);   // counter-clockwise on paper, since y runs upwards here
  p.scale(1.0, -1.0);  // text is drawn with y downwards: the cell is (0, -h)..(length, 0)
  p.setFont(font);
  p.setPen(Qt::black);
  for (const TextCell& cell : LayoutText(it.textCp932, w)) {
    const QString glyph = QString::fromUtf8(cell.utf8.data(), static_cast<int>(cell.utf8.size()));
    // Blank cells draw nothing but still hold their place in the layout, so the characters after
    // them keep their offsets.
    if (glyph.trimmed().isEmpty()) continue;
    const double advance = metrics.horizontalAdvance(glyph);
    if (advance <= 0) continue;
    p.save();
    // Raises the baseline by the scaled descent, so descenders end at the bottom of the cell
    // rather than below it.
    p.translate(cell.offset, -metrics.descent() * sy);
    p.scale(cell.width / advance, sy);
    p.drawText(QPointF(0, 0), glyph);
    p.restore();
  }
  p.restore();
}

// A circle of diameter |v[2]| with a filled dot at its centre; mark 22 adds a second circle of
// half the radius. The dot's radius is r / 4 + 0.02, capped at 0.15: size 1 gives r 0.5 and a dot
// of 0.145, while size 2 gives 0.15.
void DrawMark(QPainter& p, const PlotItem& it) {
  const QPointF c(it.v[0], it.v[1]);
  const double r = std::fabs(it.v[2]) / 2.0;
  p.setPen(PaperPen(PenWidth(1)));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, r, r);
  if (it.a == 22) p.drawEllipse(c, r / 2, r / 2);
  // the centre dot
  p.setBrush(Qt::black);
  const double dot = std::min(0.15, r / 4 + 0.02);
  p.drawEllipse(c, dot, dot);
  p.setBrush(Qt::NoBrush);
}

// The radius is taken from start to centre; the end point only gives the direction where the arc
// ends. Start and end within 0.005 mm of each other draw the full circle.
void DrawCircle(QPainter& p, const PlotItem& it) {
  const QPointF start(it.v[0], it.v[1]);
  const QPointF centre(it.v[2], it.v[3]);
  const QPointF end(it.v[4], it.v[5]);
  const double r = std::hypot(start.x() - centre.x(), start.y() - centre.y());
  p.setPen(PaperPen(PenWidth(1)));
  p.setBrush(Qt::NoBrush);
  if (std::hypot(start.x() - end.x(), start.y() - end.y()) < 0.005) {
    p.drawEllipse(centre, r, r);
    return;
  }
  // Start and end apart: the counter-clockwise arc from start to end.
  double a0 = std::atan2(start.y() - centre.y(), start.x() - centre.x()) * 180 / kPi;
  double a1 = std::atan2(end.y() - centre.y(), end.x() - centre.x()) * 180 / kPi;
  double sweep = a1 - a0;
  while (sweep <= 0) sweep += 360;
  QPainterPath path;
  QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
  // With y upwards, Qt's angles (counter-clockwise on a y-down screen) run
  // clockwise; negate them so the arc turns counter-clockwise on paper.
  path.arcMoveTo(box, -a0);
  path.arcTo(box, -a0, -sweep);
  p.drawPath(path);
}

// Draws the shaft from tail to head, then two barbs from the head to points v[4] back along the
// shaft and v[5] to either side. Example: tail (0,0), head (10,0), v[4] 2 and v[5] 1 give barbs to
// (8,1) and (8,-1). A shaft of zero length has no direction, so it gets no head.
void DrawArrow(QPainter& p, const PlotItem& it) {
  const QPointF tail(it.v[0], it.v[1]);
  const QPointF head(it.v[2], it.v[3]);
  p.setPen(PaperPen(PenWidth(1)));
  p.drawLine(tail, head);
  const double length = std::hypot(head.x() - tail.x(), head.y() - tail.y());
  if (length <= 0) return;
  const QPointF u((head.x() - tail.x()) / length, (head.y() - tail.y()) / length);
  const QPointF n(-u.y(), u.x());
  const QPointF back = head - u * it.v[4];
  p.drawLine(head, back + n * it.v[5]);
  p.drawLine(head, back - n * it.v[5]);
}

}  // namespace

// A page with no extents gets a 100 mm square at the origin. The title room goes on top, since y
// runs upwards. Example: extents 0..200 by 0..100 with a 10 mm margin give x -10, y -10, 220 wide
// and 120 high, or 128 high with a title.
QRectF SheetRect(const PlotPage& page, const RenderOptions& options) {
  Extents e = PageExtents(page);
  if (e.empty) e.Add(0, 0), e.Add(100, 100);
  const double m = options.marginMm;
  // Room for the title above the drawing.
  const double title = options.showTitle && !page.titleUtf8.empty() ? kTitleHeight * 2 : 0;
  return QRectF(e.minX - m, e.minY - m, (e.maxX - e.minX) + 2 * m, (e.maxY - e.minY) + 2 * m + title);
}

// Maps x to (x - left) * scale + origin x and y to (top - y) * scale + origin y, so the sheet's
// top-left corner lands on the device origin. Example: a sheet at (-10, -10), 128 high, at scale 8
// sends paper point (0, 118) to device point (80, 0).
QTransform SheetTransform(const QRectF& sheet, double scale, QPointF deviceOrigin) {
  // x' = (x - left) * scale + ox, y' = (bottom-most y of the sheet's top - y) * scale + oy
  const double top = sheet.y() + sheet.height();  // the largest y on paper
  return QTransform(scale, 0, 0, -scale, deviceOrigin.x() - sheet.x() * scale,
                    deviceOrigin.y() + top * scale);
}

void PaintPage(QPainter& p, const PlotPage& page, const QRectF& sheet, const QTransform& toDevice,
               const RenderOptions& options) {
  // The save here and the restore at the end keep the world transform, pen, brush and any clip set
  // by an area record from leaking into whatever the caller paints next.
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setWorldTransform(toDevice);
  p.fillRect(sheet, Qt::white);
  p.setBrush(Qt::NoBrush);
  if (options.showTitle && !page.titleUtf8.empty()) {
    // The title in the top margin, in the cell model of the texts.
    const std::string titleCp932 = platform::ToCp932(page.titleUtf8);
    PlotItem title;
    title.kind = ItemKind::kText;
    title.textCp932 = titleCp932;
    title.v[0] = sheet.x() + options.marginMm;
    // Places the 4 mm title cell inside the 8 mm that SheetRect added at the top. Example with a
    // 10 mm margin: the cell runs from 9 mm to 5 mm below the sheet's top.
    title.v[1] = sheet.y() + sheet.height() - options.marginMm / 2 - kTitleHeight;
    title.v[2] = kTitleHeight;
    title.v[3] = kTitleHeight;
    DrawText(p, title);
  }
  for (const PlotItem& it : page.items) {
    const double* v = it.v;
    switch (it.kind) {
      case ItemKind::kLine: {
        QPen pen = PaperPen(PenWidth(it.b));
        // Solid lines meet cleanly at the corners of outlines.
        if (PatternPieces(it.a, v[4], v[5]).empty()) pen.setCapStyle(Qt::SquareCap);
        p.setPen(pen);
        DrawPatternLine(p, QPointF(v[0], v[1]), QPointF(v[2], v[3]), PatternPieces(it.a, v[4], v[5]));
        break;
      }
      case ItemKind::kPoint:
        break;  // the end record and the drawing area draw nothing
      case ItemKind::kMark:
        DrawMark(p, it);
        break;
      case ItemKind::kCircle:
        DrawCircle(p, it);
        break;
      case ItemKind::kArrow:
        DrawArrow(p, it);
        break;
      case ItemKind::kText:
        DrawText(p, it);
        break;
      case ItemKind::kArea:
        // The clip replaces any earlier one and holds for the records after it in file order,
        // until the restore at the end of the page.
        if (options.clipToArea) {
          p.setClipRect(QRectF(QPointF(std::min(v[0], v[2]), std::min(v[1], v[3])),
                               QPointF(std::max(v[0], v[2]), std::max(v[1], v[3]))));
        }
        break;
    }
  }
  p.restore();
}

QImage RenderPageImage(const PlotPage& page, double pixelsPerMm, const RenderOptions& options,
                       int maxPixels) {
  const QRectF sheet = SheetRect(page, options);
  // A zero or negative resolution falls back to 8 pixels per mm. Example: a sheet 2000 mm wide at
  // 8 would need 16000 pixels, which is over the default 12000, so the scale drops to 6.
  double scale = pixelsPerMm > 0 ? pixelsPerMm : 8.0;
  const double largest = std::max(sheet.width(), sheet.height());
  if (largest * scale > maxPixels) scale = maxPixels / largest;
  const int w = std::max(1, static_cast<int>(std::ceil(sheet.width() * scale)));
  const int h = std::max(1, static_cast<int>(std::ceil(sheet.height() * scale)));
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  // Dots per metre are pixels per mm times 1000, so the image's metadata keeps its true size.
  image.setDotsPerMeterX(static_cast<int>(scale * 1000));
  image.setDotsPerMeterY(static_cast<int>(scale * 1000));
  QPainter painter(&image);
  PaintPage(painter, page, sheet, SheetTransform(sheet, scale), options);
  painter.end();
  return image;
}

bool WritePng(const PlotPage& page, const QString& file, double pixelsPerMm,
              const RenderOptions& options, QString* error) {
  QImage image = RenderPageImage(page, pixelsPerMm, options);
  if (!image.save(file, "PNG")) {
    if (error) *error = QStringLiteral("PNG を書けません: ") + file;
    return false;
  }
  return true;
}

// Each page's size is set before begin or newPage, so the page that starts takes that size. An
// empty list paints nothing and returns false, and a failing begin or newPage stops at once with
// false. The function returns whatever siblings::PaintPaged returns for the lambda.
bool PaintPages(QPagedPaintDevice& device, double dotsPerMm, const std::vector<const PlotPage*>& pages,
                const RenderOptions& options) {
  return siblings::PaintPaged([&](QPainter& painter) {
    bool first = true;
    for (const PlotPage* page : pages) {
      const QRectF sheet = SheetRect(*page, options);
      device.setPageSize(QPageSize(sheet.size(), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
      device.setPageMargins(QMarginsF(0, 0, 0, 0));
      if (first) {
        if (!painter.begin(&device)) return false;
        first = false;
      } else if (!device.newPage()) {
        return false;
      }
      PaintPage(painter, *page, sheet, SheetTransform(sheet, dotsPerMm), options);
    }
    return !first;
  });
}

bool WritePdf(const std::vector<PlotPage>& pages, const QString& file,
              const RenderOptions& options, QString* error) {
  if (pages.empty()) {
    if (error) *error = QStringLiteral("ページがありません");
    return false;
  }
  // 600 dpi is 600 / 25.4, about 23.6 device units per mm.
  constexpr int kDpi = 600;
  const double scale = kDpi / 25.4;  // device units per mm
  {
    QPdfWriter writer(file);
    writer.setResolution(kDpi);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The PDF's title comes from the first page alone.
    writer.setTitle(QString::fromStdString(pages.front().titleUtf8));
    writer.setCreator(QStringLiteral("Drevik"));
    // The first page's size is set before painting begins, because begin opens the first page;
    // later pages set their size before newPage.
    QRectF sheet = SheetRect(pages.front(), options);
    writer.setPageSize(QPageSize(sheet.size(), QPageSize::Millimeter, QString(),
                                 QPageSize::ExactMatch));
    const bool painted = siblings::PaintPaged([&](QPainter& painter) {
      if (!painter.begin(&writer)) return false;
      for (std::size_t k = 0; k < pages.size(); ++k) {
        if (k > 0) {
          sheet = SheetRect(pages[k], options);
          writer.setPageSize(QPageSize(sheet.size(), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
          writer.newPage();
        }
        PaintPage(painter, pages[k], sheet, SheetTransform(sheet, scale), options);
      }
      return true;
    });
    if (!painted) {
      if (error) *error = QStringLiteral("PDF を書けません: ") + file;
      return false;
    }
  }
  QFileInfo info(file);
  // A missing or empty file counts as a failure even when painting reported success.
  if (!info.exists() || info.size() == 0) {
    if (error) *error = QStringLiteral("PDF を書けません: ") + file;
    return false;
  }
  return true;
}

// A single page keeps base unchanged. Otherwise the index, padded to three digits, goes before the
// suffix. Example: "out.png" with index 2 of 3 gives "out-002.png", and "out" with no suffix gives
// "out-002".
QString PageFileName(const QString& base, int index, int count) {
  if (count <= 1) return base;
  QFileInfo info(base);
  QString suffix = info.suffix();
  QString stem = suffix.isEmpty() ? base : base.left(base.size() - suffix.size() - 1);
  QString name = stem + QStringLiteral("-%1").arg(index, 3, 10, QLatin1Char('0'));
  return suffix.isEmpty() ? name : name + QLatin1Char('.') + suffix;
}

}  // namespace drevik
