// Draws report pages with QPainter on a fixed character grid: every byte of a
// line is one half-width cell, a two-byte character takes two. Box glyphs are
// drawn as light or heavy strokes through their two cells, so the table's
// rules join whatever font is installed; other characters are drawn centred
// in their cells. On screen, into a PNG image, into a PDF or on a printer.
#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "siblings/viewquor/Pagination.h"

class QPainter;
class QPagedPaintDevice;

namespace viewquor {

// The strokes of a box glyph: 0 none, 1 light, 2 heavy, from the glyph's
// centre to the top, bottom, left and right edge of its two cells.
struct BoxArms {
  uint8_t up = 0, down = 0, left = 0, right = 0;
};
// The arms of a box-drawing character (U+2500 .. U+254B), or nothing.
std::optional<BoxArms> BoxGlyphArms(char32_t codePoint);

// The rectangle (millimetres on the paper) of `count` cells of a grid row.
QRectF CellRect(const PageGeometry& g, int row, int column, int count);

// Paints page `index` of the document: white paper, the band above the grid
// (data title, date line, page number) and the lines. `scale` is device units
// per millimetre, `origin` where the paper's corner goes.
void PaintPage(QPainter& painter, const Document& doc, int index, double scale, QPointF origin = {});

QImage RenderPageImage(const Document& doc, int index, double pixelsPerMm);
bool WritePng(const Document& doc, int index, const QString& file, double pixelsPerMm, QString* error);

// Every page of every document into one PDF, each on its own paper size.
bool WritePdf(const std::vector<Document>& docs, const QString& file, QString* error);
// The same onto a printer (or any paged device) already set up.
bool PaintDocuments(QPagedPaintDevice& device, double dotsPerMm, const std::vector<Document>& docs);

// "out.png" for one page; "out-000.png", "out-001.png", ... for several.
QString PageFileName(const QString& base, int index, int count);

}  // namespace viewquor
