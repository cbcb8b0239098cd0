// The contour and cut/fill maps written into a drawing frame's plot file:
// thin and thick lines clipped at the frame, labels only where they fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <map>
#include <sstream>

#include "support/ContourTestSupport.h"
#include "brasko/output/ContourPlot.h"
#include "common/PlotWriter.h"
#include "platform/core/Cp932.h"
#include "platform/core/Workers.h"

namespace brasko {
namespace {

using namespace contour_test;

struct Record {
  std::string command;
  std::vector<long> numbers;
  std::string text;
};

// The DL and VJ records of the file (numbers in hundredths).
std::vector<Record> Records(const std::string& file, const std::string& command) {
  std::vector<Record> out;
  std::istringstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, 2, command) != 0) continue;
    Record r{command, {}, {}};
    std::istringstream fields(line.substr(2));
    std::string f;
    const std::size_t numeric = command == "VJ" ? 6 : 8;
    while (r.numbers.size() < numeric && std::getline(fields, f, ',')) r.numbers.push_back(std::stol(f));
    std::getline(fields, r.text);
    out.push_back(r);
  }
  return out;
}

// 9 x 9 points, 10 m meshes; at 1:1000 a metre is a millimetre, so paper
// x is 10 J and paper y is 10 I (mm). The frame spans grid 1..7 both ways.
class ContourPlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillGrid(p, 9, 9, [](int, int j) { return 100.5 + j; }, [](int, int) { return 106.0; });
    p.ContourSettings[0] = ContourSettings{2.5, 1.0, 5.0, 0, 0};
    frame = PlotFrameGeometry{1.0, 7.0, 1.0, 7.0, 0.0, 0.0, 1.0};
    kelvaro::PlotOpenInMemory(plot, "test");
  }
  Project p;
  PlotFrameGeometry frame;
  kelvaro::PlotWriter plot;
};

TEST_F(ContourPlotTest, LinesAreThinOrThickAndClippedAtTheFrame) {
  ASSERT_EQ(PlotContours(plot, p, frame), 0);
  std::map<long, std::vector<Record>> byX;
  for (const Record& r : Records(plot.MemoryText(), "DL")) {
    ASSERT_EQ(r.numbers[0], r.numbers[2]);  // straight up the paper
    byX[r.numbers[0]].push_back(r);
  }
  // Levels 102..107 lie inside the frame (x 10..70 mm); 101 and 108 outside.
  ASSERT_EQ(byX.size(), 6u);
  long lowest = 100000, highest = -100000;
  for (const auto& [x, records] : byX) {
    for (const Record& r : records) {
      EXPECT_EQ(r.numbers[4], 100);  // dash 1, gap 0, solid
      EXPECT_EQ(r.numbers[5], 0);
      EXPECT_EQ(r.numbers[6], 1);
      EXPECT_EQ(r.numbers[7], x == 4500 ? 2 : 1) << x;  // the index level 105 is thick
      lowest = std::min({lowest, r.numbers[1], r.numbers[3]});
      highest = std::max({highest, r.numbers[1], r.numbers[3]});
    }
  }
  EXPECT_EQ(byX.begin()->first, 1500);
  // The cells one beyond the frame contribute: lines reach both frame edges.
  EXPECT_EQ(lowest, 1000);
  EXPECT_EQ(highest, 7000);
}

TEST_F(ContourPlotTest, LabelsAreWrittenWhereTheirChordFitsTheFrame) {
  p.PlanContourLabels = {{105.0, 3, 4, 0}, {105.0, 1, 4, 0}, {103.0, 3, 2, 0}, {105.0, 0, 4, 0}};
  frame.Imin = 1.5;  // cell row 1 is in the frame's cell range, but its lower side is not on the paper
  ASSERT_EQ(PlotContours(plot, p, frame), 0);
  const std::vector<Record> texts = Records(plot.MemoryText(), "VJ");
  ASSERT_EQ(texts.size(), 1u);
  const Record& t = texts[0];
  EXPECT_EQ(t.text, "105");
  // Chord (44.999, 30) -> (44.999, 40): up the paper at 90 degrees; three
  // digits of 1.25 mm centred, 0.5 mm (0.2 × 2.5) to the left.
  EXPECT_NEAR(t.numbers[0], 4449.9, 1.0);
  EXPECT_NEAR(t.numbers[1], 3312.5, 1.0);
  EXPECT_EQ(t.numbers[2], 250);
  EXPECT_EQ(t.numbers[3], 250);
  EXPECT_EQ(t.numbers[4], 9000);
  EXPECT_EQ(t.numbers[5], 1);
}

TEST_F(ContourPlotTest, UnusableSettingsRefuseTheDrawingWithTheReason) {
  p.ContourSettings[0].Interval = 0.0;
  EXPECT_EQ(PlotContours(plot, p, frame), -1);
  EXPECT_TRUE(plot.Failed());
  EXPECT_NE(plot.Error().find("ｺﾝﾀ間隔"), std::string::npos);
  EXPECT_TRUE(Records(plot.MemoryText(), "DL").empty());

  kelvaro::PlotWriter other;
  kelvaro::PlotOpenInMemory(other, "test");
  p.ContourMapKind = kCutFillMap;
  EXPECT_EQ(PlotContours(other, p, frame), -1);
  EXPECT_FALSE(other.Failed());
}

