/*
 * Tests the bounded layer lines and the section document's table of cross sections. The table is
 * driven through its working copy: each test builds a fresh document, fills it through the fixture
 * helpers or by storing the working copy into slots, then calls the store, load, sort, delete and
 * init methods and checks the resulting state. The chosen-section list is followed across every
 * sort and deletion to show that its entries keep naming the same sections as slots move.
 */
#include "tindel/core/SectionDocument.h"

#include <gtest/gtest.h>

#include <cmath>

#include "SectionFixtures.h"

using namespace tindel;
using namespace tindel::testing;

namespace {

// Only Number, L, H and Phi are set; every other point field keeps its default, so tests that
// compare points see only these four.
SectionPoint Pt(double l, double h, int number = 1, double phi = 0.0) {
  SectionPoint p;
  p.Number = number;
  p.L = l;
  p.H = h;
  p.Phi = phi;
  return p;
}

}  // namespace

// ---- Layer lines never pass 1000 points -------------------------------------

TEST(LayerLine, RefusesEveryInsertionPastTheLimit) {
  // The line starts two short of the limit, so exactly one Insert and one Append bring it to
  // kMaxLinePoints.
  LayerLine line;
  ASSERT_TRUE(line.Assign(MakePoints(kMaxLinePoints - 2)));
  EXPECT_TRUE(line.Insert(0, Pt(1, 2)));
  EXPECT_TRUE(line.Append(Pt(3, 4)));
  ASSERT_EQ(line.Count(), kMaxLinePoints);
  // This copy of the full line shows that the refused calls below leave the line unchanged.
  const LayerLine full = line;

  EXPECT_FALSE(line.Insert(5, Pt(0, 0)));
  EXPECT_FALSE(line.Append(Pt(0, 0)));
  EXPECT_FALSE(line.Insert(0, std::vector<SectionPoint>{Pt(0, 0)}));
  EXPECT_FALSE(line.Assign(MakePoints(kMaxLinePoints + 1)));
  EXPECT_EQ(line, full) << "a refused insertion leaves the line as it was";

  // Removing three points leaves room for exactly three, so a range of four is refused and a range
  // of three fits.
  line.Erase(10, 3);
  EXPECT_EQ(line.Count(), kMaxLinePoints - 3);
  EXPECT_FALSE(line.Insert(0, MakePoints(4))) << "a range that does not fit is refused whole";
  EXPECT_TRUE(line.Insert(0, MakePoints(3)));
  // A negative position is refused as well.
  EXPECT_FALSE(line.Insert(-1, Pt(0, 0)));
}

TEST(LayerLine, RenumbersKeepingTheValiditySignAndCorrectsDlByPhi) {
  LayerLine line;
  // The numbers 5, -9 and 2 become 1, -2 and 3: each point takes its position plus one and keeps
  // the sign of its old number.
  line.Assign({Pt(0.0, 10.0, 5), Pt(4.0, 12.0, -9, 60.0), Pt(7.0, 11.0, 2, 0.0)});
  RecomputeDeltas(line);
  EXPECT_EQ(line[0].Number, 1);
  EXPECT_EQ(line[1].Number, -2);
  EXPECT_EQ(line[2].Number, 3);
  // The first point has nothing before it, so both of its increments are zero.
  EXPECT_EQ(line[0].DL, 0.0);
  EXPECT_EQ(line[0].DH, 0.0);
  // This point's L step is 4 - 0 = 4 and its Phi is 60, which gives the corrected DL of 2.
  EXPECT_NEAR(line[1].DL, 2.0, 1e-12) << "60 degrees halves the offset step";
  EXPECT_DOUBLE_EQ(line[1].DH, 2.0);
  // The last point has Phi 0, so DL is the plain step 7 - 4 = 3, and DH is 11 - 12 = -1.
  EXPECT_DOUBLE_EQ(line[2].DL, 3.0);
  EXPECT_DOUBLE_EQ(line[2].DH, -1.0);
}

// ---- Working copy, store and load --------------------------------------------

