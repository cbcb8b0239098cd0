// The contour conditions without their widgets, and the contour drawing run.
#include <gtest/gtest.h>

#include <filesystem>

#include "brasko/app/ContourConditions.h"
#include "brasko/app/ContourDrawing.h"
#include "brasko/model/Rounding.h"
#include "platform/core/Cp932.h"
#include "support/ContourTestSupport.h"
#include "support/FileTestSupport.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

using contour_test::FillGrid;

// A 6 by 6 site whose plan heights (the first lambda) run from 100 to 112.5 and whose ground
// heights run from 99 to 109. The plan row has thin 1 and thick 5; the ground row has thin 0.5,
// thick 2 and a range of 90 to 120. The plan map is chosen.
Project Site() {
  Project p;
  FillGrid(p, 6, 6, [](int i, int j) { return 100 + 2.0 * i + 0.5 * j; }, [](int i, int j) { return 99 + i + j; });
  p.ContourSettings[0] = ContourSettings{3.0, 1.0, 5.0, 0, 0};
  p.ContourSettings[1] = ContourSettings{2.5, 0.5, 2.0, 90, 120};
  p.CutFillMapTextSize = 4.0;
  p.ContourMapKind = kContourPlan;
  return p;
}

// Each case expects thick to drop to the largest whole multiple of thin not above it. So 2.2 over
// 0.5 is 4 steps, giving 2.0; 0.3 under 0.5 is 0 steps, giving 0; 1.0 over 0.3 is 3 steps, giving
// 0.9. The 0.1, 0.3 case still expects 0.3, although 0.3 / 0.1 falls a hair short of 3 in binary.
TEST(ContourConditions, ThickIntervalSnapsToTheThin) {
  struct Case {
    double thin, thick, want;
  };
  const Case cases[] = {{0.5, 2.2, 2.0}, {0.5, 0.3, 0.0}, {0.3, 1.0, 0.9}, {2.0, 10.0, 10.0}, {0.1, 0.3, 0.3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thick);
    Project p = Site();
    ContourConditionsModel m(p);
    m.SetThin(c.thin);
    m.SetThick(c.thick);
    EXPECT_NEAR(m.Thick(), c.want, 1e-9);
  }
}

TEST(ContourConditions, NewThinSnapsTheThickAlready) {
  Project p = Site();
  ContourConditionsModel m(p);  // thin 1, thick 5
  // Thick 5 holds 2 whole steps of the new thin 2, so it becomes 4 at once, without a SetThick.
  m.SetThin(2.0);
  EXPECT_DOUBLE_EQ(m.Thick(), 4.0);
  m.SetThin(0.0);  // no snapping without a thin interval
  EXPECT_DOUBLE_EQ(m.Thick(), 4.0);
}

