/*
 * Places the main window's controls at fixed offsets from the outer window size, clamping every
 * width and height to at least 1.
 */
#include "tindel/core/EditorLayout.h"

#include <algorithm>

namespace tindel {

namespace {

EditorRect Rect(int32_t left, int32_t top, int32_t width, int32_t height) {
  return EditorRect{left, top, std::max(width, 1), std::max(height, 1)};
}

}  // namespace

// At the design size 800 x 604, Image1 is 772 x 484 at top 36 and ScrollBar1 stands at 520.
EditorWindowLayout LayoutEditorWindow(int32_t w, int32_t h) {
  constexpr int32_t kBar = 16;
  constexpr int32_t kPanel = 20;
  const int32_t top = kEditorToolBarHeight;
  EditorWindowLayout l;
  l.Panel1 = Rect(0, 0, w - 10, top);
  l.Image1 = Rect(0, top, w - 28, h - 120);
  l.ScrollBar1 = Rect(0, h - 84, w - 30, kBar);
  l.ScrollBar2 = Rect(w - 28, top, kBar, h - 120);
  l.Panel2 = Rect(w - 152, h - 66, 144, kPanel);
  l.Panel3 = Rect(0, h - 66, w - 160, kPanel);
  return l;
}

}  // namespace tindel
