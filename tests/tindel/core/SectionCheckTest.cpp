/*
 * Checks and repairs cross sections built by the fixtures. The check lists a bracketed name for
 * each stored section, followed by its findings in check order. It reports progress once per
 * section, and it leaves the stored sections, the modified flag and the current working section as
 * they were. The repair stores fixed sections and marks the document modified. When one section
 * would pass the point limit it stores nothing and names that section. Negative road thicknesses,
 * the file round trip, the empty document and the column layout of the printed list are covered
 * too.
 */
#include "tindel/core/SectionCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Cp932.h"
#include "tindel/core/SectionCheckFixtures.h"
#include "tindel/core/SectionFile.h"
#include "tindel/core/SectionShape.h"

namespace tindel {
namespace {

using testing::AddFindingSections;
using testing::Stack;
using testing::Store;

TEST(SectionCheck, ListsEveryFindingInTheCheckOrder) {
  SectionDocument doc;
  AddFindingSections(doc, true);
  std::vector<std::string> progress;
  const std::vector<std::string> list =
      CheckSections(doc, [&](const std::string& t) { progress.push_back(t); });
  const std::vector<std::string> want = testing::AllFindingsList();
  EXPECT_EQ(list, want);
  // There is one progress text per stored section, S1 to S5. Each text ends in trailing spaces.
  ASSERT_EQ(progress.size(), 5u);
  EXPECT_EQ(progress[0], "断面(S1)をチェック中です     ");
  EXPECT_EQ(doc.DocumentModified, 0);
}

TEST(SectionCheck, CheckStoresNothingAndKeepsTheCurrentSection) {
  SectionDocument doc;
  AddFindingSections(doc, true);
  const CrossSection before = *doc.Section(2);
  // Slot 1 holds S2, so the check must load S2 back into the working copy when it finishes.
  doc.SectionList.CurrentSectionIndex = 1;
  CheckSections(doc);
  EXPECT_EQ(*doc.Section(2), before);
  EXPECT_EQ(platform::ToUtf8(doc.WorkingSection.Name), "S2");

  // With no current section, the working copy is left cleared after the check.
  doc.SectionList.CurrentSectionIndex = -1;
  CheckSections(doc);
  EXPECT_EQ(doc.WorkingSection.Name, "");
  EXPECT_TRUE(doc.WorkingSection.Lines[1].Empty());
}

TEST(SectionCheck, RepairedSectionsCheckClean) {
  SectionDocument doc;
  AddFindingSections(doc, false);
  std::string failed;
  std::vector<std::string> progress;
  ASSERT_TRUE(RepairSections(doc, failed, [&](const std::string& t) { progress.push_back(t); }));
  EXPECT_EQ(doc.DocumentModified, 1);
  EXPECT_EQ(progress.front(), "断面(S3)を修正中です     ");
  // After the repair every section is still listed, but by its bracketed name alone.
  EXPECT_EQ(CheckSections(doc), (std::vector<std::string>{"[S3]", "[S4]", "[S5]"}));
  // The invalid point of the gap is gone, the layer took the lower course.
  for (const SectionPoint& p : doc.Section(1)->Lines[6].Points()) EXPECT_TRUE(p.Valid());
}

TEST(SectionCheck, RepairPastThePointLimitStoresNothing) {
  SectionDocument doc;
  AddFindingSections(doc, false);
  Stack(doc, "S6", 100);
  std::vector<SectionPoint> lower;
  std::vector<SectionPoint> layer;
  // The lower layer spans L −600 to −1 and layer 4 spans 0 to 599, with the heights alternating by
  // 0.1. Copying the lower layer onto layer 4 would take it past 1000 points.
  for (int k = 0; k < 600; ++k) {
    lower.push_back(InsertedPoint(-600.0 + k, -10.0 - 0.1 * (k % 2)));
    layer.push_back(InsertedPoint(k, -9.0 + 0.1 * (k % 2)));
  }
  doc.WorkingSection.Lines[5].Assign(lower);
  doc.WorkingSection.Lines[4].Assign(layer);
  Store(doc);
  std::vector<CrossSection> before;
  for (int i = 0; i < 4; ++i) before.push_back(*doc.Section(i));
  std::string failed;
  EXPECT_FALSE(RepairSections(doc, failed));
  EXPECT_EQ(failed, "S6");
  // The sections before S6 were repaired without error, yet none of them is stored.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(*doc.Section(i), before[i]) << i;
  EXPECT_EQ(doc.DocumentModified, 0);
  EXPECT_EQ(CheckSections(doc).back(), "    土層(4)の点数が1000点を超えるため修正できません");
}

// A road thickness below 0 on the plan line: what a user typing L, H pairs
// into the three entry columns leaves (-20, 8, -10 | 10, 10, 10 | 20, 12).
// The check names the first such row; the repair leaves the value to the
// user, so the check still lists it afterwards.
struct NegativeRoadCase {
  const char* name;
  std::vector<double> roads;  // one per plan point
  const char* finding;        // nullptr: none
};

void StackWithRoads(SectionDocument& doc, const NegativeRoadCase& c, double chainage) {
  Stack(doc, c.name, chainage);
  testing::Set(doc, 0, {{-20, 8}, {10, 10}, {20, 12}});
  testing::Set(doc, 1, {{-20, 12}, {0, 5}, {20, 14}});
  // The road values go onto the plan points by position, and the plan has three points.
  for (std::size_t k = 0; k < c.roads.size(); ++k) doc.WorkingSection.Lines[0][static_cast<int>(k)].Road = c.roads[k];
}

TEST(SectionCheck, ListsASectionCarryingANegativeRoadThickness) {
  const std::vector<NegativeRoadCase> cases = {
      {"typed pairs", {-10, 10, 0}, "    計画高の1行目の路厚がマイナスです(警告)"},
      {"last point", {0.3, 0.3, -0.01}, "    計画高の3行目の路厚がマイナスです(警告)"},
      {"two rows", {0.3, -0.5, -0.2}, "    計画高の2行目の路厚がマイナスです(警告)"},
      {"sound", {0.3, 0.0, 0.5}, nullptr},
  };
  SectionDocument doc;
  std::vector<std::string> want;
  // Chainages 0, 10, 20 and 30 keep the stored sections in case order. Only the first negative
  // row, counted from 1, is named. In "two rows", rows 2 and 3 are negative but only row 2 is
  // listed.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    StackWithRoads(doc, cases[i], 10.0 * static_cast<double>(i));
    Store(doc);
    want.push_back(std::string("[") + cases[i].name + "]");
    if (cases[i].finding) want.push_back(cases[i].finding);
  }
  EXPECT_EQ(CheckSections(doc), want);

