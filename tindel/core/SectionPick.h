// The mouse on the section view: the pick state (PickState) that routes each
// click, the rubber band of the rectangle zoom, and the pop-up menu of the
// main window's mode when no pick takes a right click.
//
// The zoom states are built in; the editing modes register their own states:
//
//   picks.RegisterState(201, PickStateHandler{.Left = ..., .Other = ...});
//
// A state without a handler for a button does nothing with it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "tindel/core/EditorModes.h"
#include "tindel/core/SectionView.h"

namespace tindel {

enum class MouseButton { Left, Right, Middle };

// Pick states of the rectangle zoom.
enum PickStateValue : int32_t {
  kPickNone = 0,
  kPickZoomInFirst = 101,
  kPickZoomInSecond = 102,
  kPickZoomOutFirst = 111,
  kPickZoomOutSecond = 112,
};

// The prompt shown whenever no pick is in progress.
extern const char* const kDefaultPrompt;  // "マウス(右)でポップアップメニューが表示されます。"

struct PickStateHandler {
  std::function<void(int32_t x, int32_t y)> Left;
  std::function<void(int32_t x, int32_t y)> Other;  // right or middle
};

class PickController {
 public:
  // setPrompt shows a text in the main window's prompt line.
  PickController(SectionViewRenderer& view, const EditorState& editor,
                 std::function<void(const std::string&)> setPrompt);

  int32_t PickState = kPickNone;
  PickRect Rect;

  void RegisterState(int32_t state, PickStateHandler handler);

  // The mouse-down dispatcher. Returns the pop-up menu to open at the click
  // (a right click that no pick state takes), or null.
  const char* MouseDown(MouseButton button, int32_t x, int32_t y);
  // A mouse move: drags the rubber band in the second-corner states.
  void MouseMove(int32_t x, int32_t y);

  // 領域拡大 / 領域縮小: wait for the first corner.
  void StartZoomRectangle(bool zoomIn);
  void BeginZoomRectangle(int32_t x, int32_t y);
  // False when the rectangle gives no usable view: the click is ignored and
  // the rubber band stays for another second corner.
  bool FinishZoomRectangle(int32_t x, int32_t y);
  void StepBackZoomRectangle();
  // State 0 and the default prompt.
  void ResetPickState();

 private:
  bool ZoomingIn() const { return PickState == kPickZoomInFirst || PickState == kPickZoomInSecond; }
  void DrawBand() { view_.DrawXorRectangle(Rect.X1, Rect.Y1, Rect.X2, Rect.Y2); }

  SectionViewRenderer& view_;
  const EditorState& editor_;
  std::function<void(const std::string&)> setPrompt_;
  std::map<int32_t, PickStateHandler> handlers_;
};

}  // namespace tindel
