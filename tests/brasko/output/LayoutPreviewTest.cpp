// The label layout: picking and moving slots with the mouse, the combo, and
// the preview display list on the cases a user sees.
#include "brasko/output/LayoutPreview.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "brasko/output/DrawingLayout.h"
#include "platform/core/Cp932.h"

namespace brasko {
namespace {

using Kind = PreviewItem::Kind;

// Three ticked slots of size 10 and 8 digits, at layout points (50, 50), (20, 10) and (80, 90).
LayoutModel ThreeSlots() {
  LayoutModel m;
  m.Reset(3, 10, 8);
  const int xy[3][2] = {{50, 50}, {20, 10}, {80, 90}};
  for (int i = 0; i < 3; ++i) {
    m.slotTable[static_cast<std::size_t>(i)].on = 1;
    m.slotTable[static_cast<std::size_t>(i)].x = xy[i][0];
    m.slotTable[static_cast<std::size_t>(i)].y = xy[i][1];
    m.slotTable[static_cast<std::size_t>(i)].heading = platform::ToCp932("土    砂");
    m.slotTable[static_cast<std::size_t>(i)].sample = "999999.00";
  }
  return m;
}

// Keeps the items of one kind and one slot in their drawing order.
std::vector<PreviewItem> Of(const std::vector<PreviewItem>& items, Kind kind, int slot) {
  std::vector<PreviewItem> out;
  std::copy_if(items.begin(), items.end(), std::back_inserter(out),
               [&](const PreviewItem& it) { return it.kind == kind && it.slot == slot; });
  return out;
}

TEST(LayoutMouse, PixelToLayoutUnitTruncatesTowardsZero) {
  struct Case {
    int pixel, unit;
  };
  // The cases fit (pixel − 38) / 4 truncated towards zero. Pixel 0 gives −9.5 → −9, pixel 34 gives
  // −1.5 → −1, and pixel 440 gives 100.5 → 100.
  for (const Case& c : {Case{37, 0}, Case{34, -1}, Case{38, 0}, Case{41, 0}, Case{42, 1}, Case{440, 100},
                        Case{0, -9}}) {
    EXPECT_EQ(LayoutUnitOfPixel(c.pixel), c.unit) << c.pixel;
  }
}

TEST(LayoutMouse, RightThenLeftSelectsTheNearestAndTheNextLeftMovesIt) {
  LayoutModel m = ThreeSlots();
  m.params.selected = 2;
  // A right click clears the selection and returns −1, even though slot 2 was selected.
  EXPECT_EQ(LayoutMouseDown(m, LayoutButton::Right, 300, 300), -1);
  // (120, 78) is the layout point (20, 10): slot 1, nothing moves.
  EXPECT_EQ(LayoutMouseDown(m, LayoutButton::Left, 120, 78), 1);
  EXPECT_EQ(m.slotTable[1].x, 20);
  EXPECT_EQ(m.slotTable[1].y, 10);
  // With slot 1 selected, a left click moves it instead of picking. Pixel (200, 200) is layout
  // point (40, 40).
  EXPECT_EQ(LayoutMouseDown(m, LayoutButton::Left, 200, 200), 1);
  EXPECT_EQ(m.slotTable[1].x, 40);
  EXPECT_EQ(m.slotTable[1].y, 40);
  // It stays selected: the next left click moves it again.
  EXPECT_EQ(LayoutMouseDown(m, LayoutButton::Left, 38, 38), 1);
  EXPECT_EQ(m.slotTable[1].x, 0);
}

TEST(LayoutMouse, PickSkipsUntickedSlotsAndPrefersTheLowestAmongEquals) {
  LayoutModel m = ThreeSlots();
  m.slotTable[1].on = 0;
  // Slot 1 is unticked, so the pick at its point falls to slot 0 at (50, 50), which is nearer than
  // slot 2 at (80, 90).
  EXPECT_EQ(LayoutMouseDown(m, LayoutButton::Left, 120, 78), 0);
  // Clears the selection; otherwise the next left click would move slot 0 instead of picking.
  LayoutMouseDown(m, LayoutButton::Right, 0, 0);
  m.slotTable[1].on = 1;
  m.slotTable[1].x = m.slotTable[0].x;
  m.slotTable[1].y = m.slotTable[0].y;
  // Pixel (238, 238) is (50, 50), shared by slots 0 and 1; the lower index wins.
  EXPECT_EQ(LayoutMouseDown(m, LayoutButton::Left, 238, 238), 0);
  LayoutMouseDown(m, LayoutButton::Right, 0, 0);
  for (LayoutSlot& s : m.slotTable) s.on = 0;
  EXPECT_EQ(LayoutMouseDown(m, LayoutButton::Left, 238, 238), -1);
}

TEST(LayoutMouse, ComboSelectsOnlyATickedSlotInUse) {
  LayoutModel m = ThreeSlots();
  m.slotTable[2].on = 0;
  EXPECT_TRUE(SelectLayoutSlot(m, 1));
  EXPECT_EQ(m.params.selected, 1);
  // Index 2 is unticked, 3 is past the three slots of Reset, and −1 is out of range. Each is
  // refused and leaves slot 1 selected.
  for (int index : {2, 3, -1}) {
    EXPECT_FALSE(SelectLayoutSlot(m, index)) << index;
    EXPECT_EQ(m.params.selected, 1);
  }
}

TEST(LayoutPreview, SlotBoxesAtTheirPlaceAndOfTheirSize) {
  LayoutModel m = ThreeSlots();
  m.slotTable[0].x = m.slotTable[0].y = 0;
  m.slotTable[2].x = m.slotTable[2].y = 100;
  m.ApplyWidths();
  const auto items = DrawLayoutPreview(m, kPreviewVolume);
  // Size 10 and 8 digits: 160 × 40 pixels, centred on (40, 40) and (440, 440).
  const auto corner = Of(items, Kind::Rect, 0);
  ASSERT_EQ(corner.size(), 1u);
  // Layout unit u maps to pixel 40 + 4u, so unit 0 centres the box on pixel 40. The box is 160
  // wide and 40 high, giving −40 to 120 and 20 to 60.
  EXPECT_EQ(std::tie(corner[0].x1, corner[0].y1, corner[0].x2, corner[0].y2), std::make_tuple(-40, 20, 120, 60));
  EXPECT_EQ(corner[0].colour, kPreviewAqua);
  const auto opposite = Of(items, Kind::Rect, 2);
  ASSERT_EQ(opposite.size(), 1u);
  EXPECT_EQ(std::tie(opposite[0].x1, opposite[0].y1), std::make_tuple(360, 420));
  // A slot moved above and left of the mesh corner lies off the image.
  m.slotTable[0].x = m.slotTable[0].y = -20;
  const auto off = Of(DrawLayoutPreview(m, kPreviewVolume), Kind::Rect, 0);
  // At −20 the centre is 40 − 80 = −40, so the box starts at −120, −60.
  EXPECT_EQ(std::tie(off[0].x1, off[0].y1), std::make_tuple(-120, -60));
}

TEST(LayoutPreview, TextsCentredRightAlignedOrFromTheLeftEdge) {
  struct Case {
    const char* text;
    int form;
    int x;
  };
  // Slot at x = 50: box from 240 − 80 = 160; d = (8 − n) × 10 × 4.
  for (const Case& c : {Case{"土    砂", 0, 160 + 0}, Case{"切土", 0, 160 + 40}, Case{"(B.NO)", 0, 160},
                        Case{"999999.00", 1, 160 - 20}, Case{"12.5", 1, 160 + 80}, Case{"(9999)", 1, 160}}) {
    LayoutModel m = ThreeSlots();
    m.params.displayForm = c.form;
    m.ApplyWidths();
    // Heading and sample get the same text, so the case tests placement alone, whichever field the
    // form draws. Each byte is 20 px wide at font height 40.
    m.slotTable[0].heading = m.slotTable[0].sample = platform::ToCp932(c.text);
    const auto texts = Of(DrawLayoutPreview(m, kPreviewVolume), Kind::Text, 0);
    ASSERT_EQ(texts.size(), 1u) << c.text;
    // Form 0 centres: 160 + (8 − n) × 10, so the four-byte 切土 gives 200. Form 1 right-aligns: 160
    // + (8 − n) × 20, so 12.5 gives 240 and the nine-byte sample 140. Texts in parentheses start
    // at the box's left edge in both forms.
    EXPECT_EQ(texts[0].x1, c.x) << c.text;
    // Slot y = 50 maps to pixel 240, and the text top sits half the font height above it.
    EXPECT_EQ(texts[0].y1, 240 - 20) << c.text;
    EXPECT_EQ(texts[0].fontHeight, 40);
  }
}

TEST(LayoutPreview, SelectedSlotRepaintedYellowUntilARightClick) {
  LayoutModel m = ThreeSlots();
  EXPECT_TRUE(Of(DrawLayoutPreview(m, kPreviewVolume), Kind::Rect, 1).size() == 1);
  LayoutMouseDown(m, LayoutButton::Left, 120, 78);
  // Selecting slot 1 adds a second yellow box, drawn after its aqua one.
  auto boxes = Of(DrawLayoutPreview(m, kPreviewVolume), Kind::Rect, 1);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes.back().colour, kPreviewYellow);
  LayoutMouseDown(m, LayoutButton::Right, 0, 0);
  boxes = Of(DrawLayoutPreview(m, kPreviewVolume), Kind::Rect, 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].colour, kPreviewAqua);
  // No highlight for the cut-height and inter-block previews.
  m.params.selected = 1;
  for (int type : {kPreviewCutHeight, kPreviewInterBlock})
    for (const PreviewItem& it : DrawLayoutPreview(m, type)) EXPECT_NE(it.colour, kPreviewYellow) << type;
}

