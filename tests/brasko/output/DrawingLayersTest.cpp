// The shared layers: legends at each position, without a box, with
// rectangular meshes; the haul legend's labels; section boundaries.
#include "brasko/output/DrawingLayers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "brasko/output/PlotGeometry.h"
#include "common/PlotWriter.h"
#include "support/DrawingFixture.h"

namespace brasko {
namespace {

// Returns the records that follow the two header lines of the in-memory plot text, with each
// trailing '\r' stripped so a CRLF record compares equal to its plain text.
std::vector<std::string> Records(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (n++ >= 2) out.push_back(line);  // title and PS
  }
  return out;
}

// A frame over grid 1..5 on both axes (4 x 4 meshes) at 2 plot mm per metre; the origin fields
// keep their defaults.
PlotFrameGeometry Frame() {
  PlotFrameGeometry g;
  g.Imin = g.Jmin = 1;
  g.Imax = g.Jmax = 5;
  g.factor = 2.0;
  return g;
}

// Five slots at x 50, y 10, 30, 50, 70, 90, headed "H0".."H4", with slot 2 switched off so only
// four headings are expected.
LayoutModel Headings() {
  LayoutModel m;
  m.Reset(5, 10, 8);
  for (int i = 0; i < 5; ++i) {
    LayoutSlot& s = m.slotTable[static_cast<std::size_t>(i)];
    s.on = i != 2;
    s.x = 50;
    s.y = 10 + 20 * i;
    s.heading = "H" + std::to_string(i);
  }
  return m;
}

// Runs one layer into a fresh in-memory writer titled "t", hands back the layer's return value
// through `result`, and returns the records after the header.
template <class Layer>
std::vector<std::string> Write(const Layer& layer, int& result) {
  kelvaro::PlotWriter plot;
  kelvaro::PlotOpenInMemory(plot, "t");
  result = layer(plot);
  return Records(plot.MemoryText());
}

TEST(ItemLegend, BoxAtEachPositionWithTheTickedHeadings) {
  auto p = brasko_test::DrawingProject();
  const LayoutModel m = Headings();
  // Positions 0 to 3 each anchor the legend differently; LegendAnchor gives the expected top-left
  // corner (lx, ly) for the same frame bounds 1..5 that Frame() holds.
  for (int32_t position = 0; position <= 3; ++position) {
    p->Drawing.LegendPosition = position;
    double ux, uy, lx, ly;
    // ux and uy turn slot coordinates into plot mm; the trace below relies on ux = uy = 0.2, so
    // slot x 50 lands 10 mm right of lx.
    MeshPercentToPlot(*p, 2.0, ux, uy);
    ASSERT_EQ(LegendAnchor(*p, 1, 5, 1, 5, 0, 0, 2.0, ux, uy, lx, ly), 0);
    int result = -1;
    const auto r = Write([&](kelvaro::PlotWriter& w) { return PlotItemLegend(w, *p, Frame(), m, 0); }, result);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(r.size(), 8u) << position;  // four edges, four headings (slot 2 is off)
    std::string x0, y0, x1, y1;
    kelvaro::FormatHundredths(lx, x0);
    kelvaro::FormatHundredths(ly, y0);
    kelvaro::FormatHundredths(lx + 20, x1);  // one mesh: 10 m × 2 mm/m
    kelvaro::FormatHundredths(ly - 20, y1);
    // The four edges run top, right, bottom, left, each starting where the one before ended.
    EXPECT_EQ(r[0], "DL" + x0 + "," + y0 + "," + x1 + "," + y0 + ",100,0,1,1");
    EXPECT_EQ(r[1], "DL" + x1 + "," + y0 + "," + x1 + "," + y1 + ",100,0,1,1");
    EXPECT_EQ(r[2], "DL" + x1 + "," + y1 + "," + x0 + "," + y1 + ",100,0,1,1");
    EXPECT_EQ(r[3], "DL" + x0 + "," + y1 + "," + x0 + "," + y0 + ",100,0,1,1");
    // "H0": 2 bytes centred on (lx + 50 ux, ly − 10 uy); cw = 10 × 0.2 = 2.
    std::string hx, hy;
    // The x value is the slot's 10 mm less 1 mm, half the width of the two-byte text; the y value
    // is slot y 10 × 0.2 = 2 mm down, less 1 mm more.
    kelvaro::FormatHundredths(lx + 10 - 2 * 2 / 4.0, hx);
    kelvaro::FormatHundredths(ly - 2 - 1, hy);
    EXPECT_EQ(r[4], "VJ" + hx + "," + hy + ",200,200,0,0,H0");
    // Slot 2 is skipped, so records 4..7 hold the headings of slots 0, 1, 3 and 4.
    EXPECT_TRUE(r[7].ends_with(",H4"));
  }
}

// With LegendPosition 4 neither legend writes a record, and both return 1.
TEST(ItemLegend, NoLegendAndNoBox) {
  auto p = brasko_test::DrawingProject();
  const LayoutModel m = Headings();
  p->Drawing.LegendPosition = 4;
  int result = 0;
  EXPECT_TRUE(Write([&](kelvaro::PlotWriter& w) { return PlotItemLegend(w, *p, Frame(), m, 1); }, result).empty());
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(Write([&](kelvaro::PlotWriter& w) { return PlotHaulLegend(w, *p, Frame(), m, 0); }, result).empty());
  EXPECT_EQ(result, 1);
  // 方眼なし: the headings without the box or the grid-point circle.
  p->Drawing.LegendPosition = 0;
  p->Drawing.GridSquareMode = 3;
  const auto r = Write([&](kelvaro::PlotWriter& w) { return PlotItemLegend(w, *p, Frame(), m, 1); }, result);
  // Only the four headings remain: no edge lines.
  ASSERT_EQ(r.size(), 4u);
  for (const std::string& rec : r) EXPECT_TRUE(rec.starts_with("VJ")) << rec;
  const auto h = Write([&](kelvaro::PlotWriter& w) { return PlotHaulLegend(w, *p, Frame(), m, 0); }, result);
  // The haul legend loses its lines but still writes its arrow.
  EXPECT_TRUE(std::none_of(h.begin(), h.end(), [](const std::string& rec) { return rec.starts_with("DL"); }));
  EXPECT_TRUE(std::any_of(h.begin(), h.end(), [](const std::string& rec) { return rec.starts_with("AH"); }));
}

TEST(ItemLegend, RectangularMeshesGiveARectangularBoxClosedAtItsCorners) {
  auto p = brasko_test::DrawingProject();
  p->Design.MeshWidthJ = 20;
  const LayoutModel m = Headings();
  int result = 0;
  const auto r = Write([&](kelvaro::PlotWriter& w) { return PlotItemLegend(w, *p, Frame(), m, 0); }, result);
  ASSERT_GE(r.size(), 4u);
  // Parses the comma-separated integers after the two-letter record code.
  auto ends = [](const std::string& rec) {
    std::vector<long> v;
    std::istringstream in(rec.substr(2));
    std::string f;
    while (std::getline(in, f, ',')) v.push_back(std::stol(f));
    return v;
  };
  // Each edge ends exactly where the next begins, including the left edge back to the top, so the
  // box is closed at all four corners.
  for (int k = 0; k < 4; ++k) {
    const auto a = ends(r[static_cast<std::size_t>(k)]), b = ends(r[static_cast<std::size_t>((k + 1) % 4)]);
    EXPECT_EQ(a[2], b[0]);
    EXPECT_EQ(a[3], b[1]);
  }
  const auto top = ends(r[0]), right = ends(r[1]);
  // The top's run along x differs from the right edge's run along y, so the box is not square.
  EXPECT_NE(top[2] - top[0], right[1] - right[3]);
}

TEST(HaulLegend, LabelsByKind) {
  auto p = brasko_test::DrawingProject();
  const LayoutModel m = Headings();
  struct Case {
    int kind;
    std::vector<std::string> texts;
    bool arrow;
  };
  // Slot 2 is off. Kind 0: labels of 0 and 1; 1: labels of 3 and 4, then
  // the headings of 0 and 1 in the box; 11: no arrow, no labels.
  for (const Case& c : {Case{0, {"H0", "H1"}, true}, Case{1, {"H3", "H4", "H0", "H1"}, true},
                        Case{11, {"H0", "H1"}, false}}) {
    int result = -1;
    const auto r = Write([&](kelvaro::PlotWriter& w) { return PlotHaulLegend(w, *p, Frame(), m, c.kind); }, result);
    std::vector<std::string> texts;
    bool arrow = false;
    // Collects the heading texts of VJ records in order, and notes whether any AH arrow record was
    // written.
    for (const std::string& rec : r) {
      if (rec.starts_with("AH")) arrow = true;
      if (!rec.starts_with("VJ")) continue;
      // The text is the field after the last comma.
      const std::string t = rec.substr(rec.rfind(',') + 1);
      if (t.starts_with("H")) texts.push_back(t);
    }
    EXPECT_EQ(texts, c.texts) << c.kind;
    EXPECT_EQ(arrow, c.arrow) << c.kind;
  }
}

TEST(SectionBoundaries, ClippedAtTheFrameAndSkippedWhenOutside) {
  auto p = brasko_test::DrawingProject();
  // A status of k + 1 marks each slot as used.
  auto point = [&](int k, double x, double y) {
    p->SectionBoundaryPoints.Status[k] = k + 1;
    p->SectionBoundaryPoints.X[k] = x;
    p->SectionBoundaryPoints.Y[k] = y;
  };
  auto line = [&](int k, int a, int b) {
    p->SectionBoundaryLines.Status[k] = k + 1;
    p->SectionBoundaryLines.Start[k] = a;
    p->SectionBoundaryLines.End[k] = b;
  };
  // Site (0, 0) is grid (1, 1); the frame holds grid 1..5, site 0..40.
  point(0, 20, -50);
  point(1, 20, 90);
  // Points 2 and 3 both lie beyond site 40 on both axes.
  point(2, 100, 100);
  point(3, 120, 120);
  line(0, 0, 1);    // crosses the frame
  line(1, 2, 3);    // wholly outside
  line(2, 0, 999);  // an end point slot that holds nothing: still inside the list
  line(3, 0, 5000); // out of the list: skipped
  PlotFrameGeometry g = Frame();
  int result = -1;
  const auto r = Write([&](kelvaro::PlotWriter& w) { return PlotSectionBoundaries(w, *p, g); }, result);
  EXPECT_EQ(result, 0);
  ASSERT_GE(r.size(), 1u);
  // The clipped line is written first.
  EXPECT_TRUE(r[0].starts_with("DL"));
  EXPECT_TRUE(r[0].find(",3,") != std::string::npos) << r[0];  // one-dot chain
}

TEST(SectionBoundaries, ASectionWhoseTraceFailsIsSkipped) {
  auto p = brasko_test::DrawingProject();
  // Section 1 has its point inside the frame and is the displayed section, so the layer traces
  // that section's boundary.
  brasko_test::AddDrawingSection(*p, 1);
  p->SectionTable[0].X = 20;
  p->SectionTable[0].Y = 20;
  p->ViewState.DisplaySection = 1;
  int result = -1;
  // No boundary lines at all: the trace finds nothing, nothing is written.
  EXPECT_TRUE(Write([&](kelvaro::PlotWriter& w) { return PlotSectionBoundaries(w, *p, Frame()); }, result).empty());
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace brasko
