// The 条件設定 dialogs on real widgets, opened from their menu items on the
// template project: what they show, that an untouched OK stores nothing,
// that bad numbers never reach the project (also when OK is reached by
// Return from the bad field), and that OK redraws, updates the menus and
// rewrites checklist.txt where it must.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "brasko/app/CommandIds.h"
#include "brasko/io/CheckList.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/Project.h"
#include "brasko/ui/ClassConditionsDialog.h"
#include "brasko/ui/ClassRowDialog.h"
#include "brasko/ui/DrawingConditionsDialog.h"
#include "brasko/ui/MainWindow.h"
#include "brasko/ui/ProtectionDialog.h"
#include "brasko/ui/SoilLayerConditionsDialog.h"
#include "brasko/ui/StudyConditionsDialog.h"
#include "platform/qt/Cp932LineEdit.h"
#include "platform/qt/RadioGroup.h"
#include "support/FileTestSupport.h"
#include "support/PlatformDoubles.h"
#include "support/WhenModal.h"

namespace brasko {
namespace {

using platform::MsgResult;

struct ConditionFixture : ::testing::Test {
  brasko_test::TempFolder folder;
  platform_test::PlatformDoubles doubles;
  std::unique_ptr<TFrm_Menu> w;

  void SetUp() override {
    Project q;
    DefaultConditions(q);
    ASSERT_EQ(WriteDataFile(q, folder / "pirndata.ini"), 0);
    w = std::make_unique<TFrm_Menu>(folder.path());
    std::filesystem::remove(folder / kCheckListFileName);
  }
  void TearDown() override { w.reset(); }

  Project& p() { return w->project(); }
  void MarkPicture() { w->Image1->canvas().SetPixel(3, 3, kMark); }
  bool Redrawn() const { return w->Image1->canvas().Pixel(3, 3) != kMark; }
  bool CheckListWritten() const { return std::filesystem::exists(folder / kCheckListFileName); }
  static constexpr platform::TColor kMark = 0x123456;

  // Opens dialog D from its menu item and runs `fn` on it while it is up;
  // returns the modal result.
  template <class D>
  int Open(const char* item, const std::function<void(D&)>& fn) {
    bool ran = false;
    int result = -1;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
      if (!d) {
        ADD_FAILURE() << "the dialog is not up";
        if (QWidget* any = QApplication::activeModalWidget()) any->close();
        return;
      }
      QApplication::setActiveWindow(d);
      EXPECT_TRUE(QTest::qWaitForWindowActive(d));
      ran = true;
      fn(*d);
      if (d->isVisible()) d->done(2);
    });
    EXPECT_TRUE(w->IsCommandEnabled(item)) << item;
    w->Action(item)->trigger();
    EXPECT_TRUE(ran);
    return result;
  }
};

// Typing over the whole text (insert stands in for the keys of Japanese text).
void Type(QLineEdit* e, const char* text) {
  e->setFocus(Qt::OtherFocusReason);
  e->selectAll();
  e->insert(QString::fromUtf8(text));
}

void TypeCombo(QComboBox* c, const char* text) {
  c->setFocus(Qt::OtherFocusReason);
  Type(c->lineEdit(), text);
}

// ---- 検討条件 ---------------------------------------------------------------------

