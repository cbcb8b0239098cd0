// The ground-converted volume sheet: golden templates and data without
// classes (with a carry-in block) and with two distance classes; what every
// sheet must show (the decided ground volume of 合計 equals the meshes', no
// 運搬距離 on a total block, keep-together counts that count); a shortage; the
// class labels.
#include <gtest/gtest.h>

#include <cmath>

#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"
#include "brasko/output/ClassLabel.h"
#include "brasko/output/ConvertedVolumeSheet.h"
#include "support/PlatformDoubles.h"
#include "support/ReportTestSupport.h"
#include "support/VolumeListFixture.h"

namespace brasko {
namespace {

using brasko_test::PlacedInstance;
using brasko_test::PrintReport;

template <class H>
H Haul(double distance, double slope, std::initializer_list<std::pair<int, double>> items) {
  H h;
  h.Distance = distance;
  h.Slope = slope;
  for (auto [k, v] : items) {
    h.ItemVolume[k] = v;
    h.ItemWork[k] = v * distance;
    h.ItemVolume[kCutTotal] += v;
    h.ItemWork[kCutTotal] += v * distance;
  }
  h.Volume = h.ItemVolume[kCutTotal];
  h.Work = h.ItemWork[kCutTotal];
  return h;
}

// The volume lists' meshes and blocks (section 0) and one haul of each kind:
// mesh-internal at 8 m, block-internal at 35 m, automatic at 60 m, manual at
// 120 m; a carry-in block of 2.5 when asked for. Distances to 1 decimal.
Project SheetProject(bool carryIn) {
  Project p;
  brasko_test::VolumeListConditions(p);
  p.Calc.Decimals[kDistance] = 1;
  p.Calc.GradientUnit = 2;
  brasko_test::PutFixtureMeshes(p);
  brasko_test::PutFixtureBlocks(p);
  EXPECT_EQ(PutMeshInnerHaul(p, -1, Haul<MeshInnerHaulRecord>(8, 1.5, {{kSand, 1.5}})), 0);
  EXPECT_EQ(PutBlockInnerHaul(p, -1, Haul<BlockInnerHaulRecord>(35, -2, {{kSand, 2.0}, {kSoftRock1, 1.0}})), 0);
  EXPECT_EQ(PutAutoHaul(p, -1, Haul<AutoHaulRecord>(60, 4, {{kSand, 3.0}})), 0);
  EXPECT_GE(PutManualHaul(p, -1, Haul<ManualHaulRecord>(120, 0.5, {{kSoftRock1, 1.5}})), 0);
  if (carryIn) {
    CarryBlockRecord in;
    in.Volume = 2.5;
    EXPECT_GE(PutCarryInBlock(p, -1, in), 0);
  }
  ClassTable& d = p.Classes.DistanceClasses;
  d.Count = 2;
  d.From[0] = 0, d.To[0] = 50, d.From[1] = 50, d.To[1] = 200;
  ClassTable& g = p.Classes.GradientClasses;
  g.Count = 3;
  g.From[0] = -10, g.To[0] = 0, g.From[1] = 0, g.To[1] = 2, g.From[2] = 2, g.To[2] = 10;
  return p;
}

VtblPrintOptions Options(int32_t classMode) {
  VtblPrintOptions o;
  for (int k : {0, 1, 2, 13, 14}) o.itemOn[static_cast<std::size_t>(k)] = true;  // 土砂 軟岩Ⅰ Ⅱ 切土計 運搬距離
  o.classMode = classMode;
  return o;
}

const char* const kTemplates[] = {"head.pfm", "foot.pfm", "body1.pfm", "body2.pfm", "sum1.pfm", "sum2.pfm"};

int TemplateLines(const std::string& name) { return name == "sum2.pfm" ? 4 : 2; }

class VtblPrintTest : public ::testing::Test {
 protected:
  std::vector<PlacedInstance> Print(const Project& p, const VtblPrintOptions& o, const char* width = "10") {
    EXPECT_EQ(PrintReport(dir_.path(), p,
                          [&](PrintRunFiles& files, kelvaro::PrintDataFile& data) {
                            EXPECT_EQ(WriteVtblPrint(p, o, ReportGlyphCount(width), files, data), 0);
                          }),
              PrintRunResult::kShown);
    return brasko_test::PlacedInstances(dir_ / "pdata000.pdt");
  }
  // The instance labelled `label` (field 01) from `from` on.
  static std::size_t Find(const std::vector<PlacedInstance>& in, const std::string& label, std::size_t from = 0) {
    for (std::size_t k = from; k < in.size(); ++k) {
      auto f = in[k].fields.find(1);
      if (f != in[k].fields.end() && f->second == label) return k;
    }
    return in.size();
  }
  // What every sheet shows, whatever its classes.
  void ExpectSheetRules(const std::vector<PlacedInstance>& in, bool items = true) {
    // Each "$R" counts the lines of the instances up to the next "$R" (or the
    // closing border).
    for (std::size_t k = 0; k < in.size(); ++k) {
      if (in[k].keep < 0) continue;
      int lines = 0;
      for (std::size_t m = k; m < in.size() && (m == k || in[m].keep < 0) && in[m].name != "foot.pfm"; ++m)
        lines += TemplateLines(in[m].name);
      EXPECT_EQ(in[k].keep, lines) << "instance " << k;
    }
    // The total blocks never carry the average haul distance.
    const std::size_t firstTotal = std::min({Find(in, "換算土量－搬入土"), Find(in, "換算土量－残土　"),
                                             Find(in, "換算土量－合計　")});
    ASSERT_LT(firstTotal, in.size());
    for (std::size_t k = firstTotal; k < in.size(); ++k) EXPECT_EQ(in[k].fields.count(17), 0u) << k;
    // 決定土量－地山 of 合計: the meshes' ground volume, item by item.
    const std::size_t decided = Find(in, "決定土量－地山", Find(in, "換算土量－合計　"));
    ASSERT_LT(decided, in.size());
    std::map<int, std::string> meshes = {{1, "決定土量－地山"}, {16, "24.15"}};
    if (items) meshes.insert({{3, "17.78"}, {4, "4.37"}, {5, "2.00"}});
    EXPECT_EQ(in[decided].fields, meshes);
  }

