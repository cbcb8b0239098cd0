// The doubles every later test relies on: they must answer as scripted and
// must fail the test when the code under test shows something unexpected.
#include "support/PlatformDoubles.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdexcept>

#include "platform/core/CommandGuard.h"

using namespace platform;
using platform_test::PlatformDoubles;
using platform_test::ScriptedFileDialogs;
using platform_test::ScriptedMessages;

// Expect queues answers that Show hands out in order. Its optional second argument is a fragment
// the text must contain, and the third is the caption. shown() records every box, including the
// default button passed as the fifth argument, and remaining() counts unused answers.
TEST(ScriptedMessages, AnswersInOrderAndRecordsWhatWasShown) {
  PlatformDoubles d;
  d.messages.Expect(MsgResult::Yes, "保存").Expect(MsgResult::Cancel).Expect(MsgResult::Ok, {}, "ｴﾗｰ");
  EXPECT_EQ(ShowMessage("ﾃﾞｰﾀが変更されています。保存終了しますか？", kCaptionConfirm, MsgButtons::YesNoCancel,
                        MsgIcon::Question),
            MsgResult::Yes);
  EXPECT_EQ(ShowMessage("削除しますか？", kCaptionConfirm, MsgButtons::YesNoCancel, MsgIcon::Question, 2),
            MsgResult::Cancel);
  EXPECT_EQ(ShowMessage("ﾌｧｲﾙの読み込みに失敗しました。", kCaptionError, MsgButtons::Ok, MsgIcon::Exclamation),
            MsgResult::Ok);
  ASSERT_EQ(d.messages.shown().size(), 3u);
  EXPECT_EQ(d.messages.shown()[1].defaultButton, 2);
  EXPECT_EQ(d.messages.shown()[2].caption, "ｴﾗｰ");
  EXPECT_EQ(d.messages.shown()[2].icon, MsgIcon::Exclamation);
  EXPECT_EQ(d.messages.remaining(), 0u);
}

// With nothing scripted, Show adds a nonfatal failure that quotes the caption in brackets and the
// text in quotes. It still returns No for this YesNo box.
TEST(ScriptedMessages, FailsTheTestOnABoxTheScriptDidNotExpect) {
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedMessages m;
        EXPECT_EQ(m.Show("予期しない", kCaptionNotice, MsgButtons::YesNo, MsgIcon::Question, 1), MsgResult::No);
      },
      "unexpected message box [ﾒｯｾｰｼﾞ] \"予期しない\"");
}

// There are four kinds of failure. The text lacks the scripted fragment, the caption differs, the
// scripted answer is not a button of the box, or answers are still unused when the double is
// destroyed.
TEST(ScriptedMessages, FailsOnWrongTextCaptionOrAnswerAndOnLeftoverAnswers) {
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedMessages m;
        m.Expect(MsgResult::Ok, "見つかりません");
        m.Show("別の文", kCaptionError, MsgButtons::Ok, MsgIcon::Exclamation, 1);
      },
      "does not contain");
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedMessages m;
        m.Expect(MsgResult::Ok, {}, "ｴﾗｰ");
        m.Show("文", "エラー", MsgButtons::Ok, MsgIcon::Exclamation, 1);
      },
      "has caption");
  // Yes is not a button of an Ok box, so the failure is raised and the box is answered Ok.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedMessages m;
        m.Expect(MsgResult::Yes);
        EXPECT_EQ(m.Show("通知", kCaptionNotice, MsgButtons::Ok, MsgIcon::Information, 1), MsgResult::Ok);
      },
      "is not a button");
  // The leftover answer is reported when m is destroyed at the end of the block.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedMessages m;
        m.Expect(MsgResult::Yes, "上書き");
      },
      "were not used");
}

// After AnswerUnexpectedWith, an unscripted box gets the given answer without a failure. It is
// still recorded, as Texts() shows.
TEST(ScriptedMessages, CanAnswerIncidentalBoxesWhenAsked) {
  ScriptedMessages m;
  m.AnswerUnexpectedWith(MsgResult::Ok);
  EXPECT_EQ(m.Show("通知", kCaptionNotice, MsgButtons::Ok, MsgIcon::Information, 1), MsgResult::Ok);
  EXPECT_EQ(m.Texts(), std::vector<std::string>({"通知"}));
}