TEST(SectionDocument, StoreAndLoadCarryEveryArrayAndRecomputeTheRest) {
  SectionDocument doc;
  doc.WorkingSection.Name = "No.1";
  doc.WorkingSection.Chainage = 20.0;
  doc.WorkingSection.CurrentLayer = 3;
  doc.WorkingSection.Lines[0].Assign(MakePoints(5));
  doc.WorkingSection.Lines[0].Reserved = 7;
  doc.WorkingSection.Lines[14].Assign(MakePoints(2, 0.0, 0.3));
  // A return value of 0 means the working copy was copied into slot 4.
  ASSERT_EQ(doc.StoreWorkingSection(4), 0);

  const CrossSection* s = doc.Section(4);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Name, "No.1");
  EXPECT_EQ(s->CurrentLayer, 3) << "the record keeps the current layer";
  EXPECT_EQ(s->Lines[0].Reserved, 7);
  EXPECT_EQ(s->Lines[0].Points(), MakePoints(5));
  // HasLine is true only for lines that were given points.
  EXPECT_TRUE(s->HasLine(14));
  EXPECT_FALSE(s->HasLine(1));
  EXPECT_DOUBLE_EQ(s->LMin, -10.0);
  EXPECT_DOUBLE_EQ(s->LMax, -6.0);

  // Stored extents are not trusted on load; they are recomputed.
  doc.Section(4)->LMax = 1e9;
  doc.ClearWorkingSection();
  ASSERT_EQ(doc.LoadWorkingSection(4), 0);
  EXPECT_DOUBLE_EQ(doc.WorkingSection.LMax, -6.0);
  // The stored record holds layer 3, yet a load resets the working copy to -1.
  EXPECT_EQ(doc.WorkingSection.CurrentLayer, -1) << "loading leaves no current layer";
  EXPECT_EQ(doc.WorkingSection.Lines[0].Reserved, 7);
  EXPECT_EQ(doc.WorkingSection.Lines[1].Count(), 0);
  EXPECT_EQ(doc.WorkingSection.Lines[1].Reserved, 1);
  // Loading renumbers and recomputes the increments.
  LayerLine expect;
  expect.Assign(MakePoints(5));
  RecomputeDeltas(expect);
  EXPECT_EQ(doc.WorkingSection.Lines[0].Points(), expect.Points());
}

TEST(SectionDocument, BadOrEmptySlotsAreRefusedWithoutChange) {
  SectionDocument doc;
  AddSection(doc, "A", 10.0);
  doc.LoadWorkingSection(0);
  const SectionWorkingCopy before = doc.WorkingSection;
  // Slots below zero and at kMaxSections are outside the table, so each call returns -1.
  EXPECT_EQ(doc.StoreWorkingSection(-1), -1);
  EXPECT_EQ(doc.StoreWorkingSection(kMaxSections), -1);
  EXPECT_EQ(doc.LoadWorkingSection(-1), -1);
  EXPECT_EQ(doc.LoadWorkingSection(1), -1) << "an empty slot is not loaded";
  EXPECT_EQ(doc.LoadWorkingSection(kMaxSections), -1);
  EXPECT_EQ(doc.DeleteSection(-1), -1);
  // None of the refused calls altered the working copy, and slot 0 is still filled.
  EXPECT_EQ(doc.WorkingSection, before);
  EXPECT_NE(doc.Section(0), nullptr);
}

