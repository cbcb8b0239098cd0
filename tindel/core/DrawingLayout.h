// Drawing layout (UiMode 300): the frame of the section drawing shown on the
// section view, placed with the mouse (pick state 301), and the end of the
// mode. The outlines are drawn with the view's exclusive-or pen, so drawing
// them twice removes them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tindel/core/SectionDocument.h"
#include "tindel/core/SectionPick.h"
#include "tindel/core/SectionView.h"

namespace tindel {

// Pick state of the frame placing.
constexpr int32_t kPickFrameCentre = 301;

extern const char* const kPromptFrameCentre;  // "作図する図枠の中心をマウス(左)で..."

class DrawingLayout {
 public:
  // Registers pick state 301 and the view's outline overlay.
  DrawingLayout(SectionDocument& doc, SectionViewRenderer& view, PickController& picks,
                std::function<void(const std::string&)> setPrompt);

  // False (nothing changes) when there is no section to draw.
  bool BeginMode();
  // Ends the mode; a frame placing in progress ends with it.
  void EndMode();

  // 作図枠配置: each left click then places the frame; any other button ends.
  void StartFramePlacing();
  // A left click in state 301: removes the outlines, moves the frame centre
  // to the clicked point snapped to half the grid interval, marks the
  // document modified and draws the outlines again. Returns 0.
  int PlaceDrawingFrame(int32_t x, int32_t y);
  // Ends the placing: state 0 and the default prompt.
  void CancelFramePlacing();

  // The frame, the station-name box and the legend box, with the XOR pen.
  void DrawFrameOutlines();

 private:
  SectionDocument& doc_;
  SectionViewRenderer& view_;
  PickController& picks_;
  std::function<void(const std::string&)> setPrompt_;
};

}  // namespace tindel
