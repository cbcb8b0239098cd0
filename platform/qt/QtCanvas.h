// The canvas of the windows: a RasterCanvas whose pixels live in a QImage
// that outlives paint events, with glyphs from the installed fonts. Draw into
// it at any time; a CanvasWidget (or any paint handler) shows image().
#pragma once

#include <QFont>
#include <QImage>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/RasterCanvas.h"

namespace platform {

// Shapes text with Qt fonts, without antialiasing, so that text pixels have
// exactly the font colour. Font height is the cell height, which for the
// Japanese system faces is also their em: "ＭＳゴシック" of height 10 has
// ten-pixel kanji and five-pixel digits.
class QtTextEngine : public TextEngine {
 public:
  int Width(const Font& font, std::string_view utf8) override;
  int Height(const Font& font, std::string_view utf8) override;
  void Rasterize(const Font& font, int x, int y, std::string_view utf8, std::vector<Point>& out) override;

  // The Qt font for a canvas font (cached).
  const QFont& QtFontFor(const Font& font);

 private:
  int Baseline(const Font& font);
  // The glyph pixels of one text drawn at (0, 0), by face, height, weight,
  // angle and text: the plan view writes the same numbers at every redraw.
  using GlyphKey = std::tuple<std::string, int, bool, int, std::string>;
  const std::vector<Point>& GlyphsAtOrigin(const Font& font, std::string_view utf8);
  std::map<std::tuple<std::string, int, bool>, QFont> cache_;
  std::map<GlyphKey, std::vector<Point>> glyphs_;
};

// A QFont for a Windows face name and a pixel height, for the controls of the
// forms ("ＭＳ ゴシック" 16 px bold).
QFont MakeQFont(std::string_view faceName, int pixelSize, bool bold = false);

class QtCanvas : public RasterCanvas {
 public:
  explicit QtCanvas(int width = 0, int height = 0, TColor fill = clBlack);

  // The pixels of a new size are made when they are first drawn or read:
  // a canvas resized again before that (a window laid out at its own size
  // after its design size) never fills the size it did not keep.
  void Resize(int width, int height, TColor fill = clBlack) override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  const QImage& image() const {
    MakePixels();
    return image_;
  }

 protected:
  Surface MutableSurface() override;
  ConstSurfaceView ConstSurface() const override;

 private:
  void MakePixels() const;

  mutable QImage image_;
  mutable int width_ = 0;
  mutable int height_ = 0;
  TColor fill_ = clBlack;
  mutable bool pixelsMade_ = true;
  QtTextEngine engine_;
};

}  // namespace platform
