// The label layout of the open drawing dialog: where each item of a drawing
// is written around its grid point, mesh, block or haul arrow, in layout
// units of 1 % of a mesh (1 % of a block in the block drawings), measured
// from the reference corner to the right (x) and downwards (y).
//
// One LayoutModel belongs to each open drawing dialog; the preview
// (LayoutPreview.h), the mouse handling below and the plot writers of that
// dialog all read it. Headings and samples are CP932 bytes, as the plot
// files hold them: every placement counts bytes (a full-width character is 2).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace brasko {

struct LayoutSlot {
  int32_t on = 0;       // 1 when the item is ticked for drawing
  int32_t x = 0;        // centre of the item, layout units to the right
  int32_t y = 0;        // the same downwards
  std::string heading;  // CP932: the item's name (見出し, legends)
  std::string sample;   // CP932: a sample value (データ)
  int32_t width = 0;    // half the field's width: character size × digits / 2
};

struct LayoutParams {
  int32_t slotCount = 0;
  int32_t charSize = 0;      // text height in layout units
  int32_t selected = -1;     // the slot picked for moving, -1 none
  int32_t digits = 0;        // field width of a value in half-width characters
  int32_t displayForm = 0;   // 0 見出し, 1 データ
};

// The page geometry of the inter-block haul table dialog, kept with the
// layout while that dialog is open.
struct HaulTableGeometry {
  std::array<int32_t, 19> values{};
};

struct LayoutModel {
  static constexpr int kSlotCapacity = 32;

  std::array<LayoutSlot, kSlotCapacity> slotTable{};
  LayoutParams params;
  HaulTableGeometry haulTable;
  int32_t KhvDrawForm = 0;  // the volume-calculation drawing's form (values at or around the point)

  // Starts a layout for a dialog of `slotCount` slots: nothing selected,
  // 見出し, on flags and texts cleared, positions kept.
  void Reset(int32_t slotCount, int32_t charSize, int32_t digits);
  // Every slot's width := character size × digits / 2 (truncated).
  void ApplyWidths();
  // Slot i when i names a slot in use, else nullptr.
  LayoutSlot* Slot(int i);
  const LayoutSlot* Slot(int i) const;
};

// The layout unit of a preview pixel: (pixel − 38) / 4, truncated towards
// zero (so 37 gives 0 and 34 gives −1).
int32_t LayoutUnitOfPixel(int32_t pixel);

enum class LayoutButton { Left, Right, Other };

// A mouse press on the preview at pixel (X, Y). Right: nothing selected.
// Left with nothing selected: selects the ticked slot nearest to the layout
// point (the lowest slot among equals; none when no slot is ticked). Left
// with a slot selected: moves that slot there, and it stays selected.
// Returns the selected slot afterwards (-1 none). The search covers the
// slots below `pickable` only, all of them when it is negative (a drawing
// whose other slots stand at fixed places).
int32_t LayoutMouseDown(LayoutModel& m, LayoutButton button, int32_t X, int32_t Y, int32_t pickable = -1);

// The item combo chose `index`: when it names a ticked slot below the slot
// count, that slot becomes the selected one and true is returned; otherwise
// nothing changes.
bool SelectLayoutSlot(LayoutModel& m, int index);

}  // namespace brasko
