/*
 * Exercises SectionShaper, which reshapes the numbered layer lines of a SectionWorkingCopy under
 * ConversionSettings. Most edge cases come from one table: each case seeds some lines, runs one
 * shaper call through a lambda, and checks both the returned code and the lines it lists, and
 * Overflow() must stay -1 in every case. Separate tests cover a merged line built by
 * InsertLineCrossings, invalid points and per-point data through a head copy, and the point-limit
 * overflow. Seeded random property tests compare overhang removal, layer clipping, crossing
 * insertion and cleaning against invariants or a brute-force model.
 */
#include "tindel/core/SectionShape.h"

#include "platform/core/Geometry2D.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tindel {
namespace {

using LH = std::vector<std::pair<double, double>>;

// Builds the line from plain (L, H) pairs through InsertedPoint. RecomputeDeltas runs after Assign
// so the line's deltas match its new points before a shaper reads them.
void SetLine(SectionWorkingCopy& ws, int a, const LH& pts) {
  std::vector<SectionPoint> v;
  for (const auto& [l, h] : pts) v.push_back(InsertedPoint(l, h));
  ws.Lines[a].Assign(v);
  RecomputeDeltas(ws.Lines[a]);
}

LH Get(const SectionWorkingCopy& ws, int a) {
  LH out;
  for (const SectionPoint& p : ws.Lines[a].Points()) out.emplace_back(p.L, p.H);
  return out;
}

// The size is asserted first so the loop never indexes past the shorter vector; coordinates match
// to 1e-9.
void ExpectLine(const SectionWorkingCopy& ws, int a, const LH& want) {
  const LH got = Get(ws, a);
  ASSERT_EQ(got.size(), want.size()) << "line " << a;
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_NEAR(got[k].first, want[k].first, 1e-9) << "line " << a << " point " << k;
    EXPECT_NEAR(got[k].second, want[k].second, 1e-9) << "line " << a << " point " << k;
  }
}

// run returns the shaper call's code, which is compared with result. expected lists only the lines
// checked afterwards, so lines absent from it are not examined.
struct ShapeCase {
  const char* name;
  ConversionSettings settings;
  std::vector<std::pair<int, LH>> lines;
  std::function<int(SectionShaper&)> run;
  int result;
  std::vector<std::pair<int, LH>> expected;  // lines checked afterwards
};

// Clears LayerFlags for each listed line, which the case names treat as unused layers, and sets
// the tread settlement option.
ConversionSettings Unused(std::initializer_list<int> lines, int tread = 0) {
  ConversionSettings s;
  for (int a : lines) s.LayerFlags[a] = 0;
  s.TreadSettlementOption = tread;
  return s;
}