// FileDialogs() reaches d.files while d lives. ExpectOpen scripts the path and the chosen filter
// index, and ExpectSave(std::nullopt) scripts a cancelled save, so Save returns an empty result.
// shown() keeps each request and whether it was a save.
TEST(ScriptedFileDialogs, ReturnsScriptedChoicesAndFailsOnSurprises) {
  PlatformDoubles d;
  d.files.ExpectOpen("/data/site.pdw", 2).ExpectSave(std::nullopt);
  FileDialogRequest req;
  req.title = "開く";
  req.filter = "ﾃﾞｰﾀﾌｧｲﾙ(*.pdw)|*.pdw|全て|*.*";
  auto chosen = FileDialogs().Open(req);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->path, "/data/site.pdw");
  EXPECT_EQ(chosen->filterIndex, 2);
  EXPECT_FALSE(FileDialogs().Save(req));
  EXPECT_EQ(d.files.shown().at(0).request.title, "開く");
  EXPECT_TRUE(d.files.shown().at(1).save);

  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedFileDialogs f;
        f.Open(FileDialogRequest{});
      },
      "unexpected open dialog");
  // Scripts are checked by kind as well as by order, so a scripted save met by an open call fails.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedFileDialogs f;
        f.ExpectSave("/x.pdw");
        f.Open(FileDialogRequest{});
      },
      "where the script expected a save dialog");
}

// While a PlatformDoubles lives, its messages, progress and runner are the global services. Its
// destruction puts back the ones it found.
TEST(PlatformDoubles, RestoreThePreviousServices) {
  MessageService* before = &Messages();
  ProgressSink* progressBefore = &Progress();
  {
    PlatformDoubles d;
    EXPECT_EQ(&Messages(), &d.messages);
    EXPECT_EQ(&Progress(), &d.progress);
    EXPECT_EQ(&ProgramRunner(), &d.runner);
  }
  EXPECT_EQ(&Messages(), before);
  EXPECT_EQ(&Progress(), progressBefore);
}

// ProgressScope shows the progress window with its first line on construction and hides it when
// the scope ends.
TEST(ProgressScope, ShowsPaintsAndHidesOnEveryWayOut) {
  PlatformDoubles d;
  {
    ProgressScope p("メッシュ土量の計算中です");
    EXPECT_TRUE(d.progress.IsShown());
    EXPECT_EQ(d.progress.line1(), "メッシュ土量の計算中です");
  }
  EXPECT_FALSE(d.progress.IsShown());

  // An exception out of the work still hides the window, and a second line
  // the scope wrote is emptied first so the next one-line caller shows only
  // its own text.
  try {
    ProgressScope p("迂回点間距離の計算中です");
    p.SetLine2("2行目");
    throw std::runtime_error("x");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(d.progress.IsShown());
  EXPECT_EQ(d.progress.line2(), "");
  EXPECT_EQ(d.progress.events().back().kind, platform_test::ProgressEvent::Kind::Hide);
  // Line1History keeps every first line shown, in order. With two scopes there are two shows and
  // two hides.
  EXPECT_EQ(d.progress.Line1History(),
            std::vector<std::string>({"メッシュ土量の計算中です", "迂回点間距離の計算中です"}));
  EXPECT_EQ(d.progress.showCount(), 2);
  EXPECT_EQ(d.progress.hideCount(), 2);
}

// GuardCommand returns true when the callable finishes normally. If an exception escapes, it hides
// any shown progress window, reports the exception in an error box and returns false. A
// std::runtime_error's text goes into the box, and bad_alloc gets its own scripted text.
TEST(GuardCommand, ShowsAnEscapedExceptionAndHidesTheProgressWindow) {
  PlatformDoubles d;
  d.messages.Expect(MsgResult::Ok, "容量が足りません", "ｴﾗｰ").Expect(MsgResult::Ok, "ﾒﾓﾘ", "ｴﾗｰ");
  bool ran = false;
  EXPECT_TRUE(GuardCommand([&] { ran = true; }));
  EXPECT_TRUE(ran);
  EXPECT_FALSE(GuardCommand([&] {
    d.progress.SetLine1("計算中");
    d.progress.Show();
    throw std::runtime_error("容量が足りません");
  }));
  EXPECT_FALSE(d.progress.IsShown());
  EXPECT_FALSE(GuardCommand([] { throw std::bad_alloc(); }));
  // Exactly two boxes appear, so the run without an exception showed none.
  EXPECT_EQ(d.messages.shown().size(), 2u);
}
