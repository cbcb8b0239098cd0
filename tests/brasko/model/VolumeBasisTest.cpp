// Item volumes on a stage and basis: the conversion taken once for a list
// gives every value bit for bit as the conversion asked value by value.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>

#include "brasko/model/DrawingVolumes.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/VolumeBasis.h"

namespace brasko {
namespace {

TEST(ItemVolumeBasis, EveryValueAsTheConversionValueByValue) {
  auto p = std::make_unique<Project>();
  // Rates of every sort: ordinary, below the smallest after-haul rate, zero,
  // negative, not a number; in-haul rates that make halves likely.
  const double afterRates[] = {0.9, 1.25, 5e-8, 0.0, -1.0, std::nan(""), 1.0, 0.8};
  const double inHaulRates[] = {1.2, 1.0, 1.5, 0.5, 2.0, 1.3, std::nan(""), 1.25};
  for (int i = 0; i < kSoilItemSlots; ++i) {
    p->SoilLayers.ChangeRateAfterHaul[i] = afterRates[i % 8];
    p->SoilLayers.ChangeRateInHaul[i] = inHaulRates[(i / 2) % 8];
  }
  std::mt19937_64 random(46);
  std::uniform_real_distribution<double> spread(-2000.0, 2000.0);
  const double special[] = {0.0, -0.0, 0.125, 2.5, -2.5, 0.005, 1e15, -1e300,
                            std::numeric_limits<double>::infinity(), std::nan("")};
  for (const int32_t rule : {kRoundingRuleA, kRoundingRuleB}) {
    for (const int decimals : {0, 2, 3, -1, 12}) {
      p->RoundingRule = rule;
      p->Calc.Decimals[kVolume] = decimals;
      for (const int32_t stage : {kBeforeInnerHaul, kAfterInnerHaul, 7}) {
        for (const int32_t basis : {kGroundBasis, kConvertedBasis, kInTransitBasis, 5}) {
          const ItemVolumeBasis once(*p, stage, basis);
          EXPECT_EQ(once.Derived(), IsDerivedVolumeBasis(stage, basis));
          for (int item = -1; item <= kSoilItemSlots; ++item) {
            auto check = [&](double v) {
              const double expected = ItemVolumeOnBasis(*p, v, item, stage, basis);
              const double got = once(v, item);
              EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(expected))
                  << "v " << v << " item " << item << " stage " << stage << " basis " << basis << " decimals "
                  << decimals << " rule " << rule << ": " << got << " and " << expected;
            };
            for (double v : special) check(v);
            for (int k = 0; k < 20; ++k) check(spread(random));
            // Values on a half of the last decimal after the rates.
            for (int k = -6; k <= 6; ++k) check(k * 0.005 + 1.0);
          }
        }
      }
    }
  }
}

// Records converted for a drawing with the conversion taken once are the
// records converted value by value, bit for bit: meshes, blocks and haul
// records, every stage and basis, empty items and filled ones, totals
// formed again.
TEST(ItemVolumeBasis, DrawingRecordsAsConvertedValueByValue) {
  auto p = std::make_unique<Project>();
  const double afterRates[] = {0.9, 1.25, 5e-8, 1.0, 0.8, 1.1};
  const double inHaulRates[] = {1.2, 1.0, 1.5, 0.5, 1.3, 1.25};
  for (int i = 0; i < kSoilItemSlots; ++i) {
    p->SoilLayers.ChangeRateAfterHaul[i] = afterRates[i % 6];
    p->SoilLayers.ChangeRateInHaul[i] = inHaulRates[(i / 2) % 6];
  }
  p->Calc.Decimals[kVolume] = 1;
  std::mt19937_64 random(4646);
  std::uniform_real_distribution<double> spread(0.0, 500.0);
  auto same = [](const double* a, const double* b, int n) {
    for (int i = 0; i < n; ++i)
      if (std::bit_cast<uint64_t>(a[i]) != std::bit_cast<uint64_t>(b[i])) return false;
    return true;
  };
  for (int k = 0; k < 200; ++k) {
    MeshRecord mesh;
    BlockRecord block;
    MeshInnerHaulRecord haul;
    for (int i = 0; i < kSoilItemSlots; ++i) {
      const double v = (k + i) % 3 == 0 ? spread(random) : (i % 2 ? 0.0 : -0.0);
      mesh.Volume[i] = block.Volume[i] = v;
      if (i < 20) haul.ItemVolume[i] = v;
    }
    for (const int32_t stage : {kBeforeInnerHaul, kAfterInnerHaul}) {
      for (const int32_t basis : {kGroundBasis, kConvertedBasis, kInTransitBasis}) {
        const ItemVolumeBasis once(*p, stage, basis);
        MeshRecord m1 = mesh, m2 = mesh;
        ConvertVolumesForDrawing(*p, m1, stage, basis);
        ConvertVolumesForDrawing(m2, once);
        EXPECT_TRUE(same(m1.Volume, m2.Volume, kSoilItemSlots) && same(&m1.CutTotal, &m2.CutTotal, 1) &&
                    same(&m1.FillTotal, &m2.FillTotal, 1))
            << "mesh " << k << " stage " << stage << " basis " << basis;
        BlockRecord b1 = block, b2 = block;
        ConvertVolumesForDrawing(*p, b1, stage, basis);
        ConvertVolumesForDrawing(b2, once);
        EXPECT_TRUE(same(b1.Volume, b2.Volume, kSoilItemSlots) && same(&b1.CutTotal, &b2.CutTotal, 1))
            << "block " << k << " stage " << stage << " basis " << basis;
      }
      const ItemVolumeBasis afterHaul(*p, kAfterInnerHaul, stage == kBeforeInnerHaul ? kGroundBasis : kInTransitBasis);
      const MeshInnerHaulRecord h1 = HaulOnBasis(*p, haul, stage == kBeforeInnerHaul ? kGroundBasis : kInTransitBasis);
      const MeshInnerHaulRecord h2 = HaulOnBasis(haul, afterHaul);
      EXPECT_TRUE(same(h1.ItemVolume, h2.ItemVolume, 20) && same(&h1.Volume, &h2.Volume, 1)) << "haul " << k;
    }
  }
}

}  // namespace
}  // namespace brasko
