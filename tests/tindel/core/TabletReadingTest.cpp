#include "tindel/core/TabletReading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ScriptedSerialLine.h"
#include "tindel/core/EditingViewFixture.h"
#include "tindel/core/SectionFile.h"
#include "tindel/core/SectionPick.h"
#include "tindel/core/SectionShape.h"

namespace tindel {
namespace {

using platform::MsgResult;

// One section whose ground runs (-50, 110), (0, 120), (50, 110), current in
// tablet mode; tablet defaults (Graphtec, COM1, 9600,N,8,1) and the default
// correction, so that the reading (X, Y) lands at L = 2X - 100, H = Y/2 + 100.
struct TabletFixture : testing::EditingViewFixture {
  platform_test::SerialBench bench;
  TabletReading tablet{doc, view, prompt};
  int redraws = 0;
  int ended = 0;
  std::vector<std::pair<int, TabletPoint>> corners;

  void SetUp() override {
    EditingViewFixture::SetUp();
    editor.UiMode = kUiTabletReading;
    doc.ClearWorkingSection();
    doc.WorkingSection.Name = "A";
    std::vector<SectionPoint> ground;
    for (auto [l, h] : {std::pair{-50.0, 110.0}, {0.0, 120.0}, {50.0, 110.0}}) ground.push_back(InsertedPoint(l, h));
    doc.WorkingSection.Lines[kGroundLine].Assign(ground);
    doc.StoreWorkingSection(0);
    doc.SectionList.CrossSectionCount = 1;
    doc.SectionList.CurrentSectionIndex = 0;
    doc.LoadWorkingSection(0);
    doc.WorkingSection.CurrentLayer = kGroundLine;
    doc.View.Scale = 2.0;
    doc.View.CentreH = 120.0;
    tablet.Redraw = [this] { ++redraws; };
    tablet.ReadingEnded = [this] { ++ended; };
    tablet.CornerRead = [this](int k, TabletPoint p) { corners.emplace_back(k, p); };
  }

