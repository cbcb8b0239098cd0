// TFrm_MKyse: the totals on show, the live difference, the total format on
// leaving a field, OK that stores and redraws only with valid totals, and
// Cancel that stores nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <memory>

#include "brasko/calc/ForcedChange.h"
#include "brasko/ui/ForcedChangeDialog.h"
#include "brasko/model/Project.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

using platform::MsgResult;

class KyouseiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p = std::make_unique<Project>();
    p->Calc.Decimals[kVolume] = 2;
    AddBlock({{kSand, 60}, {kSoftRock1, 40}}, 30);
    AddBlock({{kSand, 50}}, 70);
    CarryBlockRecord c;
    c.Volume = 25;
    p->CarryInTable[0] = p->CarryInRemainingTable[0] = c;
    p->CarryInCount = 1;
  }
  void AddBlock(std::initializer_list<std::pair<int, double>> cut, double fill) {
    BlockRecord b;
    b.BlockNumber = p->BlockCount + 1;
    for (auto [k, v] : cut) b.Volume[k] = v, b.Volume[kCutTotal] += v;
    b.Volume[kFill] = b.Volume[kFillTotal] = fill;
    b.CutTotal = b.Volume[kCutTotal];
    b.FillTotal = fill;
    const int k = p->BlockCount++;
    p->BlockGroundTable[k] = p->BlockConvertedTable[k] = p->BlockAfterHaulTable[k] = p->BlockRemainingTable[k] = b;
  }
  static void Leave(QLineEdit* edit) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
  }
  double BlockCut(int i) const { return p->BlockAfterHaulTable[i].Volume[kCutTotal]; }

  std::unique_ptr<Project> p;
  platform_test::PlatformDoubles doubles;
  int redraws = 0;
};

// The window title, caption texts and read-only states are checked before show; the field values
// are only expected after show() has filled them from the project.
TEST_F(KyouseiTest, ShowsTheCurrentTotalsAndFollowsTyping) {
  TFrm_MKyse dlg(*p);
  dlg.SetRedrawPlanView([&] { ++redraws; });
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("土量の強制変更"));
  EXPECT_EQ(dlg.GroupBox1->title(), QStringLiteral("警告"));
  EXPECT_EQ(dlg.Btn_Cancel->text(), QStringLiteral("ｷｬﾝｾﾙ"));
  EXPECT_FALSE(dlg.Edt_KoukuNo->isEnabled());
  EXPECT_TRUE(dlg.Edt_KiriP->isReadOnly());
  EXPECT_TRUE(dlg.Edt_KiMoA->isReadOnly());
  EXPECT_FALSE(dlg.Edt_KiriA->isReadOnly());

  dlg.show();
  // The disabled section number field reads "0" here.
  EXPECT_EQ(dlg.Edt_KoukuNo->text(), QStringLiteral("0"));
  // Blocks 100 + 50 and the carry-in 25; fill 30 + 70.
  EXPECT_EQ(dlg.Edt_KiriP->text(), QStringLiteral("      175.00"));
  EXPECT_EQ(dlg.Edt_MoriP->text(), QStringLiteral("      100.00"));
  EXPECT_EQ(dlg.Edt_KiMoP->text(), QStringLiteral("       75.00"));
  // The actual cut field opens as a copy of the current cut total, so an untouched OK would keep
  // 175.
  EXPECT_EQ(dlg.Edt_KiriA->text(), dlg.Edt_KiriP->text());
  EXPECT_EQ(dlg.Edt_KiMoA->text(), QStringLiteral("       75.00"));

  // 175 − 120.004 = 54.996, which the two volume decimals show as 55.00 in the width-12 field.
  dlg.Edt_MoriA->setText(QStringLiteral("120.004"));
  EXPECT_EQ(dlg.Edt_KiMoA->text(), QStringLiteral("       55.00"));
  // With the letter o, the fill text is no number and the live difference is cleared rather than
  // left stale.
  dlg.Edt_MoriA->setText(QStringLiteral("12o"));
  EXPECT_EQ(dlg.Edt_KiMoA->text(), QString());
  Leave(dlg.Edt_MoriA);  // not a number: left for OK to refuse
  EXPECT_EQ(dlg.Edt_MoriA->text(), QStringLiteral("12o"));
  dlg.Edt_KiriA->setText(QStringLiteral("150"));
  Leave(dlg.Edt_KiriA);
  // Leaving a field that holds a number rewrites it in the same right-aligned two-decimal format
  // as the current totals.
  EXPECT_EQ(dlg.Edt_KiriA->text(), QStringLiteral("      150.00"));
  dlg.hide();
  // Neither typing nor hiding stores anything or calls the redraw callback.
  EXPECT_EQ(redraws, 0);
  EXPECT_EQ(p->ModifiedFlag, 0);
}

