// Where the controls of the editor's main window stand for a window of a
// given outer size: the section view and its scroll bars grow with the
// window, the prompt line and the read-out stay at the bottom.
#pragma once

#include <cstdint>

namespace tindel {

struct EditorRect {
  int32_t Left = 0, Top = 0, Width = 1, Height = 1;
  friend bool operator==(const EditorRect&, const EditorRect&) = default;
};

struct EditorWindowLayout {
  EditorRect Panel1;      // tool bar
  EditorRect Image1;      // section view
  EditorRect ScrollBar1;  // horizontal, under the view
  EditorRect ScrollBar2;  // vertical, right of the view
  EditorRect Panel2;      // cursor read-out
  EditorRect Panel3;      // prompt line
};

// Frame around the client area (borders, caption, menu bar) and the design
// size of the window.
constexpr int32_t kEditorFrameWidth = 8;
constexpr int32_t kEditorFrameHeight = 46;
constexpr int32_t kEditorDesignWidth = 800;
constexpr int32_t kEditorDesignHeight = 604;
constexpr int32_t kEditorToolBarHeight = 36;

// The layout for the outer window size w x h, in client coordinates. Sizes
// never drop below 1.
EditorWindowLayout LayoutEditorWindow(int32_t w, int32_t h);

}  // namespace tindel
