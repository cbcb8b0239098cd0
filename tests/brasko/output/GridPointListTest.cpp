// The grid-point height list: golden templates and data file of a small
// project (byte for byte, CP932, CR LF), the row rules, the presets and the
// stored options.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/output/GridPointList.h"
#include "platform/core/Cp932.h"
#include "support/PlatformDoubles.h"

namespace fs = std::filesystem;

namespace brasko {
namespace {

std::string C(std::string_view utf8) { return platform::ToCp932(utf8); }

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void SetText(char* field, std::size_t size, std::string_view utf8) {
  platform::CopyToField(field, size, C(utf8));
}

void AddPoint(Project& p, int i, int j, double ground, double layer, double topsoil, double settlement) {
  GridPointRecord r;
  r.I = i;
  r.J = j;
  r.Value[0] = 500;  // plan height: its box is off in the golden
  r.Value[1] = ground;
  r.Value[2] = layer;
  r.Value[12] = topsoil;
  r.Value[16] = settlement;
  ASSERT_GT(PutGridPoint(p, r), 0);
}

// The golden project: heights to 3 decimals under rule A (a half goes to the
// even neighbour), a job line with a '$', item names with the trail bytes 5C
// (表) and 5E (運) and one that must be cut inside a two-byte character.
Project GoldenProject() {
  Project p;
  p.Calc.Decimals[kHeight] = 3;
  p.Calc.Decimals[kVolume] = 1;  // not a height: must not be used
  p.RoundingRule = kRoundingRuleA;
  SetText(p.Design.JobName, sizeof p.Design.JobName, "第２運動公園造成");
  SetText(p.Design.Remarks, sizeof p.Design.Remarks, "表土$01確認");
  SetText(p.SoilLayers.ItemName[2], 32, "運搬土");
  SetText(p.SoilLayers.ItemName[12], 32, "表 土 厚");
  SetText(p.SoilLayers.ItemName[16], 32, "A踏込沈下量");
  SetText(p.SoilLayers.ItemName[17], 32, "圧密沈下");
  for (int item : {2, 12, 16}) p.SoilLayers.ItemUsed[item] = 1;
  // Out of order on purpose; (1, 3) is deleted.
  AddPoint(p, 2, 3, 1234567.1234, 98.76549, 0.0005, 12.3456789);
  AddPoint(p, 1, 1, 101.2345, 99.5, 0.3, 0.0125);
  AddPoint(p, 1, 3, 999, 999, 999, 999);
  AddPoint(p, 2, 1, 99.9996, 98, 0, 0.1);
  AddPoint(p, 1, 2, 100.0005, -0.0015, 0.25, 0);
  EXPECT_EQ(DeleteGridPoint(p, 1, 3), 1);
  return p;
}

class KhPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kelvaro_khprint_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // One 印刷 of the dialog with the given boxes and width text.
  PrintRunResult Print(const Project& p, const KhPrintOptions& o, const char* width, const char* fileName = "site01") {
    PrintRunFiles files(dir_);
    files.BeginRun(kelvaro::PrintTime{2025, 6, 1, 14, 3, 9}, fileName);
    kelvaro::PrintDataFile data;
    WriteKhPrint(p, o, ReportGlyphCount(width), files, data);
    return FinishPrintRun(files, data);
  }

  // The rows of pdata000.pdt as UTF-8 lines, from line 5 to the closing lines.
  std::vector<std::string> DataLines() {
    std::vector<std::string> lines;
    const std::string bytes = ReadBytes(dir_ / "pdata000.pdt");
    std::size_t pos = 0;
    while (pos < bytes.size()) {
      std::size_t eol = bytes.find("\r\n", pos);
      lines.push_back(platform::ToUtf8(bytes.substr(pos, eol - pos)));
      pos = eol + 2;
    }
    return lines;
  }