std::vector<ShapeCase> Cases() {
  // Default settings, used by every case that switches no layer off.
  const ConversionSettings all;
  return {
      {"single crossing gives equal ends",
       all,
       {{0, {{-10, 0}, {10, 0}}}, {1, {{-10, -5}, {10, 5}}}},
       [](SectionShaper& s) {
         double f = 1, l = 2;
         const int r = s.FindPlanGroundCrossings(1, f, l);
         EXPECT_DOUBLE_EQ(f, 0.0);
         EXPECT_DOUBLE_EQ(l, 0.0);
         return r;
       },
       0,
       {}},
      {"two crossings",
       all,
       {{0, {{-10, 0}, {10, 0}}}, {1, {{-10, -5}, {0, 5}, {10, -5}}}},
       [](SectionShaper& s) {
         double f = 0, l = 0;
         const int r = s.FindPlanGroundCrossings(1, f, l);
         EXPECT_DOUBLE_EQ(f, -5.0);
         EXPECT_DOUBLE_EQ(l, 5.0);
         return r;
       },
       0,
       {}},
      {"no crossing gives zeros",
       all,
       {{0, {{-10, 0}, {10, 0}}}, {1, {{-10, 5}, {10, 5}}}},
       [](SectionShaper& s) {
         // With no crossing the call returns 1 and resets both outputs to zero.
         double f = 7, l = 7;
         const int r = s.FindPlanGroundCrossings(1, f, l);
         EXPECT_EQ(f, 0.0);
         EXPECT_EQ(l, 0.0);
         return r;
       },
       1,
       {}},
      {"negative thickness clamped",
       all,
       {{13, {{0, 0.5}, {1, -0.2}, {2, 0.3}}}},
       [](SectionShaper& s) { return s.FixNegativeThickness(13, 0, 2); },
       -1,
       {{13, {{0, 0.5}, {1, 0.0}, {2, 0.3}}}}},
      {"thickness without negatives",
       all,
       {{13, {{0, 0.5}, {1, 0.2}, {2, 0.3}}}},
       [](SectionShaper& s) { return s.FixNegativeThickness(13, 0, 2); },
       1,
       {{13, {{0, 0.5}, {1, 0.2}, {2, 0.3}}}}},
      {"line outside 1-15",
       all,
       {},
       [](SectionShaper& s) { return s.FixNegativeThickness(16, 0, 2); },
       -1,
       {}},
      {"unused layer copies the filled layer below",
       Unused({5, 6}),
       {{5, {{0, 1}, {1, 2}}}, {7, {{-3, 4}, {3, 5}}}},
       [](SectionShaper& s) {
         s.FixNegativeThickness(6, -1, 1);
         return s.FixNegativeThickness(5, -1, 1);
       },
       0,
       {{5, {{-3, 4}, {3, 5}}}, {6, {{-3, 4}, {3, 5}}}}},
      {"unused bottom layer",
       Unused({11}),
       {{11, {{0, 1}, {1, 2}}}},
       [](SectionShaper& s) { return s.FixNegativeThickness(11, -4, 6); },
       0,
       {{11, {{-4, -9999.0}, {6, -9999.0}}}}},
      {"unused thickness line",
       Unused({14}),
       {{14, {{0, 1}, {1, 2}}}},
       [](SectionShaper& s) { return s.FixNegativeThickness(14, -4, 6); },
       0,
       {{14, {{-4, 0.0}, {6, 0.0}}}}},
      {"overhang pulled back when the point after is higher",
       all,
       {{3, {{0, 10}, {5, 12}, {3, 14}, {8, 16}}}},
       [](SectionShaper& s) { return s.RemoveOverhang(3); },
       1,
       {{3, {{0, 10}, {3, 12}, {3, 14}, {8, 16}}}}},
      {"overhang pushed forward when the point after is lower",
       all,
       {{3, {{0, 10}, {5, 14}, {3, 12}, {8, 16}}}},
       [](SectionShaper& s) { return s.RemoveOverhang(3); },
       1,
       {{3, {{0, 10}, {5, 14}, {5, 12}, {8, 16}}}}},
      {"tiny step back left alone",
       all,
       {{3, {{0, 10}, {5, 14}, {5 - 5e-8, 12}, {8, 16}}}},
       [](SectionShaper& s) { return s.RemoveOverhang(3); },
       0,
       {{3, {{0, 10}, {5, 14}, {5 - 5e-8, 12}, {8, 16}}}}},
      {"clean drops level middle point",
       all,
       {{2, {{0, 0}, {1, 0}, {2, 0}}}},
       [](SectionShaper& s) { return s.CleanWorkingLines(); },
       0,
       {{2, {{0, 0}, {2, 0}}}}},
      {"clean drops gentle collinear point",
       all,
       {{2, {{0, 0}, {1, 0.5}, {2, 1}}}},
       [](SectionShaper& s) { return s.CleanWorkingLines(); },
       0,
       {{2, {{0, 0}, {2, 1}}}}},
      {"clean keeps 45 degree collinear point",
       all,
       {{2, {{0, 0}, {1, 1}, {2, 2}}}},
       [](SectionShaper& s) { return s.CleanWorkingLines(); },
       0,
       {{2, {{0, 0}, {1, 1}, {2, 2}}}}},
      {"clean keeps a bend",
       all,
       {{2, {{0, 0}, {1, 0.3}, {2, 0}}}},
       [](SectionShaper& s) { return s.CleanWorkingLines(); },
       0,
       {{2, {{0, 0}, {1, 0.3}, {2, 0}}}}},
      {"clean drops a repeated point",
       all,
       {{2, {{0, 0}, {0, 0}, {5, 1}}}},
       [](SectionShaper& s) { return s.CleanWorkingLines(); },
       0,
       {{2, {{0, 0}, {5, 1}}}}},
      {"clean writes a lone kept point twice",
       all,
       {{2, {{1, 1}, {1, 1}}}, {3, {}}},
       [](SectionShaper& s) { return s.CleanWorkingLines(); },
       0,
       {{2, {{1, 1}, {1, 1}}}, {3, {}}}},
      {"lower copy from an empty line",
       all,
       {{4, {{0, 1}, {5, 1}}}},
       [](SectionShaper& s) { return s.CopyLowerLayerIntoGaps(4, -10, 10); },
       0,
       {{4, {{0, 1}, {5, 1}}}}},
      {"lower line of marks copies nothing but drops the gap point",
       all,
       {{4, {{0, 1}, {2, -9999}, {5, 1}}}, {5, {{-10, -9999}, {10, -9999}}}},
       [](SectionShaper& s) { return s.CopyLowerLayerIntoGaps(4, -10, 10); },
       kCopiedIntoGaps,
       {{4, {{0, 1}, {5, 1}}}}},
      {"head copied from the lower layer",
       all,
       {{4, {{5, 3}, {20, 3}}}, {5, {{-20, 0}, {-10, 1}, {0, 2}, {10, 0}}}},
       [](SectionShaper& s) { return s.CopyLowerLayerIntoGaps(4, -15, 20); },
       kCopiedAtHead,
       {{4, {{-20, 0}, {-10, 1}, {0, 2}, {5, 1}, {5, 3}, {20, 3}}}}},
      {"gap filled from the lower layer",
       all,
       {{4, {{0, 5}, {4, -9999}, {8, 5}}}, {5, {{-5, 1}, {2, 1}, {6, 3}, {10, 3}}}},
       [](SectionShaper& s) { return s.CopyLowerLayerIntoGaps(4, 0, 8); },
       kCopiedIntoGaps,
       {{4, {{0, 5}, {0, 1}, {2, 1}, {6, 3}, {8, 3}, {8, 5}}}}},
      {"tail copied from the lower layer",
       all,
       {{4, {{0, 5}, {4, 5}}}, {5, {{-5, 1}, {2, 1}, {6, 3}, {10, 3}}}},
       [](SectionShaper& s) { return s.CopyLowerLayerIntoGaps(4, 0, 9); },
       kCopiedAtTail,
       {{4, {{0, 5}, {4, 5}, {4, 2}, {6, 3}, {10, 3}}}}},
      {"upper copy into a mark",
       all,
       {{2, {{-12, 8}, {12, 8}}}, {3, {{-10, 5}, {0, 9999}, {10, 5}}}},
       [](SectionShaper& s) { return s.CopyUpperLayerIntoGaps(3); },
       1,
       {{3, {{-10, 5}, {-10, 8}, {10, 8}, {10, 5}}}}},
      {"upper copy with a mark at the first point",
       all,
       {{2, {{-12, 8}, {12, 8}}}, {3, {{-5, 9999}, {10, 5}}}},
       [](SectionShaper& s) { return s.CopyUpperLayerIntoGaps(3); },
       1,
       {{3, {{-12, 8}, {10, 8}, {10, 5}}}}},
      {"upper copy with a mark at the last point",
       all,
       {{2, {{-12, 8}, {0, 8}, {12, 8}}}, {3, {{-10, 5}, {0, 9999}}}},
       [](SectionShaper& s) { return s.CopyUpperLayerIntoGaps(3); },
       1,
       {{3, {{-10, 5}, {-10, 8}, {0, 8}}}}},
      {"layer wholly below is left alone",
       all,
       {{2, {{-10, 8}, {10, 8}}}, {3, {{-10, 5}, {0, 6}, {10, 5}}}},
       [](SectionShaper& s) { return s.ClipInvertedLayer(3); },
       0,
       {{3, {{-10, 5}, {0, 6}, {10, 5}}}}},
      {"layer rising above follows the upper layer",
       all,
       {{2, {{-10, 8}, {10, 8}}}, {3, {{-10, 5}, {0, 11}, {10, 5}}}},
       [](SectionShaper& s) { return s.ClipInvertedLayer(3); },
       1,
       {{3, {{-10, 5}, {-5, 8}, {0, 8}, {5, 8}, {10, 5}}}}},
      {"tread option off",
       Unused({}, 0),
       {{1, {{-10, 5}, {10, 5}}}, {14, {{-10, 0.2}, {10, 0.2}}}},
       [](SectionShaper& s) { return s.ApplyTreadSettlement(-10, 10); },
       -1,
       {{1, {{-10, 5}, {10, 5}}}, {14, {{-10, 0.2}, {10, 0.2}}}}},
      {"tread settlement lowers the ground",
       Unused({}, 1),
       {{1, {{-10, 5}, {0, 6}, {10, 5}}}, {14, {{-10, 0.2}, {10, 0.2}}}},
       [](SectionShaper& s) { return s.ApplyTreadSettlement(-8, 8); },
       0,
       {{1, {{-10, 4.8}, {0, 5.8}, {10, 4.8}}}, {14, {{-8, 0.0}, {8, 0.0}}}}},
      {"tread settlement on a short ground line",
       Unused({}, 1),
       {{1, {{0, 5}}}, {14, {{-10, 0.2}, {10, 0.2}}}},
       [](SectionShaper& s) { return s.ApplyTreadSettlement(-8, 8); },
       -1,
       {{1, {{0, 5}}}}},
      {"topsoil cut to the rock distance",
       all,
       {{1, {{-10, 5}, {10, 5}}}, {2, {{-10, 4.4}, {10, 4.4}}}, {12, {{-10, 1.0}, {10, 1.0}}}},
       [](SectionShaper& s) { return s.ClipTopsoilThickness(); },
       0,
       {{12, {{-10, 0.6}, {10, 0.6}}}}},
      {"topsoil thin enough",
       all,
       {{1, {{-10, 5}, {10, 5}}}, {2, {{-10, 3}, {10, 3}}}, {12, {{-10, 1.0}, {10, 1.0}}}},
       [](SectionShaper& s) { return s.ClipTopsoilThickness(); },
       1,
       {{12, {{-10, 1.0}, {10, 1.0}}}}},
      {"topsoil line of one point",
       all,
       {{12, {{0, 1.0}}}},
       [](SectionShaper& s) { return s.ClipTopsoilThickness(); },
       -1,
       {{12, {{0, 1.0}}}}},
      {"crossings of a short line",
       all,
       {{2, {{0, 1}}}, {3, {{-1, 0}, {1, 2}}}},
       [](SectionShaper& s) {
         const int r = s.InsertLineCrossings(2, 3, 0);
         EXPECT_EQ(s.MergeLine(0).size(), 1u);
         return r;
       },
       0,
       {}},
  };
}

