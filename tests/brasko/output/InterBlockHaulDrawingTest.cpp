// The inter-block haul drawing: the route geometry, which hauls and blocks a
// pass draws, the cut disc, the frame edges, the group list, and golden plot
// files of a small project.
#include "brasko/output/InterBlockHaulDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "brasko/model/Coordinates.h"
#include "brasko/output/PlotGeometry.h"
#include "common/PlotWriter.h"
#include "platform/core/Cp932.h"
#include "support/DrawingFixture.h"
#include "support/FileTestSupport.h"
#include "support/PlatformDoubles.h"
#include "support/PlotRecords.h"

namespace brasko {
namespace {

namespace fs = std::filesystem;
using brasko_test::PlotRecordsOf;

// The site point of the grid position (I, J).
void Site(const Project& p, double I, double J, double& x, double& y) { GridToModel(p.Design, I, J, x, y); }

// A point on the paper, in the unit that plot records store in hundredths.
struct Paper {
  double x = 0, y = 0;
};
// Maps a grid position onto the paper through model coordinates, using the frame origin and factor
// that PlotFrameBase stored in g.
Paper PaperOf(const Project& p, const PlotFrameGeometry& g, double I, double J) {
  double x = 0, y = 0;
  Site(p, I, J, x, y);
  Paper q;
  ModelToPlot(p, x, y, g.originX, g.originY, g.factor, q.x, q.y);
  return q;
}

double Dist(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// Fixture with a 3 × 3 frame and every inter-block slot switched on. SetUp runs PlotFrameBase into
// a throwaway writer only to fill g, and every helper and test clips or maps with g.
class InterBlockDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    p = brasko_test::DrawingProject();
    brasko_test::AddDrawingFrame(*p, 3, 3);  // cells 1..4: grid 1..5
    m.Reset(kInterBlockSlots, 10, 0);
    SetInterBlockSlotTexts(m);
    for (int i = 0; i < kInterBlockSlots; ++i) m.slotTable[static_cast<std::size_t>(i)].on = 1;
    kelvaro::PlotWriter base;
    kelvaro::PlotOpenInMemory(base, "t");
    ASSERT_EQ(PlotFrameBase(base, *p, 0, 0, 0, 1, g, -1), 0);
    // 1 % of a 10 m mesh at 1:500 is 0.2 mm; a block is 2 meshes: h = 10 × 0.4.
    h = 4.0;
  }

  // Marks a detour slot as in use with the status slot + 1. That is also the number a drawn point
  // shows, so slot 1 appears as "U2".
  void PutDetour(int slot, double I, double J) {
    p->DetourPoints.Status[slot] = slot + 1;
    Site(*p, I, J, p->DetourPoints.X[slot], p->DetourPoints.Y[slot]);
  }

  template <class Haul>
  void Ends(Haul& h, double iS, double jS, double iT, double jT) {
    Site(*p, iS, jS, h.SourceX, h.SourceY);
    Site(*p, iT, jT, h.SinkX, h.SinkY);
  }

  // Plots the routes of one automatic haul, clipped to the fixture frame's cell range, and expects
  // a zero return.
  std::string Route(const AutoHaulRecord& haul) {
    kelvaro::PlotWriter plot;
    kelvaro::PlotOpenInMemory(plot, "t");
    EXPECT_EQ(PlotAutoHaulRoutes(plot, *p, m, g.originX, g.originY, g.factor, haul, g.Imin, g.Imax, g.Jmin, g.Jmax),
              0);
    return plot.MemoryText();
  }

