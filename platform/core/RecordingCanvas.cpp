/*
 * Records each drawing call as a CanvasOp that keeps the pen, brush and font current at that
 * moment, and draws nothing. SetPixel also keeps the colour in a map for Pixel to read back. OpsOf
 * and Texts filter the record in call order, so a test can check what a renderer drew.
 */
#include "platform/core/RecordingCanvas.h"

namespace platform {

const char* ToString(CanvasOp::Kind kind) {
  switch (kind) {
    case CanvasOp::Kind::MoveTo: return "MoveTo";
    case CanvasOp::Kind::Line: return "Line";
    case CanvasOp::Kind::Polyline: return "Polyline";
    case CanvasOp::Kind::Polygon: return "Polygon";
    case CanvasOp::Kind::Rectangle: return "Rectangle";
    case CanvasOp::Kind::FillRect: return "FillRect";
    case CanvasOp::Kind::Ellipse: return "Ellipse";
    case CanvasOp::Kind::SetPixel: return "SetPixel";
    case CanvasOp::Kind::TextOut: return "TextOut";
  }
  // Reached only for a value outside the enumerators, such as an integer cast to Kind.
  return "?";
}

// Copies the current pen, brush and font, so changing them later leaves earlier ops as they were.
// It returns the new last element so the caller can set colour or text. That reference stays valid
// only until the next push_back, which may reallocate the vector.
CanvasOp& RecordingCanvas::Add(CanvasOp::Kind kind, std::vector<Point> points) {
  CanvasOp op;
  op.kind = kind;
  op.points = std::move(points);
  op.pen = pen;
  op.brush = brush;
  op.font = font;
  ops_.push_back(std::move(op));
  return ops_.back();
}

void RecordingCanvas::OnMoveTo(Point p) { Add(CanvasOp::Kind::MoveTo, {p}); }
void RecordingCanvas::DrawLine(Point from, Point to) { Add(CanvasOp::Kind::Line, {from, to}); }

void RecordingCanvas::Polyline(std::span<const Point> points) {
  Add(CanvasOp::Kind::Polyline, {points.begin(), points.end()});
}
void RecordingCanvas::Polygon(std::span<const Point> points) {
  Add(CanvasOp::Kind::Polygon, {points.begin(), points.end()});
}
// The two corners are stored exactly as given, not reordered, so Rectangle(10, 20, 5, 8) records
// (10, 20) and (5, 8).
void RecordingCanvas::Rectangle(int left, int top, int right, int bottom) {
  Add(CanvasOp::Kind::Rectangle, {{left, top}, {right, bottom}});
}
void RecordingCanvas::FillRect(int left, int top, int right, int bottom) {
  Add(CanvasOp::Kind::FillRect, {{left, top}, {right, bottom}});
}
void RecordingCanvas::Ellipse(int left, int top, int right, int bottom) {
  Add(CanvasOp::Kind::Ellipse, {{left, top}, {right, bottom}});
}

void RecordingCanvas::SetPixel(int x, int y, TColor color) {
  // Both the op and the pixel map are written. ClearOps empties only ops_, so Pixel still returns
  // colours set before it.
  Add(CanvasOp::Kind::SetPixel, {{x, y}}).color = color;
  pixels_[{x, y}] = color;
}

TColor RecordingCanvas::Pixel(int x, int y) const {
  auto it = pixels_.find({x, y});
  // A point never set reads as clBlack, the same value an explicit black SetPixel would give.
  return it == pixels_.end() ? clBlack : it->second;
}

void RecordingCanvas::TextOut(int x, int y, std::string_view utf8) {
  Add(CanvasOp::Kind::TextOut, {{x, y}}).text = std::string(utf8);
}

// Width follows only the font height, so it changes when the font height changes.
int RecordingCanvas::TextWidth(std::string_view utf8) const { return FixedPitchTextWidth(utf8, font.height); }
int RecordingCanvas::TextHeight(std::string_view) const { return font.height; }

// Returns copies, which stay valid after later drawing or ClearOps.
std::vector<CanvasOp> RecordingCanvas::OpsOf(CanvasOp::Kind kind) const {
  std::vector<CanvasOp> out;
  for (const CanvasOp& op : ops_)
    if (op.kind == kind) out.push_back(op);
  return out;
}

std::vector<std::string> RecordingCanvas::Texts() const {
  std::vector<std::string> out;
  for (const CanvasOp& op : ops_)
    if (op.kind == CanvasOp::Kind::TextOut) out.push_back(op.text);
  return out;
}

}  // namespace platform