class ShapeEdgeCases : public ::testing::TestWithParam<ShapeCase> {};

// Every case starts from an empty working copy, with only the lines it lists set.
TEST_P(ShapeEdgeCases, ResultAndLines) {
  const ShapeCase& c = GetParam();
  SectionWorkingCopy ws;
  for (const auto& [a, pts] : c.lines) SetLine(ws, a, pts);
  SectionShaper shaper(ws, c.settings);
  EXPECT_EQ(c.run(shaper), c.result);
  for (const auto& [a, pts] : c.expected) ExpectLine(ws, a, pts);
  // -1 means no line went past the point limit; the overflow test below shows it otherwise names
  // the offending line.
  EXPECT_EQ(shaper.Overflow(), -1);
}

INSTANTIATE_TEST_SUITE_P(Table, ShapeEdgeCases, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                           // gtest parameter names may hold only letters, digits and underscores,
                           // so spaces and hyphens in the case names become '_'.
                           std::string n = info.param.name;
                           for (char& ch : n) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return n;
                         });

TEST(SectionShape, MergedLineHeightOutsideTheSlot) {
  SectionWorkingCopy ws;
  ConversionSettings s;
  SetLine(ws, 2, {{0, 0}, {10, 10}});
  SectionShaper shaper(ws, s);
  shaper.InsertLineCrossings(2, 3, 1);
  double h = -1;
  // L = 4 lies on the segment and gives H = 4 with code 0; L = 10.5 lies past its end and gives
  // -1.
  EXPECT_EQ(shaper.MergedLineHeightAt(4, h, 1), 0);
  EXPECT_DOUBLE_EQ(h, 4.0);
  EXPECT_EQ(shaper.MergedLineHeightAt(10.5, h, 1), -1);
}