TEST(SectionDocument, ExtentsFollowTheLineRules) {
  SectionDocument doc;
  doc.ClearWorkingSection();
  // Clearing the working copy uses the sentinels ±999999.9. These differ from the ±999999.0 that a
  // recomputation leaves when no line counts, so each check compares against its own exact value.
  EXPECT_EQ(doc.WorkingSection.LMax, -999999.9);
  EXPECT_EQ(doc.WorkingSection.HMin, 999999.9);

  // All lines empty: a record with 16 absent lines and the recomputation's sentinels.
  ASSERT_EQ(doc.StoreWorkingSection(0), 0);
  for (int j = 0; j < kLayerLineCount; ++j) EXPECT_FALSE(doc.Section(0)->HasLine(j));
  EXPECT_EQ(doc.Section(0)->LMax, -999999.0);
  EXPECT_EQ(doc.Section(0)->LMin, 999999.0);
  EXPECT_EQ(doc.Section(0)->HMax, -999999.0);
  EXPECT_EQ(doc.Section(0)->HMin, 999999.0);

  // Thickness lines and lines not in use take no part.
  doc.WorkingSection.Lines[12].Assign({Pt(-50, 3.0)});
  doc.WorkingSection.Lines[2].Assign({Pt(-40, 80.0)});
  doc.Conversion.LayerFlags[2] = 0;
  doc.RecomputeWorkingExtents();
  EXPECT_EQ(doc.WorkingSection.LMin, 999999.0);
  EXPECT_EQ(doc.WorkingSection.HMax, -999999.0);

  // |H| <= 9000 enters the height extents; beyond it only L does.
  doc.WorkingSection.Lines[1].Assign({Pt(-5, 9000.0), Pt(2, 9000.5), Pt(8, -9999.0), Pt(1, 12.0)});
  doc.RecomputeWorkingExtents();
  EXPECT_EQ(doc.WorkingSection.HMax, 9000.0);
  EXPECT_EQ(doc.WorkingSection.HMin, 12.0);
  EXPECT_EQ(doc.WorkingSection.LMin, -5.0);
  EXPECT_EQ(doc.WorkingSection.LMax, 8.0);
}

TEST(SectionDocument, FullTableHasNoFreeSlot) {
  SectionDocument doc;
  for (int i = 0; i < kMaxSections; ++i) ASSERT_EQ(doc.StoreWorkingSection(i), 0);
  EXPECT_EQ(doc.FindFreeSectionSlot(), -1);
  // Freeing slot 123 in a full table makes it the only free slot, so the search returns it.
  doc.FreeSection(123);
  EXPECT_EQ(doc.FindFreeSectionSlot(), 123);
}

// ---- Order by chainage ----------------------------------------------------------

TEST(SectionDocument, SortOrdersByChainageAndKeepsEqualsAsTheExchangeMeetsThem) {
  struct Case {
    std::vector<std::pair<const char*, double>> sections;
    std::vector<std::string> expected;
  };
  // Equal chainages are not kept in insertion order in every case. The two 20s end up as B then A,
  // while the two 10s stay B then C, so these lists pin down the exchange sequence itself.
  const Case cases[] = {
      {{{"A", 20.0}, {"B", 20.0}, {"C", 10.0}}, {"C", "B", "A"}},
      {{{"A", 20.0}, {"B", 10.0}, {"C", 10.0}}, {"B", "C", "A"}},
      {{{"A", 30.0}, {"B", 10.0}, {"C", 20.0}, {"D", 0.0}}, {"D", "B", "C", "A"}},
  };
  for (const Case& c : cases) {
    SectionDocument doc;
    for (auto [name, td] : c.sections) AddSection(doc, name, td);
    // The argument names a slot whose section the caller wants to follow; here slot 0 is followed.
    doc.SortSectionsByChainage(0);
    EXPECT_EQ(Names(doc), c.expected);
    EXPECT_EQ(doc.SectionList.CrossSectionCount, static_cast<int>(c.expected.size()));
  }
}

TEST(SectionDocument, SortCompactsHolesAndKeepFollowsItsSection) {
  SectionDocument doc;
  doc.WorkingSection.Name = "far";
  doc.WorkingSection.Chainage = 90.0;
  doc.StoreWorkingSection(7);
  doc.WorkingSection.Name = "near";
  doc.WorkingSection.Chainage = 10.0;
  doc.StoreWorkingSection(300);
  doc.WorkingSection.Name = "mid";
  doc.WorkingSection.Chainage = 50.0;
  doc.StoreWorkingSection(2);

  // Slots 7, 300 and 2 hold chainages 90, 10 and 50. The sort packs them into slots 0 to 2, and
  // "far" from slot 7 lands in slot 2, which is both returned and made current.
  const int kept = doc.SortSectionsByChainage(7);
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"near", "mid", "far"}));
  EXPECT_EQ(kept, 2);
  EXPECT_EQ(doc.SectionList.CurrentSectionIndex, 2);
  EXPECT_EQ(doc.SectionList.CrossSectionCount, 3);
  EXPECT_EQ(doc.Section(3), nullptr);
}