  platform_test::ScriptedSerialLine& Main() { return bench.Line(0); }
  std::vector<double> GroundLs() const {
    std::vector<double> out;
    for (const SectionPoint& p : doc.WorkingSection.Lines[kGroundLine].Points()) out.push_back(p.L);
    return out;
  }
};

TEST_F(TabletFixture, ReadingOpensThePortAndSendsTheStartCommand) {
  ASSERT_TRUE(tablet.BeginMode());
  ASSERT_TRUE(tablet.StartReading());
  EXPECT_EQ(tablet.TabletState, kTabletReadingPoints);
  ASSERT_EQ(bench.Count(), 1u);
  EXPECT_EQ(Main().device, platform::SerialDevicePath(1));
  EXPECT_EQ(Main().settings, platform::SerialSettings{});
  EXPECT_EQ(Main().written, "P");
  EXPECT_EQ(prompts.back(), ReadingStartPrompt(0));
  EXPECT_EQ(tablet.OpenTabletPort(kTabletMainPort), 1);  // already open: nothing sent
  EXPECT_EQ(Main().written, "P");
}

TEST_F(TabletFixture, EveryRecordOfEveryReadCountsInOrder) {
  tablet.StartReading();
  Main().Receive("00025,00050,1\r\n00075,00050,1\r\n00060,");
  ASSERT_EQ(tablet.PointsRead.size(), 2u);
  EXPECT_EQ(tablet.PointsRead[0], (ReadPoint{-50.0, 125.0}));
  EXPECT_EQ(tablet.PointsRead[1], (ReadPoint{50.0, 125.0}));
  Main().Receive("00020,1\r12,34,1\rjunk,junk,1\r");  // the split record, then two ignored ones
  ASSERT_EQ(tablet.PointsRead.size(), 3u);
  EXPECT_EQ(tablet.PointsRead[2], (ReadPoint{20.0, 110.0}));
  EXPECT_EQ(prompts.back(), PointReadPrompt(0, 3, 20.0, 110.0));
  EXPECT_EQ(prompts.back().substr(0, 27), "No.3 X=20.000 Y=110.000 を");
}

TEST_F(TabletFixture, TheEndButtonClosesOffersAndSplices) {
  tablet.StartReading();
  messages.Expect(MsgResult::Yes, "読み込み内容を有効にしますか", "確認");
  // The end record comes in the same read as the last point and one more.
  Main().Receive("00040,00050,1\r00060,00050,1\r00050,00050,2\r00045,00050,1\r");
  EXPECT_EQ(tablet.TabletState, kTabletIdle);
  EXPECT_FALSE(Main().open);
  EXPECT_EQ(Main().written, "PS");
  EXPECT_TRUE(tablet.PointsRead.empty());
  EXPECT_EQ(GroundLs(), (std::vector<double>{-50, -20, 20, 50}));
  EXPECT_EQ(doc.SectionEdited, 1);
  EXPECT_EQ(doc.WorkingSection.Lines[kGroundLine][2].Number, 3);
  EXPECT_EQ(ended, 1);
  EXPECT_GE(redraws, 1);
  // Only the end of the mode stores the section.
  EXPECT_EQ(doc.Section(0)->Lines[kGroundLine].Count(), 3);
}

TEST_F(TabletFixture, DiscardedOrTooManyPointsLeaveTheLine) {
  tablet.StartReading();
  messages.Expect(MsgResult::No, "読み込み内容");
  Main().Receive("00040,00050,1\r00050,00050,3\r");
  EXPECT_EQ(GroundLs(), (std::vector<double>{-50, 0, 50}));
  EXPECT_EQ(doc.SectionEdited, 0);

  // A line of 999 points cannot take two more beyond its end.
  std::vector<SectionPoint> many;
  for (int k = 0; k < 999; ++k) many.push_back(InsertedPoint(-100.0 + k * 0.1, 110));
  doc.WorkingSection.Lines[kGroundLine].Assign(many);
  const LayerLine before = doc.WorkingSection.Lines[kGroundLine];
  tablet.StartReading();
  messages.Expect(MsgResult::Yes, "読み込み内容").Expect(MsgResult::Ok, "1000点", "エラー");
  Main().Receive("00099,00050,1\r00100,00050,1\r00000,00000,2\r");
  EXPECT_EQ(doc.WorkingSection.Lines[kGroundLine], before);
  EXPECT_EQ(doc.SectionEdited, 0);
}

// A point a section file cannot hold (a record of ten digits, or a skewed
// correction, puts it beyond ±1e9 m) would make the document's next save a
// file that does not open: the reading is refused whole and the line stays.
TEST_F(TabletFixture, PointsASectionFileCannotHoldLeaveTheLine) {
  const struct {
    const char* what;
    const char* records;
  } cases[] = {
      {"a height beyond the limit", "00040,00050,1\r00050,2008777875,1\r00000,00000,2\r"},
      // L = -100 and L = 999,999,998: each within the limit, their step not.
      {"two points further apart than the limit", "00000,00050,1\r500000049,00050,1\r00000,00000,2\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LayerLine before = doc.WorkingSection.Lines[kGroundLine];
    tablet.StartReading();
    messages.Expect(MsgResult::Yes, "読み込み内容").Expect(MsgResult::Ok, kTabletPointsTooLargeMessage, "エラー");
    Main().Receive(c.records);
    EXPECT_EQ(doc.WorkingSection.Lines[kGroundLine], before);
    EXPECT_EQ(doc.SectionEdited, 0);
    EXPECT_EQ(messages.remaining(), 0u);
    EXPECT_TRUE(LineFitsSectionFile(doc.WorkingSection.Lines[kGroundLine]));
  }
}

TEST_F(TabletFixture, AReadingKeepsAThousandPoints) {
  tablet.StartReading();
  std::string burst;
  for (int k = 0; k < 1005; ++k) burst += "00050,00050,1\r";
  Main().Receive(burst);
  EXPECT_EQ(tablet.PointsRead.size(), 1000u);
  EXPECT_EQ(prompts.back(), PointReadPrompt(0, 1001, 0.0, 125.0));
}

TEST_F(TabletFixture, APointOffTheViewMovesTheCentre) {
  tablet.StartReading();
  const int before = redraws;
  Main().Receive("00050,00050,1\r");  // L 0 is on the view: drawn over it
  EXPECT_EQ(redraws, before);
  Main().Receive("00100,00100,1\r");  // L 100 at 2 px/m is 200 px right of the middle of 400: still on
  EXPECT_EQ(redraws, before);
  EXPECT_EQ(doc.View.CentreL, 0.0);
  tablet.PointsRead.clear();
  doc.FourPoint.LMax = 1000.0;  // now X 100 is L 1000
  Main().Receive("00100,00050,1\r");
  EXPECT_EQ(redraws, before + 1);
  EXPECT_EQ(doc.View.CentreL, 1000.0);
  EXPECT_EQ(doc.View.CentreH, 120.0);
}

TEST_F(TabletFixture, DataOutsideAReadingIsDropped) {
  ASSERT_EQ(tablet.OpenTabletPort(kTabletMainPort), 0);
  Main().Receive("00050,00050,1\r");
  Main().Receive("00050,000");
  tablet.TabletState = kTabletReadingPoints;
  Main().Receive("50,1\r");  // the half record before the state was dropped with it
  EXPECT_TRUE(tablet.PointsRead.empty());
}

TEST_F(TabletFixture, ALineErrorIsShownAndClosesThePort) {
  tablet.StartReading();
  Main().Receive("00050,00050,1\r");
  messages.Expect(MsgResult::Ok, "RS-232Cエラー(データが失われました)", "ｴﾗｰ");
  Main().Fail(platform::SerialFault::Overrun);
  EXPECT_FALSE(Main().open);
  EXPECT_EQ(Main().written, "PS");
  // The points wait for the end of the mode.
  EXPECT_EQ(tablet.TabletState, kTabletReadingPoints);
  EXPECT_EQ(tablet.PointsRead.size(), 1u);
  EXPECT_EQ(prompts.back(), kDefaultPrompt);
}

TEST_F(TabletFixture, APortThatDoesNotOpenIsSaidAndNothingStarts) {
  bench.refuseNext = "/dev/ttyS0: Permission denied";
  messages.Expect(MsgResult::Ok, "RS-232Cエラー(/dev/ttyS0: Permission denied)", "ｴﾗｰ");
  EXPECT_FALSE(tablet.StartReading());
  EXPECT_EQ(tablet.TabletState, kTabletIdle);
  EXPECT_EQ(tablet.CloseTabletPort(kTabletMainPort), 1);
}

TEST_F(TabletFixture, SettingsThisSystemCannotSetAreRefused) {
  struct Case {
    int dataBits, stopBits;
    const char* says;
  };
  for (const Case& c : {Case{0, 0, "データ長"}, Case{4, 1, "1.5"}}) {
    doc.Tablet.DataBits = c.dataBits;
    doc.Tablet.StopBits = c.stopBits;
    messages.Expect(MsgResult::Ok, c.says, "ｴﾗｰ");
    EXPECT_EQ(tablet.OpenTabletPort(kTabletMainPort), -1);
    EXPECT_EQ(bench.Line(0).opens, 0);
  }
}

TEST_F(TabletFixture, MutohRecordsNeedNoStartCommand) {
  doc.Tablet.Model = 1;
  tablet.StartReading();
  EXPECT_EQ(Main().written, "");
  Main().Receive("@      12.500,      34.250,1\r\n");
  ASSERT_EQ(tablet.PointsRead.size(), 1u);
  EXPECT_EQ(tablet.PointsRead[0], (ReadPoint{12.5, 34.25}));
  messages.Expect(MsgResult::No, "読み込み内容");
  Main().Receive("CE\r\n");
  EXPECT_EQ(tablet.TabletState, kTabletIdle);
  EXPECT_EQ(Main().written, "");
}

TEST_F(TabletFixture, CornerReadingsCycleThroughTheFourCorners) {
  tablet.TabletState = kTabletCorner1;
  ASSERT_EQ(tablet.OpenTabletPort(kTabletCornerPort), 0);
  auto& line = bench.Line(0);
  line.Receive("00010,00020,1\r00030,00040,4\r00050,00060,1\r00070,00080,2\r00090,00099,1\r");
  const std::vector<std::pair<int, TabletPoint>> want = {
      {1, {10, 20}}, {2, {30, 40}}, {3, {50, 60}}, {4, {70, 80}}, {1, {90, 99}}};
  EXPECT_EQ(corners, want);
  EXPECT_EQ(tablet.TabletState, kTabletCorner1 + 1);
  EXPECT_TRUE(tablet.PointsRead.empty());
}

TEST_F(TabletFixture, CorrectionIsRefusedDuringAReadingAndForMutoh) {
  EXPECT_TRUE(tablet.MayCorrect());
  EXPECT_EQ(prompts.back(), kPromptCorrection);
  tablet.StartReading();
  messages.Expect(MsgResult::Ok, "読み取り中は４点補正できません", "エラー");
  EXPECT_FALSE(tablet.MayCorrect());
  // A reading whose line failed holds no port any more.
  messages.Expect(MsgResult::Ok, "RS-232Cエラー");
  Main().Fail(platform::SerialFault::Break);
  EXPECT_TRUE(tablet.MayCorrect());
  doc.Tablet.Model = 2;
  messages.Expect(MsgResult::Ok, "デジタイザ側で", "確認");
  EXPECT_FALSE(tablet.MayCorrect());
}

TEST_F(TabletFixture, EndingTheModeAsksWhetherTheEditsAreKept) {
  tablet.BeginMode();
  tablet.StartReading();
  Main().Receive("00050,00050,1\r");
  // Cancel: the points are offered first, then the mode goes on.
  messages.Expect(MsgResult::Yes, "読み込み内容").Expect(MsgResult::Cancel, "読み取り内容を有効にしますか");
  EXPECT_FALSE(tablet.EndMode());
  EXPECT_TRUE(Main().open);
  EXPECT_EQ(doc.SectionEdited, 1);
  // Yes: the working copy is stored.
  messages.Expect(MsgResult::Yes, "読み取り内容を有効にしますか");
  EXPECT_TRUE(tablet.EndMode());
  EXPECT_FALSE(Main().open);
  EXPECT_EQ(tablet.TabletState, kTabletIdle);
  EXPECT_EQ(doc.Section(0)->Lines[kGroundLine].Count(), 3);
  EXPECT_EQ(doc.Section(0)->Lines[kGroundLine][1].H, 125.0);
  EXPECT_EQ(doc.DocumentModified, 1);
  EXPECT_EQ(doc.SectionEdited, 0);
}

// Lets the tablet send a point while each box is up, then answers it.
struct ChattyTablet : platform::MessageService {
  std::function<void()> meanwhile;
  std::vector<platform::MsgResult> answers;
  platform::MsgResult Show(std::string_view, std::string_view, platform::MsgButtons, platform::MsgIcon,
                           int) override {
    if (meanwhile) meanwhile();
    const platform::MsgResult a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
};

TEST_F(TabletFixture, PointsSentWhileAQuestionIsUpDoNotSlipIn) {
  struct Case {
    std::vector<MsgResult> answers;  // accept the points?, keep the edits?
    bool ended;
  };
  for (const Case& c : {Case{{MsgResult::Yes, MsgResult::Cancel}, false}, Case{{MsgResult::Yes, MsgResult::Yes}, true}}) {
    doc.LoadWorkingSection(0);
    doc.WorkingSection.CurrentLayer = kGroundLine;
    tablet.BeginMode();
    tablet.StartReading();
    Main().Receive("00050,00050,1\r");
    ChattyTablet chatty;
    chatty.answers = c.answers;
    chatty.meanwhile = [&] { Main().Receive("00040,00050,1\r"); };
    platform::SetMessages(&chatty);
    EXPECT_EQ(tablet.EndMode(), c.ended);
    platform::SetMessages(&messages);
    // Only the point read before the offer went in.
    EXPECT_EQ(GroundLs(), (std::vector<double>{-50, 0, 50}));
    EXPECT_EQ(doc.WorkingSection.Lines[kGroundLine][1].H, 125.0);
    // While the mode goes on, a point sent during the second question counts.
    EXPECT_EQ(tablet.PointsRead.size(), c.ended ? 0u : 1u);
    if (!c.ended) {
      EXPECT_EQ(tablet.PointsRead[0].L, -20.0);
    }
  }
}

TEST_F(TabletFixture, TheModeNeedsACurrentSection) {
  doc.SectionList.CurrentSectionIndex = -1;
  EXPECT_FALSE(tablet.BeginMode());
}

}  // namespace
}  // namespace tindel
