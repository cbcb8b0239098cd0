/*
 * Draws pages of a Document, lines of CP932 bytes on a fixed character grid, onto any QPainter,
 * and from that writes PNG images and multi-page PDFs. PaintPage is the single drawing path. It
 * paints a white sheet, a band with the title, date and page number, then each line cell by cell.
 * Box-drawing characters become pen strokes from the cell centre, and a title line is enlarged and
 * centred. RenderPageImage, WritePng and PaintDocuments call PaintPage at a chosen scale in device
 * units per millimetre.
 */
#include "siblings/viewquor/PageRenderer.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

#include "platform/core/Cp932.h"
#include "siblings/common/StandIn.h"

namespace viewquor {
namespace {

// Up, down, left, right of U+2500 .. U+254B (0 none, 1 light, 2 heavy); the
// dashed lines are drawn solid.
constexpr const char* kArms[] = {
    "0011", "0022", "1100", "2200", "0011", "0022", "1100", "2200",  // 2500
    "0011", "0022", "1100", "2200", "0101", "0102", "0201", "0202",  // 2508
    "0110", "0120", "0210", "0220", "1001", "1002", "2001", "2002",  // 2510
    "1010", "1020", "2010", "2020", "1101", "1102", "2101", "1201",  // 2518
    "2201", "2102", "1202", "2202", "1110", "1120", "2110", "1210",  // 2520
    "2210", "2120", "1220", "2220", "0111", "0121", "0112", "0122",  // 2528
    "0211", "0221", "0212", "0222", "1011", "1021", "1012", "1022",  // 2530
    "2011", "2021", "2012", "2022", "1111", "1121", "1112", "1122",  // 2538
    "2111", "1211", "2211", "2121", "2112", "1221", "1212", "2122",  // 2540
    "1222", "2221", "2212", "2222",                                  // 2548
};

// Pen widths in millimetres. StrokePen multiplies them by the scale.
constexpr double kLightPen = 0.12;  // mm
constexpr double kHeavyPen = 0.38;  // mm
// Fraction of two cells given to a glyph's em, so a full-width glyph nearly fills its pair of
// cells.
constexpr double kGlyphFill = 0.92;  // a full-width glyph's em against its two cells

QFont GridFont(double pixelSize, bool bold = false) {
  QFont font;
  font.setFamilies({QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
                    QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("monospace")});
  font.setStyleHint(QFont::Monospace);
  // Rounded to whole pixels and never below 1, since a font cannot have a pixel size of 0.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
  font.setBold(bold);
  // The font's own hinting snaps the digits up a pixel at small sizes but
  // not the point, which then hangs below them and reads as a comma
  // ("10,2") on a page fitted to the window: unhinted, every glyph keeps its
  // place in the cell at every zoom.
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QPen StrokePen(int weight, double scale) {
  QPen pen(Qt::black);
  // At least one device unit, so a light rule still shows at small scales: at 4 px/mm, 0.12 mm
  // would be 0.48 and is drawn as 1.
  pen.setWidthF(std::max(1.0, (weight == 2 ? kHeavyPen : kLightPen) * scale));
  // Square caps reach half a pen width past each end, so the arms of one glyph join at the centre
  // and meet the neighbouring cell's arms without a gap.
  pen.setCapStyle(Qt::SquareCap);
  return pen;
}

void DrawBox(QPainter& p, const BoxArms& a, const QRectF& r, double scale) {
  const QPointF c = r.center();
  // A weight of 0 means that arm is absent, so nothing is drawn for it.
  auto arm = [&](int weight, QPointF end) {
    if (weight == 0) return;
    p.setPen(StrokePen(weight, scale));
    p.drawLine(c, end);
  };
  arm(a.up, QPointF(c.x(), r.top()));
  arm(a.down, QPointF(c.x(), r.bottom()));
  arm(a.left, QPointF(r.left(), c.y()));
  arm(a.right, QPointF(r.right(), c.y()));
}

// Draws one line's characters cell by cell from (x, y) in device units.
void DrawCells(QPainter& p, std::string_view bytes, double x, double y, double cell, double height, double scale,
               const QFont& font) {
  p.setFont(font);
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    // A lead byte counts as double width only when its trail byte is present. A lead byte at the
    // very end is handled as one cell.
    const bool wide = platform::IsCp932LeadByte(b) && i + 1 < bytes.size();
    const std::size_t len = wide ? 2 : 1;
    // The cell column is the byte offset, so a two-byte character spans two cells and the columns
    // stay aligned with the bytes.
    const QRectF r(x + static_cast<double>(i) * cell, y, cell * static_cast<double>(len), height);
    std::string utf8;
    // Spaces, and bytes that fail to convert, leave their cells blank.
    if (b != ' ' && platform::Cp932ToUtf8(bytes.substr(i, len), utf8)) {
      const QString text = QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()));
      // Only the first code point decides whether the cell is a box glyph.
      const char32_t cp = text.isEmpty() ? 0 : text.toUcs4().value(0);
      if (auto arms = BoxGlyphArms(cp)) {
        DrawBox(p, *arms, r, scale);
      } else if (!text.trimmed().isEmpty()) {
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, text);
      }
    }
    i += len;
  }
}