TEST(ContourConditions, OkRefusesTheFirstBadField) {
  struct Case {
    const char* name;
    int32_t kind;
    double size, thin, thick;
    ContourConditionField field;
  };
  const Case cases[] = {
      {"all well", 0, 3.0, 0.5, 2.0, ContourConditionField::kNone},
      {"size", 0, 0.05, 0.5, 2.0, ContourConditionField::kSize},
      {"thin", 1, 3.0, 0.05, 2.0, ContourConditionField::kThin},
      {"thick below thin", 0, 3.0, 0.5, 0.3, ContourConditionField::kThick},
      {"cut/fill checks the size only", 2, 3.0, 0, 0, ContourConditionField::kNone},
      {"cut/fill size", 2, 0.0, 1, 1, ContourConditionField::kSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Project p = Site();
    ContourConditionsModel m(p);
    // For a contour kind, the kind is chosen first so that the edits land in its row. For the
    // cut/fill case, the edits go to the plan row, which Site has chosen, and the switch comes
    // after.
    if (c.kind != 2) {
      m.SetKind(c.kind);
      m.SetThin(c.thin);
      m.SetThick(c.thick);
    } else {
      m.SetThin(c.thin);  // edits of a contour row do not matter to the cut/fill map
      m.SetThick(c.thick);
      m.SetKind(2);
    }
    // The size is set last, so it lands on the kind chosen above, which for the cut/fill map is
    // its own text size.
    m.SetSize(c.size);
    EXPECT_EQ(m.Check().field, c.field);
    // In the thick case, thick 0.3 under thin 0.5 has already snapped to 0 when Check runs. The
    // message of the thin case is not checked.
    if (c.field == ContourConditionField::kSize) {
      EXPECT_STREQ(m.Check().message, kContourTextSizeMessage);
    }
    if (c.field == ContourConditionField::kThick) {
      EXPECT_STREQ(m.Check().message, kContourIntervalMessage);
    }
  }
}

TEST(ContourConditions, OnlyTheChosenKindIsStored) {
  Project p = Site();
  const ContourSettings plan = p.ContourSettings[0];
  ContourConditionsModel m(p);
  m.SetThin(0.5);  // plan row edited ...
  m.SetKind(1);    // ... then the ground map chosen
  // Site also gives the ground row thin 0.5, so this does not show the plan edit carried over;
  // From 90 shows the ground row is now in use.
  EXPECT_DOUBLE_EQ(m.Thin(), 0.5);
  EXPECT_DOUBLE_EQ(m.From(), 90);
  m.SetSize(3.5);
  m.SetTo(110);
  ASSERT_TRUE(m.Store(p));
  EXPECT_EQ(p.ContourMapKind, 1);
  // The plan row stays as loaded even though its thin was edited, because only the kind chosen at
  // Store is written.
  EXPECT_EQ(p.ContourSettings[0], plan);
  EXPECT_EQ(p.ContourSettings[1], (ContourSettings{3.5, 0.5, 2.0, 90, 110}));
  EXPECT_EQ(p.ModifiedFlag, 1);
}

TEST(ContourConditions, SwitchingBackKeepsTheEditsOfAKind) {
  Project p = Site();
  ContourConditionsModel m(p);
  m.SetThin(0.5);
  m.SetKind(2);
  m.SetSize(6.0);
  m.SetKind(0);
  EXPECT_DOUBLE_EQ(m.Thin(), 0.5);
  // The plan row's size of 3 is untouched by the cut/fill size of 6 set while kind 2 was chosen.
  EXPECT_DOUBLE_EQ(m.Size(), 3.0);
  m.SetKind(2);
  EXPECT_DOUBLE_EQ(m.Size(), 6.0);
  ASSERT_TRUE(m.Store(p));
  EXPECT_DOUBLE_EQ(p.CutFillMapTextSize, 6.0);
  // The plan edit of thin 0.5 is dropped because the cut/fill kind is the one chosen when Store
  // runs.
  EXPECT_DOUBLE_EQ(p.ContourSettings[0].Interval, 1.0);
}

TEST(ContourConditions, NothingChangedStoresNothing) {
  Project p = Site();
  ContourConditionsModel m(p);
  // Thin 1.0 is the value the plan row already holds, so nothing differs from the project.
  m.SetThin(1.0);
  EXPECT_FALSE(m.Store(p));
  EXPECT_EQ(p.ModifiedFlag, 0);
}

TEST(ContourConditions, OutOfRangeKindShowsAsGroundAndHeightRanges) {
  Project p = Site();
  p.ContourMapKind = 7;
  ContourConditionsModel m(p);
  // Kind 7 is outside 0 to 2 and is read as the ground map. The ground range is 99 + 0 + 0 to 99 +
  // 5 + 5, shown with three decimals.
  EXPECT_EQ(m.kind(), 1);
  EXPECT_STREQ(m.RangeCaption(), "現況標高の範囲");
  EXPECT_EQ(m.RangeLowText(), "99.000");
  EXPECT_EQ(m.RangeHighText(), "109.000");
  m.SetKind(0);
  // The plan high is 100 + 2 * 5 + 0.5 * 5 = 112.5.
  EXPECT_EQ(m.RangeHighText(), "112.500");
  Project empty;
  ContourConditionsModel e(empty);
  // With no grid points, both ends show the height format of zero.
  EXPECT_EQ(e.RangeLowText(), e.RangeHighText());
  EXPECT_EQ(e.RangeLowText(), FormatValue(empty, 0.0, kHeight));
}

// ---- The drawing run ----------------------------------------------------------

class ContourDrawingRun : public ::testing::Test {
 protected:
  void SetUp() override {
    p_ = Site();
    p_.Drawing.PlotScale = 500;
    p_.Drawing.FrameMeshesI = 4;
    p_.Drawing.FrameMeshesJ = 4;
    p_.Calc.VolumeFormula = 0;
  }
  // Appends a frame numbered from 1 in the order added, at x, y.
  void AddFrame(double x, double y) {
    p_.FrameTable[p_.FrameCount] = FrameRecord{p_.FrameCount + 1, x, y};
    ++p_.FrameCount;
  }
  Project p_;
  brasko_test::TempFolder dir_;
  platform_test::PlatformDoubles doubles_;
};

TEST_F(ContourDrawingRun, TwoFramesTwoFilesAndOnlyTheFolderHandedOff) {
  AddFrame(20, 20);
  AddFrame(30, 30);
  kelvaro::PlotRunFiles files(dir_.path());
  std::string handOff;
  // The callback runs when the plot is launched, so the files are checked while they still exist,
  // before DeleteAll.
  doubles_.runner.OnRun([&](const platform_test::RunRequest&) {
    handOff = brasko_test::ReadWholeFile(dir_ / "DirPath2.inf");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "pdata000.PLT"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "pdata001.PLT"));
  });
  const bool options[3] = {true, false, false};
  EXPECT_EQ(RunContourDrawing(p_, options, files), ContourDrawingResult::kPlotted);
  ASSERT_EQ(doubles_.runner.runs().size(), 1u);
  EXPECT_EQ(doubles_.runner.runs()[0].commandLine, "Drevik.exe");
  // The hand-off file names no plot file when there are two frames.
  EXPECT_EQ(handOff.find("pdata"), std::string::npos);
  files.DeleteAll();
  EXPECT_FALSE(std::filesystem::exists(dir_ / "pdata000.PLT"));
}

