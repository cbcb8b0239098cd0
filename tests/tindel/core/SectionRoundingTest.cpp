/*
 * Checks how section values are rounded to a per-category number of decimals under one of two half
 * rules, and how they are then formatted as text. Rule 0 sends a half to the even neighbour and
 * rule 1 sends it away from zero, with a small tolerance band counting as a half. The tests use
 * settings given either as a SectionDigits built by the local helper or as read from a
 * SectionDocument. Digit counts are clamped into range, and the digits dialog helpers reformat a
 * field and store the fields into a document, marking it modified only on a real change.
 */
#include "tindel/core/SectionRounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tindel/core/SectionDocument.h"

using namespace tindel;
using Cat = SectionValueCategory;

namespace {

// Gives each of the four categories its own decimal count plus the rule, so one case can set all
// categories alike or each differently.
SectionDigits Digits(int grid, int area, int volume, int average, int rule) {
  SectionDigits d;
  d.GridElevation = grid;
  d.SectionArea = area;
  d.Volume = volume;
  d.AverageArea = average;
  d.Rule = rule;
  return d;
}

}  // namespace

TEST(SectionRounding, RoundsHalvesByRuleAWithinTheTolerance) {
  struct Case {
    double v;
    int digits;
    int rule;
    double expected;
  };
  // The tolerance is checked from both sides: 2.4995 and 2.5008 lie inside the band and round as
  // halves, while 2.502 and 2.4989 do not. With two decimals, 12.345 scales to 1234.5, a half, so
  // rule 0 gives 12.34 (even) and rule 1 gives 12.35.
  const Case cases[] = {
      // Rule A: a half (0.499..0.501) goes to the even neighbour.
      {2.5, 0, 0, 2.0},       {3.5, 0, 0, 4.0},       {2.4995, 0, 0, 2.0},   {2.5008, 0, 0, 2.0},
      {2.502, 0, 0, 3.0},     {-2.5, 0, 0, -2.0},     {-3.5, 0, 0, -4.0},    {2.4989, 0, 0, 2.0},
      // Rule B: a half goes up, away from zero.
      {2.5, 0, 1, 3.0},       {2.4992, 0, 1, 3.0},    {-2.5, 0, 1, -3.0},    {2.4989, 0, 1, 2.0},
      // A remainder of 0.999 rounds up once.
      {0.999, 0, 0, 1.0},     {0.999, 0, 1, 1.0},
      // Decimals.
      {12.3456, 2, 0, 12.35}, {12.3456, 2, 1, 12.35}, {12.345, 2, 0, 12.34}, {12.345, 2, 1, 12.35},
      {-12.345, 2, 0, -12.34}, {0.0, 3, 0, 0.0},
  };
  for (const Case& c : cases) {
    const SectionDigits d = Digits(c.digits, c.digits, c.digits, c.digits, c.rule);
    // The same digits go to every category, so any difference between categories would show up as
    // a failure here.
    for (Cat cat : {Cat::GridElevation, Cat::SectionArea, Cat::Volume, Cat::AverageArea}) {
      EXPECT_DOUBLE_EQ(RoundSectionValue(d, c.v, cat), c.expected)
          << c.v << " digits " << c.digits << " rule " << c.rule << " category " << static_cast<int>(cat);
    }
  }
}

TEST(SectionRounding, EachCategoryUsesItsOwnDecimals) {
  // Grid 2, area 1, volume 0, average 3 under rule 1: 1.23456 becomes 1.23, 1.2, 1.0 and 1.235
  // (1234.56 rounds up to 1235).
  const SectionDigits d = Digits(2, 1, 0, 3, 1);
  EXPECT_DOUBLE_EQ(RoundSectionValue(d, 1.23456, Cat::GridElevation), 1.23);
  EXPECT_DOUBLE_EQ(RoundSectionValue(d, 1.23456, Cat::SectionArea), 1.2);
  EXPECT_DOUBLE_EQ(RoundSectionValue(d, 1.23456, Cat::Volume), 1.0);
  EXPECT_DOUBLE_EQ(RoundSectionValue(d, 1.23456, Cat::AverageArea), 1.235);
}

// Only the document's Conversion.VolumeDigits and SectionRoundingRule are set, so the result must
// follow them alone.
TEST(SectionRounding, TakesItsSettingsFromTheDocumentOnly) {
  SectionDocument doc;
  doc.Conversion.VolumeDigits = 0;
  doc.SectionRoundingRule = 0;
  EXPECT_DOUBLE_EQ(RoundSectionValue(doc, 12.5, Cat::Volume), 12.0);
  EXPECT_EQ(FormatRoundedValue(doc, 12.5, Cat::Volume), "12");
  doc.SectionRoundingRule = 1;
  EXPECT_DOUBLE_EQ(RoundSectionValue(doc, 12.5, Cat::Volume), 13.0);
  EXPECT_EQ(FormatRoundedValue(doc, 12.5, Cat::Volume), "13");

  // A second document keeps its own settings.
  SectionDocument other;
  // The fresh document formats 12.5 with two decimals as "12.50", and the first document still
  // gives "13", so no setting leaks between documents.
  other.Conversion.VolumeDigits = 2;
  EXPECT_EQ(FormatRoundedValue(other, 12.5, Cat::Volume), "12.50");
  EXPECT_EQ(FormatRoundedValue(doc, 12.5, Cat::Volume), "13");
}