TEST(LayoutPreview, BackgroundByType) {
  LayoutModel m = ThreeSlots();
  auto circles = [](const std::vector<PreviewItem>& items) {
    return std::count_if(items.begin(), items.end(), [](const PreviewItem& it) { return it.kind == Kind::Circle; });
  };
  auto thickCentre = [](const std::vector<PreviewItem>& items) {
    return std::any_of(items.begin(), items.end(),
                       [](const PreviewItem& it) { return it.kind == Kind::Line && it.x1 == 240 && it.penWidth == 2; });
  };
  EXPECT_EQ(circles(DrawLayoutPreview(m, kPreviewVolume)), 0);
  EXPECT_EQ(circles(DrawLayoutPreview(m, kPreviewGridPoint)), 1);
  EXPECT_EQ(circles(DrawLayoutPreview(m, kPreviewGridPoint, {1, 0})), 0);  // values around the point
  EXPECT_FALSE(thickCentre(DrawLayoutPreview(m, kPreviewVolume)));
  EXPECT_TRUE(thickCentre(DrawLayoutPreview(m, kPreviewCutHeight)));
  m.KhvDrawForm = 1;
  // The volume-calc preview draws the thick centre line only with KhvDrawForm set to 1.
  EXPECT_TRUE(thickCentre(DrawLayoutPreview(m, kPreviewVolumeCalc)));
  EXPECT_EQ(circles(DrawLayoutPreview(m, kPreviewVolumeCalc)), 0);
  // Haul previews: cut and fill marks; centre plots without the arrow.
  EXPECT_EQ(circles(DrawLayoutPreview(m, kPreviewMeshHaul)), 5);
  const auto centre = DrawLayoutPreview(m, kPreviewBlockCentre);
  EXPECT_FALSE(std::any_of(centre.begin(), centre.end(), [](const PreviewItem& it) {
    return it.kind == Kind::Line && it.colour == kPreviewWhite;
  }));
}

