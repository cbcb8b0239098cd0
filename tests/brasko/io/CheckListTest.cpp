// checklist.txt: the listing of the conditions, byte for byte in CP932 with
// CR LF line ends.
#include "brasko/io/CheckList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FileTestSupport.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/Project.h"
#include "platform/core/Cp932.h"

namespace brasko {
namespace {

// The expected file from lines written here in UTF-8.
std::string Expected(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) {
    std::string cp;
    // A line that cannot be converted to CP932 fails the test, and the failure message shows that
    // UTF-8 line, so a typo in the expected listing is easy to find.
    EXPECT_TRUE(platform::Utf8ToCp932(l, cp)) << l;
    out += cp + "\r\n";
  }
  return out;
}

// Default conditions plus a fixed job name, so that the 業務名 line of the listing is known; the name
// is converted to CP932 first because the listing stores CP932 bytes.
Project Conditions() {
  Project p;
  DefaultConditions(p);
  // The copy is bounded by sizeof the JobName array, so it cannot run past the fixed-size field.
  platform::CopyToField(p.Design.JobName, sizeof p.Design.JobName, platform::ToCp932("造成工事"));
  return p;
}

// The whole default listing is checked twice: as text built in memory and as the file written to
// disk, and both must be the same bytes.
TEST(CheckList, DefaultConditionsGolden) {
  const std::string expected = Expected({
      "・設計条件",
      "",
      "    業務名：造成工事",
      "    備　考：",
      "",
      "    メッシュ幅............( I=  10.0 m ,J=  10.0 m )",
      "",
      "    ブロック集計間隔      ( I=   5 ,J=   5 )",
      "    ブロック集計範囲  開始( I=   0 ,J=   0 )",
      "                      終了( I=   0 ,J=   0 )",
      "    ※　ブロック集計範囲の自動拡張をする",
      "",
      "    格子点　座標系：測量(I:左→右、J:下→上)",
      "            基準座標値：( I=   0 ,J=   0 )",
      "    座標値　座標系：測量(X:下→上、Y:左→右)",
      "            基準座標値：( X=       0.000 ,Y=       0.000 )",
      "",
      "・計算条件",
      "",
      "    土量計算式:４点柱状法",
      "    ※　柱状法、平均標高法でメッシュ構成点が１点でも計算する",
      "    ※　勾配を算定する高さは現況高を使用する",
      "    ※　勾配の単位として％を使用する",
      "",
      "    メッシュ内運土を計算する",
      "    ブロック内運土を計算する",
      "    ブロック間手動運土を計算する",
      "    ブロック間自動運土を計算する",
      "    ※　踏込沈下を盛土として計上する",
      "    ※　表土は捨てるので土量に計上しない",
      "",
      "     小数点以下桁数：高  さ  3桁    面  積  2桁",
      "                     土  量  1桁    距  離  1桁",
      "                     座標値  3桁    仕事量  1桁",
      "                     勾  配  2桁",
      "",
      "・土層条件",
      "",
      "    土層名称　　　　使用区分　入力方法　変化率  (運搬中)",
      "    土    砂          する      標高       0.9  (   1.2)",
      "    軟 岩 Ⅰ         しない     標高       1.1  (   1.3)",
      "    軟 岩 Ⅱ         しない     標高       1.2  (   1.5)",
      "    中 硬 岩         しない     標高       1.2  (   1.6)",
      "    硬    岩         しない     標高       1.4  (   1.6)",
      "    予 備 １         しない     標高       1.0  (   1.0)",
      "    予 備 ２         しない     標高       1.0  (   1.0)",
      "    予 備 ３         しない     標高       1.0  (   1.0)",
      "    予 備 ４         しない     標高       1.0  (   1.0)",
      "    予 備 ５         しない     標高       1.0  (   1.0)",
      "    予 備 ６         しない     標高       1.0  (   1.0)",
      "    表 土 厚         しない     層厚       0.9  (   1.2)",
      "    構造残土         しない     層厚       1.0  (   1.0)",
      "    踏込沈下         しない     層厚       1.0  (   1.0)",
      "    圧密沈下         しない     層厚       1.0  (   1.0)",
      "    盛    土          する      標高       1.0  (   1.0)",
      "",
      "・分類条件",
      "",
      "    距離の分類                  勾配の分類(％)",
      "        from      to  weight        from      to  weight",
      "         0.0  9999.0  1.0000     -99.0    99.0  1.0000",
  });
  EXPECT_EQ(CheckListText(Conditions()), expected);

  brasko_test::TempFolder folder;
  // Only the folder is passed. WriteCheckList returns 0 on success, and the read below shows that
  // it adds the name checklist.txt itself.
  EXPECT_EQ(WriteCheckList(Conditions(), folder.path()), 0);
  EXPECT_EQ(brasko_test::ReadWholeFile(folder / "checklist.txt"), expected);
  // -1 is returned when the file cannot be created, here because the folder does not exist.
  EXPECT_EQ(WriteCheckList(Conditions(), folder / "missing/"), -1);  // silently skipped
}

// The lines from the given heading to the end.
std::string Tail(const std::string& text, const char* headingUtf8) {
  // The heading is converted to CP932 before the search, because the listing is CP932 and a UTF-8
  // heading would never match.
  const std::string heading = platform::ToCp932(headingUtf8);
  const std::size_t at = text.find(heading);
  // A missing heading gives an empty string, so the comparison then fails and shows the whole
  // expected tail.
  return at == std::string::npos ? std::string() : text.substr(at);
}

// The distance and gradient tables print side by side. Rows continue until the longer table ends,
// and the shorter table's columns stay blank.
TEST(CheckList, ClassTablesOfUnequalLengthAndEmpty) {
  Project p = Conditions();
  // GradientUnit 1 changes the unit in the gradient heading from ％ to 度.
  p.Calc.GradientUnit = 1;
  ClassTable& d = p.Classes.DistanceClasses;
  ClassTable& g = p.Classes.GradientClasses;
  d.Count = 3;
  g.Count = 5;
  // All five rows are filled in both tables, but the distance Count is 3, so distance rows 3 and 4
  // hold values that must not appear.
  for (int r = 0; r < 5; ++r) {
    d.From[r] = 100.0 * r;
    d.To[r] = 100.0 * (r + 1);
    d.Weight[r] = 1.0 + 0.125 * r;
    g.From[r] = -2.5 * r + 0.0;  // no negative zero
    g.To[r] = 12.25;
    g.Weight[r] = 0.5;
  }
  // Worked values: the gradient To of 12.25 prints as 12.2 with one decimal, and a weight of 1.125
  // prints as 1.1250. The last two rows have blank distance columns.
  EXPECT_EQ(Tail(CheckListText(p), "・分類条件"),
            Expected({"・分類条件",
                      "",
                      "    距離の分類                  勾配の分類(度)",
                      "        from      to  weight        from      to  weight",
                      "         0.0   100.0  1.0000       0.0    12.2  0.5000",
                      "       100.0   200.0  1.1250      -2.5    12.2  0.5000",
                      "       200.0   300.0  1.2500      -5.0    12.2  0.5000",
                      "                                  -7.5    12.2  0.5000",
                      "                                 -10.0    12.2  0.5000"}));

  // With both counts at zero, the section must end at the column header line, with no row lines
  // after it.
  d.Count = 0;
  g.Count = 0;
  const std::string text = CheckListText(p);
  const std::string header = platform::ToCp932("        from      to  weight        from      to  weight\r\n");
  // This guards the substr below against a text shorter than the header.
  ASSERT_GE(text.size(), header.size());
  EXPECT_EQ(text.substr(text.size() - header.size()), header);
}

// Codes other than the defaults select other fixed phrases. Item names are printed as their stored
// bytes.
TEST(CheckList, CodesAndNamesAsStored) {
  Project p = Conditions();
  // VolumeFormula 5 selects the 平均断面法(横断法) phrase checked below.
  p.Calc.VolumeFormula = 5;
  p.Calc.GradientHeightBasis = 0;
  p.Calc.TopsoilMode = 2;
  p.Design.GridAxes = 1;
  p.Design.CoordAxes = 2;
  p.Design.AutoExtendRange = 0;
  // The fill row's after-haul rate of 0.93 prints as 0.9, because it is shown with one decimal.
  p.SoilLayers.ChangeRateAfterHaul[kFill] = 0.93;
  // Fourteen CP932 bytes: %-16s pads by bytes to 16.
  platform::CopyToField(p.SoilLayers.ItemName[kSand], 32, platform::ToCp932("ABCDEF土砂土砂"));
  const std::string text = CheckListText(p);
  // Each probe is converted to CP932 before the search, like the headings in Tail.
  auto has = [&](const char* utf8) { return text.find(platform::ToCp932(utf8)) != std::string::npos; };
  EXPECT_TRUE(has("    土量計算式:平均断面法(横断法)\r\n"));
  EXPECT_TRUE(has("    ※　勾配を算定する高さは現況と計画の平均高を使用する\r\n"));
  EXPECT_TRUE(has("    ※　表土を土砂に含めて計上する\r\n\r\n"));
  EXPECT_TRUE(has("    格子点　座標系：造成(I:上→下、J:左→右)\r\n"));
  EXPECT_TRUE(has("    座標値　座標系：数学(X:左→右、Y:下→上)\r\n"));
  EXPECT_TRUE(has("    ※　ブロック集計範囲の自動拡張はしない\r\n\r\n"));
  EXPECT_TRUE(has("    盛    土          する      標高       0.9  (   1.0)\r\n"));
  // The blanks after the name come from padding counted in bytes. A width counted in characters
  // would shift the する column on this line.
  EXPECT_TRUE(has("    ABCDEF土砂土砂    する  "));
  EXPECT_FALSE(has("切 土 計"));  // items 14 and 15 are not listed
}

}  // namespace
}  // namespace brasko
