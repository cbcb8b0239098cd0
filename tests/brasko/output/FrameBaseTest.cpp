#include "brasko/output/FrameBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "brasko/model/Coordinates.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"
#include "brasko/output/FrameSheet.h"
#include "common/PlotWriter.h"
#include "platform/core/Cp932.h"
#include "platform/core/Workers.h"

namespace fs = std::filesystem;

namespace brasko {
namespace {

const char kHeader[] = "t\r\nPS1,1,1\r\n";

void AddFrame(Project& p, double I, double J) {
  FrameRecord& f = p.FrameTable[p.FrameCount];
  f.FrameNumber = p.FrameCount + 1;
  GridToModel(p.Design, I, J, f.X, f.Y);
  ++p.FrameCount;
}

// A 6 x 6 grid of 10 m meshes, reference point grid (1, 1) = site (0, 0),
// scale 1:500 (2 mm per metre), text 2.5 mm, frames of 4 x 4 meshes.
std::unique_ptr<Project> SmallProject(int32_t gridAxes = kAxesConstruction, int32_t coordAxes = kAxesConstruction,
                                      int32_t formula = 2) {
  auto p = std::make_unique<Project>();
  p->Design.MeshWidthI = 10;
  p->Design.MeshWidthJ = 10;
  p->Design.RefGridI = 1;
  p->Design.RefGridJ = 1;
  p->Design.GridAxes = gridAxes;
  p->Design.CoordAxes = coordAxes;
  p->Design.BlockPitchI = 2;
  p->Design.BlockPitchJ = 2;
  p->Design.BlockRange[0] = 1;
  p->Design.BlockRange[1] = 1;
  p->Calc.VolumeFormula = formula;
  p->Calc.FourPointMinCorners = 1;
  p->Drawing.PlotScale = 500;
  p->Drawing.PlotTextSize = 2.5;
  p->Drawing.FrameMeshesI = 4;
  p->Drawing.FrameMeshesJ = 4;
  p->Drawing.GridSquareMode = 1;
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      GridPointRecord g;
      g.I = i;
      g.J = j;
      EXPECT_GE(PutGridPoint(*p, g), 1);
    }
  AddFrame(*p, 3.4, 3.6);
  return p;
}


struct Drawn {
  int result;
  PlotFrameGeometry g;
  std::string records;  // without the header
  std::vector<std::string> lines;
  kelvaro::PlotWriter writer;
};

std::unique_ptr<Drawn> Draw(const Project& p, int grid, int mesh, int block, int section = -1, int frame = 0) {
  auto d = std::make_unique<Drawn>();
  kelvaro::PlotOpenInMemory(d->writer, "t");
  d->result = PlotFrameBase(d->writer, p, frame, grid, mesh, block, d->g, section);
  const std::string& all = d->writer.MemoryText();
  d->records = all.substr(sizeof kHeader - 1);
  std::istringstream in(d->records);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    d->lines.push_back(line);
  }
  return d;
}

