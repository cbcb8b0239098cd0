// Section areas: closed forms for the cut, fill and thickness items, the
// reduction of a layer's cut by the rock below it, the road deduction, and
// the spreading of a pair volume over its meshes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tindel/core/SectionAreas.h"
#include "tindel/core/SectionConversion.h"

namespace tindel {
namespace {

using Line = std::vector<std::pair<double, double>>;

// Numbers the points 1, 2, 3, … in the order given and takes L and H from each pair, leaving every
// other field at its default.
std::vector<SectionPoint> Pts(const Line& l) {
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

// One strip case. Each entry of lines puts a line on a layer index. Strip bounds a and b run along
// L, digits rounds section areas, and expect maps an item index to its wanted area.
struct AreaCase {
  const char* name;
  std::vector<std::pair<int, Line>> lines;
  std::vector<int> unused;  // layer flags set to 0
  double a, b;
  int digits;
  std::vector<std::pair<int, double>> expect;  // items not listed are 0
};

// Worked example, the rock case: the ground at 12, layer 2 at 11.33 and the plan at 10 over 20 m.
// Item 1 is 0.67 × 20 = 13.4, which rounds to 13 at 0 digits. Item 2 is 1.33 × 20 = 26.6, which
// rounds to 27. Item 18 stays 40.
TEST(SectionAreas, ClosedForms) {
  const Line flatPlan = {{-10, 10}, {10, 10}};
  const Line ground12 = {{-10, 12}, {10, 12}};
  const std::vector<AreaCase> cases = {
      {"rectangle of cut", {{0, flatPlan}, {1, ground12}}, {}, -10, 10, 2, {{1, 40}, {18, 40}}},
      {"triangle of fill", {{0, {{-10, 10}, {0, 15}, {10, 10}}}, {1, {{-10, 10}, {10, 10}}}}, {}, -10, 10, 2,
       {{16, 50}, {19, 50}}},
      {"sloping plan split at the crossing", {{0, {{-10, 8}, {10, 12}}}, {1, {{-10, 10}, {10, 10}}}}, {}, -10, 10, 2,
       {{1, 10}, {16, 10}, {18, 10}, {19, 10}}},
      {"strip clipped out of the cut", {{0, flatPlan}, {1, ground12}}, {}, -3, 4.5, 2, {{1, 15}, {18, 15}}},
      {"topsoil thickness clipped at a and b lowers the ground",
       {{0, flatPlan}, {1, ground12}, {12, {{-10, 0.5}, {10, 0.5}}}}, {}, -5, 5, 2,
       {{1, 15}, {12, 5}, {18, 20}}},
      {"settlement thicknesses count as fill", {{0, flatPlan}, {1, {{-10, 10}, {10, 10}}},
       {14, {{-10, 0.0}, {10, 0.2}}}, {15, {{-10, 0.1}, {10, 0.1}}}}, {}, 0, 10, 2,
       {{14, 1.5}, {15, 1.0}, {19, 2.5}}},
      {"rock reduction with 0 digits", {{0, flatPlan}, {1, ground12}, {2, {{-10, 11.33}, {10, 11.33}}}}, {}, -10, 10,
       0, {{1, 13}, {2, 27}, {18, 40}}},
      {"rock below the plan cuts nothing", {{0, flatPlan}, {1, ground12}, {2, {{-10, 9}, {10, 9}}}}, {}, -10, 10, 0,
       {{1, 40}, {18, 40}}},
      {"unused middle layer leaves the ground and itself alone",
       {{0, flatPlan}, {1, ground12}, {2, {{-10, 11.5}, {10, 11.5}}}, {3, {{-10, 11}, {10, 11}}}}, {2}, -10, 10, 0,
       {{1, 20}, {3, 20}, {18, 40}}},
      {"cut taken off the nearest shallower layer in use",
       {{0, flatPlan}, {1, ground12}, {2, {{-10, 11.5}, {10, 11.5}}}, {3, {{-10, 11.25}, {10, 11.25}}},
        {4, {{-10, 11}, {10, 11}}}},
       {3}, -10, 10, 0, {{1, 10}, {2, 10}, {4, 20}, {18, 40}}},
      {"empty range", {{0, flatPlan}, {1, ground12}}, {}, 3, 3, 2, {}},
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(c.name);
    SectionWorkingCopy ws;
    // The layer index in each pair picks which of the working copy's lines is filled.
    for (const auto& [j, l] : c.lines) ws.Lines[static_cast<std::size_t>(j)].Assign(Pts(l));
    ConversionSettings s;
    // A flag of 0 takes the layer out of use. In the last case layer 3 is unused, so layer 4's cut
    // is bounded by layer 2 at 11.5, giving (11.5 − 11) × 20 = 10.
    for (int j : c.unused) s.LayerFlags[static_cast<std::size_t>(j)] = 0;
    SectionDigits d;
    d.SectionArea = c.digits;
    const SectionAreaCalculator calc(ws, s, d);
    ItemValues got{};
    calc.StripAreas(c.a, c.b, got);
    ItemValues want{};
    for (auto [k, v] : c.expect) want[static_cast<std::size_t>(k)] = v;
    // Every item is compared, so an item missing from expect must come out as exactly 0.
    for (int k = 0; k < kVolumeItemCount; ++k) EXPECT_NEAR(got[k], want[k], 1e-9) << "item " << k;
  }
}

// Areas of adjacent strips must add up to the area of the whole span. Six digits keeps the
// rounding of the eight parts within the 1e-4 tolerance.
TEST(SectionAreas, StripsAddUpToTheSection) {
  SectionWorkingCopy ws;
  ws.Lines[0].Assign(Pts({{-30, 14}, {-10, 9.5}, {5, 10.2}, {30, 15}}));
  ws.Lines[1].Assign(Pts({{-30, 11}, {-20, 12.5}, {0, 11.7}, {17, 12.9}, {30, 12}}));
  ws.Lines[2].Assign(Pts({{-30, 10}, {0, 11.2}, {30, 10.5}}));
  ws.Lines[13].Assign(Pts({{-7, 0.3}, {3, 0.6}}));
  ConversionSettings s;
  SectionDigits d;
  d.SectionArea = 6;
  const SectionAreaCalculator calc(ws, s, d);
  ItemValues whole{};
  calc.StripAreas(-30, 30, whole);
  ItemValues sum{};
  // Steps of 7.5 are exact in binary, so the loop makes exactly eight strips, from −30 to 30.
  for (double a = -30; a < 30; a += 7.5) {
    ItemValues part{};
    calc.StripAreas(a, a + 7.5, part);
    for (int k = 0; k < kVolumeItemCount; ++k) sum[k] += part[k];
  }
  for (int k = 0; k < kVolumeItemCount; ++k) EXPECT_NEAR(sum[k], whole[k], 1e-4) << "item " << k;
  EXPECT_GT(whole[kItemSand], 0.0);
  EXPECT_GT(whole[kItemSoftRock1], 0.0);
  EXPECT_GT(whole[kItemFill], 0.0);
  // The layer 13 thickness runs from 0.3 at L −7 to 0.6 at L 3. Its mean of 0.45 over 10 m gives
  // the structure item.
  EXPECT_NEAR(whole[kItemStructure], 10 * 0.45, 1e-9);
}

// Each point whose thickness differs from its neighbour's splits into two points at the same L.
// The first drop is 0.3, and at L 0 the step is from 0.3 to 0.5. Road is cleared to 0 afterwards.
TEST(SectionAreas, RoadDeductionStepsWhereTheThicknessChanges) {
  SectionWorkingCopy ws;
  std::vector<SectionPoint> plan = Pts({{-10, 10}, {0, 10}, {10, 10}});
  plan[0].Road = 0.3;
  plan[1].Road = 0.5;
  plan[1].Number = -2;  // invalid, and stays so on both of its points
  plan[1].Phi = 12.0;
  plan[2].Road = 0.5;
  ws.Lines[0].Assign(plan);
  ASSERT_TRUE(ApplyRoadDeduction(ws));
  const auto& p = ws.Lines[0].Points();
  const Line want = {{-10, 10}, {-10, 9.7}, {0, 9.7}, {0, 9.5}, {10, 9.5}};
  ASSERT_EQ(p.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_DOUBLE_EQ(p[k].L, want[k].first) << k;
    EXPECT_DOUBLE_EQ(p[k].H, want[k].second) << k;
    EXPECT_EQ(p[k].Road, 0.0);
  }
  // The invalid middle point becomes output points 2 and 3. Both stay invalid, and the second one
  // keeps the point's Phi.
  EXPECT_FALSE(p[2].Valid());
  EXPECT_FALSE(p[3].Valid());
  EXPECT_EQ(p[3].Phi, 12.0);
  EXPECT_TRUE(p[4].Valid());

  // A plan that would double past the point limit is refused whole.
  SectionWorkingCopy big;
  std::vector<SectionPoint> many(600);
  // The last initializer alternates between 0 and 0.1 from point to point. This makes every point
  // a step, so the line would reach about twice 600 points.
  for (int k = 0; k < 600; ++k) many[k] = SectionPoint{k + 1, double(k), 0, 10, 0, 0, (k % 2) * 0.1};
  big.Lines[0].Assign(many);
  EXPECT_FALSE(ApplyRoadDeduction(big));
  // A refused deduction leaves the line exactly as it was.
  EXPECT_EQ(big.Lines[0].Count(), 600);
}

TEST(SectionAreas, ItemMapToBraskoIsOneToOne) {
  // Items 14, 15 and 16 move to 16, 17 and 18, and items 17 and 18 move to 14 and 15. Every other
  // item keeps its index.
  const int want[kVolumeItemCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18, 14, 15, 19};
  for (int k = 0; k < kVolumeItemCount; ++k) EXPECT_EQ(BraskoSoilItemOf(k), want[k]) << k;
}

// Strips with given areas of one item on J = 0..n-1 of I lines 5 and 4.
std::vector<SectionStrip> Strips(int I, const std::vector<double>& item, const std::vector<double>& raw, int k) {
  std::vector<SectionStrip> out;
  for (std::size_t j = 0; j < item.size(); ++j) {
    SectionStrip st;
    st.I = I;
    st.J = static_cast<int>(j);
    // Only item k is set. SumItemTotals then derives the total items from it, for both the rounded
    // and the unrounded areas.
    st.Areas[static_cast<std::size_t>(k)] = item[j];
    st.RawAreas[static_cast<std::size_t>(k)] = raw[j];
    SumItemTotals(st.Areas);
    SumItemTotals(st.RawAreas);
    out.push_back(st);
  }
  return out;
}

// The seeded generator makes the 200 rounds repeat exactly. The digits and the strip count vary
// from round to round, and the section totals are drawn apart from the strip areas, so the strips
// need not add up to them.
TEST(SectionAreas, SpreadSharesAddUpToThePairVolume) {
  std::mt19937 rng(37);
  std::uniform_real_distribution<double> area(0.0, 60.0);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    ConversionSettings s;
    SectionDigits d;
    d.Volume = round % 3;
    d.AverageArea = round % 2;
    const int n = 1 + round % 9;
    std::vector<double> a(n), b(n);
    for (int j = 0; j < n; ++j) {
      a[j] = std::round(area(rng));
      b[j] = std::round(area(rng));
    }
    ItemValues sa{}, sb{};
    sa[kItemSand] = area(rng) * n;
    sb[kItemSand] = area(rng) * n;
    SumItemTotals(sa);
    SumItemTotals(sb);
    MeshVolumeBuilder m(s, d);
    std::string rows, trace;
    ASSERT_TRUE(m.AddSection(0, "A", 0.0, -1, 1, Strips(5, a, a, kItemSand), sa, rows, trace, nullptr));
    ASSERT_TRUE(m.AddSection(1, "B", 20.0, -1, 1, Strips(4, b, b, kItemSand), sb, rows, trace, nullptr));
    // The pair volume is the mean of the two section areas, rounded, times the 20 m distance,
    // rounded again.
    const double mean = RoundSectionValue(d, (sa[kItemSand] + sb[kItemSand]) / 2, SectionValueCategory::AverageArea);
    const double v = RoundSectionValue(d, mean * 20.0, SectionValueCategory::Volume);
    double sum = 0.0;
    for (const MeshVolume& mv : m.Meshes()) {
      sum += mv.Volumes[kItemSand];
      EXPECT_EQ(mv.I, 4);
      EXPECT_DOUBLE_EQ(mv.Volumes[kItemCutTotal], mv.Volumes[kItemSand]);
    }
    // The sum is checked only when meshes were formed.
    if (!m.Meshes().empty()) {
      EXPECT_NEAR(sum, v, 1e-6);
    }
  }
}

// The pair's soft rock is 2 m² × 20 m = 40 m³, split by the raw areas 0.4 : 1.2. That gives 10 and
// 30. Sand gives 30 × 20 = 600.
TEST(SectionAreas, ThinLayerIsSpreadByUnroundedAreas) {
  // Every strip's soft rock rounds to 0 m2 while the sections hold 2 m2.
  ConversionSettings s;
  SectionDigits d;
  ItemValues sa{}, sb{};
  sa[kItemSoftRock1] = sb[kItemSoftRock1] = 2.0;
  sa[kItemSand] = sb[kItemSand] = 30.0;
  SumItemTotals(sa);
  SumItemTotals(sb);
  auto strips = [&](int I) {
    std::vector<SectionStrip> out = Strips(I, {10, 20}, {10, 20}, kItemSand);
    // The raw soft rock is set after SumItemTotals, so the raw totals do not include it.
    out[0].RawAreas[kItemSoftRock1] = 0.4;
    out[1].RawAreas[kItemSoftRock1] = 1.2;
    return out;
  };
  MeshVolumeBuilder m(s, d);
  std::string rows, trace;
  ASSERT_TRUE(m.AddSection(0, "A", 100.0, -1, 1, strips(3), sa, rows, trace, nullptr));
  ASSERT_TRUE(m.AddSection(1, "B", 120.0, -1, 1, strips(2), sb, rows, trace, nullptr));
  ASSERT_EQ(m.Meshes().size(), 2u);
  EXPECT_DOUBLE_EQ(m.Meshes()[0].Volumes[kItemSoftRock1], 10.0);
  EXPECT_DOUBLE_EQ(m.Meshes()[1].Volumes[kItemSoftRock1], 30.0);
  EXPECT_DOUBLE_EQ(m.Meshes()[0].Volumes[kItemSand] + m.Meshes()[1].Volumes[kItemSand], 600.0);
  // The soft rock volume is counted into the mesh's cut total along with sand.
  EXPECT_DOUBLE_EQ(m.Meshes()[1].Volumes[kItemCutTotal], 30.0 + m.Meshes()[1].Volumes[kItemSand]);
}

}  // namespace
}  // namespace tindel