TEST(LayoutPreview, FixedPlacesOfTheHaulPreviews) {
  LayoutModel m;
  m.Reset(5, 10, 8);
  for (int i = 0; i < 5; ++i) m.slotTable[static_cast<std::size_t>(i)].on = 1;
  // Block-internal haul: slots 3 and 4 above and below the arrow, wherever they were put.
  auto blockHaul = DrawLayoutPreview(m, kPreviewBlockHaul);
  EXPECT_EQ(Of(blockHaul, Kind::Rect, 3)[0].y1, 240 - 30 - 20);
  EXPECT_EQ(Of(blockHaul, Kind::Rect, 4)[0].y1, 240 + 30 - 20);
  // Mesh-internal haul: only slots 0 and 1.
  auto meshHaul = DrawLayoutPreview(m, kPreviewMeshHaul);
  EXPECT_EQ(Of(meshHaul, Kind::Rect, 0).size(), 1u);
  EXPECT_TRUE(Of(meshHaul, Kind::Rect, 2).empty());
  // Inter-block haul: slot 3 stands at 280 when slot 4 is on, else at 360.
  auto y3 = [&] {
    for (const PreviewItem& it : DrawLayoutPreview(m, kPreviewInterBlock))
      if (it.slot == 3 && it.kind == Kind::Line) return it.y1;
    return -1;
  };
  EXPECT_EQ(y3(), 280);
  m.slotTable[4].on = 0;
  EXPECT_EQ(y3(), 360);
}