TEST(SectionShape, InvalidPointStaysOnItsPointThroughAHeadCopy) {
  SectionWorkingCopy ws;
  ConversionSettings s;
  // Below L = 5 the lower line supplies (-20, 0), (-10, 1) and (0, 2), plus (5, 1) interpolated
  // between (0, 2) and (10, 0), so the layer's own (5, 3) lands at index 4 and (8, 3.5) at index
  // 5.
  SetLine(ws, 5, {{-20, 0}, {-10, 1}, {0, 2}, {10, 0}, {30, 0}});
  SetLine(ws, 4, {{5, 3}, {8, 3.5}, {12, 3.2}, {20, 3}});
  // A negative Number makes the third point invalid, which is why the gap bit is also expected;
  // Phi and Road are set on the neighbouring point to see whether they follow it through the copy.
  ws.Lines[4][2].Number = -3;
  ws.Lines[4][1].Phi = 12.5;
  ws.Lines[4][1].Road = 0.3;
  SectionShaper shaper(ws, s);
  const int bits = shaper.CopyLowerLayerIntoGaps(4, -15, 20);
  EXPECT_EQ(bits, kCopiedAtHead | kCopiedIntoGaps);
  const LayerLine& a = ws.Lines[4];
  // Four head points, the layer's (5, 3) and (8, 3.5) with its phi and road
  // thickness; the invalid (12, 3.2) is replaced by the lower stretch 8-20.
  ASSERT_GE(a.Count(), 6);
  EXPECT_DOUBLE_EQ(a[5].L, 8.0);
  EXPECT_DOUBLE_EQ(a[5].Phi, 12.5);
  EXPECT_DOUBLE_EQ(a[5].Road, 0.3);
  for (const SectionPoint& p : a.Points()) {
    EXPECT_TRUE(p.Valid());
    EXPECT_NE(p.H, 3.2);  // the invalid point itself is gone
  }
  // Points copied in from the lower layer carry zero phi and road.
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(a[k].Phi, 0.0);
    EXPECT_EQ(a[k].Road, 0.0);
  }
}

