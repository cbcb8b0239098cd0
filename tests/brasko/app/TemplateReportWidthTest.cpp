// The inter-block haul list of a new project (the template's settings) on a
// large site: a valley of 100 x 80 grid points 10 m apart, filled from its
// slopes and from a carry-in block of 3,000 m³ by 自動運土. Its total work
// runs to eleven characters while every row fits in ten: the template's
// column holds it, and a column of ten is refused by 印刷 with the column and
// the width it needs, where the print viewer would have shown asterisks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brasko/app/HaulListSettings.h"
#include "brasko/calc/AutoHaul.h"
#include "brasko/calc/BlockVolume.h"
#include "brasko/calc/DetourNetwork.h"
#include "brasko/calc/InnerHaul.h"
#include "brasko/calc/MeshVolume.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"
#include "brasko/output/InterBlockHaulList.h"
#include "brasko/output/ReportRun.h"
#include "support/PlatformDoubles.h"
#include "support/ReportTestSupport.h"

namespace brasko {
namespace {

// The valley: the ground falls 0.1 m a metre from either side towards the
// stream in the middle of J and 0.02 m a metre along I; the plan is flat at
// 42 m, so the slopes are cut and the valley floor filled.
std::unique_ptr<Project> ValleySite() {
  auto p = std::make_unique<Project>();
  DefaultConditions(*p);
  for (int i = 0; i < 100; ++i) {
    for (int j = 0; j < 80; ++j) {
      GridPointRecord g;
      g.I = i;
      g.J = j;
      g.Value[kPlanHeight] = 35.0;
      g.Value[1] = 30.0 + 0.02 * std::fabs(10.0 * j - 395.0) + 0.002 * 10.0 * i;
      PutGridPoint(*p, g);
    }
  }
  CarryBlockRecord in;
  in.Volume = 3000.0;
  in.X = -50.0;
  in.Y = 395.0;
  in.Z = 45.0;
  const int32_t slot = PutCarryInBlock(*p, -1, in);
  EXPECT_GE(slot, 0);
  p->CarryInRemainingTable[static_cast<std::size_t>(slot)] = p->CarryInTable[static_cast<std::size_t>(slot)];
  return p;
}

// The value fields of a data file (fields 03 and up, the key fields 01 and
// 02 left out) as written, blanks included, and the total work (field 29 of
// sum1.pfm).
struct PrintedValues {
  std::vector<std::string> values;
  std::string totalWork;
};
PrintedValues ReadPrinted(const std::string& dataFile) {
  PrintedValues out;
  const std::vector<std::string> lines = brasko_test::Utf8Lines(dataFile);
  for (std::size_t k = 2; k < lines.size(); ++k) {  // after the title and date lines
    const std::string& line = lines[k];
    if (line.size() > 4 && line[0] >= '0' && line[0] <= '9' && line.compare(0, 2, "03") >= 0)
      out.values.push_back(line.substr(4));
  }
  for (const brasko_test::PlacedInstance& in : brasko_test::PlacedInstances(dataFile))
    if (in.name == "sum1.pfm" && in.fields.count(29)) out.totalWork = in.fields.at(29);
  return out;
}

TEST(TemplateReportWidth, InterBlockTotalWorkOfALargeSiteFitsTheTemplateColumn) {
  platform_test::PlatformDoubles doubles;
  const std::unique_ptr<Project> site = ValleySite();
  Project& p = *site;
  doubles.messages.AnswerUnexpectedWith(platform::MsgResult::Ok);  // the calculations' notices
  ASSERT_GT(CalcMeshVolumes(p), 0);
  CalcMeshInnerHaul(p);
  ASSERT_EQ(CalcBlockVolumes(p), 0);
  CalcBlockInnerHaul(p);
  CalcDetourDistance(p);
  ASSERT_EQ(CalcAutoHaul(p, 0), 0);
  ASSERT_GT(p.AutoHaulCount, 0);
  doubles.messages.AnswerUnexpectedWith(std::nullopt);
  const std::size_t shownBefore = doubles.messages.shown().size();

  const AtPrintOptions o = AtPrintPresets(p);  // 土砂, 切土計, 距離 and 仕事量
  const int remarkGlyphs = ReportGlyphCount(std::to_string(p.DialogSettings.AtPrintSettings.Word(kRemarkWidthWord)));
  brasko_test::TempFolder dir;
  auto print = [&](int32_t width) {
    return brasko_test::PrintReport(dir.path(), p, [&](PrintRunFiles& files, kelvaro::PrintDataFile& data) {
      EXPECT_EQ(WriteAtPrint(p, o, ReportGlyphCount(std::to_string(width)), remarkGlyphs, files, data), 0);
    });
  };

  // The template's width holds every value, the eleven-character total too.
  const int32_t templateWidth = ReportColumnWidth(p.DialogSettings.AtPrintSettings);
  PrintedValues printed;
  doubles.runner.OnRun([&](const platform_test::RunRequest&) {
    printed = ReadPrinted(dir.path() + "pdata000.pdt");
    // KELVARO_SCREENSHOT_DIR keeps what the viewer was handed, for
    // viewquor --render.
    if (const char* shots = std::getenv("KELVARO_SCREENSHOT_DIR")) {
      const std::filesystem::path keep = std::filesystem::path(shots) / "atprint-valley";
      std::filesystem::create_directories(keep);
      for (const auto& f : std::filesystem::directory_iterator(dir.path()))
        std::filesystem::copy_file(f.path(), keep / f.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
  });
  EXPECT_EQ(print(templateWidth), PrintRunResult::kShown);
  ASSERT_EQ(doubles.runner.runs().size(), 1u);
  EXPECT_EQ(printed.totalWork.size(), 11u) << printed.totalWork;
  ASSERT_FALSE(printed.values.empty());
  for (const std::string& v : printed.values) EXPECT_EQ(static_cast<int32_t>(v.size()), templateWidth) << v;
  EXPECT_EQ(doubles.messages.shown().size(), shownBefore);

  // A column of ten: the rows fit, the total does not. 印刷 says so and hands
  // nothing to the viewer.
  doubles.messages.Expect(platform::MsgResult::Ok);
  EXPECT_EQ(print(10), PrintRunResult::kFailed);
  ASSERT_EQ(doubles.messages.shown().size(), shownBefore + 1);
  EXPECT_EQ(doubles.messages.shown().back().text,
            "「仕事量」の値がデータ桁数10桁に収まりません。\nデータ桁数を12桁以上にして下さい。");
  EXPECT_EQ(doubles.messages.shown().back().caption, platform::kCaptionError);
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "pdata000.pdt"));
  EXPECT_EQ(doubles.runner.runs().size(), 1u);
}

}  // namespace
}  // namespace brasko
