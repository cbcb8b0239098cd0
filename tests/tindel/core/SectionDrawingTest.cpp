// The section drawing: line types, the frame snap, the grid bound, the
// outlines on the view, the plot file against its golden copy, and the
// drawing command's hand-off to the plotter program.
#include "tindel/core/SectionDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/PlotRun.h"
#include "common/PlotWriter.h"
#include "platform/core/Cp932.h"
#include "support/FileTestSupport.h"
#include "support/GoldenPlot.h"
#include "support/PlatformDoubles.h"
#include "tindel/core/SectionFixtures.h"
#include "tindel/core/SectionView.h"

namespace tindel {
namespace {

namespace fs = std::filesystem;
using brasko_test::CountOf;

// A small section: a plan line with a road thickness on its middle points,
// an existing ground and one rock surface, at the default drawing settings.
void SmallSection(SectionDocument& doc) {
  doc.ClearWorkingSection();
  doc.WorkingSection.Name = platform::ToCp932("No.1");
  std::vector<SectionPoint> plan = testing::LinePoints({{-20.0, 105.0}, {-5.0, 110.0}, {5.0, 110.0}, {20.0, 105.0}});
  plan[1].Road = 0.5;
  plan[2].Road = 0.5;
  doc.WorkingSection.Lines[kPlanLine].Assign(plan);
  doc.WorkingSection.Lines[kGroundLine].Assign(testing::LinePoints({{-30.0, 100.0}, {0.0, 102.0}, {30.0, 100.0}}));
  doc.WorkingSection.Lines[kSoftRock1Line].Assign(testing::LinePoints({{-30.0, 90.0}, {30.0, 92.0}}));
  doc.Drawing.FrameCentreL = 0.0;
  doc.Drawing.FrameCentreH = 100.0;
}

std::string Draw(const SectionDocument& doc) {
  kelvaro::PlotWriter plot;
  kelvaro::PlotOpenInMemory(plot, SectionDrawingTitle(doc));
  WriteSectionDrawingRecords(plot, doc);
  return plot.MemoryText();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

TEST(SectionDrawing, LineTypesGiveTheirStylesAndOthersDrawNothing) {
  struct Case {
    int type;
    int result;
    LineStyle style;
  };
  const Case cases[] = {
      {-1, -1, {}},
      {0, -1, {}},
      {1, 0, {1.0, 0.0, 1, 2}},
      {2, 0, {2.0, 1.0, 2, 2}},
      {3, 0, {1.0, 1.0, 2, 2}},
      {4, 0, {1.0, 0.0, 1, 1}},
      {5, 0, {2.0, 1.0, 2, 1}},
      {6, 0, {1.0, 1.0, 2, 1}},
      {7, 0, {2.0, 1.0, 3, 1}},
      {8, 0, {2.0, 1.0, 4, 1}},
      {9, -1, {}},
      {1000, -1, {}},
  };
  for (const Case& c : cases) {
    LineStyle s{-7.0, -7.0, -7, -7};
    EXPECT_EQ(LineTypeStyle(c.type, s), c.result) << c.type;
    if (c.result != 0) continue;
    EXPECT_EQ(s.Dash, c.style.Dash) << c.type;
    EXPECT_EQ(s.Gap, c.style.Gap) << c.type;
    EXPECT_EQ(s.Pattern, c.style.Pattern) << c.type;
    EXPECT_EQ(s.Weight, c.style.Weight) << c.type;
  }
}

TEST(SectionDrawing, FrameCentreSnapsToHalfTheGridInterval) {
  struct Case {
    double value, gridMm, denominator, expected;
  };
  const Case cases[] = {
      {37.0, 50.0, 1000.0, 25.0},      // the defaults: a 50 m grid, half steps of 25 m
      {-37.0, 50.0, 1000.0, -25.0},    //
      {12.4, 50.0, 1000.0, 0.0},       //
      {12.5, 50.0, 1000.0, 25.0},      // a half step goes up
      {37.0, 10.0, 500.0, 37.5},       // 5 m grid
      {37.0, 0.5, 1000.0, 37.0},       // no grid: the click stays
      {37.0, 0.999999, 1000.0, 37.0},  // not above 0.999999 mm
      {37.0, -50.0, 1000.0, 37.0},     // a negative interval is no grid
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(SnapFrameCentre(c.value, c.gridMm, c.denominator), c.expected)
        << c.value << " " << c.gridMm << " " << c.denominator;
}

TEST(SectionDrawing, GridLinesAreCountedAndBounded) {
  struct Case {
    const char* what;
    double gridL, gridH, areaW, areaH, centreL, centreH;
    int gridType;
    double expected;  // -1: above the bound
  };
  const Case cases[] = {
      // 1000 m x 800 m with a 50 m grid: the lines on the edges stay out.
      {"defaults", 50, 50, 1000, 800, 0, 0, 4, 19 + 15},
      {"frame off the grid", 50, 50, 1000, 800, 10, 10, 4, 20 + 16},
      {"no grid along L", 0.5, 50, 1000, 800, 0, 0, 4, 15},
      {"grid not drawn", 50, 50, 1000, 800, 0, 0, 0, 0},
      {"1 mm grid", 1, 1, 1000, 800, 0, 0, 4, 999 + 799},
      {"just at the bound", 1, 1, 5001, 5001, 0.5, 0.5, 4, 10000},
      {"over the bound", 1, 1, 5001, 5002, 0.5, 0.5, 4, -1},
      {"huge area", 1, 1, 1e12, 800, 0, 0, 4, -1},
  };
  for (const Case& c : cases) {
    DrawingSettings d;
    d.GridL = c.gridL;
    d.GridH = c.gridH;
    d.AreaWidth = c.areaW;
    d.AreaHeight = c.areaH;
    d.FrameCentreL = c.centreL;
    d.FrameCentreH = c.centreH;
    d.LineTypes[kGridLineTypeEntry] = c.gridType;
    if (c.expected < 0)
      EXPECT_GT(DrawingGridLineCount(d), kMaxDrawingGridLines) << c.what;
    else
      EXPECT_EQ(DrawingGridLineCount(d), c.expected) << c.what;
  }
}

TEST(SectionDrawing, DefaultDrawingMatchesItsGoldenFile) {
  SectionDocument doc;
  SmallSection(doc);
  const std::string text = Draw(doc);
  brasko_test::ExpectGolden(text, "OdnZumen_small.PLT");

  const std::vector<std::string> lines = Lines(text);
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(platform::ToUtf8(lines[0]), "横断図(No.1)");
  EXPECT_EQ(lines[1], "PS1,1,1");
  EXPECT_EQ(lines[2], "PL100000,80000,3");
  EXPECT_EQ(lines[3], "DL0,0,100000,0,100,0,1,3");
  EXPECT_EQ(lines.back(), "PL0,0,999");
  EXPECT_EQ(CountOf(text, "CS0,0,100000,80000\r\n"), 1);
  // Grid lines alternate: the first runs left to right with its labels at
  // -(len+1) and W+1, the next back.
  const std::vector<std::string> dl = Starting(lines, "DL");
  EXPECT_EQ(dl[4], "DL0,5000,100000,5000,100,0,1,1");
  EXPECT_EQ(dl[5], "DL100000,10000,0,10000,100,0,1,1");
  // The frame spans H -300 .. 500; the line on its lower edge stays out.
  EXPECT_EQ(lines[7], "VJ-500,4900,200,200,0,0,-250");
  EXPECT_EQ(lines[9], "VJ100100,4900,200,200,0,0,-250");
  EXPECT_EQ(lines[10], "VJ100100,9900,200,200,0,0,-200");
  EXPECT_EQ(lines[12], "VJ-500,9900,200,200,0,0,-200");
  // Thin solid lines: 15 grid lines across, 19 up and down, the legend's
  // border, the plan (3), ground (2) and rock (1) segments, the road line
  // (4) and four legend samples.
  EXPECT_EQ(CountOf(text, ",100,0,1,1\r\n"), 15 + 19 + 2 + 3 + 2 + 1 + 4 + 4);
}

TEST(SectionDrawing, LegendListsTheDrawnLinesWithTheirNames) {
  SectionDocument doc;
  SmallSection(doc);
  doc.SoilLayers.LayerName[kSoftRock1Line - 1] = platform::ToCp932("とても長い岩の名前");  // 18 bytes
  doc.Drawing.LineTypes[kSoftRock1Line] = 7;
  const std::vector<LegendEntry> e = LegendEntries(doc);
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(platform::ToUtf8(e[0].NameCp932), "計 画 高");
  EXPECT_EQ(platform::ToUtf8(e[1].NameCp932), "地 盤 高");
  EXPECT_EQ(platform::ToUtf8(e[2].NameCp932), "とても長い岩の名前");
  EXPECT_EQ(platform::ToUtf8(e[3].NameCp932), "路面控除");
  EXPECT_EQ(LegendNameWidth(e), 18);

  const std::vector<std::string> lines = Lines(Draw(doc));
  // x_l = 1000 - (18 + 10) x 2.5 x 0.5 = 965; the legend starts one entry
  // above the four, y_t = 5 x 2.5 = 12.5, so the last entry's text stands a
  // text height above the frame's bottom line, not on it.
  const std::vector<std::string> dl = Starting(lines, "DL96500,");
  ASSERT_EQ(dl.size(), 2u);
  EXPECT_EQ(dl[0], "DL96500,0,96500,1250,100,0,1,1");
  EXPECT_EQ(dl[1], "DL96500,1250,100000,1250,100,0,1,1");
  // The rock line's sample in its one-dot chain, third from the top.
  EXPECT_EQ(CountOf(Draw(doc), "DL99000,625,99875,625,200,100,3,1\r\n"), 1);
  EXPECT_EQ(platform::ToUtf8(lines[lines.size() - 3]), "VJ96625,250,250,250,0,0,路面控除");

  // A layer line out of use, empty or set to 作図なし gives no entry; a
  // short name still counts 8 bytes.
  doc.Conversion.LayerFlags[kGroundLine] = 0;
  doc.Drawing.LineTypes[kSoftRock1Line] = 0;
  doc.Drawing.LineTypes[kRoadLineTypeEntry] = 0;
  const std::vector<LegendEntry> fewer = LegendEntries(doc);
  ASSERT_EQ(fewer.size(), 1u);
  EXPECT_EQ(fewer[0].Line, kPlanLine);
  EXPECT_EQ(LegendNameWidth(fewer), 8);
}

TEST(SectionDrawing, EveryLineSetToNothingLeavesTheLegendBorderAtHeightZero) {
  SectionDocument doc;
  SmallSection(doc);
  for (int k = 0; k < kExtentLineCount; ++k) doc.Drawing.LineTypes[k] = 0;
  doc.Drawing.LineTypes[kRoadLineTypeEntry] = 0;
  const std::string text = Draw(doc);
  // x_l = 1000 - (8 + 10) x 2.5 x 0.5.
  EXPECT_EQ(CountOf(text, "DL97750,0,97750,0,100,0,1,1\r\n"), 1);
  EXPECT_EQ(CountOf(text, "DL97750,0,100000,0,100,0,1,1\r\n"), 1);
  EXPECT_EQ(CountOf(text, "\r\nDL"), 4 + 15 + 19 + 2);                // frame, grid, legend border
  EXPECT_EQ(CountOf(text, "VJ49500,79000,500,500,0,0,No.1\r\n"), 1);  // the station name
  EXPECT_EQ(CountOf(text, "\r\nVJ"), 2 * (15 + 19) + 1);
}

TEST(SectionDrawing, PlanLinesBreakAtMarksAndTheRoadLineStepsDown) {
  SectionDocument doc;
  SmallSection(doc);
  for (int k = 1; k < kExtentLineCount; ++k) doc.Drawing.LineTypes[k] = 0;
  doc.Drawing.LineTypes[kGridLineTypeEntry] = 0;
  doc.Drawing.LegendTextSize = 0.0;
  doc.Drawing.NameTextSize = 0.0;
  doc.Drawing.LineTypes[kPlanLine] = 1;
  doc.Drawing.LineTypes[kRoadLineTypeEntry] = 5;
  doc.WorkingSection.Lines[kPlanLine][3].H = 9999.0;  // a mark: the line ends before it
  const std::vector<std::string> dl = Starting(Lines(Draw(doc)), "DL");
  const std::vector<std::string> expected = {
      "DL0,0,100000,0,100,0,1,3", "DL100000,0,100000,80000,100,0,1,3", "DL100000,80000,0,80000,100,0,1,3",
      "DL0,80000,0,0,100,0,1,3",
      // plan: (-20, 105) (-5, 110) (5, 110), frame corner at (-500, -300)
      "DL48000,40500,49500,41000,100,0,1,2", "DL49500,41000,50500,41000,100,0,1,2",
      // road: nothing where the thickness is 0, down 0.5 m at -5, along to
      // 5; the mark ends it before it could step back up
      "DL49500,41000,49500,40950,200,100,2,1", "DL49500,40950,50500,40950,200,100,2,1"};
  EXPECT_EQ(dl, expected);

  // A road thickness of 0 everywhere draws no road line, yet the line keeps
  // its legend entry.
  for (int k = 0; k < doc.WorkingSection.Lines[kPlanLine].Count(); ++k)
    doc.WorkingSection.Lines[kPlanLine][k].Road = 0.0;
  const std::vector<std::string> flat = Starting(Lines(Draw(doc)), "DL");
  EXPECT_EQ(flat, std::vector<std::string>(expected.begin(), expected.begin() + 6));
  const std::vector<LegendEntry> e = LegendEntries(doc);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[1].Line, kRoadLineTypeEntry);
}

TEST(SectionDrawing, HostileSettingsAreRefusedNotWritten) {
  struct Case {
    const char* what;
    double hScale, vScale, gridL, areaW;
    const char* message;
  };
  const Case cases[] = {
      {"zero scale", 0.0, 1000.0, 50.0, 1000.0, kDrawingScaleMessage},
      {"non-finite scale", 1000.0, INFINITY, 50.0, 1000.0, kDrawingScaleMessage},
      {"a million grid lines", 1000.0, 1000.0, 1.0, 1e6, kTooManyGridLinesMessage},
  };
  for (const Case& c : cases) {
    SectionDocument doc;
    SmallSection(doc);
    doc.Drawing.HorizontalScale = c.hScale;
    doc.Drawing.VerticalScale = c.vScale;
    doc.Drawing.GridL = c.gridL;
    doc.Drawing.AreaWidth = c.areaW;
    kelvaro::PlotWriter plot;
    kelvaro::PlotOpenInMemory(plot, "t");
    EXPECT_EQ(WriteSectionDrawingRecords(plot, doc), -1) << c.what;
    EXPECT_TRUE(plot.Failed()) << c.what;
    EXPECT_EQ(plot.Error(), c.message) << c.what;
  }
}

TEST(SectionDrawing, ANameWithLineEndsCannotAddRecords) {
  SectionDocument doc;
  SmallSection(doc);
  doc.WorkingSection.Name = "A\r\nPL0,0,999\r\nB";
  const std::vector<std::string> lines = Lines(Draw(doc));
  EXPECT_EQ(Starting(lines, "PL0,0,999").size(), 1u);
  EXPECT_EQ(lines.back(), "PL0,0,999");
}

TEST(SectionDrawing, OutlinesFollowTheFrameOnTheView) {
  SectionDocument doc;
  SmallSection(doc);
  doc.Drawing.AreaWidth = 100.0;  // 100 m x 80 m at 1/1000
  doc.Drawing.AreaHeight = 80.0;
  doc.View.Scale = 2.0;
  doc.View.VerticalRatio = 1.0;
  doc.View.CentreL = 0.0;
  doc.View.CentreH = 100.0;
  doc.View.ImageWidth = 400;
  doc.View.ImageHeight = 300;
  const std::vector<PixelRect> r = FrameOutlineRects(doc);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0], (PixelRect{100, 230, 300, 70}));
  EXPECT_EQ(r[1], (PixelRect{98, 232, 302, 68}));
  // "No.1": 4 bytes x 5 mm x 1000 x 0.00025 x 2 = 10 px either side; 10 px a text height.
  EXPECT_EQ(r[2], (PixelRect{190, 80, 210, 90}));
  // Three layer lines (the road entry is not counted): (8 + 10) x 2.5 x 0.5 x 2 = 45 px wide, 15 px high.
  EXPECT_EQ(r[3], (PixelRect{255, 230, 300, 215}));

