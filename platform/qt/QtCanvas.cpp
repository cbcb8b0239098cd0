#include "platform/qt/QtCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Memory.h"

namespace platform {
namespace {

// Text taller than this cannot be read on any canvas; it is measured but not drawn.
constexpr int kMaxGlyphHeight = 4096;
// Texts whose glyphs are kept; beyond this the cache starts again.
constexpr std::size_t kMaxCachedTexts = 20000;

QString ToQString(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace

QFont MakeQFont(std::string_view faceName, int pixelSize, bool bold) {
  QFont f;
  f.setFamilies({QString::fromStdString(StandInFontFamily(faceName)), QStringLiteral("IPAGothic")});
  f.setPixelSize(std::max(1, pixelSize));
  f.setBold(bold);
  return f;
}

const QFont& QtTextEngine::QtFontFor(const Font& font) {
  const int height = std::max(1, font.height);
  auto key = std::make_tuple(font.name, height, font.bold);
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second;
  // The Japanese system faces have no internal leading: their em is the
  // whole cell, so the cell height is the pixel size.
  QFont f = MakeQFont(font.name, height, font.bold);
  f.setStyleStrategy(QFont::NoAntialias);
  return cache_.emplace(key, f).first->second;
}

int QtTextEngine::Baseline(const Font& font) {
  // The stand-in faces reach a little above and below their em; put the
  // baseline where it divides the cell as ascent divides ascent + descent.
  QFontMetrics fm(QtFontFor(font));
  const int cell = fm.ascent() + fm.descent();
  const int height = std::max(1, font.height);
  return cell > 0 ? static_cast<int>(std::lround(height * static_cast<double>(fm.ascent()) / cell)) : height;
}

int QtTextEngine::Width(const Font& font, std::string_view utf8) {
  return QFontMetrics(QtFontFor(font)).horizontalAdvance(ToQString(utf8));
}

int QtTextEngine::Height(const Font& font, std::string_view) { return std::max(1, font.height); }

void QtTextEngine::Rasterize(const Font& font, int x, int y, std::string_view utf8, std::vector<Point>& out) {
  if (utf8.empty() || font.height > kMaxGlyphHeight) return;
  const std::vector<Point>& glyphs = GlyphsAtOrigin(font, utf8);
  out.reserve(out.size() + glyphs.size());
  for (const Point& p : glyphs) out.push_back({x + p.x, y + p.y});
}

const std::vector<Point>& QtTextEngine::GlyphsAtOrigin(const Font& font, std::string_view utf8) {
  GlyphKey key{font.name, std::max(1, font.height), font.bold, font.angle, std::string(utf8)};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  if (glyphs_.size() >= kMaxCachedTexts) glyphs_.clear();
  std::vector<Point>& out = glyphs_[key];
  const int x = 0, y = 0;
  const QFont& qf = QtFontFor(font);
  QFontMetrics fm(qf);
  const QString text = ToQString(utf8);
  const double w = fm.horizontalAdvance(text);
  const double h = Height(font, utf8);
  const double a = font.angle / 10.0 * std::numbers::pi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  // Bounding box of the turned cell around (x, y), widened for overhangs.
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (auto [u, v] : {std::pair{w, 0.0}, std::pair{w, h}, std::pair{0.0, h}}) {
    const double px = u * c + v * s, py = -u * s + v * c;
    minX = std::min(minX, px), maxX = std::max(maxX, px);
    minY = std::min(minY, py), maxY = std::max(maxY, py);
  }
  const int pad = static_cast<int>(h / 2) + 2;
  const int ox = static_cast<int>(std::floor(minX)) - pad, oy = static_cast<int>(std::floor(minY)) - pad;
  const int bw = static_cast<int>(std::ceil(maxX)) + pad - ox, bh = static_cast<int>(std::ceil(maxY)) + pad - oy;
  QImage mask(bw, bh, QImage::Format_ARGB32_Premultiplied);
  mask.fill(Qt::transparent);
  {
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(qf);
    p.setPen(QColor(255, 255, 255));
    p.translate(-ox, -oy);
    p.rotate(-font.angle / 10.0);
    p.drawText(QPointF(0, Baseline(font)), text);
  }
  for (int j = 0; j < bh; ++j) {
    const QRgb* row = reinterpret_cast<const QRgb*>(mask.constScanLine(j));
    for (int i = 0; i < bw; ++i)
      if (qAlpha(row[i]) >= 128) out.push_back({x + ox + i, y + oy + j});
  }
  return out;
}

QtCanvas::QtCanvas(int width, int height, TColor fill) : RasterCanvas(0, 0) {
  SetTextEngine(&engine_);
  QtCanvas::Resize(width, height, fill);
}

void QtCanvas::Resize(int width, int height, TColor fill) {
  image_ = QImage();
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  fill_ = fill;
  pixelsMade_ = false;
}

void QtCanvas::MakePixels() const {
  if (pixelsMade_) return;
  pixelsMade_ = true;
  image_ = QImage(width_, height_, QImage::Format_RGB32);
  if (image_.isNull()) {
    width_ = height_ = 0;  // the memory was not there: an empty canvas, as it reads
    return;
  }
  // Fresh memory written whole at once: backed in one step, not a page
  // fault per 4 KiB.
  PrepareForWriting(image_.bits(), std::size_t(image_.sizeInBytes()));
  const std::uint32_t pixel = qRgb(RedOf(fill_), GreenOf(fill_), BlueOf(fill_));
  for (int y = 0; y < image_.height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(image_.scanLine(y));
    std::fill(row, row + image_.width(), pixel);
  }
}

RasterCanvas::Surface QtCanvas::MutableSurface() {
  MakePixels();
  if (image_.isNull()) return {};
  uchar* bits = image_.bits();  // detaches from any copy being shown
  return Surface{reinterpret_cast<std::uint32_t*>(bits), image_.width(), image_.height(),
                 static_cast<int>(image_.bytesPerLine() / 4)};
}

RasterCanvas::ConstSurfaceView QtCanvas::ConstSurface() const {
  MakePixels();
  if (image_.isNull()) return {};
  return ConstSurfaceView{reinterpret_cast<const std::uint32_t*>(image_.constBits()), image_.width(),
                          image_.height(), static_cast<int>(image_.bytesPerLine() / 4)};
}

}  // namespace platform