  brasko_test::TempFolder dir_;
  platform_test::PlatformDoubles doubles_;
};

TEST_F(VtblPrintTest, GoldenWithoutClassesAndWithACarryInBlock) {
  const std::vector<PlacedInstance> in = Print(SheetProject(true), Options(kClassAll));
  std::vector<std::string> names(std::begin(kTemplates), std::end(kTemplates));
  names.push_back("pdata000.pdt");
  brasko_test::ExpectGoldenFiles(dir_.path(), brasko_test::GoldenFolder("vtblprint/all"), names);
  ExpectSheetRules(in);
  // Worked by hand: 土砂 of the class moved 6.5 converted = 7.22 ground; the
  // meshes' 17.78 less 7.22 + 15.00 - 2.78 leaves -1.66, of which the class
  // takes R(-1.66 x 7.22 / 22.22) = -0.54 and the surplus the rest.
  const std::size_t subtotal = Find(in, "換算土量－小計");
  ASSERT_LT(subtotal + 3, in.size());
  EXPECT_EQ(in[subtotal].fields.at(3), "6.50");
  EXPECT_EQ(in[subtotal].fields.at(17), "53.0");  // (12 + 105 + 180 + 180) / 9
  EXPECT_EQ(in[subtotal + 1].fields.at(3), "7.22");
  EXPECT_EQ(in[subtotal + 2].fields.at(3), "-0.54");
  EXPECT_EQ(in[subtotal + 3].fields.at(3), "6.68");
  const std::size_t surplus = Find(in, "換算土量－残土　");
  ASSERT_LT(surplus + 3, in.size());
  EXPECT_EQ(in[surplus + 2].fields.at(3), "-1.12");
  EXPECT_EQ(in[surplus + 2].fields.at(5), "2.00");  // 軟岩Ⅱ has no after-haul rate
  const std::size_t carry = Find(in, "換算土量－搬入土");
  ASSERT_LT(carry + 3, in.size());
  EXPECT_EQ(in[carry + 2].fields.at(3), "0.00");
  EXPECT_EQ(in[carry + 3].fields.at(3), "2.78");
}

TEST_F(VtblPrintTest, GoldenWithTwoDistanceClasses) {
  const std::vector<PlacedInstance> in = Print(SheetProject(false), Options(kClassDistance));
  std::vector<std::string> names(std::begin(kTemplates), std::end(kTemplates));
  names.push_back("pdata000.pdt");
  brasko_test::ExpectGoldenFiles(dir_.path(), brasko_test::GoldenFolder("vtblprint/distance"), names);
  ExpectSheetRules(in);
  // Field 01 of sum2.pfm: the class label (leading blank trimmed here).
  EXPECT_LT(Find(in, "50.0 ｍ 未満の合計"), Find(in, "50.0 ｍ 以上の合計"));
  EXPECT_LT(Find(in, "50.0 ｍ 以上の合計"), in.size());
  EXPECT_EQ(Find(in, "換算土量－搬入土"), in.size());  // no carry-in: no block
}

TEST_F(VtblPrintTest, GradientClassesAndOnlyTheCutTotal) {
  VtblPrintOptions o;
  o.itemOn[13] = true;
  o.classMode = kClassGradient;
  const std::vector<PlacedInstance> in = Print(SheetProject(true), o);
  ExpectSheetRules(in, false);
  const std::string head = platform::ToUtf8(brasko_test::ReadWholeFile(dir_ / "head.pfm"));
  EXPECT_NE(head.find("┃　　項　　　目　　┃ 切 土 計 ┃\r\n"), std::string::npos);
  EXPECT_LT(Find(in, "0.0 ％ 未満の合計"), in.size());
  EXPECT_LT(Find(in, "2.0 ％ 以上の合計"), in.size());
}

TEST_F(VtblPrintTest, AShortageWritesNoSurplusBlockAndKeepsTheCorrectionsBounded) {
  // The automatic haul takes more 土砂 than the blocks hold: a shortage of
  // 土砂, the balance of the whole cut below 0.
  Project p = SheetProject(false);
  EXPECT_EQ(PutAutoHaul(p, -1, Haul<AutoHaulRecord>(60, 4, {{kSand, 24.0}, {kSoftRock1, 4.0}})), 0);
  for (int32_t mode : {kClassAll, kClassDistance}) {
    SCOPED_TRACE(mode);
    const std::vector<PlacedInstance> in = Print(p, Options(mode));
    EXPECT_EQ(Find(in, "換算土量－残土　"), in.size());
    if (mode == kClassAll) {
      EXPECT_EQ(Find(in, "換算土量－小計"), in.size());  // no carry-in, no surplus
    }
    // Every class correction of 土砂 lies between 0 and the whole correction.
    ConversionSheet sheet;
    BuildConversionSheet(p, 0, mode, sheet);
    const double d = sheet.At(6, kSand, ConversionSheet::kTotalColumn);
    for (int j = 0; j < (mode == kClassAll ? 1 : 2); ++j) {
      const double c = sheet.At(6, kSand, j);
      EXPECT_LE(std::abs(c), std::abs(d) + 1e-9) << j;
      EXPECT_GE(c * d, 0.0) << j;
    }
  }
}

TEST(HaulClassLabel, BoundsUnitsAndTheLastClass) {
  Project p;
  p.Classes.DistanceClasses.Count = 2;
  p.Classes.DistanceClasses.From[0] = 0;
  p.Classes.DistanceClasses.To[0] = 50;
  p.Classes.DistanceClasses.From[1] = 50;
  p.Classes.DistanceClasses.To[1] = 100;
  p.Classes.GradientClasses.Count = 1;
  p.Classes.GradientClasses.From[0] = -2.5;
  p.Classes.GradientClasses.To[0] = 5;
  auto label = [&](int32_t mode, int row) { return platform::ToUtf8(HaulClassLabel(p, mode, row)); };
  EXPECT_EQ(label(kClassDistance, 0), " 50.0 ｍ 未満の合計");
  EXPECT_EQ(label(kClassDistance, 1), " 50.0 ｍ 以上の合計");
  p.Calc.GradientUnit = 1;
  EXPECT_EQ(label(kClassGradient, 0), " -2.5 度 以上の合計");  // one row: the last
  p.Calc.GradientUnit = 2;
  EXPECT_EQ(label(kClassGradient, 0), " -2.5 ％ 以上の合計");
  EXPECT_EQ(label(kClassDistance, 2), "");
  EXPECT_EQ(label(kClassAll, 0), "");
}

}  // namespace
}  // namespace brasko
