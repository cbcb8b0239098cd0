// The mesh records to the last bit. Random grids (points missing here and
// there, layer surfaces crossing the plan, thicknesses negative or beyond
// the layers, values between the rounding steps and on their halves) are
// computed under every formula and topsoil mode, with varied layer use,
// rounding rule, decimals, tread-settlement mode, corner rule and grid
// orientation, over the whole grid and clipped to a section; a digest of
// every field of every record is held against the one the calculation gave
// when it was written plainly (every value of every point rounded, every
// split formed). A change in any bit of any record changes the digest.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "MeshFixture.h"
#include "brasko/calc/MeshVolume.h"
#include "brasko/model/Coordinates.h"
#include "brasko/model/GridMeshTables.h"
#include "support/ByteDigest.h"

using namespace brasko;

namespace {

struct Digest : brasko_test::ByteDigest {
  void Int(int32_t v) { Bytes(&v, sizeof v); }
  void Real(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    Bytes(&bits, sizeof bits);
  }
  void Record(const MeshRecord& r) {
    Int(r.I);
    Int(r.J);
    Int(r.Section);
    for (double v : {r.CutTotal, r.Xc, r.Yc, r.Zc, r.FillTotal, r.Xb, r.Yb, r.Zb, r.Area}) Real(v);
    for (double v : r.Volume) Real(v);
  }
};

struct MeshRecordDigest : mesh_test::MeshFixture {
  std::mt19937 rng{20240607u};

  int Below(int n) { return int(rng() % uint32_t(n)); }
  // A value in thousandths or ten-thousandths, so that rounding to 2 or 3
  // decimals has work to do and meets exact halves.
  double Fine(int lo, int hi) { return (lo + Below(hi - lo + 1)) / (Below(2) == 0 ? 1000.0 : 10000.0); }

  // A 14 x 14 grid with about one point in twenty missing.
  void RandomGrid() {
    for (int i = 0; i < 14; ++i) {
      for (int j = 0; j < 14; ++j) {
        if (Below(20) == 0) continue;
        GridPointRecord r;
        r.I = i;
        r.J = j;
        r.Value[kPlanHeight] = 10.0 + Fine(0, 4000);
        r.Value[1] = Below(8) == 0 ? r.Value[kPlanHeight] : r.Value[kPlanHeight] + Fine(-3000, 3000);
        double level = r.Value[1];
        for (int k = 2; k <= 11; ++k) {
          level -= Fine(-100, 900);  // now and then above the surface over it
          r.Value[k] = level;
        }
        for (int k : {12, 13, 16, 17}) r.Value[k] = Below(6) == 0 ? -Fine(0, 200) : Fine(0, 600);
        for (int k : {14, 15, 18, 19, 20, 21, 22, 23}) r.Value[k] = Fine(-5000, 5000);
        ASSERT_GT(PutGridPoint(p, r), 0);
      }
    }
  }

  // Layer use: 0 all in use, 1 plan and ground only, otherwise a random
  // mix of 0, 1 and 2 (2 counts as unused for a layer, as used for a
  // thickness).
  void LayerUse(int variant) {
    for (int k = 2; k <= 18; ++k) {
      if (k == kCutTotal) continue;
      p.SoilLayers.ItemUsed[k] = variant == 0 ? 1 : variant == 1 ? 0 : Below(3);
    }
  }

  uint64_t Run(int formula, int topsoilMode) {
    Digest d;
    for (int variant = 0; variant < 6; ++variant) {
      p = Project{};
      Conditions(p);
      RandomGrid();
      LayerUse(variant % 3);
      p.Calc.VolumeFormula = formula;
      p.Calc.TopsoilMode = topsoilMode;
      p.RoundingRule = variant % 2 == 0 ? kRoundingRuleA : kRoundingRuleB;
      p.Calc.Decimals[kHeight] = 2 + variant % 2;
      p.Calc.Decimals[kVolume] = 3 - variant % 2;
      p.Calc.Decimals[kArea] = 2;
      p.Calc.Decimals[kCoordinate] = 3;
      p.Calc.TreadSettlementMode = 1 + (variant / 2) % 2;
      p.Calc.FourPointMinCorners = 1 + (variant / 3) % 2;
      p.Calc.GradientHeightBasis = variant % 3;
      p.Design.GridAxes = variant < 3 ? kAxesMath : kAxesSurvey;
      for (bool section : {false, true}) {
        if (section) {
          double x0, y0, x1, y1;
          GridToModel(p.Design, 1.3, 2.5, x0, y0);
          GridToModel(p.Design, 11.5, 12.25, x1, y1);
          double lx, ly, nx, ny;
          GridToModel(p.Design, 2.5, 3.5, lx, ly);     // the label, far from the notch
          GridToModel(p.Design, 8.0, 11.0, nx, ny);    // a notch into the side at I = 11.5
          Boundary({{x0, y0}, {x0, y1}, {nx, ny}, {x1, y1}, {x1, y0}});
          Section(1, lx, ly);
        }
        TableArray<MeshRecord> records;
        d.Int(ComputeMeshRecords(p, records));
        d.Int(int32_t(records.size()));
        for (const MeshRecord& r : records) d.Record(r);
      }
    }
    return d.h;
  }
};

TEST_F(MeshRecordDigest, EveryFieldOfEveryRecordAsComputedPlainly) {
  // By formula, the digests under topsoil modes 1, 2 and 3.
  struct Case {
    int formula;
    uint64_t digest[3];
  };
  const Case cases[] = {
      {1, {0x7c2b2afac0aaa219ull, 0x423c9f9831a63f87ull, 0x117bcd03cabda7e8ull}},
      {2, {0xb40b2284bdf70a18ull, 0x016028bb370bd61full, 0xbabcb91d903d7a90ull}},
      {3, {0xeb2dc35afe5d3766ull, 0xd925dbb4eac812e0ull, 0x895b4914ca1117c9ull}},
      {4, {0xf90155582631cd0full, 0xb41978c0ab66a242ull, 0xafb2a1301019427full}},
  };
  for (const Case& c : cases) {
    for (int mode = 1; mode <= 3; ++mode) {
      rng.seed(20240607u + uint32_t(c.formula * 10 + mode));
      EXPECT_EQ(Run(c.formula, mode), c.digest[mode - 1]) << std::hex << "formula " << c.formula << " topsoil mode " << mode;
    }
  }
}

}  // namespace
