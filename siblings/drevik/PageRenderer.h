// Draws a plot page with QPainter: on screen, into a PNG image or a PDF page.
// Paper millimetres, y upwards, black on white, at true scale.
#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <vector>

#include "siblings/drevik/PlotFile.h"

class QPainter;
class QPagedPaintDevice;

namespace drevik {

struct RenderOptions {
  double marginMm = 10.0;  // white border around what the page covers
  bool clipToArea = true;  // a CS record clips the records after it
  bool showTitle = true;   // the title line above the drawing, in the margin
};

// The sheet in paper millimetres: the page's extents and the margin. A page
// with nothing on it gets a small empty sheet.
QRectF SheetRect(const PlotPage& page, const RenderOptions& options);

// Maps paper millimetres of `sheet` onto a device rectangle of the given
// origin at `scale` device units per millimetre (y turned downwards).
QTransform SheetTransform(const QRectF& sheet, double scale, QPointF deviceOrigin = {});

// Paints the page (white sheet, then the records in file order).
void PaintPage(QPainter& painter, const PlotPage& page, const QRectF& sheet,
               const QTransform& toDevice, const RenderOptions& options);

// The page as an image at pixelsPerMm; the larger side is limited to
// maxPixels by lowering the resolution.
QImage RenderPageImage(const PlotPage& page, double pixelsPerMm, const RenderOptions& options,
                       int maxPixels = 12000);

bool WritePng(const PlotPage& page, const QString& file, double pixelsPerMm,
              const RenderOptions& options, QString* error);

// Every page into one PDF, each on a sheet of its own size (true scale).
bool WritePdf(const std::vector<PlotPage>& pages, const QString& file,
              const RenderOptions& options, QString* error);

// The pages onto a printer (or any paged device) already set up, each on a
// sheet of its own size at true scale. False when nothing could be painted.
bool PaintPages(QPagedPaintDevice& device, double dotsPerMm, const std::vector<const PlotPage*>& pages,
                const RenderOptions& options);

// "out.png" for a single page; "out-000.png", "out-001.png", ... for several.
QString PageFileName(const QString& base, int index, int count);

}  // namespace drevik
