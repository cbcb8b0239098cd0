// The mesh volume list: golden templates and data of a three-mesh project,
// the six stage and basis choices, the units and the I groups.
#include <gtest/gtest.h>

#include "brasko/model/Project.h"
#include "brasko/output/MeshVolumeList.h"
#include "support/PlatformDoubles.h"
#include "support/ReportTestSupport.h"
#include "support/VolumeListFixture.h"

namespace brasko {
namespace {

using brasko_test::PrintReport;
using brasko_test::Utf8Lines;

// Every volume box, the area and X,Y centroids on: what the golden shows.
MvPrintOptions AllOn(int32_t stage, int32_t basis) {
  MvPrintOptions o;
  o.itemOn.fill(false);
  for (int k : {0, 1, 2, 13, 16, 17}) o.itemOn[static_cast<std::size_t>(k)] = true;  // 土砂 軟岩Ⅰ Ⅱ 切土計 盛土 盛土計
  o.areaOn = true;
  o.centroidPrint = kCentroidXY;
  o.haulStage = stage;
  o.volumeBasis = basis;
  return o;
}

Project FixtureProject() {
  Project p;
  brasko_test::VolumeListConditions(p);
  brasko_test::PutFixtureMeshes(p);
  return p;
}

using Placed = brasko_test::PlacedInstance;
std::vector<Placed> Instances(const std::string& path) { return brasko_test::PlacedInstances(path); }

class MvPrintTest : public ::testing::Test {
 protected:
  PrintRunResult Print(const Project& p, const MvPrintOptions& o, const char* width) {
    return PrintReport(dir_.path(), p, [&](PrintRunFiles& files, kelvaro::PrintDataFile& data) {
      EXPECT_EQ(WriteMvPrint(p, o, ReportGlyphCount(width), files, data), 0);
    });
  }
  brasko_test::TempFolder dir_;
  platform_test::PlatformDoubles doubles_;
};

TEST_F(MvPrintTest, GoldenTemplatesAndData) {
  const Project p = FixtureProject();
  ASSERT_EQ(Print(p, AllOn(kBeforeInnerHaul, kGroundBasis), "10"), PrintRunResult::kShown);
  brasko_test::ExpectGoldenFiles(dir_.path(), brasko_test::GoldenFolder("mvprint"),
                                 {"head.pfm", "foot.pfm", "foots.pfm", "body1.pfm", "body2.pfm", "sum.pfm",
                                  "pdata000.pdt"});
  EXPECT_EQ(brasko_test::ReadWholeFile(dir_ / "DirPath.inf"), dir_.path() + "\r\npdata000.pdt\r\n$$$$$$$$\r\n");
}

// One table over the six choices: 軟岩Ⅰ of mesh (1, 1) (derived where the
// choice derives), 軟岩Ⅱ (after-haul rate 0) of that mesh, and the totals
// row's 土砂 and 切土計: the sums of the values as listed, rounded per mesh.
TEST_F(MvPrintTest, EveryStageAndBasis) {
  struct Case {
    int32_t stage, basis;
    const char *softRock1, *softRock2, *sandTotal, *cutTotal, *title;
  };
  const Case cases[] = {
      {0, 0, "4.37", "2.00", "17.78", "24.15", "（地山）"},  // as stored
      {0, 1, "5.03", "2.00", "16.00", "23.03", "（換算）"},  // as stored
      {0, 2, "5.68", "3.00", "21.34", "30.02", "（運搬中）"},  // ground x in-haul rate
      {1, 0, "4.37", "0.00", "15.69", "20.06", "（地山）"},  // after haul / after-haul rate
      {1, 1, "5.03", "2.00", "14.12", "21.15", "（換算）"},  // as stored
      // 12.00 + 5.69 + 6.83: the unrounded values would total 24.51.
      {1, 2, "5.69", "0.00", "18.83", "24.52", "（運搬中）"},
  };
  const Project p = FixtureProject();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " basis " << c.basis);
    ASSERT_EQ(Print(p, AllOn(c.stage, c.basis), "8"), PrintRunResult::kShown);
    const std::vector<Placed> placed = Instances(dir_ / "pdata000.pdt");
    ASSERT_EQ(placed.size(), 5u);  // three rows, the totals, the closing border
    EXPECT_EQ(placed[0].fields.at(1), "1");
    EXPECT_EQ(placed[0].fields.at(2), "1");
    EXPECT_EQ(placed[0].fields.at(4), c.softRock1);
    EXPECT_EQ(placed[0].fields.at(5), c.softRock2);
    EXPECT_EQ(placed[3].name, "sum.pfm");
    EXPECT_EQ(placed[3].fields.at(3), c.sandTotal);
    EXPECT_EQ(placed[3].fields.at(16), c.cutTotal);
    EXPECT_EQ(placed[3].fields.count(21), 0u);  // no centroid in the totals
    const std::string head = platform::ToUtf8(brasko_test::ReadWholeFile(dir_ / "head.pfm"));
    EXPECT_NE(head.find(std::string("$Yメッシュ土量一覧表") + c.title + "$Z"), std::string::npos);
  }
  // The tables are not changed.
  EXPECT_EQ(p.MeshAfterHaulTable[static_cast<std::size_t>(p.MeshIndex.Position[0])].Volume[3], 2.0);
}