TEST(SectionShape, RepairPastThePointLimitLeavesTheLine) {
  SectionWorkingCopy ws;
  ConversionSettings s;
  LH lower;
  for (int k = 0; k < 600; ++k) lower.emplace_back(-600.0 + k, 0.0);
  LH layer;
  for (int k = 0; k < 600; ++k) layer.emplace_back(k, 1.0 + (k % 2));
  SetLine(ws, 5, lower);
  SetLine(ws, 4, layer);
  const LH before = Get(ws, 4);
  SectionShaper shaper(ws, s);
  shaper.CopyLowerLayerIntoGaps(4, -700, 599);
  EXPECT_EQ(shaper.Overflow(), 4);
  EXPECT_EQ(Get(ws, 4), before);
}

// Random sections of valid points: overhangs end as steps, and a clipped
// layer lies at or below the layer above wherever both exist.
LH RandomLine(std::mt19937& rng, int n, double base) {
  // Steps between -1 and 3 let L move backwards at times, so overhangs occur; H follows a random
  // walk.
  std::uniform_real_distribution<double> step(-1.0, 3.0);
  std::uniform_real_distribution<double> dh(-2.0, 2.0);
  LH out;
  double l = -20.0;
  double h = base;
  for (int k = 0; k < n; ++k) {
    out.emplace_back(l, h);
    l += step(rng);
    h += dh(rng);
  }
  return out;
}

TEST(SectionShapeProperties, OverhangsBecomeSteps) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    SectionWorkingCopy ws;
    ConversionSettings s;
    SetLine(ws, 2, RandomLine(rng, 3 + round % 25, 10.0));
    SectionShaper shaper(ws, s);
    shaper.RemoveOverhang(2);
    const LayerLine& a = ws.Lines[2];
    // The 1e-7 slack matches the table case where a 5e-8 step back is left alone.
    for (int k = 1; k < a.Count(); ++k) ASSERT_GE(a[k].L, a[k - 1].L - 1e-7) << "round " << round;
  }
}

