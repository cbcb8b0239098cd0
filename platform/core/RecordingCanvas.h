// A canvas that draws nothing and remembers every call with the drawing
// state it was made under, so tests can check what a renderer drew.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Canvas.h"

namespace platform {

struct CanvasOp {
  enum class Kind { MoveTo, Line, Polyline, Polygon, Rectangle, FillRect, Ellipse, SetPixel, TextOut };
  Kind kind = Kind::MoveTo;
  // MoveTo: the point; Line: from, to; Polyline/Polygon: the points;
  // Rectangle/FillRect/Ellipse: (left, top), (right, bottom); SetPixel and
  // TextOut: the point.
  std::vector<Point> points;
  Pen pen;
  Brush brush;
  Font font;
  TColor color = clBlack;  // SetPixel
  std::string text;        // TextOut (UTF-8)
};

const char* ToString(CanvasOp::Kind kind);

class RecordingCanvas : public Canvas {
 public:
  explicit RecordingCanvas(int width = 1600, int height = 1200) : width_(width), height_(height) {}

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Resize(int width, int height) { width_ = width, height_ = height; }

  void Polyline(std::span<const Point> points) override;
  void Polygon(std::span<const Point> points) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void FillRect(int left, int top, int right, int bottom) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void SetPixel(int x, int y, TColor color) override;
  // The last colour set at (x, y), black where nothing was set.
  TColor Pixel(int x, int y) const override;
  void TextOut(int x, int y, std::string_view utf8) override;
  // Measured with FixedPitchTextWidth and the font height.
  int TextWidth(std::string_view utf8) const override;
  int TextHeight(std::string_view utf8) const override;

  const std::vector<CanvasOp>& ops() const { return ops_; }
  // The calls of one kind, in order.
  std::vector<CanvasOp> OpsOf(CanvasOp::Kind kind) const;
  // The texts of every TextOut, in order.
  std::vector<std::string> Texts() const;
  // Forgets the recorded calls (the drawing state stays).
  void ClearOps() { ops_.clear(); }

 protected:
  void DrawLine(Point from, Point to) override;
  void OnMoveTo(Point p) override;

 private:
  CanvasOp& Add(CanvasOp::Kind kind, std::vector<Point> points);

  int width_;
  int height_;
  std::vector<CanvasOp> ops_;
  std::map<std::pair<int, int>, TColor> pixels_;
};

}  // namespace platform
