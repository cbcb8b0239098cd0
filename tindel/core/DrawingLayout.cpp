/*
 * Drives the drawing layout mode: it hooks the frame placing into the pick controller and the
 * frame overlay into the view. Clicks in pick state 301 reach PlaceDrawingFrame or
 * CancelFramePlacing, and BeginMode and EndMode reset the pick state around them. The outlines are
 * XOR-drawn, so each change erases them before it draws them again.
 */
#include "tindel/core/DrawingLayout.h"

#include "tindel/core/SectionDrawing.h"

namespace tindel {

const char* const kPromptFrameCentre = "作図する図枠の中心をマウス(左)で指定してください。マウス(右)：終了";

DrawingLayout::DrawingLayout(SectionDocument& doc, SectionViewRenderer& view, PickController& picks,
                             std::function<void(const std::string&)> setPrompt)
    : doc_(doc), view_(view), picks_(picks), setPrompt_(std::move(setPrompt)) {
  // The first handler takes the placing click and the second takes any other button.
  picks_.RegisterState(kPickFrameCentre, {[this](int32_t x, int32_t y) { PlaceDrawingFrame(x, y); },
                                          [this](int32_t, int32_t) { CancelFramePlacing(); }});
  view_.DrawFrameOutlines = [this] { DrawFrameOutlines(); };
}

bool DrawingLayout::BeginMode() {
  // A working copy of a deleted section is no section to draw.
  if (doc_.SectionList.CrossSectionCount <= 0 || !doc_.Section(doc_.SectionList.CurrentSectionIndex)) return false;
  picks_.ResetPickState();
  doc_.SectionEdited = 0;
  return true;
}

void DrawingLayout::EndMode() {
  doc_.SectionEdited = 0;
  // A placing left running would place the frame at the next click outside the mode.
  picks_.ResetPickState();
}

void DrawingLayout::StartFramePlacing() {
  picks_.PickState = kPickFrameCentre;
  setPrompt_(kPromptFrameCentre);
}

void DrawingLayout::CancelFramePlacing() { picks_.ResetPickState(); }

int DrawingLayout::PlaceDrawingFrame(int32_t x, int32_t y) {
  // Without a usable view transform a pixel has no position on the section, so nothing moves.
  if (!ViewTransformUsable(doc_.View)) return 0;
  // Erases the old outlines while the centre is still the old one; drawing them after the move
  // would leave them on screen.
  DrawFrameOutlines();
  DrawingSettings& d = doc_.Drawing;
  d.FrameCentreL = SnapFrameCentre(OffsetOfPixel(doc_.View, x), d.GridL, d.HorizontalScale);
  d.FrameCentreH = SnapFrameCentre(HeightOfPixel(doc_.View, y), d.GridH, d.VerticalScale);
  doc_.DocumentModified = 1;
  DrawFrameOutlines();
  return 0;
}

void DrawingLayout::DrawFrameOutlines() {
  for (const PixelRect& r : FrameOutlineRects(doc_)) view_.DrawXorRectangle(r.X1, r.Y1, r.X2, r.Y2);
}

}  // namespace tindel