// The title, enlarged and centred over the table: it may spread into the
// empty lines the header keeps above and below it and, when the table is
// narrower than the title, beyond the table's sides, but never off the
// printable width (a title wider than that is drawn smaller). Drawn whole,
// never clipped to the table.
void DrawTitle(QPainter& p, const Document& doc, const QString& text, QFont font, QPointF at, QPointF origin,
               double scale) {
  const PageGeometry& g = doc.geometry;
  const double printable = (g.paperWidth - 2 * g.margin) * scale;
  double width = QFontMetricsF(font).horizontalAdvance(text);
  // Scales the pixel size down in proportion; the width > 0 check guards the division. A 300 px
  // title in 200 px of printable width at 30 px becomes floor(20) = 20 px.
  if (width > printable && width > 0) {
    font.setPixelSize(std::max(1, static_cast<int>(std::floor(font.pixelSize() * printable / width))));
    width = QFontMetricsF(font).horizontalAdvance(text);
  }
  const double height = g.lineHeight * scale;
  // The centre of the table's columns, counting at least one column.
  const double centre = at.x() + std::max(doc.columns, 1) * g.cell * scale / 2;
  const double leftmost = origin.x() + g.margin * scale;
  // Keeps the title between the left margin and the last left edge at which it still ends inside
  // the printable width. The max keeps the upper bound from falling below the lower one, which
  // std::clamp requires.
  const double left = std::clamp(centre - width / 2, leftmost, std::max(leftmost, leftmost + printable - width));
  p.setFont(font);
  p.setPen(Qt::black);
  // The box starts one line above and is three lines tall, so the enlarged title can spread into
  // the empty header lines around it.
  p.drawText(QRectF(left, at.y() - height, width, 3 * height), Qt::AlignCenter | Qt::TextDontClip, text);
}

