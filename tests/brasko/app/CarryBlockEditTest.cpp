// The carry-in / carry-out and accumulation block dialogs' logic: add and
// cancel, delete with renumbering and the hauls that follow their blocks,
// the remaining tables after a correction, the section list, the name field,
// the accumulation total and the values the project file cannot hold.
#include "brasko/app/CarryBlockEdit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "brasko/app/PlanView.h"
#include "brasko/app/RecordPicks.h"
#include "brasko/calc/ManualHaul.h"
#include "brasko/io/ProjectFile.h"
#include "platform/core/Cp932.h"
#include "support/ManualHaulFixture.h"
#include "support/PlatformDoubles.h"
#include "support/RecordBytes.h"
#include "support/RecordingPlanView.h"
#include "support/TypedFieldCheck.h"

namespace brasko_test {
namespace {

class CarryEditFixture : public ManualHaulFixture {
 protected:
  void SetUp() override {
    ManualHaulFixture::SetUp();
    plan.Attach(*p);
  }
  CarryBlockEditor Editor(int32_t mode, int32_t subMode, int32_t slot) {
    editor.PickMode = mode;
    editor.EditSubMode = subMode;
    editor.SelectedIndex = slot;
    return CarryBlockEditor(*p, editor, Marks());
  }
  PlanMarks Marks() { return plan.Marks(); }
  // The colours of the crosses drawn, in order (one per marker).
  std::vector<platform::TColor> CrossColours() const {
    return plan.Colours(platform::CanvasOp::Kind::TextOut, [](const platform::CanvasOp& op) { return op.font.color; });
  }