  fs::path dir_;
  platform_test::PlatformDoubles doubles_;
};

TEST_F(KhPrintTest, GoldenTemplatesAndData) {
  const Project p = GoldenProject();
  KhPrintOptions o = KhPrintPresets(p);
  o.itemOn[0] = false;  // 計画高 off: the first group writes nothing
  // Width 9 gives 10-byte columns.
  EXPECT_EQ(Print(p, o, "9"), PrintRunResult::kShown);
  const fs::path golden = fs::path(KELVARO_TEST_DATA) / "report" / "khprint";
  for (const char* name : {"head.pfm", "foot.pfm", "body1.pfm", "body2.pfm", "pdata000.pdt"}) {
    EXPECT_EQ(ReadBytes(dir_ / name), ReadBytes(golden / name)) << name;
  }
  EXPECT_EQ(ReadBytes(dir_ / "DirPath.inf"), dir_.string() + "/\r\npdata000.pdt\r\n$$$$$$$$\r\n");
}

TEST_F(KhPrintTest, WithEveryBoxOffEachRowRepeatsItsI) {
  const Project p = GoldenProject();
  KhPrintOptions o;  // all off
  EXPECT_EQ(Print(p, o, ""), PrintRunResult::kShown);
  const std::vector<std::string> expected = {
      "格子点標高一覧表", "25  6   1   14  3   9           site01  ", "$H  head.pfm", "$F  foot.pfm",
      "$0  body2.pfm", "01     1", "02     1",
      "$0  body2.pfm", "01     1", "02     2",
      "$0  body2.pfm", "01     2", "02     1",
      "$0  body2.pfm", "01     2", "02     3",
      "$H", "$F", "$0  foot.pfm"};
  EXPECT_EQ(DataLines(), expected);
  const std::string head = platform::ToUtf8(ReadBytes(dir_ / "head.pfm"));
  EXPECT_NE(head.find("┏━━┯━━┓\r\n┃ Ｉ │ Ｊ ┃\r\n"), std::string::npos);
  EXPECT_EQ(platform::ToUtf8(ReadBytes(dir_ / "body1.pfm")), "格子点標高一覧表\r\n2\r\n┠──┼──┨\r\n┃$01^│$02^┃\r\n");
}

TEST_F(KhPrintTest, NoLivePointWritesTheFrameOnly) {
  Project p;
  SetText(p.Design.JobName, sizeof p.Design.JobName, "無題");
  GridPointRecord r;
  r.I = r.J = 4;
  PutGridPoint(p, r);
  DeleteGridPoint(p, 4, 4);
  EXPECT_EQ(Print(p, KhPrintPresets(p), "8", ""), PrintRunResult::kShown);
  const std::vector<std::string> expected = {"格子点標高一覧表", "25  6   1   14  3   9                   ",
                                             "$H  head.pfm", "$F  foot.pfm", "$H", "$F", "$0  foot.pfm"};
  EXPECT_EQ(DataLines(), expected);
  EXPECT_EQ(ReadBytes(dir_ / "DirPath.inf"), dir_.string() + "/\r\npdata000.pdt\r\n$$$$$$$$\r\n");
}

TEST_F(KhPrintTest, SectionsPlayNoPartAndCloseDeletesTheFile) {
  Project p = GoldenProject();
  p.SectionCount = 2;
  p.SectionTable[0].SectionNumber = 1;
  p.SectionTable[1].SectionNumber = 2;
  PrintRunFiles files(dir_);
  files.BeginRun(kelvaro::PrintTime{}, "x");
  kelvaro::PrintDataFile data;
  ASSERT_EQ(WriteKhPrint(p, KhPrintPresets(p), 4, files, data), 0);
  EXPECT_EQ(FinishPrintRun(files, data), PrintRunResult::kShown);
  std::vector<std::string> pdt;
  for (const auto& e : fs::directory_iterator(dir_))
    if (e.path().extension() == ".pdt") pdt.push_back(e.path().filename().string());
  EXPECT_EQ(pdt, std::vector<std::string>{"pdata000.pdt"});
  files.DeleteOnClose(p);
  EXPECT_FALSE(fs::exists(dir_ / "pdata000.pdt"));
}

TEST(KhPrint, CaptionsFollowTheCurrentItemNamesAndGroups) {
  Project p = GoldenProject();
  KhPrintOptions o;
  o.itemOn.fill(true);
  std::vector<kelvaro::PrintColumn> cols = KhPrintColumns(p, o, 4);
  ASSERT_EQ(cols.size(), 16u);
  EXPECT_EQ(cols[0].caption, C("計 画 高"));
  EXPECT_EQ(cols[1].caption, C("現 況 高"));
  EXPECT_EQ(cols[2].caption, C("運搬土"));
  EXPECT_EQ(cols[14].caption, C("A踏込沈下量"));
  EXPECT_EQ(cols[15].caption, C("圧密沈下"));
  const int groups[16] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2};
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(cols[k].group, groups[k]) << k;
    EXPECT_EQ(cols[k].field, k + 3);
    EXPECT_EQ(cols[k].width, 8);
  }
  // Renaming an item renames its column; the caption row keeps its width
  // with a name cut inside a two-byte character.
  SetText(p.SoilLayers.ItemName[2], 32, "A軟岩（風化）");
  const auto templates = KhPrintTemplates(p, o, 4);
  ASSERT_EQ(templates[0].first, "head.pfm");
  const std::string captions = templates[0].second.lines[5];
  EXPECT_NE(captions.find(C("│A軟岩（ │")), std::string::npos);
  EXPECT_EQ(captions.size(), templates[0].second.lines[4].size());
}

TEST(KhPrint, PresetsFollowItemUsedAndStoringMarksOnlyChanges) {
  Project p = GoldenProject();
  KhPrintOptions o = KhPrintPresets(p);
  for (int k = 0; k < 16; ++k) {
    const bool expected = k < 2 || k == 2 || k == 12 || k == 14;
    EXPECT_EQ(o.itemOn[k], expected) << k;
  }
  // The stored states are not read: presets ignore ItemOn.
  p.DialogSettings.KhPrintSettings.SetWord(3, 1);
  EXPECT_FALSE(KhPrintPresets(p).itemOn[3]);

  p.ModifiedFlag = 0;
  p.DialogSettings.KhPrintSettings.SetWord(20, 77);  // not one of the sixteen
  EXPECT_TRUE(StoreKhPrintOptions(p, o, "10"));
  EXPECT_EQ(p.ModifiedFlag, 1);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(ReportItemOn(p.DialogSettings.KhPrintSettings, k), o.itemOn[k] ? 1 : 0);
  EXPECT_EQ(ReportColumnWidth(p.DialogSettings.KhPrintSettings), 10);
  EXPECT_EQ(p.DialogSettings.KhPrintSettings.Word(20), 77);
  p.ModifiedFlag = 0;
  EXPECT_FALSE(StoreKhPrintOptions(p, o, "10abc"));
  EXPECT_EQ(p.ModifiedFlag, 0);
}

}  // namespace
}  // namespace brasko
