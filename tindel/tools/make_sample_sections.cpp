// Writes the sample section file of examples/: seven cross-sections of a
// short road on a hillside at unequal chainages, in cut where it starts and
// on an embankment where it ends, each with the existing ground, the plan
// (formation and side slopes) and a soft-rock line under the ground. The
// document carries the conversion settings that place the sections on
// Brasko's grid (10 m, first section on grid line I = 2, centre line on
// J = 5), and is written by the editor's own section-file writer.
//
//   tindel_make_sample <output .tdw path>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <iterator>
#include <vector>

#include "platform/core/Cp932.h"
#include "tindel/core/DocumentCommands.h"
#include "tindel/core/SectionDocument.h"

namespace {

using tindel::SectionPoint;

struct Station {
  const char* name;
  double chainage;
};

// Stations every 20 m with plus stations between them: consecutive sections
// lie on neighbouring grid lines of a 10 m grid, yet 8 to 12 m apart.
constexpr Station kStations[] = {{"No.0", 0.0},  {"No.0+10", 10.0}, {"No.1", 20.0}, {"No.1+12", 32.0},
                                 {"No.2", 40.0}, {"No.2+10", 50.0}, {"No.3", 60.0}};

constexpr double kHalfWidth = 30.0;      // the surveyed width either side of the centre line
constexpr double kGroundStep = 5.0;      // surveyed ground points every 5 m
constexpr double kFormationHalf = 4.0;   // half the formation width
constexpr double kCrossfall = 0.02;      // falling from the centre to both shoulders
constexpr double kFillSlope = 1.8;       // horizontal per vertical, embankment
constexpr double kCutSlope = 1.5;        // horizontal per vertical, cutting
constexpr double kPastToe = 1.0;         // the slope line is drawn this far past the toe

double Round(double v, double unit) { return std::round(v / unit) * unit; }

// The ground rises toward the left (negative L) and along the road.
double Ground(double td, double l) { return Round(50.0 + 0.02 * td - 0.06 * l + 0.4 * std::sin(l / 7.0 + td / 15.0), 0.01); }

// The soft-rock surface: shallow on the uphill side, deeper along the road.
double Rock(double td, double l, double ground) {
  const double depth = std::max(0.3, 0.8 + 0.03 * l + 0.02 * td);
  return Round(ground - depth, 0.01);
}

// The centre-line height of the formation: a steady grade of 7 %.
double Formation(double td) { return 48.8 + 0.07 * td; }

// Height of a polyline at l (the points run left to right and span l).
double HeightOn(const std::vector<SectionPoint>& line, double l) {
  for (std::size_t k = 1; k < line.size(); ++k) {
    const SectionPoint& a = line[k - 1];
    const SectionPoint& b = line[k];
    if (l <= b.L) return a.H + (b.H - a.H) * (l - a.L) / (b.L - a.L);
  }
  return line.back().H;
}

SectionPoint Point(double l, double h) {
  SectionPoint p;
  p.L = l;
  p.H = h;
  return p;
}

// The side slope from the shoulder (l0, h0) outward (dir -1 left, +1 right)
// until it meets the ground: falling at the fill slope where the ground lies
// below the shoulder, rising at the cut slope where it lies above. Returns the
// point kPastToe beyond the toe.
SectionPoint SlopeEnd(const std::vector<SectionPoint>& ground, double l0, double h0, int dir) {
  const bool cut = HeightOn(ground, l0) > h0;
  const double grade = cut ? 1.0 / kCutSlope : -1.0 / kFillSlope;
  auto gap = [&](double l) { return h0 + grade * std::fabs(l - l0) - HeightOn(ground, l); };
  // Bisection between the shoulder and the end of the surveyed ground.
  double inner = l0;
  double outer = dir * kHalfWidth;
  for (int k = 0; k < 60; ++k) {
    const double mid = (inner + outer) / 2;
    if ((gap(mid) > 0) == (gap(inner) > 0)) {
      inner = mid;
    } else {
      outer = mid;
    }
  }
  const double end = Round(outer + dir * kPastToe, 0.001);
  return Point(end, Round(h0 + grade * std::fabs(end - l0), 0.001));
}

void BuildSection(tindel::SectionDocument& doc, int slot, const Station& st) {
  tindel::SectionWorkingCopy& ws = doc.WorkingSection;
  doc.ClearWorkingSection();
  ws.Name = platform::ToCp932(st.name);
  ws.Chainage = st.chainage;

  std::vector<SectionPoint> ground;
  std::vector<SectionPoint> rock;
  for (double l = -kHalfWidth; l <= kHalfWidth + 1e-9; l += kGroundStep) {
    const double g = Ground(st.chainage, l);
    ground.push_back(Point(l, g));
    rock.push_back(Point(l, Rock(st.chainage, l, g)));
  }

  const double centre = Round(Formation(st.chainage), 0.001);
  const double shoulder = Round(centre - kCrossfall * kFormationHalf, 0.001);
  const std::vector<SectionPoint> plan = {SlopeEnd(ground, -kFormationHalf, shoulder, -1),
                                          Point(-kFormationHalf, shoulder), Point(0.0, centre),
                                          Point(kFormationHalf, shoulder),
                                          SlopeEnd(ground, kFormationHalf, shoulder, +1)};

  ws.Lines[tindel::kPlanLine].Assign(plan);
  ws.Lines[tindel::kGroundLine].Assign(ground);
  ws.Lines[tindel::kSoftRock1Line].Assign(rock);
  for (int line : {tindel::kPlanLine, tindel::kGroundLine, tindel::kSoftRock1Line})
    tindel::RecomputeDeltas(ws.Lines[static_cast<std::size_t>(line)]);
  doc.StoreWorkingSection(slot);
}

// The folder (with its trailing slash) and the base name without ".tdw".
void SplitPath(const std::string& path, std::string& folder, std::string& base) {
  const std::size_t slash = path.rfind('/');
  folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".tdw") == 0) base.resize(base.size() - 4);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output .tdw path>\n", argv[0]);
    return 2;
  }
  tindel::SectionDocument doc;
  doc.InitDocument();
  const int count = static_cast<int>(std::size(kStations));
  for (int k = 0; k < count; ++k) BuildSection(doc, k, kStations[k]);
  doc.SectionList.CrossSectionCount = count;
  doc.SectionList.CurrentSectionIndex = 0;
  doc.LoadWorkingSection(0);

  // Every section chosen for the conversion, placed on a 10 m grid: the
  // sections run along I from grid line 2, the centre line is J = 5.
  tindel::ConversionSettings& s = doc.Conversion;
  s.ChosenCount = count;
  for (int k = 0; k < count; ++k) {
    s.ChosenSlots[static_cast<std::size_t>(k)] = k;
    s.ChosenChainages[static_cast<std::size_t>(k)] = kStations[k].chainage;
  }
  s.BaseTD = 0.0;
  s.BaseL = 0.0;
  s.BaseI = 2;
  s.BaseJ = 5;
  s.GridInterval = 10.0;
  s.Orientation = 4;  // (I down)(J right): I grows along the road, J across it to the right
  s.GridPointOutput = 1;
  s.MeshVolumeOutput = 1;
  s.GridPointFileName = "sample_road_grid.csv";
  s.MeshVolumeFileName = "sample_road_mesh.csv";

  SplitPath(argv[1], doc.Files.DataFolder, doc.Files.CurrentFileName);
  if (tindel::WriteSectionFile(doc) != 0) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