// Section and average areas pad with trailing spaces to the larger of their two decimal counts.
// Area 1 against average 3 turns "12.3" into "12.3  ", and with the counts swapped 12.25 rounds
// under rule 0 to 12.2 and is padded the same way.
TEST(SectionRounding, FormatPadsAreasSoBothColumnsLineUp) {
  const SectionDigits d = Digits(2, 1, 0, 3, 0);
  EXPECT_EQ(FormatRoundedValue(d, 12.3, Cat::SectionArea), "12.3  ");
  EXPECT_EQ(FormatRoundedValue(d, 12.345, Cat::AverageArea), "12.345");
  const SectionDigits e = Digits(2, 3, 0, 1, 0);
  EXPECT_EQ(FormatRoundedValue(e, 12.3456, Cat::SectionArea), "12.346");
  EXPECT_EQ(FormatRoundedValue(e, 12.25, Cat::AverageArea), "12.2  ");
  // Grid elevation gets no padding from the area counts: its two decimals alone give "7.00".
  EXPECT_EQ(FormatRoundedValue(e, 7.0, Cat::GridElevation), "7.00");
  // Zero decimals print a whole number; the width is only a minimum.
  EXPECT_EQ(FormatRoundedValue(Digits(0, 0, 0, 0, 0), 1234.5, Cat::Volume), "1234");
  // Rule 1 sends the half 1234.5 up to 1235, and neither result gets a decimal point or padding.
  EXPECT_EQ(FormatRoundedValue(Digits(0, 0, 0, 0, 1), 1234.5, Cat::Volume), "1235");
}

TEST(SectionRounding, DigitsOutsideTheRangeAreKeptWithinIt) {
  // From a damaged file: negative digits round to whole units, huge ones
  // stop at 9 decimals.
  EXPECT_DOUBLE_EQ(RoundSectionValue(Digits(-3, 0, 0, 0, 0), 1234.4, Cat::GridElevation), 1234.0);
  // A negative count of -3 acts as zero decimals, so the output has no decimal point.
  EXPECT_EQ(FormatRoundedValue(Digits(-3, 0, 0, 0, 0), 1234.4, Cat::GridElevation), "1234");
  // A count of 400 is cut to nine decimals.
  EXPECT_EQ(FormatRoundedValue(Digits(400, 0, 0, 0, 0), 0.5, Cat::GridElevation), "0.500000000");
  const double inf = std::numeric_limits<double>::infinity();
  // Infinity comes back unchanged rather than failing.
  EXPECT_EQ(RoundSectionValue(Digits(2, 0, 0, 0, 0), inf, Cat::GridElevation), inf);
}

TEST(SectionRounding, DigitsDialogShowsWholeNumbersAndStoresThem) {
  std::string shown;
  // A fractional entry is rounded to a whole number for display: "2.7" shows as "3".
  ASSERT_TRUE(ReformatDigitsField("2.7", shown));
  EXPECT_EQ(shown, "3");
  EXPECT_FALSE(ReformatDigitsField("abc", shown));

  SectionDocument doc;
  doc.DocumentModified = 0;
  // These are the values a new document already holds, so storing them leaves DocumentModified at
  // 0.
  ASSERT_TRUE(StoreSectionDigits(doc, "2", "0", "0", "0", 0));
  EXPECT_EQ(doc.DocumentModified, 0) << "nothing changed";
  // The argument order is grid, volume, section area, average area and rule, as the checks below
  // show; "3.9" for the average area is stored as 3.
  ASSERT_TRUE(StoreSectionDigits(doc, "3", "1", "2", "3.9", 1));
  EXPECT_EQ(doc.Conversion.GridElevationDigits, 3);
  EXPECT_EQ(doc.Conversion.VolumeDigits, 1);
  EXPECT_EQ(doc.Conversion.SectionAreaDigits, 2);
  EXPECT_EQ(doc.AverageAreaDigits, 3) << "the average-area field is truncated";
  EXPECT_EQ(doc.SectionRoundingRule, 1);
  EXPECT_EQ(doc.DocumentModified, 1) << "changed digits must be saved";

  std::string error;
  doc.DocumentModified = 0;
  // Any refused field, whether negative, empty or above nine, fails the whole call. The optional
  // error string is filled, and both the stored digits and DocumentModified stay as they were.
  EXPECT_FALSE(StoreSectionDigits(doc, "3", "-1", "2", "3", 1, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(StoreSectionDigits(doc, "", "1", "2", "3", 1));
  EXPECT_FALSE(StoreSectionDigits(doc, "3", "1", "10", "3", 1));
  EXPECT_EQ(doc.Conversion.VolumeDigits, 1) << "a refused entry stores nothing";
  EXPECT_EQ(doc.DocumentModified, 0);
}