TEST_F(MvPrintTest, CutAndFillCellsOnlyWhereTheMeshHasThem) {
  const Project p = FixtureProject();
  ASSERT_EQ(Print(p, AllOn(kBeforeInnerHaul, kConvertedBasis), "8"), PrintRunResult::kShown);
  const std::vector<Placed> placed = Instances(dir_ / "pdata000.pdt");
  ASSERT_EQ(placed.size(), 5u);
  // (1, 2), fill only: area, fill centroid and fill columns; the J only, as
  // a further row of I = 1.
  EXPECT_EQ(placed[1].name, "body1.pfm");
  const std::map<int, std::string> fillOnly = {{2, "2"},         {30, "98.50"}, {24, "1012.500"},
                                               {25, "2027.125"}, {19, "7.60"},  {20, "7.60"}};
  EXPECT_EQ(placed[1].fields, fillOnly);
  // (2, 1), both: a new I with a thick rule; cut centroid 21, 22 and fill 24, 25.
  EXPECT_EQ(placed[2].name, "body2.pfm");
  for (int f : {1, 2, 30, 21, 22, 3, 4, 5, 16, 24, 25, 19, 20}) EXPECT_EQ(placed[2].fields.count(f), 1u) << f;
  EXPECT_EQ(placed[2].fields.count(23), 0u);  // no Z with "X,Yのみ印刷"
}

TEST_F(MvPrintTest, UnitsWithoutMeshesGetNoFile) {
  Project p;
  brasko_test::VolumeListConditions(p);
  p.SectionCount = 2;
  p.SectionTable[0].SectionNumber = 1;
  p.SectionTable[1].SectionNumber = 3;
  brasko_test::PutFixtureMeshes(p, 1);
  ASSERT_EQ(Print(p, AllOn(0, 0), "8"), PrintRunResult::kShown);
  EXPECT_EQ(brasko_test::ReadWholeFile(dir_ / "DirPath.inf"), dir_.path() + "\r\npdata001.pdt\r\n$$$$$$$$\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "pdata003.pdt"));
  EXPECT_EQ(Utf8Lines(dir_ / "pdata001.pdt")[0], "メッシュ土量(  1工区 )");

  // Without any mesh nothing is written: the user is told, and the viewer is
  // not started.
  doubles_.messages.Expect(platform::MsgResult::Ok, "印刷するデータがありません");
  Project empty;
  brasko_test::TempFolder other;
  EXPECT_EQ(PrintReport(other.path(), empty,
                        [&](PrintRunFiles& files, kelvaro::PrintDataFile& data) {
                          EXPECT_EQ(WriteMvPrint(empty, AllOn(0, 0), 4, files, data), 0);
                        }),
            PrintRunResult::kNothingWritten);
  EXPECT_TRUE(doubles_.runner.runs().size() == 1u);  // only the first run's
}

TEST_F(MvPrintTest, ARowWithNothingToShowDoesNotStartItsIGroup) {
  Project p;
  brasko_test::VolumeListConditions(p);
  brasko_test::PutListMesh(p, 5, 1, 0, {}, {}, {});  // no cut, no fill
  brasko_test::PutListMesh(p, 5, 2, 0, {{1, 1.0}}, {{1, 0.9}}, {{1, 0.9}});
  brasko_test::PutListMesh(p, 5, 3, 0, {{1, 1.0}}, {{1, 0.9}}, {{1, 0.9}});
  MvPrintOptions o = AllOn(0, 0);
  o.areaOn = false;
  ASSERT_EQ(Print(p, o, "8"), PrintRunResult::kShown);
  const std::vector<std::string> lines = Utf8Lines(dir_ / "pdata000.pdt");
  const std::vector<std::string> rows(lines.begin() + 4, lines.begin() + 16);
  EXPECT_EQ(rows, (std::vector<std::string>{"$0  body2.pfm", "01     5", "02     1",  //
                                            "$0  body2.pfm", "01     5", "02     2", "21  1055.063", "22  2024.500",
                                            "03      1.00", "04      0.00", "05      0.00", "16      1.00"}));
  EXPECT_EQ(lines[16], "$0  body1.pfm");
  EXPECT_EQ(lines[lines.size() - 3], "$H");
  EXPECT_EQ(lines.back(), "$0  foots.pfm");
}

TEST(MvPrint, MeshesOfTheSectionInCellOrderWhateverTheIndexOrder) {
  Project p;
  brasko_test::PutListMesh(p, 3, 1, 2, {{1, 1}}, {}, {});
  brasko_test::PutListMesh(p, 1, 7, 2, {{1, 1}}, {}, {});
  brasko_test::PutListMesh(p, 1, 7, 1, {{1, 1}}, {}, {});  // same cell, another section
  brasko_test::PutListMesh(p, 1, 2, 2, {{1, 1}}, {}, {});
  auto cells = [&](int32_t section) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t s : MeshSlotsOfSection(p, section))
      out.emplace_back(p.MeshGroundTable[std::size_t(s)].I, p.MeshGroundTable[std::size_t(s)].J);
    return out;
  };
  const std::vector<std::pair<int32_t, int32_t>> expected{{1, 2}, {1, 7}, {3, 1}};
  EXPECT_EQ(cells(2), expected);
  // An index read out of order from a file.
  std::reverse(p.MeshIndex.Position.begin(), p.MeshIndex.Position.begin() + p.MeshIndex.Count);
  EXPECT_EQ(cells(2), expected);
  EXPECT_EQ(cells(1).size(), 1u);
  EXPECT_TRUE(cells(0).empty());
}

}  // namespace
}  // namespace brasko