  std::unique_ptr<Project> p;
  LayoutModel m;
  PlotFrameGeometry g;
  double h = 0;
};

// Only Detour[1], which names slot 0, is usable. The route is therefore one leg from the source to
// that point plus one arrowhead from it to the sink.
TEST_F(InterBlockDrawing, RouteLeavesHalfAMarkFromTheSourceAndStopsHalfAMarkShortOfTheSink) {
  PutDetour(0, 2, 4);
  AutoHaulRecord haul;
  Ends(haul, 2, 2, 4, 4);
  // An out-of-range slot and an unused slot around the one valid point.
  haul.DetourCount = 3;
  haul.Detour[0] = 200;
  haul.Detour[1] = 0;
  haul.Detour[2] = 5;
  const std::string file = Route(haul);
  const auto legs = PlotRecordsOf(file, "DL");
  const auto heads = PlotRecordsOf(file, "AH");
  ASSERT_EQ(legs.size(), 1u);
  ASSERT_EQ(heads.size(), 1u);
  const Paper src = PaperOf(*p, g, 2, 2), via = PaperOf(*p, g, 2, 4), sink = PaperOf(*p, g, 4, 4);
  const auto& leg = legs[0].f;  // hundredths
  // Record fields are hundredths, so they are divided by 100. The tolerances allow for that
  // rounding: about half a hundredth for each coordinate, twice that for a distance.
  EXPECT_NEAR(Dist(src.x, src.y, leg[0] / 100, leg[1] / 100), h / 2, 0.011);
  EXPECT_NEAR(leg[2] / 100, via.x, 0.006);
  EXPECT_NEAR(leg[3] / 100, via.y, 0.006);
  const auto& head = heads[0].f;
  EXPECT_NEAR(head[0] / 100, via.x, 0.006);  // no gap after a detour point
  EXPECT_NEAR(head[1] / 100, via.y, 0.006);
  EXPECT_NEAR(Dist(head[2] / 100, head[3] / 100, sink.x, sink.y), h / 2, 0.011);
  // The arrowhead's fifth and sixth fields are h and h/2: 4 and 2 here.
  EXPECT_NEAR(head[4] / 100, h, 0.006);
  EXPECT_NEAR(head[5] / 100, h / 2, 0.006);
}

// The sink at I = 8 lies beyond the frame's last grid line, 5. The route is cut at a frame edge
// and gets no arrowhead.
TEST_F(InterBlockDrawing, RouteWhoseSinkLiesOutsideTheFrameEndsInAPlainLine) {
  AutoHaulRecord haul;
  Ends(haul, 2, 2, 8, 2);
  const std::string file = Route(haul);
  EXPECT_TRUE(PlotRecordsOf(file, "AH").empty());
  const auto legs = PlotRecordsOf(file, "DL");
  ASSERT_EQ(legs.size(), 1u);
  const PaperRect r = FramePaperRect(*p, g.originX, g.originY, g.factor, g.Imin, g.Imax, g.Jmin, g.Jmax);
  const double ex = legs[0].f[2] / 100, ey = legs[0].f[3] / 100;
  const bool onEdge = std::abs(ex - r.left) < 0.006 || std::abs(ex - r.right) < 0.006 ||
                      std::abs(ey - r.bottom) < 0.006 || std::abs(ey - r.top) < 0.006;
  EXPECT_TRUE(onEdge) << ex << "," << ey;
}

TEST_F(InterBlockDrawing, CutDiscRingsAreCountedNotSummed) {
  // Character sizes giving h = 0.4, 0.5 and 0.08 mm at 1:400 (1 % of a block
  // is 0.5 mm): rings 0.1, 0.3 | 0.1, 0.3, 0.5 | none; the fill circle always.
  p->Drawing.PlotScale = 400;
  // A factor of 2.5 matches 1:400. For the 8 m mesh, 1 % of a 16 m block is 0.16 m, and 0.16 × 2.5
  // = 0.4.
  g.factor = 2.5;
  for (const auto& [meshWidth, rings] : {std::pair{8.0, 2}, std::pair{10.0, 3}, std::pair{1.6, 0}}) {
    p->Design.MeshWidthI = meshWidth;
    p->Design.MeshWidthJ = meshWidth;
    m.params.charSize = 1;
    BlockRecord b;
    b.BlockNumber = 12;
    b.CutTotal = 5;
    b.FillTotal = 5;
    kelvaro::PlotWriter plot;
    kelvaro::PlotOpenInMemory(plot, "t");
    // Frame bounds of ±1000 keep the block inside, so only the disc and labels are tested.
    PlotHaulBlocks(plot, *p, m, 0, 0, g.factor, b, -1000, 1000, -1000, 1000);
    const auto marks = PlotRecordsOf(plot.MemoryText(), "AP");
    ASSERT_EQ(marks.size(), static_cast<std::size_t>(rings + 1)) << meshWidth;
    // Ring radii (third field) are 10, 30, 50 hundredths, one per step of 0.2 that fits within
    // h/2. The fill circle is always the last mark.
    for (int k = 0; k < rings; ++k) EXPECT_NEAR(marks[static_cast<std::size_t>(k)].f[2], 10 + 20 * k, 0.5);
    const auto texts = PlotRecordsOf(plot.MemoryText(), "VJ");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "C12");
    EXPECT_EQ(texts[1].text, "B12");
  }
}