TEST_F(ConditionFixture, StudyShowsTheTemplateAndUntouchedOkStoresNothing) {
  MarkPicture();
  const Project before = p();
  Open<TFrm_EnvKe>(kMnu_EnvKe, [&](TFrm_EnvKe& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("検討条件設定"));
    EXPECT_EQ(d.Numbers[kStudyMeshI]->text(), QStringLiteral("10.00"));
    EXPECT_EQ(d.Numbers[kStudyPitchJ]->text(), QStringLiteral("5"));
    EXPECT_EQ(d.Cbo_Doryo->currentText(), QStringLiteral("４点柱状"));
    EXPECT_EQ(d.Cbo_Doryo->itemText(4), QStringLiteral("平均断面法(横断法)"));
    EXPECT_TRUE(d.Cbo_Tensu->isEnabled());
    EXPECT_EQ(d.Cbo_Tensu->currentText(), QStringLiteral("１点でも計算"));
    EXPECT_EQ(d.Combos[kStudyZahyoK]->currentText(), QStringLiteral("測量"));
    EXPECT_EQ(d.RadioGroup1->ItemIndex(), 1);
    EXPECT_TRUE(d.Numbers[kStudyMeshI]->hasFocus());
    QTest::mouseClick(d.Btn_Ok, Qt::LeftButton);
    EXPECT_EQ(d.result(), 1);
  });
  EXPECT_EQ(p().ModifiedFlag, 0);
  EXPECT_EQ(0, std::memcmp(&p().Design, &before.Design, sizeof before.Design));
  EXPECT_EQ(0, std::memcmp(&p().Calc, &before.Calc, sizeof before.Calc));
  EXPECT_FALSE(Redrawn());
  EXPECT_TRUE(CheckListWritten());  // written again after every OK
  EXPECT_TRUE(doubles.messages.shown().empty());
}

TEST_F(ConditionFixture, StudyFormulaTypoResetsToOnePointAndRedrawsOnOk) {
  MarkPicture();
  Open<TFrm_EnvKe>(kMnu_EnvKe, [&](TFrm_EnvKe& d) {
    TypeCombo(d.Cbo_Doryo, "４点");
    EXPECT_FALSE(d.Cbo_Tensu->isEnabled());
    doubles.messages.Expect(MsgResult::Ok, "土量の計算方法は、選択肢から選択して下さい。", "ｴﾗｰ");
    QTest::keyClick(d.Cbo_Doryo, Qt::Key_Tab);
    EXPECT_EQ(d.Cbo_Doryo->currentText(), QStringLiteral("１点"));
    // Blanks around an item are trimmed without a message.
    TypeCombo(d.Combos[kStudyKakutyo], "  しない ");
    QTest::keyClick(d.Combos[kStudyKakutyo], Qt::Key_Tab);
    EXPECT_EQ(d.Combos[kStudyKakutyo]->currentText(), QStringLiteral("しない"));
    QTest::mouseClick(d.Btn_Ok, Qt::LeftButton);
  });
  EXPECT_EQ(p().Calc.VolumeFormula, 1);
  EXPECT_EQ(p().Calc.FourPointMinCorners, 1);
  EXPECT_EQ(p().Design.AutoExtendRange, 0);
  EXPECT_EQ(p().ModifiedFlag, 1);
  EXPECT_TRUE(Redrawn());
  // 平均断面法 greys the mesh volume command; back to a grid formula, it returns.
  EXPECT_TRUE(w->IsCommandEnabled(kMnu_CalMD));
}

// Width 0, pitch 0 and 11 decimals: refused when the field is left and when
// Return reaches OK from the field; nothing is stored and the dialog stays.
TEST_F(ConditionFixture, StudyRefusesBadNumbersByTabAndByReturn) {
  struct Case {
    int field;
    const char* typed;
    const char* message;
  };
  const Case cases[] = {{kStudyMeshJ, "0", kMeshWidthRangeMessage},
                        {kStudyPitchI, "0", kBlockPitchRangeMessage},
                        {kStudyDecimals0 + 2, "11", kDecimalsRangeMessage},
                        {kStudyRefX, "", "基準座標 座標値 Xは、数値で入力して下さい。"}};
  const Project before = p();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Open<TFrm_EnvKe>(kMnu_EnvKe, [&](TFrm_EnvKe& d) {
      QLineEdit* e = d.Numbers[static_cast<std::size_t>(c.field)];
      Type(e, c.typed);
      doubles.messages.Expect(MsgResult::Ok, c.message, "ｴﾗｰ");
      QTest::keyClick(e, Qt::Key_Tab);
      EXPECT_TRUE(e->hasFocus());
      doubles.messages.Expect(MsgResult::Ok, c.message, "ｴﾗｰ");
      QTest::keyClick(e, Qt::Key_Return);
      EXPECT_TRUE(d.isVisible());
      EXPECT_TRUE(e->hasFocus());
    });
    EXPECT_EQ(0, std::memcmp(&p().Design, &before.Design, sizeof before.Design));
    EXPECT_EQ(0, std::memcmp(&p().Calc, &before.Calc, sizeof before.Calc));
    EXPECT_EQ(p().ModifiedFlag, 0);
    EXPECT_FALSE(CheckListWritten());
  }
}