  std::string failed;
  ASSERT_TRUE(RepairSections(doc, failed));
  // The repair keeps the negative value, so the second check returns the same list.
  EXPECT_EQ(doc.Section(0)->Lines[0][0].Road, -10.0);
  EXPECT_EQ(CheckSections(doc), want);
}

TEST(SectionCheck, ANegativeRoadThicknessInAFileOpensAndIsListed) {
  SectionDocument doc;
  StackWithRoads(doc, {"No.1", {-10, 10, 0}, nullptr}, 0.0);
  Store(doc);
  const std::string image = EncodeSectionFile(doc);
  MemorySource source(image);
  SectionFileContent content;
  ASSERT_TRUE(DecodeSectionFile(source, false, content).ok());
  ASSERT_EQ(content.Sections.size(), 1u);
  // The decoded section equals the stored one, negative road thickness included.
  EXPECT_EQ(*content.Sections[0], *doc.Section(0));  // nothing lost

  SectionDocument opened;
  // The decoded section is placed straight into slot 0 with a count of 1, without going through
  // the working copy.
  opened.CrossSectionTable[0] = std::move(content.Sections[0]);
  opened.SectionList.CrossSectionCount = 1;
  EXPECT_EQ(CheckSections(opened), (std::vector<std::string>{"[No.1]", "    計画高の1行目の路厚がマイナスです(警告)"}));
}

TEST(SectionCheck, EmptyDocument) {
  SectionDocument doc;
  std::string failed;
  EXPECT_TRUE(CheckSections(doc).empty());
  // With no sections the repair still succeeds and marks nothing modified.
  EXPECT_TRUE(RepairSections(doc, failed));
  EXPECT_EQ(doc.DocumentModified, 0);
}

struct ColumnCase {
  // The fields are page width and height, text width and height, and the number of lines.
  int pw, ph, tw, th, lines;
  int index;  // the line looked at
  ListLinePlace want;
};

TEST(SectionCheck, ListColumns) {
  // 2.5 text widths: 2 columns, gaps of a sixth of a text width.
  const std::vector<ColumnCase> cases = {
      {600, 50, 240, 10, 12, 0, {0, 40, 0}},
      {600, 50, 240, 10, 12, 4, {0, 40, 40}},
      {600, 50, 240, 10, 12, 5, {0, 320, 0}},
      {600, 50, 240, 10, 12, 9, {0, 320, 40}},
      {600, 50, 240, 10, 12, 10, {1, 40, 0}},  // next page, first column
      {100, 50, 240, 10, 12, 5, {1, 0, 0}},    // wider than the page: one column
  };
  for (const ColumnCase& c : cases) {
    const std::vector<ListLinePlace> places = LayoutListColumns(c.pw, c.ph, c.tw, c.th, c.lines);
    ASSERT_EQ(static_cast<int>(places.size()), c.lines);
    const ListLinePlace& p = places[static_cast<std::size_t>(c.index)];
    EXPECT_EQ(p.Page, c.want.Page) << c.pw << " line " << c.index;
    EXPECT_EQ(p.X, c.want.X) << c.pw << " line " << c.index;
    EXPECT_EQ(p.Y, c.want.Y) << c.pw << " line " << c.index;
  }
  // A text width of 0 gives no layout at all.
  EXPECT_TRUE(LayoutListColumns(600, 50, 0, 10, 3).empty());
}

}  // namespace
}  // namespace tindel
