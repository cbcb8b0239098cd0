// Where the controls of the main window stand for a window of a given outer
// size: the plan view and the scroll bars grow with the window, the rulers
// follow the plan view, and the read-out row stays near the bottom.
#pragma once

#include <cstdint>

namespace brasko {

struct ControlRect {
  int32_t left = 0, top = 0, width = 0, height = 0;
  bool operator==(const ControlRect&) const = default;
};

struct MainWindowLayout {
  ControlRect Panel1;      // tool bar
  ControlRect Image1;      // plan view
  ControlRect Image2;      // ruler above the plan view
  ControlRect Image3;      // ruler left of the plan view
  ControlRect ScrollBar1;  // vertical
  ControlRect ScrollBar2;  // horizontal
  ControlRect Lbl_ZK, Lbl_XI, Edt_XI, Lbl_YJ, Edt_YJ, Lbl_Msg;  // read-out row
  ControlRect Btn_Zahyo;
};

// Width and height of the window frame around the client area: the outer
// size is the client size plus these (borders, caption and menu bar).
constexpr int32_t kFrameExtraWidth = 8;
constexpr int32_t kFrameExtraHeight = 46;
// The design size of the window.
constexpr int32_t kDesignWidth = 800;
constexpr int32_t kDesignHeight = 600;

// The layout for the outer window size w x h. Sizes never drop below 1.
MainWindowLayout LayoutMainWindow(int32_t w, int32_t h);

}  // namespace brasko
