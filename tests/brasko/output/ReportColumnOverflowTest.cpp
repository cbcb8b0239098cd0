// 印刷 of every report that prints volume or work totals, with columns ten
// wide and two rows that each fit, whose total is just as wide as the column
// or one character wider. At the width the report is handed to the viewer;
// one wider, 印刷 names the columns and the width that holds them, deletes
// its data files and starts no viewer, where the viewer would have printed
// the total as asterisks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "brasko/calc/VolumeSummary.h"
#include "brasko/model/Project.h"
#include "brasko/output/BlockInnerHaulList.h"
#include "brasko/output/BlockVolumeList.h"
#include "brasko/output/ConvertedVolumeSheet.h"
#include "brasko/output/InterBlockHaulList.h"
#include "brasko/output/MeshInnerHaulList.h"
#include "brasko/output/MeshVolumeList.h"
#include "brasko/output/ReportRun.h"
#include "support/HaulListFixture.h"
#include "support/PlatformDoubles.h"
#include "support/ReportTestSupport.h"

namespace brasko {
namespace {

using brasko_test::ItemVolumes;

constexpr int kGlyphs = 5;  // columns of 10
constexpr double kFirst = 5000000.0;
// The second row: with the first, a total of 10 characters (9999999.99 at
// two decimals, 99999500.0 work at one) or of 11 (10000000.00, 100000000.0).
constexpr double kFitting = 4999999.99;
constexpr double kTooWide = 5000000.0;

using Writer = std::function<int(const Project&, PrintRunFiles&, kelvaro::PrintDataFile&)>;

struct Report {
  const char* name;
  // Puts the two rows, the second with `second` (kFitting or kTooWide).
  std::function<void(Project&, double second)> put;
  Writer write;
  const char* columns;  // as the refusal names them: the captions without their blanks
};

// Volume lists: 土砂 and 切土計 on the converted basis before the haul.
VolumeListOptions VolumeColumns() {
  VolumeListOptions o;
  o.itemOn[0] = o.itemOn[13] = true;
  o.volumeBasis = 1;
  return o;
}

// Haul lists: 土砂 and 切土計 (converted), 距離 and 仕事量; a row of volume v
// hauled 50,000 m does v / 100 m³·m x 5,000,000 of work, so the totals of
// the volume columns stay short.
template <class Options>
Options HaulColumns() {
  Options o;
  o.itemOn[0] = o.itemOn[13] = true;
  o.itemOn[kDistanceBox] = o.itemOn[kWorkBox] = true;
  o.volumeBasis = 1;
  return o;
}
constexpr double kHaulDistance = 50000.0;
// The volume of a row of that work (土砂, and as much 盛土).
double HaulVolume(double work) { return work / kHaulDistance; }
// The second row's work: 99,999,500.0 in all, or 100,000,000.0.
double HaulWork(double second) { return second == kFitting ? 4.99995e7 : 5e7; }

// A haul from block slot 0 to block slot 1 of `distance` with these items.
template <class Rec>
Rec InterBlockHaul(int32_t group, double distance, ItemVolumes items) {
  Rec r;
  r.SinkIndex = 1;
  r.Distance = distance;
  r.Slope = 0.5;
  for (auto [item, v] : items) r.ItemVolume[item] = v;
  r.ItemVolume[kCutTotal] = r.ItemVolume[1];
  r.ItemVolume[kFillTotal] = r.ItemVolume[18];
  r.Volume = r.ItemVolume[kCutTotal];
  if constexpr (requires(Rec x) { x.Group; }) r.Group = group;
  return r;
}
template <class Rec>
Rec InterBlockHaul(int32_t group, double work) {
  const double v = HaulVolume(work);
  return InterBlockHaul<Rec>(group, kHaulDistance, {{1, v}, {18, v}});
}

const std::vector<Report>& Reports() {
  static const std::vector<Report> reports = {
      {"mesh volume list",
       [](Project& p, double second) {
         brasko_test::PutListMesh(p, 1, 1, 0, {}, {{1, kFirst}}, {});
         brasko_test::PutListMesh(p, 1, 2, 0, {}, {{1, second}}, {});
       },
       [](const Project& p, PrintRunFiles& files, kelvaro::PrintDataFile& data) {
         return WriteMvPrint(p, VolumeColumns(), kGlyphs, files, data);
       },
       "「土砂」、「切土計」"},
      {"block volume list",
       [](Project& p, double second) {
         brasko_test::PutListBlock(p, 1, 0, {1, 1, 5, 5}, {}, {{1, kFirst}}, {});
         brasko_test::PutListBlock(p, 2, 0, {6, 1, 10, 5}, {}, {{1, second}}, {});
       },
       [](const Project& p, PrintRunFiles& files, kelvaro::PrintDataFile& data) {
         BvPrintOptions o;
         static_cast<VolumeListOptions&>(o) = VolumeColumns();
         return WriteBvPrint(p, o, kGlyphs, files, data);
       },
       "「土砂」、「切土計」"},
      {"mesh-internal haul list",
       [](Project& p, double second) {
         const double v1 = HaulVolume(5e7), v2 = HaulVolume(HaulWork(second));
         brasko_test::PutMeshHaul(p, 1, 1, 0, kHaulDistance, 0.5, {{1, v1}, {18, v1}});
         brasko_test::PutMeshHaul(p, 1, 2, 0, kHaulDistance, 0.5, {{1, v2}, {18, v2}});
       },
       [](const Project& p, PrintRunFiles& files, kelvaro::PrintDataFile& data) {
         return WriteMtPrint(p, HaulColumns<MtPrintOptions>(), kGlyphs, files, data);
       },
       "「仕事量」"},
      {"block-internal haul list",
       [](Project& p, double second) {
         const double v1 = HaulVolume(5e7), v2 = HaulVolume(HaulWork(second));
         brasko_test::PutBlockHaul(p, 1, {1, 1, 5, 5}, 0, kHaulDistance, 0.5, {{1, v1}, {18, v1}});
         brasko_test::PutBlockHaul(p, 2, {6, 1, 10, 5}, 0, kHaulDistance, 0.5, {{1, v2}, {18, v2}});
       },
       [](const Project& p, PrintRunFiles& files, kelvaro::PrintDataFile& data) {
         return WriteBtPrint(p, HaulColumns<BtPrintOptions>(), kGlyphs, files, data);
       },
       "「仕事量」"},
      {"inter-block haul list, automatic",
       [](Project& p, double second) {
         brasko_test::Append(p.AutoHaulTable, p.AutoHaulCount, InterBlockHaul<AutoHaulRecord>(0, 5e7));
         brasko_test::Append(p.AutoHaulTable, p.AutoHaulCount, InterBlockHaul<AutoHaulRecord>(0, HaulWork(second)));
       },
       [](const Project& p, PrintRunFiles& files, kelvaro::PrintDataFile& data) {
         return WriteAtPrint(p, HaulColumns<AtPrintOptions>(), kGlyphs, 4, files, data);
       },
       "「仕事量」"},
      {"inter-block haul list, manual",
       [](Project& p, double second) {
         brasko_test::Append(p.ManualHaulTable, p.ManualHaulCount, InterBlockHaul<ManualHaulRecord>(1, 5e7));
         brasko_test::Append(p.ManualHaulTable, p.ManualHaulCount,
                             InterBlockHaul<ManualHaulRecord>(1, HaulWork(second)));
       },
       [](const Project& p, PrintRunFiles& files, kelvaro::PrintDataFile& data) {
         AtPrintOptions o = HaulColumns<AtPrintOptions>();
         o.haulKind = kManualHaulList;
         return WriteAtPrint(p, o, kGlyphs, 4, files, data);
       },
       "「仕事量」"},
      {"ground-converted volume sheet",
       // The first row moved inside its mesh, the second by the automatic
       // haul; the meshes hold both as ground volume (土砂 changes by 1.0).
       [](Project& p, double second) {
         p.SoilLayers.ChangeRateAfterHaul[kSand] = p.SoilLayers.ChangeRateInHaul[kSand] = 1.0;
         brasko_test::PutListMesh(p, 1, 1, 0, {{1, kFirst}}, {{1, kFirst}}, {});
         brasko_test::PutListMesh(p, 1, 2, 0, {{1, second}}, {{1, second}}, {});
         brasko_test::PutMeshHaul(p, 1, 1, 0, 20.0, 0.5, {{1, kFirst}, {18, kFirst}});
         brasko_test::Append(p.AutoHaulTable, p.AutoHaulCount,
                             InterBlockHaul<AutoHaulRecord>(0, 20.0, {{1, second}, {18, second}}));
       },
       [](const Project& p, PrintRunFiles& files, kelvaro::PrintDataFile& data) {
         VtblPrintOptions o;
         o.itemOn[0] = o.itemOn[13] = true;
         return WriteVtblPrint(p, o, kGlyphs, files, data);
       },
       "「土砂」、「切土計」"},
  };
  return reports;
}

TEST(ReportColumnOverflow, ATotalAsWideAsItsColumnPrintsOneWiderIsRefused) {
  for (const Report& r : Reports()) {
    SCOPED_TRACE(r.name);
    for (const bool tooWide : {false, true}) {
      SCOPED_TRACE(tooWide ? "one wider" : "as wide");
      platform_test::PlatformDoubles doubles;
      brasko_test::TempFolder dir;
      Project p;
      brasko_test::HaulListConditions(p);
      r.put(p, tooWide ? kTooWide : kFitting);
      std::vector<std::string> values;  // the value fields the viewer was handed
      doubles.runner.OnRun([&](const platform_test::RunRequest&) {
        for (const brasko_test::PlacedInstance& in : brasko_test::PlacedInstances(dir.path() + "pdata000.pdt"))
          for (const auto& [field, v] : in.fields)
            if (field >= 3) values.push_back(v);
      });
      if (tooWide) doubles.messages.Expect(platform::MsgResult::Ok);
      const PrintRunResult result = brasko_test::PrintReport(
          dir.path(), p,
          [&](PrintRunFiles& files, kelvaro::PrintDataFile& data) { EXPECT_EQ(r.write(p, files, data), 0); });
      if (!tooWide) {
        EXPECT_EQ(result, PrintRunResult::kShown);
        EXPECT_TRUE(doubles.messages.shown().empty());
        ASSERT_EQ(doubles.runner.runs().size(), 1u);
        std::size_t widest = 0;  // a total just as wide as its column
        for (const std::string& v : values) widest = std::max(widest, v.size());
        EXPECT_EQ(widest, 10u);
        continue;
      }
      EXPECT_EQ(result, PrintRunResult::kFailed);
      ASSERT_EQ(doubles.messages.shown().size(), 1u);
      EXPECT_EQ(doubles.messages.shown()[0].text,
                std::string(r.columns) + "の値がデータ桁数10桁に収まりません。\nデータ桁数を12桁以上にして下さい。");
      EXPECT_EQ(doubles.messages.shown()[0].caption, platform::kCaptionError);
      EXPECT_TRUE(doubles.runner.runs().empty());
      EXPECT_FALSE(std::filesystem::exists(dir.path() + "pdata000.pdt"));
    }
  }
}

}  // namespace
}  // namespace brasko