// A mesh width of 0, refused once by Tab, never holds the user in the form:
// a click on ｷｬﾝｾﾙ, Esc and the close box leave at once without a second
// message and store nothing, also when the bad value was never checked.
// Focus that only passes over ｷｬﾝｾﾙ still checks the field it left.
TEST_F(ConditionFixture, StudyCancelEscAndCloseBoxLeaveWhateverAFieldHolds) {
  enum class Leave { kClickCancel, kEsc, kCloseBox, kSpaceOnCancel };
  const struct {
    Leave leave;
    bool refusedFirst;
    const char* name;
  } cases[] = {{Leave::kClickCancel, true, "click on ｷｬﾝｾﾙ after a refusal"},
               {Leave::kClickCancel, false, "click on ｷｬﾝｾﾙ from the unchecked field"},
               {Leave::kEsc, true, "Esc after a refusal"},
               {Leave::kCloseBox, true, "close box after a refusal"},
               {Leave::kCloseBox, false, "close box from the unchecked field"},
               {Leave::kSpaceOnCancel, false, "Tab onto ｷｬﾝｾﾙ and Space"}};
  const Project before = p();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool left = false;
    const std::size_t shownBefore = doubles.messages.shown().size();
    Open<TFrm_EnvKe>(kMnu_EnvKe, [&](TFrm_EnvKe& d) {
      QLineEdit* e = d.Numbers[kStudyMeshJ];
      Type(e, "0");
      if (c.refusedFirst) {
        doubles.messages.Expect(MsgResult::Ok, kMeshWidthRangeMessage, "ｴﾗｰ");
        QTest::keyClick(e, Qt::Key_Tab);
        ASSERT_TRUE(e->hasFocus());
      }
      switch (c.leave) {
        case Leave::kClickCancel:
          QTest::mouseClick(d.Btn_Cancel, Qt::LeftButton);
          break;
        case Leave::kEsc:
          QTest::keyClick(e, Qt::Key_Escape);
          break;
        case Leave::kCloseBox:
          d.close();
          break;
        case Leave::kSpaceOnCancel:
          d.Btn_Cancel->setFocus(Qt::TabFocusReason);
          QTest::keyClick(d.Btn_Cancel, Qt::Key_Space);
          break;
      }
      left = !d.isVisible();
      EXPECT_NE(d.result(), 1);  // not OK
    });
    EXPECT_TRUE(left);
    EXPECT_EQ(doubles.messages.shown().size() - shownBefore, c.refusedFirst ? 1u : 0u);
    EXPECT_EQ(0, std::memcmp(&p().Design, &before.Design, sizeof before.Design));
    EXPECT_EQ(0, std::memcmp(&p().Calc, &before.Calc, sizeof before.Calc));
    EXPECT_EQ(p().ModifiedFlag, 0);
    EXPECT_FALSE(CheckListWritten());
  }

  // Passing over ｷｬﾝｾﾙ to the next control checks the field; so does OK
  // pressed by Return while ｷｬﾝｾﾙ has the focus. The next opening shows
  // the stored width again and OK goes through.
  Open<TFrm_EnvKe>(kMnu_EnvKe, [&](TFrm_EnvKe& d) {
    QLineEdit* e = d.Numbers[kStudyMeshJ];
    EXPECT_EQ(e->text(), QStringLiteral("10.00"));
    Type(e, "0");
    d.Btn_Cancel->setFocus(Qt::TabFocusReason);
    doubles.messages.Expect(MsgResult::Ok, kMeshWidthRangeMessage, "ｴﾗｰ");
    QTest::keyClick(d.Btn_Cancel, Qt::Key_Tab);
    EXPECT_TRUE(e->hasFocus());
    d.Btn_Cancel->setFocus(Qt::TabFocusReason);
    doubles.messages.Expect(MsgResult::Ok, kMeshWidthRangeMessage, "ｴﾗｰ");
    QTest::keyClick(d.Btn_Cancel, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    Type(e, "12");
    QTest::mouseClick(d.Btn_Ok, Qt::LeftButton);
    EXPECT_EQ(d.result(), 1);
  });
  EXPECT_EQ(p().ModifiedFlag, 1);
}

