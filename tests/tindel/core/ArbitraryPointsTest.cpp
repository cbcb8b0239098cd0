// The arbitrary-point files: site coordinates by orientation, the points
// that break the chain of links, vertical steps, the thinning of the ground
// line, and a link file that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "support/FileTestSupport.h"
#include "tindel/core/ArbitraryPoints.h"

namespace tindel {
namespace {

// Numbers the points 1, 2, 3… in the order given, so a test can later spoil one point by changing
// its Number.
std::vector<SectionPoint> Ground(const std::vector<std::pair<double, double>>& l) {
  std::vector<SectionPoint> out;
  int n = 1;
  for (auto [L, H] : l) {
    SectionPoint p;
    p.Number = n++;
    p.L = L;
    p.H = H;
    out.push_back(p);
  }
  return out;
}

// Runs SectionArbitraryPoints on one ground line with the site base at X 100, Y 160, numbering
// from `start`. The counter is local, so numbering never carries over from one call to the next.
// Returns the point text and copies the link text out when `links` is given.
std::string Write(const std::vector<SectionPoint>& g, const ConversionSettings& s, std::string* links = nullptr,
                  long start = 0) {
  SectionWorkingCopy ws;
  ws.Lines[kGroundLine].Assign(g);
  std::string pts;
  std::string lk;
  long counter = start;
  SectionArbitraryPoints(ws, s, 100.0, 160.0, counter, pts, lk);
  if (links) *links = lk;
  return pts;
}

TEST(ArbitraryPoints, OrientationMovesAlongTheSection) {
  // One point at L 15.5, H 12 under each of the eight orientations. Orientations 0 and 4 add L to
  // X (100 + 15.5 = 115.5), and 1 and 5 subtract it (84.5). Orientations 2 and 3 add L to Y
  // (175.5), and 6 and 7 subtract it (144.5). H is the Z in every case.
  const std::pair<int, const char*> cases[] = {
      {0, "0,115.500000,160.000000,12.000000\r\n"}, {4, "0,115.500000,160.000000,12.000000\r\n"},
      {1, "0,84.500000,160.000000,12.000000\r\n"},  {5, "0,84.500000,160.000000,12.000000\r\n"},
      {2, "0,100.000000,175.500000,12.000000\r\n"}, {3, "0,100.000000,175.500000,12.000000\r\n"},
      {6, "0,100.000000,144.500000,12.000000\r\n"}, {7, "0,100.000000,144.500000,12.000000\r\n"}};
  for (auto [o, want] : cases) {
    ConversionSettings s;
    s.Orientation = o;
    EXPECT_EQ(Write(Ground({{15.5, 12.0}}), s), want) << o;
  }
}

TEST(ArbitraryPoints, BrokenChains) {
  ConversionSettings s;
  std::string links;
  auto g = Ground({{0, 5}, {1, 6}, {2, 7}});
  // Starting the counter at 7 numbers the points 7, 8, 9. Every line has the width of the sample
  // line (a one-digit number, X 100 to 102, Z 5 to 7), so three lines make three times its length.
  EXPECT_EQ(Write(g, s, &links, 7).size(), 3 * std::string("7,100.000000,160.000000,5.000000\r\n").size());
  EXPECT_EQ(links, "7,8,2\r\n8,9,2\r\n");
  g[1].Number = -2;  // invalid middle point
  Write(g, s, &links);
  // One invalid point leaves the whole section without links, not just the two links that touch
  // it.
  EXPECT_EQ(links, "");
  g[1].Number = 2;
  g[1].H = 0.0;  // at or below 0: not written
  // The dropped point takes no number, so the third point is written as 1.
  EXPECT_EQ(Write(g, s, &links), "0,100.000000,160.000000,5.000000\r\n1,102.000000,160.000000,7.000000\r\n");
  EXPECT_EQ(links, "");
  g[1].H = 9500.0;
  Write(g, s, &links);
  EXPECT_EQ(links, "");
}

TEST(ArbitraryPoints, VerticalStepTakesTheRule) {
  // Two points at the same L with heights 12 and 10. Rule 0 writes both at the higher height, rule
  // 1 at the mean of 11, and rule 2 at the lower; the pair stays linked in every case.
  const std::pair<int, const char*> cases[] = {{0, "12.000000"}, {1, "11.000000"}, {2, "10.000000"}};
  for (auto [rule, z] : cases) {
    ConversionSettings s;
    s.VerticalStepRule = rule;
    std::string links;
    const std::string out = Write(Ground({{0, 12}, {0, 10}}), s, &links);
    EXPECT_EQ(out, std::string("0,100.000000,160.000000,") + z + "\r\n1,100.000000,160.000000," + z + "\r\n");
    EXPECT_EQ(links, "0,1,2\r\n");
  }
}

TEST(ArbitraryPoints, CombSortOrdersByL) {
  auto g = Ground({{5, 0}, {-1, 0}, {3, 0}, {3, 1}, {0, 0}, {-7, 0}, {2, 0}, {9, 0}, {1, 0}, {4, 0}, {8, 0},
                   {6, 0}, {-2, 0}, {7, 0}});
  // SortPointsByL returns indexes into g rather than reordering it. The check only needs L never
  // to fall along that order, so the two points at L 3 may come in either order.
  const std::vector<int> order = SortPointsByL(g);
  ASSERT_EQ(order.size(), g.size());
  for (std::size_t r = 1; r < order.size(); ++r) EXPECT_LE(g[order[r - 1]].L, g[order[r]].L);
}

TEST(ArbitraryPoints, GroundLineKeepsStepsAndDropsFlatInnerPoints) {
  SectionWorkingCopy ws;
  // A flat run, a repeated point, a 45-degree run and a bend.
  ws.Lines[kGroundLine].Assign(Ground({{0, 0}, {1, 0.5}, {1, 0.5}, {2, 1}, {3, 2}, {4, 3}, {5, 3}}));
  // (1, 0.5) lies on the run from (0, 0) to (2, 1), so it and its repeat are removed. (3, 2), on
  // the run from (2, 1) to (4, 3), stays, as does the bend at (4, 3).
  CleanGroundLine(ws);
  std::vector<std::pair<double, double>> got;
  for (const SectionPoint& p : ws.Lines[kGroundLine].Points()) got.emplace_back(p.L, p.H);
  EXPECT_EQ(got, (std::vector<std::pair<double, double>>{{0, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 3}}));
  ws.Lines[kGroundLine].Assign(Ground({{1, 1}, {1, 1}}));
  CleanGroundLine(ws);
  // Two identical points on their own are both kept.
  EXPECT_EQ(ws.Lines[kGroundLine].Count(), 2);
}

TEST(ArbitraryPoints, RunNumbersThroughSectionsAndFailsWhole) {
  SectionDocument doc;
  for (double td : {0.0, 40.0}) {
    doc.ClearWorkingSection();
    doc.WorkingSection.Name = platform::ToCp932("S" + std::to_string(static_cast<int>(td)));
    doc.WorkingSection.Chainage = td;
    doc.WorkingSection.Lines[kGroundLine].Assign(Ground({{0, 5}, {15.5, 6}}));
    doc.StoreWorkingSection(doc.FindFreeSectionSlot());
  }
  doc.SortSectionsByChainage(0);
  doc.Conversion.ChosenCount = 2;
  doc.Conversion.ChosenSlots[0] = 0;
  doc.Conversion.ChosenSlots[1] = 1;
  doc.Conversion.ChosenChainages[0] = 0.0;
  doc.Conversion.ChosenChainages[1] = 40.0;
  doc.ArbitraryPoints.BaseX = 100.0;
  doc.ArbitraryPoints.BaseY = 200.0;
  brasko_test::TempFolder dir;
  std::string error;
  // The point file and its .aln link file are written side by side from the same base name.
  ASSERT_TRUE(WriteArbitraryPoints(doc, dir / "site.axy", &error)) << error;
  auto read = [](const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  // Both chosen sections go into one file at BaseX 100, BaseY 200. The section at chainage 0 lands
  // at Y 200 and the one at 40 at Y 160. Points are numbered 0 to 3 straight through, and no link
  // joins one section to the next.
  EXPECT_EQ(read(dir / "site.axy"),
            "0,100.000000,200.000000,5.000000\r\n1,115.500000,200.000000,6.000000\r\n"
            "2,100.000000,160.000000,5.000000\r\n3,115.500000,160.000000,6.000000\r\n");
  EXPECT_EQ(read(dir / "site.aln"), "0,1,2\r\n2,3,2\r\n");

  // A link file that cannot be written takes its point file with it.
  std::filesystem::create_directory(dir / "blocked.aln");
  // The nested folder keeps blocked.aln a non-empty folder.
  std::filesystem::create_directory(dir / "blocked.aln/x");
  EXPECT_FALSE(WriteArbitraryPoints(doc, dir / "blocked.axy", &error));
  // The error names the link file, not the point file the caller asked for.
  EXPECT_EQ(error, platform::Format(kFileWriteMessage, (dir / "blocked.aln").c_str()));
  EXPECT_FALSE(std::filesystem::exists(dir / "blocked.axy"));
}

}  // namespace
}  // namespace tindel