TEST_F(KyouseiTest, OkRefusesBadTotalsAndStaysOpen) {
  TFrm_MKyse dlg(*p);
  dlg.SetRedrawPlanView([&] { ++redraws; });
  dlg.show();
  // An empty cut total is the first check OK makes; the expected message must be queued before the
  // click that shows it.
  dlg.Edt_KiriA->setText(QString());
  doubles.messages.Expect(MsgResult::Ok, kForcedCutNotNumberMessage, "ｴﾗｰ");
  dlg.Btn_Ok->click();
  EXPECT_TRUE(dlg.isVisible());
  dlg.Edt_KiriA->setText(QStringLiteral("100"));
  dlg.Edt_MoriA->setText(QStringLiteral("-5"));
  doubles.messages.Expect(MsgResult::Ok, kForcedFillNegativeMessage, "ｴﾗｰ");
  dlg.Btn_Ok->click();
  EXPECT_TRUE(dlg.isVisible());
  // A result of 0 means OK was refused without the dialog being accepted or rejected.
  EXPECT_EQ(dlg.result(), 0);
  EXPECT_DOUBLE_EQ(BlockCut(0), 100);
  EXPECT_EQ(p->ModifiedFlag, 0);
  EXPECT_EQ(redraws, 0);
}

// 150 typed over blocks 100 + 50 and a carry-in of 25 (current 175): the
// blocks follow 150 / 175 and the carry-in stays.
TEST_F(KyouseiTest, OkStoresAndRedraws) {
  TFrm_MKyse dlg(*p);
  dlg.SetRedrawPlanView([&] { ++redraws; });
  dlg.show();
  dlg.Edt_KiriA->setText(QStringLiteral("150"));
  dlg.Edt_MoriA->setText(QStringLiteral("50"));
  dlg.Btn_Ok->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(BlockCut(0), 85.71);  // 100 x 150 / 175
  EXPECT_DOUBLE_EQ(BlockCut(1), 42.86);  // the rest: 50 x 64.29 / 75
  // Fill is scaled by 50 over the fill total of 100: 30 becomes 15 and 70 becomes 35.
  EXPECT_DOUBLE_EQ(p->BlockAfterHaulTable[0].Volume[kFill], 15);
  EXPECT_DOUBLE_EQ(p->BlockAfterHaulTable[1].Volume[kFill], 35);
  // The remaining table is updated along with the after-haul table.
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[1].CutTotal, 42.86);
  // The carry-in is never scaled; only the blocks absorb the new total.
  EXPECT_DOUBLE_EQ(p->CarryInTable[0].Volume, 25);
  EXPECT_EQ(p->ModifiedFlag, 1);
  EXPECT_EQ(redraws, 1);
  // A valid OK shows no message at all.
  EXPECT_TRUE(doubles.messages.shown().empty());
}

TEST_F(KyouseiTest, CancelStoresNothing) {
  TFrm_MKyse dlg(*p);
  dlg.SetRedrawPlanView([&] { ++redraws; });
  dlg.show();
  dlg.Edt_KiriA->setText(QStringLiteral("1"));
  dlg.Btn_Cancel->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  // The typed "1" is dropped on Cancel and block 1 keeps its cut of 100.
  EXPECT_DOUBLE_EQ(BlockCut(0), 100);
  EXPECT_EQ(p->ModifiedFlag, 0);
  EXPECT_EQ(redraws, 0);

  // Shown again: the fields are filled afresh.
  dlg.show();
  EXPECT_EQ(dlg.Edt_KiriA->text(), QStringLiteral("      175.00"));
  dlg.hide();
}

}  // namespace
}  // namespace brasko