// ---- 保護条件 ---------------------------------------------------------------------

TEST_F(ConditionFixture, ProtectionTickGreysTheMeshCommands) {
  ASSERT_TRUE(w->IsCommandEnabled(kMnu_CalMD));
  p().ModifiedFlag = 1;
  Open<TFrm_EnvKU>(kMnu_EnvU, [&](TFrm_EnvKU& d) {
    EXPECT_FALSE(d.Chk_CalM->isChecked());
    EXPECT_EQ(d.Label1->text(), QStringLiteral("ﾒｯｼｭ土量計算、ﾒｯｼｭ内運土計算を行います。"));
    d.Chk_CalB->click();
    d.Chk_CalB->click();  // ticked and unticked: no change
    QTest::mouseClick(d.Btn_Ok, Qt::LeftButton);
  });
  EXPECT_EQ(p().ModifiedFlag, 1);
  p().ModifiedFlag = 0;
  Open<TFrm_EnvKU>(kMnu_EnvU, [&](TFrm_EnvKU& d) {
    d.Btn_Ok->click();  // untouched: the flag stays 0
  });
  EXPECT_EQ(p().ModifiedFlag, 0);
  Open<TFrm_EnvKU>(kMnu_EnvU, [&](TFrm_EnvKU& d) {
    d.Chk_CalM->click();
    EXPECT_EQ(d.Label1->text(), QStringLiteral("ﾒｯｼｭ土量計算、ﾒｯｼｭ内運土計算を行いません。"));
    QTest::mouseClick(d.Btn_Ok, Qt::LeftButton);
  });
  EXPECT_EQ(p().Calc.MeshCalcAllowed, 0);
  EXPECT_EQ(p().Calc.BlockCalcAllowed, 1);
  EXPECT_EQ(p().ModifiedFlag, 1);
  EXPECT_FALSE(w->IsCommandEnabled(kMnu_CalMD));
  EXPECT_FALSE(w->IsCommandEnabled(kMnu_CalMU));
  EXPECT_TRUE(w->IsCommandEnabled(kMnu_CalBT));
  EXPECT_FALSE(CheckListWritten());
}

// ---- 作図条件 ---------------------------------------------------------------------

