// A negative road thickness (路厚) that reaches the editor from a file: the
// sample road with -0.5 on row 2 of No.0's plan line raises the deducted
// formation there and takes 10 m3 off the cut. Conversion and the volume
// reports name each such row and ask before they write; the per-layer CSV
// refuses a plan line carrying one, as the table's cell does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "support/FileTestSupport.h"
#include "support/PlatformDoubles.h"
#include "tindel/core/DocumentCommands.h"
#include "tindel/core/LayerCsv.h"
#include "tindel/core/SectionConversion.h"
#include "tindel/core/SectionReports.h"

namespace tindel {
namespace {

namespace fs = std::filesystem;

const std::string kSample = std::string(KELVARO_SOURCE_DIR) + "/examples/sample_road.tdw";
const char* const kNo0Row2 = "断面(No.0)の計画高の2行目の路厚がマイナスです。";

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int SlotOf(const SectionDocument& doc, const char* name) {
  for (int k = 0; k < doc.SectionList.CrossSectionCount; ++k)
    if (const CrossSection* c = doc.Section(k); c && platform::ToUtf8(c->Name) == name) return k;
  return -1;
}

// Sets the road thickness of row `row` (1-based) of a section's plan line
// as a file would hold it; the current section is loaded again.
void SetRoad(SectionDocument& doc, const char* section, int row, double road) {
  const int slot = SlotOf(doc, section);
  ASSERT_GE(slot, 0) << section;
  ASSERT_EQ(doc.LoadWorkingSection(slot), 0);
  doc.WorkingSection.Lines[kPlanLine][row - 1].Road = road;
  doc.StoreWorkingSection(slot);
  doc.LoadWorkingSection(doc.SectionList.CurrentSectionIndex);
}

// What a refused read must leave as it was.
struct Snapshot {
  std::vector<CrossSection> sections;
  SectionWorkingCopy working;
  int modified = 0;
  explicit Snapshot(const SectionDocument& doc) : working(doc.WorkingSection), modified(doc.DocumentModified) {
    for (int k = 0; k < doc.SectionList.CrossSectionCount; ++k)
      if (const CrossSection* c = doc.Section(k)) sections.push_back(*c);
  }
  bool operator==(const Snapshot&) const = default;
};

void OpenSample(SectionDocument& doc) {
  DocumentView view;
  ASSERT_EQ(ReadSectionFile(doc, kSample, view), 0);
  ASSERT_EQ(doc.SectionList.CrossSectionCount, 7);
}

// The cut total of the mesh-volume file.
double MeshFileCut(const std::string& path) {
  std::istringstream rows(ReadAll(path));
  std::string row;
  std::getline(rows, row);
  std::getline(rows, row);
  double cut = 0.0;
  while (std::getline(rows, row)) {
    std::istringstream in(row);
    std::string cell;
    for (int c = 0; c <= 20 && std::getline(in, cell, ','); ++c)
      if (c == 20) cut += std::atof(cell.c_str());
  }
  return cut;
}

TEST(NegativeRoad, ConversionNamesEachRowItCounts) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, int>> rows;  // section, row set to -0.5
    std::vector<std::string> named;
    double cut;           // the mesh-volume file's cut total
    const char* gridRow;  // the grid point under row 2 of No.0: I, J, plan height
  };
  const Case cases[] = {
      {"none", {}, {}, 206.0, "\r\n2,5,48.80,"},
      {"row 2 of No.0", {{"No.0", 2}}, {kNo0Row2}, 196.0, "\r\n2,5,49.05,"},
      {"two rows of one section and one of another",
       {{"No.0", 2}, {"No.0", 3}, {"No.2", 1}},
       {kNo0Row2, "断面(No.0)の計画高の3行目の路厚がマイナスです。", "断面(No.2)の計画高の1行目の路厚がマイナスです。"},
       0.0,
       ""},
      // The plan lines of the sample hold 5 rows; No.3 is the last section chosen.
      {"the last row of the last section", {{"No.3", 5}}, {"断面(No.3)の計画高の5行目の路厚がマイナスです。"}, 0.0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SectionDocument doc;
    OpenSample(doc);
    for (auto [section, row] : c.rows) SetRoad(doc, section, row, -0.5);
    EXPECT_EQ(NegativeRoadDoubts(doc), c.named);
    std::vector<std::string> doubts = MeshVolumeDoubts(doc);
    EXPECT_EQ(doubts, c.named);
    if (c.cut == 0.0) continue;
    brasko_test::TempFolder dir;
    ConversionFiles f{dir / "grid.csv", dir / "mesh.csv", dir / "MeshVol.Tmp", true, true};
    std::string error;
    ASSERT_TRUE(ConvertSections(doc, f, &error)) << error;
    EXPECT_NEAR(MeshFileCut(f.MeshVolumePath), c.cut, 1e-6);
    EXPECT_NE(ReadAll(f.GridPointPath).find(c.gridRow), std::string::npos) << c.gridRow;
  }
}

// A section chosen twice for the run (No.0, No.0+10, No.0 again) has its
// rows named once, in the road doubts and among the doubts of a mesh run.
TEST(NegativeRoad, ASectionChosenTwiceIsNamedOnce) {
  SectionDocument doc;
  OpenSample(doc);
  SetRoad(doc, "No.0", 2, -0.5);
  const int no0 = SlotOf(doc, "No.0");
  const int next = SlotOf(doc, "No.0+10");
  ConversionSettings& s = doc.Conversion;
  s.ChosenCount = 3;
  s.ChosenSlots[0] = s.ChosenSlots[2] = no0;
  s.ChosenSlots[1] = next;
  s.ChosenChainages[0] = s.ChosenChainages[2] = doc.Section(no0)->Chainage;
  s.ChosenChainages[1] = doc.Section(next)->Chainage;
  EXPECT_EQ(NegativeRoadDoubts(doc), std::vector<std::string>{kNo0Row2});
  const std::vector<std::string> doubts = MeshVolumeDoubts(doc);
  EXPECT_EQ(std::count(doubts.begin(), doubts.end(), kNo0Row2), 1);
  EXPECT_GT(doubts.size(), 1u) << "the run is not refused: the chainage running back is a doubt of its own";
}

TEST(NegativeRoad, TheVolumeReportsAskFirstAndNoPrintsNothing) {
  struct Case {
    const char* name;
    bool ground, converted, inTransit, shapeList;
    bool negative;
    platform::MsgResult answer;  // to the question, when one is asked
    kelvaro::RunEnd end;
  };
  using platform::MsgResult;
  const Case cases[] = {
      {"ground, no", true, false, false, true, true, MsgResult::No, kelvaro::RunEnd::kFailed},
      {"in transit, no", false, false, true, false, true, MsgResult::No, kelvaro::RunEnd::kFailed},
      {"converted, yes", false, true, false, false, true, MsgResult::Yes, kelvaro::RunEnd::kHandedOff},
      // The shape list prints the stored values and asks nothing.
      {"shape list alone", false, false, false, true, true, MsgResult::Ok, kelvaro::RunEnd::kHandedOff},
      {"no negative road", true, true, true, false, false, MsgResult::Ok, kelvaro::RunEnd::kHandedOff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform_test::PlatformDoubles doubles;
    const bool asks = c.negative && (c.ground || c.converted || c.inTransit);
    if (asks) doubles.messages.Expect(c.answer, std::string(kNo0Row2) + "\nこのまま印刷しますか？", "確認");
    SectionDocument doc;
    OpenSample(doc);
    if (c.negative) SetRoad(doc, "No.0", 2, -0.5);
    brasko_test::TempFolder dir;
    SectionReportFiles files{fs::path(dir.path())};
    ReportOrder order;
    for (const char* n : {"No.0", "No.1", "No.2"}) order.Chosen.push_back(platform::ToCp932(n));
    order.Ground = c.ground;
    order.Converted = c.converted;
    order.InTransit = c.inTransit;
    order.ShapeList = c.shapeList;
    order.PrintWidth = "8";
    EXPECT_EQ(PrintSectionReports(doc, order, files, kelvaro::PrintTime{}), c.end);
    EXPECT_EQ(doubles.messages.remaining(), 0u);
    if (c.end == kelvaro::RunEnd::kFailed) {
      EXPECT_TRUE(doubles.runner.runs().empty());
      for (const char* n : {"OdanVol1.PDT", "OdanVol2.PDT", "OdanVol3.PDT", "OdanLH.PDT", "DirPath.inf"})
        EXPECT_FALSE(fs::exists(dir / n)) << n;
    } else {
      EXPECT_EQ(doubles.runner.runs().size(), 1u);
    }
  }
}

TEST(NegativeRoad, CsvReadingRefusesItOnThePlanLine) {
  struct Case {
    const char* name;
    int layer;
    double road;  // row 2 of No.0
    int stored;   // -> sections stored, 0: refused
    std::string error;
  };
  const Case cases[] = {
      {"plan line, negative", kPlanLine, -0.5, 0,
       "ファイル(%s)の断面(No.0)の計画高の2行目の路厚がマイナスです。読み込みを中止しました。"},
      {"plan line, positive", kPlanLine, 0.5, 7, ""},
      // The road thickness of another line counts nowhere.
      {"ground line, negative", kGroundLine, -0.5, 7, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SectionDocument doc;
    OpenSample(doc);
    brasko_test::TempFolder dir;
    const std::string path = dir / "layer.csv";
    {
      SectionDocument source;
      OpenSample(source);
      const int slot = SlotOf(source, "No.0");
      source.LoadWorkingSection(slot);
      source.WorkingSection.Lines[static_cast<std::size_t>(c.layer)][1].Road = c.road;
      source.StoreWorkingSection(slot);
      // A change in a later section: a refused file stores none of it.
      const int later = SlotOf(source, "No.3");
      source.LoadWorkingSection(later);
      source.WorkingSection.Lines[static_cast<std::size_t>(c.layer)][0].Road = 0.25;
      source.StoreWorkingSection(later);
      std::string text;
      ASSERT_TRUE(LayerCsvText(source, c.layer, text, nullptr));
      std::ofstream(path, std::ios::binary) << text;
    }
    const Snapshot before(doc);
    std::string error;
    EXPECT_EQ(ReadLayerCsv(doc, path, c.layer, &error), c.stored);
    if (c.stored == 0) {
      EXPECT_EQ(error, platform::Format(c.error.c_str(), path.c_str()));
      EXPECT_TRUE(Snapshot(doc) == before);
    } else {
      EXPECT_EQ(error, "");
      EXPECT_EQ(doc.Section(SlotOf(doc, "No.0"))->Lines[static_cast<std::size_t>(c.layer)][1].Road, c.road);
    }
  }
}

}  // namespace
}  // namespace tindel
