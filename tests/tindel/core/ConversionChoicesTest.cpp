// The chosen-section list and the OK of the conversion and section dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SectionFixtures.h"
#include "tindel/core/ConversionChoices.h"
#include "tindel/core/SectionConversion.h"

namespace tindel {
namespace {

using testing::AddSection;
using testing::ChosenNames;

TEST(ConversionChoices, ListEditing) {
  const std::vector<std::string> all = {"A", "B", "C", "B", "D"};
  std::vector<std::string> chosen = {"C"};
  // Indexes are taken in the order of `all`, not of the argument: A, B, C, B, D. C is already
  // chosen and the second B repeats a name, so only A, B and D are appended after C.
  AddChosenNames(all, {4, 0, 2, 1, 3}, chosen);  // order of `all`, no duplicates
  EXPECT_EQ(chosen, (std::vector<std::string>{"C", "A", "B", "D"}));
  // Positions 3 and 1 remove D and A; 9 is past the end and is ignored.
  RemoveChosenNames(chosen, {3, 1, 9});
  EXPECT_EQ(chosen, (std::vector<std::string>{"C", "B"}));

  std::vector<int> slots;
  // Names may come in any order, and the slots follow the order of the names.
  ASSERT_TRUE(ResolveChosenNames(all, {"D", "B"}, slots));
  EXPECT_EQ(slots, (std::vector<int>{4, 1}));  // a repeated name maps to its first section
  std::string missing;
  // One unknown name fails the whole resolution: that name is reported and the slots are cleared,
  // so no partial mapping is left.
  EXPECT_FALSE(ResolveChosenNames(all, {"A", "Z"}, slots, &missing));
  EXPECT_EQ(missing, "Z");
  EXPECT_TRUE(slots.empty());
}

// Fills every field with text that parses. Renumber is left at its default, under which each
// section keeps its chainage.
SectionChoiceInput Input(std::vector<std::string> names) {
  SectionChoiceInput in;
  in.Chosen = std::move(names);
  in.BaseTD = "10.0";
  in.BaseL = "0.0";
  in.BaseI = "50";
  in.BaseJ = "10";
  in.BaseX = "100.000";
  in.BaseY = "200.000";
  in.Start = "0.0";
  in.Interval = "20.0";
  return in;
}

TEST(ConversionChoices, RenumberingFollowsTheChosenOrder) {
  SectionDocument doc;
  // Chainages run 100, 107, … 128, so sorting leaves S0 to S4 in name order.
  for (int k = 0; k < 5; ++k) AddSection(doc, "S" + std::to_string(k), 100.0 + 7 * k);
  doc.SortSectionsByChainage(0);
  doc.LoadWorkingSection(doc.SectionList.CurrentSectionIndex);
  std::vector<std::string> names = doc.SectionNames();
  std::reverse(names.begin(), names.end());
  SectionChoiceInput in = Input(names);
  // With Renumber on, the chosen order decides the new chainages. Position p gets Start + p ×
  // Interval = 20p, so S4 moves to 0 and S0 to 80, both in the chosen list and in each section's
  // own record.
  in.Renumber = true;
  std::string error;
  ASSERT_TRUE(StoreSectionChoice(doc, in, &error)) << error;
  EXPECT_EQ(ChosenNames(doc), (std::vector<std::string>{"S4", "S3", "S2", "S1", "S0"}));
  for (int p = 0; p < 5; ++p) {
    EXPECT_DOUBLE_EQ(doc.Conversion.ChosenChainages[p], 20.0 * p);
    EXPECT_DOUBLE_EQ(doc.Section(doc.Conversion.ChosenSlots[p])->Chainage, 20.0 * p);
  }
  EXPECT_EQ(doc.Conversion.BaseI, 50);
  EXPECT_DOUBLE_EQ(doc.ArbitraryPoints.BaseY, 200.0);
  EXPECT_EQ(doc.DocumentModified, 1);

  // Keeping the chainages stores each record's own.
  ASSERT_TRUE(StoreSectionChoice(doc, Input({"S1", "S3"}), &error));
  // The renumbering above gave S1 position 3 (60) and S3 position 1 (20), and those are the values
  // stored now.
  EXPECT_DOUBLE_EQ(doc.Conversion.ChosenChainages[0], 60.0);
  EXPECT_DOUBLE_EQ(doc.Conversion.ChosenChainages[1], 20.0);
}

TEST(ConversionChoices, SectionChoiceRefusalsStoreNothing) {
  SectionDocument doc;
  AddSection(doc, "S0", 0.0);
  AddSection(doc, "S1", 20.0);
  const ConversionSettings before = doc.Conversion;
  SectionChoiceInput gone = Input({"S0", "S9"});
  SectionChoiceInput badI = Input({"S0"});
  badI.BaseI = "x";
  SectionChoiceInput badStart = Input({"S0"});
  badStart.Renumber = true;
  badStart.Start = "";
  const std::pair<SectionChoiceInput*, std::string> cases[] = {
      {&gone, kStaleConversionSectionMessage}, {&badI, "Iに数値を入力してください。"},
      {&badStart, "開始追加距離に数値を入力してください。"}};
  for (const auto& [in, message] : cases) {
    std::string error;
    EXPECT_FALSE(StoreSectionChoice(doc, *in, &error));
    EXPECT_EQ(error, message);
    // A refusal leaves the whole conversion setting, and every chainage, as it was.
    EXPECT_EQ(doc.Conversion, before);
    EXPECT_DOUBLE_EQ(doc.Section(1)->Chainage, 20.0);
  }
}

TEST(ConversionChoices, ConversionOkChecksInOrder) {
  struct Case {
    const char* name;
    bool choose;
    ConversionInput in;
    ConversionField field;
    std::string message;
    bool storedInterval;
  };
  // Every case starts from `good` with one change, so the refusal comes from that field.
  // `storedInterval` records whether GridInterval had already been taken before the refusal.
  ConversionInput good;
  good.GridInterval = "10.0";
  good.VerticalStepRule = 2;
  good.Orientation = 3;
  good.GridOn = good.MeshOn = true;
  good.GridName = "/tmp/g.csv";
  good.MeshName = "/tmp/m.csv";
  auto with = [&](auto change) {
    ConversionInput c = good;
    change(c);
    return c;
  };
  // The order of the table is the order of the checks. With nothing chosen, even good input is
  // refused at the section list. With both file names missing, the grid file is named first.
  const Case cases[] = {
      {"nothing chosen", false, good, ConversionField::Sections, kNoChosenSectionMessage, false},
      {"interval 0", true, with([](ConversionInput& c) { c.GridInterval = "0"; }), ConversionField::GridInterval,
       kGridIntervalMessage, false},
      {"interval text", true, with([](ConversionInput& c) { c.GridInterval = "abc"; }),
       ConversionField::GridInterval, kGridIntervalMessage, false},
      {"empty list item", true, with([](ConversionInput& c) { c.Orientation = 8; }), ConversionField::Orientation,
       kOrientationMessage, false},
      {"both names missing names the grid file", true,
       with([](ConversionInput& c) { c.GridName.clear(), c.MeshName.clear(); }), ConversionField::GridName,
       kGridNameMissingMessage, true},
      {"mesh name missing", true, with([](ConversionInput& c) { c.MeshName.clear(); }), ConversionField::MeshName,
       kMeshNameMissingMessage, true},
      {"arbitrary name missing", true, with([](ConversionInput& c) { c.ArbitraryOn = true; }),
       ConversionField::ArbitraryName, kArbitraryNameMissingMessage, true},
      {"name outside CP932", true, with([](ConversionInput& c) { c.MeshName = "/tmp/\xF0\x9F\x98\x80.csv"; }),
       ConversionField::MeshName, "ファイル名(/tmp/\xF0\x9F\x98\x80.csv)に使えない文字が含まれています。", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SectionDocument doc;
    AddSection(doc, "S0", 0.0);
    doc.SortSectionsByChainage(0);
    if (c.choose) testing::Choose(doc, {0});
    std::string error;
    ConversionField field = ConversionField::None;
    EXPECT_FALSE(StoreConversionInput(doc, c.in, &error, &field));
    EXPECT_EQ(field, c.field);
    EXPECT_EQ(error, c.message);
    // Refusals at the interval, at the orientation or earlier leave the default of 20. Refusals at
    // the file names find the interval of 10 already stored, yet mesh volume output is never
    // switched on.
    EXPECT_EQ(doc.Conversion.GridInterval, c.storedInterval ? 10.0 : 20.0);
    EXPECT_EQ(doc.Conversion.MeshVolumeOutput, 0);
  }
  SectionDocument doc;
  AddSection(doc, "S0", 0.0);
  doc.SortSectionsByChainage(0);
  testing::Choose(doc, {0});
  std::string error;
  // A null field pointer is passed on the path that succeeds.
  ASSERT_TRUE(StoreConversionInput(doc, good, &error, nullptr)) << error;
  EXPECT_EQ(doc.Conversion.Orientation, 3);
  EXPECT_EQ(doc.Conversion.VerticalStepRule, 2);
  // MeshOn turns on mesh volume output, with MeshName as its file.
  EXPECT_EQ(doc.Conversion.MeshVolumeOutput, 1);
  EXPECT_EQ(doc.Conversion.MeshVolumeFileName, "/tmp/m.csv");
  EXPECT_EQ(doc.DocumentModified, 1);
}

}  // namespace
}  // namespace tindel