TEST_F(ContourDrawingRun, OneFrameNamesItsFileAndCarriesTheTitle) {
  AddFrame(20, 20);
  kelvaro::PlotRunFiles files(dir_.path());
  std::string handOff, plot;
  doubles_.runner.OnRun([&](const platform_test::RunRequest&) {
    handOff = brasko_test::ReadWholeFile(dir_ / "DirPath2.inf");
    plot = brasko_test::ReadWholeFile(dir_ / "pdata000.PLT");
  });
  // Kind 9 is out of range and is drawn as the ground map, as the title below shows.
  p_.ContourMapKind = 9;  // drawn as the ground map
  const bool options[3] = {true, true, false};
  EXPECT_EQ(RunContourDrawing(p_, options, files), ContourDrawingResult::kPlotted);
  EXPECT_NE(handOff.find("pdata000.plt"), std::string::npos);
  // The plot file holds the title in CP932, so the search text is converted first.
  EXPECT_NE(plot.find(platform::ToCp932("ｺﾝﾀ図(現況) 　[  1枠]")), std::string::npos);
  files.DeleteAll();
}

TEST_F(ContourDrawingRun, NoFrameOrNoPointStartsNothing) {
  kelvaro::PlotRunFiles files(dir_.path());
  const bool options[3] = {true, false, false};
  // Only the missing-frame case expects a message. The no-grid-point case must finish without one.
  doubles_.messages.Expect(platform::MsgResult::Ok, kPlaceFrameMessage, platform::kCaptionError);
  EXPECT_EQ(RunContourDrawing(p_, options, files), ContourDrawingResult::kNoFrame);
  Project empty;
  empty.FrameCount = 1;
  EXPECT_EQ(RunContourDrawing(empty, options, files), ContourDrawingResult::kNoGridPoint);
  EXPECT_TRUE(doubles_.runner.runs().empty());
  // Neither refusal writes a file into the folder or starts the runner.
  EXPECT_TRUE(dir_.Entries().empty());
}

TEST_F(ContourDrawingRun, UnusableSettingsRefuseTheRun) {
  AddFrame(20, 20);
  p_.ContourSettings[0].Interval = 0;
  kelvaro::PlotRunFiles files(dir_.path());
  // Whatever message appears is answered Ok; the count below requires exactly one.
  doubles_.messages.AnswerUnexpectedWith(platform::MsgResult::Ok);
  const bool options[3] = {true, false, false};
  EXPECT_EQ(RunContourDrawing(p_, options, files), ContourDrawingResult::kNotPlotted);
  EXPECT_TRUE(doubles_.runner.runs().empty());
  EXPECT_EQ(doubles_.messages.shown().size(), 1u);
}

TEST(ContourDrawingTitles, ByKind) {
  // The frame number is zero-based, shown plus one and right-aligned in three columns. A negative
  // kind takes the ground title.
  EXPECT_EQ(ContourDrawingTitle(0, 0), "ｺﾝﾀ図(計画) 　[  1枠]");
  EXPECT_EQ(ContourDrawingTitle(1, 11), "ｺﾝﾀ図(現況) 　[ 12枠]");
  EXPECT_EQ(ContourDrawingTitle(2, 99), "切盛分布図    [100枠]");
  EXPECT_EQ(ContourDrawingTitle(-3, 0), "ｺﾝﾀ図(現況) 　[  1枠]");
}

TEST(ContourFrameOptions, OpenWithGridLinesWhenNoneIsStoredAndStoreChanges) {
  Project p;
  bool o[3];
  // With nothing stored, only the first option opens set. Once any option is stored, the stored
  // set is used as it stands.
  InitialContourFrameOptions(p, o);
  EXPECT_TRUE(o[0] && !o[1] && !o[2]);
  p.ContourPlotFrameOptions[2] = 1;
  InitialContourFrameOptions(p, o);
  EXPECT_TRUE(!o[0] && !o[1] && o[2]);
  const bool same[3] = {false, false, true};
  // Storing the same options leaves the modified flag clear; a change sets it.
  StoreContourFrameOptions(p, same);
  EXPECT_EQ(p.ModifiedFlag, 0);
  const bool changed[3] = {true, false, true};
  StoreContourFrameOptions(p, changed);
  EXPECT_EQ(p.ContourPlotFrameOptions[0], 1);
  EXPECT_EQ(p.ModifiedFlag, 1);
}

}  // namespace
}  // namespace brasko