// The block centre, detour slot 0 and carry-in 0 all lie on a frame edge; detour slot 1 and
// carry-in 1 lie inside. The tiny fill total leaves no B label, so only C3, U2 and the named
// carry-in should appear.
TEST_F(InterBlockDrawing, BlockCentreOnTheFrameEdgeIsDrawnButDetourAndCarryPointsOnItAreNot) {
  BlockRecord b;
  b.BlockNumber = 3;
  b.CutTotal = 1;
  Site(*p, g.Imin, 3, b.Xc, b.Yc);
  b.FillTotal = 0.0001;  // too little for a fill centre
  PutDetour(0, g.Imin, 3);
  PutDetour(1, 3, 3);
  p->CarryInTable[0].BlockNumber = 1;
  Site(*p, 3, g.Jmax, p->CarryInTable[0].X, p->CarryInTable[0].Y);
  p->CarryInTable[1].BlockNumber = 2;
  Site(*p, 3, 2, p->CarryInTable[1].X, p->CarryInTable[1].Y);
  // The name holds a newline, which the drawing writes as a space.
  std::strcpy(p->CarryInTable[1].Name, "IN\nX");
  p->CarryInCount = 2;
  kelvaro::PlotWriter plot;
  kelvaro::PlotOpenInMemory(plot, "t");
  PlotHaulBlocks(plot, *p, m, g.originX, g.originY, g.factor, b, g.Imin, g.Imax, g.Jmin, g.Jmax);
  PlotDetourPoints(plot, *p, m, g);
  PlotCarryBlocks(plot, *p, m, g, -1);
  std::vector<std::string> texts;
  for (const auto& r : PlotRecordsOf(plot.MemoryText(), "VJ")) texts.push_back(r.text);
  // A control byte of a name never breaks its record.
  EXPECT_EQ(texts, (std::vector<std::string>{"C3", "U2", "IN X"}));
}

// The carry-out has no name, so it is labelled "H1". The accumulation block of section 4 is drawn
// only when the section is -1 or 4.
TEST_F(InterBlockDrawing, CarryLabelsFallBackToHNumbersAndFollowTheirSlots) {
  p->CarryOutTable[0].BlockNumber = 1;
  Site(*p, 2, 2, p->CarryOutTable[0].X, p->CarryOutTable[0].Y);
  p->CarryOutCount = 1;
  p->AccumulationTable[0].BlockNumber = 1;
  p->AccumulationTable[0].Section = 4;
  Site(*p, 3, 3, p->AccumulationTable[0].X, p->AccumulationTable[0].Y);
  p->AccumulationCount = 1;
  auto run = [&](int32_t section) {
    kelvaro::PlotWriter plot;
    kelvaro::PlotOpenInMemory(plot, "t");
    PlotCarryBlocks(plot, *p, m, g, section);
    return plot.MemoryText();
  };
  EXPECT_EQ(PlotRecordsOf(run(-1), "VJ").size(), 2u);
  const auto sec0 = run(0);  // the accumulation block is of section 4
  ASSERT_EQ(PlotRecordsOf(sec0, "AP").size(), 1u);
  // The fourth field of the carry-out's mark is 12.
  EXPECT_EQ(PlotRecordsOf(sec0, "AP")[0].f[3], 12);
  EXPECT_EQ(PlotRecordsOf(sec0, "VJ")[0].text, "H1");
  m.slotTable[1].on = 0;  // 盛土点 off: the carry-out mark stays, its label goes
  EXPECT_TRUE(PlotRecordsOf(run(0), "VJ").empty());
  EXPECT_EQ(PlotRecordsOf(run(0), "AP").size(), 1u);
}