TEST_F(ContourPlotTest, CutFillLinesAndNamesThatFit) {
  // Plan 100.5 + J against a ground of 106: the boundary 0.5001 of a mesh past column 5.
  p.ContourMapKind = kCutFillMap;
  p.CutFillMapTextSize = 2.5;
  platform::CopyToField(p.SoilLayers.ItemName[kFill], 32, platform::ToCp932("盛土"));
  platform::CopyToField(p.SoilLayers.ItemName[kSand], 32, platform::ToCp932("土砂"));
  p.CutFillLabels = {{3, 3}, {1, 1}, {5, 5}};
  ASSERT_EQ(PlotCutFillMap(plot, p, frame), 0);
  const std::vector<Record> lines = Records(plot.MemoryText(), "DL");
  ASSERT_FALSE(lines.empty());
  for (const Record& r : lines) {
    EXPECT_EQ(r.numbers[0], 5500);
    EXPECT_EQ(r.numbers[7], 1);
  }
  const std::vector<Record> texts = Records(plot.MemoryText(), "VJ");
  // (1, 1): the 20 mm box would start 5 mm left of the frame.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].numbers, (std::vector<long>{3000, 3375, 250, 250, 0, 1}));
  EXPECT_EQ(platform::ToUtf8(texts[0].text), "土砂");  // ground above the plan: cut
  EXPECT_EQ(texts[1].numbers, (std::vector<long>{5000, 5375, 250, 250, 0, 1}));
  EXPECT_EQ(platform::ToUtf8(texts[1].text), "盛土");  // plan and ground level on average: fill
}

// A site large enough for its levels and surfaces to be formed on several
// threads: every map is the same file as formed on one, labels included.
TEST(ContourPlotParts, LargeSiteWritesTheSameBytesOnAnyNumberOfThreads) {
  if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one core";
  struct LimitRestorer {
    int kept = platform::WorkerLimit().load();
    ~LimitRestorer() { platform::WorkerLimit().store(kept); }
  } restore;
  Project p;
  const int side = 160;
  FillGrid(
      p, side, side, [](int i, int j) { return 100.0 + 0.05 * i - 0.03 * j; },
      [](int i, int j) { return 100.0 + 7.0 * std::sin(i / 13.0) * std::cos(j / 17.0) + 0.02 * j; },
      {{40, 40}, {40, 41}, {90, 12}});
  // Some layer surfaces below the ground, crossing the plan.
  for (int k : {2, 3, 5, 8, 11}) p.SoilLayers.ItemUsed[k] = 1;
  for (int32_t n = 0; n < p.GridPointCount; ++n) {
    GridPointRecord& g = p.GridPointTable[static_cast<std::size_t>(n)];
    for (int k = 2; k <= 11; ++k) g.Value[k] = g.Value[1] - 0.7 * (k - 1) + 0.5 * std::sin((g.I + g.J) / 11.0 + k);
  }
  p.ContourSettings[0] = ContourSettings{2.5, 0.5, 2.5, 0, 0};
  p.ContourSettings[1] = ContourSettings{2.5, 1.0, 5.0, 0, 0};
  for (int i = 3; i < side; i += 7)
    for (int j = 5; j < side; j += 9)
      for (const double level : {97.5, 100.0, 102.5, 105.0}) {
        p.GroundContourLabels.push_back({level, i, j, 0});
        p.PlanContourLabels.push_back({level, j, i, 0});
      }
  for (int i = 2; i < side; i += 11) p.CutFillLabels.push_back({i, (i * 7) % side});
  platform::CopyToField(p.SoilLayers.ItemName[kFill], 32, platform::ToCp932("盛土"));
  platform::CopyToField(p.SoilLayers.ItemName[kSand], 32, platform::ToCp932("土砂"));
  p.CutFillMapTextSize = 2.5;
  const PlotFrameGeometry frame{0.5, side - 1.5, 2.0, side - 1.0, 0.0, 0.0, 1.0};

  auto draw = [&](int limit, int map) {
    platform::WorkerLimit().store(limit);
    kelvaro::PlotWriter plot;
    kelvaro::PlotOpenInMemory(plot, "test");
    EXPECT_EQ(map == kCutFillMap ? PlotCutFillMap(plot, p, frame) : PlotContours(plot, p, frame, map), 0);
    EXPECT_FALSE(plot.Failed());
    return plot.MemoryText();
  };
  for (const int map : {kContourPlan, kContourGround, kCutFillMap}) {
    const std::string one = draw(1, map);
    EXPECT_GT(Records(one, "DL").size(), 5000u) << map;
    EXPECT_FALSE(Records(one, "VJ").empty()) << map;
    for (const int limit : {2, 0}) EXPECT_TRUE(draw(limit, map) == one) << "map " << map << ", limit " << limit;
  }
}

}  // namespace
}  // namespace brasko
