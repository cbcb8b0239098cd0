/*
 * Checks the guard helpers. CheckChosenSections passes silently when every chosen slot holds a
 * section, and shows the given message under the エラー title when one does not. InsertPointsChecked
 * refuses an insert that would pass the point limit, shows a message with the given icon and
 * leaves the line unchanged. HasCurrentSection turns false once the current section is deleted.
 * PlatformDoubles captures the messages the tests expect.
 */
#include "tindel/core/SectionGuards.h"

#include <gtest/gtest.h>

#include "SectionFixtures.h"
#include "support/PlatformDoubles.h"

using namespace tindel;
using namespace tindel::testing;
using platform::MsgResult;

TEST(SectionGuards, StaleChosenSectionStopsTheRunWithItsMessage) {
  platform_test::PlatformDoubles doubles;
  SectionDocument doc;
  AddSection(doc, "a", 1.0);
  AddSection(doc, "b", 2.0);
  doc.SortSectionsByChainage(0);
  Choose(doc, {1, 0});
  EXPECT_TRUE(CheckChosenSections(doc, kStaleConversionSectionMessage));
  EXPECT_TRUE(doubles.messages.shown().empty());

  // Only two sections were added, so slot 5 holds no section.
  Choose(doc, {0, 5});
  doubles.messages.Expect(MsgResult::Ok, "変換する断面に不正な断面が含まれています。", "エラー");
  EXPECT_FALSE(CheckChosenSections(doc, kStaleConversionSectionMessage));
  doubles.messages.Expect(MsgResult::Ok, "印刷する断面に不正な断面が含まれています。", "エラー");
  EXPECT_FALSE(CheckChosenSections(doc, kStalePrintSectionMessage));
}

TEST(SectionGuards, InsertionPastTheLimitIsRefusedWithAMessage) {
  platform_test::PlatformDoubles doubles;
  LayerLine line;
  // 998 points plus 2 reaches the 1000-point limit exactly and is allowed; one point more is
  // refused.
  line.Assign(MakePoints(kMaxLinePoints - 2));
  EXPECT_TRUE(InsertPointsChecked(line, 0, MakePoints(2)));
  EXPECT_EQ(line.Count(), kMaxLinePoints);
  const LayerLine full = line;
  doubles.messages.Expect(MsgResult::Ok, "1000点", "エラー");
  EXPECT_FALSE(InsertPointsChecked(line, 3, MakePoints(1), platform::MsgIcon::Question));
  EXPECT_EQ(doubles.messages.shown().at(0).icon, platform::MsgIcon::Question);
  EXPECT_EQ(line, full);
}

TEST(SectionGuards, CurrentSectionIsGoneAfterADelete) {
  SectionDocument doc;
  AddSection(doc, "a", 1.0);
  doc.SortSectionsByChainage(0);
  doc.LoadWorkingSection(0);
  EXPECT_TRUE(HasCurrentSection(doc));
  doc.DeleteSection(0);
  doc.SortSectionsByChainage(0);
  EXPECT_FALSE(HasCurrentSection(doc));
}