TEST(SectionDocument, ChosenSectionsFollowEverySortAndDelete) {
  SectionDocument doc;
  AddSection(doc, "No.1", 20.0);  // slot 0
  AddSection(doc, "No.2", 40.0);  // slot 1
  AddSection(doc, "No.3", 60.0);  // slot 2
  doc.SortSectionsByChainage(0);
  // The chosen entries name slots 2, 0 and 1 in that order, and each entry also records a
  // chainage.
  Choose(doc, {2, 0, 1});
  const auto chainagesBefore = doc.Conversion.ChosenChainages;
  ASSERT_EQ(ChosenNames(doc), (std::vector<std::string>{"No.3", "No.1", "No.2"}));

  // A new section with a lower chainage moves every slot up by one.
  const int added = AddSection(doc, "No.0", 0.0);
  doc.SortSectionsByChainage(added);
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"No.0", "No.1", "No.2", "No.3"}));
  EXPECT_EQ(ChosenNames(doc), (std::vector<std::string>{"No.3", "No.1", "No.2"}));
  EXPECT_EQ(doc.Conversion.ChosenChainages, chainagesBefore) << "each chainage stays with its entry";
  EXPECT_EQ(doc.FirstStaleChosenSection(), -1);

  // Editing a chainage re-sorts too.
  doc.LoadWorkingSection(1);
  doc.WorkingSection.Chainage = 99.0;
  doc.StoreWorkingSection(1);
  doc.SortSectionsByChainage(1);
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"No.0", "No.2", "No.3", "No.1"}));
  EXPECT_EQ(ChosenNames(doc), (std::vector<std::string>{"No.3", "No.1", "No.2"}));

  // Deleting a chosen section drops it from the list; the rest stay sound.
  doc.SectionList.CurrentSectionIndex = 2;  // No.3
  doc.LoadWorkingSection(2);
  doc.DocumentModified = 0;
  ASSERT_EQ(doc.DeleteSection(2), 0);
  EXPECT_EQ(doc.DocumentModified, 1) << "a deletion is a change that Save must write";
  EXPECT_EQ(doc.WorkingSection.Name, "") << "the copy of the deleted section is gone";
  EXPECT_EQ(doc.WorkingSection.Lines[0].Count(), 0);
  EXPECT_EQ(doc.SectionList.CurrentSectionIndex, -1);
  // The sort that follows a delete drops the chosen entry for the deleted section and moves later
  // entries forward. The old entry 1 becomes entry 0, and slot entry 2 becomes -1.
  doc.SortSectionsByChainage(2);
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"No.0", "No.2", "No.1"}));
  EXPECT_EQ(ChosenNames(doc), (std::vector<std::string>{"No.1", "No.2"}));
  EXPECT_EQ(doc.Conversion.ChosenChainages[0], chainagesBefore[1]);
  EXPECT_EQ(doc.Conversion.ChosenSlots[2], -1);
  EXPECT_EQ(doc.SectionList.CurrentSectionIndex, -1);
  EXPECT_EQ(doc.FirstStaleChosenSection(), -1);
}

TEST(SectionDocument, DeletingTheOnlySectionLeavesAnEmptyTable) {
  SectionDocument doc;
  AddSection(doc, "only", 5.0);
  doc.SortSectionsByChainage(0);
  doc.LoadWorkingSection(0);
  doc.DeleteSection(0);
  // The current index is already -1 after the delete, and the sort leaves it at -1, so the store
  // below is refused.
  doc.SortSectionsByChainage(0);
  EXPECT_EQ(doc.SectionList.CrossSectionCount, 0);
  EXPECT_EQ(doc.SectionList.CurrentSectionIndex, -1);
  EXPECT_TRUE(doc.SectionNames().empty());
  // No later store can bring it back through a stale index.
  EXPECT_EQ(doc.StoreWorkingSection(doc.SectionList.CurrentSectionIndex), -1);
}