// An empty project gives an empty list. Duplicates appear once and -1 is dropped; sorting as text
// puts "10" before "2".
TEST(InterBlockGroups, ComboListsZeroThenEachGroupOnceSortedAsText) {
  Project p;
  EXPECT_TRUE(ManualHaulGroupItems(p).empty());
  for (int32_t group : {2, 10, 0, 3, 2, -1}) p.ManualHaulTable[static_cast<std::size_t>(p.ManualHaulCount++)].Group = group;
  EXPECT_EQ(ManualHaulGroupItems(p), (std::vector<std::string>{"0", "10", "2", "3"}));
}

// The small project of the golden files: blocks, a carry-in, a carry-out and
// an accumulation block, two detour points, an obstacle line, automatic
// hauls with a virtual end, manual hauls in groups 2, 10 and 3 (and one of
// group 0).
class InterBlockRun : public InterBlockDrawing {
 protected:
  // Block 1 has 120 of cut and block 2 none, and both have 80 of fill. The ground and remaining
  // tables are copied first, and the after-haul copy then has its cut cleared.
  void SetUp() override {
    InterBlockDrawing::SetUp();
    for (int k = 0; k < 2; ++k) {
      BlockRecord b;
      b.BlockNumber = k + 1;
      b.Section = 0;
      b.CutTotal = k == 0 ? 120 : 0;
      b.FillTotal = 80;
      Site(*p, 1.6 + 2 * k, 1.6, b.Xc, b.Yc);
      Site(*p, 2.4 + 2 * k, 2.4, b.Xb, b.Yb);
      p->BlockGroundTable[static_cast<std::size_t>(k)] = b;
      p->BlockRemainingTable[static_cast<std::size_t>(k)] = b;
      b.CutTotal = 0;  // after the manual haul block 1 has no cut left
      p->BlockAfterHaulTable[static_cast<std::size_t>(k)] = b;
    }
    p->BlockCount = 2;
    auto carry = [&](CarryBlockRecord& c, double I, double J, const char* name) {
      c.BlockNumber = 1;
      Site(*p, I, J, c.X, c.Y);
      std::strcpy(c.Name, name);
    };
    carry(p->CarryInTable[0], 4.5, 1.5, "");
    p->CarryInCount = 1;
    carry(p->CarryOutTable[0], 4.5, 4.5, "");
    p->CarryOutCount = 1;
    p->AccumulationTable[0].BlockNumber = 1;
    Site(*p, 1.5, 4.5, p->AccumulationTable[0].X, p->AccumulationTable[0].Y);
    std::strcpy(p->AccumulationTable[0].Name, platform::ToCp932("仮置場").c_str());
    p->AccumulationCount = 1;
    PutDetour(0, 3, 2);
    PutDetour(1, 3.5, 4);
    double x1, y1, x2, y2;
    Site(*p, 0, 3.2, x1, y1);
    Site(*p, 6, 3.2, x2, y2);
    p->ObstaclePoints.Status[0] = 1;
    p->ObstaclePoints.X[0] = x1, p->ObstaclePoints.Y[0] = y1;
    p->ObstaclePoints.Status[1] = 2;
    p->ObstaclePoints.X[1] = x2, p->ObstaclePoints.Y[1] = y2;
    p->ObstacleLines.Status[0] = 1;
    p->ObstacleLines.Start[0] = 0;
    p->ObstacleLines.End[0] = 1;
    // Appends an automatic haul. As in the haul list, kind 0 is a block, 1 a carry-in, 2 a
    // carry-out and 3 an accumulation.
    auto autoHaul = [&](int32_t sourceKind, int32_t sinkKind, double iS, double jS, double iT, double jT,
                        std::vector<int32_t> detours) {
      AutoHaulRecord& a = p->AutoHaulTable[static_cast<std::size_t>(p->AutoHaulCount++)];
      a.SourceKind = sourceKind;
      a.SinkKind = sinkKind;
      Ends(a, iS, jS, iT, jT);
      a.DetourCount = static_cast<int32_t>(detours.size());
      for (std::size_t k = 0; k < detours.size(); ++k) a.Detour[k] = detours[k];
    };
    autoHaul(0, 0, 1.6, 1.6, 4.4, 2.4, {0});
    autoHaul(1, 0, 4.5, 1.5, 2.4, 2.4, {});
    autoHaul(0, kVirtualNode, 1.6, 1.6, 9, 9, {});  // 残土: never drawn
    autoHaul(0, 2, 1.6, 1.6, 4.5, 4.5, {0, 1});
    auto manualHaul = [&](int32_t group, double iS, double jS, double iT, double jT) {
      ManualHaulRecord& h = p->ManualHaulTable[static_cast<std::size_t>(p->ManualHaulCount++)];
      h.Group = group;
      Ends(h, iS, jS, iT, jT);
    };
    manualHaul(2, 1.6, 1.6, 2.4, 2.4);
    manualHaul(10, 4.5, 1.5, 4.4, 2.4);
    manualHaul(3, 1.5, 4.5, 4.5, 4.5);
    manualHaul(0, 1.6, 1.6, 4.5, 4.5);  // group 0: never drawn
  }