// No text of a preview runs past the picture's right edge, and the cut
// height's "C=" / "B=" stands left of its text instead of over it, under both
// display forms. A byte of the fixed-pitch face is half the height wide.
TEST(LayoutPreview, TextsStayInsideThePictureAndPrefixesBesideTheirText) {
  // Right end of a text, taking each byte as half the font height wide.
  auto right = [](const PreviewItem& it) { return it.x1 + static_cast<int>(it.text.size()) * it.fontHeight / 2; };
  LayoutModel m;
  m.Reset(5, 10, 8);
  for (int i = 0; i < 5; ++i) {
    LayoutSlot& s = m.slotTable[static_cast<std::size_t>(i)];
    s.on = 1;
    s.heading = platform::ToCp932(i == 1 ? "盛土点" : "切土点");
    s.sample = "B999";
  }
  for (int form : {0, 1}) {
    m.params.displayForm = form;
    const auto items = DrawLayoutPreview(m, kPreviewInterBlock);
    std::vector<PreviewItem> upper;
    for (const PreviewItem& it : items) {
      if (it.kind == Kind::Rect) EXPECT_NE(it.x1, it.x2) << "a box of no width is a bar, slot " << it.slot;
      if (it.kind != Kind::Text) continue;
      EXPECT_GE(it.x1, 0) << it.slot;
      EXPECT_LE(right(it), kPreviewSize) << it.slot << " form " << form;
      // Slots 0 to 2 are the texts over the cut, fill and detour marks.
      if (it.slot <= 2) upper.push_back(it);
    }
    // The cut, detour and fill texts (at 100, 240 and 380) are centred over
    // their marks and keep apart.
    ASSERT_EQ(upper.size(), 3u);
    for (const PreviewItem& it : upper) {
      const int mark = it.slot == 0 ? 100 : it.slot == 1 ? 380 : 240;
      // A text centred on its mark has x1 + right = 2 × mark.
      EXPECT_EQ(it.x1 + right(it), 2 * mark) << it.slot;
    }
    // Left to right the order is cut (100), detour (240), fill (380), with a gap between each
    // pair.
    EXPECT_LT(right(upper[0]), upper[2].x1);
    EXPECT_LT(right(upper[2]), upper[1].x1);
    // The sample lines of slots 3 and 4 end before their texts.
    for (const PreviewItem& it : items)
      if (it.kind == Kind::Line && it.slot >= 3)
        for (const PreviewItem& t : items)
          if (t.kind == Kind::Text && t.slot == it.slot) EXPECT_LT(it.x2, t.x1) << it.slot;
  }

  for (int slots : {2, 3}) {
    for (int form : {0, 1}) {
      LayoutModel c;
      c.Reset(slots, 10, 8);
      c.params.displayForm = form;
      for (int i = 0; i < slots; ++i) {
        LayoutSlot& s = c.slotTable[static_cast<std::size_t>(i)];
        s.on = 1;
        s.x = 50;
        // Spreads the slots from y = 37 to 82 by integer division. With three slots the middle one
        // gets 37 + 45 / 2 = 59.
        s.y = 37 + 45 * i / (slots - 1);
        s.heading = platform::ToCp932("切 盛 高");
        s.sample = "99.00";
        s.width = 40;
      }
      // Only the last slot is checked. Its own text is drawn before its prefix, which is B= with
      // two slots and C= with three.
      const auto texts = Of(DrawLayoutPreview(c, kPreviewCutHeight, {0, 2}), Kind::Text, slots - 1);
      ASSERT_EQ(texts.size(), 2u);
      const PreviewItem& text = texts[0];
      const PreviewItem& prefix = texts[1];
      EXPECT_EQ(prefix.text, slots == 2 ? "B=" : "C=");
      EXPECT_LE(right(prefix), text.x1) << "form " << form;
      EXPECT_EQ(prefix.y1, text.y1);
    }
  }
}

}  // namespace
}  // namespace brasko