int Count(const std::vector<std::string>& lines, const std::string& prefix, const std::string& suffix = "") {
  int n = 0;
  for (const std::string& l : lines)
    if (l.rfind(prefix, 0) == 0 && (suffix.empty() || (l.size() >= suffix.size() &&
                                                      l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0)))
      ++n;
  return n;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

TEST(FrameBase, CentreSnapsToMeshEdges) {
  struct Case {
    double centre;
    int meshes, formula;
    double snapped;
  } cases[] = {
      {20.4, 10, 2, 20},    // extent 15..25
      {20.4, 9, 2, 20.5},   // 16..25
      {20.4, 10, 1, 20.5},  // 15.5..25.5
      {20.4, 9, 1, 20},     // 15.5..24.5
      {20.5, 10, 2, 20},    // a tie goes down
      {20.0, 9, 2, 19.5},   // ... on either rule
      {20.5, 9, 1, 20},
      {20.0, 10, 1, 19.5},
      {-3.2, 4, 3, -3},
      {-3.2, 3, 3, -3.5},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(SnapFrameCentre(c.centre, c.meshes, c.formula), c.snapped)
        << c.centre << " " << c.meshes << " " << c.formula;
}

// The base of one frame, every byte: the golden file the plotter's tests
// read as well.
TEST(FrameBase, GoldenFrameOfASmallProject) {
  auto p = SmallProject();
  fs::path dir = fs::temp_directory_path() / ("kelvaro_framebase_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  kelvaro::PlotWriter plot;
  ASSERT_EQ(kelvaro::PlotOpen(plot, dir / "pdata000.PLT", platform::ToCp932("格子点標高図 [  1枠]")), 0);
  PlotFrameGeometry g;
  ASSERT_EQ(PlotFrameBase(plot, *p, 0, 1, 0, 1, g, -1), 0);
  ASSERT_EQ(kelvaro::PlotPL(plot, 0, 0, 999), 0);
  std::ifstream written(dir / "pdata000.PLT", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  const fs::path goldenPath = fs::path(KELVARO_TEST_DATA) / "plot" / "FrameBase.PLT";
  if (std::getenv("KELVARO_UPDATE_GOLDENS")) std::ofstream(goldenPath, std::ios::binary) << bytes;
  std::ifstream golden(goldenPath, std::ios::binary);
  std::string expected((std::istreambuf_iterator<char>(golden)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, expected);
  fs::remove_all(dir);

  // Centre (3.4, 3.6) snaps to (3, 4): I 1..5, J 2..6; the lower-left corner
  // (I 5, J 2 under 造成) is the paper origin; 10 m is 20 mm.
  EXPECT_DOUBLE_EQ(g.Imin, 1);
  EXPECT_DOUBLE_EQ(g.Imax, 5);
  EXPECT_DOUBLE_EQ(g.Jmin, 2);
  EXPECT_DOUBLE_EQ(g.Jmax, 6);
  EXPECT_DOUBLE_EQ(g.factor, 2);
  auto d = Draw(*p, 1, 0, 1);
  // The outline C4 -> C1 -> C2 -> C3 -> C4, heaviest weight, first.
  ASSERT_GE(d->lines.size(), 4u);
  EXPECT_EQ(d->lines[0], "DL0,8000,8000,8000,100,0,1,3");
  EXPECT_EQ(d->lines[1], "DL8000,8000,8000,0,100,0,1,3");
  EXPECT_EQ(d->lines[2], "DL8000,0,0,0,100,0,1,3");
  EXPECT_EQ(d->lines[3], "DL0,0,0,8000,100,0,1,3");
  // Interior grid lines only: 3 x 4 along J and 3 x 4 along I, thin.
  EXPECT_EQ(Count(d->lines, "DL", ",100,0,1,1"), 24);
  EXPECT_TRUE(Has(d->lines, "DL0,6000,2000,6000,100,0,1,1"));  // I 2, J 2..3
  // Block lines every second mesh from the block range start (I 3; J 3, 5),
  // heavy because grid lines are drawn too.
  EXPECT_EQ(Count(d->lines, "DL", ",100,0,1,3"), 4 + 4 + 8);
  EXPECT_TRUE(Has(d->lines, "DL0,4000,2000,4000,100,0,1,3"));  // I 3, J 2..3
  EXPECT_TRUE(Has(d->lines, "DL2000,8000,2000,6000,100,0,1,3"));  // J 3, I 1..2
  // Numbers outside the frame: I left and right, J above and below.
  EXPECT_TRUE(Has(d->lines, "VJ-250,5875,250,250,0,0,2"));
  EXPECT_TRUE(Has(d->lines, "VJ8125,5875,250,250,0,0,2"));
  EXPECT_TRUE(Has(d->lines, "VJ1938,8125,250,250,0,0,3"));
  EXPECT_TRUE(Has(d->lines, "VJ1938,-375,250,250,0,0,3"));
  EXPECT_EQ(Count(d->lines, "VJ"), 12);
}

// A second golden: the one-point formula under the survey orientation, with
// grid and mesh lines (the grid lines then broken) and block lines.
TEST(FrameBase, GoldenOnePointSurveyFrame) {
  auto p = SmallProject(kAxesSurvey, kAxesSurvey, 1);
  p->Drawing.FrameMeshesI = 5;
  p->Drawing.FrameMeshesJ = 3;
  kelvaro::PlotWriter plot;
  kelvaro::PlotOpenInMemory(plot, platform::ToCp932("土量計算図 [  1枠]"));
  PlotFrameGeometry g;
  ASSERT_EQ(PlotFrameBase(plot, *p, 0, 1, 1, 1, g, -1), 0);
  ASSERT_EQ(kelvaro::PlotPL(plot, 0, 0, 999), 0);
  const fs::path goldenPath = fs::path(KELVARO_TEST_DATA) / "plot" / "FrameBaseOnePoint.PLT";
  if (std::getenv("KELVARO_UPDATE_GOLDENS")) std::ofstream(goldenPath, std::ios::binary) << plot.MemoryText();
  std::ifstream golden(goldenPath, std::ios::binary);
  std::string expected((std::istreambuf_iterator<char>(golden)), std::istreambuf_iterator<char>());
  EXPECT_EQ(plot.MemoryText(), expected);

  // Centre (3.4, 3.6): I odd 5 -> 3, J odd 3 -> 4; I 0.5..5.5, J 2.5..5.5.
  EXPECT_DOUBLE_EQ(g.Imin, 0.5);
  EXPECT_DOUBLE_EQ(g.Imax, 5.5);
  EXPECT_DOUBLE_EQ(g.Jmin, 2.5);
  EXPECT_DOUBLE_EQ(g.Jmax, 5.5);
  // Survey: I runs right, J up; the frame is 100 mm wide and 60 mm high.
  EXPECT_NE(expected.find("\r\nDL0,0,0,6000,100,0,1,3\r\n"), std::string::npos);  // C4 -> C1
  // A broken grid line through point (1, 3): from J 2.5 to 3.5 at x 10 mm.
  EXPECT_NE(expected.find("\r\nDL1000,0,1000,2000,200,100,2,1\r\n"), std::string::npos);
  // I numbers below the frame, centred on their lines: "1" at x 10 - 0.625.
  EXPECT_NE(expected.find("\r\nVJ938,-375,250,250,0,0,1\r\n"), std::string::npos);
  // J numbers left of the frame: "3" (J 3 is 5 m above the bottom edge) at y 10 - 1.25.
  EXPECT_NE(expected.find("\r\nVJ-250,875,250,250,0,0,3\r\n"), std::string::npos);
}

// Where each number stands, by grid orientation: outside the frame, at the
// end of its own line.
TEST(FrameBase, GridNumbersStandOutsideTheFrame) {
  for (int32_t axes : {kAxesConstruction, kAxesMath, kAxesSurvey}) {
    for (int32_t coord : {kAxesConstruction, kAxesMath, kAxesSurvey}) {
      auto p = SmallProject(axes, coord);
      auto d = Draw(*p, 1, 0, 0);
      ASSERT_EQ(d->result, 0);
      const double W = 80, H = 80, T = 2.5;
      int numbers = 0;
      for (const std::string& l : d->lines) {
        if (l.rfind("VJ", 0) != 0) continue;
        ++numbers;
        double x, y, h, w, a;
        int flag;
        char text[8] = {};
        ASSERT_EQ(std::sscanf(l.c_str(), "VJ%lf,%lf,%lf,%lf,%lf,%d,%7s", &x, &y, &h, &w, &a, &flag, text), 7) << l;
        x /= 100, y /= 100;
        const double right = x + T / 2 * std::strlen(text), top = y + T;
        const bool outside = right <= 0 || x >= W || top <= 0 || y >= H;
        EXPECT_TRUE(outside) << axes << " " << coord << " " << l;
        // Half a character from the edge.
        const double gap = std::min({std::fabs(right - 0), std::fabs(x - W), std::fabs(top - 0), std::fabs(y - H)});
        EXPECT_NEAR(gap, T / 2, 1e-9) << axes << " " << coord << " " << l;
      }
      EXPECT_EQ(numbers, 12);
      // The outline runs round the paper rectangle (0, 0)-(80, 80).
      for (int k = 0; k < 4; ++k) {
        double x1, y1, x2, y2;
        ASSERT_EQ(std::sscanf(d->lines[k].c_str(), "DL%lf,%lf,%lf,%lf", &x1, &y1, &x2, &y2), 4);
        for (double v : {x1, y1, x2, y2}) EXPECT_TRUE(v == 0 || v == 8000) << d->lines[k];
      }
      EXPECT_EQ(d->g.factor, 2);
    }
  }
  // Under the survey orientation I numbers stand below and above the frame.
  auto survey = Draw(*SmallProject(kAxesSurvey, kAxesSurvey), 1, 0, 0);
  bool below = false;
  for (const std::string& l : survey->lines) below |= l.rfind("VJ", 0) == 0 && l.find(",-375,") != std::string::npos && l.back() == '2';
  EXPECT_TRUE(below);
}

// Every line joins two neighbouring frame nodes (grid positions in half-mesh
// steps; the outline its corners), each end written exactly as
// FrameGridToPlot places it, for every pair of orientations, both formula
// families and modes, on a grid whose reference point, mesh widths and scale
// leave long fractions: an end taken from the wrong axis or another node, or
// rounded otherwise, fails.
TEST(FrameBase, LinesJoinNeighbouringNodes) {
  for (int32_t axes : {int32_t(kAxesConstruction), int32_t(kAxesMath), int32_t(kAxesSurvey), int32_t(0)}) {
    for (int32_t coord : {kAxesConstruction, kAxesMath, kAxesSurvey}) {
      for (int32_t formula : {1, 2}) {
        for (int32_t mode : {1, 2}) {
          auto p = SmallProject(axes, coord, formula);
          p->Design.MeshWidthI = 7.3;
          p->Design.MeshWidthJ = 11.1;
          p->Design.RefGridI = 0.3;
          p->Design.RefGridJ = -2.7;
          p->Design.RefX = 12345.678;
          p->Design.RefY = -98765.4321;
          p->Drawing.PlotScale = 600;
          p->Drawing.GridSquareMode = mode;
          p->FrameCount = 0;
          AddFrame(*p, 3.4, 3.6);
          // Grid lines, the one-point formula's mesh edges half a mesh
          // beside them, block lines (drawn without the frame's blocks only
          // in mode 1).
          auto d = Draw(*p, 1, formula == 1 ? 1 : 0, 1);
          ASSERT_EQ(d->result, 0);
          std::map<std::string, std::pair<double, double>> nodes;
          for (double I = d->g.Imin - 2; I <= d->g.Imax + 2; I += 0.5)
            for (double J = d->g.Jmin - 2; J <= d->g.Jmax + 2; J += 0.5) {
              double x = 0, y = 0;
              FrameGridToPlot(*p, d->g, I, J, x, y);
              std::string a, b;
              ASSERT_TRUE(kelvaro::FormatHundredths(x, a) && kelvaro::FormatHundredths(y, b));
              ASSERT_TRUE(nodes.emplace(a + "," + b, std::pair{I, J}).second);  // one text, one node
            }
          int lines = 0;
          for (const std::string& l : d->lines) {
            if (l.rfind("DL", 0) != 0) continue;
            ++lines;
            std::vector<std::string> f;
            std::stringstream in(l.substr(2));
            for (std::string v; std::getline(in, v, ',');) f.push_back(v);
            ASSERT_EQ(f.size(), 8u) << l;
            const auto a = nodes.find(f[0] + "," + f[1]), b = nodes.find(f[2] + "," + f[3]);
            ASSERT_TRUE(a != nodes.end() && b != nodes.end()) << axes << " " << coord << " " << l;
            const double di = std::fabs(a->second.first - b->second.first);
            const double dj = std::fabs(a->second.second - b->second.second);
            const bool outline = mode == 1 && lines <= 4;
            EXPECT_TRUE(outline ? (di == 0) != (dj == 0) : di + dj == 1 && di * dj == 0)
                << axes << " " << coord << " " << formula << " " << mode << " " << l;
          }
          EXPECT_GT(lines, 20) << axes << " " << coord << " " << formula << " " << mode;
        }
      }
    }
  }
}

TEST(FrameBase, ModesAndTextSize) {
  // Mode 3: nothing written, the geometry still returned.
  auto p = SmallProject();
  p->Drawing.GridSquareMode = 3;
  auto none = Draw(*p, 1, 1, 1);
  EXPECT_EQ(none->result, 0);
  EXPECT_EQ(none->records, "");
  EXPECT_DOUBLE_EQ(none->g.Jmax, 6);
  EXPECT_DOUBLE_EQ(none->g.factor, 2);

  // Text below 1 mm: no numbers.
  p = SmallProject();
  p->Drawing.PlotTextSize = 0.9;
  EXPECT_EQ(Count(Draw(*p, 1, 0, 0)->lines, "VJ"), 0);

  // Mode 2: no outline; lines up to and including the frame edges, only
  // next to existing points. Frame I 1..5, J 2..6; remove the points of
  // column J 6 and row I 5.
  p = SmallProject();
  p->Drawing.GridSquareMode = 2;
  for (int k = 1; k <= 6; ++k) {
    DeleteGridPoint(*p, k, 6);
    DeleteGridPoint(*p, 5, k);
  }
  auto two = Draw(*p, 1, 0, 0);
  EXPECT_EQ(Count(two->lines, "VJ"), 0);
  EXPECT_EQ(Count(two->lines, "DL", ",1,3"), 0);
  // Along J at I = 1..5 (edges included), J 2..5; I = 5 stays because
  // its neighbour I 4 exists, I 6 is outside the widened loop.
  // Along I at J = 2..6, I 1..4; J = 6 stays by its neighbour J 5.
  EXPECT_EQ(Count(two->lines, "DL"), 5 * 4 + 5 * 4);
  EXPECT_TRUE(Has(two->lines, "DL0,8000,2000,8000,100,0,1,1"));  // the top edge I 1, J 2..3
  p->Drawing.GridSquareMode = 2;
  for (int k = 1; k <= 6; ++k) DeleteGridPoint(*p, 4, k);
  auto fewer = Draw(*p, 1, 0, 0);
  EXPECT_FALSE(Has(fewer->lines, "DL0,0,2000,0,100,0,1,1"));  // I 5 has neither I 5 nor I 4 now
  EXPECT_TRUE(Has(fewer->lines, "DL0,2000,2000,2000,100,0,1,1"));  // I 4 by its neighbour I 3
}

TEST(FrameBase, WhichLineSets) {
  // Formula 3, grid and mesh both asked: one set only. With meshes but no
  // points (mode 2) the set chosen shows.
  auto p = SmallProject(kAxesConstruction, kAxesConstruction, 3);
  p->Drawing.GridSquareMode = 2;
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) DeleteGridPoint(*p, i, j);
  MeshRecord m;
  m.I = 2;
  m.J = 3;
  m.Section = 1;
  ASSERT_GE(PutMesh(*p, m), 1);
  p->Calc.FourPointMinCorners = 2;  // grid lines kept
  EXPECT_EQ(Count(Draw(*p, 1, 1, 0)->lines, "DL"), 0);
  p->Calc.FourPointMinCorners = 1;  // mesh lines kept
  auto meshOnly = Draw(*p, 1, 1, 0);
  EXPECT_EQ(Count(meshOnly->lines, "DL"), 4);  // the four edges of mesh (2, 3)
  // ... and section 2 has no mesh there.
  EXPECT_EQ(Count(Draw(*p, 1, 1, 0, 2)->lines, "DL"), 0);
  EXPECT_EQ(Count(Draw(*p, 1, 1, 0, 1)->lines, "DL"), 4);

  // Formula 1 with grid and mesh lines: the grid lines are broken.
  auto one = SmallProject(kAxesConstruction, kAxesConstruction, 1);
  auto both = Draw(*one, 1, 1, 0);
  EXPECT_GT(Count(both->lines, "DL", ",200,100,2,1"), 0);
  EXPECT_EQ(Count(both->lines, "DL", ",200,100,1,1"), 0);
  auto gridOnly = Draw(*one, 1, 0, 0);
  EXPECT_GT(Count(gridOnly->lines, "DL", ",200,100,1,1"), 0);

  // Block lines with a pitch of 1: mesh lines instead.
  auto pitch = SmallProject();
  pitch->Design.BlockPitchI = 1;
  auto meshInstead = Draw(*pitch, 0, 0, 1);
  EXPECT_EQ(Count(meshInstead->lines, "DL", ",100,0,1,1"), 24);
  // Block lines alone are thin.
  auto blocks = Draw(*SmallProject(), 0, 0, 1);
  EXPECT_EQ(Count(blocks->lines, "DL", ",100,0,1,1"), 12);
  EXPECT_EQ(Count(blocks->lines, "DL", ",100,0,1,3"), 4);  // the outline only
}

TEST(FrameBase, BlockLinesOfTheOnePointFormula) {
  // Under formula 1 meshes are centred on points: a block line lies half a
  // mesh after the last mesh of a block, at I + 0.5 where (I - start) leaves
  // the remainder pitch - 1.
  auto p = SmallProject(kAxesConstruction, kAxesConstruction, 1);
  p->Drawing.GridSquareMode = 2;
  p->Drawing.FrameMeshesI = 5;  // centre 3.4 -> 3, I 0.5..5.5
  p->Drawing.FrameMeshesJ = 5;  // centre 3.6 -> 4, J 1.5..6.5
  BlockRecord b;
  b.BlockNumber = 1;
  b.Imin = 1;
  b.Imax = 2;
  b.Jmin = 3;
  b.Jmax = 4;
  b.Section = 1;
  ASSERT_EQ(PutBlock(*p, -1, b), 0);
  ASSERT_EQ(p->BlockCount, 1);
  auto d = Draw(*p, 0, 0, 1);
  // Lines at I 0.5 and 2.5 (J 3, 4) and at J 2.5 and 4.5 (I 1, 2): the
  // block's outline, thin since no grid or mesh lines are drawn.
  EXPECT_EQ(Count(d->lines, "DL", ",100,0,1,1"), 8) << d->records;
  double px, py;
  FrameGridToPlot(*p, d->g, 2.5, 2.5, px, py);
  EXPECT_NE(d->records.find("DL" + std::to_string(std::lround(px * 100)) + "," +
                            std::to_string(std::lround(py * 100)) + ","),
            std::string::npos)
      << d->records;
  // Another section's blocks do not count.
  EXPECT_EQ(Count(Draw(*p, 0, 0, 1, 2)->lines, "DL"), 0);
}

TEST(FrameBase, RefusesWhatCannotBeDrawn) {
  auto p = SmallProject();
  p->Design.MeshWidthJ = 0;
  auto zero = Draw(*p, 1, 1, 1);
  EXPECT_EQ(zero->result, -1);
  EXPECT_TRUE(zero->writer.Failed());
  EXPECT_EQ(zero->records, "");

  auto q = SmallProject();
  EXPECT_EQ(Draw(*q, 1, 0, 0, -1, 1)->result, -1);  // no second frame
  q->FrameTable[0].X = std::nan("");
  auto nan = Draw(*q, 1, 0, 0);
  EXPECT_EQ(nan->result, -1);
  EXPECT_EQ(nan->records, "");

  // A scale of 0 stands for 1:1000.
  auto r = SmallProject();
  r->Drawing.PlotScale = 0;
  auto thousand = Draw(*r, 0, 0, 0);
  EXPECT_EQ(thousand->result, 0);
  EXPECT_DOUBLE_EQ(thousand->g.factor, 1);
  EXPECT_EQ(thousand->lines[0], "DL0,4000,4000,4000,100,0,1,3");
}

// A base formed in parts, split anywhere (down to one row a part): the parts
// one after the other are the base formed in one, under every formula,
// mode, axes and line set; a base that cannot be drawn forms nothing.
TEST(FrameBase, PartsMakeTheWholeBase) {
  struct Case {
    int32_t axes, formula, mode, grid, mesh, block;
    double textSize;
  } cases[] = {
      {kAxesConstruction, 2, 1, 1, 0, 0, 2.5}, {kAxesConstruction, 2, 2, 1, 1, 1, 2.5},
      {kAxesMath, 1, 1, 1, 1, 1, 2.5},        {kAxesSurvey, 1, 2, 0, 1, 1, 0.5},
      {kAxesSurvey, 3, 1, 0, 0, 1, 3},        {kAxesConstruction, 3, 3, 1, 1, 1, 2.5},
  };
  for (const Case& c : cases) {
    auto p = SmallProject(c.axes, kAxesConstruction, c.formula);
    p->Drawing.GridSquareMode = c.mode;
    p->Drawing.PlotTextSize = c.textSize;
    p->Drawing.FrameMeshesI = 5;
    DeleteGridPoint(*p, 2, 3);
    MeshRecord m;
    m.I = 2;
    m.J = 3;
    m.Section = 1;
    ASSERT_GE(PutMesh(*p, m), 1);
    BlockRecord b;
    b.BlockNumber = 1;
    b.Imin = 1, b.Imax = 2, b.Jmin = 3, b.Jmax = 4, b.Section = 1;
    ASSERT_EQ(PutBlock(*p, -1, b), 0);
    const std::string what = std::to_string(c.axes) + "/" + std::to_string(c.formula) + "/" + std::to_string(c.mode);
    auto whole = Draw(*p, c.grid, c.mesh, c.block);
    ASSERT_EQ(whole->result, 0) << what;

    FrameBaseParts base;
    std::string why;
    ASSERT_TRUE(base.Prepare(*p, 0, c.grid, c.mesh, c.block, -1, why)) << what;
    EXPECT_EQ(base.Geometry().Imin, whole->g.Imin) << what;
    EXPECT_EQ(base.Geometry().originY, whole->g.originY) << what;
    const int work = static_cast<int>(base.Work());
    if (c.mode != 3) EXPECT_GE(work, static_cast<int>(whole->lines.size())) << what;
    for (int count : {1, 2, 3, 7, work, work + 5}) {
      if (count < 1) continue;
      std::string joined;
      int empty = 0;
      for (int k = 0; k < count; ++k) {
        kelvaro::PlotWriter part;
        part.OpenInMemory();
        base.Form(part, k, count);
        EXPECT_FALSE(part.Failed()) << what;
        empty += part.MemoryText().empty();
        joined += part.MemoryText();
      }
      EXPECT_TRUE(joined == whole->records) << what << ", " << count << " parts";
      // Split at every row, no part is left without one (unless the base is empty).
      if (count == work && c.mode != 3) EXPECT_LT(empty, count) << what;
    }
  }
  auto p = SmallProject();
  p->Design.MeshWidthJ = 0;
  FrameBaseParts base;
  std::string why;
  EXPECT_FALSE(base.Prepare(*p, 0, 1, 1, 1, -1, why));
  EXPECT_EQ(why, Draw(*p, 1, 1, 1)->writer.Error());
  EXPECT_EQ(base.Work(), 0);
  kelvaro::PlotWriter none;
  none.OpenInMemory();
  base.Form(none, 0, 1);
  EXPECT_EQ(none.MemoryText(), "");
}

// A frame's sheet, its base formed beside its layer when the frame is large:
// the same bytes, result and message as the base and then the layer written
// in one, and the same geometry as the base gives; a frame that cannot be
// drawn has no layer, a layer that fails refuses the sheet there.
TEST(FrameBase, SheetIsTheBaseThenItsLayer) {
  struct LimitRestorer {
    int kept = platform::WorkerLimit().load();
    ~LimitRestorer() { platform::WorkerLimit().store(kept); }
  } restore;
  auto large = [](int meshes) {
    auto p = SmallProject();
    for (int i = 1; i <= meshes + 2; ++i)
      for (int j = 1; j <= meshes + 2; ++j) {
        GridPointRecord g;
        g.I = i;
        g.J = j;
        PutGridPoint(*p, g);
      }
    p->Drawing.FrameMeshesI = p->Drawing.FrameMeshesJ = meshes;
    p->FrameCount = 0;
    AddFrame(*p, 1 + meshes / 2.0, 1 + meshes / 2.0);
    return p;
  };
  // A layer of a line per cell of the frame, failing at cell `nanAt`.
  auto layerOf = [](int nanAt, int* calls) {
    return [nanAt, calls](kelvaro::PlotWriter& plot, const PlotFrameGeometry& g) {
      ++*calls;
      int n = 0;
      for (double I = g.Imin; I < g.Imax; I += 1)
        for (double J = g.Jmin; J < g.Jmax; J += 1, ++n)
          kelvaro::PlotLine(plot, J, I, n == nanAt ? std::nan("") : J + 0.5, I + 0.25, 1, 0, 1, 1);
    };
  };
  struct Case {
    const char* what;
    int meshes;
    int nanAt;
    double meshWidth;
    bool failedBefore;
  } cases[] = {
      {"large", 110, -1, 10, false},       {"small", 6, -1, 10, false},
      {"layer fails", 110, 5000, 10, false}, {"cannot be drawn", 110, -1, 0, false},
      {"failed before", 110, -1, 10, true},
  };
  for (const Case& c : cases) {
    auto p = large(c.meshes);
    p->Design.MeshWidthI = c.meshWidth;
    auto open = [&](kelvaro::PlotWriter& plot) {
      kelvaro::PlotOpenInMemory(plot, "t");
      if (c.failedBefore) plot.Fail("before");
    };
    kelvaro::PlotWriter want;
    open(want);
    PlotFrameGeometry g;
    int wantCalls = 0;
    const int wantResult = PlotFrameBase(want, *p, 0, 1, 1, 1, g, -1);
    if (wantResult == 0) layerOf(c.nanAt, &wantCalls)(want, g);

    PlotFrameGeometry geometry;
    std::string why;
    EXPECT_EQ(FrameGeometry(*p, 0, geometry, why), c.meshWidth > 0) << c.what;
    if (c.meshWidth > 0) {
      EXPECT_EQ(geometry.Imin, g.Imin);
      EXPECT_EQ(geometry.Jmax, g.Jmax);
      EXPECT_EQ(geometry.originX, g.originX);
      EXPECT_EQ(geometry.originY, g.originY);
      EXPECT_EQ(geometry.factor, g.factor);
    } else {
      EXPECT_EQ(why, want.Error());
    }
    for (const int limit : {1, 0}) {
      platform::WorkerLimit().store(limit);
      kelvaro::PlotWriter plot;
      open(plot);
      int calls = 0;
      PlotFrameGeometry sheetGeometry;
      EXPECT_EQ(PlotFrameSheet(plot, *p, 0, 1, 1, 1, -1, sheetGeometry, layerOf(c.nanAt, &calls)), wantResult)
          << c.what;
      EXPECT_EQ(sheetGeometry.Imax, g.Imax) << c.what;
      EXPECT_EQ(sheetGeometry.originY, g.originY) << c.what;
      EXPECT_EQ(calls, wantCalls) << c.what;
      EXPECT_EQ(plot.Failed(), want.Failed()) << c.what;
      EXPECT_EQ(plot.Error(), want.Error()) << c.what;
      EXPECT_TRUE(plot.MemoryText() == want.MemoryText()) << c.what << ", limit " << limit;

      // The same layer in parts, each its share of the cells: the parts
      // after one that failed are not written.
      kelvaro::PlotWriter inParts;
      open(inParts);
      PlotFrameGeometry partsGeometry;
      const int parts = 5;
      std::vector<int> partCalls(parts, 0);
      auto layerPart = [&](kelvaro::PlotWriter& out, const PlotFrameGeometry& g, int k) {
        ++partCalls[static_cast<std::size_t>(k)];
        const int cells = static_cast<int>(std::lround((g.Imax - g.Imin) * (g.Jmax - g.Jmin)));
        int n = 0;
        for (double I = g.Imin; I < g.Imax; I += 1)
          for (double J = g.Jmin; J < g.Jmax; J += 1, ++n)
            if (n >= cells * k / parts && n < cells * (k + 1) / parts)
              kelvaro::PlotLine(out, J, I, n == c.nanAt ? std::nan("") : J + 0.5, I + 0.25, 1, 0, 1, 1);
      };
      EXPECT_EQ(PlotFrameSheetInParts(inParts, *p, 0, 1, 1, 1, -1, partsGeometry, parts, layerPart), wantResult)
          << c.what;
      EXPECT_EQ(partsGeometry.Jmin, g.Jmin) << c.what;
      EXPECT_EQ(inParts.Error(), want.Error()) << c.what;
      EXPECT_TRUE(inParts.MemoryText() == want.MemoryText()) << c.what << " in parts, limit " << limit;
      for (int k = 0; k < parts; ++k) EXPECT_LE(partCalls[static_cast<std::size_t>(k)], wantCalls) << c.what;
    }
    if (c.meshes == 110 && c.nanAt < 0 && c.meshWidth > 0 && !c.failedBefore)
      EXPECT_GT(want.MemoryText().size(), 500000u);
  }
}

}  // namespace
}  // namespace brasko