TEST_F(ConditionFixture, DrawingScaleZeroConfirmedWithReturnIsStoredAs1000) {
  p().Drawing.PlotScale = 500;
  p().Drawing.FrameMeshesI = 5;
  Open<TFrm_EnvZ>(kMnu_EnvZ, [&](TFrm_EnvZ& d) {
    EXPECT_EQ(d.Edt_Scl->text(), QStringLiteral("500"));
    EXPECT_EQ(d.Lbl_SzI->text(), QStringLiteral("100"));  // 5 x 10 m x 1000 / 500
    Type(d.Edt_Scl, "300");
    EXPECT_EQ(d.Lbl_SzI->text(), QStringLiteral("166"));
    Type(d.Edt_Scl, "0");
    EXPECT_EQ(d.Lbl_SzI->text(), QStringLiteral("166"));  // kept while the scale reads 0
    QTest::keyClick(d.Edt_Scl, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(p().Drawing.PlotScale, 1000);
  EXPECT_EQ(p().ModifiedFlag, 1);
  EXPECT_TRUE(doubles.messages.shown().empty());
}

TEST_F(ConditionFixture, DrawingFrameSizeRedrawsOnlyWhileFramesAreShown) {
  p().ViewState.ShowFrames = 1;
  MarkPicture();
  Open<TFrm_EnvZ>(kMnu_EnvZ, [&](TFrm_EnvZ& d) {
    Type(d.Edt_Size, "abc");
    doubles.messages.Expect(MsgResult::Ok, "文字ｻｲｽﾞは、数値で入力して下さい。", "ｴﾗｰ");
    QTest::keyClick(d.Edt_Size, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    Type(d.Edt_Size, "3");
    QTest::keyClick(d.Edt_Size, Qt::Key_Tab);
    EXPECT_EQ(d.Edt_Size->text(), QStringLiteral("3.0"));
    Type(d.Edt_SzJ, "7");
    QTest::mouseClick(d.Btn_Ok, Qt::LeftButton);
  });
  EXPECT_EQ(p().Drawing.FrameMeshesJ, 7);
  EXPECT_EQ(p().Drawing.PlotTextSize, 3.0);
  EXPECT_TRUE(Redrawn());
}

// ---- 土層条件 ---------------------------------------------------------------------

TEST_F(ConditionFixture, SoilLayersUntouchedOkWritesTheCheckListOnly) {
  Open<TFrm_EnvDo>(kMnu_EnvDo, [&](TFrm_EnvDo& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("土層条件設定"));
    EXPECT_EQ(d.EnvDoNameEdits[1]->text(), QStringLiteral("軟 岩 Ⅰ"));
    EXPECT_EQ(d.EnvDoMethodCombos[1]->itemText(2), QStringLiteral("標高入力"));
    EXPECT_EQ(d.EnvDoNameEdits[1]->maxBytes(), 30);
    EXPECT_EQ(d.Edt_Gyome->maxBytes(), 120);
    EXPECT_FALSE(d.Edt_In_Mori->isEnabled());
    QTest::mouseClick(d.Btn_Ok, Qt::LeftButton);
    EXPECT_EQ(d.result(), 1);
  });
  EXPECT_EQ(p().ModifiedFlag, 0);
  EXPECT_TRUE(CheckListWritten());
}

TEST_F(ConditionFixture, SoilLayersMethodTypoAndRateFormat) {
  Open<TFrm_EnvDo>(kMnu_EnvDo, [&](TFrm_EnvDo& d) {
    TypeCombo(d.EnvDoMethodCombos[2], "層厚");
    doubles.messages.Expect(MsgResult::Ok, "入力方法は、選択肢から選択して下さい。", "ｴﾗｰ");
    QTest::keyClick(d.EnvDoMethodCombos[2], Qt::Key_Tab);
    EXPECT_EQ(d.EnvDoMethodCombos[2]->currentText(), QStringLiteral("入力しない"));
    Type(d.EnvDoAfterRateEdits[0], "1.2");
    QTest::keyClick(d.EnvDoAfterRateEdits[0], Qt::Key_Tab);
    EXPECT_EQ(d.EnvDoAfterRateEdits[0]->text(), QStringLiteral("1.20000"));
    Type(d.EnvDoInRateEdits[0], "x");
    doubles.messages.Expect(MsgResult::Ok, "変化率（運搬中）は、数値で入力して下さい。", "ｴﾗｰ");
    QTest::keyClick(d.EnvDoInRateEdits[0], Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    Type(d.EnvDoInRateEdits[0], "1.1");
    QTest::keyClick(d.EnvDoInRateEdits[0], Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(p().SoilLayers.ItemUsed[kSoftRock2], 0);
  EXPECT_EQ(p().SoilLayers.ChangeRateAfterHaul[kSand], 1.2);
  EXPECT_EQ(p().SoilLayers.ChangeRateInHaul[kSand], 1.1);
  EXPECT_EQ(p().ModifiedFlag, 1);
}

// ---- 分類条件 ---------------------------------------------------------------------

// Answers the row dialog: types (from, to, weight) when given, then OK.
void AnswerRow(const char* from, const char* to, const char* weight) {
  platform_test::WhenModal<TFrm_EnvBI>([=](TFrm_EnvBI* r) {
    if (from) Type(r->Edt_From, from);
    if (to) Type(r->Edt_To, to);
    if (weight) Type(r->Edt_Keisu, weight);
    QTest::mouseClick(r->Btn_Ok, Qt::LeftButton);
  });
}

TEST_F(ConditionFixture, ClassesUntouchedOkWritesTheCheckListOnly) {
  const ClassTables stored = p().Classes;
  Open<TFrm_EnvB>(kMnu_EnvB, [&](TFrm_EnvB& d) {
    // Correcting a row to the values it holds marks nothing changed.
    d.ListBox1->setCurrentRow(0);
    AnswerRow(nullptr, nullptr, nullptr);
    d.Btn_Teisei->click();
    QTest::keyClick(d.ListBox1, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), 1);
  });
  EXPECT_EQ(0, std::memcmp(&p().Classes, &stored, sizeof stored));
  EXPECT_EQ(p().ModifiedFlag, 0);
  EXPECT_TRUE(CheckListWritten());
}

TEST_F(ConditionFixture, ClassesAddCorrectAndOk) {
  Open<TFrm_EnvB>(kMnu_EnvB, [&](TFrm_EnvB& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("分類条件設定"));
    ASSERT_EQ(d.ListBox1->count(), 1);
    EXPECT_EQ(d.ListBox1->item(0)->text(), QStringLiteral("   0.0～9999.0(ｍ)   1.00"));
    EXPECT_TRUE(d.ListBox1->font().fixedPitch());
    // Correct the only row to end at 100, then add after it: 100～0 is
    // proposed; typed 100～500 with weight 2.
    d.ListBox1->setCurrentRow(0);
    AnswerRow(nullptr, "100", nullptr);
    d.Btn_Teisei->click();
    AnswerRow(nullptr, "500", "2");
    d.ListBox1->setCurrentRow(-1);
    d.Btn_Tuika->click();
    ASSERT_EQ(d.ListBox1->count(), 2);
    EXPECT_EQ(d.ListBox1->item(1)->text(), QStringLiteral(" 100.0～ 500.0(ｍ)   2.00"));
    EXPECT_EQ(d.ListBox1->currentRow(), 1);
    d.TabControl1->setCurrentIndex(1);
    EXPECT_EQ(d.ListBox1->item(0)->text(), QStringLiteral(" -99.0～  99.0(％)   1.00"));
    QTest::mouseClick(d.Btn_Ok, Qt::LeftButton);
    EXPECT_EQ(d.result(), 1);
  });
  EXPECT_EQ(p().Classes.DistanceClasses.Count, 2);
  EXPECT_EQ(p().Classes.DistanceClasses.To[0], 100.0);
  EXPECT_EQ(p().Classes.DistanceClasses.Weight[1], 2.0);
  EXPECT_EQ(p().ModifiedFlag, 1);
  EXPECT_TRUE(CheckListWritten());
}

TEST_F(ConditionFixture, ClassesFaultSelectsItsRowAndCloseBoxDropsEverything) {
  const ClassTables stored = p().Classes;
  Open<TFrm_EnvB>(kMnu_EnvB, [&](TFrm_EnvB& d) {
    d.TabControl1->setCurrentIndex(0);
    doubles.messages.Expect(MsgResult::Ok, kClassCorrectNoSelectionMessage, "ｴﾗｰ");
    d.Btn_Teisei->click();  // nothing selected
    // A weight of 0 on the gradient tab: OK refuses it on that tab, its row selected.
    d.TabControl1->setCurrentIndex(1);
    d.ListBox1->setCurrentRow(0);
    AnswerRow(nullptr, nullptr, "0");
    d.Btn_Teisei->click();
    d.TabControl1->setCurrentIndex(0);
    doubles.messages.Expect(MsgResult::Ok, kClassWeightMessage, "ｴﾗｰ");
    QTest::mouseClick(d.Btn_Ok, Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.TabControl1->currentIndex(), 1);
    EXPECT_EQ(d.ListBox1->currentRow(), 0);
    d.close();  // the close box
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(0, std::memcmp(&p().Classes, &stored, sizeof stored));
  EXPECT_EQ(p().ModifiedFlag, 0);
  EXPECT_FALSE(CheckListWritten());
  // Shown again, the copy is made afresh and the tab kept.
  Open<TFrm_EnvB>(kMnu_EnvB, [&](TFrm_EnvB& d) {
    EXPECT_EQ(d.TabControl1->currentIndex(), 1);
    EXPECT_EQ(d.ListBox1->item(0)->text(), QStringLiteral(" -99.0～  99.0(％)   1.00"));
  });
}

}  // namespace
}  // namespace brasko
