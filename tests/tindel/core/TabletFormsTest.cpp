/*
 * Tests the form side of the tablet settings: storing the line settings, reformatting a range
 * field and storing the four-point correction. Each store either writes all of its input into the
 * document or leaves the document as it was and reports why.
 */
#include "tindel/core/TabletForms.h"

#include <gtest/gtest.h>

#include <string>

namespace tindel {
namespace {

TEST(StoreTabletSettingsTest, RefusesIndexesNoBoxOffersAndLinesThisSystemCannotSet) {
  struct Case {
    TabletSettings s;
    bool ok;
  };
  // The aggregates follow the order model, port, speed, parity, data bits, stop bits, handshake,
  // as the trailing comments show; each refused case changes one index of a base that is otherwise
  // accepted.
  const Case cases[] = {
      {TabletSettings{}, true},
      {{2, 3, 8, 2, 1, 2, 2}, true},
      {{3, 0, 5, 0, 4, 0, 0}, false},   // model
      {{0, 4, 5, 0, 4, 0, 0}, false},   // port COM5
      {{0, 0, 9, 0, 4, 0, 0}, false},   // speed
      {{0, 0, 5, -1, 4, 0, 0}, false},  // nothing chosen
      {{0, 0, 5, 0, 5, 0, 0}, false},   // data bits
      {{0, 0, 5, 0, 4, 0, 3}, false},   // handshake
      {{0, 0, 5, 0, 0, 0, 0}, false},   // 4 data bits
      {{0, 0, 5, 0, 4, 1, 0}, false},   // 1.5 stop bits
  };
  for (const Case& c : cases) {
    SectionDocument doc;
    // A speed index other than the default makes the accepted default case a visible change, so
    // the equality check below proves that the settings were stored.
    doc.Tablet.Speed = 2;
    const TabletSettings before = doc.Tablet;
    std::string error;
    EXPECT_EQ(StoreTabletSettings(doc, c.s, &error), c.ok) << TabletSettingsString(c.s);
    EXPECT_EQ(doc.Tablet, c.ok ? c.s : before);
    // Only an accepted store marks the document modified; each case starts from a fresh document
    // at 0.
    EXPECT_EQ(doc.DocumentModified, c.ok ? 1 : 0);
    EXPECT_EQ(error.empty(), c.ok);
  }
}

TEST(ReformatRangeFieldTest, NumbersShowWithThreeDecimals) {
  struct Case {
    const char* text;
    bool ok;
    const char* shown;
  };
  // Surrounding spaces and exponents are accepted and rounding is to three decimals, so -0.0005
  // shows as -0.001; a comma decimal is refused and leaves the shown text as it was.
  const Case cases[] = {{"12", true, "12.000"}, {" -0.0005 ", true, "-0.001"}, {"1e2", true, "100.000"},
                        {"", false, "keep"},    {"abc", false, "keep"},       {"12,5", false, "keep"}};
  for (const Case& c : cases) {
    std::string shown = "keep";
    EXPECT_EQ(ReformatRangeField(c.text, shown), c.ok) << c.text;
    EXPECT_EQ(shown, c.shown) << c.text;
  }
}

TEST(StoreFourPointCorrectionTest, StoresOnlyASoundCorrection) {
  SectionDocument doc;
  CorrectionInput in = CorrectionFields(doc.FourPoint);
  EXPECT_EQ(in.LMin, "-100.000");
  in.HMax = "160";
  in.Corners[2] = {120, 110};  // corner (3)
  ASSERT_TRUE(StoreFourPointCorrection(doc, in, nullptr));
  EXPECT_EQ(doc.FourPoint.HMax, 160.0);
  EXPECT_EQ(CorrectionCorner(doc.FourPoint, 3), (TabletPoint{120, 110}));
  // Storing a correction does not mark the document modified, unlike storing the tablet settings.
  EXPECT_EQ(doc.DocumentModified, 0);

  const FourPointCorrection kept = doc.FourPoint;
  std::string error;
  in.LMax = "x";
  EXPECT_FALSE(StoreFourPointCorrection(doc, in, &error));
  // A field that does not parse is named in the error.
  EXPECT_NE(error.find("L-Max"), std::string::npos);
  in.LMax = "100";
  in.Corners[2] = in.Corners[1];  // (3) read on (2)
  EXPECT_FALSE(StoreFourPointCorrection(doc, in, &error));
  EXPECT_EQ(error, kBadCornersMessage);
  // Neither refusal touched the stored correction.
  EXPECT_EQ(doc.FourPoint, kept);
}

}  // namespace
}  // namespace tindel