TEST(SectionDocument, StaleChosenEntriesAreFound) {
  SectionDocument doc;
  AddSection(doc, "a", 1.0);
  AddSection(doc, "b", 2.0);
  doc.SortSectionsByChainage(0);
  // Choose replaces the whole chosen list with the given slots. With two sections in the table,
  // slots 0 and 1 are valid.
  Choose(doc, {1, 0});
  EXPECT_EQ(doc.FirstStaleChosenSection(), -1);
  Choose(doc, {1, 2});
  EXPECT_EQ(doc.FirstStaleChosenSection(), 1) << "slot 2 lies beyond the table";
  Choose(doc, {-1});
  // A chosen slot of -1 makes entry 0 the first stale entry.
  EXPECT_EQ(doc.FirstStaleChosenSection(), 0);
  doc.Conversion.ChosenCount = 501;
  EXPECT_EQ(doc.FirstStaleChosenSection(), 0);
}

TEST(SectionDocument, InitDocumentSetsTheDefaultsOfANewDocument) {
  SectionDocument doc;
  AddSection(doc, "x", 1.0);
  doc.Conversion.GridInterval = 5.0;
  doc.Conversion.LayerFlags[3] = 0;
  doc.Drawing.SpareBytes[0] = 'k';
  doc.View.ImageWidth = 640;
  doc.Files.DataFolder = "/data/";
  doc.Files.LastFileName = "last";
  doc.Files.CurrentFileName = "cur";
  doc.DocumentModified = 1;
  // InitDocument resets the conversion settings, the section table, the current file name, the
  // view colours, the tablet, the soil layer names and the four-point settings. It keeps the last
  // file name, the data folder, the modified flag, the image width and the drawing's spare bytes.
  doc.InitDocument();

  const ConversionSettings& c = doc.Conversion;
  for (int i = 0; i < kMaxSections; ++i) EXPECT_EQ(c.ChosenSlots[i], -1);
  EXPECT_EQ(c.ChosenCount, 0);
  EXPECT_EQ(c.GridInterval, 20.0);
  EXPECT_EQ(c.GridPointOutput, 1);
  EXPECT_EQ(c.MeshVolumeOutput, 0);
  EXPECT_EQ(c.GridElevationDigits, 2);
  for (int f : c.LayerFlags) EXPECT_EQ(f, 1);
  EXPECT_EQ(doc.SectionList, SectionListBlock{});
  EXPECT_EQ(doc.Section(0), nullptr);
  EXPECT_EQ(doc.Files.CurrentFileName, "");
  EXPECT_EQ(doc.Files.LastFileName, "last");
  EXPECT_EQ(doc.Files.DataFolder, "/data/");
  EXPECT_EQ(doc.DocumentModified, 1);
  EXPECT_EQ(doc.Drawing.SpareBytes[0], 'k') << "the drawing block's spare bytes are not reset";
  EXPECT_EQ(doc.View.ImageWidth, 640);
  EXPECT_EQ(doc.View.Colours[12], 0x800080u);
  EXPECT_EQ(doc.Tablet.Speed, 5);
  EXPECT_EQ(doc.Tablet.DataBits, 4);
  // Layer names are held in the platform encoding, so they are converted to UTF-8 before the
  // comparison. Entry 16 has no default name.
  EXPECT_EQ(platform::ToUtf8(doc.SoilLayers.LayerName[0]), "土　　砂");
  EXPECT_EQ(platform::ToUtf8(doc.SoilLayers.LayerName[15]), "盛　　土");
  EXPECT_EQ(doc.SoilLayers.LayerName[16], "");
  EXPECT_EQ(doc.FourPoint.HMax, 150.0);
  EXPECT_EQ(doc.AverageAreaDigits, doc.Conversion.SectionAreaDigits);
}