QPageSize PaperSize(const PageGeometry& g) {
  // ExactMatch keeps the millimetre size as given rather than snapping it to a nearby named paper
  // size.
  return QPageSize(QSizeF(g.paperWidth, g.paperHeight), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

}  // namespace

std::optional<BoxArms> BoxGlyphArms(char32_t cp) {
  // Code points outside the box-drawing block get no arms and are drawn as text.
  if (cp < 0x2500 || cp > 0x254B) return std::nullopt;
  const char* a = kArms[cp - 0x2500];
  return BoxArms{static_cast<uint8_t>(a[0] - '0'), static_cast<uint8_t>(a[1] - '0'),
                 static_cast<uint8_t>(a[2] - '0'), static_cast<uint8_t>(a[3] - '0')};
}

QRectF CellRect(const PageGeometry& g, int row, int column, int count) {
  // Millimetre rectangle of count cells starting at (row, column) of the grid.
  return QRectF(g.GridLeft() + column * g.cell, g.GridTop() + row * g.lineHeight, count * g.cell, g.lineHeight);
}

void PaintPage(QPainter& p, const Document& doc, int index, double scale, QPointF origin) {
  const PageGeometry& g = doc.geometry;
  // The page's lines, formed first: no memory for them leaves the painter
  // as it was.
  const bool inDocument = index >= 0 && index < static_cast<int>(doc.pages.size());
  // An index out of range gets an empty Page, and only the white sheet is painted.
  const Page page = inDocument ? doc.pages.Form(static_cast<std::size_t>(index)) : Page{};
  p.save();
  // At screen sizes an antialiased hairline broken into per-cell strokes
  // looks dotted; drawn aliased, the strokes of a rule meet cleanly.
  p.setRenderHint(QPainter::Antialiasing, scale >= 6);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  // The sheet is filled here, not left to the device, so a page painted on screen or into a PDF
  // also gets a white ground.
  p.fillRect(QRectF(origin, QSizeF(g.paperWidth * scale, g.paperHeight * scale)), Qt::white);
  if (!inDocument) {
    p.restore();
    return;
  }
  // Maps millimetres on the paper to device units, measured from origin.
  auto dev = [&](double mmX, double mmY) { return QPointF(origin.x() + mmX * scale, origin.y() + mmY * scale); };

  // The band above the grid.
  const QFont band = GridFont(3.0 * scale);
  p.setFont(band);
  p.setPen(Qt::black);
  // A 5 mm band inside the top margin, spanning the printable width. The title is drawn at its
  // left and the date and page count at its right.
  const QRectF bandRect(dev(g.margin, g.margin), QSizeF((g.paperWidth - 2 * g.margin) * scale, 5.0 * scale));
  p.drawText(bandRect, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(platform::ToUtf8(doc.title)));
  const QString right = QString::fromStdString(DescribeDateLine(doc.dateLine)) +
                        QStringLiteral("    %1 / %2").arg(index + 1).arg(doc.pages.size());
  p.drawText(bandRect, Qt::AlignRight | Qt::AlignVCenter, right);

  const double cell = g.cell * scale;
  const double height = g.lineHeight * scale;
  // The em is two cells times 0.92, so at 2.5 mm cells the glyph is 4.6 mm times the scale.
  const QFont font = GridFont(2 * g.cell * kGlyphFill * scale);
  // The title font is 1.6 times two cells and bold. DrawTitle may shrink it to fit the printable
  // width.
  const QFont title = GridFont(2 * g.cell * 1.6 * scale, true);
  for (std::size_t row = 0; row < page.lines.size(); ++row) {
    const PageLine& line = page.lines[row];
    const QPointF at = dev(g.GridLeft(), g.GridTop() + static_cast<double>(row) * g.lineHeight);
    if (line.kind == LineKind::kTitle) {
      DrawTitle(p, doc, QString::fromStdString(platform::ToUtf8(line.bytes)), title, at, origin, scale);
      continue;
    }
    DrawCells(p, line.bytes, at.x(), at.y(), cell, height, scale, font);
  }
  p.restore();
}

QImage RenderPageImage(const Document& doc, int index, double pixelsPerMm) {
  // A non-positive or NaN resolution falls back to 8 px/mm.
  const double scale = pixelsPerMm > 0 ? pixelsPerMm : 8.0;
  // Rounded up so no part of the paper is cut off, and never less than 1 pixel.
  const int w = std::max(1, static_cast<int>(std::ceil(doc.geometry.paperWidth * scale)));
  const int h = std::max(1, static_cast<int>(std::ceil(doc.geometry.paperHeight * scale)));
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  // Records the resolution in the image: 8 px/mm gives 8000 dots per metre.
  image.setDotsPerMeterX(static_cast<int>(scale * 1000));
  image.setDotsPerMeterY(static_cast<int>(scale * 1000));
  QPainter painter(&image);
  PaintPage(painter, doc, index, scale);
  // The painter is ended before the image is returned.
  painter.end();
  return image;
}

bool WritePng(const Document& doc, int index, const QString& file, double pixelsPerMm, QString* error) {
  // The error text is filled in only when a place for it was given.
  if (!RenderPageImage(doc, index, pixelsPerMm).save(file, "PNG")) {
    if (error) *error = QStringLiteral("PNG を書けません: ") + file;
    return false;
  }
  return true;
}

bool PaintDocuments(QPagedPaintDevice& device, double dotsPerMm, const std::vector<Document>& docs) {
  return siblings::PaintPaged([&](QPainter& painter) {
    bool first = true;
    for (const Document& doc : docs) {
      for (int k = 0; k < static_cast<int>(doc.pages.size()); ++k) {
        // The page size is set before begin or newPage, so each page takes its own document's
        // paper.
        device.setPageSize(PaperSize(doc.geometry));
        if (first) {
          // The first page starts the painter. Each later page begins with newPage, and a failure
          // at either point stops the whole run.
          if (!painter.begin(&device)) return false;
          first = false;
        } else if (!device.newPage()) {
          return false;
        }
        PaintPage(painter, doc, k, dotsPerMm);
      }
    }
    // True only when at least one page was painted. An empty list, or documents without pages,
    // count as failure.
    return !first;
  });
}

bool WritePdf(const std::vector<Document>& docs, const QString& file, QString* error) {
  auto fail = [&] {
    if (error) *error = QStringLiteral("PDF を書けません: ") + file;
    return false;
  };
  {
    // Confirms the file can be opened for writing, emptying it in the process, before the PDF
    // writer starts.
    QFile probe(file);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate)) return fail();
  }
  constexpr int kDpi = 600;
  bool ok;
  {
    // The writer sits in its own block so it is destroyed before the file's size is read.
    QPdfWriter writer(file);
    writer.setResolution(kDpi);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setCreator(QStringLiteral("ViewQuor"));
    if (!docs.empty()) writer.setTitle(QString::fromStdString(platform::ToUtf8(docs.front().title)));
    // 600 dpi divided by 25.4 gives about 23.6 device units per millimetre.
    ok = PaintDocuments(writer, kDpi / 25.4, docs);
  }
  // A file still empty after painting is treated as a failed write, just like a failed paint.
  if (!ok || QFileInfo(file).size() == 0) return fail();
  return true;
}

QString PageFileName(const QString& base, int index, int count) {
  // A single page keeps the given name unchanged.
  if (count <= 1) return base;
  QFileInfo info(base);
  const QString suffix = info.suffix();
  const QString stem = suffix.isEmpty() ? base : base.left(base.size() - suffix.size() - 1);
  // Three-digit zero padding: base out.png with index 7 gives out-007.png. A base with no suffix
  // gets the number and no dot.
  const QString name = stem + QStringLiteral("-%1").arg(index, 3, 10, QLatin1Char('0'));
  return suffix.isEmpty() ? name : name + QLatin1Char('.') + suffix;
}

}  // namespace viewquor