  // Runs the chosen plan in a fresh folder with platform doubles and returns the first plot file.
  std::string RunFile(const InterBlockDrawChoice& c) {
    brasko_test::TempFolder dir;
    platform_test::PlatformDoubles doubles;
    kelvaro::PlotRunFiles files(fs::path(dir.path()));
    EXPECT_EQ(RunDrawing(*p, files, InterBlockHaulRunPlan(*p, m, c)), kelvaro::PlotRunResult::kPlotted);
    return brasko_test::ReadWholeFile(dir.path() + "pdata000.PLT");
  }
};

TEST_F(InterBlockRun, AutomaticHaulGolden) {
  InterBlockDrawChoice c;
  c.blockLines = 1;
  const std::string file = RunFile(c);
  brasko_test::ExpectPlotGolden(file, "atdraw_auto.PLT");
  // Four automatic hauls are stored; the one to the virtual end is skipped.
  EXPECT_EQ(PlotRecordsOf(file, "AH").size(), 3u + 1u);  // three routes and the legend arrow
}

TEST_F(InterBlockRun, ManualHaulGoldenAndGroupFilter) {
  InterBlockDrawChoice c;
  c.haulKind = kManualHaulKind;
  c.blockLines = 1;
  const std::string file = RunFile(c);
  brasko_test::ExpectPlotGolden(file, "atdraw_manual.PLT");
  EXPECT_EQ(PlotRecordsOf(file, "AH").size(), 3u + 1u);  // groups 2, 10, 3 and the legend
  c.group = 10;
  // Group 10 alone leaves one route arrow besides the legend.
  EXPECT_EQ(PlotRecordsOf(RunFile(c), "AH").size(), 1u + 1u);
}

// Slot 4 controls the obstacle lines, drawn as DL records with seventh field 2. Slot 2 controls
// the "U" detour numbers.
TEST_F(InterBlockRun, ObstacleLinesOnlyWithTheirBoxAndDetourNumbersOnlyWithTheirs) {
  InterBlockDrawChoice c;
  const std::string all = RunFile(c);
  m.slotTable[4].on = 0;
  m.slotTable[2].on = 0;
  const std::string fewer = RunFile(c);
  auto dotted = [](const std::string& f) {
    int n = 0;
    for (const auto& r : PlotRecordsOf(f, "DL")) n += r.f[6] == 2 ? 1 : 0;
    return n;
  };
  EXPECT_EQ(dotted(all), 2);  // the line and its legend sample
  EXPECT_EQ(dotted(fewer), 0);
  auto count = [](const std::string& f, const std::string& prefix) {
    int n = 0;
    for (const auto& r : PlotRecordsOf(f, "VJ")) n += r.text.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  };
  EXPECT_EQ(count(all, "U"), 2);
  EXPECT_EQ(count(fewer, "U"), 0);
  // Switching the two slots off removes lines and numbers but no AP mark.
  EXPECT_EQ(PlotRecordsOf(all, "AP").size() - PlotRecordsOf(fewer, "AP").size(), 0u);  // the points stay
}

}  // namespace
}  // namespace brasko
