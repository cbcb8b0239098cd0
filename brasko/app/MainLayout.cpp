/*
 * Computes fixed-offset rectangles of the main window's controls from its outer size, clamping
 * every width and height to at least 1.
 */
#include "brasko/app/MainLayout.h"

#include <algorithm>

namespace brasko {

namespace {

ControlRect Rect(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Example: at w 50, Image1's width 50 - 80 = -30 becomes 1.
  return ControlRect{left, top, std::max(width, 1), std::max(height, 1)};
}

}  // namespace

MainWindowLayout LayoutMainWindow(int32_t w, int32_t h) {
  constexpr int32_t kBarThickness = 16;
  constexpr int32_t kRowHeight = 21;
  MainWindowLayout l;
  l.Panel1 = Rect(0, 0, w - 30, 37);
  l.Image1 = Rect(36, 56, w - 80, h - 180);
  l.Image2 = Rect(36, 40, w - 50, 13);
  l.Image3 = Rect(0, 56, 33, h - 160);
  l.ScrollBar1 = Rect(w - 39, 56, kBarThickness, h - 180);
  l.ScrollBar2 = Rect(36, h - 121, w - 80, kBarThickness);
  // Example: h 600 gives row 508. Labels sit 3 lower and 3 shorter than the edits, and at w 800
  // Lbl_Msg ends at 694, 8 before Btn_Zahyo.
  const int32_t row = h - 92;
  l.Lbl_ZK = Rect(6, row + 3, 52, kRowHeight - 3);
  l.Lbl_XI = Rect(60, row + 3, 10, kRowHeight - 3);
  l.Edt_XI = Rect(71, row, 78, kRowHeight);
  l.Lbl_YJ = Rect(158, row + 3, 12, kRowHeight - 3);
  l.Edt_YJ = Rect(171, row, 78, kRowHeight);
  l.Btn_Zahyo = Rect(w - 98, h - 96, 75, 25);
  l.Lbl_Msg = Rect(266, row + 3, w - 98 - 8 - 266, kRowHeight - 3);
  return l;
}

}  // namespace brasko