  platform_test::PlatformDoubles doubles;
  EditorState editor;
  RecordingPlanView plan;
  platform::RecordingCanvas& canvas = plan.canvas;
};

TEST_F(CarryEditFixture, AddThenCancelDropsTheRecordAndErasesItsMarker) {
  CarryIn(0, 10, 5, 5);
  editor.PickMode = kPickCarryIn;
  editor.EditSubMode = 0;
  bool shown = false;
  RecordPickContext c{*p, editor, Marks(), [&] {
                        shown = true;
                        CarryBlockEditor e(*p, editor, Marks());
                        e.FormShow();
                        EXPECT_EQ(p->CarryInCount, 2);
                        e.FormClose();  // Cancel
                        return kDialogCancel;
                      }, nullptr, nullptr};
  canvas.ClearOps();
  PickCarryBlock(c, MouseButton::Left, 20, 20);
  EXPECT_TRUE(shown);
  EXPECT_EQ(p->CarryInCount, 1);
  EXPECT_EQ(p->ModifiedFlag, 0);
  // Yellow when picked, black when the dialog closed without OK.
  EXPECT_EQ(CrossColours(), (std::vector<platform::TColor>{kMarkYellow, kMarkBlack}));
}

TEST_F(CarryEditFixture, AddNeedsMoreThanOneMetreToTheNextBlockOfItsKind) {
  CarryIn(0, 10, 5, 5);
  CarryOut(0, 10, 8, 5);
  editor.PickMode = kPickCarryIn;
  editor.EditSubMode = 0;
  int shown = 0;
  RecordPickContext c{*p, editor, PlanMarks{}, [&] {
                        ++shown;
                        return kDialogCancel;
                      }, nullptr, nullptr};
  PickCarryBlock(c, MouseButton::Left, 6, 5);      // exactly 1.0 from carry-in 1: refused
  EXPECT_EQ(shown, 0);
  PickCarryBlock(c, MouseButton::Left, 8.0, 5);    // on the carry-out block, 3.0 from the carry-in one
  EXPECT_EQ(shown, 1);
  PickCarryBlock(c, MouseButton::Right, 0, 0);
  EXPECT_EQ(editor.PickMode, kNoPickMode);
}

TEST_F(CarryEditFixture, DeletingTheFirstOfThreeRenumbersAndKeepsTheHaulsOnTheirBlocks) {
  const int b = Block(0, {}, {{18, 500}}, 0, 0, 0, 50, 50, 0);
  CarryIn(0, 100, 10, 10);
  CarryIn(0, 100, 20, 20);
  CarryIn(0, 100, 30, 30);
  Haul(1, 0, 0, b, {{1, 10}}, {{18, 10}});  // from the block deleted
  Haul(1, 2, 0, b, {{1, 30}}, {{18, 30}}, 0, 1, 2);  // from the third
  ASSERT_EQ(CalcManualHaul(*p), 0);
  doubles.messages.Expect(platform::MsgResult::Ok, "1 件");
  CarryBlockEditor e = Editor(kPickCarryIn, 2, 0);
  e.FormShow();
  canvas.ClearOps();
  ASSERT_TRUE(e.Btn_OkClick());
  EXPECT_EQ(p->CarryInCount, 2);
  EXPECT_EQ(p->CarryInTable[0].BlockNumber, 1);
  EXPECT_EQ(p->CarryInTable[1].BlockNumber, 2);
  EXPECT_EQ(p->CarryInTable[1].X, 30);
  ASSERT_EQ(p->ManualHaulCount, 1);
  EXPECT_EQ(p->ManualHaulTable[0].SourceIndex, 1);
  // The deleted block's haul no longer takes soil: 500 - 30 fill is left.
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[b].Volume[18], 470);
  EXPECT_DOUBLE_EQ(p->CarryInRemainingTable[1].Volume, 70);
  // Three erased with their old numbers, two drawn red with the new ones.
  EXPECT_EQ(canvas.Texts(), (std::vector<std::string>{"1", "2", "3", "1", "2"}));
  EXPECT_EQ(CrossColours(), (std::vector<platform::TColor>{kMarkBlack, kMarkBlack, kMarkBlack, kMarkRed, kMarkRed}));
  EXPECT_EQ(p->ModifiedFlag, 1);
}

TEST_F(CarryEditFixture, CorrectingABlockOfAnAppliedHaulLeavesBaseLessHaulsRemaining) {
  const int b = Block(0, {}, {{18, 500}}, 0, 0, 0, 50, 50, 0);
  CarryIn(0, 100, 10, 10);
  Haul(1, 0, 0, b, {{1, 40}}, {{18, 40}});
  ASSERT_EQ(CalcManualHaul(*p), 0);
  ASSERT_DOUBLE_EQ(p->CarryInRemainingTable[0].Volume, 60);
  CarryBlockEditor e = Editor(kPickCarryIn, 1, 0);
  e.FormShow();
  e.fields.Doryo = "150";
  ASSERT_TRUE(e.Btn_OkClick());
  EXPECT_DOUBLE_EQ(p->CarryInTable[0].Volume, 150);
  EXPECT_DOUBLE_EQ(p->CarryInRemainingTable[0].Volume, 110);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[b].Volume[18], 460);
}

TEST_F(CarryEditFixture, SectionOutsideTheListIsKept) {
  Section(0, 3);
  Section(1, 5);
  Section(2, 3);
  p->ViewState.DisplaySection = 3;
  CarryIn(7, 10, 5, 5);  // a section no longer registered
  CarryBlockEditor e = Editor(kPickCarryIn, 1, 0);
  e.FormShow();
  EXPECT_EQ(e.fields.comboItems, (std::vector<std::string>{"3", "5"}));
  EXPECT_EQ(e.fields.comboIndex, -1);
  e.Cbo_KoukuNoExit();  // pressing OK leaves the list
  ASSERT_TRUE(e.Btn_OkClick());
  EXPECT_EQ(p->CarryInTable[0].Section, 7);
  // Choosing 5 moves the block there.
  e.FormShow();
  e.fields.comboIndex = 1;
  e.Cbo_KoukuNoExit();
  ASSERT_TRUE(e.Btn_OkClick());
  EXPECT_EQ(p->CarryInTable[0].Section, 5);
  EXPECT_EQ(p->CarryInRemainingTable[0].Section, 5);
}

