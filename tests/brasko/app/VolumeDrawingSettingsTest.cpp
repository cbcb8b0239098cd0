// The volume drawings' dialog models: presets on show, what closing
// stores, the strict digits and size boxes.
#include "brasko/app/VolumeDrawingSettings.h"

#include <gtest/gtest.h>

#include "brasko/app/DrawingDialogModel.h"
#include "brasko/model/VolumeDrawSettings.h"
#include "support/DrawingFixture.h"

namespace brasko {
namespace {

TEST(LayoutNumbers, ParsedStrictly) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  for (const Case& c : {Case{"10", true, 10}, Case{" 8 ", true, 8}, Case{"-5", true, -5}, Case{"", false, 0},
                        Case{"abc", false, 0}, Case{"8a", false, 0}, Case{"1.5", false, 0}, Case{"-", false, 0},
                        Case{"99999999999", false, 0}}) {
    int32_t n = 0;
    EXPECT_EQ(ParseLayoutNumber(c.text, n), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(n, c.value) << c.text;
    }
  }
}

TEST(LayoutControls, ABoxWithoutANumberKeepsDigitsSizeAndWidths) {
  LayoutModel m;
  m.Reset(3, 10, 8);
  LayoutControls c;
  c.itemOn = {1, 0, 1};
  c.digitsText = "12";
  c.charSizeText = "6";
  c.displayForm = 1;
  ASSERT_TRUE(ApplyLayoutControls(m, c));
  EXPECT_EQ(m.slotTable[0].width, 36);  // 6 × 12 / 2
  EXPECT_EQ(m.slotTable[1].on, 0);
  EXPECT_EQ(m.params.displayForm, 1);
  c.charSizeText = "6x";
  c.itemOn = {0, 1, 1};
  EXPECT_FALSE(ApplyLayoutControls(m, c));
  EXPECT_EQ(m.params.charSize, 6);
  EXPECT_EQ(m.slotTable[0].width, 36);
  EXPECT_EQ(m.slotTable[1].on, 1);  // the boxes still follow
  c.charSizeText = "7";
  ASSERT_TRUE(ApplyLayoutControls(m, c));
  EXPECT_EQ(m.slotTable[2].width, 42);  // 7 × 12 / 2
}

TEST(VolumeDrawPresets, BoxesRadioGroupsAndFrameDefaults) {
  auto p = brasko_test::DrawingProject();  // items 1, 2, 3 and 18 in use
  VolumeDrawSettingsView bv = BvDrawView(p->DialogSettings);
  bv.SetVolumeBasis(7);
  bv.SetHaulStage(1);
  bv.SetDigits(8);
  bv.SetCharSize(12);
  const VolumeDrawControls b = BvDrawPresets(*p);
  const std::vector<int32_t> expected{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0};
  EXPECT_EQ(b.itemOn, expected);
  EXPECT_EQ(b.basis, 0);
  EXPECT_EQ(b.stage, 1);
  EXPECT_EQ(b.digitsText, "8");
  EXPECT_EQ(b.charSizeText, "12");
  // No frame field is 1: the block drawing ticks ﾌﾞﾛｯｸ境界, the mesh drawing ﾒｯｼｭ境界.
  EXPECT_FALSE(b.frame[0] || b.frame[1]);
  EXPECT_TRUE(b.frame[2]);
  const VolumeDrawControls m = MvDrawPresets(*p);
  EXPECT_EQ(m.itemOn.size(), 20u);
  EXPECT_EQ(m.itemOn[13], 1);
  EXPECT_EQ(m.itemOn[18], 0);
  EXPECT_TRUE(m.frame[1]);
  EXPECT_FALSE(m.frame[2]);
  // A field of 1 is shown as it is, without the default.
  MvDrawView(p->DialogSettings).SetGridLines(1);
  const VolumeDrawControls g = MvDrawPresets(*p);
  EXPECT_TRUE(g.frame[0]);
  EXPECT_FALSE(g.frame[1]);
}

TEST(VolumeDrawStore, OnlyWhatChangedAndTheFlagOnlyThen) {
  auto p = brasko_test::DrawingProject();
  LayoutModel m;
  BvDrawLayout(*p, m);
  VolumeDrawControls c = BvDrawPresets(*p);
  // The first close stores the presets' item states and frame box.
  EXPECT_TRUE(StoreBvDrawControls(*p, c, m));
  EXPECT_EQ(p->ModifiedFlag, 1);
  p->ModifiedFlag = 0;
  const OptionBlock<412> before = p->DialogSettings.BvDrawSettings;
  EXPECT_FALSE(StoreBvDrawControls(*p, c, m));
  EXPECT_EQ(p->ModifiedFlag, 0);
  EXPECT_EQ(p->DialogSettings.BvDrawSettings, before);
  // A moved slot and a box that is not a number: the slot is stored, the box is not.
  m.slotTable[4].x = 40;
  m.slotTable[4].y = -3;
  c.digitsText = "abc";
  c.charSizeText = "14";
  EXPECT_TRUE(StoreBvDrawControls(*p, c, m));
  EXPECT_EQ(p->ModifiedFlag, 1);
  const VolumeDrawSettingsView v = BvDrawView(p->DialogSettings);
  EXPECT_EQ(v.X(4), 40);
  EXPECT_EQ(v.Y(4), -3);
  EXPECT_EQ(v.Digits(), before.I32(388));
  EXPECT_EQ(v.CharSize(), 14);
  // The spare words between the arrays are never written.
  for (std::size_t off : {84u, 124u, 212u, 252u, 340u, 380u}) 
    EXPECT_EQ(p->DialogSettings.BvDrawSettings.I32(off), before.I32(off)) << off;
}

TEST(VolumeDrawStore, MeshSlotsAtTheirOffsets) {
  auto p = brasko_test::DrawingProject();
  LayoutModel m;
  MvDrawLayout(*p, m);
  VolumeDrawControls c = MvDrawPresets(*p);
  c.itemOn.assign(20, 0);
  c.itemOn[19] = 1;
  m.slotTable[19].x = 77;
  m.slotTable[19].y = 66;
  c.basis = 2;
  c.stage = 1;
  StoreMvDrawControls(*p, c, m);
  const OptionBlock<412>& b = p->DialogSettings.MvDrawSettings;
  EXPECT_EQ(b.I32(76), 1);
  EXPECT_EQ(b.I32(128 + 76), 77);
  EXPECT_EQ(b.I32(256 + 76), 66);
  EXPECT_EQ(b.I32(80), 0);  // spare after the states
  EXPECT_EQ(b.I32(392), 1);
  EXPECT_EQ(b.I32(396), 2);
}

}  // namespace
}  // namespace brasko
