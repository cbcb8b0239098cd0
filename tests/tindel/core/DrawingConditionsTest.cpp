// The drawing conditions dialog's logic: what it shows, how a field is
// tidied when it is left, and what 決定 stores or refuses.
#include "tindel/core/DrawingConditions.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tindel {
namespace {

// The form derives the vertical scale as the horizontal scale over the view's vertical ratio, 500
// / 5 = 100, so it shows "100" even though the stored vertical scale is 500.
TEST(DrawingConditions, FormShowsTheStoredValuesAndTheVerticalScaleFromTheRatio) {
  SectionDocument doc;
  doc.Drawing.HorizontalScale = 500.0;
  doc.Drawing.VerticalScale = 500.0;  // stale: the display settings set the ratio to 5
  doc.View.VerticalRatio = 5.0;
  doc.Drawing.GridL = 20.0;
  doc.Drawing.LineTypes[3] = 8;
  doc.Drawing.LineTypes[kRoadLineTypeEntry] = 42;  // not an item: no selection
  const DrawingForm f = DrawingFormOf(doc);
  // Scales show as whole numbers and lengths with one decimal; any value this test does not set
  // comes from a default SectionDocument.
  const std::array<std::string, kDrawingFieldCount> expected = {"500",    "100",   "20.0", "50.0",
                                                                "1000.0", "800.0", "5.0",  "2.5"};
  EXPECT_EQ(f.Entries.Fields, expected);
  EXPECT_EQ(f.VerticalScale, 100.0);
  EXPECT_EQ(f.Entries.LineTypes[3], 8);
  // Entries the test leaves alone show the document's own line type, here 4.
  EXPECT_EQ(f.Entries.LineTypes[0], 4);
  // A stored line type that matches no list item shows as no selection, -1.
  EXPECT_EQ(f.Entries.LineTypes[kRoadLineTypeEntry], -1);
  // Grid 20 mm at 1/500 is 10 m; 50 mm at 1/100 is 5 m; the area 500 m x 80 m.
  const std::array<std::string, kGroundLabelCount> labels = {"→   10.0 m", "→    5.0 m", "→  500.0 m", "→   80.0 m"};
  // Each label is a length in millimetres times its scale over 1000: 20 × 500 / 1000 = 10 m, 50 ×
  // 100 / 1000 = 5 m, 1000 × 500 / 1000 = 500 m and 800 × 100 / 1000 = 80 m.
  EXPECT_EQ(GroundLengthLabels(f.Entries), labels);
  // Showing stores nothing.
  EXPECT_EQ(doc.Drawing.VerticalScale, 500.0);

  // A ratio of 0 leaves no vertical scale to derive, so the form falls back on the stored 500.
  doc.View.VerticalRatio = 0.0;  // no usable ratio: the stored scale is shown
  EXPECT_EQ(DrawingFormOf(doc).Entries.Fields[kFieldVerticalScale], "500");
}

// A text that is not a number is left for 決定 to refuse.
TEST(DrawingConditions, LeavingAFieldTidiesIt) {
  struct Case {
    const char* text;
    const char* scale;
    const char* length;
  };
  // Each case gives the raw text, then what the scale field and the length field make of it. A
  // scale below 0.1 (0.05, -3) becomes 1, while one at or above 0.1 is rounded to a whole number,
  // so 0.1 gives "0". A length keeps its sign and gets one decimal. Surrounding blanks are
  // dropped, and empty or non-numeric text comes back unchanged.
  const Case cases[] = {
      {"1000", "1000", "1000.0"}, {"1500.4", "1500", "1500.4"}, {"0.1", "0", "0.1"}, {"0.05", "1", "0.1"},
      {"-3", "1", "-3.0"},        {"abc", "abc", "abc"},          {"", "", ""},    {" 2.25 ", "2", "2.2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleFieldExit(c.text), c.scale) << c.text;
    EXPECT_EQ(LengthFieldExit(c.text), c.length) << c.text;
  }
  EXPECT_EQ(GroundLengthLabel("50.0", "1000"), "→   50.0 m");
  // A length that does not parse counts as 0, so the label reads 0.0 m.
  EXPECT_EQ(GroundLengthLabel("x", "1000"), "→    0.0 m");
}

TEST(DrawingConditions, DecideRefusesBadFieldsAndStoresNothing) {
  struct Case {
    const char* what;
    int field;
    const char* text;
    int badField;
    const char* message;
  };
  // Each case edits one field of a default form. StoreDrawingConditions must return -1, report the
  // field to go back to and the message, and leave the settings, the ratio and the modified flag
  // as they were.
  const Case cases[] = {
      {"scale below 0.1", kFieldHorizontalScale, "0.05", kFieldHorizontalScale, kDrawingScaleMessage},
      {"vertical scale 0", kFieldVerticalScale, "0", kFieldVerticalScale, kDrawingScaleMessage},
      {"negative scale", kFieldVerticalScale, "-1000", kFieldVerticalScale, kDrawingScaleMessage},
      {"not a number", kFieldGridH, "5o", kFieldGridH, kDrawingNumberMessage},
      {"empty", kFieldNameSize, "", kFieldNameSize, kDrawingNumberMessage},
      {"no area", kFieldAreaWidth, "0", kFieldAreaWidth, kDrawingAreaMessage},
      {"grid of 100,000 lines", kFieldAreaHeight, "100000", kFieldGridH, kTooManyGridLinesMessage},
  };
  for (const Case& c : cases) {
    SectionDocument doc;
    const DrawingSettings before = doc.Drawing;
    const DrawingForm shown = DrawingFormOf(doc);
    DrawingEntries e = shown.Entries;
    e.Fields[c.field] = c.text;
    // With the H grid at 1 and an area height of 100000, the grid has 100,000 lines; the refusal
    // names the grid field, not the area field that was typed.
    if (c.message == kTooManyGridLinesMessage) e.Fields[kFieldGridH] = "1";
    int bad = -1;
    const char* message = nullptr;
    EXPECT_EQ(StoreDrawingConditions(doc, shown, e, &bad, &message), -1) << c.what;
    EXPECT_EQ(bad, c.badField) << c.what;
    EXPECT_STREQ(message, c.message) << c.what;
    EXPECT_EQ(doc.Drawing, before) << c.what;
    EXPECT_EQ(doc.View.VerticalRatio, 1.0) << c.what;
    EXPECT_EQ(doc.DocumentModified, 0) << c.what;
  }
}

TEST(DrawingConditions, DecideStoresTheEditedFieldsAndKeepsTheOthersExactly) {
  SectionDocument doc;
  // Stored values that show rounded must survive 決定 exactly when their text is not edited. So
  // storing compares each entry with the shown form rather than re-reading every text.
  doc.Drawing.HorizontalScale = 1000.4;  // shown as "1000"
  doc.Drawing.GridL = 12.345;            // shown as "12.3"
  doc.View.VerticalRatio = 1000.4 / 300.0;
  const DrawingForm shown = DrawingFormOf(doc);
  DrawingEntries e = shown.Entries;
  e.Fields[kFieldAreaWidth] = "420.0";
  e.Fields[kFieldNameSize] = "0.0";
  e.LineTypes[kGridLineTypeEntry] = 0;
  e.LineTypes[5] = 7;
  ASSERT_EQ(StoreDrawingConditions(doc, shown, e, nullptr, nullptr), 0);
  const DrawingSettings& d = doc.Drawing;
  EXPECT_EQ(d.HorizontalScale, 1000.4);
  EXPECT_EQ(d.GridL, 12.345);
  // The untouched vertical field takes the form's derived value, 1000.4 / (1000.4 / 300), which is
  // about 300, not the stored default.
  EXPECT_EQ(d.VerticalScale, shown.VerticalScale);
  EXPECT_NEAR(d.VerticalScale, 300.0, 1e-9);
  EXPECT_EQ(d.AreaWidth, 420.0);
  EXPECT_EQ(d.NameTextSize, 0.0);
  EXPECT_EQ(d.LineTypes[kGridLineTypeEntry], 0);
  EXPECT_EQ(d.LineTypes[5], 7);
  EXPECT_EQ(d.LineTypes[0], 4);
  // After storing, the view's ratio is recomputed from the two stored scales.
  EXPECT_EQ(doc.View.VerticalRatio, d.HorizontalScale / d.VerticalScale);
  EXPECT_EQ(doc.DocumentModified, 1);

  // A new vertical scale sets the view's ratio.
  const DrawingForm again = DrawingFormOf(doc);
  e = again.Entries;
  // Only the vertical scale is edited, so the ratio becomes 1000.4 / 200.
  e.Fields[kFieldVerticalScale] = "200";
  ASSERT_EQ(StoreDrawingConditions(doc, again, e, nullptr, nullptr), 0);
  EXPECT_EQ(doc.Drawing.VerticalScale, 200.0);
  EXPECT_EQ(doc.View.VerticalRatio, 1000.4 / 200.0);
}

}  // namespace
}  // namespace tindel