  doc.Drawing.NameTextSize = 0.5;
  doc.Drawing.LegendTextSize = 0.0;
  EXPECT_EQ(FrameOutlineRects(doc).size(), 2u);
  doc.View.Scale = 0.0;
  EXPECT_TRUE(FrameOutlineRects(doc).empty());
}

struct DrawingRun {
  platform_test::PlatformDoubles doubles;
  brasko_test::TempFolder dir;
  SectionDocument doc;
  DrawingRun() { SmallSection(doc); }
};

TEST(SectionDrawing, TheRunHandsTheFileToThePlotter) {
  DrawingRun run;
  kelvaro::PlotRunFiles files(run.dir.path());
  std::vector<std::string> seen;
  run.doubles.runner.OnRun(
      [&](const platform_test::RunRequest&) { seen = Lines(brasko_test::ReadWholeFile(run.dir / "DirPath2.inf")); });
  EXPECT_TRUE(RunSectionDrawing(run.doc, files));
  ASSERT_EQ(run.doubles.runner.runs().size(), 1u);
  EXPECT_EQ(run.doubles.runner.runs()[0].commandLine, "Drevik.exe");
  EXPECT_EQ(seen, (std::vector<std::string>{run.dir.path(), "OdnZumen.PLT"}));
  EXPECT_EQ(brasko_test::ReadWholeFile(run.dir / "OdnZumen.PLT"), Draw(run.doc));
  // The progress text was shown during the writing.
  EXPECT_FALSE(run.doubles.progress.events().empty());
  // The file stays for the plotter; the next drawing rewrites it.
  run.doc.WorkingSection.Name = "No.2";
  EXPECT_TRUE(RunSectionDrawing(run.doc, files));
  EXPECT_EQ(brasko_test::ReadWholeFile(run.dir / "OdnZumen.PLT"), Draw(run.doc));
}

TEST(SectionDrawing, AFailedRunIsShownAndThePlotterNotStarted) {
  struct Case {
    const char* what;
    bool missingFolder;
    double gridL;
    const char* shown;
  };
  const Case cases[] = {
      {"unwritable folder", true, 50.0, "OdnZumen.PLT"},
      {"too many grid lines", false, 0.001 + 1.0, "グリッドの本数"},
  };
  for (const Case& c : cases) {
    DrawingRun run;
    if (!c.missingFolder) run.doc.Drawing.AreaWidth = 1e6;
    run.doc.Drawing.GridL = c.gridL;
    const fs::path folder = c.missingFolder ? fs::path(run.dir.path()) / "missing" : fs::path(run.dir.path());
    kelvaro::PlotRunFiles files(folder);
    run.doubles.messages.Expect(platform::MsgResult::Ok, c.shown);
    EXPECT_FALSE(RunSectionDrawing(run.doc, files)) << c.what;
    EXPECT_TRUE(run.doubles.runner.runs().empty()) << c.what;
    EXPECT_TRUE(run.dir.Entries().empty()) << c.what;
  }
}

}  // namespace
}  // namespace tindel