TEST(SectionShapeProperties, ClippedLayerLiesBelowTheUpper) {
  std::mt19937 rng(11);
  // Steps of at least 0.2 keep L rising on both lines. The lower line is shifted down by only 1,
  // so the two still cross often enough to need clipping.
  std::uniform_real_distribution<double> step(0.2, 3.0);
  std::uniform_real_distribution<double> h(-3.0, 3.0);
  for (int round = 0; round < 300; ++round) {
    SectionWorkingCopy ws;
    ConversionSettings s;
    LH up;
    LH low;
    for (double l = -20; l < 20; l += step(rng)) up.emplace_back(l, h(rng));
    for (double l = -25; l < 25; l += step(rng)) low.emplace_back(l, h(rng) - 1.0);
    SetLine(ws, 2, up);
    SetLine(ws, 3, low);
    SectionShaper shaper(ws, s);
    shaper.ClipInvertedLayer(3);
    const std::vector<SectionPoint> lower = ws.Lines[3].Points();
    const std::vector<SectionPoint> upper = ws.Lines[2].Points();
    for (double l = -25; l <= 25; l += 0.05) {
      double ha = 0;
      double hu = 0;
      // Heights are compared only where both lines are defined at L, sampled every 0.05.
      if (HeightOnLine(lower, l, ha) && HeightOnLine(upper, l, hu)) {
        ASSERT_LE(ha, hu + 1e-6) << "round " << round << " L " << l;
      }
    }
  }
}

// The crossings found through the search window are those of the plain
// test of every segment pair, in the same order.
TEST(SectionShapeProperties, CrossingsMatchTheTestOfEveryPair) {
  std::mt19937 rng(3);
  // Steps may be zero, so repeated L values and zero-length segments are included.
  std::uniform_real_distribution<double> step(0.0, 2.0);
  std::uniform_real_distribution<double> h(-3.0, 3.0);
  for (int round = 0; round < 200; ++round) {
    SectionWorkingCopy ws;
    ConversionSettings s;
    LH a;
    LH b;
    for (double l = -20; l < 20; l += step(rng)) a.emplace_back(l, h(rng));
    for (double l = -25; l < 25; l += step(rng)) b.emplace_back(l, h(rng));
    if (round % 3 == 0) b[b.size() / 2].first -= 3.0;  // not monotonic: every pair is tried
    SetLine(ws, 2, a);
    SetLine(ws, 3, b);
    SectionShaper shaper(ws, s);
    shaper.InsertLineCrossings(2, 3, 0);
    LH want;
    // Model: each point of a is followed by its segment's crossings with b's segments in b's
    // order. Crossings within 1e-7 in L of either end of a's segment are skipped, and
    // IntersectSegments returns 0 for a hit.
    for (std::size_t i = 0; i + 1 < a.size(); ++i) {
      want.push_back(a[i]);
      for (std::size_t j = 0; j + 1 < b.size(); ++j) {
        double l = 0;
        double hh = 0;
        if (platform::IntersectSegments(a[i].first, a[i].second, a[i + 1].first, a[i + 1].second, b[j].first,
                                        b[j].second, b[j + 1].first, b[j + 1].second, l, hh) == 0 &&
            std::fabs(l - a[i].first) >= 1e-7 && std::fabs(l - a[i + 1].first) >= 1e-7) {
          want.emplace_back(l, hh);
        }
      }
    }
    want.push_back(a.back());
    LH got;
    for (const SectionPoint& p : shaper.MergeLine(0)) got.emplace_back(p.L, p.H);
    ASSERT_EQ(got, want) << "round " << round;
  }
}

TEST(SectionShapeProperties, CleanLeavesNoRepeatedPoints) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> pick(0, 3);
  for (int round = 0; round < 200; ++round) {
    SectionWorkingCopy ws;
    ConversionSettings s;
    LH pts;
    // k / 3 is integer division, so L repeats three times per unit, and only four heights are
    // used, which makes repeated points common.
    for (int k = 0; k < 30; ++k) pts.emplace_back(k / 3, pick(rng) * 0.5);
    SetLine(ws, 6, pts);
    SectionShaper shaper(ws, s);
    shaper.CleanWorkingLines();
    const LayerLine& a = ws.Lines[6];
    for (int k = 1; k < a.Count(); ++k) {
      ASSERT_FALSE(a[k].L == a[k - 1].L && a[k].H == a[k - 1].H) << "round " << round;
      // Besides dropping repeats, cleaning renumbers the points from 1 in order.
      ASSERT_EQ(a[k].Number, k + 1);
    }
  }
}

}  // namespace
}  // namespace tindel
