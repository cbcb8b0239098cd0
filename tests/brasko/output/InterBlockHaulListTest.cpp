// The inter-block haul list: goldens of the automatic list unclassified (with
// a shortage and a surplus row outside 合計) and classified (without them),
// and of the manual list by group; the group files under a filter.
#include <gtest/gtest.h>

#include <sstream>

#include "brasko/calc/VolumeSummary.h"
#include "brasko/model/Project.h"
#include "brasko/model/VolumeBasis.h"
#include "brasko/output/InterBlockHaulList.h"
#include "support/HaulListFixture.h"
#include "support/PlatformDoubles.h"
#include "support/ReportTestSupport.h"

namespace brasko {
namespace {

// Builds a record of either haul type whose source sits `distance` to the right of the sink and
// the sink `distance` above it. Slope is distance / 100. Item 15 becomes the sum of items 1–14 and
// item 19 the sum of items 16–18, so {{1, 40.0}, {18, 36.0}} gives item 15 = 40 and item 19 = 36.
template <class Rec>
Rec Haul(int32_t sourceKind, int32_t sourceIndex, int32_t sinkKind, int32_t sinkIndex, double distance,
         brasko_test::ItemVolumes items) {
  Rec r;
  r.SourceKind = sourceKind;
  r.SourceIndex = sourceIndex;
  r.SinkKind = sinkKind;
  r.SinkIndex = sinkIndex;
  r.SourceX = 100 + distance;
  r.SourceY = 200;
  r.SinkX = 100;
  r.SinkY = 200 + distance;
  r.Distance = distance;
  r.Slope = distance / 100;
  for (auto [item, v] : items) r.ItemVolume[item] = v;
  for (int k = 1; k <= 14; ++k) r.ItemVolume[15] += r.ItemVolume[k];
  for (int k = 16; k <= 18; ++k) r.ItemVolume[19] += r.ItemVolume[k];
  return r;
}

class AtPrintTest : public ::testing::Test {
 protected:
  // Two blocks numbered 7 and 12, and a carry-in named 搬入Ａ at index 2. CarryInCount is 3, so index
  // 2 is in range and the second haul below can name it as its source.
  void SetUp() override {
    brasko_test::HaulListConditions(p_);
    p_.BlockGroundTable.at(0).BlockNumber = 7;
    p_.BlockGroundTable.at(1).BlockNumber = 12;
    p_.BlockCount = 2;
    p_.CarryInTable.at(2).BlockNumber = 3;
    platform::CopyToField(p_.CarryInTable.at(2).Name, 128, platform::ToCp932("搬入Ａ"));
    p_.CarryInCount = 3;
    p_.DetourPoints.Status[1] = 2;
    p_.DetourPoints.Status[4] = 5;
    // A kind of −1 marks the open end: −1 at the source is a shortage row and −1 at the sink a
    // surplus row. Source index 5 lies past BlockCount 2.
    const AutoHaulRecord autos[] = {
        Haul<AutoHaulRecord>(0, 0, 0, 1, 30.0, {{1, 40.0}, {18, 36.0}}),
        Haul<AutoHaulRecord>(1, 2, 0, 0, 80.0, {{1, 25.0}, {2, 5.0}, {18, 27.0}}),
        Haul<AutoHaulRecord>(-1, 0, 0, 1, 0.0, {{1, 9.0}, {18, 8.0}}),   // shortage
        Haul<AutoHaulRecord>(0, 0, -1, 0, 0.0, {{1, 6.0}, {18, 5.5}}),   // surplus
        Haul<AutoHaulRecord>(0, 5, 0, 1, 20.0, {{1, 1.0}, {18, 1.0}}),   // a source beyond the blocks
    };
    for (const AutoHaulRecord& r : autos) brasko_test::Append(p_.AutoHaulTable, p_.AutoHaulCount, r);
    // Index 1 is the carry-in haul, given by the order of the array above. It detours through
    // points 1 and 4, whose statuses were set to 2 and 5 above.
    p_.AutoHaulTable[1].DetourCount = 2;
    p_.AutoHaulTable[1].Detour[0] = 1;
    p_.AutoHaulTable[1].Detour[1] = 4;
  }
  // Each manual haul gets item 1 = distance / 2 and item 18 = distance / 3. For example, 40.0
  // gives 20 and 13.33.
  void PutManual(int32_t section, int32_t group, double distance) {
    ManualHaulRecord r = Haul<ManualHaulRecord>(0, 0, 0, 1, distance, {{1, distance / 2}, {18, distance / 3}});
    r.Section = section;
    r.Group = group;
    brasko_test::Append(p_.ManualHaulTable, p_.ManualHaulCount, r);
  }
  AtPrintOptions Options() const {
    AtPrintOptions o;
    for (int k : {0, 1, 13, 16}) o.itemOn[static_cast<std::size_t>(k)] = true;  // 土砂 軟岩Ⅰ 切土計 盛土
    o.itemOn[kDistanceBox] = o.itemOn[kWorkBox] = true;
    o.remarksOn = true;
    return o;
  }
  // The writer runs inside PrintReport. It must return 0, and the run must end as shown.
  void Print(const AtPrintOptions& o) {
    EXPECT_EQ(brasko_test::PrintReport(dir_.path(), p_,
                                       [&](PrintRunFiles& files, kelvaro::PrintDataFile& data) {
                                         EXPECT_EQ(WriteAtPrint(p_, o, 4, ReportGlyphCount("14"), files, data), 0);
                                       }),
              PrintRunResult::kShown);
  }
  Project p_;
  brasko_test::TempFolder dir_;
  platform_test::PlatformDoubles doubles_;
};

const std::vector<std::string> kTemplates = {"head.pfm", "foot.pfm", "body1.pfm", "body2.pfm",
                                             "sum1.pfm", "sum2.pfm", "length.pfm"};
// Puts the seven form files ahead of the data files, so every golden check also compares the
// templates.
std::vector<std::string> With(std::vector<std::string> names) {
  names.insert(names.begin(), kTemplates.begin(), kTemplates.end());
  return names;
}

TEST_F(AtPrintTest, GoldenAutomaticUnclassifiedWithShortageAndSurplus) {
  Print(Options());
  brasko_test::ExpectGoldenFiles(dir_.path(), brasko_test::GoldenFolder("atprint/auto"), With({"pdata000.pdt"}));
}

TEST_F(AtPrintTest, GoldenAutomaticClassifiedWithoutThem) {
  // Two distance classes, 0–50 and 50–100, cover the haul distances 30, 80, 0, 0 and 20.
  brasko_test::SetClasses(p_.Classes.DistanceClasses, {{0, 50}, {50, 100}});
  AtPrintOptions o = Options();
  o.classMode = kClassDistance;
  Print(o);
  brasko_test::ExpectGoldenFiles(dir_.path(), brasko_test::GoldenFolder("atprint/classified"), With({"pdata000.pdt"}));
}

TEST_F(AtPrintTest, GoldenManualGroups) {
  p_.SectionCount = 2;
  p_.SectionTable[0].SectionNumber = 1;
  p_.SectionTable[1].SectionNumber = 2;
  PutManual(1, 3, 40.0);
  PutManual(1, 1, 60.0);
  PutManual(1, 3, 20.0);
  PutManual(1, 0, 10.0);  // group 0: never listed
  PutManual(2, 2, 30.0);
  AtPrintOptions o = Options();
  o.haulKind = kManualHaulList;
  Print(o);
  brasko_test::ExpectGoldenFiles(dir_.path(), brasko_test::GoldenFolder("atprint/manual"),
                                 With({"pdata001.pdt", "pdata002.pdt"}));
  // Section 1 lists groups 1 and 3, with group 0 dropped. So its file holds two page heads and two
  // sum blocks, but only one `$R  9999` line.
  const auto lines = brasko_test::Utf8Lines(dir_ / "pdata001.pdt");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "$H  head.pfm"), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "$R  9999"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "$0  sum1.pfm"), 2);

  // Filter 2: only section 2 has group 2.
  o.groupFilter = 2;
  // The run reuses the same folder. Section 1 has no group 2, so no file is left for it.
  Print(o);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "pdata001.pdt"));
  const auto only = brasko_test::Utf8Lines(dir_ / "pdata002.pdt");
  EXPECT_EQ(std::count(only.begin(), only.end(), "$H  head.pfm"), 1);
  EXPECT_EQ(std::count(only.begin(), only.end(), "$R  9999"), 0);
}

}  // namespace
}  // namespace brasko