TEST_F(CarryEditFixture, CorrectingWithoutChangesKeepsEveryValueAndTheFlag) {
  CarryOut(0, 12.3456789, 5.123456, 7.654321, 3.3333333);
  std::strcpy(p->CarryOutTable[0].Name, "abc");
  const CarryBlockRecord before = p->CarryOutTable[0];
  CarryBlockEditor e = Editor(kPickCarryOut, 1, 0);
  e.FormShow();
  EXPECT_EQ(e.fields.Doryo, "12.35");
  // Leaving the fields reformats them without changing them.
  ASSERT_TRUE(e.Edt_DoryoExit());
  ASSERT_TRUE(e.Edt_XExit());
  ASSERT_TRUE(e.Btn_OkClick());
  EXPECT_EQ(std::memcmp(&p->CarryOutTable[0], &before, sizeof before), 0);
  EXPECT_EQ(p->ModifiedFlag, 0);
}

TEST_F(CarryEditFixture, NameIsTrimmedAndCutAtACharacterBoundary) {
  CarryIn(0, 10);
  CarryBlockEditor e = Editor(kPickCarryIn, 1, 0);
  e.FormShow();
  e.fields.Name = "搬入土  ";
  ASSERT_TRUE(e.Btn_OkClick());
  EXPECT_EQ(platform::ToUtf8(p->CarryInTable[0].Name), "搬入土");
  EXPECT_EQ(p->ModifiedFlag, 1);
  e.FormShow();
  e.fields.Name = "a";
  for (int k = 0; k < 70; ++k) e.fields.Name += "土";  // 1 + 140 bytes in CP932
  ASSERT_TRUE(e.Btn_OkClick());
  EXPECT_EQ(std::strlen(p->CarryInTable[0].Name), 127u);  // 1 + 63 characters, not half of the 64th
}

TEST_F(CarryEditFixture, TextThatIsNoNumberIsRefusedAndNothingStored) {
  CarryIn(0, 10);
  CarryBlockEditor e = Editor(kPickCarryIn, 1, 0);
  e.FormShow();
  e.fields.Doryo = "12a";
  doubles.messages.Expect(platform::MsgResult::Ok, kNotNumberMessage, platform::kCaptionError);
  EXPECT_FALSE(e.Edt_DoryoExit());
  doubles.messages.Expect(platform::MsgResult::Ok, kNotNumberMessage, platform::kCaptionError);
  EXPECT_FALSE(e.Btn_OkClick());
  EXPECT_DOUBLE_EQ(p->CarryInTable[0].Volume, 10);
  EXPECT_EQ(editor.DialogAccepted, 0);
}

TEST_F(CarryEditFixture, AccumulationTotalIsTheSumOfTheItemsInUse) {
  for (int k = 0; k < kSoilItemSlots; ++k) p->SoilLayers.ItemUsed[k] = 0;
  p->SoilLayers.ItemUsed[2] = 1;
  const int k = Store(0, {{1, 10}, {2, 5}, {3, 7}}, 4, 4);
  p->AccumulationTable[k].InitialTotal = p->AccumulationTable[k].ItemVolume[15] = 999;  // a stale total
  CarryBlockEditor e = Editor(kPickAccumulation, 1, k);
  e.FormShow();
  EXPECT_EQ(e.fields.H[15], "15.00");  // item 3 is not in use
  EXPECT_EQ(e.fields.H[3], "");
  EXPECT_FALSE(e.fields.itemEnabled[3]);
  e.fields.H[2] = "6.5";
  e.ItemChange();
  EXPECT_EQ(e.fields.H[15], "16.50");
  ASSERT_TRUE(e.Btn_OkClick());
  const AccumulationBlockRecord& r = p->AccumulationTable[k];
  EXPECT_DOUBLE_EQ(r.ItemVolume[3], 0);
  EXPECT_DOUBLE_EQ(r.InitialTotal, 16.5);
  EXPECT_DOUBLE_EQ(r.ItemVolume[15], 16.5);
  EXPECT_DOUBLE_EQ(p->AccumulationRemainingTable[k].InitialTotal, 16.5);
  EXPECT_EQ(p->ModifiedFlag, 1);
}

