// The terrain-analysis dialog's logic: edit formats, the chaining of class
// bounds, the arrow images, the ground range memo and what closing stores.
#include "brasko/app/TerrainAnalysisForm.h"

#include <gtest/gtest.h>

#include <cstring>

#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "platform/core/Cp932.h"

namespace brasko {
namespace {

// Each case goes in as typed text and is checked against what the edit then shows: arrow lengths
// get two decimals (" 2.345 " is trimmed and rounds to 2.35), text sizes one, and the two- and
// four-decimal formats pad ("2.345" becomes 2.3450). Exponent notation is accepted ("-1e1" shows
// -10.00), but a fraction in the decimals edit, letters, an empty edit and trailing characters
// ("1.5x") are all refused.
TEST(TerrainEdits, ReformatByFormatAndRefuseWhatIsNotANumber) {
  struct Case {
    const char* text;
    TerrainEditFormat format;
    const char* shown;  // nullptr: refused
  };
  const Case cases[] = {
      {"1", TerrainEditFormat::kArrowLength, "1.00"},   {" 2.345 ", TerrainEditFormat::kArrowLength, "2.35"},
      {"3", TerrainEditFormat::kTextSize, "3.0"},       {"12", TerrainEditFormat::kDecimals, "12"},
      {"2.5", TerrainEditFormat::kDecimals, nullptr},   {"25.5", TerrainEditFormat::kTwoDecimals, "25.50"},
      {"-1e1", TerrainEditFormat::kTwoDecimals, "-10.00"}, {"2.345", TerrainEditFormat::kFourDecimals, "2.3450"},
      {"abc", TerrainEditFormat::kArrowLength, nullptr}, {"", TerrainEditFormat::kTwoDecimals, nullptr},
      {"1.5x", TerrainEditFormat::kFourDecimals, nullptr},
  };
  for (const Case& c : cases) {
    // An empty optional is how a refusal comes back; the shown text is only read when one is
    // present.
    const auto shown = ReformatTerrainEdit(c.text, c.format);
    if (c.shown == nullptr) {
      EXPECT_FALSE(shown.has_value()) << c.text;
    } else {
      ASSERT_TRUE(shown.has_value()) << c.text;
      EXPECT_EQ(*shown, c.shown);
    }
  }
}

// Fills classes in order from index 0; classes past the given rows keep ValueClasses' own values.
ValueClasses Bounds(std::initializer_list<std::pair<double, double>> rows) {
  ValueClasses c;
  int k = 0;
  for (const auto& [f, t] : rows) c.from[k] = f, c.to[k] = t, ++k;
  return c;
}

// Class numbers passed to the chaining calls count from 1. ChainToBound(c, n) carries class n's to
// into class n + 1's from (index n - 1 into index n), and ChainFromBound(c, n) carries class n's
// from into class n - 1's to.
TEST(TerrainChaining, ValueClassBounds) {
  // Leaving the to edit of class 3 with 25.5 gives class 4 that from.
  ValueClasses c = Bounds({{0, 10}, {10, 20}, {20, 25.5}, {30, 40}});
  ChainToBound(c, 3);
  EXPECT_EQ(c.from[3], 25.5);
  EXPECT_EQ(c.to[3], 40);
  EXPECT_EQ(c.from[2], 20);
  // Leaving the from edit of class 4 with 26 gives class 3 that to.
  c.from[3] = 26;
  ChainFromBound(c, 4);
  EXPECT_EQ(c.to[2], 26);
  EXPECT_EQ(c.to[3], 40);
  // A from above its to: leaving the to pulls the from down ...
  c = Bounds({{0, 10}, {15, 12}, {20, 30}});
  ChainToBound(c, 2);
  EXPECT_EQ(c.from[1], 12);
  EXPECT_EQ(c.from[2], 12);
  EXPECT_EQ(c.to[0], 10);
  // ... leaving the from pushes the to up.
  c = Bounds({{0, 10}, {15, 12}, {20, 30}});
  ChainFromBound(c, 2);
  EXPECT_EQ(c.to[1], 15);
  EXPECT_EQ(c.to[0], 15);
  EXPECT_EQ(c.from[2], 20);
  // Equal bounds are left alone; class 1 has no lower and class 9 no upper neighbour.
  c = Bounds({{5, 5}});
  c.from[8] = 1;
  c.to[8] = 2;
  const ValueClasses before = c;
  ChainFromBound(c, 1);
  ChainToBound(c, 9);
  for (int k = 0; k < kValueClasses; ++k) {
    EXPECT_EQ(c.from[k], before.from[k]) << k;
    EXPECT_EQ(c.to[k], before.to[k]) << k;
  }
}

// The neighbours' centres are placed two ranges from the edited centre. Class 1 at 0 with range
// 22.5 puts class 2 at 45. Class 8 at 315 with range 20 puts class 7 at 275. Class 4 at 100 with
// range 10 puts classes 3 and 5 at 80 and 120. Neither end wraps round to the other.
TEST(TerrainChaining, DirectionCentresFollowTheRange) {
  DirectionClasses d;
  for (int k = 0; k < kDirectionClasses; ++k) d.centre[k] = 7, d.range[k] = 3;
  d.centre[0] = 0;
  d.range[0] = 22.5;
  ChainDirectionClass(d, 1);
  EXPECT_EQ(d.centre[1], 45.0);
  EXPECT_EQ(d.range[1], 3.0);  // the neighbour's range stays
  EXPECT_EQ(d.centre[7], 7.0);  // no wrap to class 8
  d.centre[7] = 315;
  d.range[7] = 20;
  ChainDirectionClass(d, 8);
  EXPECT_EQ(d.centre[6], 275.0);
  EXPECT_EQ(d.centre[0], 0.0);
  d.centre[3] = 100;
  d.range[3] = 10;
  ChainDirectionClass(d, 4);
  EXPECT_EQ(d.centre[4], 120.0);
  EXPECT_EQ(d.centre[2], 80.0);
}

// k is a direction class: 1 right, 3 up, 5 left, 7 down, 2 up and right. Y grows downward, so "up"
// runs from y 17 to y 3. For each class the shaft ends at the tip, the first head line ends there
// and the second starts there.
TEST(TerrainArrowImages, IntegerPixelPoints) {
  struct Case {
    int k;
    PixelLine shaft, head1, head2;
  };
  const Case cases[] = {
      {1, {3, 10, 17, 10}, {13, 14, 17, 10}, {17, 10, 13, 6}},  // right
      {3, {10, 17, 10, 3}, {14, 7, 10, 3}, {10, 3, 6, 7}},      // up
      {5, {17, 10, 3, 10}, {7, 6, 3, 10}, {3, 10, 7, 14}},      // left
      {7, {10, 3, 10, 17}, {6, 13, 10, 17}, {10, 17, 14, 13}},  // down
      {2, {5, 15, 15, 5}, {15, 11, 15, 5}, {15, 5, 9, 5}},      // up and right
  };
  for (const Case& c : cases) {
    // Three lines come back, in the order shaft, first head, second head.
    const auto lines = ArrowImageLines(c.k);
    const PixelLine want[3] = {c.shaft, c.head1, c.head2};
    for (int n = 0; n < 3; ++n) {
      EXPECT_EQ(lines[n].x1, want[n].x1) << c.k << "/" << n;
      EXPECT_EQ(lines[n].y1, want[n].y1) << c.k << "/" << n;
      EXPECT_EQ(lines[n].x2, want[n].x2) << c.k << "/" << n;
      EXPECT_EQ(lines[n].y2, want[n].y2) << c.k << "/" << n;
    }
  }
}

TEST(TerrainTexts, GroundRangeAndUnitLabels) {
  Project p;
  EXPECT_EQ(GroundRangeMemo(p), "現況標高の範囲\nfrom: 999999.000 m\nto  : -999999.000 m");
  for (int n = 0; n < 3; ++n) {
    GridPointRecord g;
    g.I = n;
    g.Value[1] = 10.0 * n - 2.5;
    g.Value[0] = 500;  // the plan height does not count
    PutGridPoint(p, g);
  }
  DeleteGridPoint(p, 2, 0);
  EXPECT_EQ(GroundRangeMemo(p), "現況標高の範囲\nfrom:   -2.500 m\nto  :    7.500 m");
  DeleteGridPoint(p, 0, 0);
  DeleteGridPoint(p, 1, 0);
  EXPECT_EQ(GroundRangeMemo(p), "現況標高の範囲\nfrom: 999999.000 m\nto  : -999999.000 m");
  EXPECT_EQ(ArrowUnitLabel(1), "mm/度");
  EXPECT_EQ(GradientHeading(1), "勾  配(度)の");
  EXPECT_EQ(ArrowUnitLabel(2), "mm/％");
  EXPECT_EQ(GradientHeading(2), "勾  配(％)の");
}

// The symbols are held in CP932, so they are turned into UTF-8 before comparing.
// FormatTerrainValue uses the same formats as the edits above.
TEST(TerrainStore, OldFileDefaultsAsTheDialogShowsThem) {
  TerrainAnalysisSettings t;
  SetOldTerrainAnalysisDefaults(t);
  const TerrainRunInputs in = TerrainInputsOf(t);
  for (bool on : in.drawing) EXPECT_TRUE(on);
  EXPECT_EQ(FormatTerrainValue(in.arrowLength, TerrainEditFormat::kArrowLength), "1.00");
  EXPECT_EQ(FormatTerrainValue(in.textSize, TerrainEditFormat::kTextSize), "3.0");
  EXPECT_EQ(FormatTerrainValue(in.decimals, TerrainEditFormat::kDecimals), "1");
  EXPECT_EQ(FormatTerrainValue(in.elevation.to[8], TerrainEditFormat::kTwoDecimals), "0.00");
  EXPECT_EQ(FormatTerrainValue(in.gradient.from[0], TerrainEditFormat::kFourDecimals), "0.0000");
  EXPECT_EQ(platform::ToUtf8(in.elevation.symbol[0]), "１");
  EXPECT_EQ(platform::ToUtf8(in.elevation.symbol[8]), "９");
  EXPECT_EQ(platform::ToUtf8(in.gradient.symbol[0]), "ⅠＡ");
  EXPECT_EQ(platform::ToUtf8(in.gradient.symbol[8]), "ⅢＣ");
}

// The held centre gets three decimals, more than its edit shows. DirectionRange[12] lies past the
// eight direction classes, so it shows whether the store writes beyond them. ModifiedFlag is
// cleared so each test can see whether storing sets it.
class TerrainStoreOnClose : public ::testing::Test {
 protected:
  void SetUp() override {
    SetOldTerrainAnalysisDefaults(p.TerrainAnalysisSettings);
    p.TerrainAnalysisSettings.DirectionCentre[2] = 33.333;
    p.TerrainAnalysisSettings.DirectionRange[12] = 77;  // a spare entry
    p.ModifiedFlag = 0;
  }
  Project p;
};

// A difference of 5e-8 is under the 1e-7 tolerance, so nothing is written and false comes back.
TEST_F(TerrainStoreOnClose, NothingChangedStoresNothing) {
  p.TerrainAnalysisSettings.DirectionCentre[2] = 33.33;
  const TerrainAnalysisSettings before = p.TerrainAnalysisSettings;
  TerrainRunInputs in = TerrainInputsOf(before);
  in.directions.centre[2] = 33.33 + 5e-8;  // within 1e-7
  EXPECT_FALSE(StoreTerrainInputs(p, in));
  EXPECT_EQ(p.ModifiedFlag, 0);
  EXPECT_TRUE(p.TerrainAnalysisSettings == before);
}

// The held 33.333 and the shown 33.33 differ by 0.003, which is over the tolerance, so the held
// value is replaced.
TEST_F(TerrainStoreOnClose, TheShownValueReplacesAHeldOneWithMoreDecimals) {
  TerrainRunInputs in = TerrainInputsOf(p.TerrainAnalysisSettings);
  in.directions.centre[2] = 33.33;  // what the edit shows
  EXPECT_TRUE(StoreTerrainInputs(p, in));
  EXPECT_EQ(p.ModifiedFlag, 1);
  EXPECT_EQ(p.TerrainAnalysisSettings.DirectionCentre[2], 33.33);
  EXPECT_EQ(p.TerrainAnalysisSettings.DirectionRange[12], 77.0);  // spare entries untouched
}

// centre[2] is set back to the held 33.333 so that each case's own edit is the only difference.
// Setting gradient.to[8] to 2e-7 moves it from 0 by more than 1e-7, so it counts as a change.
TEST_F(TerrainStoreOnClose, EachKindOfFieldCountsAsAChange) {
  struct Case {
    const char* what;
    void (*edit)(TerrainRunInputs&);
    bool (*stored)(const TerrainAnalysisSettings&);
  };
  const Case cases[] = {
      {"a box", [](TerrainRunInputs& in) { in.drawing[kGradientClassMap] = false; },
       [](const TerrainAnalysisSettings& t) { return t.GradientClassMapOn == 0; }},
      {"decimals, exactly", [](TerrainRunInputs& in) { in.decimals = 2; },
       [](const TerrainAnalysisSettings& t) { return t.FlowArrowDecimals == 2; }},
      {"a bound", [](TerrainRunInputs& in) { in.gradient.to[8] = 2e-7; },
       [](const TerrainAnalysisSettings& t) { return t.GradientTo[8] == 2e-7; }},
      {"a symbol", [](TerrainRunInputs& in) { in.elevation.symbol[4] = "A"; },
       [](const TerrainAnalysisSettings& t) { return std::strcmp(t.ElevationSymbol[4], "A") == 0; }},
  };
  // SetUp is called again for each case so each one starts from the fixture's settings with the
  // flag at 0.
  for (const Case& c : cases) {
    SetUp();
    TerrainRunInputs in = TerrainInputsOf(p.TerrainAnalysisSettings);
    in.directions.centre[2] = 33.333;
    c.edit(in);
    EXPECT_TRUE(StoreTerrainInputs(p, in)) << c.what;
    EXPECT_EQ(p.ModifiedFlag, 1) << c.what;
    EXPECT_TRUE(c.stored(p.TerrainAnalysisSettings)) << c.what;
  }
}

// "ⅠＡⅡＢ" is four two-byte characters. Keeping seven bytes would split Ｂ, so only six bytes, "ⅠＡⅡ",
// are stored. Plain ASCII is cut at exactly seven bytes and followed by a zero byte. Symbol 2 is
// not edited and keeps its default "ⅠＣ".
TEST_F(TerrainStoreOnClose, ASymbolIsCutToSevenBytesAtACharacterBoundary) {
  TerrainRunInputs in = TerrainInputsOf(p.TerrainAnalysisSettings);
  in.directions.centre[2] = 33.333;
  in.gradient.symbol[0] = platform::ToCp932("ⅠＡⅡＢ");  // 8 bytes
  in.gradient.symbol[1] = "ABCDEFGHIJ";
  StoreTerrainInputs(p, in);
  const TerrainAnalysisSettings& t = p.TerrainAnalysisSettings;
  EXPECT_EQ(platform::ToUtf8(platform::FieldText(t.GradientSymbol[0], kTerrainSymbolBytes)), "ⅠＡⅡ");
  EXPECT_EQ(platform::FieldText(t.GradientSymbol[1], kTerrainSymbolBytes), "ABCDEFG");
  EXPECT_EQ(t.GradientSymbol[1][7], '\0');
  EXPECT_EQ(platform::ToUtf8(platform::FieldText(t.GradientSymbol[2], kTerrainSymbolBytes)), "ⅠＣ");
}

}  // namespace
}  // namespace brasko