// A volume, an accumulation item or a position typed beyond the value limit
// is refused naming its field, when the field is left and at OK (which
// leaves the focused field first); the block stays as it was and the
// project can still be saved. A value at the limit is stored.
TEST_F(CarryEditFixture, ValuesTheFileCannotHoldAreRefusedNamingTheField) {
  constexpr int kVolumeField = -1, kX = -2, kY = -3, kZ = -4;  // 1..13: accumulation items
  struct Case {
    const char* name;
    int32_t mode;
    int field;
    const char* text;
    const char* message;  // null: stored
  } cases[] = {
      {"carry-in volume", kPickCarryIn, kVolumeField, "2e9", "搬入土量の値が大きすぎます。"},
      {"carry-out volume below the limit", kPickCarryOut, kVolumeField, "-1000000001", "搬出土量の値が大きすぎます。"},
      {"carry-in volume at the limit", kPickCarryIn, kVolumeField, "1000000000", nullptr},
      {"carry-out height", kPickCarryOut, kZ, "1e10", "重心Ｚの値が大きすぎます。"},
      {"carry-in X", kPickCarryIn, kX, "-3e9", "重心Ｘの値が大きすぎます。"},
      {"accumulation sand", kPickAccumulation, kSand, "1e308", "土砂の値が大きすぎます。"},
      {"accumulation structure residue", kPickAccumulation, kStructure, "-2e9", "構造残土の値が大きすぎます。"},
      {"accumulation soft rock at the limit", kPickAccumulation, kSoftRock1, "-1000000000", nullptr},
      {"accumulation Y past the limit by its decimals", kPickAccumulation, kY, "1000000000.5",
       "重心Ｙの値が大きすぎます。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const bool accumulation = c.mode == kPickAccumulation;
    if (accumulation)
      Store(0, {{kSand, 10}}, 5, 5, 1);
    else if (c.mode == kPickCarryIn)
      CarryIn(0, 10, 5, 5, 1);
    else
      CarryOut(0, 10, 5, 5, 1);
    auto record = [&] {
      return accumulation ? RecordBytes(p->AccumulationTable[0]) + RecordBytes(p->AccumulationRemainingTable[0])
             : c.mode == kPickCarryIn ? RecordBytes(p->CarryInTable[0]) + RecordBytes(p->CarryInRemainingTable[0])
                                      : RecordBytes(p->CarryOutTable[0]) + RecordBytes(p->CarryOutRemainingTable[0]);
    };
    const std::string before = record();
    p->ModifiedFlag = 0;
    CarryBlockEditor e = Editor(c.mode, 1, 0);
    e.FormShow();
    std::string& text = c.field == kVolumeField ? e.fields.Doryo
                        : c.field == kX         ? e.fields.X
                        : c.field == kY         ? e.fields.Y
                        : c.field == kZ         ? e.fields.Z
                                                : e.fields.H[c.field];
    text = c.text;
    auto leave = [&] {
      switch (c.field) {
        case kVolumeField: return e.Edt_DoryoExit();
        case kX: return e.Edt_XExit();
        case kY: return e.Edt_YExit();
        case kZ: return e.Edt_ZExit();
        default: return e.ItemExit(c.field);
      }
    };
    // A position is taken when its field is left; OK reads the others again.
    LeaveThenOk(doubles, c.message, c.field != kX && c.field != kY, leave, [&] { return e.Btn_OkClick(); });
    if (c.message) {
      EXPECT_EQ(text, c.text);  // left for the user to mend
      EXPECT_TRUE(record() == before) << "the block changed";
      EXPECT_EQ(p->ModifiedFlag, 0);
      EXPECT_EQ(editor.DialogAccepted, 0);
    } else {
      EXPECT_TRUE(record() != before) << "nothing stored";
      EXPECT_EQ(p->ModifiedFlag, 1);
    }
    EXPECT_EQ(FindProjectFileProblem(*p), "");
  }
}

}  // namespace
}  // namespace brasko_test
